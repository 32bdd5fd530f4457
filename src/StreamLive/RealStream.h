#pragma once

#include "Base/SteppingThread.h"
#include "Common/CallbackLock.h"
#include "Runtime/Event.h"
#include "StreamLive/TackStreamBehavior.h"
#include "quorvid/types.h"

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace PreviewLogical
{

/// One live stream: it connects its source once, on a thread of its own, and hands what the source delivers to its
/// observers. A failed connect is not tried again, and neither is a stream that its last observer has left. Nobody
/// waits for a connect: a stream that is left during one closes what it opened when the SDK returns.
class CRealStream final : private Base::CSingleBaseThreadNoAssert, private CRealStreamObserver
{
public:
    explicit CRealStream(RealStreamParam param);
    ~CRealStream() override;

    /// The first observer starts the connect. A later one is given the saved head, and a key frame is asked for it.
    [[nodiscard]] bool StartTakeStream(CRealStreamObserver& observer);
    /// The last observer to leave disconnects the source, and is told so. A connect in progress is interrupted, and
    /// not waited for.
    void StopTakeStream(CRealStreamObserver& observer);
    /// Whether the connect has ended, or will never begin: then the destructor waits for nothing.
    bool WaitForConnect(std::chrono::milliseconds time) { return m_hConnectEnded.Wait(time); }
    /// Tells the SDK again to give up the connect of a stream that its observers have left.
    void InterruptConnect() { m_pBehavior->InterruptConnect(); }
    /// Whether this thread is inside a call of one of the observers, from where none can be added or removed.
    bool IsCallingObserver() const { return CCallScope::IsInside(this); }

    /// The queries take no lock, so that an observer can make them while a stop waits for it.
    [[nodiscard]] bool MakeKeyFrame();
    [[nodiscard]] bool SendDecodeInfo(const std::string& info, bool first)
    {
        return m_pBehavior->SendDecodeInfo(info, first);
    }
    [[nodiscard]] int GetLossRate(int isLossRateDisplay, double* rate)
    {
        return m_pBehavior->GetLossRate(isLossRateDisplay, rate);
    }
    void GetConfigValue(StreamConfigValue& value) { m_pBehavior->GetConfigValue(value); }

private:
    void Step() override;
    RealStreamMsg Connect();
    /// Closes what a stream that was left during its connect opened, and tells that the connect has ended.
    void EndConnect();
    void RemoveObserver(CRealStreamObserver& observer) QV_REQUIRES(m_mtxList);

    void OnStreamData(const std::uint8_t* data, std::uint32_t length, int dataType) override;
    void OnStreamMsg(const RealStreamMsg& message) override;
    void TellObservers(const RealStreamMsg& message) QV_REQUIRES(m_mtxList);

    const RealStreamParam m_param;

    /// Held for a whole join or leave. Comes before m_mtxList.
    CCallbackLock m_mtxStop{ELockRank::LiveStop};
    /// Changed under m_mtxStop. Atomic: MakeKeyFrame reads it without a lock.
    std::atomic<int> m_iObserverCount = 0;
    /// The last observer has left. Set under m_mtxStop. Atomic: the connect's thread reads it without a lock.
    std::atomic<bool> m_bLeft = false;
    XRT_Event m_hConnectEnded;

    /// Held while the observers are called. A join or a leave holds it as an operation.
    CCallbackLock m_mtxList{ELockRank::LiveObservers};
    std::vector<CRealStreamObserver*> m_vObserver QV_GUARDED_BY(m_mtxList);
    /// Those that have joined since the last block.
    std::vector<CRealStreamObserver*> m_vNeedHead QV_GUARDED_BY(m_mtxList);
    std::optional<std::array<std::uint8_t, QV_STREAM_HEAD_SIZE>> m_byHead QV_GUARDED_BY(m_mtxList);

    const std::unique_ptr<CTackStreamBehavior> m_pBehavior;
};

} // namespace PreviewLogical
