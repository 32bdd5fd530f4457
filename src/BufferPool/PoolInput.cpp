// The pool's input, on the source's thread: from blocks to packets.

#include "BufferPool/MemBufPool.h"

#include "Base/TimeUtil.h"
#include "quorvid/types.h"

#include <cinttypes>

namespace BufferPool
{
namespace
{

constexpr size_t kMaxHeadSize = 1024;

PacketKind KindOf(const ZVXANA_PACKET& analysed)
{
    if (analysed.nPacketType == ZVXANA_PACKET_KEY)
    {
        return PacketKind::Key;
    }
    if ((analysed.dwFlag & ZVXANA_FLAG_DEEP_FRAME) != 0)
    {
        return PacketKind::Deep;
    }
    return analysed.nPacketType == ZVXANA_PACKET_PREDICTED ? PacketKind::Predicted : PacketKind::Other;
}

} // namespace

int CMemBufPool::InputData(int type, const uint8_t* data, uint32_t length, bool reverse, int streamId)
{
    Lock lock(m_mtxPool);
    if (!m_bInit || !m_bPassFluidControl)
    {
        return QV_ERR_NOT_INITIALISED;
    }
    m_store.SetInput(reverse);
    if (type != QV_STREAM_PLAYBACK_FINISH && m_store.IsRingLost() && HandOverToSource(lock))
    {
        return QV_ERR_NOT_INITIALISED;
    }
    if (streamId > m_iStreamID)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d, m_iStreamID:%d, iStreamID:%d] KeyNode_InputData: stream ID updated.",
                 m_stLogInfo.Handle(), m_iStreamID, streamId);
        m_iStreamID = streamId;
    }

    const ByteView bytes(data, data != nullptr ? length : 0);
    switch (type)
    {
    case QV_STREAM_HEAD:
    {
        const int result = InputHead(bytes);
        // The head may have to wait for a paused decoder, and the call that resumes it needs the pool lock.
        lock.unlock();
        m_onData(QV_STREAM_HEAD, bytes.data(), static_cast<uint32_t>(bytes.size()), streamId);
        return result;
    }
    case QV_STREAM_DATA:
        return InputStream(lock, bytes);
    case QV_STREAM_PLAYBACK_FINISH:
        InputEndMark();
        return QV_OK;
    default:
        return QV_OK;
    }
}

int CMemBufPool::InputHead(ByteView head)
{
    const ByteView kept = head.first(std::min(head.size(), kMaxHeadSize));
    m_StreamHead.assign(kept.begin(), kept.end());
    m_store.SetInputEnded(false);
    RestartAnalysis();
    return m_pAnalyzeHandle ? QV_OK : QV_ERR_ANALYSIS_OTHER;
}

int CMemBufPool::InputStream(Lock& lock, ByteView bytes)
{
    if (!m_pAnalyzeHandle)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_ANALYSIS_NO_HANDLE, "[ihandle=%d] ZVXANA_CreateStreamEx failed!",
                 m_stLogInfo.Handle());
        return QV_ERR_ANALYSIS_NO_HANDLE;
    }
    if (const int result = ZVXANA_InputData(m_pAnalyzeHandle.get(), bytes.data(), static_cast<uint32_t>(bytes.size()));
        result != 1)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_ANALYSIS_OTHER, "[ihandle=%d, iResult=%d] ZVXANA_InputData failed.",
                 m_stLogInfo.Handle(), result);
        return QV_OK;
    }

    m_store.SetInputEnded(false);
    ZVXANA_PACKET analysed;
    while (WaitForRoom(lock) && ZVXANA_GetOnePacketEx(m_pAnalyzeHandle.get(), &analysed) == 0)
    {
        InputPacket(analysed);
    }
    return QV_OK;
}

