"""A host in Python that plays a camera of the device with its callbacks set, and exits without releasing anything.

The interpreter ends each thread that enters one of its callbacks once it has begun to exit.
Arguments: the library, the device SDK, and the camera's number. The exit code is 0, or 2 if no picture came.
"""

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
# The library may call them until the process has ended, past the interpreter's own end.
for callback in (on_status, on_block, on_picture):
    ctypes.pythonapi.Py_IncRef(ctypes.py_object(callback))


def main():
    library = ctypes.CDLL(sys.argv[1])
    device = ctypes.CDLL(sys.argv[2])
    assert ctypes.sizeof(RealStreamParam) == 600
    if library.QV_InitEnv(0) != 0:
        return 1
    login = device.LNK_DEV_Login_V30(b"local", b"", b"")
    handle = library.QV_CreateInstance(QV_PLAY_LIVE)
    library.QV_SetMsgInfoCallBack(handle, on_status, None)
    library.QV_SetStreamDataCallBack(handle, on_block, None)
    library.QV_SetDecDataCallBack(handle, on_picture, None)
    request = RealStreamParam(eStreamMode=QV_MODE_DEVICE, LoginID=login, noChannel=int(sys.argv[3]))
    if library.QV_StartRealPlay(handle, ctypes.byref(request)) != 0:
        return 1
    return 0 if pictured.wait(PICTURE_DEADLINE_S) else 2


sys.exit(main())
