#pragma once

#include "Common/LogContext.h"
#include "Common/Modes.h"

#include <cstdint>
#include <string>

struct KwomoCameraInfo
{
    std::string szDevSerial;
    int iChannelNo = 0;
    std::string szSafeKey; ///< A secret.
    int iVideoLevel = 0;
};

/// What only the gateway source reads, and passes on to its SDK.
struct GatewayLiveInfo
{
    int blockType = 1;
    std::int64_t blockFirst = 0;
    std::int64_t blockSecond = 0;
    int number = 0; ///< 1 asks for a stream of a lower platform.
    std::string text;
};

/// All that a live start tells its source. The stream keeps a copy, and never sees later changes of the settings.
struct RealStreamParam
{
    int iSerial = -1; ///< Stamped by the manager: counts the streams of the process.
    RealStreamSrc enumSrc = RealStreamSrc::Device;
    int userID = -1; ///< The host's login to the device.
    int noChannel = -1;
    int enumStreamType = 0;
    int enumProtocolType = 0;
    int iReconnectMode = 0;
    std::string szDeviceUserName; ///< A secret.
    std::string szDevicePassword; ///< A secret.
    std::string token_value;      ///< The host's token as JSON; a secret.
    std::string strUrl;           ///< For Dahua, the login handle in decimal.
    int iTimeOut = 6;             ///< In seconds; -1 when none is configured.
    std::int64_t iTraceId = 0;
    std::string strWaterConfig;
    GatewayLiveInfo stGateway;
    std::string strLocalIP;
    KwomoCameraInfo stKwomoInfo;
    std::string strMultiCastJson;
    int iSubType = 1; ///< The multicast type, or the MQC protocol.
    LogContext stLogInfo;
};
