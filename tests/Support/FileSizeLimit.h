#pragma once

#include <sys/resource.h>

#include <csignal>

namespace Test
{

/// While it lives, no file of the process grows beyond the size.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t size)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        const rlimit limit{size, m_before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_before); }

private:
    rlimit m_before{};
};

} // namespace Test