/// False when the analyser has been replaced meanwhile, and the rest of the block with it.
bool CMemBufPool::WaitForRoom(Lock& lock)
{
    const uint64_t analysis = m_uAnalyses;
    const auto isOver = [&]() QV_REQUIRES(m_mtxPool) { return !m_bInit || m_uAnalyses != analysis; };
    m_cvRoom.wait(lock, [&]() QV_REQUIRES(m_mtxPool) { return isOver() || !m_bWaitForRoom || m_store.HasRoom(); });
    return !isOver();
}

/// Once the ring has failed, the source feeds the decoder itself, as it does where there is no ring. That can begin
/// only where the output runs the source's way and has sent all that the pool holds, so the source waits for that here;
/// it is let go as WaitForRoom lets it go. Until then, what the ring does not take waits in memory.
bool CMemBufPool::HandOverToSource(Lock& lock)
{
    if (m_store.IsCheckingStream() || !WaitUntilSent(lock))
    {
        return false;
    }
    // Only now, since the packets that follow it would have no GOP to join if the source were let go meanwhile.
    FinishGop(true);
    if (!WaitUntilSent(lock))
    {
        return false;
    }
    m_bPassFluidControl = false;
    LOG_WARN(m_stLogInfo, QV_ERR_CREATE_FAILED,
             "[ihandle=%d] The ring cannot be written: the source feeds the decoder itself from now on.",
             m_stLogInfo.Handle());
    m_onLevel(kEmptyLevel, m_iStreamID); // The flow control lets the source go.
    return true;
}

/// Waits until the output has sent every listed GOP, and delivered it. False when that was given up.
bool CMemBufPool::WaitUntilSent(Lock& lock)
{
    const uint64_t analysis = m_uAnalyses;
    const auto isSent = [this]() QV_REQUIRES(m_mtxPool) {
        return m_store.HasSentTheList() && m_uDeliveriesEnded == m_uDeliveriesBegun;
    };
    m_cvRoom.wait(lock, [&]() QV_REQUIRES(m_mtxPool) {
        return !m_bInit || m_uAnalyses != analysis || !m_bWaitForRoom ||
               m_store.IsInputReverse() != m_store.IsOutputReverse() || isSent();
    });
    return m_bInit && m_uAnalyses == analysis && isSent();
}

void CMemBufPool::InputEndMark()
{
    // A flush that is refused brings out nothing, and the loop below then has nothing to take.
    static_cast<void>(ZVXANA_InputData(m_pAnalyzeHandle.get(), nullptr, ZVXANA_FLUSH));
    for (ZVXANA_PACKET analysed; ZVXANA_GetOnePacketEx(m_pAnalyzeHandle.get(), &analysed) == 0;)
    {
        InputPacket(analysed);
    }
    FinishGop(true);

    m_store.SetInputEnded(true);
    m_bFinishSent = m_bFinishSent && m_store.IsInputReverse() != m_store.IsOutputReverse();
    WakeOutput();
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, bReverseStream:%d,m_bStopStream=%d] KeyNode_InputData is QV_STREAM_PLAYBACK_FINISH.",
             m_stLogInfo.Handle(), m_store.IsInputReverse(), m_bStopStream);
}

void CMemBufPool::InputPacket(const ZVXANA_PACKET& analysed)
{
    const Packet packet{KindOf(analysed), PacketTime(analysed), {analysed.pPacketBuffer, analysed.dwPacketSize}};
    if (packet.timeMs < 0)
    {
        LOG_WARN(m_stLogInfo, "[ihandle=%d,m_strDiffTime=%s] ISOTimeToTimeT failed. ", m_stLogInfo.Handle(),
                 m_strDiffTime.c_str());
        return;
    }
    if (packet.kind == PacketKind::Key)
    {
        const bool deep = (analysed.dwFlag & ZVXANA_FLAG_DEEP_FRAME) != 0;
        m_bSmartStream = m_bSmartStream || deep;
        m_keyFrames.Count(packet.timeMs, deep, m_stLogInfo);
    }
    if (m_store.InputFrame(packet))
    {
        m_onLevel(m_store.Level(), m_iStreamID);
    }
    if (packet.kind != PacketKind::Other)
    {
        WakeOutput();
    }
}

