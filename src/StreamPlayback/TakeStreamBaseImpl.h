#pragma once

#include "Common/CallbackGuard.h"
#include "Common/CallbackLock.h"
#include "Common/Records.h"
#include "Common/TakeStreamParam.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"
#include "quorvid/types.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace PlaybackLogical
{

/// Which of the operations that a source lacks answer "no stream" in place of "not supported" while it has no handle.
enum class RefusedAsNoStream
{
    Nothing,
    PicturesAndModeChange,
    Everything,
};

/// One SDK's way to take a recorded stream, or pictures. A source is a class derived from this one and a row in
/// RecordedSources.cpp:
///
/// - StartTakeStreamEIT opens the session, gives the SDK CallbackUser() as the user pointer, and ends with
///   ReportStarted or ReportFailed. StopTakeStreamEIT closes whatever is open, and joins the source's own threads.
/// - Each SDK callback begins with `const Pass<CSource> source(user); if (!source) return;`, and hands on what it got
///   with SendData, SendMessage or SendPicture.
///
/// All else has a default that refuses. Controls come one at a time and never during StopTakeStreamEIT, but may come
/// before, during or after the start, after the stop, and from inside an up-call: they must never wait for one.
/// GetLossRate, GetConfigValue, the two reports, StopPicture and StopLastGetPictureData may come at any time.
class CTakeStreamBaseImpl
{
public:
    static constexpr std::int64_t kInvalidHandle = -1;

    virtual ~CTakeStreamBaseImpl() = default;

    /// A stream source's whole life, on a thread of its own: starts it, waits for SetNeedStopTakeStream, and closes it.
    void Run();
    /// Ends every wait of the source, and cuts its owner off. Waits for the running up-calls, unless called from one.
    void SetNeedStopTakeStream();
    /// Ends the SDK's callbacks and the session. It comes once, before the destructor, and not from a callback.
    void Close();
    /// Whether this thread is inside one of the source's up-calls.
    bool IsCallingUp() const { return CCallScope::IsInside(&m_pCallBack); }
    /// Held for each control, and for the close: `const CScopedLock alone(source.Controls());`.
    CMutex& Controls() QV_RETURN_CAPABILITY(m_mutexControls) { return m_mutexControls; }

    TakeStreamSourceKind Kind() const { return m_eKind; }
    bool IsStreamHandleValid() const { return m_iStreamHandle != kInvalidHandle; }
    int GetStreamHandle() const { return static_cast<int>(m_iStreamHandle); }

    // An int is 0 or a result code. After false, the thread's last error says why.

    /// By default accepted and not passed on: the stream then comes as fast as it is taken.
    [[nodiscard]] virtual int SetTakeStreamSpeed(int speed, bool sync);
    [[nodiscard]] virtual bool PauseTakeStream(bool pause, bool sync);
    /// How far the source has come, from 0 to 100.
    virtual int GetTakeStreamPos();
    [[nodiscard]] virtual bool SetDownloadStreamSpeed(std::uint32_t speed);
    virtual void SetGlobalRtspTimeout(int /*seconds*/) {}
    [[nodiscard]] virtual int SetExtractFrame(int extractFrame, const char* time, int extractType);
    [[nodiscard]] virtual int SeekByTime(const QVTime* begin, const QVTime* end);
    [[nodiscard]] virtual int SeekByTimeV20(const char* begin, const char* end);
    [[nodiscard]] virtual int SeekReverseByTime(const QVTime* begin, const QVTime* end);
    [[nodiscard]] virtual int SeekReverseByTimeV20(const char* begin, const char* end);
    [[nodiscard]] virtual int ChangeMode(ChangeParam& change);
    /// Stamps all that the source sends with `streamId` from now on.
    void ResetStreamID(int streamId);
    /// Stamps it from the next head or new-stream mark on, with which the source tells its new position: what it still
    /// sends of the old one keeps the old ID. A later ResetStreamID stamps at once.
    void ResetStreamIDAtNewPosition(int streamId);

    [[nodiscard]] virtual int StartPicture(std::int64_t loginId, const StartPictureParam& request,
                                           const std::string& userName, const std::string& password);
    [[nodiscard]] virtual int StopPicture(int dataType);
    [[nodiscard]] virtual int GetPictureData(const GetPictureParam& request, char* buffer, std::uint32_t bufferSize,
                                             std::uint32_t* dataSize);
    [[nodiscard]] virtual int GetPictureDataV20(const GetPictureParamV20& request, char* buffer,
                                                std::uint32_t bufferSize, std::uint32_t* dataSize, int type);
    [[nodiscard]] virtual int StopLastGetPictureData(bool pictureMode, const std::string& time);

    /// Queues a report for the source's server. A source without a server has nobody to tell, and answers 0.
    [[nodiscard]] virtual int SendDecodeInfo(const std::string& /*info*/, bool /*first*/) { return 0; }
    /// Sends it at once.
    [[nodiscard]] virtual int SendLinkDecodeInfo(const std::string& /*info*/, bool /*first*/) { return -1; }
    [[nodiscard]] virtual int GetLossRate(int /*isLossRateDisplay*/, double* /*lossRate*/) { return -1; }
    virtual void GetConfigValue(StreamConfigValue& /*value*/) {}

protected:
    template <typename Source>
    using Pass = CCallbackPass<Source, CTakeStreamBaseImpl>;

    /// What an SDK answers when it is asked how far its stream has come.
    struct Progress
    {
        bool ended = false;
        int brokenCode = 0; ///< Not 0 when the stream has broken.
    };

    CTakeStreamBaseImpl(const TakeStreamParam& param, TakeStreamSourceKind kind,
                        RefusedAsNoStream refusals = RefusedAsNoStream::Nothing);

    /// Blocks wait until the start has reported or returned, so it must send none itself: see SetMadeUpHead.
    virtual void StartTakeStreamEIT() = 0;
    /// Also called when the start failed or never ran. No callback runs, or is let in, any more.
    virtual void StopTakeStreamEIT() = 0;
    /// Wakes the source's own waits when the stop is first asked for. It must not wait itself.
    virtual void OnNeedStop() {}

    void* CallbackUser() const { return m_guard.User(); }
    bool IsStopRequested() const { return m_bNeedStop; }
    /// Sleeps, but answers true at once when the stop is asked for.
    bool WaitForStop(std::chrono::milliseconds time);

    /// Sends the status Started, and only then lets the blocks go up. Set m_iStreamHandle first.
    void ReportStarted();
    /// Sends the failure. Blocks that wait for the start are dropped, as are all later ones: where the SDK may have
    /// called back already, report before closing its session. Also for a transfer that fails after its start.
    void ReportFailed(int code, SourceStatus status = SourceStatus::Failed);
    /// Drops the blocks in the same way, for a failure that is reported later or otherwise.
    void RefuseBlocks() { SetGate(Gate::Shut); }
    /// A head that goes up before the first block. Set it before the start is reported.
    void SetMadeUpHead(std::span<const std::uint8_t> head);

    /// A head, data or a mark, stamped with m_bReverseStream and m_iStreamID. It may block for long.
    void SendData(int dataType, const std::uint8_t* data = nullptr, std::uint32_t length = 0);
    /// Messages do not wait for the start.
    void SendMessage(StreamMsgKind kind, int code, const void* param1 = nullptr, const void* param2 = nullptr,
                     const void* param3 = nullptr, const void* param4 = nullptr);
    void SendPicture(int dataType, const std::uint8_t* data, std::uint32_t length);

    /// The pause of an SDK that has none: while held, SendData keeps heads and data waiting, with no lock held.
    void Hold(bool held);
    /// For a device, which does not tell of its end: asks `probe` every period, and sends the end mark or reports the
    /// break, once. A head that follows is a new stream, which is watched again.
    void PollForEnd(std::chrono::milliseconds period, std::function<Progress()> probe);

    /// Stores `code` as the thread's last error, and answers it.
    static int Fail(int code);

    const LogContext m_stLogContext;
    // Atomic: the queries, the SDK's threads and the up-calls read these three without a lock.
    std::atomic<std::int64_t> m_iStreamHandle = kInvalidHandle;
    std::atomic<bool> m_bReverseStream; ///< The record's at first.
    std::atomic<int> m_iStreamID;       ///< The record's at first.

private:
    enum class Gate
    {
        Starting,
        Open,
        Shut,
    };

    /// Calls `call` with the owner, unless it has been cut off. The caller holds the lock of that kind of up-call.
    template <typename Call>
    void CallUp(Call call);
    void Start();
    void CloseAtStop();
    void SetGate(Gate gate);
    void SendStatus(SourceStatus status, int code);
    void SendDataLocked(int dataType, const std::uint8_t* data, std::uint32_t length) QV_REQUIRES(m_mutexDataCallBack);
    bool WaitAtGate(int dataType);
    /// At the new position's head or mark, the ID that it brings.
    void StampNewPosition(int dataType) QV_REQUIRES(m_mutexDataCallBack);
    void RunEndPoll(std::chrono::milliseconds period, const std::function<Progress()>& probe);
    void ReportEnd(const Progress& progress, int headsSent);
    [[nodiscard]] int Refuse(const char* operation, RefusedAsNoStream from) const;

    const TakeStreamSourceKind m_eKind;
    const RefusedAsNoStream m_eRefusals;
    CMutex m_mutexControls{ELockRank::SourceControls};

    std::atomic<CStreamDataCallback*> m_pCallBack; ///< Atomic: each up-call reads it, and a stop clears it, unlocked.
    CCallbackLock m_mutexDataCallBack{
        ELockRank::SourceDataCallback}; ///< Each of these three is held for one up-call of its kind.
    CCallbackLock m_mutexMsgCallBack{ELockRank::SourceMessageCallback};
    CCallbackLock m_mutexPictureCallBack{ELockRank::SourcePictureCallback};
    std::vector<std::uint8_t> m_vMadeUpHead QV_GUARDED_BY(m_mutexDataCallBack);
    /// Changed under m_mutexDataCallBack. Atomic: the end poll reads it without, to learn whether to probe.
    std::atomic<int> m_iHeadsSent = 0;
    static constexpr int kNoStreamIDAsked = -1;
    /// The ID that the new position's head or mark brings. Atomic: the controls set it, and never wait for a delivery.
    std::atomic<int> m_iStreamIDAtNewPosition = kNoStreamIDAsked;

    CMutex m_mutexGate{ELockRank::SourceGate};
    Gate m_eGate QV_GUARDED_BY(m_mutexGate) = Gate::Starting;
    bool m_bHeld QV_GUARDED_BY(m_mutexGate) = false;
    /// Set under m_mutexGate. Atomic: the sources' own threads and IsStopRequested read it without.
    std::atomic<bool> m_bNeedStop = false;
    CConditionVariable m_cvGate;

    CCallbackGuard m_guard{this};
    XRT_Thread m_thEndPoll;
};

} // namespace PlaybackLogical
