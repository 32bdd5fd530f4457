#pragma once

#include "Engine/EntryPoint.h"
#include "Engine/TestControl.h"
#include "Runtime/Mutex.h"

#include <atomic>

namespace Engine
{

/// What a test asks of the sessions. Each has a copy of its own.
struct Faults
{
    std::chrono::milliseconds connectDelay{};
    std::optional<size_t> blocksBeforeSilence;
    bool headLeftOut = false;
    size_t blockSize = 0;
    std::optional<Connection> connection;
};

/// The control for tests, as the engine sees it.
class CTestRig final : public CTestControl
{
public:
    static CTestRig& Get();

    /// From now on calls are recorded.
    void Watch() { m_bWatched = true; }

    /// Records the call, and answers the failure that a test has ordered for it.
    Status NoteCall(std::string_view name, std::initializer_list<Argument> arguments);

    /// What a new session begins with.
    Faults GetFaults() const;

    void CountBlock() { ++m_uBlocksSent; }
    void CountHandles(int change) { m_iHandles += change; }
    void CountPendingConnects(int change) { m_iPendingConnects += change; }

    void Reset() override;
    void FailCall(const CallFault& fault) override;
    void DelayConnects(std::chrono::milliseconds delay) override;
    void FallSilent(size_t afterBlocks) override;
    void EndSilence() override;
    void LeaveOutHead(bool leftOut) override;
    void CutBlocks(size_t size) override;
    void NameConnection(const Connection& connection) override;
    void SendMessage(int32_t type, int32_t value, const std::string& bytes) override;
    void SendBareMessage(int32_t type, int32_t value) override;
    void SendBlock(int32_t type, const Container::Bytes& bytes) override;
    void BreakStreams(std::optional<int32_t> code, const std::string& text) override;
    std::vector<CallRecord> Calls(const std::string& name) const override;
    size_t PendingConnects() const override { return static_cast<size_t>(m_iPendingConnects); }
    size_t OpenSessions() const override;
    size_t OpenHandles() const override { return static_cast<size_t>(m_iHandles); }
    size_t BlocksSent() const override { return m_uBlocksSent; }
    Holds HeldSessions() const override;

private:
    void ChangeFaults(const std::function<void(Faults&)>& change);

    // The counts are kept by the sessions and the handle tables under locks of their own, and read by tests under
    // none; every entry point reads m_bWatched without a lock.
    std::atomic<bool> m_bWatched = false;
    std::atomic<size_t> m_uBlocksSent = 0;
    std::atomic<int> m_iHandles = 0;
    std::atomic<int> m_iPendingConnects = 0;

    mutable CMutex m_mtxState{ELockRank::SdkTestRig};
    Faults m_faults QV_GUARDED_BY(m_mtxState);
    std::vector<CallFault> m_vCallFaults QV_GUARDED_BY(m_mtxState);
    std::vector<CallRecord> m_vCalls QV_GUARDED_BY(m_mtxState);
};

} // namespace Engine
