#pragma once

#include "Decoder/Enhance/Enhancer.h"
#include "Decoder/Lens/FishEye.h"
#include "Decoder/Lens/Panorama.h"
#include "Decoder/Overlay/GraphOverlay.h"
#include "Decoder/Snapshot/Snapshots.h"
#include "Decoder/Sound/Sound.h"

namespace FRAMIX
{

class CEngine;

/// The effects of one stream or file, plugged into its screen and its engine. They are made when the first is asked
/// for, and each does nothing until it is switched on.
struct Effects
{
    Effects(CScreen& screen, CEngine& engine);

    const std::shared_ptr<CGraphOverlay> graphs;
    const std::shared_ptr<CFishEye> fishEye;
    const std::shared_ptr<CEnhancer> enhancer = std::make_shared<CEnhancer>();
    const std::shared_ptr<CPanorama> panorama = std::make_shared<CPanorama>();
    const std::shared_ptr<CSound> sound = std::make_shared<CSound>();
    const std::shared_ptr<CSnapshots> snapshots = std::make_shared<CSnapshots>();
};

} // namespace FRAMIX
