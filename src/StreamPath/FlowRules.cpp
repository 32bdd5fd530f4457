#include "StreamPath/FlowRules.h"

#include <algorithm>

namespace QuorvidPluginManager
{
namespace
{

constexpr float kFull = 0.8F;
constexpr float kWellFilled = 0.6F;
constexpr float kHalf = 0.5F;
constexpr float kLow = 0.3F;
constexpr float kNearlyEmpty = 0.1F;
constexpr int kFastestSource = 6;

/// Between the bands the source is left as it is, so that it does not flutter.
FlowOrder ServePlay(const FlowState& state, FlowOrder present)
{
    if (state.level >= kFull)
    {
        return {true, state.sourceSpeed};
    }
    if (state.fullRules ? state.level >= kHalf && state.level <= kWellFilled : state.level <= kHalf)
    {
        return {false, state.decoderSpeed};
    }
    if (state.level <= kLow && (state.sourcePaused || state.sourceSpeed != kFastestSource))
    {
        return {false, std::min(state.decoderSpeed + 1, kFastestSource)};
    }
    return present;
}

} // namespace

std::optional<FlowOrder> JudgeFlow(const FlowState& state)
{
    const FlowOrder present{state.sourcePaused, state.sourceSpeed};
    if (!state.sourceServesPlay && !state.endBuffered && state.level <= kNearlyEmpty)
    {
        return FlowOrder{state.sourcePaused, state.sourceSpeed, true};
    }
    if (state.sourceEnded)
    {
        return std::nullopt;
    }
    // A source that runs against the play would push out the very GOPs that come next.
    const FlowOrder order = state.sourceServesPlay ? ServePlay(state, present) : FlowOrder{true, state.sourceSpeed};
    return order == present ? std::nullopt : std::optional(order);
}

} // namespace QuorvidPluginManager
