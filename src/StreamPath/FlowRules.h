#pragma once

#include <optional>

namespace QuorvidPluginManager
{

/// What the flow control looks at.
struct FlowState
{
    bool fullRules = true;    ///< They also speed the source up when the pool runs low.
    float level = 0.0F;       ///< What is buffered ahead of the play, with 100 MiB as 1.
    bool endBuffered = false; ///< The pool holds all that is left in the direction of play.
    int decoderSpeed = 0;

    bool sourceServesPlay = true; ///< It adds at the edge that the play runs towards.
    bool sourceEnded = false;
    bool sourcePaused = false;
    int sourceSpeed = 0;
};

/// What the source is to do.
struct FlowOrder
{
    bool bPause = false;
    int iSpeed = 0;
    bool bTakeStream = false; ///< It is taken again from the buffer's edge.

    bool operator==(const FlowOrder&) const = default;
};

/// Nothing when the source does the right thing already.
std::optional<FlowOrder> JudgeFlow(const FlowState& state);

} // namespace QuorvidPluginManager
