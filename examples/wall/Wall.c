// A wall of cameras: the smallest useful host of the library. PrintHelp says how it is called.
//
// It says on stdout what becomes of each tile, and ends when its window is closed, or on SIGTERM or SIGINT.

#include "Cameras.h"
#include "Grid.h"
#include "Recording.h"

#include <quorvid/quorvid.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/signalfd.h>

/// What the messages call each tile. They outlive the players, whose callbacks read them.
static char g_names[kMaxTiles][256];

static bool Fail(const char* reason)
{
    fprintf(stderr, "wall: %s\n", reason);
    return false;
}

// Runs on the library's threads.
static void OnStatus(int handle, int status, int type, int errorCode, const char* text, int length, void* user)
{
    (void)handle;
    (void)type;
    const char* name = user;
    if (status == QV_STATUS_FIRST_PICTURE)
    {
        printf("%s plays\n", name);
    }
    else if (status == QV_STATUS_STREAM_FAILED || status == QV_STATUS_STREAM_ABNORMAL)
    {
        printf("%s failed with 0x%08x: %.*s\n", name, (unsigned)errorCode, length, text);
    }
}

static char* NameTile(int tile, const QVRealStreamParam* request)
{
    char* name = g_names[tile];
    if (request->pUrl == NULL)
    {
        snprintf(name, sizeof *g_names, "tile %d (camera %u)", tile + 1, request->noChannel);
        return name;
    }
    const char* loginEnd = strrchr(request->pUrl, '@'); // What comes before it may hold a password.
    snprintf(name, sizeof *g_names, "tile %d (%s)", tile + 1, loginEnd != NULL ? loginEnd + 1 : request->pUrl);
    return name;
}

static void StartTile(char* name, const QVRealStreamParam* request)
{
    const int handle = QV_CreateInstance(QV_PLAY_LIVE);
    QV_SetMsgInfoCallBack(handle, OnStatus, name);
    const int result = QV_StartRealPlay(handle, request);
    if (result != QV_OK)
    {
        printf("%s failed with 0x%08x\n", name, (unsigned)result);
    }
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
    for (int tile = 0; tile < count; ++tile)
    {
        requests[tile].hHandle = grid->tiles[tile];
        StartTile(NameTile(tile, &requests[tile]), &requests[tile]);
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

    const int handle = QV_CreateInstance(QV_PLAY_BACK);
    snprintf(g_names[0], sizeof *g_names, "tile 1 (recording of camera %s)", camera);
    QV_SetMsgInfoCallBack(handle, OnStatus, g_names[0]);
    const int result = PlayRecording(handle, (unsigned)atoi(camera), grid->tiles[0]);
    if (result != QV_OK)
    {
        printf("%s failed with 0x%08x\n", g_names[0], (unsigned)result);
    }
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
