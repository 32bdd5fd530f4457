#pragma once

#include "Container/Frame.h"
#include "Decoder/Picture.h"

namespace FRAMIX
{

/// Follows what an engine plays. It is called with no lock held, from several threads, and play waits for it.
class CPlayObserver
{
public:
    virtual ~CPlayObserver() = default;

    /// The screen has just shown this picture, which is given as it was decoded or made smaller for its window alone
    /// (`AsDecoded` gives it back).
    virtual void OnShown(const Picture& /*picture*/) {}

    /// The next audio frame. Recorded sound comes in step with the pictures and a little ahead of them, and only
    /// forward; live sound comes as it arrives. It is `audible` at normal speed, and not in a step.
    virtual void OnSound(const Container::Frame& /*frame*/, bool /*audible*/) {}

    /// Sound that has not been heard yet is void: a pause, a clear, a turn or a change of speed.
    virtual void OnSilence() {}

    /// The engine has stopped.
    virtual void OnStop() {}
};

} // namespace FRAMIX
