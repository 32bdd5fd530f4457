// The pool's output thread, what steers it, and the clip that it feeds.

#include "BufferPool/MemBufPool.h"

#include "quorvid/types.h"

#include <cinttypes>
#include <utility>

namespace BufferPool
{

void CMemBufPool::OutputData()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] KeyNode_OutputData is Called.", m_stLogInfo.Handle());
    Lock lock(m_mtxPool);
    while (true)
    {
        m_cvRead.wait(lock, [this]() QV_REQUIRES(m_mtxPool) { return !m_bInit || (m_bReadEvent && !m_bStopStream); });
        if (!m_bInit)
        {
            break;
        }
        if (const std::optional<Delivery> delivery = ReadPool())
        {
            Deliver(*delivery);
        }
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d] KeyNode_OutputData is End.", m_stLogInfo.Handle());
}

/// Chooses the next block. Finding nothing, going to sleep and taking the end are one step under the pool lock, so the
/// end never overtakes data, and no wake-up is lost.
std::optional<CMemBufPool::Delivery> CMemBufPool::ReadPool()
{
    const std::optional<CGopStore::Block> block = m_store.NextBlock();
    m_cvRoom.notify_all();
    if (block)
    {
        m_onLevel(block->level, m_iStreamID);
        return Delivery{QV_STREAM_DATA, block->bytes, m_iStreamID};
    }

    m_bReadEvent = false;
    const std::optional<Delivery> closing = TakeClosingBlock();
    m_onLevel(closing && closing->type != kRanDryBlock ? 0.0F : kEmptyLevel, m_iStreamID);
    return closing;
}

/// What is due when nothing is left to send.
std::optional<CMemBufPool::Delivery> CMemBufPool::TakeClosingBlock()
{
    const bool flush = std::exchange(m_bFlushNeedMsg, false);
    // Within the GOP that the input still builds, more of it is to come: the output has not sent all there is yet.
    const bool moved = !m_store.FollowsGopBeingBuilt() && std::exchange(m_bFlushNoMsg, false);
    if (m_store.HasEnded(m_store.IsOutputReverse()) && !std::exchange(m_bFinishSent, true))
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d, m_stuPosInfo.iGlobalPos:%d, m_iStreamID:%d] m_bStreamFinish.",
                 m_stLogInfo.Handle(), m_store.Position().iGlobalPos, m_iStreamID);
        return Delivery{QV_STREAM_PLAYBACK_FINISH, {}, m_iStreamID};
    }
    if (flush)
    {
        return Delivery{QV_NULL_DATA, {}, m_iStreamID};
    }
    return moved ? std::optional(Delivery{kRanDryBlock, {}, 0}) : std::nullopt;
}

void CMemBufPool::Deliver(const Delivery& delivery)
{
    const uint64_t partStream = m_uPartStreams;
    ++m_uDeliveriesBegun;
    {
        const CScopedUnlock unlocked(m_mtxPool);
        Hand(delivery, partStream);
    }
    ++m_uDeliveriesEnded;
    m_cvDelivered.notify_all();
    m_cvRoom.notify_all(); // An input that hands over waits for the last delivery.
}

/// Gives the block to the clip that it was chosen under, and then to the data callback.
void CMemBufPool::Hand(const Delivery& delivery, uint64_t partStream)
{
    try
    {
        // The clip comes first: the decoder may show the beginning of a block long before it has taken the end.
        if (const Lock partLock(m_mtxPartStream);
            m_partSink && m_uPartSinkNumber == partStream && !delivery.bytes.empty())
        {
            m_partSink(delivery.bytes);
        }
        m_onData(delivery.type, delivery.bytes.data(),
                 delivery.bytes.empty() ? kNoDataLength : static_cast<uint32_t>(delivery.bytes.size()),
                 delivery.streamId);
    }
    catch (const std::exception& error)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_FIRST, "[ihandle=%d, %s] Output is failed.", m_stLogInfo.Handle(), error.what());
    }
}

void CMemBufPool::WakeOutput()
{
    m_bReadEvent = true;
    m_cvRead.notify_all();
}

