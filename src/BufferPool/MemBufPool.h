#pragma once

#include "Analysis/Analysis.h"
#include "BufferPool/GopStore.h"
#include "BufferPool/KeyFrameReporter.h"
#include "BufferPool/PoolCallBacks.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <string>

namespace BufferPool
{

/// A player's buffer for a recording. It cuts what the source delivers into GOPs, keeps some 180 MiB of them in a file,
/// and plays them out on a thread of its own: forward, backward or key frames only, from any time that it holds.
///
/// Any thread may call it. Before Init, and after UnInit, the setters do nothing and the queries answer 0, false or an
/// empty text. Times are milliseconds since 1970.
class CMemBufPool
{
public:
    ~CMemBufPool() { UnInit(); }

    /// Every start calls it. A pool that runs already keeps its ring, its thread and its callbacks.
    [[nodiscard]] bool Init(MemBufDataCallBack onData, MemBufLevelCallBack onLevel, MemBufTimeCallBack onTime,
                            const std::string& folder);
    /// Waits for a delivery in progress, so release that first.
    void UnInit();
    bool IsInit() const;
    void SetLinkInfo(int handle, const std::string& linkInfo);

    /// Drops all that is buffered, and lets a stopped output run again; `all` also turns it forward. Waits for a
    /// delivery in progress, so release that first. A clip goes on.
    [[nodiscard]] bool Clear(bool all);

    // ---- The input

    /// Takes a head, data or the end mark from a source that runs forward or in `reverse`. While the source runs far
    /// ahead of the output, it waits for room. A code says that the caller has to feed the decoder itself.
    [[nodiscard]] int InputData(int type, const uint8_t* data, uint32_t length, bool reverse, int streamId);

    /// Lets the input pass without waiting for room until the next head, PushData or Clear, so that its source can be
    /// stopped.
    void ReleaseInput();

    /// While it is off, InputData refuses everything. A ring that cannot be written turns it off for good: the pool
    /// then hands the source over to the decoder where it has sent all that it holds, and refuses from then on.
    void SetFluidControl(bool fluid);
    bool GetFluidControl() const;
    /// Whether a write to the ring has failed since Init.
    bool HasLostRing() const;

    /// Gives the zone of the camera's clock.
    void SetTimeType(int timeType, const std::string& zone);
    /// With any value but -1, only the first key frame's time is reported.
    void SetErrTimeChange(int errTimeChange);

    /// Finishes the GOP being built, since its source ends here; it is not `whole` when the source was cut.
    void PushData(bool whole);

    /// The time at the edge that the output runs towards; 0 when nothing is listed. It also expects the source to be
    /// taken again from there, and leaves out what it then sends twice.
    int64_t GetPlayEndtime();
    /// Gives that up after a few GOPs if the stream has deep predicted frames, whose GOPs are long.
    void SetCheckStream();

    // ---- The output

    /// Parks the output, until SetResetStream or Clear. A delivery in progress goes on.
    void HoldOutput();
    /// The same, but waits for that delivery, so release it first.
    void SetStopStream();
    void SetResetStream();

    void SetOutput(bool reverse);
    void SetIFrame(bool keyFramesOnly);
    void SetStreamID(int streamId);

    /// Plays out the rest, and closes it with QV_NULL_DATA.
    void SetFlushNoMsg();

    /// Moves the output to a time and a direction; it begins there with the key frame, after SetResetStream.
    void ChangeMode(int64_t timeMs, bool reverse, int streamId);

    // ---- What is buffered

    /// Whether there is anything to serve a turn from.
    bool IsSmootchSwitch() const;

    /// What is buffered ahead of the output, with 100 MiB as 1. It is never 0.
    float GetLevel() const;

    /// Whether an end mark has come for the back, or with `reverse` for the front, and nothing was dropped there since.
    bool HasEnded(bool reverse) const;

    int64_t GetTmStartTime() const;  ///< The start of the front GOP.
    int64_t GetTmEndTime() const;    ///< The start of the back GOP.
    int64_t GetTmEndTimeEnd() const; ///< The end of the back GOP.

    // ---- Clips

    /// Hands `sink` what the output has sent from the GOP of `timeMs` on, if there is a time, and from then on each
    /// block just before the data callback gets it. Every byte comes once.
    void GetPartStream(std::optional<int64_t> timeMs, MemBufPartCallBack sink);
    /// When it returns, no call of the sink runs and none follows.
    void StopPartStream();

private:
    using Lock = CUniqueLock;

    /// A block on its way out.
    struct Delivery
    {
        int type = kRanDryBlock;
        ByteView bytes;
        int streamId = 0;
    };

    /// Runs `action` under the pool lock, if the pool is initialised.
    template <typename Action>
    void IfInit(Action action) QV_EXCLUDES(m_mtxPool)
    {
        const Lock lock(m_mtxPool);
        if (m_bInit)
        {
            action();
        }
    }

