#pragma once

#include "LinkQuality/AdapterWatch.h"

namespace LQM_PROCESS
{

/// The client machine's load at one moment. CPU figures are in percent, and memory is in MiB.
struct ClientHardwareInfo
{
    int iCpuUsage = 0;
    int iMemTotal = 0;
    int iMemUsage = 0;
    int iOwnCpu = 0;
    int iOwnMem = 0;
    int iDecodeCpu = 0;
    int iDecodeMem = 0;
    int iStreamRate = 0; ///< Of all players, in kbit/s.
    std::vector<NetCardInfo> stNetCard;

    int StreamRateMbit() const { return iStreamRate / 1024; }

    /// What an adapter receives, in Mbit/s. Its average lags, so one that receives at all gets at least our streams.
    int EnterUsage(const NetCardInfo& card) const
    {
        return card.enter == 0 ? 0 : std::max(static_cast<int>(card.enter), StreamRateMbit());
    }
};

} // namespace LQM_PROCESS