/// Returns when every block that has been chosen so far has been delivered.
void CMemBufPool::WaitForDelivery(Lock& lock)
{
    const uint64_t begun = m_uDeliveriesBegun;
    m_cvDelivered.wait(lock,
                       [&]() QV_REQUIRES(m_mtxPool) { return m_uDeliveriesEnded >= begun || m_thOutput.IsCurrent(); });
}

void CMemBufPool::HoldOutput()
{
    IfInit([this]() QV_REQUIRES(m_mtxPool) { m_bStopStream = true; });
}

void CMemBufPool::SetStopStream()
{
    Lock lock(m_mtxPool);
    LOG_INFO(m_stLogInfo, "[ihandle=%d,m_bInit:%d] KeyNode_SetStop called.", m_stLogInfo.Handle(), m_bInit);
    m_bStopStream = m_bInit;
    WaitForDelivery(lock);
}

void CMemBufPool::SetResetStream()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] KeyNode_SetResetStream called.", m_stLogInfo.Handle());
    IfInit([this]() QV_REQUIRES(m_mtxPool) {
        m_bStopStream = false;
        WakeOutput();
    });
}

void CMemBufPool::SetOutput(bool reverse)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, bReverseStream:%d] KeyNode_SetOutput is Called.", m_stLogInfo.Handle(),
             reverse);
    IfInit([&]() QV_REQUIRES(m_mtxPool) {
        m_bFinishSent = m_bFinishSent && reverse == m_store.IsOutputReverse();
        m_store.SetOutput(reverse);
        m_cvRoom.notify_all();
    });
}

void CMemBufPool::SetIFrame(bool keyFramesOnly)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, bIFrame:%d] KeyNode_SetIFrame is Called.", m_stLogInfo.Handle(), keyFramesOnly);
    IfInit([&]() QV_REQUIRES(m_mtxPool) { m_store.SetIFrame(keyFramesOnly); });
}

void CMemBufPool::SetStreamID(int streamId)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iStreamID:%d] SetStreamID is Called.", m_stLogInfo.Handle(), streamId);
    IfInit([&]() QV_REQUIRES(m_mtxPool) { m_iStreamID = streamId; });
}

void CMemBufPool::SetFlushNoMsg()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] SetFlushNoMsg is Called.", m_stLogInfo.Handle());
    IfInit([this]() QV_REQUIRES(m_mtxPool) {
        m_bFlushNeedMsg = true;
        WakeOutput();
    });
}

void CMemBufPool::ChangeMode(int64_t timeMs, bool reverse, int streamId)
{
    IfInit([&]() QV_REQUIRES(m_mtxPool) {
        m_store.SetOutput(reverse);
        m_store.Seek(timeMs);
        m_iStreamID = streamId;
        m_bFlushNoMsg = true;
        m_bFinishSent = false;
        m_cvRoom.notify_all();
        LOG_INFO(m_stLogInfo,
                 "[ihandle=%d, tTime:%" PRId64 ", bReverseStream:%d, iStreamID:%d, m_stuPosInfo iGlobalPos:%d, "
                 "iLocalPos:%d, m_dGopNode size:%zu] KeyNode_ChangeMode is End.",
                 m_stLogInfo.Handle(), timeMs, reverse, streamId, m_store.Position().iGlobalPos,
                 m_store.Position().iLocalPos, m_store.List().size());
    });
}

void CMemBufPool::GetPartStream(std::optional<int64_t> timeMs, MemBufPartCallBack sink)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, tTime:%" PRId64 "] GetPartStream is Called.", m_stLogInfo.Handle(),
             timeMs.value_or(0));
    IfInit([&]() QV_REQUIRES(m_mtxPool) {
        const Lock partLock(m_mtxPartStream);
        if (timeMs)
        {
            m_store.ReplaySent(*timeMs, sink);
        }
        m_partSink = std::move(sink);
        m_uPartSinkNumber = ++m_uPartStreams;
    });
    LOG_INFO(m_stLogInfo, "[ihandle=%d] GetPartStream is End.", m_stLogInfo.Handle());
}

void CMemBufPool::StopPartStream()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] StopPartStream is Called.", m_stLogInfo.Handle());
    const Lock partLock(m_mtxPartStream);
    m_partSink = nullptr;
}

} // namespace BufferPool
