// What a player shows from files: an instant replay of its live stream, or a file of the host's.

#include "DecodeAdapter/PlayCtrl.h"
#include "InstantReplay/InstantManager.h"
#include "PlayerCore/PlayerManager.h"
#include "Runtime/File.h"
#include "Runtime/Mutex.h"

#include <cerrno>

namespace QuorvidPluginManager
{
namespace
{

constexpr int64_t kNoTime = -1;

/// Answers QV_OK, the system's error number, or QV_ERR_PARAMS for a file that is too short to hold a head.
int ReadFileHead(const std::string& path, CStreamHead& head)
{
    XRT_File file;
    Container::HeadBytes bytes{};
    int error = file.OpenForReading(path);
    error = error != 0 ? error : file.ReadAt(0, bytes.data(), bytes.size());
    head = CStreamHead(bytes);
    return error == ENODATA ? QV_ERR_PARAMS : error;
}

} // namespace

InstantReplay::CFilePlayer& CPlayerManager::FilePlayer() const
{
    return playfile_manager->FilePlayer();
}

PlayModuleFile::FileStart CPlayerManager::FileStartIn(QVWindow window) const
{
    return {.window = window,
            .keyType = m_strSecretKeyType.Load(),
            .settings = {m_iDecodeEngine, m_iDisplayEngine, m_iWndWidth, m_iWndHeight},
            .deviceType = device_type,
            .fontPath = m_strFontPath.Load()};
}

void CPlayerManager::TakeWindowFromStream()
{
    if (const int result = GetPlayCtrl().SetPlayHandle(FRAMIX::kNoWindow, false); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d] SetPlayHandle Failed.", Handle());
    }
}

int CPlayerManager::GiveWindowToStream()
{
    const int result = GetPlayCtrl().SetPlayHandle(PlayWindow(), false);
    return Conclude(result, "", {"is Success.", "is Failed."}, "SetPlayHandle");
}

void CPlayerManager::EndFilePlay()
{
    playfile_manager->StopPlayFile();
    playFile_status = PlayFileStatus::None;
}

int CPlayerManager::StartInstant(bool again)
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d,bAgain=%d] StartInstant is Called.", Handle(), again);
    const CControlScope control(m_control);
    if (!control || !IsLive() || !is_enable_instant)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[iHandle=%d,is_enable_instant=%d] StartInstant is Failed.", Handle(),
                 is_enable_instant.load());
        return QV_ERR_UNSUPPORTED;
    }
    if (playFile_status == PlayFileStatus::LocalFile)
    {
        // The replay takes over whatever the file answers.
        static_cast<void>(StopPlayFile());
    }
    playfile_manager->StopPlayFile();

    // From here on the decoder is not fed. The status stays after a failure, so that the stop brings the picture back.
    playFile_status = PlayFileStatus::InstantReplay;
    if (device_type == QVDeviceType_Zvx)
    {
        GetPlayCtrl().ClearBuf(0);
        TakeWindowFromStream();
    }
    else
    {
        // The replay takes over whatever the stream's decoder answers.
        static_cast<void>(StopPlay(QV_PLAY_LIVE, device_type, false));
    }

    PlayModuleFile::FileStart start = FileStartIn(PlayWindow());
    start.key = playctrl_param_object.Get(&PlayCtrlParam::m_strSecretKey);
    start.lastSeconds = instant_fix_time;
    return Conclude(playfile_manager->StartInstantByFile(std::move(start), again), "", {"is Success.", "is Failed."});
}

int CPlayerManager::StopInstant()
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] StopInstant is Called.", Handle());
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    if (playFile_status != PlayFileStatus::InstantReplay)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_NOT_PLAYING, "[iHandle=%d] StopInstant is Fails!, bPlay Status False.", Handle());
        return QV_ERR_NOT_PLAYING;
    }
    // A block that slipped in at the start must not be taken for the beginning of the GOP that the stream is in now.
    GetPlayCtrl().ClearBuf(0);
    EndFilePlay();
    return device_type == QVDeviceType_Zvx ? GiveWindowToStream() : RestartDahuaDecoder();
}

