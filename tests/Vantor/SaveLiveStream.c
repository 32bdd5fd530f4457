/* SaveLiveStream <channel> <blocks> <file>: saves the first blocks of a live stream. */
#define _POSIX_C_SOURCE 200809L

#include "quorvid/sdk/vantor.h"

#include <semaphore.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct Recorder
{
    FILE* file;
    int blocksLeft;
    sem_t done;
} Recorder;

static void OnBlock(int32_t handle, uint32_t type, uint8_t* bytes, uint32_t size, void* user)
{
    Recorder* recorder = user;
    (void)handle;
    (void)type;
    if (recorder->blocksLeft > 0 && fwrite(bytes, size, 1, recorder->file) == 1 && --recorder->blocksLeft == 0)
    {
        sem_post(&recorder->done);
    }
}

int main(int argc, char** argv)
{
    if (argc != 4 || !LNK_DEV_Init())
    {
        return EXIT_FAILURE;
    }
    Recorder recorder = {.file = fopen(argv[3], "wb"), .blocksLeft = atoi(argv[2])};
    sem_init(&recorder.done, 0, 0);

    const LNK_DEV_LIVE_REQUEST request = {.lChannel = atoi(argv[1])};
    const int32_t login = LNK_DEV_Login_V30("local", "", "");
    const int32_t stream = LNK_DEV_RealPlay_V40(login, &request, OnBlock, &recorder);
    if (stream == LNK_DEV_INVALID_HANDLE)
    {
        return (int)LNK_DEV_GetLastError();
    }
    sem_wait(&recorder.done);
    const int isClosed = LNK_DEV_StopRealPlay(stream) && LNK_DEV_Logout(login) && LNK_DEV_Cleanup();
    return isClosed && fclose(recorder.file) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
