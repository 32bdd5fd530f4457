// Speed and pause, which concern the decoder, the pool and the source together.

#include "Base/VpConfig.h"
#include "BufferPool/MemBufPool.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "InstantReplay/FilePlayer.h"
#include "PlaybackControl/ControlValues.h"
#include "PlayerCore/PlayerManager.h"
#include "Runtime/BoundedCopy.h"
#include "StreamPlayback/TakeStream.h"
#include "quorvid/control.h"

#include <algorithm>

namespace QuorvidPluginManager
{
namespace
{

using PlayModule::CPlayCtrl;

/// Below this speed every frame shows, so what the decoder has skipped ahead of the picture is needed again.
constexpr int kSkippingSpeed = 3;

/// Above this speed a recording may be decoded adaptively.
constexpr int kFastestPlainSpeed = 1;

constexpr bool IsSpeedRequest(int speed, int decodeType, int throwFrame)
{
    return speed >= QV_SPEED_MIN && speed <= QV_SPEED_MAX && decodeType >= -1 && throwFrame >= -1;
}

constexpr DisplayWording kFileWording = {"succeed.", "failed."};

/// Whether the answer of `GetCurrentSpeed` is a speed, and not the code that tells why there is none.
constexpr bool IsSpeed(int answer)
{
    return answer < QV_ERR_FIRST;
}

} // namespace

int CPlayerManager::Pause(bool external, bool pause)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d, bExternal:%d bPause=%d] Pause is Called.", Handle(), external, pause);
    // Keeps a speed's look at the pause and its change together. A callback does not get the lock, and pauses all the
    // same: nothing here needs it.
    const CControlScope control(m_control);
    if (external)
    {
        m_hold.Change({.kind = ModeEventKind::Pause, .on = pause});
    }
    if (PlaysFile())
    {
        return Conclude(FilePlayer().Pause(pause), "", kFileWording);
    }
    return PauseDecoder(pause, SourceFollowsPause(pause));
}

int CPlayerManager::PauseDecoder(bool pause, bool sourceFollows)
{
    CPlayCtrl& control = GetPlayCtrl(QV_PLAY_BACK, device_type);
    // The call logs a refusal, and the pause answers for the request.
    static_cast<void>(control.SetStretchPlay(FRAMIX::kStretchShowBeforePause, 0));
    const int result = sourceFollows && !m_bIsDecode && !m_bPlay ? QV_OK : control.Pause(pause);
    return Conclude(result, "", {"is succeed.", "failed."});
}

// With the pool, the source goes on until the flow control holds it. A resume that the source refuses is asked again.
bool CPlayerManager::SourceFollowsPause(bool pause)
{
    return !IsLive() && !m_memBufPool->GetFluidControl() && m_hold.FollowHostPause(*this, pause);
}

int CPlayerManager::Slow()
{
    return StepSpeed("Slow", -1);
}

int CPlayerManager::Fast()
{
    return StepSpeed("Fast", 1);
}

// At either end of the scale the speed stays, which is no failure.
int CPlayerManager::StepSpeed(const char* name, int step)
{
    if (!IsPlayingFor(name))
    {
        return QV_ERR_NOT_PLAYING;
    }
    if (PlaysFile())
    {
        return Conclude(step > 0 ? FilePlayer().Fast() : FilePlayer().Slow(), "", kFileWording, name);
    }
    // Keeps the look at the speed and its change together. A callback does not get the lock, and steps all the same:
    // nothing here needs it, and SetSpeed goes its own way there.
    const CControlScope control(m_control);
    if (GetPlayCtrl(QV_PLAY_BACK, device_type).IsPause())
    {
        LOG_WARN(m_stLogInfo, QV_ERR_BUSY, "[ihandle=%d] playCtrl is suspended,%s is not supported !", Handle(), name);
        return QV_ERR_BUSY;
    }
    const int current = GetCurrentSpeed();
    if (!IsSpeed(current))
    {
        return Conclude(current, "", kControlWording, name);
    }
    const int speed = current + step;
    int error = QV_OK;
    if (speed >= QV_SPEED_MIN && speed <= kFastestSourceSpeed)
    {
        SetSpeed(speed, QV_DECODE_UNCHANGED, kAnyFrames, error);
    }
    return Conclude(error, ",CurSpeed=" + std::to_string(speed), kControlWording, name);
}

