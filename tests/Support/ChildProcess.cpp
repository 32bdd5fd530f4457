#include "Support/ChildProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

namespace Test
{
namespace
{

constexpr int kCannotExecute = 127;
constexpr int kSignalBase = 128;
constexpr std::chrono::minutes kLongestRun(4);

/// Becomes the program. Runs between fork and exec, where nothing may allocate or lock.
[[noreturn]] void Execute(char* const* arguments, const char* outputPath, const char* errorsPath)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A group of its own, which this process, in another group, keeps from being orphaned. In the group of the tests'
    // runner, a child that a test has stopped would be sent SIGHUP and SIGCONT, and end, once that group is orphaned:
    // as soon as the shell that started the run exits.
    setpgid(0, 0);
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2(open(outputPath, O_WRONLY | O_CREAT, S_IRUSR | S_IWUSR), STDOUT_FILENO);
    dup2(open(errorsPath, O_WRONLY | O_CREAT, S_IRUSR | S_IWUSR), STDERR_FILENO);
    closefrom(STDERR_FILENO + 1);
    execvp(arguments[0], arguments);
    _exit(kCannotExecute);
}

} // namespace

CChildProcess::CChildProcess(const Command& command, const std::vector<std::string>& environment)
{
    Command words = {"env"};
    words.insert(words.end(), environment.begin(), environment.end());
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> arguments;
    for (std::string& word : words)
    {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);

    const std::string outputPath = m_folder.PathOf("stdout");
    const std::string errorsPath = m_folder.PathOf("stderr");
    m_iId = fork();
    if (m_iId == 0)
    {
        Execute(arguments.data(), outputPath.c_str(), errorsPath.c_str());
    }
    if (m_iId < 0)
    {
        throw std::runtime_error("Cannot start " + command.front());
    }
}

CChildProcess::~CChildProcess()
{
    if (IsRunning())
    {
        kill(m_iId, SIGKILL);
        waitpid(m_iId, nullptr, 0);
    }
}

bool CChildProcess::IsRunning()
{
    int status = 0;
    if (!m_exitCode && waitpid(m_iId, &status, WNOHANG) == m_iId)
    {
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : kSignalBase + WTERMSIG(status);
    }
    return !m_exitCode;
}

void CChildProcess::Signal(int signal)
{
    if (IsRunning())
    {
        kill(m_iId, signal);
    }
}

std::optional<int> CChildProcess::Wait(std::chrono::milliseconds deadline)
{
    return WaitUntil([this] { return !IsRunning(); }, deadline) ? m_exitCode : std::nullopt;
}

std::string CChildProcess::Output() const
{
    return ReadText(m_folder.PathOf("stdout"));
}

std::string CChildProcess::Errors() const
{
    return ReadText(m_folder.PathOf("stderr"));
}

RunResult RunProgram(const Command& command, const std::vector<std::string>& environment)
{
    CChildProcess child(command, environment);
    const int exitCode = child.Wait(kLongestRun).value_or(-1);
    return {exitCode, child.Output(), child.Errors()};
}

} // namespace Test
