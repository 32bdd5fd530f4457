// The pool's life, and what it tells of the GOPs that it holds.

#include "BufferPool/MemBufPool.h"

#include "quorvid/codes.h"

#include <cinttypes>

namespace BufferPool
{

bool CMemBufPool::Init(MemBufDataCallBack onData, MemBufLevelCallBack onLevel, MemBufTimeCallBack onTime,
                       const std::string& folder)
{
    const Lock lock(m_mtxPool);
    LOG_INFO(m_stLogInfo, "[ihandle=%d,m_bInit=%d,strFile=%s] Init is Called.", m_stLogInfo.Handle(), m_bInit,
             folder.c_str());
    if (m_bInit)
    {
        return true;
    }

    if (!m_store.Open(folder) || !m_thOutput.Start("qv-pool", [this] { OutputData(); }))
    {
        m_store.Close();
        LOG_WARN(m_stLogInfo, QV_ERR_CREATE_FAILED, "[iHandle=%d] Init failed.", m_stLogInfo.Handle());
        return false;
    }
    m_onData = std::move(onData);
    m_onLevel = std::move(onLevel);
    m_keyFrames.SetCallBack(std::move(onTime));
    m_bPassFluidControl = true;
    m_bInit = true;
    LOG_INFO(m_stLogInfo, "[ihandle=%d] Init is End.", m_stLogInfo.Handle());
    return true;
}

void CMemBufPool::UnInit()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] UnInit is Called.", m_stLogInfo.Handle());
    if (!Clear(true))
    {
        return;
    }
    IfInit([this]() QV_REQUIRES(m_mtxPool) {
        m_bInit = false;
        m_cvRead.notify_all();
        m_cvRoom.notify_all();
    });
    m_thOutput.Join();
    StopPartStream();

    const Lock lock(m_mtxPool);
    m_store.Close();
    m_pAnalyzeHandle.reset();
    m_StreamHead.clear();
    LOG_INFO(m_stLogInfo, "[ihandle=%d] UnInit is End.", m_stLogInfo.Handle());
}

bool CMemBufPool::IsInit() const
{
    const Lock lock(m_mtxPool);
    return m_bInit;
}

void CMemBufPool::SetLinkInfo(int handle, const std::string& linkInfo)
{
    m_stLogInfo.SetHandle(handle);
    m_stLogInfo.SetPrefix(linkInfo);
    {
        const Lock lock(m_mtxPool);
        m_store.SetLinkInfo(handle, linkInfo);
    }
    LOG_INFO(m_stLogInfo, "[iHandle=%d, m_strLinkInfo:%s] SetLinkInfo is Called.", handle, linkInfo.c_str());
}

bool CMemBufPool::Clear(bool all)
{
    Lock lock(m_mtxPool);
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, bAll:%d, m_bInit=%d, m_bPassFluidControl=%d, m_bOutputStream=%d, m_bInputStream=%d, "
             "m_dGopNode.size=%zu] KeyNode_Clear is Called.",
             m_stLogInfo.Handle(), all, m_bInit, m_bPassFluidControl, !m_store.IsOutputReverse(),
             !m_store.IsInputReverse(), m_store.List().size());
    if (!m_bInit)
    {
        return false;
    }

    m_store.Clear();
    if (all)
    {
        m_store.SetOutput(false);
    }
    if (m_pAnalyzeHandle)
    {
        RestartAnalysis();
    }
    m_bSmartStream = false;
    m_bReadEvent = false;
    m_bStopStream = false;
    m_bFinishSent = false;
    m_bFlushNoMsg = false;
    m_bFlushNeedMsg = false;

    WaitForDelivery(lock);
    LOG_INFO(m_stLogInfo, "[ihandle=%d, bAll=%d, m_bInit=%d, m_bOutputStream=%d] KeyNode_Clear is End.",
             m_stLogInfo.Handle(), all, m_bInit, !m_store.IsOutputReverse());
    return true;
}

bool CMemBufPool::IsSmootchSwitch() const
{
    const Lock lock(m_mtxPool);
    return !m_store.GopBeingBuilt().Times().IsEmpty() || EdgeTime(true, &TimeSpan::beginMs) != 0;
}

float CMemBufPool::GetLevel() const
{
    const Lock lock(m_mtxPool);
    return m_store.Level();
}

bool CMemBufPool::HasEnded(bool reverse) const
{
    const Lock lock(m_mtxPool);
    return m_store.HasEnded(reverse);
}

int64_t CMemBufPool::GetTmStartTime() const
{
    const Lock lock(m_mtxPool);
    return EdgeTime(true, &TimeSpan::beginMs);
}

int64_t CMemBufPool::GetTmEndTime() const
{
    const Lock lock(m_mtxPool);
    return EdgeTime(false, &TimeSpan::beginMs);
}

int64_t CMemBufPool::GetTmEndTimeEnd() const
{
    const Lock lock(m_mtxPool);
    return EdgeTime(false, &TimeSpan::endMs);
}

int64_t CMemBufPool::GetPlayEndtime()
{
    const Lock lock(m_mtxPool);
    const bool reverse = m_store.IsOutputReverse();
    const int64_t time = EdgeTime(reverse, reverse ? &TimeSpan::beginMs : &TimeSpan::endMs);
    m_store.CheckStream(!m_store.List().empty());
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, m_bOutputStream:%d, m_dGopNode size:%zu, m_tClearPart:%" PRId64
             ", m_bCheckStream:%d] GetPlayEndtime is End.",
             m_stLogInfo.Handle(), !reverse, m_store.List().size(), time, m_store.IsCheckingStream());
    return time;
}

void CMemBufPool::SetCheckStream()
{
    constexpr int kGopsToTry = 3;
    IfInit([this]() QV_REQUIRES(m_mtxPool) {
        m_store.LimitCheck(m_store.IsCheckingStream() && m_bSmartStream ? kGopsToTry : 0);
    });
    LOG_INFO(m_stLogInfo, "[ihandle=%d] SetCheckStream is end.", m_stLogInfo.Handle());
}

/// One end of the times of the front or the back GOP; 0 when there is none.
int64_t CMemBufPool::EdgeTime(bool front, int64_t TimeSpan::*end) const
{
    if (m_store.List().empty())
    {
        return 0;
    }
    const TimeSpan times = (front ? m_store.List().front() : m_store.List().back()).Times();
    return times.IsEmpty() ? 0 : times.*end;
}

} // namespace BufferPool