int CPlayerManager::Normal()
{
    if (!IsPlayingFor("Normal"))
    {
        return QV_ERR_NOT_PLAYING;
    }
    if (PlaysFile() && !m_hold.Now().m_bFrameBackReplay)
    {
        return Conclude(FilePlayer().Normal(), "", kControlWording);
    }
    if (IsLive())
    {
        return QV_OK;
    }

    // Keeps the steps together. A callback does not get the lock, and each step answers it on its own.
    const CControlScope control(m_control);
    EndFrameBackReplay();
    int result = QV_OK;
    if (IsFrame())
    {
        result = FrameEx(false, true, QV_FRAME_LEAVE, QV_FRAME_EXIT_AS_BEFORE);
    }
    else if (IsPause())
    {
        result = Pause(true, false);
    }
    if (result == QV_OK)
    {
        SetSpeed(QV_SPEED_NORMAL, m_iDecodeType, kAnyFrames, result);
    }
    if (result == QV_OK)
    {
        result = ReversePlay(true, m_hold.Now().m_bPlayReverseStatus);
    }
    return Conclude(result, "", kControlWording);
}

int CPlayerManager::SetSpeed(int speed, int decodeType, int throwFrame, int& error)
{
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d,iSpeed=%d,decode_type=%d,throw_frame=%d,m_bSmootchSwitchMode=%d,"
             "CVpConfig::m_iIsOpenConfig_PlayBackAdapt=%d] SetSpeed is called.",
             Handle(), speed, decodeType, throwFrame, m_bSmootchSwitchMode.load(),
             CVpConfig::m_iIsOpenConfig_PlayBackAdapt.load());
    if (PlaysFile())
    {
        error = QV_ERR_PARAMS;
        return IsSpeedRequest(speed, decodeType, throwFrame) ? SetFileSpeed(speed, error) : 0;
    }
    if (IsLive())
    {
        // A live player has no speed to set, but its decoder takes the decode type, before the range is checked as
        // for a recording. The answer says why the speed stays.
        if (DecodeTypeForSpeed(speed, decodeType, throwFrame, error))
        {
            error = GetCurrentSpeed();
        }
        return 0;
    }
    const CControlScope control(m_control);
    if (!control)
    {
        return SetSpeedInCallback(speed, decodeType, throwFrame, error);
    }
    if (bIsStartStream)
    {
        SetSreamSpeed(speed);
        return 0;
    }
    const std::optional<int> type = DecodeTypeForSpeed(speed, decodeType, throwFrame, error);
    return type ? SetStreamAndDecoderSpeed(speed, *type, throwFrame, error) : 0;
}

// A callback of the source does not get the lock, and may set a speed all the same: the decoder's, and the source's
// where that takes no new stream. No re-take may wait for the callback, and the pool's output stays where it is.
int CPlayerManager::SetSpeedInCallback(int speed, int decodeType, int throwFrame, int& error)
{
    if (LearnsSpeedByMode() && (bIsStartStream || !PoolServesSpeeds()))
    {
        error = QV_ERR_UNSUPPORTED;
        LOG_WARN(m_stLogInfo, error, "[ihandle=%d] SetSpeed in a callback needs a new stream, and is refused.",
                 Handle());
        return 0;
    }
    if (bIsStartStream)
    {
        TellSourceSpeed(speed);
        return 0;
    }
    const std::optional<int> type = DecodeTypeForSpeed(speed, decodeType, throwFrame, error);
    if (!type)
    {
        return 0;
    }
    CPlayCtrl& control = GetPlayCtrl();
    const std::optional<int> current = SpeedToChange(speed, error);
    if (!current)
    {
        return 0;
    }
    if (control.IsPause() || ReTakesForSpeed(*current, speed))
    {
        error = control.IsPause() ? QV_ERR_BUSY : QV_ERR_UNSUPPORTED;
        LOG_WARN(m_stLogInfo, error, "[ihandle=%d] playCtrl is suspended,Slow is not supported !", Handle());
        return 0;
    }
    // The source and the pool first, and the decoder last: its refusal is the answer.
    PoolServesSpeeds() ? ChoosePoolFrames(IsFrame(), speed) : TellSourceSpeed(speed);
    int refusal = QV_OK;
    const int actual = control.SetSpeedTo(speed, *type, throwFrame, &refusal);
    return ConcludeSpeed(speed, actual, refusal, error);
}

