// What goes into a stream: blocking, live input, heads, containers and damage.

#include "Base/Json.h"
#include "Base/VpConfig.h"
#include "Container/PackWriter.h"
#include "Decoder/Viewer.h"
#include "Runtime/Clock.h"
#include "Support/ThisProcess.h"

#include <gmock/gmock.h>

#include <future>
#include <random>

namespace Test
{
namespace
{

using namespace FRAMIX;
using namespace std::chrono_literals;
using PlayModule::CPlayCtrl;
using testing::ElementsAre;

/// Each frame is larger than the smallest input buffer.
const ClipRecipe kHeavy{.gop = 10, .frames = 30, .paddedFrameSize = 70000};

// Sends a request that names a function and returns the resultInfo part of the JSON answer, after
// checking that the reported size matches the text.
Json::Value CallByName(CViewer& viewer, const std::string& name)
{
    const std::string request = R"({"FunctionInfo":{"FuncName":")" + name + R"("}})";
    std::string answer;
    int size = 0;
    // The answer is judged, not the code.
    static_cast<void>(viewer.ctrl.Tptm_Interface(request.data(), static_cast<int>(request.size()), answer, size));
    EXPECT_EQ(size, std::ssize(answer));
    return Base::ParseJson(answer).value()["resultInfo"];
}

std::vector<std::string> Values(const Json::Value& result)
{
    return {result["result_value"][0]["paramvalue"].asString(), result["result_value"][1]["paramvalue"].asString()};
}

// Ends the input and waits until the player has finished, so what a test reads afterwards is
// complete.
void Finish(CViewer& viewer)
{
    viewer.End();
    ASSERT_TRUE(viewer.WaitFor(QV_STATUS_DECODE_FINISHED));
}

TEST(Input, BlockedInputReturnsAtEachRelease)
{
    // What counts is that the blocked input returns, not what each release answers.
    const std::vector<std::function<void(CPlayCtrl&)>> releases = {
        [](CPlayCtrl& ctrl) { ctrl.SetThrowErrStreamFlag(kThrowInput); },
        [](CPlayCtrl& ctrl) { ctrl.RefusedInput(true); },
        [](CPlayCtrl& ctrl) { ctrl.ClearBuf(0); },
        [](CPlayCtrl& ctrl) { static_cast<void>(ctrl.StopPlay()); },
        [](CPlayCtrl&) { static_cast<void>(CPlayCtrl::stGeneralInterface(kCommandRebase, 0, 0)); },
    };
    const Bytes stream = CRecording(kHeavy).Whole();
    CViewer viewer;
    viewer.param.decodedBufSize = 0;
    // Group 0 is joined for the last release, which speaks to the group and not to the player.
    ASSERT_EQ(viewer.ctrl.AddToSyncGroup(0), 0);
    for (const auto& release : releases)
    {
        // A paused player takes no more pictures, so its buffer fills and the input blocks. Each
        // release gets a fresh start of the same viewer.
        viewer.StartPaused();
        std::atomic<bool> isReleased = false;
        std::atomic<size_t> fed = 0;
        const auto feed = [&] {
            // The count grows only after a call has returned, so a count that stands still means
            // that a call is blocked.
            for (; !isReleased && fed + 10000 < stream.size(); fed += 10000)
            {
                // A release may refuse the input; the loop ends once it is released.
                static_cast<void>(viewer.ctrl.InputStreamData(&stream[fed], 10000));
            }
        };
        // The future is declared after the variables its thread uses. Its destructor waits for
        // that thread, so they outlive it even when an assertion leaves the loop early.
        const std::future<void> feeder = std::async(std::launch::async, feed);
        // Each try notes the count anew and asks whether it holds for a while. Zero does not pass,
        // so a feeder that has not yet begun is not taken for a blocked one.
        ASSERT_TRUE(
            WaitUntil([&] { return HoldsFor([&, before = fed.load()] { return before > 0 && fed == before; }); }));
        // The call is still out, so the count stood still because of blocking and not because the
        // stream of over 2 MB ran out.
        ASSERT_EQ(feeder.wait_for(0s), std::future_status::timeout);

        // Set before the release. Otherwise the feeder could make another call after the blocked
        // one returns, and block again.
        isReleased = true;
        release(viewer.ctrl);
        ASSERT_EQ(feeder.wait_for(kDeadline), std::future_status::ready);
    }
}

TEST(Input, FramesAndGopsLargerThanTheBufferPassInBothDirections)
{
    const CRecording recording(kHeavy);
    for (const bool backward : {false, true})
    {
        CViewer viewer;
        viewer.param.decodedBufSize = 0;
        viewer.param.decodeThreads = -1;
        viewer.param.displayBufFrames = -1;
        viewer.param.bReversePlay = backward;
        viewer.StartAtOnce();
        // A group here is at least 700000 bytes. In reverse, its last picture must be shown first
        // and needs those before it decoded, so the player has to get through the whole group
        // despite the small buffer.
        viewer.Feed(backward ? recording.Gops(29, 0) : recording.Whole());
        Finish(viewer);
        EXPECT_EQ(viewer.Shown(), backward ? Numbers(29, 0) : Numbers(0, 29));
    }
}

TEST(Input, DiscardedInputLeavesAHoleUpToTheNextKeyFrame)
{
    const CRecording recording;
    const Bytes second = recording.Gops(25, 25);
    const auto middle = second.begin() + std::ssize(second) * 2 / 3;
    CViewer viewer;
    viewer.StartAtOnce();
    viewer.Feed(recording.Gops(0, 0));
    viewer.ctrl.SetThrowErrStreamFlag(kThrowInput);
    // Discarded input still answers 0, so the feeder sees no error.
    EXPECT_EQ(viewer.ctrl.InputStreamData(second.data(), static_cast<uint32_t>(middle - second.begin())), 0);
    // This end arrives while input is discarded and must be lost as well. The first finish
    // reported below therefore carries stream 0, from the end sent by Finish.
    viewer.End(1);
    viewer.ctrl.SetThrowErrStreamFlag(kThrowEnded);
    // The rest of the second group has lost its key frame, so nothing from 25 to 49 can be shown
    // and play picks up at key frame 50.
    viewer.Feed(Bytes(middle, second.end()) + recording.Gops(50, 50));
    Finish(viewer);

    EXPECT_EQ(viewer.Shown(), Numbers(0, 24) + Numbers(50, 74));
    EXPECT_EQ(viewer.Statuses(QV_STATUS_DECODE_FINISHED)[0].streamId, 0);
}

TEST(Input, TheRemainingBytesBeginAfterTheShownPack)
{
    const CRecording recording({.sound = Sound::ALaw});
    const Bytes stream = recording.Whole();
    CViewer viewer;
    viewer.StartPaused();
    // The stream comes in pieces of 777 bytes that ignore the pack borders, and its last pack
    // stays 5 bytes short; those bytes count as remaining too.
    viewer.Feed({stream.begin(), stream.end() - 5}, 777);

    int64_t remaining = std::ssize(stream) - 5;
    // Packs are taken off in stream order. Sound packs lower the count as well, but it is compared
    // only after a picture, because a step moves from picture to picture.
    for (const Container::Frame& frame : std::span(recording.Frames()).first(60))
    {
        remaining -= std::ssize(Container::WritePack(frame));
        if (frame.IsVideo())
        {
            viewer.Step();
            ASSERT_EQ(viewer.ctrl.GetRemainBuffer(), remaining);
        }
    }
    viewer.ctrl.ClearBuf(0);
    EXPECT_EQ(viewer.ctrl.GetRemainBuffer(), 0);
}

TEST(Input, ALivePictureShowsWithItsLastByte)
{
    for (const Codec codec : {Codec::H264, Codec::H265})
    {
        const CRecording recording({.codec = codec});
        CViewer viewer;
        viewer.param.kind = StreamKind::Live;
        // The start time lies at the last frame, yet pictures from 25 on are expected: live play
        // does not wait for it.
        viewer.param.startTime = recording.TimeOf(99) / 1000;
        ASSERT_EQ(viewer.Start(), 0);
        for (const int number : Numbers(20, 60))
        {
            viewer.Feed(Container::WritePack(recording.Frames()[number]));
            // Each picture must appear before the next pack is sent, so the player cannot hold one
            // back until its successor arrives. Frames 20 to 24 show nothing because their key
            // frame was never fed.
            ASSERT_TRUE(viewer.WaitForShown(number < 25 ? kNoFrame : number));
        }
    }
}

TEST(Input, LiveInputNeverBlocksAndCatchesUpAtAKeyFrame)
{
    CViewer viewer;
    viewer.param.kind = StreamKind::Live;
    viewer.param.decodedBufSize = 0;
    viewer.StartPaused();
    // At least 1.5 MB goes into the smallest buffer while play is paused. If live input blocked,
    // this call would not return.
    viewer.Feed(CRecording({.frames = 300, .paddedFrameSize = 5000}).Whole());
    // The pictures shown judge the resume.
    static_cast<void>(viewer.ctrl.Pause(false));
    Finish(viewer);

    const std::vector<int> shown = viewer.Shown();
    EXPECT_LT(shown.size(), 150);
    EXPECT_EQ(shown.back(), 299);
    for (size_t at = 1; at < shown.size(); ++at)
    {
        // A picture either follows its predecessor or jumps ahead to a key frame: from 30, both 31
        // and 275 are fine, but 280 is not, as it would lack its references.
        EXPECT_TRUE(shown[at] == shown[at - 1] + 1 || (shown[at] > shown[at - 1] && shown[at] % 25 == 0)) << shown[at];
    }
}

TEST(Input, TheStreamFollowsAnyKnownHeadAndSaysItsOwnFormat)
{
    const auto head = [](std::string text) {
        // Pads the text with zero bytes to the 40 bytes of a head; the last case below passes no
        // head at all.
        text.resize(40);
        return Bytes(text.begin(), text.end());
    };
    const CRecording recording({.codec = Codec::H265});
    for (const Bytes& kind : {head("ZJOV"), head("\4\4\4\4"), head(""), Bytes()})
    {
        CViewer viewer;
        viewer.param.secretKey = "a key that is not needed";
        ASSERT_EQ(viewer.Start(kind), 0);
        // The pictures shown judge the speed.
        static_cast<void>(viewer.ctrl.SetSpeedTo(4, -1, -1, nullptr));
        viewer.Feed(recording.Gops(25, 25));
        Finish(viewer);

        EXPECT_EQ(viewer.Played(), Numbers(25, 49));
        EXPECT_THAT(Values(CallByName(viewer, "Movi9_GetStreamInfo")), ElementsAre("5", "2"));
        EXPECT_THAT(Values(CallByName(viewer, "Movi9_GetDecodeOrDisplayMode")), ElementsAre("0", "0"));
        // Time runs from the first picture fed, which is 25 and not 0, so frame 49 stands at 24 *
        // 40 = 960 ms.
        EXPECT_EQ(CallByName(viewer, "Movi9_GetPlayedTimeEx")["result_code"], 24 * 40);
        EXPECT_EQ(CallByName(viewer, "Movi9_Unknown")["result_code"], kErrorNotSupported);
    }
}

TEST(Input, ATransportStreamPlaysAndSeeksFromItsFirstByte)
{
    const Bytes file = ReadFile(ClipPath({.bFrames = 2, .container = "ts"}));
    // A transport stream has no head of its own, so the 40 bytes handed to Start belong to its
    // first packet and must not be lost as a head.
    const Bytes body(file.begin() + 40, file.end());
    CViewer viewer;
    viewer.param.startTime = kRecordingBeginMs / 1000;
    ASSERT_EQ(viewer.Start({file.begin(), file.begin() + 40}), 0);
    // The pictures shown judge the start.
    static_cast<void>(viewer.ctrl.SetDisplayBuf(kShowAtOnce));
    // Pieces of 1000 bytes do not line up with the 188-byte transport packets, so packets are
    // split between calls.
    viewer.Feed(body, 1000);
    Finish(viewer);
    EXPECT_EQ(viewer.Shown(), Numbers(0, 99));
    EXPECT_EQ(viewer.ctrl.GetCurPlaySysTime(), kRecordingBeginMs + 99 * 40);
    EXPECT_THAT(Values(CallByName(viewer, "Movi9_GetStreamInfo")), ElementsAre("256", "3"));

    // These bytes are left over from before the seek and must not show up after it.
    viewer.Feed({body.begin(), body.begin() + 5000});
    viewer.Seek(kRecordingBeginMs + 3000);
    viewer.Forget();
    viewer.Feed(body);
    Finish(viewer);
    // The input starts over from the beginning, but the seek went to 3000 ms, so frames before
    // 3000 / 40 = 75 are not shown.
    EXPECT_EQ(viewer.Shown(), Numbers(75, 99));
}

TEST(Input, TheCodecAndTheSizeMayChangeAtAKeyFrame)
{
    std::vector<std::array<int64_t, 5>> played;
    std::vector<std::array<int64_t, 4>> shown;
    CViewer viewer;
    viewer.onPlayed = [&](const FRAME_INFO& info, int size) {
        played.push_back({info.iWidth, info.iHeight, size, info.llTime, info.iFrameRate});
    };
    viewer.onShown = [&](const DISPLAY_INFO_YUV& info) {
        shown.push_back({info.iWidth, info.iHeight, info.iSize, info.llTime});
    };
    viewer.StartAtOnce();
    const CRecording first({.bFrames = 2});
    // Each recording gives one group, and the frame numbers run on across them: 0 to 24, 25 to 49
    // and 50 to 74. Size changes first, then the codec along with the size.
    viewer.Feed(
        first.Gops(0, 0) + CRecording({.frames = 50, .width = 802, .height = 602}).Gops(25, 25) +
        CRecording({.codec = Codec::H265, .bFrames = 2, .frames = 75, .width = 800, .height = 600}).Gops(50, 50));
    Finish(viewer);

    EXPECT_EQ(viewer.Shown(), Numbers(0, 74));
    EXPECT_THAT(played.at(24), ElementsAre(160, 120, 28800, first.TimeOf(24), 25));
    // The size is that of a picture with quarter-size colour planes: 802 * 602 * 3 / 2 = 724206,
    // as 160 * 120 * 3 / 2 = 28800 above.
    EXPECT_THAT(played.at(25), ElementsAre(802, 602, 724206, first.TimeOf(25), 25));
    EXPECT_THAT(shown.at(49), ElementsAre(802, 602, 724206, first.TimeOf(49)));
    unsigned width = 0;
    unsigned height = 0;
    unsigned rate = 0;
    EXPECT_EQ(Display(viewer.ctrl, &CPlayBase::GetPictureSize, width, height), 0);
    EXPECT_EQ(Display(viewer.ctrl, &CPlayBase::GetFrameRate, rate), 0);
    EXPECT_THAT((std::array{width, height, rate}), ElementsAre(800, 600, 25));
}

TEST(Input, PicturesWhoseReferencesAreLostAreLeftOut)
{
    const CRecording recording;
    CViewer viewer;
    viewer.StartAtOnce();
    for (const int number : Numbers(0, 49))
    {
        Bytes pack = Container::WritePack(recording.Frames()[number]);
        // Pack 10 loses its second half and all others keep their length. Frames 10 to 24 go with
        // it, as they build on one another up to key frame 25.
        pack.resize(pack.size() - (number == 10 ? pack.size() / 2 : 0));
        // Flipping byte 3 of pack 30 hides the whole pack, and 31 to 49 are then left without
        // their reference.
        pack[3] ^= number == 30 ? 0xFF : 0; // No longer the start of a pack.
        viewer.Feed(pack);
    }
    Finish(viewer);
    EXPECT_EQ(viewer.Shown(), Numbers(0, 9) + Numbers(25, 29));
}

TEST(Input, DamageEndsInTheNextGoodPictureAndSaysNothingOnStderr)
{
    const CStderrCapture stderrCapture;
    // The fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const ClipRecipe& recipe : AllCodings())
    {
        const CRecording recording(recipe);
        for (const bool backward : {false, true})
        {
            Bytes damaged = backward ? recording.Gops(99, 25) : recording.Gops(0, 74);
            // One write for every 100 bytes, at random places that may repeat, so about one
            // percent of the stream is hit at most.
            for (size_t count = 0; count < damaged.size() / 100; ++count)
            {
                damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
            }
            CViewer viewer;
            viewer.param.bReversePlay = backward;
            viewer.StartAtOnce();
            viewer.Feed(damaged);
            // An intact group follows the damage. Its last picture in play order, 99 forward or 0
            // backward, must be shown whatever the damage did before.
            viewer.Feed(backward ? recording.Gops(0, 0) : recording.Gops(75, 75));
            Finish(viewer);
            EXPECT_EQ(viewer.LastShown(), backward ? 0 : 99) << CodingName(recipe);
        }
    }
    EXPECT_EQ(stderrCapture.Text(), "");
}

TEST(Reports, HoldWhatWasMeasured)
{
    CVpConfig::UpdateQualityAnalysTime(1, 0);
    const CRecording recording;
    // Taken before the viewer exists, so no start time in a report may lie before it.
    const int64_t beginMs = XRT_TimeNow();
    CViewer viewer;
    viewer.param.kind = StreamKind::Live;
    viewer.param.gpuDecode = true;
    ASSERT_EQ(viewer.Start(), 0);

    // The key frame keeps its first 8 bytes and is packed anew, so the pack itself is well formed
    // and the fault surfaces only in the decoder.
    Container::Frame garbage = recording.Frames()[0];
    std::fill(garbage.data.begin() + 8, garbage.data.end(), 0x55);
    viewer.Feed(Container::WritePack(recording.Frames()[1]) + Container::WritePack(garbage) + recording.Gops(25, 25));
    ASSERT_TRUE(viewer.WaitForShown(49));
    // The condition is always true, so this only lets 1100 ms pass without input. It makes the gap
    // looked for in the reports below.
    ASSERT_TRUE(HoldsFor([] { return true; }, 1100ms));
    viewer.Feed(recording.KeyFrame(50));
    ASSERT_TRUE(viewer.WaitForShown(50));
    ASSERT_TRUE(viewer.WaitFor(QV_STATUS_QUALITY_INFO));

    EXPECT_EQ(viewer.Count(QV_STATUS_SOFTWARE_DECODING), 1);
    EXPECT_EQ(viewer.Statuses(QV_STATUS_DECODE_EXCEPTION).at(0).code, kErrorDecode);
    const Json::Value first = Base::ParseJson(viewer.Statuses(QV_STATUS_FIRST_SCREEN_INFO).at(0).text).value();
    const Json::Value& times = first["data"][0]["values"][0]["values"][0];
    EXPECT_EQ(first["type"], "firstScreen");
    EXPECT_GT(times["decodeTime"].asInt(), 0);
    EXPECT_GT(times["renderTime"].asInt(), 0);
    // The first frame fed was number 1, which is no key frame.
    EXPECT_EQ(times["iFrame"], false);

    int longestGap = 0;
    bool hasDecodeError = false;
    ASSERT_TRUE(WaitUntil([&] {
        // The gap and the decoding error may fall into different reports, so both are gathered
        // over all of them. Reading the same report again on the next poll changes neither the
        // maximum nor the flag.
        for (const CViewer::Status& status : viewer.Statuses(QV_STATUS_QUALITY_INFO))
        {
            const Json::Value figures = Base::ParseJson(status.text).value()["values"][0];
            EXPECT_GE(std::stoll(figures["dwstarttime"].asString()), beginMs);
            // The times are compared as text, which matches their order as numbers only while both
            // have the same number of digits.
            EXPECT_GT(figures["dwendtime"].asString(), figures["dwstarttime"].asString());
            longestGap = std::max(longestGap, figures["iMaxInputTime"].asInt());
            hasDecodeError |= figures["bDecodeErr"].asBool();
        }
        return longestGap >= 1100 && hasDecodeError;
    }));
}

} // namespace
} // namespace Test
