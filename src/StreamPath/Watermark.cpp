#include "PlayerCore/PlayerManager.h"

#include "Base/Json.h"
#include "Common/SdkEntryPoints.h"
#include "Container/PackReader.h"
#include "Runtime/Mutex.h"
#include "StreamPath/WaterConfig.h"

// With a watermark, a stream goes through the converter on its way to the intake, and every video pack comes out with
// the OSD buffer that the decoder draws. So it is in the clips too.
namespace QuorvidPluginManager
{
namespace
{

using SdkEntryPoints::Kasmorph;

constexpr uint32_t kPackSize = 3000;

bool HasConverter()
{
    return Kasmorph.KASMO_Create && Kasmorph.KASMO_RegisterDetailDataCallBack && Kasmorph.KASMO_Start &&
           Kasmorph.KASMO_InputData && Kasmorph.KASMO_InputPrivateData && Kasmorph.KASMO_Stop && Kasmorph.KASMO_Release;
}

bool OpensStream(int dataType)
{
    return dataType == QV_STREAM_HEAD || dataType == QV_STREAM_PLAYBACK_NEW_STREAM_MARK;
}

bool EndsStream(int dataType)
{
    return dataType == QV_STREAM_PLAYBACK_FINISH || dataType == QV_STREAM_PLAYBACK_EXCEPTION_END_MARK ||
           dataType == QV_NULL_DATA;
}

/// The log names a session by its handle's number.
int NumberOf(const void* session)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(session));
}

} // namespace

void TransSessionCloser::operator()(void* session) const
{
    Kasmorph.KASMO_RegisterDetailDataCallBack(session, nullptr, nullptr);
    Kasmorph.KASMO_Stop(session);
    Kasmorph.KASMO_Release(session);
}

bool CPlayerManager::ConfigureWatermark(const Json::Value& general)
{
    constexpr int kLastWaterOpt = 2;

    const Json::Value& watermark = Base::JsonMember(general, "WaterConfig");
    if (!general.isMember("WaterConfig") || !(watermark.isObject() || watermark.isNull()))
    {
        return true;
    }
    if (!MakeOsdBuffer(watermark, kWaterReferenceWidth, kWaterReferenceHeight))
    {
        LOG_WARN(m_stLogInfo, "SetGeneralConfig fail,WaterConfig has a wrong type or too many items!");
        return false;
    }
    if (Base::JsonMember(watermark, "userWaterContent").empty())
    {
        m_strWaterConfig.Store({});
        LOG_WARN(m_stLogInfo, "SetGeneralConfig fail,WaterConfig Params error:WaterConfig is NULL,water=!");
        return false;
    }

    Json::Value description;
    description["waterConfig"] = watermark;
    m_strWaterConfig.Store(Base::WriteStyledJson(description));
    if (const std::optional<int> option = Base::JsonInt(general, "WaterOpt"))
    {
        m_iWaterOpt = 0 <= *option && *option <= kLastWaterOpt ? *option : 0;
    }
    return true;
}

bool CPlayerManager::WantsWatermark() const
{
    const DecodeStreamMode mode = playctrl_param_object.Get(&PlayCtrlParam::streamMode);
    return (mode == DecodeStreamMode::Device || mode == DecodeStreamMode::KwomoOrRivlet ||
            mode == DecodeStreamMode::HttpOrCloud) &&
           !m_strWaterConfig.Read([](const std::string& config) { return config.empty(); });
}

void CPlayerManager::TakeBlock(int dataType, const uint8_t* data, uint32_t size, bool reverse, int streamId)
{
    const CCallbackScope callback(m_control);
    if (ConvertBlock(dataType, data, size, reverse, streamId))
    {
        return;
    }
    DataCallBack(dataType, data, size, reverse, streamId);
}

