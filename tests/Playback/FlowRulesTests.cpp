/*
 * Feeds JudgeFlow a table of levels, speeds and source states and checks the order that comes
 * back: pause, run at a speed, take the stream, or no order at all.
 */
#include "StreamPath/FlowRules.h"

#include <gmock/gmock.h>

namespace QuorvidPluginManager
{
namespace
{

TEST(FlowRules, OrderWhatTheLevelAndTheDirectionsCallFor)
{
    constexpr auto kLeave = std::nullopt;
    const auto run = [](int speed) { return FlowOrder{false, speed}; };
    const FlowOrder pause{true, 0};
    // With the full rules a paused source is left alone over a range of levels: at 0.55 with the
    // decoder at speed 2 it runs at 2, at 0.4 nothing is ordered, and at 0.01 it runs at 1.
    // Without them 0.4 already runs it, at speed 0.
    const std::pair<FlowState, std::optional<FlowOrder>> cases[] = {
        {{.level = 0.8F}, pause},
        {{.level = 0.9F, .sourcePaused = true}, kLeave},
        {{.level = 0.7F, .sourcePaused = true}, kLeave},
        {{.level = 0.55F, .decoderSpeed = 2, .sourcePaused = true}, run(2)},
        {{.level = 0.4F, .sourcePaused = true}, kLeave},
        {{.level = 0.01F, .sourcePaused = true}, run(1)},
        {{.level = 0.3F, .decoderSpeed = 7}, run(6)},
        {{.level = 0.3F, .sourceSpeed = 6}, kLeave},
        {{.level = 0.01F, .endBuffered = true, .sourceEnded = true, .sourcePaused = true}, kLeave},

        {{.fullRules = false, .level = 0.55F, .sourcePaused = true}, kLeave},
        {{.fullRules = false, .level = 0.4F, .sourcePaused = true}, run(0)},
        {{.fullRules = false, .level = 0.01F}, kLeave},

        {{.level = 0.2F, .sourceServesPlay = false}, pause},
        {{.fullRules = false, .level = 0.2F, .sourceServesPlay = false}, pause},
        {{.level = 0.1F, .sourceServesPlay = false, .sourceEnded = true}, FlowOrder{.bTakeStream = true}},
        {{.level = 0.1F, .endBuffered = true, .sourceServesPlay = false}, pause},
    };
    for (size_t row = 0; row < std::size(cases); ++row)
    {
        EXPECT_EQ(JudgeFlow(cases[row].first), cases[row].second) << "row " << row;
    }
}

} // namespace
} // namespace QuorvidPluginManager
