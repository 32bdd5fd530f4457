#include "Engine/TestRig.h"

#include "Base/Singleton.h"
#include "Engine/SessionList.h"
#include "Runtime/Mutex.h"

namespace Engine
{
namespace
{

std::string ToText(const Argument& argument)
{
    const auto* number = std::get_if<int64_t>(&argument.value);
    return number != nullptr ? std::to_string(*number) : std::string(std::get<std::string_view>(argument.value));
}

bool Matches(const CallFault& fault, const CallRecord& call)
{
    return fault.times != 0 && fault.name == call.name &&
           (!fault.firstArgument || (!call.arguments.empty() && call.arguments.front() == fault.firstArgument));
}

void SendToAll(const Event& event)
{
    for (const auto& session : CSessionList::Get().All())
    {
        session->Inject(event);
    }
}

} // namespace

CTestRig& CTestRig::Get()
{
    return Base::singleton<CTestRig>::instance();
}

Status CTestRig::NoteCall(std::string_view name, std::initializer_list<Argument> arguments)
{
    if (!m_bWatched)
    {
        return {};
    }
    CallRecord call{.name = std::string(name), .at = std::chrono::steady_clock::now()};
    std::ranges::transform(arguments, std::back_inserter(call.arguments), ToText);

    const CScopedLock lock(m_mtxState);
    m_vCalls.push_back(call);
    const auto fault = std::ranges::find_if(m_vCallFaults, [&](const CallFault& each) { return Matches(each, call); });
    if (fault == m_vCallFaults.end())
    {
        return {};
    }
    fault->times -= fault->times > 0 ? 1 : 0;
    return {fault->code, fault->text};
}

Faults CTestRig::GetFaults() const
{
    const CScopedLock lock(m_mtxState);
    return m_faults;
}

void CTestRig::ChangeFaults(const std::function<void(Faults&)>& change)
{
    {
        const CScopedLock lock(m_mtxState);
        change(m_faults);
    }
    for (const auto& session : CSessionList::Get().All())
    {
        session->ChangeFaults(change);
    }
}

void CTestRig::Reset()
{
    ChangeFaults([](Faults& faults) { faults = {}; });
    const CScopedLock lock(m_mtxState);
    m_vCallFaults.clear();
    m_vCalls.clear();
    m_uBlocksSent = 0;
}

void CTestRig::FailCall(const CallFault& fault)
{
    const CScopedLock lock(m_mtxState);
    m_vCallFaults.push_back(fault);
}

void CTestRig::DelayConnects(std::chrono::milliseconds delay)
{
    ChangeFaults([&](Faults& faults) { faults.connectDelay = delay; });
}

void CTestRig::FallSilent(size_t afterBlocks)
{
    ChangeFaults([&](Faults& faults) { faults.blocksBeforeSilence = afterBlocks; });
}

void CTestRig::EndSilence()
{
    ChangeFaults([](Faults& faults) { faults.blocksBeforeSilence.reset(); });
}

void CTestRig::LeaveOutHead(bool leftOut)
{
    ChangeFaults([&](Faults& faults) { faults.headLeftOut = leftOut; });
}

void CTestRig::CutBlocks(size_t size)
{
    ChangeFaults([&](Faults& faults) { faults.blockSize = size; });
}

void CTestRig::NameConnection(const Connection& connection)
{
    ChangeFaults([&](Faults& faults) { faults.connection = connection; });
}

void CTestRig::SendMessage(int32_t type, int32_t value, const std::string& bytes)
{
    SendToAll({.kind = EventKind::TestMessage, .bytes = {bytes.begin(), bytes.end()}, .type = type, .value = value});
}

void CTestRig::SendBareMessage(int32_t type, int32_t value)
{
    SendToAll({.kind = EventKind::TestMessage, .type = type, .value = value, .bare = true});
}

void CTestRig::SendBlock(int32_t type, const Container::Bytes& bytes)
{
    SendToAll({.kind = EventKind::TestBlock, .bytes = bytes, .type = type});
}

void CTestRig::BreakStreams(std::optional<int32_t> code, const std::string& text)
{
    SendToAll(MakeBroken(code ? Status(*code, text) : Error::Broken));
}

std::vector<CallRecord> CTestRig::Calls(const std::string& name) const
{
    std::vector<CallRecord> calls;
    const CScopedLock lock(m_mtxState);
    std::ranges::copy_if(m_vCalls, std::back_inserter(calls),
                         [&](const CallRecord& call) { return name.empty() || call.name == name; });
    return calls;
}

size_t CTestRig::OpenSessions() const
{
    const auto isOpen = [](const auto& session) { return !session->IsStopped(); };
    return static_cast<size_t>(std::ranges::count_if(CSessionList::Get().All(), isOpen));
}

CTestControl::Holds CTestRig::HeldSessions() const
{
    Holds holds;
    for (const auto& session : CSessionList::Get().All())
    {
        if (!session->IsStopped())
        {
            holds.paused += session->IsPaused() ? 1 : 0;
            holds.delivering += session->IsDelivering() ? 1 : 0;
        }
    }
    return holds;
}

} // namespace Engine

Engine::CTestControl* QuorvidSdkTestControl()
{
    Engine::CTestRig& rig = Engine::CTestRig::Get();
    rig.Watch();
    return &rig;
}
