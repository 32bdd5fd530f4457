#pragma once

#include "Common/CallbackLock.h"
#include "Common/Guarded.h"
#include "PlayerCore/State/SeekState.h"
#include "PlayerCore/State/TakenStream.h"

#include <atomic>
#include <cstdint>

namespace QuorvidPluginManager
{

enum class BlockOrigin
{
    Source,
    Player,
};

inline constexpr uint64_t kNoRateSpan = 0;

/// No end of a recording has been told since the last seek.
inline constexpr int64_t kNoEndTold = -1;

/// The state of the blocks' way in. Its atomics are used by the intake under the data lock, by the operations under the
/// control lock and by the host's queries, none holding the others' lock.
struct Intake
{
    /// The data lock: held for the whole of one block. An operation waits for that block as a COperation.
    CCallbackLock m_mtxData{ELockRank::Data};

    uint64_t m_uRateBytes QV_GUARDED_BY(m_mtxData) = 0;
    /// When the present span of the stream rate began; kNoRateSpan before the first block.
    uint64_t m_tRateTick QV_GUARDED_BY(m_mtxData) = kNoRateSpan;

    /// Changed only by JudgeSeek: by the operations, the intake, the feed and the status hub alike.
    Guarded<SeekState> m_seek;
    CTakenStream m_taken;
    std::atomic<int64_t> m_iEndTold = kNoEndTold; ///< The take and direction whose end the host heard.
    std::atomic<int64_t> m_tLastDataTime = -1;    ///< When the last live block came, in seconds since 1970.
    std::atomic<float> m_fStreamRate = 0.0F;      ///< Kilobits a second.
    std::atomic<bool> m_bDumpFileNamed = false;
};

} // namespace QuorvidPluginManager