    int64_t EdgeTime(bool front, int64_t TimeSpan::*end) const QV_REQUIRES(m_mtxPool);

    // PoolInput.cpp
    [[nodiscard]] int InputHead(ByteView head) QV_REQUIRES(m_mtxPool);
    [[nodiscard]] int InputStream(Lock& lock, ByteView bytes) QV_REQUIRES(m_mtxPool);
    void InputEndMark() QV_REQUIRES(m_mtxPool);
    bool WaitForRoom(Lock& lock) QV_REQUIRES(m_mtxPool);
    bool HandOverToSource(Lock& lock) QV_REQUIRES(m_mtxPool);
    bool WaitUntilSent(Lock& lock) QV_REQUIRES(m_mtxPool);
    void InputPacket(const ZVXANA_PACKET& analysed) QV_REQUIRES(m_mtxPool);
    int64_t PacketTime(const ZVXANA_PACKET& analysed) const QV_REQUIRES(m_mtxPool);
    void FinishGop(bool whole) QV_REQUIRES(m_mtxPool);
    void RestartAnalysis() QV_REQUIRES(m_mtxPool);

    // PoolOutput.cpp
    void OutputData() QV_EXCLUDES(m_mtxPool);
    std::optional<Delivery> ReadPool() QV_REQUIRES(m_mtxPool);
    std::optional<Delivery> TakeClosingBlock() QV_REQUIRES(m_mtxPool);
    /// Gives the pool lock back while the block is on its way.
    void Deliver(const Delivery& delivery) QV_REQUIRES(m_mtxPool);
    void Hand(const Delivery& delivery, uint64_t partStream) QV_EXCLUDES(m_mtxPool);
    void WakeOutput() QV_REQUIRES(m_mtxPool);
    void WaitForDelivery(Lock& lock) QV_REQUIRES(m_mtxPool);

    LogContext m_stLogInfo;

    /// Set by Init before the output thread starts and the input is let in. The deliveries call it without a lock.
    MemBufDataCallBack m_onData;

    /// The pool lock. No delivery holds it.
    mutable CMutex m_mtxPool{ELockRank::Pool};
    bool m_bInit QV_GUARDED_BY(m_mtxPool) = false;
    MemBufLevelCallBack m_onLevel QV_GUARDED_BY(m_mtxPool);
    CGopStore m_store QV_GUARDED_BY(m_mtxPool);
    int m_iStreamID QV_GUARDED_BY(m_mtxPool) = 0; ///< The highest that has come in, or the one that was set.

    CConditionVariable m_cvRoom;
    bool m_bPassFluidControl QV_GUARDED_BY(m_mtxPool) = false;
    bool m_bWaitForRoom QV_GUARDED_BY(m_mtxPool) = true;
    Container::Bytes m_StreamHead QV_GUARDED_BY(m_mtxPool);
    Analysis::StreamPtr m_pAnalyzeHandle QV_GUARDED_BY(m_mtxPool);
    /// Counts the analysers, which tells a waiting input that its bytes are gone.
    uint64_t m_uAnalyses QV_GUARDED_BY(m_mtxPool) = 0;
    std::string m_strDiffTime QV_GUARDED_BY(m_mtxPool);
    CKeyFrameReporter m_keyFrames QV_GUARDED_BY(m_mtxPool);
    bool m_bSmartStream QV_GUARDED_BY(m_mtxPool) = false; ///< The stream has deep predicted frames.

    CConditionVariable m_cvRead;
    bool m_bReadEvent QV_GUARDED_BY(m_mtxPool) = false; ///< There may be something to send.
    bool m_bStopStream QV_GUARDED_BY(m_mtxPool) = false;
    bool m_bFinishSent QV_GUARDED_BY(m_mtxPool) = false; ///< The end that the output stands at has been passed on.
    bool m_bFlushNoMsg QV_GUARDED_BY(m_mtxPool) = false;
    bool m_bFlushNeedMsg QV_GUARDED_BY(m_mtxPool) = false;

    CConditionVariable m_cvDelivered;
    uint64_t m_uDeliveriesBegun QV_GUARDED_BY(m_mtxPool) = 0;
    uint64_t m_uDeliveriesEnded QV_GUARDED_BY(m_mtxPool) = 0;
    /// Counts the clips, so that a block goes only to the one that it was chosen under.
    uint64_t m_uPartStreams QV_GUARDED_BY(m_mtxPool) = 0;

    /// The part-stream lock: held across the sink's call. It comes after the pool lock.
    CMutex m_mtxPartStream{ELockRank::PoolStream};
    MemBufPartCallBack m_partSink QV_GUARDED_BY(m_mtxPartStream);
    uint64_t m_uPartSinkNumber QV_GUARDED_BY(m_mtxPartStream) = 0;

    XRT_Thread m_thOutput;
};

} // namespace BufferPool
