// The play control's sound, and its queries of graphs and snapshots.

#include "DecodeAdapter/PlayCtrl.h"

#include "DecodeAdapter/DecoderCall.h"

namespace PlayModule
{

int CPlayCtrl::OpenSound(bool share)
{
    const CDecoderCall call = Call();
    if (call)
    {
        // Recorded before the decoder is asked, and kept even if it refuses. Without a decoder the
        // old mode stays.
        m_bSoundShared = share;
    }
    const int result = call.Forward(kInfoLines, &CPlayStream::OpenSound, share);
    if (result == QV_OK)
    {
        // Set only on success, so a refused opening leaves the flag as it was. `StopPlay` and
        // `RePlayStartPlay` go by it.
        m_bSoundOpen = true;
    }
    return result;
}

void CPlayCtrl::CloseSound()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] CloseSound is Called!", Handle());
    if (const CDecoderCall call = Call())
    {
        // Uses the recorded mode, since the caller does not pass one. The decoder is asked even if
        // no sound is open.
        call->CloseSound(m_bSoundShared);
        m_bSoundOpen = false;
    }
}

uint16_t CPlayCtrl::GetVolume() const
{
    const CDecoderCall call = Call();
    if (!call)
    {
        // A missing decoder reads as full volume, not as an error, because the return type has no
        // room for a code.
        return QV_VOLUME_FULL;
    }
    const uint16_t volume = call->GetVolume();
    LOG_INFO(m_stLogInfo, "[ihandle=%d,iVolume=%d] GetVolume is Success!", Handle(), volume);
    return volume;
}

int CPlayCtrl::RegisterAudioDataVolumeCallBack(int handle, AudioDataVolumeCallBack callback, void* user, uint32_t mode,
                                               void* reserved)
{
    // Forwarded without wording, as the lines below are written without the play handle.
    const int result =
        Call().Forward(kNoLines, &CPlayStream::RegisterAudioDataVolumeCallBack, handle, callback, user, mode, reserved);
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "RegisterAudioDataVolumeCallBack is Fails! ErrorCode %d", result);
        return result;
    }
    LOG_INFO(m_stLogInfo, "RegisterAudioDataVolumeCallBack is Sucess!");
    return QV_OK;
}

int CPlayCtrl::GetGraphNum(unsigned region) const
{
    const CDecoderCall call = Call();
    if (!call)
    {
        return -1;
    }
    const int count = call->GetGraphNum(region);
    // A negative count is the decoder's failure and is logged as such; 0 is a valid count and is
    // returned.
    return call.Conclude(kFailureLine, count >= 0) == QV_OK ? count : -1;
}

std::string CPlayCtrl::GetLastSnapshotPath() const
{
    const CDecoderCall call = Call();
    if (!call)
    {
        // An empty path stands for a missing decoder.
        return {};
    }
    std::string path = call->GetLastSnapshotPath();
    LOG_INFO(m_stLogInfo, "[ihandle=%d,sResult=%s] GetLastSnapshotPath is called!", Handle(), path.c_str());
    return path;
}

} // namespace PlayModule