// The decoder is given the type before the speed's range is checked.
std::optional<int> CPlayerManager::DecodeTypeForSpeed(int speed, int decodeType, int throwFrame, int& error)
{
    decodeType = AdaptDecodeType(decodeType, speed);
    if (speed >= kKeyFrameSpeed && decodeType == kDecodeForSteps)
    {
        decodeType = QV_DECODE_KEY_FRAMES;
        LOG_INFO(m_stLogInfo, "[iHandle=%d] Speed 32 must set decode_type is %d.", Handle(), decodeType);
    }
    m_iDecodeType = decodeType;
    // The speed goes on with the decoder's present frames.
    static_cast<void>(SetDecodeFrameType(decodeType));
    if (!IsSpeedRequest(speed, decodeType, throwFrame))
    {
        error = QV_ERR_PARAMS;
        LOG_WARN(m_stLogInfo, error, "[ihandle=%d,iSpeed:%d,decode_type=%d,throw_frame=%d] SetSpeed is Fails!",
                 Handle(), speed, decodeType, throwFrame);
        return std::nullopt;
    }
    return decodeType;
}

// A file answers how many steps the speed has changed by.
int CPlayerManager::SetFileSpeed(int speed, int& error)
{
    int steps = 0;
    error = FilePlayer().SetSpeed(speed, steps);
    Conclude(error, ",iSpeedChange:" + std::to_string(steps), {"is succeed.", "is Fails."}, "SetSpeed");
    return steps;
}

// None where the decoder has no speed, which `error` then tells, or has `speed` already.
std::optional<int> CPlayerManager::SpeedToChange(int speed, int& error)
{
    const int current = GetCurrentSpeed();
    if (!IsSpeed(current))
    {
        error = current;
        return std::nullopt;
    }
    if (speed == current)
    {
        LOG_INFO(m_stLogInfo, "[iHandle=%d] SetSpeedTo is unChange", Handle());
        return std::nullopt;
    }
    return current;
}

int CPlayerManager::SetStreamAndDecoderSpeed(int speed, int decodeType, int throwFrame, int& error)
{
    CPlayCtrl& control = GetPlayCtrl();
    const std::optional<int> current = SpeedToChange(speed, error);
    if (!current)
    {
        return 0;
    }

    const bool poolServes = PoolServesSpeeds();
    const bool retakes = ReTakesForSpeed(*current, speed);
    if (control.IsPause())
    {
        error = QV_ERR_BUSY;
        LOG_WARN(m_stLogInfo, error, "[ihandle=%d] playCtrl is suspended,Slow is not supported !", Handle());
        return 0;
    }
    const bool resends = !retakes && speed < kSkippingSpeed && IsSkippingFrames() && CanServeFromPool();

    // The source and the pool first, and the decoder last: its refusal is the answer. The picture stands while the
    // speed changes, so that the play goes on from the frame that is shown, and the pool serves it again only at the
    // new speed, at which no frame is skipped.
    if (retakes)
    {
        DropBufferedVideo();
        error = ReTakeAtSpeed(speed);
    }
    else
    {
        if (resends)
        {
            ParkOutput();
        }
        poolServes ? ChoosePoolFrames(IsFrame(), speed) : SetSreamSpeed(speed);
    }
    int refusal = QV_OK;
    const int actual = control.SetSpeedTo(speed, decodeType, throwFrame, &refusal);
    if (resends)
    {
        ServeFromShownPicture();
    }
    return ConcludeSpeed(speed, actual, refusal, error);
}

int CPlayerManager::ConcludeSpeed(int speed, int actual, int refusal, int& error)
{
    // A speed that the decoder refuses is not the group's.
    if (refusal == QV_OK)
    {
        m_hold.Change({.kind = ModeEventKind::SpeedSet, .speed = speed});
    }
    else
    {
        error = refusal;
    }
    m_hCheckBuffer.Set();
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iResult:%d, error=%d] SetSpeedTo End.", Handle(), actual, error);
    return actual;
}

bool CPlayerManager::PoolServesSpeeds() const
{
    return m_bSmootchSwitchMode == kPoolServesSpeeds && m_iFluidMode != kNoFluidControl &&
           device_type == QVDeviceType_Zvx;
}

// An optimised source leaves out the frames of the key-frame band itself, so it is taken anew to enter or leave it.
bool CPlayerManager::ReTakesForSpeed(int current, int speed) const
{
    return stream_play_status && m_bPlay && m_bOptimize_mode && !PoolServesSpeeds() &&
           (current >= kKeyFrameSpeed) != (speed >= kKeyFrameSpeed);
}

// An optimised source leaves the frames out itself, and the pool then has no part in it.
int CPlayerManager::ReTakeAtSpeed(int speed)
{
    const bool keyFramesOnly = speed >= kKeyFrameSpeed;
    const bool reverse = m_hold.Now().m_bPlayReverseStatus;
    if (m_iFluidMode != kNoFluidControl && device_type == QVDeviceType_Zvx)
    {
        m_memBufPool->SetFluidControl(!keyFramesOnly);
        m_memBufPool->SetOutput(reverse);
    }
    return RefetchStream({.iMode = PlayMode(reverse, keyFramesOnly),
                          .iSpeed = std::clamp(speed, kSlowestSourceSpeed, kFastestSourceSpeed),
                          .bIsClearBuf = true,
                          .pSeekTime = TimeText(m_tSwitchTime),
                          .iStreamID = m_taken.Id()});
}

