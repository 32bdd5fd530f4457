#include "PlayerCore/State/TakenStream.h"

#include <gmock/gmock.h>

#include <functional>

namespace QuorvidPluginManager
{
namespace
{

constexpr int64_t kBefore = 1'700'000'000;
constexpr int64_t kMoved = 1'700'000'600;
constexpr int64_t kLater = 1'700'001'200;

// A seek moves the start before it asks the source, since the new position's mark may come first; a refusal puts the
// old start back. What the intake has done with the moved start in the meantime stays.
TEST(TakenStream, ARefusedMovePutsTheStartBackOnlyWhereNothingHasUsedOrChangedIt)
{
    struct Case
    {
        const char* what;
        std::function<void(CTakenStream&)> meanwhile;
        int64_t start;
    };
    const Case cases[] = {
        {"nothing came", [](CTakenStream&) {}, kBefore},
        {"the first key frame measured the moved start", [](CTakenStream& s) { EXPECT_EQ(s.TakeStart(), kMoved); }, 0},
        {"another start was set", [](CTakenStream& s) { s.SetStart(kLater); }, kLater},
    };
    for (const Case& c : cases)
    {
        CTakenStream stream;
        stream.SetStart(kBefore);
        ASSERT_EQ(stream.MoveStart(kMoved), kBefore) << c.what;
        c.meanwhile(stream);
        stream.PutBackStart(kMoved, kBefore);
        EXPECT_EQ(stream.StartSecond(), c.start) << c.what;
    }
}

// The end mark, a failure and a break may each meet the same end: only the first handles it, until a new stream.
TEST(TakenStream, AStreamsEndIsHandledOnceUntilItIsForgotten)
{
    CTakenStream stream;
    EXPECT_TRUE(stream.HandleEnd());
    EXPECT_FALSE(stream.HandleEnd());
    EXPECT_TRUE(stream.IsEndHandled());
    stream.SetEndHandled(false);
    EXPECT_TRUE(stream.HandleEnd());
}

// A seamless switch swallows the one head that follows it; the next clears again.
TEST(TakenStream, ASwallowedHeadIsTheOnlyOne)
{
    CTakenStream stream;
    EXPECT_TRUE(stream.SetClearsAtHead(false));
    EXPECT_FALSE(stream.TakeHead());
    EXPECT_TRUE(stream.TakeHead());
}

} // namespace
} // namespace QuorvidPluginManager