/// The camera's wall clock, read in the zone of the host's request. 0 when the packet has no date, -1 for a bad one.
int64_t CMemBufPool::PacketTime(const ZVXANA_PACKET& analysed) const
{
    using namespace Base::TimeUtil;
    if (analysed.dwYear == 0 || analysed.dwMonth == 0 || analysed.dwDay == 0)
    {
        return 0;
    }
    const auto field = [](uint32_t value) { return static_cast<int>(value); };
    const DateTime clock{field(analysed.dwYear), field(analysed.dwMonth),  field(analysed.dwDay),
                         field(analysed.dwHour), field(analysed.dwMinute), field(analysed.dwSecond)};
    return ISOTimeToTimeT(FieldsToString({clock, field(analysed.dwMillisecond), m_strDiffTime}, kExtendedMsZone));
}

void CMemBufPool::FinishGop(bool whole)
{
    if (m_store.PushGopBufData(whole))
    {
        m_onLevel(m_store.Level(), m_iStreamID);
        WakeOutput();
    }
}

/// Expects a new stream, and forgets the bytes of the old one that are in no packet yet.
void CMemBufPool::RestartAnalysis()
{
    m_pAnalyzeHandle.reset(ZVXANA_CreateStreamEx(0, m_StreamHead.data()));
    if (!m_pAnalyzeHandle)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_ANALYSIS_NO_HANDLE, "[ihandle=%d] ZVXANA_CreateStreamEx failed!",
                 m_stLogInfo.Handle());
    }
    m_keyFrames.Restart();
    ++m_uAnalyses;
    m_bWaitForRoom = true;
    m_cvRoom.notify_all();
}

void CMemBufPool::PushData(bool whole)
{
    IfInit([&]() QV_REQUIRES(m_mtxPool) {
        LOG_INFO(m_stLogInfo, "[ihandle=%d, bWhole=%d,m_bInit=%d,bInputStream=%d] KeyNode_PushData called.",
                 m_stLogInfo.Handle(), whole, m_bInit, !m_store.IsInputReverse());
        FinishGop(whole);
        if (m_pAnalyzeHandle)
        {
            RestartAnalysis();
        }
    });
}

void CMemBufPool::ReleaseInput()
{
    IfInit([this]() QV_REQUIRES(m_mtxPool) {
        m_bWaitForRoom = false;
        m_cvRoom.notify_all();
    });
}

void CMemBufPool::SetFluidControl(bool fluid)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, bFluid:%d] KeyNode_SetFluidControl is Called.", m_stLogInfo.Handle(), fluid);
    IfInit([&]() QV_REQUIRES(m_mtxPool) { m_bPassFluidControl = fluid && !m_store.IsRingLost(); });
}

bool CMemBufPool::GetFluidControl() const
{
    const Lock lock(m_mtxPool);
    return m_bInit && m_bPassFluidControl;
}

bool CMemBufPool::HasLostRing() const
{
    const Lock lock(m_mtxPool);
    return m_bInit && m_store.IsRingLost();
}

void CMemBufPool::SetTimeType(int timeType, const std::string& zone)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iStreamtype:%d, difftime:%s] SetTimeType is Called.", m_stLogInfo.Handle(),
             timeType, zone.c_str());
    IfInit([&]() QV_REQUIRES(m_mtxPool) { m_strDiffTime = zone; });
}

void CMemBufPool::SetErrTimeChange(int errTimeChange)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iErrTimeChange:%d] CMemBufPool::SetErrTimeChange is Called.",
             m_stLogInfo.Handle(), errTimeChange);
    IfInit([&]() QV_REQUIRES(m_mtxPool) { m_keyFrames.SetErrTimeChange(errTimeChange); });
}

} // namespace BufferPool