void CPlayerManager::SetSreamSpeed(int speed)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iSpeed=%d, m_bOptimize_mode=%d, m_iDecodeType=%d] SetSreamSpeed is called.",
             Handle(), speed, m_bOptimize_mode.load(), m_iDecodeType.load());
    if (LearnsSpeedByMode())
    {
        // These sources learn a speed through a mode change. One that refuses it plays on as it did.
        const int64_t position = bIsStartStream ? m_taken.StartSecond() * kMsPerSecond : PlayTime();
        static_cast<void>(SetSourceMode({.iMode = PlayMode(m_hold.Now().m_bStreamReverse, false),
                                         .iSpeed = speed,
                                         .pSeekTime = TimeText(position),
                                         .iStreamID = m_taken.Id()}));
    }
    else
    {
        TellSourceSpeed(speed);
    }
}

bool CPlayerManager::LearnsSpeedByMode() const
{
    return !m_bOptimize_mode &&
           playctrl_param_object.Get(&PlayCtrlParam::streamMode) == DecodeStreamMode::KwomoOrRivlet;
}

void CPlayerManager::TellSourceSpeed(int speed)
{
    if (!m_memBufPool->GetFluidControl())
    {
        // The source logs a refused speed, and the speed counts as set: the host is not told.
        static_cast<void>(m_pTakeStream->SetTakeStreamSpeed(speed, false));
        m_sourceAsk.Set(&SourceAsk::speed, speed);
    }
}

void CPlayerManager::ChoosePoolFrames(bool stepping)
{
    ChoosePoolFrames(stepping, GetPlayCtrl().GetCurrentSpeed());
}

void CPlayerManager::ChoosePoolFrames(bool stepping, int speed)
{
    if (m_bSmootchSwitchMode == kPoolServesSpeeds)
    {
        m_memBufPool->SetIFrame(!stepping && speed >= kKeyFrameSpeed);
    }
}

bool CPlayerManager::IsSkippingFrames()
{
    int skipping = 0;
    // A refused query leaves `skipping` at 0, which reads as not skipping.
    static_cast<void>(GetPlayCtrl().SetStretchPlay(FRAMIX::kStretchQuerySkipping, 0, skipping));
    return skipping == 1;
}

int CPlayerManager::GetPlaySpeed()
{
    if (!IsPlayingFor("GetPlaySpeed"))
    {
        return QV_ERR_NOT_PLAYING;
    }
    if (PlaysFile())
    {
        return FilePlayer().GetPlaySpeed();
    }
    const bool inGroup = GetPlayCtrl(QV_PLAY_BACK, device_type).GetGroupIndex() != CPlayCtrl::kNoGroup;
    return inGroup ? m_hold.Now().m_bSyncGroupSpeed : GetCurrentSpeed();
}

int CPlayerManager::GetCurrentSpeed()
{
    if (!IsPlayingFor("GetCurrentSpeed"))
    {
        return QV_ERR_NOT_PLAYING;
    }
    return IsLive() ? QV_ERR_NO_DECODER : GetPlayCtrl(QV_PLAY_BACK, device_type).GetCurrentSpeed();
}

int CPlayerManager::GetCurTaskSpeed()
{
    const int speed = GetPlayCtrl().GetCurrentSpeed();
    if (std::abs(speed) > kFastestSourceSpeed)
    {
        return QV_SPEED_NORMAL;
    }
    return std::min(m_iFluidMode == 0 ? speed + 1 : speed, kFastestSourceSpeed);
}

int CPlayerManager::AdaptDecodeType(int decodeType, int speed) const
{
    const int adapt = IsLive() ? CVpConfig::m_iIsOpenConfig_RealAdapt : CVpConfig::m_iIsOpenConfig_PlayBackAdapt;
    const bool fastEnough = IsLive() || speed > kFastestPlainSpeed;
    if (adapt == 1 && fastEnough)
    {
        return kDecodeAdaptive;
    }
    const bool ruledOut = adapt == 0 || (adapt == CVpConfig::kNotSet && !fastEnough);
    return decodeType == kDecodeAdaptive && ruledOut ? QV_DECODE_ALL_FRAMES : decodeType;
}

} // namespace QuorvidPluginManager
