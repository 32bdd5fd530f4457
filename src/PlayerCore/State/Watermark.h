#pragma once

#include "Common/CallbackLock.h"
#include "Common/Guarded.h"
#include "Common/Records.h"
#include "PlayerCore/StreamHead.h"

#include <atomic>
#include <memory>
#include <string>

struct KASMO_OUTPUT;

namespace QuorvidPluginManager
{

/// Ends a session of the converter, and drops what it still holds.
struct TransSessionCloser
{
    void operator()(void* session) const;
};

/// The watermark that is burnt into the stream.
struct Watermark
{
    /// The way that the present stream takes to the intake. The decoder has been started for it, so it is not left
    /// before the next head.
    enum class Road
    {
        Direct,
        Converted,
        Lost, ///< Its session could not be opened. Nothing is shown without the watermark.
    };

    /// What the converter's output is passed on as: like the block that is going in.
    struct TransFormCallBackUser
    {
        int dataType = 0;
        bool reverse = false;
        int streamId = 0;
    };

    // Each guards itself, so that a setting never waits for a delivery.
    Guarded<std::string> m_strWaterConfig; ///< JSON; empty means no watermark.
    std::atomic<int> m_iWaterOpt = 0;

    /// Guards all below. It is held while converted blocks are delivered, so it comes before the data lock. An
    /// operation holds it as a COperation.
    CCallbackLock m_mtxWatermark{ELockRank::Watermark};
    Road m_road QV_GUARDED_BY(m_mtxWatermark) = Road::Direct;
    CStreamHead m_sourceHead QV_GUARDED_BY(m_mtxWatermark);
    /// In ms: the first picture's time, for a source that has no times.
    int64_t m_tSourceStart QV_GUARDED_BY(m_mtxWatermark) = 0;
    std::unique_ptr<void, TransSessionCloser> m_hTransSession QV_GUARDED_BY(m_mtxWatermark);
    TransFormCallBackUser m_stTransUser QV_GUARDED_BY(m_mtxWatermark);

    // The OSD buffer, and the setting and the picture size that it was built for.
    OsdBufferInfo m_stWaterOsd QV_GUARDED_BY(m_mtxWatermark);
    std::string m_strOsdConfig QV_GUARDED_BY(m_mtxWatermark);
    uint32_t m_iLastOsdWidth QV_GUARDED_BY(m_mtxWatermark) = 0;
    uint32_t m_iLastOsdHeight QV_GUARDED_BY(m_mtxWatermark) = 0;
};

} // namespace QuorvidPluginManager
