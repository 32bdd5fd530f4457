// A wall of cameras: the smallest useful host of the library. PrintHelp says how it is called.
//
// It says on stdout what becomes of each tile, and in a tile that fails why; it ends when its window is closed, or on
// SIGTERM or SIGINT.

#include "Cameras.h"
#include "Codes.h"
#include "Grid.h"
#include "Recording.h"

#include <quorvid/quorvid.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/signalfd.h>

/// What the callbacks know of a tile. They outlive the players, whose callbacks read them.
typedef struct Tile
{
    Grid* grid;
    int index;
    char name[256]; ///< What the messages call it.
} Tile;

static Tile g_tiles[kMaxTiles];

static bool Fail(const char* reason)
{
    fprintf(stderr, "wall: %s\n", reason);
    return false;
}

/// Says it on stdout and in the tile, which the library has stopped drawing in.
static void TellFailure(Tile* tile, int code, const char* reason, int length)
{
    printf("%s failed with 0x%08x: %.*s\n", tile->name, (unsigned)code, length, reason);
    char caption[kMaxCaption];
    snprintf(caption, sizeof caption, "%.*s\n(0x%08x)", length, reason, (unsigned)code);
    CaptionTile(tile->grid, tile->index, caption);
}

/// Which end of a recording its last picture lies at, in the direction that it has played or stepped.
static const char* EndOf(int handle, int status)
{
    const bool isBeginning = status == QV_STATUS_STEP_BACK_DECODE_FINISHED ||
                             (status == QV_STATUS_DECODE_FINISHED && QV_IsReversePlay(handle));
    return isBeginning ? "beginning" : "end";
}

// Runs on the library's threads.
static void OnStatus(int handle, int status, int type, int errorCode, const char* text, int length, void* user)
{
    (void)type;
    Tile* tile = user;
    switch (status)
    {
    case QV_STATUS_FIRST_PICTURE:
        printf("%s plays\n", tile->name);
        break;
    case QV_STATUS_STREAM_FAILED:
    case QV_STATUS_STREAM_ABNORMAL:
        TellFailure(tile, errorCode, text, length);
        break;
    case QV_STATUS_DECODE_FINISHED:
    case QV_STATUS_STEP_DECODE_FINISHED:
    case QV_STATUS_STEP_BACK_DECODE_FINISHED:
        printf("%s has reached the %s\n", tile->name, EndOf(handle, status));
        break;
    default:
        break;
    }
}

static void TellRefusal(Tile* tile, int result)
{
    if (result != QV_OK)
    {
        const char* meaning = MeaningOf(result);
        TellFailure(tile, result, meaning, (int)strlen(meaning));
    }
}

static Tile* OpenTile(Grid* grid, int index)
{
    Tile* tile = &g_tiles[index];
    *tile = (Tile){.grid = grid, .index = index};
    return tile;
}

static void NameTile(Tile* tile, const QVRealStreamParam* request)
{
    if (request->pUrl == NULL)
    {
        snprintf(tile->name, sizeof tile->name, "tile %d (camera %u)", tile->index + 1, request->noChannel);
        return;
    }
    const char* loginEnd = strrchr(request->pUrl, '@'); // What comes before it may hold a password.
    snprintf(tile->name, sizeof tile->name, "tile %d (%s)", tile->index + 1,
             loginEnd != NULL ? loginEnd + 1 : request->pUrl);
}

static void StartTile(Tile* tile, const QVRealStreamParam* request)
{
    const int handle = QV_CreateInstance(QV_PLAY_LIVE);
    QV_SetMsgInfoCallBack(handle, OnStatus, tile);
    TellRefusal(tile, QV_StartRealPlay(handle, request));
}

static int RequestUrls(QVRealStreamParam* requests, char** urls)
{
    int count = 0;
    for (; urls[count] != NULL && count < kMaxTiles; ++count)
    {
        requests[count] =
            (QVRealStreamParam){.eStreamMode = QV_MODE_KLS, .pUrl = urls[count], .iUrlLen = (int)strlen(urls[count])};
    }
    return count;
}

