#pragma once

#include "HostSupport/Host.h"
#include "Support/FrameLabel.h"
#include "Support/Wait.h"
#include "Support/Window.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <iosfwd>
#include <optional>

namespace Test
{

struct Status
{
    int status = 0;
    int type = 0;
    int errorCode = 0;
    std::string text;
};
std::ostream& operator<<(std::ostream& out, const Status& status);

struct Block
{
    int type = 0;
    Bytes bytes;
    std::chrono::steady_clock::time_point arrived; ///< When the callback was given it.
};

/// A picture that a callback of the decoder was given.
struct SeenFrame
{
    int number = kNoFrame;
    int mark = 0;
    int64_t timeMs = 0;
};

/// A play handle with a window, and a record of all that its callbacks were told. Any thread may call it, also from
/// a hook. Every wait is false when the deadline passes.
class CPlayer
{
public:
    /// Throws when there is no handle to be had.
    explicit CPlayer(CHost& host, QVPlayType playType = QV_PLAY_LIVE, int windowWidth = 160, int windowHeight = 120);
    /// Waits for a hook that is running, and destroys the instance unless Destroy has.
    ~CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    int Handle() const { return m_iHandle; }
    CWindow& Window() { return m_window; }

    /// Starts a camera of the device in the window, and answers the call's result.
    int StartLive(int camera, int streamMode = QV_MODE_DEVICE);
    /// The same for any request, whose window is filled in.
    int StartLive(QVRealStreamParam request);
    int Configure(const std::string& json);
    int Destroy();

    // Statuses

    std::vector<Status> Statuses() const;
    std::vector<Status> Statuses(int status) const;
    size_t Count(int status) const { return Statuses(status).size(); }
    /// Waits until that status has come so many times in all, and answers the last of those.
    [[nodiscard]] std::optional<Status> WaitFor(int status, size_t times = 1) const;

    // Blocks

    std::vector<Block> Blocks() const;
    size_t BlockCount() const;
    /// The first head and all data, joined: a file.
    Bytes Stream() const;
    [[nodiscard]] bool WaitForBlocks(size_t count) const;
    /// For streams too large to keep: later blocks are recorded without their bytes.
    void DropBlockBytes();

    // Pictures

    /// Every picture that was played, in order; also one that was not drawn for lack of time.
    std::vector<SeenFrame> DecodedFrames() const;
    std::vector<int> Decoded() const;
    /// The pictures that were drawn, in order.
    std::vector<SeenFrame> ShownFrames() const;
    std::vector<int> Shown() const;
    [[nodiscard]] bool WaitForDecodedCount(size_t count) const;
    /// Wait until the frame with that number is among them.
    [[nodiscard]] bool WaitForDecoded(int number) const;
    [[nodiscard]] bool WaitForShown(int number) const;
    /// Waits until so many more pictures have been drawn, which shows that the play goes on.
    [[nodiscard]] bool WaitForMorePictures(size_t count = 3) const;
    /// The picture callbacks stay with the decoder of one device type: call this once a Dahua stream has begun.
    void WatchPictures();

    /// Empties the record of statuses, blocks and pictures.
    void Forget();

    // Hooks run inside the library's callback, after it has been recorded. They may block, and call the library.

    void OnStatus(std::function<void(const Status&)> hook);
    void OnBlock(std::function<void(const Block&)> hook);
    void OnDecoded(std::function<void(const SeenFrame&)> hook);

private:
    class CRecorder;

    CHost& m_host;
    CWindow m_window;
    const int m_iHandle;
    const std::shared_ptr<CRecorder> m_pRecorder;
    std::atomic<bool> m_bDestroyed = false;
};

} // namespace Test
