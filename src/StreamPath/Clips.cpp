// Clips and downloads: what the host saves of the stream.

#include "quorvid/clips.h"
#include "Base/VpConfig.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "InstantReplay/InstantManager.h"
#include "PlayerCore/PlayerManager.h"

#include <algorithm>
#include <cinttypes>

namespace QuorvidPluginManager
{

int CPlayerManager::StartClips(InstantReplay::ClipsParam request)
{
    request.strEncryptKey = m_strSetRecordEncryptKey.Load();
    LOG_INFO(m_stLogInfo,
             "[iHandle=%d, uCamearID=%u, strSystemCfgPath=%s, strAreaName=%s, strCameraName=%s, iMaxSize=%" PRId64
             ", iSaveMode=%d, strEncryptKey length=%zu] StartClips is Called.",
             Handle(), request.uCamearID, request.strSystemCfgPath.c_str(), request.strAreaName.c_str(),
             request.strCameraName.c_str(), request.iMaxSize, static_cast<int>(request.iSaveMode),
             request.strEncryptKey.size());
    if (!IsPlayingFor("StartClips"))
    {
        return QV_ERR_NOT_PLAYING;
    }

    const InstantReplay::ClipStart start{.timeMs = std::max<int64_t>(GetPlayCtrl().GetCurPlaySysTime(), 0),
                                         .unshown = static_cast<size_t>(GetRemainBuffer()),
                                         .convertToMp4 = ConvertsToMp4(),
                                         .isPlaying = [this] { return m_bPlay.load(); }};
    if (const int result = playfile_manager->StartClips(request, start); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d, bufferLen:%zu, time_now:%" PRId64 "] StartClips is Fail.", Handle(),
                 start.unshown, start.timeMs);
        return result;
    }
    // A key serves one clip. One that the host has set meanwhile is for the next.
    m_strSetRecordEncryptKey.Update([&request](std::string& key) { key = key == request.strEncryptKey ? "" : key; });
    LOG_INFO(m_stLogInfo, "[iHandle=%d, bufferLen:%zu, time_now:%" PRId64 "] StartClips is Success.", Handle(),
             start.unshown, start.timeMs);
    return QV_OK;
}

void CPlayerManager::StopClips()
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] StopClips is Called.", Handle());
    if (IsPlayingFor("StopClips"))
    {
        // While the picture comes from a file, what the stream's decoder holds says nothing of what has been seen.
        playfile_manager->StopClips(PlaysFile() ? 0 : static_cast<size_t>(GetRemainBuffer()));
        LOG_INFO(m_stLogInfo, "[ihandle=%d] StopClips is Success!", Handle());
    }
}

void CPlayerManager::EndClipsOfStream()
{
    playfile_manager->StopClips(0);
    playfile_manager->SetDataCallBack({});
}

bool CPlayerManager::IsClips()
{
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d] IsClips is Called.", Handle());
    return IsPlayingFor("IsClips") && playfile_manager->IsClips();
}

std::string CPlayerManager::GetLastClipVideoFilePath()
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] GetLastClipVideoFilePath is Called.", Handle());
    if (!IsPlayingFor("GetLastClipVideoFilePath"))
    {
        return {};
    }
    std::string path = playfile_manager->GetLastClipVideoFilePath();
    LOG_INFO(m_stLogInfo, "[iHandle=%d,path=%s] GetLastClipVideoFilePath is success!.", Handle(), path.c_str());
    return path;
}

void CPlayerManager::SetDataCallBack(int type, ClipDataCallBack function, void* user)
{
    const auto deliver = [this, function, user](int dataType, InstantReplay::ByteView bytes) {
        if (function != nullptr)
        {
            const CCallbackScope callback(m_control);
            const CHostCallScope inHost;
            function(Handle(), user, dataType, bytes.data(), static_cast<unsigned>(bytes.size()));
        }
    };
    playfile_manager->SetDataCallBack(type == QV_CLIP_TO_CALLBACK ? deliver : InstantReplay::ClipSink());
    LOG_INFO(m_stLogInfo, "[ihandle=%d, enumDataCallBackType:%d, pFunc:%p, pUserData:%p] SetDataCallBack is succ.",
             Handle(), type, reinterpret_cast<const void*>(function), user);
}

bool CPlayerManager::ConvertsToMp4() const
{
    const int configured = CVpConfig::m_iIsConvertMP4;
    return (configured == 0 || configured == 1 ? configured : m_iConvertToMP4Format.load()) == 1;
}

int CPlayerManager::DownLoadFile(const InstantReplay::DownLoadFileParam& request, std::string& path)
{
    LOG_INFO(m_stLogInfo, "[iHandle=%d] DownLoadFile is Called.", Handle());
    if (!IsPlayingFor("DownLoadFile"))
    {
        return QV_ERR_NOT_PLAYING;
    }
    if (playFile_status != PlayFileStatus::InstantReplay)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_UNSUPPORTED, "[iHandle=%d] DownLoadFile is Fails!, playFile_status is False.",
                 Handle());
        return QV_ERR_UNSUPPORTED;
    }
    return Conclude(playfile_manager->DownLoad(request, ConvertsToMp4(), path));
}

} // namespace QuorvidPluginManager
