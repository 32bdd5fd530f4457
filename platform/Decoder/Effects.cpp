/*
 * Makes a stream's effects and hands shared pointers to its screen and engine; the fish-eye is not
 * registered here but gets the screen itself.
 */
#include "Decoder/Effects.h"

#include "Decoder/Engine/Engine.h"
#include "Decoder/Render/Screen.h"

namespace FRAMIX
{

Effects::Effects(CScreen& screen, CEngine& engine)
    : graphs(std::make_shared<CGraphOverlay>(screen.TextPainter())), fishEye(std::make_shared<CFishEye>(screen))
{
    screen.AddOverlay(graphs);
    screen.SetEffect(EffectStage::Enhancement, enhancer);
    screen.SetEffect(EffectStage::Projection, panorama);
    engine.AddObserver(sound);
    engine.AddObserver(snapshots);
}

} // namespace FRAMIX
