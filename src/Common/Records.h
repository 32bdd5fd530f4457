#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// What a recorded source does as soon as its stream is open.
enum class OperateType
{
    None = -1,
    Seek = 0,       ///< To pSeekTime.
    ChangeMode = 1, ///< To iMode and iSpeed, at pSeekTime.
};

/// Travels with every start and re-take of a recording. A number that is -1 is not given.
struct StreamOperateParam
{
    OperateType iOperateType = OperateType::None;
    int iMode = -1;
    int iDropI = -1;
    int iSpeed = -1;
    bool bIsClearBuf = false;
    std::string pSeekTime;
    int iStreamID = 0;
};

/// The settings that a source's session has accepted, for the first-screen report.
struct StreamConfigValue
{
    int iStreamTimeOut = -1;
    int iWaterMark = 0;
    int iDistributionOptimize = 0;
};

/// A player's watermark, ready for the conversion library.
struct OsdBufferInfo
{
    int iIsWaterTrans = 0;
    int iWaterType = 0;
    int iTimeStamp = 0;
    std::vector<uint8_t> osdBuffer;
};

/// The state of one node of a stream's link.
struct LqmNodeStatus
{
    float lossRate = 0.0F;
    int rtt = 0;
    int nodeType = 1;
    int networkStatus = 1;
    std::string description;
    std::string json; ///< The result as the host is given it.
};

/// The client's load at one moment. The fields are named as the play-quality report's keys.
struct PlayExperienceSample
{
    float lossRate = 0.0F;
    float cpuUsage = 0.0F;
    int rtt = 0;
    int memory = 0;
    int memoryTotal = 0;
    int network = 0;
    int networkTotal = 0;
    int codeRate = 0;
    int decodeProcessCpuUsage = 0;
    int decodeProcessMemory = 0;
    std::string exceptionStr;
    std::string time;
};
