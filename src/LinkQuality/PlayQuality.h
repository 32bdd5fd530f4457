#pragma once

#include "Common/Records.h"

#include <json/forwards.h>

#include <deque>
#include <string>

namespace LQM_PROCESS
{

struct ClientHardwareInfo;

/// The words with which a play-quality report names the decoder's troubles.
struct PlayQualityTexts
{
    std::string analyzeError;
    std::string decodeError;
    std::string maxInputTime;
    std::string inputErrNum;
};

/// What a play-quality report says of its player.
struct PlayQualityContext
{
    std::string encodeType;
    std::string ip;
    bool isDahuaFormat = false;
    int envVersion = 0;
};

/// A player's last samples of link and load, and the play-quality reports that are made of them.
class CPlayQuality
{
public:
    /// Keeps a sample of a local link result and of the machine. `streamRate` is the player's own.
    void AddSample(const Json::Value& localEntry, const ClientHardwareInfo& hardware, float streamRate, int64_t nowMs);

    Json::Value ReportOfSamples(const PlayQualityContext& context) const;
    /// One entry for each of the decoder's periods, with the sample of the same place, which keeps the period's text.
    Json::Value ReportOfDecoder(const Json::Value& periods, const PlayQualityTexts& texts,
                                const PlayQualityContext& context);

private:
    std::deque<PlayExperienceSample> m_queuePlayExperience; ///< Oldest first.
};

/// The entry of a link result that is about this client's own link; null when it has none.
const Json::Value& FindLocalEntry(const Json::Value& result);

/// Makes the "openTime" ticks of a play-experience text count from the stream's start.
void MakeOpenTimesRelative(Json::Value& experience, uint32_t startTick, uint32_t nowTick);

} // namespace LQM_PROCESS