bool CPlayerManager::ConvertBlock(int dataType, const uint8_t* data, uint32_t size, bool reverse, int streamId)
{
    const CScopedLock lock(m_mtxWatermark);
    m_stTransUser = {dataType, reverse, streamId};
    const bool holdsBytes = data != nullptr && (dataType == QV_STREAM_HEAD || IsDecoderData(dataType));
    std::span<const uint8_t> bytes(data, holdsBytes ? size : 0);

    ChooseRoad(dataType, bytes);
    return m_road != Road::Direct && KasmorphOper(dataType, bytes);
}

// A watermark that is set in mid-stream begins with the next pack: what comes before that is delivered here, and taken
// off `bytes`. A decoder that reads an ordinary container cannot go on with packs, so there it waits for a head.
void CPlayerManager::ChooseRoad(int dataType, std::span<const uint8_t>& bytes)
{
    if (dataType == QV_STREAM_HEAD)
    {
        if (!m_bPlay || !m_sourceHead.BeginsWith(bytes))
        {
            m_tSourceStart = m_taken.StartSecond() * kMsPerSecond;
        }
        m_sourceHead = CStreamHead(bytes);
        m_hTransSession.reset();
        m_road = WantsWatermark() ? Road::Converted : Road::Direct;
    }
    else if (m_road == Road::Direct && m_sourceHead.GetKind() != CStreamHead::Kind::Unknown && WantsWatermark())
    {
        if (const size_t start = Container::FindPackStart(bytes); start < bytes.size())
        {
            if (start > 0)
            {
                PassOn(dataType, bytes.first(start));
            }
            bytes = bytes.subspan(start);
            m_road = Road::Converted;
        }
    }
}

bool CPlayerManager::KasmorphOper(int dataType, std::span<const uint8_t> bytes)
{
    if (!OpensStream(dataType) && !IsDecoderData(dataType))
    {
        // An ordinary container's last frames come out only now, and must not follow the mark.
        if (EndsStream(dataType) && m_hTransSession)
        {
            Kasmorph.KASMO_Stop(m_hTransSession.get());
            m_hTransSession.reset();
        }
        return false;
    }
    if (OpensStream(dataType) || (!m_hTransSession && m_road == Road::Converted))
    {
        m_road = OpenTransSession() ? Road::Converted : Road::Lost;
    }
    if (IsDecoderData(dataType) && m_hTransSession)
    {
        const std::string* const built = &m_strOsdConfig; // Read under the watermark lock, which this thread holds.
        if (m_strWaterConfig.Read([built](const std::string& config) { return config != *built; }))
        {
            ConstructOsdBuf(m_iLastOsdWidth, m_iLastOsdHeight);
        }
        const auto size = static_cast<uint32_t>(bytes.size());
        if (const int code = Kasmorph.KASMO_InputData(m_hTransSession.get(), KASMO_INPUT_STREAM, bytes.data(), size))
        {
            LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "KASMO_InputData failed, sessionHandle:%d, errCode:0x%x",
                     NumberOf(m_hTransSession.get()), code);
        }
    }
    return true;
}

bool CPlayerManager::OpenTransSession()
{
    m_hTransSession.reset();
    const std::span<const uint8_t> head = m_sourceHead.Bytes();
    const KASMO_CREATE_PARAM param{head.data(), static_cast<uint32_t>(head.size()), TRANS_SYSTEM_MPEG2_PS, kPackSize,
                                   m_tSourceStart};
    KASMO_HANDLE session = nullptr;
    int code = HasConverter() ? Kasmorph.KASMO_Create(&session, &param) : QV_ERR_SDK_ENTRY_MISSING;
    if (code != KASMO_OK)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS,
                 "[sessionHandle=%d, errCode=%d] KASMO_Create failed, enTgtType:TRANS_SYSTEM_MPEG2_PS "
                 "dwTgtPackSize:3000.",
                 NumberOf(session), code);
        return false;
    }
    m_hTransSession.reset(session);

    const auto onOutput = [](const KASMO_OUTPUT* output, void* player) {
        auto* const self = static_cast<CPlayerManager*>(player);
        self->m_mtxWatermark.AssertHeld(); // The converter calls it inside KASMO_InputData, under the watermark lock.
        self->pTransFormDataCallBack(*output);
    };
    code = Kasmorph.KASMO_RegisterDetailDataCallBack(session, onOutput, this);
    code = code == KASMO_OK ? Kasmorph.KASMO_Start(session, nullptr, nullptr) : code;
    if (code != KASMO_OK)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "KASMO_Start failed, sessionHandle:%d, errCode:0x%x", NumberOf(session),
                 code);
        m_hTransSession.reset();
        return false;
    }
    ConstructOsdBuf(m_iLastOsdWidth, m_iLastOsdHeight);
    return true;
}

