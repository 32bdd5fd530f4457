#include "Runtime/OtherProcess.h"

#include "Runtime/Descriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <cerrno>

namespace
{

/// How a child is set up: with /dev/null as its only descriptors, and with every signal as a fresh process has it.
struct CleanStart
{
    CleanStart()
    {
        posix_spawn_file_actions_init(&files);
        for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        {
            posix_spawn_file_actions_addopen(&files, standard, "/dev/null", O_RDWR, 0);
        }
        posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

        sigset_t signals;
        posix_spawnattr_init(&attributes);
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }

    ~CleanStart()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
    }

    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
};

} // namespace

XRT_OtherProcess::XRT_OtherProcess() = default;

XRT_OtherProcess::~XRT_OtherProcess() = default;

int XRT_OtherProcess::Start(const std::vector<std::string>& arguments)
{
    std::vector<char*> list;
    list.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
    {
        list.push_back(const_cast<char*>(argument.c_str()));
    }
    list.push_back(nullptr);

    const CleanStart setup;
    pid_t id = 0;
    if (const int error = posix_spawn(&id, list.front(), &setup.files, &setup.attributes, list.data(), environ))
    {
        return error;
    }
    const int error = Open(id);
    if (error != 0 && error != ESRCH)
    {
        // A child that cannot be held could never be ended.
        kill(id, SIGKILL);
        waitpid(id, nullptr, 0);
    }
    return error;
}

int XRT_OtherProcess::Open(int processId)
{
    const long descriptor = syscall(SYS_pidfd_open, processId, 0);
    if (descriptor < 0)
    {
        return errno;
    }
    m_pDescriptor = std::make_unique<XRT_Descriptor>(descriptor);
    m_iId = processId;
    return 0;
}

int XRT_OtherProcess::Terminate() const
{
    if (WaitForEnd({}))
    {
        return 0;
    }
    return syscall(SYS_pidfd_send_signal, m_pDescriptor->Get(), SIGKILL, nullptr, 0) == 0 || errno == ESRCH ? 0 : errno;
}

bool XRT_OtherProcess::WaitForEnd(std::chrono::milliseconds timeout) const
{
    if (!m_pDescriptor)
    {
        return true;
    }
    pollfd end{m_pDescriptor->Get(), POLLIN, 0};
    if (TEMP_FAILURE_RETRY(poll(&end, 1, static_cast<int>(timeout.count()))) <= 0)
    {
        return false;
    }
    siginfo_t ignored;
    waitid(P_PIDFD, static_cast<id_t>(end.fd), &ignored, WEXITED | WNOHANG);
    return true;
}
