#pragma once

#include "Support/Window.h"
#include "bench/Meters.h"
#include "bench/Scenario.h"

#include <quorvid/quorvid.h>

#include <atomic>
#include <functional>

namespace Bench
{

/// Throws unless `code` is QV_OK.
void Check(int code, const char* call);

/// Polls `condition` at that interval. Throws if it does not come true.
void Await(const std::function<bool()>& condition, Clock::duration interval, const char* what);

/// The library's environment, with a login to the device that serves the media folder.
class CEnvironment
{
public:
    CEnvironment();
    ~CEnvironment() { QV_UnInitEnv(); }

    int LoginId() const { return m_iLoginId; }

private:
    int m_iLoginId = -1;
};

/// A play handle without instant replay.
class CPlayer
{
public:
    CPlayer(const CEnvironment& environment, QVPlayType type, Test::CWindow& window);
    ~CPlayer();

    int Handle() const { return m_iHandle; }

    void StartLive(const Clip& clip);
    void StartRecording(const Clip& clip, bool backward);
    void Seek(int second);
    void Stop();

    /// The frame that the window's pixels show.
    int ShownNumber() const;
    /// Returns as soon as they show a frame that `isAwaited`, and answers it.
    int AwaitFrame(const std::function<bool(int number)>& isAwaited) const;

    bool HasPicture() const { return m_bHasPicture; }
    bool HasFinished() const { return m_bHasFinished; }

    /// To be called before the start. It costs a copy of each picture, so no CPU time is measured beside it.
    void CountFrames();
    int ShownFrames() const { return m_iShownFrames; }
    /// Those that were left out between two that were shown.
    int DroppedFrames() const { return m_iDroppedFrames; }

private:
    static void OnStatus(int handle, int status, int type, int code, const char* text, int length, void* user);
    static void OnShown(DISPLAY_INFO_YUV* picture);

    const int m_iLoginId;
    const QVPlayType m_type;
    Test::CWindow& m_window;
    const int m_iHandle;

    // Set by the library's callbacks, and read by the measurement, without a lock.
    std::atomic<bool> m_bHasPicture = false;
    std::atomic<bool> m_bHasFinished = false;
    std::atomic<int> m_iShownFrames = 0;
    std::atomic<int> m_iDroppedFrames = 0;
    int64_t m_iLastShownMs = 0; ///< Only the picture callback touches it.
};

/// A window of the size that all measurements use.
Test::CWindow MakeWindow();

} // namespace Bench
