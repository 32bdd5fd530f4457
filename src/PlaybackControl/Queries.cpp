// The host's questions about the play, and the small settings of the decoder.

#include "Base/Json.h"
#include "BufferPool/MemBufPool.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Display/DisplayCall.h"
#include "InstantReplay/InstantManager.h"
#include "PlayerCore/PlayerManager.h"
#include "StreamLive/RealStreamWrapper.h"

namespace QuorvidPluginManager
{
namespace
{

using PlayModule::CPlayCtrl;

// Both limits are themselves accepted by SetDecoderBuffer; the upper one, 0x5A00000, is 94371840.
constexpr int kSmallestDecoderBuffer = 51200;
constexpr int kLargestDecoderBuffer = 0x5A00000;

/// What a decoder behind the pool is taken to hold when it cannot tell.
constexpr int kAssumedRemainBuffer = 0x200000;

} // namespace

bool CPlayerManager::IsPlayingFor(const char* name) const
{
    // The flag is read once into a local, so the warning and the returned value agree even if the
    // play stops in between.
    const bool plays = m_bPlay;
    if (!plays)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_NOT_PLAYING, "[iHandle=%d] %s is Fails!, bPlay Status False.", Handle(), name);
    }
    return plays;
}

// This doesn't test for a live player; the caller does that first, as RefuseMove does, and passes
// on the code returned here.
int CPlayerManager::RefuseLive(const char* name) const
{
    LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[iHandle=%d] %s failed: the player is live.", Handle(), name);
    return QV_ERR_UNSUPPORTED;
}

bool CPlayerManager::IsPause()
{
    // Without a play the answer is false and nothing is asked. The generic lambda lets AskShown
    // hand over whichever kind of player is shown.
    return m_bPlay && AskShown([](auto& shown) { return shown.IsPause(); });
}

bool CPlayerManager::IsFrame()
{
    return m_bPlay && AskShown([](auto& shown) { return shown.IsFrame(); });
}

// In a sync group the decoder follows the group's commands, and the player's own flags are what the host has asked for.
bool CPlayerManager::FollowsGroup() const
{
    // File play is ruled out first, so the group index is not asked for it.
    return !PlaysFile() && GetPlayCtrl().GetGroupIndex() != CPlayCtrl::kNoGroup;
}

bool CPlayerManager::GetPauseStatus()
{
    // Membership is taken once, so that all arguments of AnswersPaused describe the same case. In
    // a group the decoder is not asked, and both of its answers go in as false.
    const bool inGroup = FollowsGroup();
    return m_bPlay && AnswersPaused(m_hold.Now(), inGroup, !inGroup && IsPause(), !inGroup && IsFrame());
}

bool CPlayerManager::GetFrameStatus()
{
    // The group branch has to check m_bPlay itself, while IsFrame already does so in the other.
    return FollowsGroup() ? m_bPlay && m_hold.Now().m_bFrameMode : IsFrame();
}

int CPlayerManager::GetRemainBuffer()
{
    const int64_t remaining = GetPlayCtrl().GetRemainBuffer();
    // -1 means that the decoder cannot tell. A recorded play under flow control then reports
    // 0x200000, and a live one or one without flow control reports 0.
    if (remaining == -1)
    {
        return !IsLive() && m_iFluidMode != kNoFluidControl ? kAssumedRemainBuffer : 0;
    }
    return static_cast<int>(remaining);
}

int CPlayerManager::GetPlayedTimeEx()
{
    if (device_type == QVDeviceType_Dahua)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[iHandle=%d,device_type=%d] GetPlayedTimeEx is unSurport.", Handle(),
                 GetDeviceType());
        // This refusal gives the host 0 rather than an error code; only the log tells of it.
        return 0;
    }
    if (!IsPlayingFor("GetPlayedTimeEx"))
    {
        return QV_ERR_NOT_PLAYING;
    }

    // The view covers a string literal, so its data ends in a null character and can also be
    // logged with %s.
    constexpr std::string_view kRequest = R"({"FunctionInfo":{"FuncName":"Movi9_GetPlayedTimeEx"}})";
    std::string answer;
    int answerSize = 0;
    const int result = GetPlayCtrl().Tptm_Interface(kRequest.data(), kRequest.size(), answer, answerSize);
    LOG_DEBUG(m_stLogInfo, "[ihandle=%d,jsonStrFun=%s,strResult=%s] GetPlayedTimeEx is called!", Handle(),
              kRequest.data(), answer.c_str());
    // An answer that parses outranks the call's own result: a result_code of 1500 is returned as
    // 1500, and one that cannot be read gives 0. The call's result counts only if the answer is
    // not JSON.
    const std::optional<Json::Value> root = Base::ParseJson(answer);
    return root ? static_cast<int>(Base::JsonInt64(Base::JsonMember(*root, "resultInfo"), "result_code").value_or(0))
                : result;
}

