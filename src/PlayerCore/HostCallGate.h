#pragma once

#include "Common/CallScope.h"
#include "Runtime/Mutex.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace QuorvidPluginManager
{

/// The safe point of one callback of the host. A change of the callback returns once no call of the one before runs
/// on another thread, and none begins after it; the calls that this very thread is making are not waited for, so the
/// callback may change itself. Where the wait could never end, since one of those calls waits for this thread
/// (CWaitPermit), the change is refused, or made without the wait (EOnRefusal). No lock of ours is held across a call,
/// so a change waits for the host alone.
class CHostCallGate
{
public:
    /// One call under way: from before the callback is called until it has returned.
    class [[nodiscard]] CPass
    {
    public:
        CPass(const CHostCallGate& gate, std::uint64_t generation);
        ~CPass();
        CPass(const CPass&) = delete;
        CPass& operator=(const CPass&) = delete;

    private:
        const CHostCallGate& m_gate;
        const std::uint64_t m_uGeneration;
        const CCallScope m_calling; ///< Tells a change on this thread, and the waits between threads, of this call.
    };

protected:
    CHostCallGate() = default;
    ~CHostCallGate() = default;
    CHostCallGate(const CHostCallGate&) = delete;
    CHostCallGate& operator=(const CHostCallGate&) = delete;

    /// Counts a call that begins with what is set now, and answers what its CPass is made with.
    std::uint64_t Begin() const QV_REQUIRES(m_mtxGate);

    /// What a change does where its wait could never end.
    enum class EOnRefusal : bool
    {
        ChangeNothing,
        ChangeWithoutWaiting, ///< For a setter that cannot answer: no call of the one before begins after it.
    };

    /// Makes `change` under the lock, and then waits for the calls that began before it on other threads. False where
    /// that wait could never end, which is not made.
    [[nodiscard]] bool Change(const std::function<void()>& change, EOnRefusal onRefusal = EOnRefusal::ChangeNothing);

    mutable CMutex m_mtxGate{ELockRank::HostCallbackCalls}; ///< Guards what is set, and the members below.

private:
    void End(std::uint64_t generation) const;
    int RunningBefore(std::uint64_t generation) const QV_REQUIRES(m_mtxGate);

    mutable CConditionVariable m_cvCallEnded;
    /// Raised by each change. A call is of the generation in which it began.
    std::uint64_t m_uGeneration QV_GUARDED_BY(m_mtxGate) = 0;
    /// How many calls of each generation are under way.
    mutable std::map<std::uint64_t, int> m_mapRunning QV_GUARDED_BY(m_mtxGate);
};

/// Where the ends of a stream are told: an end is judged, whether its stream is the current one, and told within one
/// pass, so that whoever has made the stream a past one can wait for the ends that were judged before.
class CEndGate : private CHostCallGate
{
public:
    void Pass(const std::function<void()>& judgeAndTell) const;

    /// Once the stream is a past one: waits for the ends that other threads began to tell before. The caller holds no
    /// control lock, so that the host of such an end may control the player meanwhile; where the wait could never
    /// end (CWaitPermit), it is not made.
    void AwaitEnds();
};

} // namespace QuorvidPluginManager
