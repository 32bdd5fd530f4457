#include "StreamPlayback/TakeStreamBaseImpl.h"
#include "Runtime/Mutex.h"

#include <utility>

namespace PlaybackLogical
{

CTakeStreamBaseImpl::CTakeStreamBaseImpl(const TakeStreamParam& param, TakeStreamSourceKind kind,
                                         RefusedAsNoStream refusals)
    : m_stLogContext(param.stLogContext), m_bReverseStream(param.bReverseStream), m_iStreamID(param.iStreamID),
      m_eKind(kind), m_eRefusals(refusals), m_pCallBack(param.pFuncCallBack)
{}

void CTakeStreamBaseImpl::Run()
{
    try
    {
        Start();
    }
    catch (...)
    {
        if (XRT_IsThreadEnding())
        {
            // The host has ended this thread inside its callback. The stream is closed at its stop all the same.
            CloseAtStop();
        }
        throw;
    }
    CloseAtStop();
}

void CTakeStreamBaseImpl::Start()
{
    if (IsStopRequested())
    {
        return;
    }
    try
    {
        StartTakeStreamEIT();
    }
    catch (const std::exception& failure)
    {
        LOG_WARN(m_stLogContext, "[iHandle=%d] StartTakeStreamEIT: %s", m_stLogContext.Handle(), failure.what());
        ReportFailed(QV_ERR_CREATE_FAILED);
    }
    SetGate(Gate::Open);
}

void CTakeStreamBaseImpl::CloseAtStop()
{
    {
        CUniqueLock lock(m_mutexGate);
        m_cvGate.wait(lock, [this] { return IsStopRequested(); });
    }
    Close();
}

void CTakeStreamBaseImpl::SetNeedStopTakeStream()
{
    m_pCallBack = nullptr;
    CUniqueLock gateLock(m_mutexGate);
    const bool first = !m_bNeedStop.exchange(true);
    gateLock.unlock();
    if (first)
    {
        m_cvGate.notify_all();
        OnNeedStop();
    }

    if (!IsCallingUp())
    {
        for (CCallbackLock* const upCall : {&m_mutexDataCallBack, &m_mutexMsgCallBack, &m_mutexPictureCallBack})
        {
            const CCallbackLock::COperation hasReturned(*upCall);
        }
    }
}

void CTakeStreamBaseImpl::Close()
{
    // The controls' lock comes last: an up-call that is still running may want it.
    SetNeedStopTakeStream();
    m_thEndPoll.Join();
    m_guard.Close();

    const CScopedLock alone(m_mutexControls);
    StopTakeStreamEIT();
    m_iStreamHandle = kInvalidHandle;
}

void CTakeStreamBaseImpl::ResetStreamID(int streamId)
{
    m_iStreamIDAtNewPosition = kNoStreamIDAsked;
    const int old = m_iStreamID.exchange(streamId);
    LOG_INFO(m_stLogContext, "[iHandle=%d, iStreamID=%d, m_iStreamID:%d] ResetStreamID is called.",
             m_stLogContext.Handle(), streamId, old);
}

void CTakeStreamBaseImpl::ResetStreamIDAtNewPosition(int streamId)
{
    m_iStreamIDAtNewPosition = streamId;
    LOG_INFO(m_stLogContext, "[iHandle=%d, iStreamID=%d, m_iStreamID:%d] The new position brings the stream ID.",
             m_stLogContext.Handle(), streamId, m_iStreamID.load());
}

void CTakeStreamBaseImpl::StampNewPosition(int dataType)
{
    if (dataType != QV_STREAM_HEAD && dataType != QV_STREAM_PLAYBACK_NEW_STREAM_MARK)
    {
        return;
    }
    if (const int streamId = m_iStreamIDAtNewPosition.exchange(kNoStreamIDAsked); streamId != kNoStreamIDAsked)
    {
        m_iStreamID = streamId;
    }
}

// The gate, at which blocks wait for the start's report and during a hold.

void CTakeStreamBaseImpl::SetGate(Gate gate)
{
    const CScopedLock lock(m_mutexGate);
    if (m_eGate != Gate::Shut)
    {
        m_eGate = gate;
        m_cvGate.notify_all();
    }
}

void CTakeStreamBaseImpl::Hold(bool held)
{
    const CScopedLock lock(m_mutexGate);
    m_bHeld = held;
    m_cvGate.notify_all();
}

bool CTakeStreamBaseImpl::WaitAtGate(int dataType)
{
    const bool canBeHeld = dataType == QV_STREAM_HEAD || dataType == QV_STREAM_DATA;
    CUniqueLock lock(m_mutexGate);
    m_cvGate.wait(lock, [&]() QV_REQUIRES(m_mutexGate) {
        return IsStopRequested() || m_eGate == Gate::Shut || (m_eGate == Gate::Open && !(m_bHeld && canBeHeld));
    });
    return m_eGate == Gate::Open;
}

bool CTakeStreamBaseImpl::WaitForStop(std::chrono::milliseconds time)
{
    CUniqueLock lock(m_mutexGate);
    return m_cvGate.wait_for(lock, time, [this] { return IsStopRequested(); });
}

// The up-calls.

template <typename Call>
void CTakeStreamBaseImpl::CallUp(Call call)
{
    if (CStreamDataCallback* const owner = m_pCallBack)
    {
        const CCallScope callingUp(&m_pCallBack);
        call(*owner);
    }
}

void CTakeStreamBaseImpl::ReportStarted()
{
    SendStatus(SourceStatus::Started, QV_OK);
    SetGate(Gate::Open);
}

void CTakeStreamBaseImpl::ReportFailed(int code, SourceStatus status)
{
    SetGate(Gate::Shut);
    SendStatus(status, Fail(code));
}

void CTakeStreamBaseImpl::SendStatus(SourceStatus status, int code)
{
    const CScopedLock lock(m_mutexMsgCallBack);
    CallUp([&](CStreamDataCallback& owner) { owner.StreamStatus(status, code, m_iStreamID); });
}

void CTakeStreamBaseImpl::SetMadeUpHead(std::span<const std::uint8_t> head)
{
    const CScopedLock lock(m_mutexDataCallBack);
    m_vMadeUpHead.assign(head.begin(), head.end());
}

void CTakeStreamBaseImpl::SendData(int dataType, const std::uint8_t* data, std::uint32_t length)
{
    if (!WaitAtGate(dataType))
    {
        return;
    }
    const CScopedLock lock(m_mutexDataCallBack);
    if (const std::vector<std::uint8_t> head = std::exchange(m_vMadeUpHead, {}); !head.empty())
    {
        SendDataLocked(QV_STREAM_HEAD, head.data(), head.size());
    }
    SendDataLocked(dataType, data, length);
}

void CTakeStreamBaseImpl::SendDataLocked(int dataType, const std::uint8_t* data, std::uint32_t length)
{
    if (dataType == QV_STREAM_HEAD)
    {
        ++m_iHeadsSent;
    }
    StampNewPosition(dataType);
    CallUp([&](CStreamDataCallback& owner) {
        owner.StreamData(m_eKind, dataType, data, length, m_bReverseStream, m_iStreamID);
    });
}

void CTakeStreamBaseImpl::SendMessage(StreamMsgKind kind, int code, const void* param1, const void* param2,
                                      const void* param3, const void* param4)
{
    const CScopedLock lock(m_mutexMsgCallBack);
    CallUp(
        [&](CStreamDataCallback& owner) { owner.StreamMsg(kind, code, param1, param2, param3, param4, m_iStreamID); });
}

void CTakeStreamBaseImpl::SendPicture(int dataType, const std::uint8_t* data, std::uint32_t length)
{
    const CScopedLock lock(m_mutexPictureCallBack);
    // The host's answer to a picture asks nothing of the source.
    CallUp([&](CStreamDataCallback& owner) { static_cast<void>(owner.PictureData(m_eKind, dataType, data, length)); });
}

// The end poll.

void CTakeStreamBaseImpl::PollForEnd(std::chrono::milliseconds period, std::function<Progress()> probe)
{
    if (!m_thEndPoll.Start("qv-end-poll", [this, period, probe = std::move(probe)] { RunEndPoll(period, probe); }))
    {
        LOG_WARN(m_stLogContext, "[iHandle=%d,iStreamHandle=%ld] XRT_Thread_Create  fnPlayBackCheckEnd is failed!",
                 m_stLogContext.Handle(), m_iStreamHandle.load());
    }
}

void CTakeStreamBaseImpl::RunEndPoll(std::chrono::milliseconds period, const std::function<Progress()>& probe)
{
    int finished = -1; // Each head begins a stream, so their count names one.
    while (!WaitForStop(period))
    {
        const int stream = m_iHeadsSent;
        if (stream == finished)
        {
            continue;
        }
        if (const Progress progress = probe(); progress.ended || progress.brokenCode != QV_OK)
        {
            ReportEnd(progress, stream);
            finished = stream;
        }
    }
}

void CTakeStreamBaseImpl::ReportEnd(const Progress& progress, int headsSent)
{
    // Under the data lock no new head can slip in between the test and the report.
    const CScopedLock lock(m_mutexDataCallBack);
    if (m_iHeadsSent != headsSent)
    {
        return;
    }

    if (progress.ended)
    {
        LOG_INFO(m_stLogContext, "[iHandle=%d] pfnPlayBackCheckEnd: STREAM_PLAYBACK_FINISH", m_stLogContext.Handle());
        SendDataLocked(QV_STREAM_PLAYBACK_FINISH, nullptr, 0);
    }
    else
    {
        LOG_WARN(m_stLogContext, progress.brokenCode, "[iHandle=%d] pfnPlayBackCheckEnd: the stream is broken.",
                 m_stLogContext.Handle());
        SendMessage(StreamMsgKind::DeviceSdk, progress.brokenCode, &progress.brokenCode);
    }
}

} // namespace PlaybackLogical