int CPlayerManager::RestartDahuaDecoder()
{
    constexpr int kLongKeyType = 2;

    if (!stream_play_status || m_bIsClosing)
    {
        return QV_OK;
    }
    const int keyType = m_RemberSeekSecretKeyType;
    LOG_INFO(m_stLogInfo, "[iHandle=%d,device_type=%d,m_RemberSeekSecretKeyType:%d] RePlayStartPlay is Called.",
             Handle(), GetDeviceType(), keyType);
    const int result =
        GetPlayCtrl().RePlayStartPlay(m_taken.StartSecond(), keyType == kLongKeyType ? "256" : kDefaultSecretKeyType);
    return Conclude(result, "", {"is Success.", "is Failed."}, "StopInstant");
}

int CPlayerManager::StartPlayFile(QVWindow window, const std::string& path, const std::string& key, bool again)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d,bAgain=%d,pszLastPath:%s] StartPlayFile is Called.", Handle(), again,
             path.c_str());
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    EndFrameBackReplay();
    if (playFile_status != PlayFileStatus::None)
    {
        // The file goes on whatever the replay's stop answers.
        static_cast<void>(playFile_status == PlayFileStatus::LocalFile ? StopPlayFile() : StopInstant());
    }
    playFile_status = PlayFileStatus::LocalFile;

    CStreamHead head;
    if (const int result = ReadFileHead(path, head); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d, iResult=%d] StartPlayFile is failed.", Handle(), result);
        return result;
    }
    PlayModuleFile::FileStart start = FileStartIn(window);
    start.path = path;
    start.key = key;
    start.deviceType = head.IsOfDahua() ? QVDeviceType_Dahua : QVDeviceType_Zvx;
    if (!stream_play_status)
    {
        device_type = start.deviceType;
    }

    m_bPlay = true; // Before the start, since the host may steer the file from its first status.
    const int result = playfile_manager->StartPlayFile(std::move(start), again);
    m_strSecretKeyType.Store(kDefaultSecretKeyType);
    if (result != QV_OK)
    {
        LeavePlayFlagToStream();
    }
    return Conclude(result, ",pszLastPath=" + path, {"is Success.", "is Failed."});
}

int CPlayerManager::StopPlayFile()
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] StopPlayFile is Called.", Handle());
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    if (playFile_status != PlayFileStatus::LocalFile)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_NOT_PLAYING, "[iHandle=%d] StopPlayFile is Fails!, bPlay Status False.", Handle());
        return QV_ERR_NOT_PLAYING;
    }
    EndFilePlay();
    LeavePlayFlagToStream();
    if (!stream_play_status)
    {
        playfile_manager->StopClips(0);
        playfile_manager->UnInit();
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d] StopPlayFile is Success.", Handle());
    return QV_OK;
}

void CPlayerManager::LeavePlayFlagToStream()
{
    const CScopedLock lock(m_mtxPlay);
    m_bPlay = stream_play_status && m_bDecoderStarted && GetPlayCtrl().GetPlayStatus();
}

int64_t CPlayerManager::GetBegTime()
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d] GetBegTime is Called.", Handle());
    return PlaysFile() && playFile_status != PlayFileStatus::InstantReplay ? FilePlayer().GetBegTime() : 0;
}

int64_t CPlayerManager::GetFileTime()
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d] GetFileTime is Called.", Handle());
    return PlaysFile() ? FilePlayer().GetFileTime() : kNoTime;
}

int64_t CPlayerManager::GetPlayedTime()
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d] GetPlayedTime is Called.", Handle());
    return PlaysFile() ? FilePlayer().GetPlayedTime() : kNoTime;
}

bool CPlayerManager::SetPlayedTimeEx(unsigned time)
{
    LOG_DEBUG(m_stLogInfo, "[ihandle=%d,time_m_sec=%u] SetPlayedTimeEx is called.", Handle(), time);
    return FilePlayer().SetPlayedTimeEx(static_cast<unsigned>(time + FilePlayer().GetBegTime())) == QV_OK;
}

} // namespace QuorvidPluginManager
