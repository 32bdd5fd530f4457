#pragma once

#include "PlayerCore/BackgroundTask.h"
#include "Runtime/Mutex.h"

#include <atomic>
#include <map>
#include <string>

namespace QuorvidPluginManager
{

struct StreamKey
{
    std::string value;
    std::string gbId;
};

/// The keys of a signed stream, on their way to the decoder.
struct StreamKeys
{
    /// The key-map lock: guards the map and the count.
    CMutex m_mtxVkey{ELockRank::StreamKeys};
    std::map<std::string, StreamKey> m_mapVkey QV_GUARDED_BY(m_mtxVkey); ///< By key version.
    int m_iSetVkekNum QV_GUARDED_BY(m_mtxVkey) = 0; ///< How many keys this stream has taken from the map.

    std::atomic<bool> m_bSetAVKey = false; ///< The stream's first key has come. The host's key calls read it unlocked.

    CBackgroundTask m_thCheckVkeyBuffer{"qv-keys"}; ///< Hands the keys over.
};

} // namespace QuorvidPluginManager
