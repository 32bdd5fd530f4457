/*
 * Starts playback of a camera's recording and turns key presses into player commands.
 * PlayRecording stores the handle that the key actions share, so it has to run before PressKey.
 * PressKey looks the key up in a table, runs its action and hands the result to Report, which asks
 * the player for its new state and prints it.
 */
#include "Recording.h"

#include "Cameras.h"
#include "Codes.h"

#include <quorvid/quorvid.h>

#include <stdbool.h>
#include <stdio.h>
#include <time.h>

enum
{
    kSeekSeconds = 5,

    kKeyLeft = 0xFF51,
    kKeyUp = 0xFF52,
    kKeyRight = 0xFF53,
    kKeyDown = 0xFF54
};

// The wall does not know when a recording was made, so it asks for all there is.
#define EARLIEST_TIME "20000101T000000Z"
#define LATEST_TIME "20600101T000000Z"

static int g_handle = -1;
/// In frame mode the player keeps the direction that it plays in, so the wall remembers which way it stepped.
static bool g_steppedBack = false;

static int PauseOrResume(void)
{
    // In frame mode the key leaves that mode instead of toggling the pause, so the pause state is
    // asked for only outside it.
    return QV_IsFrame(g_handle) ? QV_FrameEx(g_handle, 0, QV_FRAME_LEAVE, QV_FRAME_EXIT_AS_BEFORE)
                                : QV_Pause(g_handle, !QV_IsPause(g_handle));
}

static int Faster(void)
{
    return QV_Fast(g_handle);
}

static int Slower(void)
{
    return QV_Slow(g_handle);
}

static int Normal(void)
{
    return QV_Normal(g_handle);
}

static int Step(bool back)
{
    const int result = QV_Frame(g_handle, back ? 1 : 0);
    // A refused step keeps the old direction, so Report goes on naming the way of the last step
    // that worked.
    g_steppedBack = result == QV_OK ? back : g_steppedBack;
    return result;
}

static int StepForward(void)
{
    return Step(false);
}

static int StepBack(void)
{
    return Step(true);
}

// Seeks relative to the time of the picture shown, in whole seconds. The division drops the
// milliseconds: from 12900 ms, five seconds forward gives 12 + 5 = 17 s, a move of 4.1 s, and five
// back gives 7 s, a move of 5.9 s.
static int SeekBy(int seconds)
{
    const int64_t shownMs = QV_GetOSDTimeEx(g_handle);
    if (shownMs < 0)
    {
        return QV_ERR_NOT_PLAYING;
    }
    const time_t target = shownMs / 1000 + seconds;
    struct tm clock;
    SeekTimeParam seek = {0};
    // The text is UTC in the same form as EARLIEST_TIME.
    strftime(seek.pBeginTime, sizeof seek.pBeginTime, "%Y%m%dT%H%M%SZ", gmtime_r(&target, &clock));
    return QV_SeekByTime_V20(g_handle, &seek);
}

static int SeekForward(void)
{
    return SeekBy(kSeekSeconds);
}

static int SeekBack(void)
{
    return SeekBy(-kSeekSeconds);
}

static int Reverse(void)
{
    const ChangeParamV20 change = {.iMode = QV_IsReversePlay(g_handle) ? QV_PLAY_MODE_FORWARD : QV_PLAY_MODE_BACKWARD,
                                   .pSeekTime = EARLIEST_TIME};
    return QV_ChangeModeV20(g_handle, &change);
}

// PressKey and PrintKeys both walk this table, so a new row adds a key and its help together.
// Printable keys are matched by their character code, which X11 uses as their keysym.
static const struct
{
    xcb_keysym_t key;
    const char* name;
    const char* help;
    int (*action)(void);
} kKeys[] = {
    {' ', "space", "pause, or play on", PauseOrResume},
    {kKeyUp, "up", "twice as fast", Faster},
    {kKeyDown, "down", "half as fast", Slower},
    {'n', "n", "normal speed", Normal},
    {'.', ".", "one frame forward", StepForward},
    {',', ",", "one frame back", StepBack},
    {kKeyRight, "right", "five seconds forward", SeekForward},
    {kKeyLeft, "left", "five seconds back", SeekBack},
    {'r', "r", "reverse the direction", Reverse},
};

int PlayRecording(int handle, unsigned camera, xcb_window_t window)
{
    // A seek to before the recording would else be taken for an error of the device's clock.
    static const char kSettings[] = "{\"generalconfig\": {\"SetTimeCorrection\": 0}}";
    // The length leaves out the terminating zero.
    QV_SetGeneralConfig(handle, kSettings, sizeof kSettings - 1);

    g_handle = handle;
    const QVBackStreamParam request = {.hHandle = window,
                                       .eStreamMode = QV_MODE_DEVICE,
                                       .LoginID = LogInToDevice(),
                                       .noChannel = camera,
                                       .pBeginTime = EARLIEST_TIME,
                                       .pEndTime = LATEST_TIME,
                                       .IsClearDecoderBuffer = 1,
                                       .IsCheckDecoderFinish = 1};
    return QV_StartPlayBackEx(handle, &request);
}

static void Report(const char* key, int result)
{
    int speed = 0;
    // The speed query reuses result, so a failure of either the action or the query is printed
    // below.
    if (result != QV_OK || (result = QV_GetPlaySpeed(g_handle, &speed)) != QV_OK)
    {
        printf("%s -> refused with 0x%08x: %s\n", key, (unsigned)result, MeaningOf(result));
        return;
    }
    const bool isStepping = QV_IsFrame(g_handle);
    const bool isBackward = isStepping ? g_steppedBack : QV_IsReversePlay(g_handle);
    const char* state = isStepping ? "stepping" : QV_IsPause(g_handle) ? "paused" : "playing";
    // The speed is a power of two: 2 prints 4, 0 prints 1 and -1 prints 0.5. The division makes
    // the whole conditional a double, as %g requires.
    printf("%s -> %s, %s, %g times as fast\n", key, state, isBackward ? "backward" : "forward",
           speed < 0 ? 1.0 / (1 << -speed) : 1 << speed);
}

void PressKey(xcb_keysym_t key)
{
    for (size_t row = 0; row < sizeof kKeys / sizeof *kKeys; ++row)
    {
        // A key without a row does nothing and prints nothing.
        if (kKeys[row].key == key)
        {
            Report(kKeys[row].name, kKeys[row].action());
        }
    }
}

void PrintKeys(void)
{
    puts("The keys of a recording:");
    for (size_t row = 0; row < sizeof kKeys / sizeof *kKeys; ++row)
    {
        printf("  %-7s%s\n", kKeys[row].name, kKeys[row].help);
    }
}
