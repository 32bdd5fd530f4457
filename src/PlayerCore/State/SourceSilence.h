#pragma once

#include "Common/Silence.h"
#include "PlayerCore/BackgroundTask.h"

#include <atomic>

namespace QuorvidPluginManager
{

/// No take of a recording is being watched.
inline constexpr int kNoTakeWatched = -1;

/// The watch that tells the host of a recording whose source has fallen silent. The deliveries note themselves on the
/// source's threads; the watch judges on its own, and reads the rest of the player's state as it stands.
struct SourceSilence
{
    CStreamActivity m_sourceActivity;
    std::atomic<int> m_iSilenceWatchedTake = kNoTakeWatched; ///< The stream ID that the watch began with.
    CBackgroundTask m_thSilenceWatch{"qv-silence"};
};

} // namespace QuorvidPluginManager
