// The play control's speed, pause, steps and direction, and its queries.

#include "DecodeAdapter/PlayCtrl.h"

#include "DecodeAdapter/DecoderCall.h"

#include <algorithm>
#include <array>

namespace PlayModule
{
namespace
{

/// The codes with which a decoder says that a step found no picture.
constexpr std::array kNoNextPictureCodes = {QV_ERR_STEP_TIMEOUT, 0x0E484E3F, 0x0E48000B};

constexpr int kLeastSkippingSpeed = 5;
constexpr int64_t kNoTime = -1;

template <typename Operation>
int64_t QueryTime(const CDecoderCall& call, Operation operation)
{
    if (!call)
    {
        return kNoTime;
    }
    const int64_t time = std::invoke(operation, *call);
    call.Conclude(kFailureLine, time != kNoTime);
    return time;
}

} // namespace

int CPlayCtrl::SetSpeedTo(int speed, int decodeType, int throwFrame, int* error)
{
    const CDecoderCall call = Call();
    if (!call)
    {
        if (error)
        {
            *error = QV_ERR_NO_DECODER;
        }
        return 0;
    }
    const int result = call->SetSpeedTo(speed, decodeType, throwFrame, error);
    LOG_INFO(m_stLogInfo, "[ihandle=%d,iResult=%d,speed=%d,decode_type=%d] SetSpeedTo is Called!", Handle(), result,
             speed, decodeType);
    return result;
}

int CPlayCtrl::GetCurrentSpeed() const
{
    const CDecoderCall call = Call();
    if (!call)
    {
        return QV_ERR_NO_DECODER;
    }
    const int speed = call->GetPlaySpeed();
    LOG_DEBUG(m_stLogInfo, "[ihandle=%d, iResult=%d] GetCurrentSpeed is end.", Handle(), speed);
    return speed;
}

int CPlayCtrl::Normal(bool flag)
{
    return Call().Forward(kDebugLines, &CPlayStream::Normal, flag);
}

int CPlayCtrl::ReversePlay(bool reverse, QVWindow window, int mode)
{
    return Turned(Call().Forward(kNoLines, &CPlayStream::ReversePlay, reverse, window, mode), reverse);
}

int CPlayCtrl::Turn(bool reverse)
{
    return Turned(Call().Forward(kNoLines, &CPlayStream::Turn, reverse), reverse);
}

int CPlayCtrl::Turned(int result, bool reverse)
{
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d, isReverse:%d] ReversePlay is failed!", Handle(), reverse);
        return result;
    }
    m_start.Update([reverse](StartRecord& start) { start.play_stream_param.bReversePlay = reverse; });
    LOG_INFO(m_stLogInfo, "[ihandle=%d, isReverse:%d] ReversePlay is success!", Handle(), reverse);
    return QV_OK;
}

int CPlayCtrl::Pause(bool pause)
{
    return Call().Forward(kInfoLines, &CPlayStream::Pause, pause);
}

bool CPlayCtrl::IsPause() const
{
    const CDecoderCall call = Call();
    return call && call->IsPause();
}

int CPlayCtrl::Frame()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] Frame is Called.", Handle());
    const int result = Call().Forward(kInfoLines, &CPlayStream::Frame);
    LOG_INFO(m_stLogInfo, "[ihandle=%d] Frame is End.", Handle());
    return std::ranges::count(kNoNextPictureCodes, result) != 0 ? QV_OK : result;
}

bool CPlayCtrl::AwaitPicture(int64_t shownMs, std::chrono::steady_clock::time_point deadline) const
{
    const CDecoderCall call = Call();
    return call && call->AwaitPicture(shownMs, deadline);
}

bool CPlayCtrl::AwaitRendered(std::chrono::steady_clock::time_point deadline) const
{
    const CDecoderCall call = Call();
    return call && call->AwaitRendered(deadline);
}

int CPlayCtrl::HoldForSteps()
{
    return Call().Forward(kInfoLines, &CPlayStream::HoldForSteps);
}

bool CPlayCtrl::IsFrame() const
{
    const CDecoderCall call = Call();
    return !call || call->IsFrame();
}

int CPlayCtrl::SetStretchPlay(int setting, int value)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, interfaceType:%d, iMillisecond:%d] SetStretchPlay is called.", Handle(),
             setting, value);
    int answer = 0;
    const int result = Call().Forward(kNoLines, &CPlayStream::SetStretchPlay, setting, value, answer);
    LOG_AT(result == QV_OK ? Base::LogLevel::Info : Base::LogLevel::Warn, m_stLogInfo,
           "[ihandle=%d, interfaceType:%d, iMillisecond:%d] SetStretchPlay is %s!", Handle(), setting, value,
           result == QV_OK ? "Success" : "Fails");
    return result;
}

