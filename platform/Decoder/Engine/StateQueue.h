#pragma once

#include "Decoder/Types.h"
#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>

namespace FRAMIX
{

/// Raises states in order, with no lock held, on a thread that lives only while there are some. Thread-safe.
class CStateQueue
{
public:
    using Receiver = std::function<void(int state, int code, std::string text, StateMode mode)>;

    explicit CStateQueue(Receiver receiver) : m_receiver(std::move(receiver)) {}
    ~CStateQueue() { Close(); }

    /// Never waits for the receiver, so it may be called under any lock.
    void Post(int state, int code = 0, std::string text = {}, StateMode mode = {});
    /// Drops the states that wait.
    void Drop();
    /// Drops them and those to come, and waits for one that is being raised on another thread.
    void Close();
    /// How many have been posted so far.
    uint64_t Posted() const;
    /// Whether that many have been raised or dropped: the receiver has returned from all of them that it gets.
    bool HasSettled(uint64_t count) const;

private:
    struct State
    {
        int number = 0;
        int code = 0;
        std::string text;
        StateMode mode;
    };

    void RaiseAll();
    void DropWaiting() QV_REQUIRES(m_mtxStates);

    const Receiver m_receiver;

    mutable CMutex m_mtxStates{ELockRank::States}; ///< Guards the next five.
    std::list<State> m_states QV_GUARDED_BY(m_mtxStates);
    uint64_t m_uPosted QV_GUARDED_BY(m_mtxStates) = 0;
    uint64_t m_uSettled QV_GUARDED_BY(m_mtxStates) = 0;
    bool m_bRaising QV_GUARDED_BY(m_mtxStates) = false;
    bool m_bClosed QV_GUARDED_BY(m_mtxStates) = false;

    XRT_Thread m_thread;
};

} // namespace FRAMIX
