#include "InstantReplay/Replay.h"

#include "Base/Library.h"
#include "Base/StringUtil.h"
#include "BufferPool/FileBufPool.h"
#include "Decoder/Codes.h"
#include "Runtime/Mutex.h"
#include "Runtime/Process.h"

#include <utility>

namespace InstantReplay
{
namespace
{

constexpr std::chrono::seconds kLastPictureTime{1};

/// Answers 0 or the system's error number.
int CreateReplayFile(XRT_File& file, std::string& path, const char* name, const std::string& ringFolder)
{
    static std::atomic<unsigned> s_uCount = 0; // Counted without a lock.
    const auto createIn = [&](const std::string& folder) {
        path = Base::Format("%s/%s%d-%u.mp4", folder.c_str(), name, XRT_GetProcessId(), ++s_uCount);
        return file.CreateNew(path, XRT_File::Access::Owner);
    };
    return createIn(Base::GetLibraryPath()) == 0 ? 0 : createIn(BufferPool::CFileBufPool::ChooseFolder(ringFolder));
}

} // namespace

CReplay::CReplay(CPlayCtrlOwner& owner, const LogContext& log)
    : m_owner(owner), m_log(log), m_ownFormat(this, nullptr), m_dahuaFormat(this, &m_ownFormat)
{}

int CReplay::StartPlayFile(FileStart start, bool again)
{
    {
        const CScopedLock lock(m_mtxFile);
        m_bReplayAgain = again;
    }
    m_iPlayFileDeviceType = start.deviceType;
    start.logInfo = {m_log.Prefix(), m_log.Handle(), start.deviceType};
    if (start.deviceType != QVDeviceType_Zvx)
    {
        start.keyType.clear(); // The key itself stays: a clip of that vendor's stream may be encrypted too.
    }
    return FilePlayer().StartPlayFile(start);
}

int CReplay::StartReplayFile(FileStart start, bool again, const char* name, const std::string& ringFolder,
                             const FileContent& content)
{
    XRT_File file;
    int result = CreateReplayFile(file, start.path, name, ringFolder);
    result = result != 0 ? result : FillNewFile(file, start.path, content);
    if (result != QV_OK)
    {
        LOG_WARN(m_log, result, "[iHandle=%d, devicetype=%d, instant_path=%s] WriteToFile fail", m_log.Handle(),
                 start.deviceType, start.path.c_str());
        return result;
    }
    LOG_INFO(m_log, "[iHandle=%d, devicetype=%d, instant_path=%s] WriteToFile succeed.", m_log.Handle(),
             start.deviceType, start.path.c_str());
    {
        const CScopedLock lock(m_mtxFile);
        m_strPlayFile = start.path;
    }
    result = StartPlayFile(std::move(start), again);
    if (result != QV_OK)
    {
        RemoveReplayFile();
    }
    return result;
}

void CReplay::StopPlayFile()
{
    {
        const CScopedLock lock(m_mtxFile);
        m_bReplayAgain = false;
        ++m_uStops;
    }
    m_cvStopped.notify_all();
    FilePlayer().StopPlay();
    RemoveReplayFile();
}

void CReplay::RemoveReplayFile()
{
    const CScopedLock lock(m_mtxFile);
    if (!m_strPlayFile.empty())
    {
        // A file that cannot be removed stays behind unseen: nobody waits for the removal.
        static_cast<void>(XRT_DeleteFile(std::exchange(m_strPlayFile, {})));
    }
}

void CReplay::Close()
{
    StopPlayFile();
    const CScopedLock lock(m_mtxReport);
    m_bClosed = true;
}

std::string CReplay::ReplayFilePath() const
{
    const CScopedLock lock(m_mtxFile);
    return m_strPlayFile;
}

void CReplay::UpdateLocalFilePlayState(int state, int code, std::string text)
{
    LOG_INFO(m_log,
             "[iHandle=%d, enumStateType=%d, iErrorCodeIn=%d, str_picPath=%s]CInstantManager::UpdateLocalFilePlayState "
             "called.",
             m_log.Handle(), state, code, text.c_str());
    switch (state)
    {
    case FRAMIX::kFileStateFinished:
        if (LingerAtEnd())
        {
            CallBackErrorInfo(QV_STATUS_FILE_FINISHED, QV_OK, std::move(text));
        }
        break;
    case FRAMIX::kFileStateNotice:
        CallBackErrorInfo(QV_STATUS_DECODER_NOTICE, QV_OK, std::move(text));
        break;
    case FRAMIX::kFileStateKeyNeeded:
        CallBackErrorInfo(QV_STATUS_NEED_KEY, QV_OK, std::move(text));
        break;
    case FRAMIX::kFileStateError:
        CallBackErrorInfo(QV_STATUS_DECODE_EXCEPTION, code, std::move(text));
        break;
    case FRAMIX::kFileStateFirstPicture:
        CallBackErrorInfo(QV_STATUS_FIRST_PICTURE, code, std::move(text));
        break;
    default:
        break;
    }
}

void CReplay::UpdateLocalFilePlayStateEx(int state, int /*code*/, std::string /*text*/)
{
    if (state == FRAMIX::kFileStateFinished)
    {
        LingerAtEnd();
    }
}

/// Leaves the last picture up for a moment, and then rewinds a file that is to repeat. False if it is stopped
/// meanwhile.
bool CReplay::LingerAtEnd()
{
    CUniqueLock lock(m_mtxFile);
    if (!FilePlayer().IsPlay() ||
        m_cvStopped.wait_for(lock, kLastPictureTime,
                             [this, stops = m_uStops]() QV_REQUIRES(m_mtxFile) { return m_uStops != stops; }))
    {
        return false;
    }
    if (m_bReplayAgain)
    {
        // The file player logs nothing: a refused rewind goes unseen, and the replay plays on from where it is.
        static_cast<void>(
            FilePlayer().SetPlayPos(0)); // Under the lock, so that it is never the next file that is rewound.
    }
    return true;
}

void CReplay::CallBackErrorInfo(int status, int code, std::string text)
{
    const CScopedLock lock(m_mtxReport);
    if (!m_bClosed)
    {
        m_owner.CallBackErrorInfo(QV_STATUS_TYPE_DECODER, status, code, std::move(text), 0);
    }
}

} // namespace InstantReplay
