#pragma once

#include "Support/Files.h"
#include "Support/Wait.h"

#include <optional>
#include <string>
#include <vector>

namespace Test
{

/// A program, by its path or its name on PATH, and its arguments.
using Command = std::vector<std::string>;

/// A running program with its output kept, in a process group of its own, so that a stop holds until it is undone. It
/// is killed when the object goes, or the thread that started it.
class CChildProcess
{
public:
    /// `environment` holds "NAME=value" entries that take precedence over this process's.
    explicit CChildProcess(const Command& command, const std::vector<std::string>& environment = {});
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    int Id() const { return m_iId; }
    bool IsRunning();
    void Signal(int signal);

    /// The exit code, or 128 plus the signal that ended it. Nothing if it still runs at the deadline.
    std::optional<int> Wait(std::chrono::milliseconds deadline = kDeadline);

    /// What it has written so far to stdout and to stderr.
    std::string Output() const;
    std::string Errors() const;

private:
    CTempFolder m_folder;
    int m_iId = 0;
    std::optional<int> m_exitCode;
};

struct RunResult
{
    int exitCode = -1; ///< -1 if it had to be killed.
    std::string output;
    std::string errors;
};

/// Runs a program to its end.
RunResult RunProgram(const Command& command, const std::vector<std::string>& environment = {});

} // namespace Test
