#pragma once

#include "Runtime/OtherProcess.h"

#include <chrono>
#include <string>
#include <vector>

namespace LQM_PROCESS
{

/// One run of the link tool. After `LqmInit` any thread may call it.
class CLqmProcessMgr
{
public:
    CLqmProcessMgr(std::vector<std::string> arguments, std::string startedBy);
    ~CLqmProcessMgr() { LqmUninit(); }

    /// Starts the tool. A failure is only logged: its requests then fail.
    void LqmInit();
    /// Terminates the tool and reaps it.
    void LqmUninit() const;

    /// Waits a moment if the tool runs and is so young that it may not listen yet. False otherwise.
    bool WaitWhileStarting() const;

    /// For the log.
    std::string CommandLine() const;

private:
    const std::vector<std::string> m_vArguments;
    const std::string m_strStartedBy;
    XRT_OtherProcess m_process;
    std::chrono::steady_clock::time_point m_tStarted;
};

} // namespace LQM_PROCESS
