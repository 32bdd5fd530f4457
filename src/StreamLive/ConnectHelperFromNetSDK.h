#pragma once

// The device SDK's calls for live video. After a failure the thread's last error says why.

#include "Common/LogContext.h"
#include "StreamLive/TackStreamBehavior.h"
#include "quorvid/sdk/vantor.h"

namespace PreviewLogical
{

class CConnectHelperFromNetSDK
{
public:
    /// Answers the stream's handle, or -1. Its blocks begin with SetCallBack.
    static int StartTackStream(int userId, const LNK_DEV_LIVE_REQUEST& request, const LogContext& log);
    static bool StopTackStream(int handle);

    /// These two serve a zero channel too.
    static bool SetCallBack(int handle, LNK_DEV_DataCallBack callBack, void* user);
    static bool ResetCallBack(int handle);

    static bool GetVideoEffect(int handle, VideoEffect& effect);
    static bool SetVideoEffect(int handle, const VideoEffect& effect);
    /// Waits for the device's answer.
    static bool MakeKeyFrame(int userId, const LNK_DEV_KEY_FRAME_REQUEST& request, const LogContext& log);
};

class CZeroChanRealStreamFromNetSDK
{
public:
    /// Answers the stream's handle, or -1.
    static int StartTackStream(int userId, const LNK_DEV_ZERO_REQUEST& request, void* user);
    static bool StopTackStream(int handle);
};

} // namespace PreviewLogical
