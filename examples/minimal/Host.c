#include <quorvid/quorvid.h>

#include <stdio.h>
#include <string.h>
#include <xcb/xcb.h>

static void OnStatus(int handle, int status, int type, int code, const char* text, int length, void* user)
{
    (void)user;
    fprintf(stderr, "handle %d: status %d, type %d, code 0x%08x: %.*s\n", handle, status, type, code, length, text);
}

int main(int argc, char** argv)
{
    xcb_connection_t* display = xcb_connect(NULL, NULL);
    if (argc != 2 || xcb_connection_has_error(display) || QV_InitEnv(0) != QV_OK)
    {
        fputs("Usage, with a display: host rtsp://user:password@camera/stream\n", stderr);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
    const xcb_window_t window = xcb_generate_id(display);
    xcb_create_window(display, 0, window, root, 0, 0, 960, 540, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, 0, 0, NULL);
    xcb_request_check(display, xcb_map_window_checked(display, window));

    const int player = QV_CreateInstance(QV_PLAY_LIVE);
    QV_SetMsgInfoCallBack(player, OnStatus, NULL);
    QVRealStreamParam camera = {.hHandle = window, .eStreamMode = QV_MODE_KLS, .pUrl = argv[1]};
    camera.iUrlLen = (int)strlen(argv[1]);
    if (QV_StartRealPlay(player, &camera) == QV_OK)
    {
        getchar(); /* Plays until Enter is pressed. */
    }
    QV_UnInitEnv();
    xcb_disconnect(display);
    return 0;
}
