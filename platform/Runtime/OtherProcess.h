#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class XRT_Descriptor;

/// Another process. It is held by a descriptor and not by its id, so a later process with that id is never mistaken
/// for it. An `int` result is 0 or the system's error number.
class XRT_OtherProcess
{
public:
    XRT_OtherProcess();
    ~XRT_OtherProcess();

    /// Starts the program `arguments[0]`, with no shell and with none of our descriptors or signal settings.
    [[nodiscard]] int Start(const std::vector<std::string>& arguments);
    /// Takes hold of a process that is running.
    [[nodiscard]] int Open(int processId);

    [[nodiscard]] int Terminate() const;
    /// True when the process has ended, or none is held. A child that has ended is reaped.
    bool WaitForEnd(std::chrono::milliseconds timeout) const;

    /// -1 while none is held.
    int Id() const { return m_iId; }

private:
    std::unique_ptr<XRT_Descriptor> m_pDescriptor;
    int m_iId = -1;
};
