/*
 * A host that loads the library itself, plays a camera with it in a window, and closes the library again.
 *
 *   UnloadingHost LIBRARY URL unload   closes the library while the camera plays, without the release, and waits for
 *                                      the blocks that go on coming; then opens it again and releases it.
 *   UnloadingHost LIBRARY URL CYCLES   opens, plays, releases and closes it CYCLES times, and after each cycle prints
 *                                      "descriptors threads mappings", the last those of files.
 *
 * The exit code is 0, 1 when the library refuses, or 2 when the blocks do not come in time.
 */
#define _POSIX_C_SOURCE 200809L

#include <quorvid/quorvid.h>

#include <dirent.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

enum
{
    kBlocksBeforeClose = 10,
    kBlocksAfterClose = 10,
    kDeadlineSeconds = 60,
    kPollMilliseconds = 5,
    kWindowSize = 64
};

typedef struct Library
{
    void* module;
    int (*initEnv)(int);
    int (*unInitEnv)(void);
    int (*createInstance)(int);
    int (*setStreamDataCallBack)(int, StreamDataCallBack, void*);
    int (*startRealPlay)(int, const QVRealStreamParam*);
} Library;

static pthread_mutex_t g_mutex = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t g_blockCame = PTHREAD_COND_INITIALIZER;
static int g_blocks;

static void OnBlock(int handle, void* user, int type, unsigned char* data, unsigned int size)
{
    (void)handle, (void)user, (void)type, (void)data, (void)size;
    pthread_mutex_lock(&g_mutex);
    ++g_blocks;
    pthread_cond_broadcast(&g_blockCame);
    pthread_mutex_unlock(&g_mutex);
}

/* Whether `more` blocks came within the deadline. */
static int WaitForBlocks(int more)
{
    struct timespec deadline;
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += kDeadlineSeconds;
    pthread_mutex_lock(&g_mutex);
    const int wanted = g_blocks + more;
    int timedOut = 0;
    while (g_blocks < wanted && !timedOut)
    {
        timedOut = pthread_cond_timedwait(&g_blockCame, &g_mutex, &deadline) != 0;
    }
    const int came = g_blocks >= wanted;
    pthread_mutex_unlock(&g_mutex);
    return came;
}

static int Open(const char* path, Library* library)
{
    library->module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library->module)
    {
        fprintf(stderr, "%s\n", dlerror());
        return 0;
    }
    *(void**)&library->initEnv = dlsym(library->module, "QV_InitEnv");
    *(void**)&library->unInitEnv = dlsym(library->module, "QV_UnInitEnv");
    *(void**)&library->createInstance = dlsym(library->module, "QV_CreateInstance");
    *(void**)&library->setStreamDataCallBack = dlsym(library->module, "QV_SetStreamDataCallBack");
    *(void**)&library->startRealPlay = dlsym(library->module, "QV_StartRealPlay");
    return library->initEnv && library->unInitEnv && library->createInstance && library->setStreamDataCallBack &&
           library->startRealPlay;
}

/* Starts the environment and the camera, and waits for its first blocks. */
static int Play(const Library* library, xcb_window_t window, const char* url)
{
    QVRealStreamParam camera = {.hHandle = window, .eStreamMode = QV_MODE_KLS, .pUrl = url};
    camera.iUrlLen = (int)strlen(url);
    const int player = library->initEnv(0) == QV_OK ? library->createInstance(QV_PLAY_LIVE) : -1;
    return player > 0 && library->setStreamDataCallBack(player, OnBlock, NULL) == QV_OK &&
           library->startRealPlay(player, &camera) == QV_OK && WaitForBlocks(kBlocksBeforeClose);
}

static int CountEntries(const char* folder)
{
    DIR* entries = opendir(folder);
    int count = 0;
    for (const struct dirent* entry = readdir(entries); entry; entry = readdir(entries))
    {
        count += entry->d_name[0] != '.';
    }
    closedir(entries);
    return count;
}

static int CountDescriptors(void)
{
    return CountEntries("/proc/self/fd") - 1; /* The one that reads them. */
}

static int CountThreads(void)
{
    return CountEntries("/proc/self/task");
}

static int CountFileMappings(void)
{
    FILE* maps = fopen("/proc/self/maps", "r");
    int count = 0;
    char line[4096];
    while (fgets(line, sizeof line, maps))
    {
        count += strchr(line, '/') != NULL;
    }
    fclose(maps);
    return count;
}

/* A thread that has been joined may be counted for a moment longer. */
static void WaitForThreads(int most)
{
    const struct timespec poll = {.tv_nsec = kPollMilliseconds * 1000000L};
    for (int waited = 0; CountThreads() > most && waited < kDeadlineSeconds * 1000; waited += kPollMilliseconds)
    {
        nanosleep(&poll, NULL);
    }
}

/* The camera plays on, in a library that the host has let go. */
static int CloseWhilePlaying(const char* path, xcb_window_t window, const char* url)
{
    Library library;
    if (!Open(path, &library) || !Play(&library, window, url))
    {
        return 1;
    }
    dlclose(library.module);
    if (!WaitForBlocks(kBlocksAfterClose))
    {
        return 2;
    }
    return Open(path, &library) && library.unInitEnv() == QV_OK && dlclose(library.module) == 0 ? 0 : 1;
}

static int Cycle(const char* path, xcb_window_t window, const char* url, int cycles)
{
    int threadsAfterFirst = 0;
    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        Library library;
        if (!Open(path, &library) || !Play(&library, window, url) || library.unInitEnv() != QV_OK ||
            dlclose(library.module) != 0)
        {
            return 1;
        }
        if (cycle == 0)
        {
            threadsAfterFirst = CountThreads();
        }
        WaitForThreads(threadsAfterFirst);
        printf("%d %d %d\n", CountDescriptors(), CountThreads(), CountFileMappings());
        fflush(stdout);
    }
    return 0;
}

int main(int argc, char** argv)
{
    xcb_connection_t* display = xcb_connect(NULL, NULL);
    if (argc != 4 || xcb_connection_has_error(display))
    {
        fputs("Usage, with a display: UnloadingHost LIBRARY URL unload|CYCLES\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
    const xcb_window_t window = xcb_generate_id(display);
    xcb_create_window(display, 0, window, root, 0, 0, kWindowSize, kWindowSize, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, 0, 0,
                      NULL);
    xcb_request_check(display, xcb_map_window_checked(display, window));

    const int result = strcmp(argv[3], "unload") == 0 ? CloseWhilePlaying(argv[1], window, argv[2])
                                                      : Cycle(argv[1], window, argv[2], atoi(argv[3]));
    xcb_disconnect(display);
    return result;
}