void CPlayerManager::CloseTransSession()
{
    const CCallbackLock::COperation lock(m_mtxWatermark);
    m_hTransSession.reset();
    m_road = Road::Direct;
}

void CPlayerManager::pTransFormDataCallBack(const KASMO_OUTPUT& output)
{
    const int inputType = m_stTransUser.dataType;
    const std::span<const uint8_t> bytes(output.pData, output.dwDataLen);
    if (output.wDataType == KASMO_OUTPUT_HEAD)
    {
        // A session that opens in mid-stream must not start the decoder again.
        if (OpensStream(inputType))
        {
            PassOn(inputType, bytes);
        }
        return;
    }
    if (output.wDataType == KASMO_OUTPUT_VIDEO && output.dwHeight != 0 &&
        (output.dwWidth != m_iLastOsdWidth || output.dwHeight != m_iLastOsdHeight))
    {
        LOG_INFO(m_stLogInfo,
                 "pfTransFormDataCallBack resolution change, last resolution %u * %u, current resolution %u * %u",
                 m_iLastOsdWidth, m_iLastOsdHeight, output.dwWidth, output.dwHeight);
        ConstructOsdBuf(output.dwWidth, output.dwHeight);
    }
    // As ordinary data, a drag's picture would be dropped after the stream's end.
    PassOn(inputType == QV_STREAM_DRAG_DATA ? inputType : QV_STREAM_DATA, bytes);
}

void CPlayerManager::PassOn(int dataType, std::span<const uint8_t> bytes)
{
    DataCallBack(dataType, bytes.data(), static_cast<uint32_t>(bytes.size()), m_stTransUser.reverse,
                 m_stTransUser.streamId);
}

void CPlayerManager::ConstructOsdBuf(uint32_t width, uint32_t height)
{
    m_iLastOsdWidth = width;
    m_iLastOsdHeight = height;
    m_strOsdConfig = m_strWaterConfig.Load();
    if (const std::optional<Json::Value> root = Base::ParseJson(m_strOsdConfig); !root)
    {
        m_stWaterOsd = {};
    }
    else if (auto osd =
                 MakeOsdBuffer(Base::JsonMember(*root, "waterConfig"), height != 0 ? width : kWaterReferenceWidth,
                               height != 0 ? height : kWaterReferenceHeight);
             osd && !osd->osdBuffer.empty())
    {
        m_stWaterOsd = std::move(*osd);
    }

    const std::vector<uint8_t>& buffer = m_stWaterOsd.osdBuffer;
    if (const int code =
            Kasmorph.KASMO_InputPrivateData(m_hTransSession.get(), KASMO_PRIVATE_WATERMARK, KASMO_FROM_NOW_ON,
                                            buffer.data(), static_cast<uint32_t>(buffer.size())))
    {
        LOG_WARN(m_stLogInfo, QV_ERR_PARAMS, "KASMO_InputPrivateData failed, sessionHandle:%d, errCode:0x%x",
                 NumberOf(m_hTransSession.get()), code);
    }
}

} // namespace QuorvidPluginManager
