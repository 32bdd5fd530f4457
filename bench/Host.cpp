/*
 * Drives the library as a host program does, and turns failures into exceptions through Check and
 * Await. A CEnvironment must exist first, as a CPlayer takes its login from it. The player then
 * starts a live or a recorded clip in a window, and its progress is learnt in two ways: the
 * library's callbacks set atomics on the player, and ShownNumber reads the frame number out of the
 * window's pixels.
 */
#include "bench/Host.h"

#include "Runtime/Module.h"
#include "Support/Wait.h"

#include <quorvid/sdk/vantor.h>

#include <cstdio>
#include <stdexcept>
#include <thread>

namespace Bench
{
namespace
{

constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 270;
constexpr std::chrono::microseconds kPixelPollInterval(200);
constexpr int kFrameIntervalMs = 1000 / kFrameRate;

/// A recording without a creation time begins at this midnight.
void WriteTime(char (&text)[QV_TIME_SIZE], int second)
{
    // Only the seconds vary, so `second` must lie between 0 and 59; 7 gives a time that ends in
    // 00:00:07.000+00:00.
    std::snprintf(text, sizeof(text), "2024-01-01T00:00:%02d.000+00:00", second);
}

} // namespace

void Check(int code, const char* call)
{
    if (code != QV_OK)
    {
        throw std::runtime_error(std::string(call) + " has answered " + std::to_string(code));
    }
}

// Asks the condition before it looks at the clock, so one that is already true costs no sleep, and
// one that comes true in the last sleep still counts.
void Await(const std::function<bool()>& condition, Clock::duration interval, const char* what)
{
    for (const Clock::time_point deadline = Clock::now() + Test::kDeadline; !condition();)
    {
        if (Clock::now() > deadline)
        {
            throw std::runtime_error(std::string("Waited in vain for ") + what);
        }
        std::this_thread::sleep_for(interval);
    }
}

CEnvironment::CEnvironment()
{
    Check(QV_InitEnv(0), "QV_InitEnv");
    void* const sdk = XRT_LoadDSo(XRT_GetOwnModuleFolder() + "/Vantor_SDK/libVantorSDK.so");
    const auto login = reinterpret_cast<decltype(&LNK_DEV_Login_V30)>(XRT_GetDsoSym(sdk, "LNK_DEV_Login_V30"));
    // A null symbol takes the same way out as a refused login.
    m_iLoginId = login != nullptr ? login("local", "", "") : -1;
    if (m_iLoginId < 0)
    {
        throw std::runtime_error("The device has refused the login.");
    }
}

// Registers `this` with the library, so the player must stay at its address until the destructor
// has withdrawn the status callback.
CPlayer::CPlayer(const CEnvironment& environment, QVPlayType type, Test::CWindow& window)
    : m_iLoginId(environment.LoginId()), m_type(type), m_window(window), m_iHandle(QV_CreateInstance(type))
{
    Check(QV_SetInstantEnable(m_iHandle, type, 0), "QV_SetInstantEnable");
    QV_SetMsgInfoCallBack(m_iHandle, &OnStatus, this);
}

CPlayer::~CPlayer()
{
    // Stop ignores the library's answer, so a player that was stopped before does not throw here.
    // The status callback is withdrawn before its handle is destroyed.
    Stop();
    QV_SetMsgInfoCallBack(m_iHandle, nullptr, nullptr);
    QV_DestroyInstance(m_iHandle);
}

void CPlayer::StartLive(const Clip& clip)
{
    const QVRealStreamParam request{.hHandle = m_window.Id(),
                                    .eStreamMode = QV_MODE_DEVICE,
                                    .LoginID = m_iLoginId,
                                    .noChannel = static_cast<uint32_t>(clip.camera)};
    Check(QV_StartRealPlay(m_iHandle, &request), "QV_StartRealPlay");
}

void CPlayer::StartRecording(const Clip& clip, bool backward)
{
    QVBackStreamParam request{.hHandle = m_window.Id(),
                              .LoginID = m_iLoginId,
                              .noChannel = static_cast<uint32_t>(clip.camera),
                              .eStreamMode = QV_MODE_DEVICE,
                              .bReverse = backward ? 1 : 0,
                              .IsClearDecoderBuffer = 1,
                              .IsCheckDecoderFinish = 1};
    WriteTime(request.pBeginTime, 0);
    WriteTime(request.pEndTime, clip.seconds);
    Check(QV_StartPlayBackEx(m_iHandle, &request), "QV_StartPlayBackEx");
}

void CPlayer::Seek(int second)
{
    SeekTimeParam request{};
    WriteTime(request.pBeginTime, second);
    Check(QV_SeekByTime_V20(m_iHandle, &request), "QV_SeekByTime_V20");
}

void CPlayer::Stop()
{
    m_type == QV_PLAY_BACK ? QV_StopPlayBack(m_iHandle) : QV_StopRealPlay(m_iHandle);
}

int CPlayer::ShownNumber() const
{
    return Test::ReadLabel(m_window.GrabCorner(kWindowWidth / kLabelShare, kWindowHeight / kLabelShare)).number;
}

int CPlayer::AwaitFrame(const std::function<bool(int number)>& isAwaited) const
{
    int number = Test::kNoFrame;
    const auto shows = [&] {
        number = ShownNumber();
        return number != Test::kNoFrame && isAwaited(number);
    };
    Await(shows, kPixelPollInterval, "a frame");
    // This is the number that the condition accepted, not a fresh reading, which might be a later
    // frame.
    return number;
}

void CPlayer::CountFrames()
{
    Check(QV_SetDisplayCallBackYUV(m_iHandle, &OnShown, 1, this), "QV_SetDisplayCallBackYUV");
}

// The flags are set and never cleared, so they tell only of a handle's first start.
void CPlayer::OnStatus(int /*handle*/, int status, int /*type*/, int /*code*/, const char* /*text*/, int /*length*/,
                       void* user)
{
    if (status == QV_STATUS_FIRST_PICTURE)
    {
        static_cast<CPlayer*>(user)->m_bHasPicture = true;
    }
    else if (status == QV_STATUS_DECODE_FINISHED)
    {
        static_cast<CPlayer*>(user)->m_bHasFinished = true;
    }
}

void CPlayer::OnShown(DISPLAY_INFO_YUV* picture)
{
    CPlayer& self = *static_cast<CPlayer*>(picture->pUser);
    if (self.m_iShownFrames++ > 0)
    {
        // The gap is absolute, since backward play runs to earlier times. At 25 frames a second
        // the interval is 40 ms, so a gap of 120 ms is 3 intervals and counts as 2 dropped frames,
        // while 40 ms counts as none.
        const auto gapMs = static_cast<int>(std::abs(picture->llTime - self.m_iLastShownMs));
        self.m_iDroppedFrames += std::max(gapMs / kFrameIntervalMs - 1, 0);
    }
    self.m_iLastShownMs = picture->llTime;
}

Test::CWindow MakeWindow()
{
    return Test::CWindow(kWindowWidth, kWindowHeight);
}

} // namespace Bench
