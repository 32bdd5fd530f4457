// The KLS recorded source: speed, pause, seeks and changes of mode on its open stream.

#include "StreamPlayback/TakeStreamFromKLSImpl.h"

#include "Base/StringUtil.h"
#include "Common/Modes.h"
#include "Runtime/BoundedCopy.h"
#include "Runtime/Mutex.h"
#include "StreamPlayback/SpeedRate.h"

namespace PlaybackLogical
{
namespace
{

using SdkEntryPoints::Kls;

constexpr int kFastestSpeed = 6;
constexpr int kSpeedNotGiven = -1;

bool RunsForward(int mode)
{
    return mode == QV_PLAY_MODE_FORWARD || mode == QV_PLAY_MODE_FORWARD_KEY_FRAMES;
}

} // namespace

template <typename Entry, typename... Arguments>
int CTakeStreamFromKLSImpl::Control(const Entry& entry, Arguments... arguments)
{
    if (!IsStreamHandleValid())
    {
        LOG_WARN(m_stLogContext, QV_ERR_STREAM_NOT_OPEN, "[iHandle=%d] %s has no stream.", m_stLogContext.Handle(),
                 entry.Name());
        return Fail(QV_ERR_STREAM_NOT_OPEN);
    }
    LOG_INFO(m_stLogContext, "[iHandle=%d,iStreamHandle=%ld] %s is called.", m_stLogContext.Handle(),
             m_iStreamHandle.load(), entry.Name());
    const int result = Session().Call(entry, arguments...);
    return result == QV_OK ? QV_OK : Fail(result);
}

int CTakeStreamFromKLSImpl::InDirection(bool reverse, const std::function<int()>& call)
{
    // Before the call: the new position's mark may come before it returns.
    const bool before = m_bReverseAsked.exchange(reverse);
    const int result = call();
    if (result != QV_OK)
    {
        m_bReverseAsked = before;
    }
    return result;
}

int CTakeStreamFromKLSImpl::SetTakeStreamSpeed(int speed, bool sync)
{
    if (!IsStreamHandleValid())
    {
        LOG_WARN(m_stLogContext, QV_ERR_STREAM_NOT_OPEN, "[iHandle=%d,iSpeed=%d] SetTakeStreamSpeed is failed.",
                 m_stLogContext.Handle(), speed);
        return QV_ERR_STREAM_NOT_OPEN;
    }
    if (sync)
    {
        return SetStreamSpeed(speed) ? QV_OK : -1;
    }
    m_commands.Push({.iSpeed = speed});
    return QV_OK;
}

bool CTakeStreamFromKLSImpl::SetStreamSpeed(int speed)
{
    const CScopedLock lock(m_mtxServerState);
    if (speed != m_iCurretnSpeed && speed != kSlowestServerSpeed &&
        Control(Kls.KLSClient_ChangeRate, RateOfSpeed(speed, kFastestSpeed)) == QV_OK)
    {
        m_iCurretnSpeed = speed;
    }
    if (speed != m_iCurretnSpeed)
    {
        LOG_WARN(m_stLogContext, "[iHandle=%d,iSpeed=%d,m_iCurretnSpeed=%d] SetStreamSpeed is failed.",
                 m_stLogContext.Handle(), speed, m_iCurretnSpeed);
        return false;
    }
    return true;
}

bool CTakeStreamFromKLSImpl::PauseTakeStream(bool pause, bool sync)
{
    if (sync)
    {
        return PauseTakeStreamEx(pause);
    }
    m_commands.Push({.bSetPause = true, .bPause = pause});
    return true;
}

bool CTakeStreamFromKLSImpl::PauseTakeStreamEx(bool pause)
{
    const CScopedLock lock(m_mtxServerState);
    if (IsStreamHandleValid() && pause == m_PauseStatus)
    {
        return true;
    }
    if (Control(pause ? Kls.KLSClient_Pause : Kls.KLSClient_Resume) != QV_OK)
    {
        return false;
    }
    m_PauseStatus = pause;
    return true;
}

int CTakeStreamFromKLSImpl::GetTakeStreamPos()
{
    return IsStreamHandleValid() ? 0 : Fail(QV_ERR_STREAM_NOT_OPEN);
}

void CTakeStreamFromKLSImpl::SetGlobalRtspTimeout(int seconds)
{
    StreamConfigValue accepted = m_stConfigValue.Load();
    Session().SetRtspTimeout(seconds, accepted);
    m_stConfigValue.Store(accepted);
}

int CTakeStreamFromKLSImpl::SetExtractFrame(int extractFrame, const char* time, int extractType)
{
    return Control(Kls.KLSClient_SetExtractFrameEx, extractFrame, time, extractType);
}

int CTakeStreamFromKLSImpl::SeekByTime(const QVTime* begin, const QVTime* end)
{
    const QVTime notGiven{};
    return Control(Kls.KLSClient_RandomPlayByAbs, begin != nullptr ? begin : &notGiven,
                   end != nullptr ? end : &notGiven);
}

int CTakeStreamFromKLSImpl::SeekByTimeV20(const char* begin, const char* /*end*/)
{
    return Control(Kls.KLSClient_RandomPlayByAbsEx, begin, "");
}

int CTakeStreamFromKLSImpl::SeekReverseByTime(const QVTime* begin, const QVTime* end)
{
    return InDirection(true, [&] { return Control(Kls.KLSClient_BackwardRandomPlay, begin, end); });
}

int CTakeStreamFromKLSImpl::SeekReverseByTimeV20(const char* begin, const char* /*end*/)
{
    return InDirection(true, [&] { return Control(Kls.KLSClient_BackwardRandomPlayEx, begin, ""); });
}

int CTakeStreamFromKLSImpl::ChangeMode(ChangeParam& change)
{
    LOG_INFO(m_stLogContext, "[iHandle=%d,iMode=%d,iSpeed=%d,pSeekTime=%s] ChangeMode is called.",
             m_stLogContext.Handle(), change.iMode, change.iSpeed, Base::BoundedText(change.pSeekTime).c_str());
    const bool inPlace = change.iMode == QV_PLAY_MODE_BACKWARD_IN_PLACE;
    if (!Kls.KLSClient_ChangeRate || !Kls.KLSClient_GetLastError || (!inPlace && !Kls.KLSClient_OptimizedPlayBack))
    {
        LOG_WARN(m_stLogContext, QV_ERR_KLS_ENTRY_MISSING, "[iHandle=%d] ChangeMode is failed.",
                 m_stLogContext.Handle());
        return QV_ERR_KLS_ENTRY_MISSING;
    }
    // The mode has changed, which is what was asked; the resume is best effort.
    static_cast<void>(PauseTakeStreamEx(false));

    // Backward play at the normal rate is asked only of the third parties' platforms.
    if (!inPlace && !RunsForward(change.iMode) && change.iSpeed == 0 &&
        (!IsReverseByModeChange() || m_strPlayFormType.Load().starts_with("zvx")))
    {
        change.iSpeed = 1;
    }
    return InDirection(IsBackwardMode(change.iMode),
                       [&] { return inPlace ? TurnInPlace(change.iSpeed) : ChangeModeAt(change); });
}

int CTakeStreamFromKLSImpl::TurnInPlace(int speed)
{
    const int result = Control(Kls.KLSClient_ChangeRate, KLS_RATE_TURN_BACKWARD);
    if (speed != kSpeedNotGiven)
    {
        // The turn answers for itself; the speed is best effort.
        static_cast<void>(SetTakeStreamSpeed(speed, true));
    }
    return result;
}

int CTakeStreamFromKLSImpl::ChangeModeAt(const ChangeParam& change)
{
    const bool allFrames = change.iMode == QV_PLAY_MODE_FORWARD || change.iMode == QV_PLAY_MODE_BACKWARD;
    KLSOptimizedPlayParam mode{.iPlaybackMode = RunsForward(change.iMode) ? KLS_PLAY_FORWARD : KLS_PLAY_BACKWARD,
                               .iDrawFrame = allFrames ? KLS_DRAW_ALL_FRAMES : KLS_DRAW_KEY_FRAMES,
                               .iDrawType = allFrames ? 1 : 0,
                               .fSpeed = RateOfSpeed(change.iSpeed, kFastestSpeed)};
    // Both fields have the same size.
    static_cast<void>(
        XRT_Memcpy_s(mode.DrawFrameTime, sizeof mode.DrawFrameTime, change.pSeekTime, sizeof change.pSeekTime));

    const CScopedLock lock(m_mtxServerState);
    const int result = Control(Kls.KLSClient_OptimizedPlayBack, &mode);
    if (result == QV_OK)
    {
        m_iCurretnSpeed = change.iSpeed;
    }
    return result;
}

} // namespace PlaybackLogical
