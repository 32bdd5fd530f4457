#pragma once

#include "Common/PlayCtrlOwner.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Recording.h"
#include "Support/Wait.h"
#include "Support/Window.h"
#include "quorvid/codes.h"

#include <functional>
#include <mutex>
#include <optional>

namespace Test
{

/// Hands the decoder's `method` with `arguments` to a play control, as the player hands on a display call.
template <typename Method, typename... Arguments>
int Display(const PlayModule::CPlayCtrl& ctrl, Method method, Arguments&&... arguments)
{
    return ctrl.Display(OperationOf("Display", method, arguments...));
}

/// A play control in a window, with a record of all that it shows and says.
class CViewer : private CPlayCtrlOwner
{
public:
    struct Status
    {
        int status = 0;
        int code = 0;
        std::string text;
        int streamId = 0;
        EndMode endMode; ///< Of an end.
    };

    CViewer();
    ~CViewer() override { ctrl.DeletePlayStream(); }

    /// Starts with `param`, which at first is a recorded stream in `window`.
    int Start(const Bytes& head = StreamHead());
    /// Starts, and plays without waiting for the clock, so that every picture is drawn.
    void StartAtOnce();
    void StartPaused();

    void Feed(const Bytes& bytes, size_t blockSize = 1 << 20);
    void End(int streamId = 0);
    /// What a player does at a seek, before the new data comes.
    void Seek(int64_t timeMs);
    /// What it does at a turn that it serves from its buffer.
    void Turn(bool backward);
    /// Answers the frame that the window shows afterwards.
    int Step();

    /// The frames in the window after each drawing.
    std::vector<int> Shown() const;
    /// The frames that the decoded-data callback has got.
    std::vector<int> Played() const;
    int LastShown() const;
    std::vector<Status> Statuses(int status) const;
    size_t Count(int status) const { return Statuses(status).size(); }
    std::vector<int> StatusOrder() const;
    void Forget();

    [[nodiscard]] bool WaitFor(int status, size_t count = 1) const;
    [[nodiscard]] bool WaitForShown(int number) const;
    /// Whether it comes to show that frame, and stays there.
    [[nodiscard]] bool Holds(int number) const;

    CWindow window;
    PlayModule::CPlayCtrl ctrl;
    FRAMIX::PlayStreamParam param;

    // To be set before the start.
    std::function<void(const DISPLAY_INFO_YUV&)> onShown;
    std::function<void(const FRAME_INFO&, int size)> onPlayed;
    std::function<void(int status)> onStatus;

private:
    void GetLogInfo(LogContext& /*context*/) const override {}
    void CallBackErrorInfo(int type, int status, int errorCode, std::string text, int streamId) override;
    void CallBackEnd(int type, int status, std::string text, int streamId, EndMode mode) override;
    void Record(Status status);
    static void OnPlayed(const char* data, int size, FRAME_INFO* info, void* user);
    static void OnShown(DISPLAY_INFO_YUV* info);

    mutable std::mutex m_mtxRecord;
    std::vector<int> m_vShown;
    std::vector<int> m_vPlayed;
    std::vector<Status> m_vStatuses;
};

std::vector<int> operator+(std::vector<int> first, const std::vector<int>& second);

} // namespace Test
