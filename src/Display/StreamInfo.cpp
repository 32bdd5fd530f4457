// What the player tells about the stream and the shown picture, and how the next stream is to be decoded.

#include "Display/DisplayCall.h"
#include "Display/NamedCall.h"

#include <cinttypes>

namespace QuorvidPluginManager
{
namespace
{

constexpr int kNoTime = -1;
/// What a format is when the answer's values are no list; a missing or unreadable value in the list is 0.
constexpr uint16_t kUnknownFormat = 0xFFFF;

/// The places of the values in the answer to "Movi9_GetStreamInfo".
enum StreamInfoValue : unsigned
{
    kVideoFormat,
    kSystemFormat,
};

/// Asks the decoder for one of the stream's formats. Nothing when it cannot tell yet.
std::optional<uint16_t> QueryFormat(PlayModule::CPlayCtrl& control, StreamInfoValue which, const LogContext& log)
{
    const bool video = which == kVideoFormat;
    const char* name = video ? "GetVideoFormat" : "GetSystemFormat";
    CNamedCall call("Movi9_GetStreamInfo");
    LOG_DEBUG(log, "[iHandle=%d,jsonStrFun=%s] %s is called.", log.Handle(), call.Request().c_str(), name);
    if (const int result = call.Send(control); result != QV_OK)
    {
        LOG_WARN(log, result, "[ihandle=%d%s] %s is Failed!", log.Handle(), call.Describe().c_str(), name);
        return std::nullopt;
    }
    const auto format = static_cast<uint16_t>(call.Value(which).value_or(call.ListsValues() ? 0 : kUnknownFormat));
    LOG_DEBUG(log, "[ihandle=%d%s,%s=%d] %s is Success!", log.Handle(), call.Describe().c_str(),
              video ? "m_uVideoFormat" : "m_SystemFormat", format, name);
    return format;
}

} // namespace

int CPlayerManager::GetOSDTime()
{
    if (!CheckPlaying())
    {
        return kNoTime;
    }
    const auto time = static_cast<int>(AskShown([](auto& shown) { return shown.GetOSDTime(); }));
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d, iResult:%d] GetOSDTime is end.", Handle(), time);
    return time;
}

int64_t CPlayerManager::GetOSDTimeEx()
{
    if (!CheckPlaying())
    {
        return kNoTime;
    }
    const int64_t time = AskShown([](auto& shown) { return shown.GetCurPlaySysTime(); });
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d, iResult:%" PRId64 "] GetOSDTimeEx is end.", Handle(), time);
    return time;
}

int64_t CPlayerManager::GetStreamTime()
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d] GetStreamTime is Called.", Handle());
    if (!CheckPlaying())
    {
        return kNoTime;
    }
    if (!IsLive())
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED,
                 "[iHandle=%d,play_type=%d] GetStreamTime is Fails!, play_type is error.", Handle(), play_type);
        return kNoTime;
    }
    return m_tLastDataTime;
}

int CPlayerManager::GetPictureSize(unsigned& width, unsigned& height)
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d] GetPictureSize is Called.", Handle());
    if (!CheckPlaying())
    {
        return QV_ERR_NOT_PLAYING;
    }
    const int result =
        AskShown(Showing(OperationOf("GetPictureSize", &FRAMIX::CPlayBase::GetPictureSize, width, height)));
    return Conclude(result, result == QV_OK ? Base::Format(",uVideoWidth=%u,uVideoHeigh=%u", width, height) : "");
}

int CPlayerManager::GetFrameRate(unsigned& frameRate)
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d] GetFrameRate is Called.", Handle());
    return CallShown(Showing(OperationOf("GetFrameRate", &FRAMIX::CPlayBase::GetFrameRate, frameRate)));
}

unsigned CPlayerManager::GetVideoFormat()
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d] GetVideoFormat is Called.", Handle());
    if (!CheckPlaying())
    {
        return QV_ERR_NOT_PLAYING;
    }
    if (const std::optional<uint16_t> format = QueryFormat(GetPlayCtrl(), kVideoFormat, m_stLogInfo))
    {
        m_uVideoFormat =
            m_szDecodeHead.Load().IsEncrypted() ? EncryptedVideoFormat(*format).value_or(*format) : *format;
    }
    return m_uVideoFormat;
}

unsigned CPlayerManager::GetSystemFormat()
{
    if (!CheckPlaying())
    {
        return QV_ERR_NOT_PLAYING;
    }
    if (const std::optional<uint16_t> format = QueryFormat(GetPlayCtrl(), kSystemFormat, m_stLogInfo))
    {
        m_SystemFormat = *format;
    }
    return m_SystemFormat;
}

unsigned CPlayerManager::GetAudioFormat()
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d] GetAudioFormat is Called.", Handle());
    return CheckPlaying() ? m_uAudioFormat.load() : QV_ERR_NOT_PLAYING;
}

int CPlayerManager::GetDecodeOrDisplayMode(uint32_t& decodeType, uint32_t& displayType)
{
    constexpr int kBadAnswer = -1;
    if (!CheckPlaying(kShortPlayStatusRefusal))
    {
        return QV_ERR_NOT_PLAYING;
    }
    CNamedCall call("Movi9_GetDecodeOrDisplayMode");
    const int result = AskShown([&](auto& shown) { return call.Send(shown); });
    LOG_INFO(m_stLogInfo, "[ihandle=%d,strResult=%s,iResult=%d] GetDecodeOrDisplayMode is called!", Handle(),
             call.Answer().c_str(), result);
    const std::optional<double> decode = call.Value(0);
    const std::optional<double> display = call.Value(1);
    if (!decode || !display)
    {
        LOG_WARN(m_stLogInfo, "[ihandle=%d] %s", Handle(),
                 call.IsAnswerJson() ? "Invalid result_value format or insufficient parameters"
                                     : "JSON parse failed for response");
        return Conclude(kBadAnswer, call.Describe());
    }
    decodeType = static_cast<uint32_t>(*decode);
    displayType = static_cast<uint32_t>(*display);
    return Conclude(result, call.Describe() + Base::Format(",uDecodeType=%u,uDisplayType=%u", decodeType, displayType));
}

int CPlayerManager::SetDecodeEngine(int engine)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iDecodeEngine:%d, m_iSetDecodeEngine:%d] SetDecodeEngine is called.", Handle(),
             engine, m_iSetDecodeEngine.load());
    m_iDecodeEngine = engine - 1; // The host counts from 1, and the decoder from 0.
    m_iSetDecodeEngine = engine;
    LOG_INFO(m_stLogInfo, "[ihandle=%d, m_iDecodeEngine:%d, m_iDisplayEngine:%d] SetDecodeEngine is end.", Handle(),
             m_iDecodeEngine.load(), m_iDisplayEngine.load());
    return QV_OK;
}

int CPlayerManager::SetDecodeThreadNum(int threads)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d,nThreads=%d] SetDecodeThreadNum called!", Handle(), threads);
    playctrl_param_object.Set(&PlayCtrlParam::m_iDecodeThreadNum, threads);
    return QV_OK;
}

void CPlayerManager::DecodeErrorCode(int code, int& type, int& number)
{
    constexpr int kLeastComposed = 1 << 20;
    constexpr int kComposedType = 5;
    constexpr int kTypeShift = 16;
    constexpr int kNumberMask = 0xFFFF;
    const bool composed = code >= kLeastComposed;
    type = composed ? kComposedType : code >> kTypeShift;
    number = composed ? code : code & kNumberMask;
}

} // namespace QuorvidPluginManager
