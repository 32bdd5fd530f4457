"""A host in Python that plays a camera of the device with its callbacks set, and exits as it plays.

Once the interpreter has been finalised, none of its callbacks can be called, so it leaves in one of the two ways that
the library asks of such a host:

- release-at-exit: its own exit hook releases the environment;
- clear-first: it stops its player and clears the player's callbacks, and releases nothing.

Arguments: the way, the library, the device SDK, and the camera's number. The exit code is 0; 1 if a call failed; or 2
if no picture came.
"""

import atexit
import ctypes
import sys
import threading

PICTURE_DEADLINE_S = 60
QV_PLAY_LIVE = 0
QV_MODE_DEVICE = 0


class RealStreamParam(ctypes.Structure):
    _fields_ = [
        ("hHandle", ctypes.c_uint64),
        ("IsSmallEagleEyeAbility", ctypes.c_int32),
        ("eStreamMode", ctypes.c_int32),
        ("pUrl", ctypes.c_char_p),
        ("iUrlLen", ctypes.c_int32),
        ("LoginID", ctypes.c_int32),
        ("noChannel", ctypes.c_uint32),
        ("enumStreamType", ctypes.c_int32),
        ("enumProtocolType", ctypes.c_int32),
        ("szDeviceUserName", ctypes.c_char * 260),
        ("szExtraText", ctypes.c_char * 260),
        ("szSecretKey", ctypes.c_char * 32),
    ]


MsgInfoCallBack = ctypes.CFUNCTYPE(None, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_char_p,
                                   ctypes.c_int, ctypes.c_void_p)
StreamDataCallBack = ctypes.CFUNCTYPE(None, ctypes.c_int, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_uint)
DecDataCallBack = ctypes.CFUNCTYPE(None, ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

pictured = threading.Event()
statuses = []
blocks = []

on_status = MsgInfoCallBack(lambda handle, status, kind, code, text, length, user: statuses.append(status))
on_block = StreamDataCallBack(lambda handle, user, kind, data, size: blocks.append(size))
on_picture = DecDataCallBack(lambda data, size, info, user: pictured.set())


def stop_and_clear(library, handle):
    """Answers whether every call succeeded. Once the setters have returned, none of the callbacks is called again."""
    stopped = library.QV_StopRealPlay(handle)
    library.QV_SetMsgInfoCallBack(handle, None, None)
    answers = [library.QV_SetStreamDataCallBack(handle, None, None), library.QV_SetDecDataCallBack(handle, None, None)]
    return stopped == 0 and answers == [0, 0]


def main():
    way, library, device, camera = sys.argv[1], ctypes.CDLL(sys.argv[2]), ctypes.CDLL(sys.argv[3]), int(sys.argv[4])
    assert ctypes.sizeof(RealStreamParam) == 600 and way in ("release-at-exit", "clear-first")
    if library.QV_InitEnv(0) != 0:
        return 1
    if way == "release-at-exit":
        atexit.register(library.QV_UnInitEnv)
    login = device.LNK_DEV_Login_V30(b"local", b"", b"")
    handle = library.QV_CreateInstance(QV_PLAY_LIVE)
    library.QV_SetMsgInfoCallBack(handle, on_status, None)
    library.QV_SetStreamDataCallBack(handle, on_block, None)
    library.QV_SetDecDataCallBack(handle, on_picture, None)
    request = RealStreamParam(eStreamMode=QV_MODE_DEVICE, LoginID=login, noChannel=camera)
    if library.QV_StartRealPlay(handle, ctypes.byref(request)) != 0:
        return 1
    if not pictured.wait(PICTURE_DEADLINE_S):
        return 2
    if way == "clear-first" and not stop_and_clear(library, handle):
        return 1
    return 0


sys.exit(main())
