#include "Engine/EntryPoint.h"

#include "Engine/SessionList.h"
#include "Engine/TestRig.h"

namespace Engine
{
namespace
{

thread_local Status t_lastFailure;

Status Run(std::string_view name, std::initializer_list<Argument> arguments, const std::function<Status()>& body)
{
    try
    {
        const Status injected = CTestRig::Get().NoteCall(name, arguments);
        return injected.Ok() ? body() : injected;
    }
    catch (const std::exception&)
    {
        return Error::NoResources;
    }
}

} // namespace

Status Call(std::string_view name, std::initializer_list<Argument> arguments, const std::function<Status()>& body)
{
    Status status = Run(name, arguments, body);
    if (!status.Ok())
    {
        SetLastFailure(status);
    }
    return status;
}

Status LastFailure()
{
    return t_lastFailure;
}

void SetLastFailure(const Status& failure)
{
    t_lastFailure = failure;
}

void StopAllSessions()
{
    for (const auto& session : CSessionList::Get().All())
    {
        session->Stop();
    }
    CSessionList::Get().Sweep();
}

} // namespace Engine
