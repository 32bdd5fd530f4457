#pragma once

#include "Runtime/Mutex.h"
#include "Runtime/Thread.h"

#include <functional>
#include <list>
#include <string>

namespace FRAMIX
{

/// Raises states in order, with no lock held, on a thread that lives only while there are some. Thread-safe.
class CStateQueue
{
public:
    using Receiver = std::function<void(int state, int code, std::string text)>;

    explicit CStateQueue(Receiver receiver) : m_receiver(std::move(receiver)) {}
    ~CStateQueue() { Close(); }

    /// Never waits for the receiver, so it may be called under any lock.
    void Post(int state, int code = 0, std::string text = {});
    /// Drops the states that wait.
    void Drop();
    /// Drops them and those to come, and waits for one that is being raised on another thread.
    void Close();

private:
    struct State
    {
        int number = 0;
        int code = 0;
        std::string text;
    };

    void RaiseAll();

    const Receiver m_receiver;

    CMutex m_mtxStates{ELockRank::States}; ///< Guards the next three.
    std::list<State> m_states QV_GUARDED_BY(m_mtxStates);
    bool m_bRaising QV_GUARDED_BY(m_mtxStates) = false;
    bool m_bClosed QV_GUARDED_BY(m_mtxStates) = false;

    XRT_Thread m_thread;
};

} // namespace FRAMIX
