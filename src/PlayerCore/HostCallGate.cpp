#include "PlayerCore/HostCallGate.h"

#include "PlayerCore/ControlLock.h"

#include <optional>

namespace QuorvidPluginManager
{

CHostCallGate::CPass::CPass(const CHostCallGate& gate, std::uint64_t generation)
    : m_gate(gate), m_uGeneration(generation), m_calling(&gate)
{}

CHostCallGate::CPass::~CPass()
{
    m_gate.End(m_uGeneration);
}

std::uint64_t CHostCallGate::Begin() const
{
    ++m_mapRunning[m_uGeneration];
    return m_uGeneration;
}

void CHostCallGate::End(std::uint64_t generation) const
{
    const CScopedLock lock(m_mtxGate);
    if (const auto running = m_mapRunning.find(generation); --running->second == 0)
    {
        m_mapRunning.erase(running);
    }
    m_cvCallEnded.notify_all();
}

bool CHostCallGate::Change(const std::function<void()>& change, EOnRefusal onRefusal)
{
    // The permit first: the wait graph's lock comes before this gate's.
    const CWaitPermit permit = CWaitPermit::ForCallsElsewhere(this);
    CUniqueLock lock(m_mtxGate);
    if (!permit)
    {
        if (onRefusal == EOnRefusal::ChangeWithoutWaiting)
        {
            change();
            ++m_uGeneration;
        }
        return false;
    }
    change();
    const std::uint64_t generation = ++m_uGeneration;
    const int onThisThread = CCallScope::Depth(this);
    m_cvCallEnded.wait(lock, [&]() QV_REQUIRES(m_mtxGate) { return RunningBefore(generation) == onThisThread; });
    return true;
}

int CHostCallGate::RunningBefore(std::uint64_t generation) const
{
    int running = 0;
    for (auto calls = m_mapRunning.begin(); calls != m_mapRunning.end() && calls->first < generation; ++calls)
    {
        running += calls->second;
    }
    return running;
}

void CEndGate::Pass(const std::function<void()>& judgeAndTell) const
{
    std::optional<CPass> pass;
    {
        const CScopedLock lock(m_mtxGate);
        pass.emplace(static_cast<const CHostCallGate&>(*this), Begin());
    }
    judgeAndTell();
}

void CEndGate::AwaitEnds()
{
    // Where it is refused, the end under way waits for this thread, and nothing is left to do.
    static_cast<void>(Change([] {}));
}

} // namespace QuorvidPluginManager
