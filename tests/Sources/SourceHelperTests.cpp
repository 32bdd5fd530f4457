/*
 * Checks four helpers of the stream sources on their own: the reader of time texts, the splitter
 * that takes a head off a byte stream, the guard of C-style callbacks and the maker of error
 * messages. Inputs are literals or built in place, and a test compares what comes out with a text,
 * a flag or a number. No state is shared between the tests, so they may run in any order.
 */
#include "Base/StringUtil.h"
#include "Common/CallbackGuard.h"
#include "StreamLive/SourceMessages.h"
#include "StreamPlayback/HeadSplitter.h"
#include "StreamPlayback/TimeText.h"

#include <gmock/gmock.h>

#include <optional>

namespace Test
{
namespace
{

using namespace PlaybackLogical;

TEST(TimeText, ReadsEachFormAndTakesWhatIsMissingAsZero)
{
    // The expected text is the seven fields in order, and a zone part only if the reader found a
    // zone: "Z" and a "+" without digits give none. The minutes carry their own sign, since the
    // hours of "-00:30" are 0 and cannot hold it.
    const std::pair<const char*, const char*> texts[] = {
        {"2021-01-02T12:13:14.500+08:00", "2021 1 2 12 13 14 500 zone 8 0"},
        {"2021-01-02T12:13:14-03:30", "2021 1 2 12 13 14 0 zone -3 -30"},
        {"2021-01-02T12:13:14-00:30", "2021 1 2 12 13 14 0 zone 0 -30"},
        {"2021-01-02T12:13:14.250Z", "2021 1 2 12 13 14 250"},
        {"2021-01-02T12:13:14+", "2021 1 2 12 13 14 0"},
        {"20210102T121314Z", "2021 1 2 12 13 14 0"},
        {"2021-01-0", "2021 1 0 0 0 0 0"},
        {"", "0 0 0 0 0 0 0"},
    };
    for (const auto& [text, expected] : texts)
    {
        const TimeFields time = ReadTimeText(text);
        const std::string zone = time.zone ? Base::Format(" zone %d %d", time.zone->hours, time.zone->minutes) : "";
        EXPECT_EQ(Base::Format("%d %d %d %d %d %d %d%s", time.year, time.month, time.day, time.hour, time.minute,
                               time.second, time.millisecond, zone.c_str()),
                  expected);
    }
}

TEST(HeadSplitter, FindsAMarkedHeadHoweverTheBytesAreCutAndLosesNone)
{
    const std::string head = "ZQRB" + std::string(36, 'h');
    // A second head right after the first is data, though it bears the mark too, and a mark four
    // bytes into the stream does not count.
    for (const auto& [stream, expectedHead] : {std::pair{head + head, head}, {head, head}, {"ZQRx" + head, ""}})
    {
        // From one byte at a time up to the whole stream in one piece, so that the mark and the
        // head's end are cut at many different places.
        for (size_t cut = 1; cut <= stream.size(); ++cut)
        {
            std::string heads;
            std::string all;
            CHeadSplitter splitter(CHeadSplitter::Head::WhenMarked, [&](int dataType, CHeadSplitter::Bytes bytes) {
                EXPECT_FALSE(bytes.empty());
                // Any type but 1 appends an empty range, which leaves `heads` as it was.
                heads.append(bytes.begin(), dataType == 1 ? bytes.end() : bytes.begin());
                all.append(bytes.begin(), bytes.end());
            });
            for (size_t at = 0; at < stream.size(); at += cut)
            {
                splitter.Input({reinterpret_cast<const uint8_t*>(&stream[at]), std::min(cut, stream.size() - at)});
            }
            EXPECT_EQ(heads, expectedHead) << cut;
            EXPECT_EQ(all, stream) << cut;
        }
    }
}

TEST(CallbackGuard, ALateCallbackDoesNotReachANewObjectAtTheSameAddress)
{
    int target = 0;
    std::optional<CCallbackGuard> guard(std::in_place, &target);
    void* const oldUser = guard->User();
    {
        const CCallbackPass<int> running(oldUser);
        EXPECT_TRUE(running);
        guard->Close(); // From inside, it does not wait for itself.
    }
    // Destroys the closed guard and builds the next one in the same storage for the same target,
    // so neither address tells the two apart. The old user pointer must still be refused.
    guard.emplace(&target);

    EXPECT_FALSE(CCallbackPass<int>(oldUser));
    EXPECT_FALSE(CCallbackPass<int>(nullptr));
    EXPECT_TRUE(CCallbackPass<int>(guard->User()));
}

TEST(SourceMessages, AnErrorWithTheNumberOfANoticeKeepsItsCodeAndCarriesAText)
{
    for (const int code : {11, 12, 15, 23})
    {
        const RealStreamMsg message = PreviewLogical::CodeMessage(code, 99);
        EXPECT_EQ(message.iMsgType, RealStreamMsgType::SourceCode);
        // `second` keeps the number and `first` has to differ from it, or error 11 would look like
        // notice 11.
        EXPECT_NE(message.stError.first, code);
        EXPECT_EQ(message.stError.second, code);
        EXPECT_NE(message.stError.text, "");
    }
}

} // namespace
} // namespace Test
