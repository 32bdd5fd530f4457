#include "LinkQuality/LqmProcessMgr.h"

#include "Base/Log.h"
#include "Runtime/Process.h"
#include "quorvid/codes.h"

namespace LQM_PROCESS
{
namespace
{

constexpr std::chrono::seconds kLongestStart{10};
constexpr std::chrono::milliseconds kStartPoll{20};
constexpr std::chrono::seconds kLongestEnd{10};

} // namespace

CLqmProcessMgr::CLqmProcessMgr(std::vector<std::string> arguments, std::string startedBy)
    : m_vArguments(std::move(arguments)), m_strStartedBy(std::move(startedBy))
{}

void CLqmProcessMgr::LqmInit()
{
    if (!m_process.WaitForEnd({}))
    {
        return;
    }
    LOG_INFO("[Path=%s] Init lqm process begin", CommandLine().c_str());
    m_tStarted = std::chrono::steady_clock::now();
    if (const int error = m_process.Start(m_vArguments))
    {
        LOG_WARN(QV_ERR_UNSUPPORTED, "[error=%d] Init lqm process fail.", error);
        return;
    }
    LOG_INFO(" lqm started by [%s] !", m_strStartedBy.c_str());
}

void CLqmProcessMgr::LqmUninit() const
{
    if (const int error = m_process.Terminate())
    {
        LOG_WARN(QV_ERR_NO_RESOURCES, "[pid=%d,error=%d] exit lqm process failed.", m_process.Id(), error);
    }
    else if (!m_process.WaitForEnd(kLongestEnd))
    {
        LOG_WARN(QV_ERR_NO_RESOURCES, "[pid=%d,error=%d]Error waiting for process exit.", m_process.Id(),
                 XRT_GetSystemLastError());
    }
}

bool CLqmProcessMgr::WaitWhileStarting() const
{
    return std::chrono::steady_clock::now() - m_tStarted < kLongestStart && !m_process.WaitForEnd(kStartPoll);
}

std::string CLqmProcessMgr::CommandLine() const
{
    std::string line;
    for (const std::string& argument : m_vArguments)
    {
        line += line.empty() ? '"' + argument + '"' : ' ' + argument;
    }
    return line;
}

} // namespace LQM_PROCESS