int CPlayCtrl::SetStretchPlay(int setting, int value, int& answer)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, interfaceType:%d, iMillisecond:%d, iParam:%d] SetStretchPlay is called.",
             Handle(), setting, value, answer);
    const CDecoderCall call = Call();
    const int result = call.Forward(kNoLines, &CPlayStream::SetStretchPlay, setting, value, answer);
    LOG_AT(result == QV_OK ? Base::LogLevel::Info : Base::LogLevel::Warn, m_stLogInfo,
           "[ihandle=%d, interfaceType:%d, iMillisecond:%d, iParam:%d] SetStretchPlay is %s!", Handle(), setting, value,
           answer, result == QV_OK ? "Success" : "Fails");
    if (call && setting == FRAMIX::kStretchQuerySkipping && call->GetPlaySpeed() >= kLeastSkippingSpeed)
    {
        answer = 1;
    }
    return result;
}

bool CPlayCtrl::ThrowBFrame(unsigned count)
{
    return Call().Forward(kDebugLines, &CPlayStream::ThrowBFrame, count) == QV_OK;
}

int CPlayCtrl::SetDecodeFrameType(int type)
{
    if (const int result = Call().Forward(kNoLines, &CPlayStream::SetDecodeFrameType, type); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d, iType=%d] SetDecodeFrameType is failed!", Handle(), type);
        return result;
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d,iType=%d] SetDecodeFrameType is success!", Handle(), type);
    return QV_OK;
}

bool CPlayCtrl::SetDisplayBuf(unsigned count)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, uBufNum=%d] SetDisplayBuf is called!", Handle(), count);
    const int result = Call().Forward(kFailureLine, &CPlayStream::SetDisplayBuf, count);
    LOG_INFO(m_stLogInfo, "[ihandle=%d, bResult=%d, iResult:%d] SetDisplayBuf is end.", Handle(), result == QV_OK,
             result);
    return result != QV_OK;
}

int CPlayCtrl::SetDisplayLostFrames(int mode, int frameRate, int enable)
{
    return Call().Forward(kFailureLine, &CPlayStream::SetDisplayLostFrames, mode, frameRate, enable);
}

int64_t CPlayCtrl::GetOSDTime() const
{
    return QueryTime(Call(), &CPlayStream::GetOSDTime);
}

int64_t CPlayCtrl::GetCurPlaySysTime() const
{
    return QueryTime(Call(), &CPlayStream::GetCurPlayTime);
}

int64_t CPlayCtrl::GetGoOnTime() const
{
    return QueryTime(Call(), &CPlayStream::GetGoOnTime);
}

int64_t CPlayCtrl::GetRemainBuffer() const
{
    const CDecoderCall call = Call();
    return call ? static_cast<int32_t>(call->GetRemainBuffer()) : QV_ERR_NO_DECODER;
}

std::optional<uint64_t> CPlayCtrl::GetPlayedOutStates() const
{
    const CDecoderCall call = Call();
    return call ? call->GetPlayedOutStates() : 0;
}

bool CPlayCtrl::HasRaisedStates(uint64_t count) const
{
    const CDecoderCall call = Call();
    return !call || call->HasRaisedStates(count);
}

int CPlayCtrl::GetLastError() const
{
    const CDecoderCall call = Call();
    return call ? call->GetLastError() : QV_ERR_NO_DECODER;
}

int CPlayCtrl::SetSupplementaryTimeZone(int zone)
{
    return Call().Forward(kDebugLines, &CPlayStream::SetSupplementaryTimeZone, zone);
}

int CPlayCtrl::GetSupplementaryTimeZone(int* zone) const
{
    return Call().Forward(kDebugLines, &CPlayStream::GetSupplementaryTimeZone, zone);
}

int CPlayCtrl::Tptm_Interface(const char* request, int requestSize, std::string& answer, int& answerSize)
{
    const int result = Call().Forward(kNoLines, &CPlayStream::Tptm_Interface, request, requestSize, answer, answerSize);
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result,
                 "[FunInfo_json=%s, FunInfo_size=%d, strresult=%s, ilen=%d]Tptm_Interface is Fails! ErrorCode %d",
                 request, requestSize, answer.c_str(), answerSize, result);
        return result;
    }
    LOG_INFO(m_stLogInfo, "[FunInfo_json=%s, FunInfo_size=%d, strresult=%s, ilen=%d]Tptm_Interface is Sucess!", request,
             requestSize, answer.c_str(), answerSize);
    return QV_OK;
}

} // namespace PlayModule
