#pragma once

#include "Support/FrameLabel.h"
#include "Support/Picture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace Test
{

/// A black window on $DISPLAY. It keeps its pixels while the windows of other tests cover it, and its ID names no
/// other program's window while this process runs, also once the window is gone.
/// Each call has taken effect in the X server when it returns, and any thread may make it.
class CWindow
{
public:
    /// Throws if there is no display.
    explicit CWindow(int width = 160, int height = 120);
    ~CWindow();
    CWindow(CWindow&& other) noexcept;
    CWindow& operator=(CWindow&&) = delete;

    /// What a host passes as the window handle.
    uint64_t Id() const { return m_uId; }

    void Resize(int width, int height);

    /// Blackens the window and asks whoever draws in it to do so again.
    void Expose();

    /// Takes the window away from under whoever draws in it.
    void Destroy();

    /// Its pixels; empty once it is destroyed.
    Picture Grab() const;
    /// Those of its top left corner, which is quicker.
    Picture GrabCorner(int width, int height) const;

    FrameLabel ShownLabel() const { return ReadLabel(Grab()); }
    int ShownNumber() const { return ShownLabel().number; }

    /// Waits until the window shows that frame. Polling can miss a frame that does not stay: for a running
    /// picture use `WaitForAtLeast`.
    [[nodiscard]] bool WaitForNumber(int number) const;
    [[nodiscard]] bool WaitForAtLeast(int number) const;

    /// Waits until the window shows any frame of the camera with that mark.
    [[nodiscard]] bool WaitForMark(int mark) const;

    /// The frames that polling sees, each once, up to `last`, which must stay, or up to the deadline.
    std::vector<int> WatchUntil(int last) const;

    /// The next `count` frames that polling sees, beginning with the present one; fewer at the deadline.
    std::vector<int> WatchFrames(size_t count) const;

private:
    /// Says what the window shows, and keeps its picture beside the library's log: false, for a failed wait.
    bool KeepPicture(const std::string& why) const;

    xcb_connection_t* m_pConnection; ///< Shared by the process's windows on that display.
    uint32_t m_uId = 0;              ///< 0 once it has been moved.
};

/// The pixels of any window on $DISPLAY, such as another program's. Empty if there is no such window.
Picture GrabWindow(uint64_t id);

} // namespace Test
