/*
 * The guide's recording, played with the guide's own lines: the login and the request of docs/hosts.md, which the test
 * writes beside this file in the order of the page. It exits 0 once the recording has played to its end.
 */
#include <quorvid/quorvid.h>

#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <string.h>
#include <time.h>

enum
{
    kLongestPlaySeconds = 60
};

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t g_ended = PTHREAD_COND_INITIALIZER;
static int g_iEnd = -1;

static void OnStatus(int handle, int status, int type, int code, const char* text, int length, void* user)
{
    (void)handle, (void)type, (void)code, (void)text, (void)length, (void)user;
    if (status == QV_STATUS_STREAM_FAILED || status == QV_STATUS_DECODE_FINISHED)
    {
        pthread_mutex_lock(&g_lock);
        g_iEnd = status;
        pthread_cond_signal(&g_ended);
        pthread_mutex_unlock(&g_lock);
    }
}

/* The status that ended the play, or -1 if none came in time. */
static int WaitForTheEnd(void)
{
    struct timespec deadline;
    timespec_get(&deadline, TIME_UTC);
    deadline.tv_sec += kLongestPlaySeconds;
    pthread_mutex_lock(&g_lock);
    int waited = 0;
    while (g_iEnd == -1 && waited == 0)
    {
        waited = pthread_cond_timedwait(&g_ended, &g_lock, &deadline);
    }
    const int end = g_iEnd;
    pthread_mutex_unlock(&g_lock);
    return end;
}

int main(void)
{
    if (QV_InitEnv(0) != QV_OK)
    {
        return 1;
    }
    const QVWindow window = 0;
    const int player = QV_CreateInstance(QV_PLAY_BACK);
    QV_SetMsgInfoCallBack(player, OnStatus, NULL);
#include "hosts-1.c"
#include "hosts-2.c"
    const int end = result == QV_OK ? WaitForTheEnd() : -1;
    QV_UnInitEnv();
    return end == QV_STATUS_DECODE_FINISHED ? 0 : 1;
}