bool CPlayerManager::RefreshPlay()
{
    return IsPlayingFor("RefreshPlay") && GetPlayCtrl().RefreshPlay();
}

bool CPlayerManager::ThrowBFrame(unsigned count)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d,uBFrameNum=%u] ThrowBFrame is called.", Handle(), count);
    return IsPlayingFor("ThrowBFrame") && GetPlayCtrl().ThrowBFrame(count);
}

int CPlayerManager::SetDecodeFrameType(int type)
{
    // The type is first fitted to the current speed, so what is sent, logged and stored may differ
    // from what the host asked for.
    type = AdaptDecodeType(type, GetPlayCtrl().GetCurrentSpeed());
    if (const int result = GetPlayCtrl().SetDecodeFrameType(type); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d,iType=%d] SetDecodeFrameType is failed!", Handle(), type);
        return result;
    }
    // Stored only once the decoder has accepted it; a refusal leaves the former type in place.
    m_iDecodeType = type;
    LOG_INFO(m_stLogInfo, "[iHandle=%d] SetDecodeFrameType is Success.", Handle());
    return QV_OK;
}

int CPlayerManager::SetDecoderBuffer(int size)
{
    // A size out of range, such as 51199, leaves the stored one unchanged. An accepted size is
    // only noted here, and the decoder is not called.
    if (size < kSmallestDecoderBuffer || size > kLargestDecoderBuffer)
    {
        return QV_ERR_PARAMS;
    }
    m_iDecoderBufferSize = size;
    return QV_OK;
}

void CPlayerManager::SetGlobalRtspTimeout(int seconds)
{
    stream_timeout = seconds;
    LOG_INFO(m_stLogInfo, "[iHandle=%d] SetGlobalRtspTimeout is Success.", Handle());
}

void CPlayerManager::SetErrTimeChange(int tolerance)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iErrTimeChange=%d]SetErrTimeChange called.", Handle(), tolerance);
    // The player, the pool and the file manager each keep the tolerance, so a change has to reach
    // all three.
    m_iErrTimeChange = tolerance;
    m_memBufPool->SetErrTimeChange(tolerance);
    playfile_manager->SetErrTimeChange(tolerance);
}

int CPlayerManager::ForceIFrame()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] ForceIFrame is called.", Handle());
    // The live stream is touched only for a live player; a recorded one gets QV_ERR_NO_SOURCE.
    return IsLive() ? m_pRealStream->MakeKeyFrame() : QV_ERR_NO_SOURCE;
}

int CPlayerManager::RefuseUnlessOwnFormat(const char* name) const
{
    // Play is checked before the device type, so a stopped player of another type hears
    // QV_ERR_NOT_PLAYING.
    if (!IsPlayingFor(name))
    {
        return QV_ERR_NOT_PLAYING;
    }
    if (device_type != QVDeviceType_Zvx)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[iHandle=%d,device_type=%d] %s is Fails!", Handle(), GetDeviceType(),
                 name);
        return QV_ERR_UNSUPPORTED;
    }
    return QV_OK;
}

int CPlayerManager::SetSupplementaryTimeZone(int zone)
{
    const int refusal = RefuseUnlessOwnFormat("SetSupplementaryTimeZone");
    // The mode and type are named outright here, instead of taking the player's current control as
    // the other calls do.
    return refusal != QV_OK ? refusal : GetPlayCtrl(QV_PLAY_BACK, QVDeviceType_Zvx).SetSupplementaryTimeZone(zone);
}

int CPlayerManager::GetSupplementaryTimeZone(int* zone)
{
    const int refusal = RefuseUnlessOwnFormat("GetSupplementaryTimeZone");
    // On a refusal the zone is not written, so the caller must check the result before reading it.
    return refusal != QV_OK ? refusal : GetPlayCtrl(QV_PLAY_BACK, QVDeviceType_Zvx).GetSupplementaryTimeZone(zone);
}

} // namespace QuorvidPluginManager
