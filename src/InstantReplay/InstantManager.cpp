// The manager's buffer, and the replays and downloads that are made of it.

#include "InstantReplay/InstantManager.h"

#include "Common/ErrorCodes.h"
#include "InstantReplay/FileNames.h"
#include "InstantReplay/Mp4Converter.h"
#include "Runtime/Mutex.h"

namespace InstantReplay
{

CInstantManager::CInstantManager(CPlayCtrlOwner& owner, const LogContext& log, BufferPool::CMemBufPool& pool)
    : m_owner(owner), m_log(log), m_pool(pool), m_buffer(log), m_replay(owner, log)
{}

void CInstantManager::Close()
{
    // Clips go first, with nothing cut off, as finishing one may still use the job thread and the
    // buffer.
    StopClips(0);
    m_clipJobs.Stop();
    m_replay.Close();
    UnInit();
}

bool CInstantManager::Init(BufferSettings settings)
{
    const CScopedLock lock(m_mutex);
    // With a buffer in place, the new settings are dropped and the answer is true.
    return m_bInit || InitLocked(std::move(settings));
}

bool CInstantManager::Reset(BufferSettings settings)
{
    LOG_INFO(m_log, "[ihandle=%d, dwPoolSize:%u, iFixtime:%d] Reset called.", Handle(), settings.dwPoolSize,
             settings.iFixtime);
    // The clip callback runs under the manager's locks, so this is refused before the data lock is
    // asked for.
    if (IsInClipCallBack())
    {
        return false;
    }
    const CScopedLock lock(m_mutex);
    if (!m_bInit)
    {
        return false; // What was never made is not made by a change of its settings.
    }
    m_buffer.UnInit();
    // If this fails, the old buffer is gone as well and m_bInit is false, so a later Reset is
    // refused until Init succeeds.
    return InitLocked(std::move(settings));
}

bool CInstantManager::InitLocked(BufferSettings settings)
{
    LOG_INFO(m_log, "[ihandle=%d, dwPoolSize:%u, iFixtime:%d] InstantManager Init is Called.", Handle(),
             settings.dwPoolSize, settings.iFixtime);
    // Stored before the settings are moved away. It has a guard of its own, so StartReplay reads
    // it without the data lock.
    m_strRingFolder.Store(settings.folder);
    m_bInit = m_buffer.Init(std::move(settings));
    return m_bInit;
}

void CInstantManager::UnInit()
{
    const CScopedLock lock(m_mutex);
    m_bInit = false;
    m_buffer.UnInit();
}

void CInstantManager::SetErrTimeChange(int errTimeChange)
{
    const CScopedLock lock(m_mutex);
    m_buffer.SetErrTimeChange(errTimeChange);
}

void CInstantManager::InputHead(StreamHeads heads)
{
    LOG_INFO(m_log, "[ihandle=%d]InputHead is called.", Handle());
    const CScopedLock lock(m_mutex);
    m_buffer.InputHead(std::move(heads));
}

void CInstantManager::InputData(ByteView block, bool reverse, bool store)
{
    if (block.empty())
    {
        return;
    }
    // One hold of the lock covers buffer and clip, so no other block or change of the buffer comes
    // between the two.
    const CScopedLock lock(m_mutex);
    if (store)
    {
        m_buffer.InputData(block, reverse);
    }
    // The clip gets the block even when `store` is false.
    if (m_pClip)
    {
        m_pClip->Write(block);
    }
}

void CInstantManager::ClearBuffer()
{
    LOG_INFO(m_log, "[iHandle=%d] ClearBuffer start.", Handle());
    const CScopedLock lock(m_mutex);
    m_buffer.ClearBuffer();
}

int CInstantManager::StartInstantByFile(CReplay::FileStart start, bool again)
{
    return StartReplay(std::move(start), again, true);
}

int CInstantManager::PlayBackFrame(CReplay::FileStart start)
{
    return StartReplay(std::move(start), false, false);
}

int CInstantManager::StartReplay(CReplay::FileStart start, bool again, bool instant)
{
    return m_replay.StartReplayFile(std::move(start), again, instant ? "instant" : "PlayBackFrame",
                                    m_strRingFolder.Load(), [&](const ByteSink& sink) {
                                        // Locked here and not around the whole call, so that the
                                        // stream is held up only while the buffer hands over its
                                        // bytes.
                                        const CScopedLock lock(m_mutex);
                                        return m_buffer.GetReplayFile(instant, sink);
                                    });
}

int CInstantManager::DownLoad(const DownLoadFileParam& request, bool convertToMp4, std::string& path)
{
    const std::string source = m_replay.ReplayFilePath();
    if (source.empty() || IsInClipCallBack())
    {
        // Without a replay file the answer is that there is no data, even from within the clip
        // callback.
        return source.empty() ? QV_ERR_NO_INSTANT_DATA : QV_ERR_UNSUPPORTED;
    }
    CFileNames names(request);
    if (const int error = XRT_CreateFolders(names.Folder()))
    {
        return MapSystemErrorCode(error);
    }
    // Each turn gives a higher tick, so the loop moves on past names that are taken.
    do
    {
        path = names.NextPath();
    } while (XRT_FileExists(path));

    if (convertToMp4)
    {
        // Heads takes the data lock just for its copy. Neither the conversion nor the plain copy
        // below runs under it, so blocks go on coming in during a long download.
        return CMp4Converter(m_log).TransLoop(Heads(), source, path);
    }
    const int error = CopyToNewFile(source, path);
    LOG_INFO(m_log, "[iHandle=%d] CopyFileW %s.", Handle(), error == 0 ? "succeed" : "failed");
    return error == 0 ? QV_OK : MapSystemErrorCode(error);
}

StreamHeads CInstantManager::Heads() const
{
    const CScopedLock lock(m_mutex);
    return m_buffer.Heads();
}

} // namespace InstantReplay
