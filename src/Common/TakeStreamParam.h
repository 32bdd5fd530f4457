#pragma once

// The records from which the recorded sources are built. A source keeps a copy of its own.

#include "Common/LogContext.h"
#include "Common/Records.h"
#include "Common/RequestDefaults.h"
#include "Common/StreamDataCallback.h"
#include "quorvid/types.h"

#include <array>
#include <cstdint>
#include <string>

/// What all families have in common.
struct TakeStreamParam
{
    PlaybackLogical::CStreamDataCallback* pFuncCallBack = nullptr;
    std::int64_t tBeginTime = -1; ///< In seconds, as DVRTime2TimeT gives them; -1 when not given.
    std::int64_t tEndTime = -1;
    bool bReverseStream = false;
    bool bEnablePlayConvert = false; ///< The device is to convert the stream to the next three values.
    std::uint8_t byResolution = 255;
    int dwVideoBitrate = -2;
    int dwVideoFrameRate = -2;
    LogContext stLogContext;
    int bSmootchSwitchMode = 0; ///< For cloud pictures.
    int DualPicStreamType = 0;  ///< For cloud pictures.
    StreamOperateParam stOperateParam;
    int iStreamID = 0;
};

enum class TakeMode : int
{
    Play = 0,
    Download = 1,
};

/// For the device's two sources, Rivlet, HTTP and Dahua.
struct DeviceTakeStreamParam : TakeStreamParam
{
    TakeMode enumMode = TakeMode::Play;
    std::string strURL;             ///< For Dahua, the login handle in decimal.
    std::string strDeviceLoginName; ///< A secret.
    std::string strDevicePassword;  ///< A secret.
    bool bTokenEnable = false;
    std::string strToken; ///< A secret.
    std::string strBeginTime;
    std::string strEndTime;
    int iTaskSpeed = 1;
    int iRtspTimeout = -1;
    int userID = -1;
    std::array<char, 32> byID{}; ///< Names the stream in place of the channel, unless it is empty. It may be full.
    int noChannel = -1;
    int enumStreamType = 0;
    int enumProtocolType = 0;
    int eMethod = 0;                  ///< The HTTP method.
    std::string strDateAuthorization; ///< An HTTP date and, right after its "GMT", the authorisation; a secret.
    int iFileSize = 0;                ///< When positive, the byte count at which an HTTP stream ends.
};

struct KLSTakeStreamParam : TakeStreamParam
{
    TakeMode enumMode = TakeMode::Play;
    std::string strURL;
    std::string strDeviceLoginName; ///< A secret.
    std::string strDevicePassword;  ///< A secret.
    bool bTokenEnable = false;
    std::string strToken; ///< A secret.
    std::string strBeginTime;
    std::string strEndTime;
    std::int64_t i64TraceContext = 0;
    int iTaskSpeed = 1;
    int iRtspTimeout = -1;
    std::string sUserWaterContent;
    int eStreamMode = 1;
    std::string strLocalIP;
};

struct PXGTakeStreamParam : TakeStreamParam
{
    int iStreamMode = 0; ///< 0 takes a stream, 1 downloads from a platform.
    std::string strShortUrl;
    std::string strRequestText2;
    std::string strRequestText3;
    std::string strRequestText4;
    std::string strRequestText5; ///< Only for the download.
    std::string strToken;        ///< A secret.
    std::int64_t i64TraceContext = 0;
    int iRequestValue = 0;
    int iTaskSpeed = 0;
};

struct CloudTakeStreamParam : TakeStreamParam
{
    int enumType = 1; ///< The play mode that the session opens with.
    std::int64_t userID = -1;
    std::string EncodeID; ///< The recording's key; a secret.
    std::string begin_time;
    std::string end_time;
    int PlayType = 0; ///< 1 downloads.
    int iDownLoadNoHead = 0;
    std::string strSeekTime;
    int iDualStreamType = 0;
};

struct KwomoTakeStreamParam : TakeStreamParam
{
    int iChannelNo = 0;
    std::string strDevSerial;
    std::string strSafeKey; ///< A secret.
    std::string strBeginTime;
    std::string strEndTime;
    int iKwomoPlaybackSearchType = 1;
    int iSpeed = 0;
    KwomoRecordInfo struRecordInfo = kDefaultKwomoRecordInfo;
};

struct MQCTakeStreamParam : TakeStreamParam
{
    std::string strUrl;
    int iProtocol = 0;
};