static int RequestFolder(QVRealStreamParam* requests)
{
    unsigned cameras[kMaxTiles];
    const int count = ListCameras(cameras, kMaxTiles);
    const int login = LogInToDevice();
    for (int tile = 0; tile < count; ++tile)
    {
        requests[tile] =
            (QVRealStreamParam){.eStreamMode = QV_MODE_DEVICE, .LoginID = login, .noChannel = cameras[tile]};
    }
    return count;
}

/// A descriptor that becomes readable at a signal to end. Call it before any thread starts: they inherit the mask.
static int CatchEndSignals(void)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigprocmask(SIG_BLOCK, &signals, NULL);
    return signalfd(-1, &signals, SFD_CLOEXEC);
}

static void WaitForTheEnd(Grid* grid, int endSignal)
{
    struct pollfd inputs[] = {{.fd = endSignal, .events = POLLIN},
                              {.fd = xcb_get_file_descriptor(grid->connection), .events = POLLIN}};
    while (inputs[0].revents == 0 && HandleGridEvents(grid))
    {
        poll(inputs, sizeof inputs / sizeof *inputs, -1);
    }
}

static bool OpenWall(Grid* grid, char** urls)
{
    QVRealStreamParam requests[kMaxTiles];
    const int count = urls[0] != NULL ? RequestUrls(requests, urls) : RequestFolder(requests);
    if (count == 0)
    {
        return Fail("there are no cameras: put video files named 1.mp4, 2.mp4 ... into $QV_MEDIA_DIR");
    }
    if (!OpenGrid(grid, count))
    {
        return Fail("there is no display");
    }
    printf("window %u has %d tiles\n", grid->window, count);
    for (int index = 0; index < count; ++index)
    {
        requests[index].hHandle = grid->tiles[index];
        Tile* tile = OpenTile(grid, index);
        NameTile(tile, &requests[index]);
        StartTile(tile, &requests[index]);
    }
    return true;
}

static bool OpenRecording(Grid* grid, const char* camera)
{
    if (camera == NULL)
    {
        return Fail("--recording needs the number of a camera");
    }
    if (!OpenGrid(grid, 1))
    {
        return Fail("there is no display");
    }
    printf("window %u has 1 tiles\n", grid->window);
    PrintKeys();
    grid->onKey = PressKey;

    Tile* tile = OpenTile(grid, 0);
    snprintf(tile->name, sizeof tile->name, "tile 1 (recording of camera %s)", camera);
    const int handle = QV_CreateInstance(QV_PLAY_BACK);
    QV_SetMsgInfoCallBack(handle, OnStatus, tile);
    TellRefusal(tile, PlayRecording(handle, (unsigned)atoi(camera), grid->tiles[0]));
    return true;
}

static bool Open(Grid* grid, char** arguments)
{
    if (QV_InitEnv(0) != QV_OK)
    {
        return Fail("the library did not start");
    }
    const bool isRecording = arguments[0] != NULL && strcmp(arguments[0], "--recording") == 0;
    return isRecording ? OpenRecording(grid, arguments[1]) : OpenWall(grid, arguments);
}

static void PrintHelp(void)
{
    puts("wall                    shows the cameras of $QV_MEDIA_DIR\n"
         "wall rtsp://... ...     shows these streams, one tile each\n"
         "wall --recording N      plays the recording of camera N\n");
    PrintKeys();
}

int main(int count, char** arguments)
{
    if (count > 1 && strcmp(arguments[1], "--help") == 0)
    {
        PrintHelp();
        return EXIT_SUCCESS;
    }
    setvbuf(stdout, NULL, _IOLBF, 0);
    const int endSignal = CatchEndSignals();

    Grid grid;
    const bool open = Open(&grid, arguments + 1);
    if (open)
    {
        WaitForTheEnd(&grid, endSignal);
    }

    // This destroys every player, so nothing draws in the windows when they go.
    QV_UnInitEnv();
    if (open)
    {
        CloseGrid(&grid);
    }
    return open ? EXIT_SUCCESS : EXIT_FAILURE;
}
