#pragma once

#include "Common/Guarded.h"
#include "Container/Frame.h"
#include "PlayerCore/State/ControlState.h"

#include <atomic>
#include <cstdint>

namespace QuorvidPluginManager
{

/// The fetching of pictures, as a drag along the time line does it. A drag begins and ends under the control lock; the
/// others guard themselves, since the fetch and the host's picture calls run without it.
struct PictureSession : virtual ControlState
{
    std::atomic<int> m_iTransMode = -1;
    std::atomic<bool> m_bPictrueMode = true; ///< A drag's pictures come from the picture source, and not the stream's.
    bool m_bFluidBeforeDrag QV_GUARDED_BY(m_control) = false;
    Guarded<Container::TimeSpan> m_picWindow; ///< The times of the GOP that the decoder keeps from the last fetch.
};

} // namespace QuorvidPluginManager
