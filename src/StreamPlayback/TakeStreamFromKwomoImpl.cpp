#include "StreamPlayback/TakeStreamFromKwomoImpl.h"

#include "Base/Log.h"
#include "Base/MessageLoop.h"
#include "Base/StringUtil.h"
#include "Common/ErrorCodes.h"

#include <algorithm>
#include <cstring>

namespace PlaybackLogical
{
namespace
{

using SdkEntryPoints::Kwomo;

constexpr int kSearchInCloud = 3;
constexpr int kNoSearch = 4;
constexpr std::chrono::seconds kSearchTimeout(10);
constexpr uint64_t kNoWindow = 0;

/// The messages that are no error, and reach only a host that has asked for the SDK's messages.
constexpr uint32_t kNotices[] = {LUMA_MSG_PLAY_START, LUMA_MSG_PLAY_STOP, 5, 91, 92, 108, 116, 117, 200};

/// The errors that are reported with their code as the text when the SDK gives none.
constexpr uint32_t kKnownErrors[] = {LUMA_MSG_PLAY_EXCEPTION, LUMA_MSG_PLAY_RECONNECT,
                                     LUMA_MSG_PLAY_RECONNECT_EXCEPTION, LUMA_MSG_SEARCH_FAILED, 28};

bool IsAmong(uint32_t type, std::span<const uint32_t> types)
{
    return std::ranges::find(types, type) != types.end();
}

int ScaleOfSpeed(int speed)
{
    constexpr int kSlowest = -6;
    constexpr int kNormalScale = 1;
    constexpr int kScales[] = {9, 9, 9, 7, 5, 3, kNormalScale, 2, 4, 6, 8, 10, 10};
    const bool known = speed >= kSlowest && speed < kSlowest + std::ssize(kScales);
    return known ? kScales[speed - kSlowest] : kNormalScale;
}

/// "2024-01-02T03:04:05.678+08:00" without its ".678", which the SDK's seek does not take.
std::string WithoutFraction(const char* time)
{
    constexpr size_t kFirstDash = 4;
    constexpr size_t kPoint = 19;
    constexpr size_t kFractionSize = 4;
    std::string text = Base::TextOrEmpty(time);
    if (text.size() > kPoint && text[kFirstDash] == '-' && text[kPoint] == '.')
    {
        text.erase(kPoint, kFractionSize);
    }
    return text;
}

KwomoCloudRecord MakeCloudRecord(const KwomoTakeStreamParam& param)
{
    constexpr size_t kInfoOffset = offsetof(KwomoCloudRecord, iRecType);
    static_assert(sizeof(KwomoCloudRecord) == kInfoOffset + sizeof(KwomoRecordInfo), "the times, then the record info");

    KwomoCloudRecord record{};
    param.strBeginTime.copy(record.szStartTime, sizeof record.szStartTime);
    param.strEndTime.copy(record.szStopTime, sizeof record.szStopTime);
    std::memcpy(reinterpret_cast<char*>(&record) + kInfoOffset, &param.struRecordInfo, sizeof(KwomoRecordInfo));
    return record;
}

std::optional<int> StreamDataType(uint32_t sdkType)
{
    switch (sdkType)
    {
    case LUMA_DATA_HEAD:
        return QV_STREAM_HEAD;
    case LUMA_DATA_STREAM:
        return QV_STREAM_DATA;
    case LUMA_DATA_END:
        return QV_STREAM_PLAYBACK_FINISH;
    case LUMA_DATA_NEW_STREAM:
        return QV_STREAM_PLAYBACK_NEW_STREAM_MARK;
    default:
        return std::nullopt;
    }
}

} // namespace

CTakeStreamFromKwomoImpl::CTakeStreamFromKwomoImpl(const KwomoTakeStreamParam& param)
    : CTakeStreamBaseImpl(param, TakeStreamSourceKind::Kwomo), m_struParam(param),
      m_session(CKwomoSession(param.stLogContext)), m_iErrorCode(ConvertKwomoError(LUMA_ERR_SEARCH_TIMEOUT))
{}

void CTakeStreamFromKwomoImpl::StartTakeStreamEIT()
{
    CKwomoSession session(m_stLogContext);
    int result = session.AllocSession(KwomoMsgCallBack, CallbackUser());
    if (result == QV_OK)
    {
        m_session.Store(session);
        result = session.SetDataCallBack(TakeStreamFromKwomoCallBack, CallbackUser());
    }
    if (result == QV_OK)
    {
        session.AskForProgramStream();
        if (m_struParam.iKwomoPlaybackSearchType != kNoSearch && !Search(session))
        {
            return;
        }
        result = StartPlayBack(session);
    }
    if (result != QV_OK)
    {
        ReportFailed(result);
        return;
    }

    if (const StreamOperateParam& operation = m_struParam.stOperateParam; operation.iOperateType == OperateType::Seek)
    {
        const int seekResult = SeekByTimeV20(operation.pSeekTime.c_str(), nullptr);
        LOG_INFO(m_stLogContext, "[iHandle=%d,iRet=%d,pSeekTime=%s] SeekByTimeV20 is called in StartTakeStreamEIT.",
                 m_stLogContext.Handle(), seekResult, operation.pSeekTime.c_str());
    }
    ReportStarted();
}

bool CTakeStreamFromKwomoImpl::Search(const CKwomoSession& session)
{
    const char* serial = m_struParam.strDevSerial.c_str();
    const char* begin = m_struParam.strBeginTime.c_str();
    const char* end = m_struParam.strEndTime.c_str();
    const int type = m_struParam.iKwomoPlaybackSearchType;

    m_bSearching = true;
    const int result =
        type == kSearchInCloud
            ? session.Call(Kwomo.LumaSDK_StartSearchCouldExtend, serial, m_struParam.iChannelNo, begin, end)
            : session.Call(Kwomo.LumaSDK_StartSearchExtend, serial, m_struParam.iChannelNo, begin, end, type);
    // A missing entry point fails the start at once. A refused search is waited out as one that never ends.
    if (result == QV_ERR_SDK_ENTRY_MISSING || !m_hSearchEvent.Wait(kSearchTimeout))
    {
        LOG_WARN(m_stLogContext, "[iHandle=%d,pSession=%s] StartTakeStreamEIT is failed.", m_stLogContext.Handle(),
                 session.Name());
        ReportFailed(result == QV_ERR_SDK_ENTRY_MISSING ? result : m_iErrorCode.load());
        return false;
    }
    if (!m_bSearchSucc)
    {
        LOG_INFO(m_stLogContext, "[iHandle=%d,pSession=%s] LumaSDK_StartSearchExtend failed!", m_stLogContext.Handle(),
                 session.Name());
    }
    return m_bSearchSucc;
}

int CTakeStreamFromKwomoImpl::StartPlayBack(const CKwomoSession& session) const
{
    const char* serial = m_struParam.strDevSerial.c_str();
    const char* safeKey = m_struParam.strSafeKey.c_str();
    const char* begin = m_struParam.strBeginTime.c_str();
    const char* end = m_struParam.strEndTime.c_str();
    const int channel = m_struParam.iChannelNo;

    if (m_struParam.iKwomoPlaybackSearchType == kNoSearch)
    {
        const KwomoCloudRecord record = MakeCloudRecord(m_struParam);
        return session.Call(Kwomo.LumaSDK_StartPlayBackNoCheck, kNoWindow, serial, nullptr, channel, safeKey, &record);
    }
    if (const std::optional<std::string> parent = KwomoParentSerial(m_struParam.strDevSerial))
    {
        return session.Call(Kwomo.LumaSDK_StartPlayBackExtend, kNoWindow, serial, parent->c_str(), channel, safeKey,
                            begin, end);
    }
    return session.Call(Kwomo.LumaSDK_StartPlayBackEx, kNoWindow, serial, channel, safeKey, begin, end);
}

void CTakeStreamFromKwomoImpl::StopTakeStreamEIT()
{
    const CKwomoSession session = m_session.Load();
    LOG_INFO(m_stLogContext, "[iHandle=%d,pSession=%s] CTakeStreamFromKwomoImpl::StopTakeStreamEIT() called!",
             m_stLogContext.Handle(), session.Name());
    if (session.IsAllocated())
    {
        // The calls log a refusal; the session is stopped and freed as far as the SDK lets it.
        static_cast<void>(session.SetDataCallBack(nullptr, nullptr));
        static_cast<void>(session.Call(Kwomo.LumaSDK_StopPlayBackEx));
        static_cast<void>(session.FreeSession());
    }
}

bool CTakeStreamFromKwomoImpl::PauseTakeStream(bool pause, bool /*sync*/)
{
    return m_session.Load().Call(pause ? Kwomo.LumaSDK_PlayBackPause : Kwomo.LumaSDK_PlayBackResume) == QV_OK;
}

int CTakeStreamFromKwomoImpl::SetExtractFrame(int /*extractFrame*/, const char* /*time*/, int extractType)
{
    m_iExtractType = extractType;
    return QV_OK;
}

int CTakeStreamFromKwomoImpl::SeekByTimeV20(const char* begin, const char* end)
{
    const int result =
        m_session.Load().Call(Kwomo.LumaSDK_PlayBackSeek, WithoutFraction(begin).c_str(), WithoutFraction(end).c_str());
    return result == QV_ERR_SDK_ENTRY_MISSING ? QV_ERR_KWOMO_OTHER : result;
}

int CTakeStreamFromKwomoImpl::SetTakeStreamSpeed(int speed, bool /*sync*/)
{
    PostRateTask(speed, {});
    return QV_OK;
}

int CTakeStreamFromKwomoImpl::ChangeMode(ChangeParam& change)
{
    PostRateTask(change.iSpeed, Base::BoundedText(change.pSeekTime));
    return QV_OK;
}

void CTakeStreamFromKwomoImpl::PostRateTask(int speed, std::string time) const
{
    const CKwomoSession session = m_session.Load();
    LOG_INFO(m_stLogContext, "[iHandle=%d,pSession=%s,speed=%d] CTakeStreamFromKwomoImpl::SetTakeStreamSpeed Called!",
             m_stLogContext.Handle(), session.Name(), speed);
    // The task may run after this source is gone. A stopped loop refuses it, and the speed stays as it was; the call
    // logs a refusal of its own, which nobody waits for.
    static_cast<void>(Base::CMessageLoopForCleanup::instance().PostTask(
        [session, scale = ScaleOfSpeed(speed), time = std::move(time), mode = m_iExtractType.load()] {
            // The session logs a refusal; the source plays on at the scale it has.
            static_cast<void>(session.Call(Kwomo.LumaSDK_SetPlayBackScale, scale, time.c_str(), mode));
        }));
}

void CTakeStreamFromKwomoImpl::TakeStreamFromKwomoCallBack(uint32_t type, uint8_t* data, uint32_t length, void* user)
{
    const Pass<CTakeStreamFromKwomoImpl> source(user);
    const std::optional<int> dataType = StreamDataType(type);
    if (!source || !dataType)
    {
        return;
    }
    if (type == LUMA_DATA_HEAD)
    {
        source->PostRateTask(source->m_struParam.iSpeed, {});
    }
    source->SendData(*dataType, data, length);
}

void CTakeStreamFromKwomoImpl::KwomoMsgCallBack(const char* session, uint32_t type, uint32_t code, const char* text,
                                                void* user)
{
    if (const Pass<CTakeStreamFromKwomoImpl> source(user); source)
    {
        source->HandleMessage(session, type, code, text);
    }
}

void CTakeStreamFromKwomoImpl::HandleMessage(const char* session, uint32_t type, uint32_t code, const char* text)
{
    LOG_INFO(m_stLogContext,
             "[iHandle=%d,pSession=%s,iMsgType=%u,iErrorCode=%u,pMessageInfo=%s] KwomoMsgCallBack is called.",
             m_stLogContext.Handle(), Base::TextOrEmpty(session), type, code, Base::TextOrEmpty(text));
    if (type == LUMA_MSG_PLAY_EXCEPTION && code == 0)
    {
        return;
    }

    const bool isSearchResult = type == LUMA_MSG_SEARCH_FOUND || type == LUMA_MSG_SEARCH_FAILED;
    const bool endsSearch = isSearchResult && m_bSearching.exchange(false);
    if (endsSearch)
    {
        m_bSearchSucc = type == LUMA_MSG_SEARCH_FOUND;
        m_hSearchEvent.Set();
        if (m_bSearchSucc)
        {
            return;
        }
    }

    if (isSearchResult ? endsSearch : !IsAmong(type, kNotices))
    {
        const int error = ConvertKwomoError(static_cast<int>(code));
        const std::string number = std::to_string(code);
        m_iErrorCode = error;
        // The known errors go up only with the session that they befell.
        const bool known = IsAmong(type, kKnownErrors);
        if (session != nullptr || !known)
        {
            SendMessage(StreamMsgKind::KwomoError, error, session, &type, session,
                        text == nullptr && known ? number.c_str() : text);
        }
    }
    SendMessage(StreamMsgKind::KwomoNotice, static_cast<int>(code), session, &type, session, text);
}

} // namespace PlaybackLogical
