// The file player, and the encryption of clips.

#include "Decoder/File/ClipFile.h"
#include "Decoder/PlayLocalFile.h"
#include "Decoder/Recording.h"
#include "Decoder/VideoFormatTransfer.h"
#include "Support/ThisProcess.h"
#include "Support/Wait.h"
#include "Support/Window.h"

#include <gmock/gmock.h>

#include <sys/resource.h>

#include <csignal>
#include <map>

namespace Test
{
namespace
{

using namespace FRAMIX;

// Counts the states a player reports. Reports may come from a thread of the player while the test
// reads, so the map is touched only under the mutex.
class CStateRecorder final : public CLocalFilePlayStateCallBack
{
public:
    int Count(int state)
    {
        const std::lock_guard lock(m_mtxCounts);
        // Asking for a state not yet seen inserts it with 0, so even this read changes the map and
        // needs the lock.
        return m_mapCounts[state];
    }

    std::function<void()> onFinished; ///< To be set before the start.

private:
    void UpdateLocalFilePlayState(int state, int /*code*/, std::string /*text*/) override
    {
        // The callback runs before the lock is taken and before this end is counted. It may
        // therefore call Count without a deadlock, and at the n-th end it sees n - 1.
        if (state == kFileStateFinished && onFinished)
        {
            onFinished();
        }
        const std::lock_guard lock(m_mtxCounts);
        ++m_mapCounts[state];
    }

    void UpdateLocalFilePlayStateEx(int state, int /*code*/, std::string /*text*/) override { ADD_FAILURE() << state; }

    std::mutex m_mtxCounts;
    std::map<int, int> m_mapCounts;
};

class Files : public testing::Test
{
protected:
    bool Start(const std::string& path, int64_t startTime = 0, const std::string& key = "")
    {
        return player.StartPlayFile(path, window.Id(), false, startTime, key, {}, "128", 0, false, 0, 0, 0, 0, 0);
    }

    std::string Save(const Bytes& content)
    {
        // The name is fixed, so each save in a test replaces the clip before it.
        const std::string path = folder.PathOf("clip.mp4");
        WriteFile(path, content);
        return path;
    }

    std::string SaveEncrypted(const Bytes& content)
    {
        const std::string path = Save(content);
        // Source and target are the same path, so the clip is encrypted in place. The check is not
        // a fatal one because those cannot be used in a function that returns a value.
        EXPECT_EQ(CVideoFormatTransfer().Translate(path, path, CVideoFormatTransfer::kModeEncrypt, kKey), 0);
        return path;
    }

    /// From the first frame to the last and back, a step at a time.
    void ExpectEveryFrame(const std::vector<int>& numbers)
    {
        ASSERT_TRUE(player.Pause(true) && player.SetPlayPos(0));
        // The window is read right after each call with no wait, so a seek or step must have its
        // picture on display when it returns.
        std::vector<int> seen = {window.ShownNumber()};
        while (player.Frame())
        {
            seen.push_back(window.ShownNumber());
        }
        EXPECT_EQ(player.GetLastError(), kErrorEndOfFile);
        ASSERT_EQ(seen, numbers);

        // The way back starts from the last picture, still on display. Each earlier one goes in at
        // the front, so the list ends up in forward order and can be compared with the same
        // numbers.
        seen = {window.ShownNumber()};
        while (player.FrameBack())
        {
            seen.insert(seen.begin(), window.ShownNumber());
        }
        EXPECT_EQ(player.GetLastError(), kErrorNoNextPicture);
        EXPECT_EQ(seen, numbers);
    }

    int Count(int state) { return states.Count(state); }

    static constexpr const char* kKey = "schlüssel";
    const CTempFolder folder;
    const CWindow window;
    CStateRecorder states;
    // Declared last and so destroyed first, while the recorder it reports to and the window it
    // draws in still exist.
    CPlayLocalFile player{&states};
};

TEST_F(Files, APartIsEnhancedAndThePictureSavedUnderAGivenName)
{
    ASSERT_TRUE(Start(ClipPath()) && player.Pause(true));
    ASSERT_TRUE(player.SetEnhanceParamConfig({.moduFlag = QV_ENHANCE_ADJUST, .colorVal = -100}));
    // The picture is 160 by 120, so this region is its left half; one that reaches to 161 is
    // refused below.
    ASSERT_TRUE(player.SetEnhanceRegion({0, 0, 80, 120}) && player.SetVideoEnhance(QV_ENHANCE_ADJUST, true));
    EXPECT_FALSE(player.SetEnhanceRegion({0, 0, 161, 120}));

    ASSERT_TRUE(player.SnapshotByCBFunc(folder.PathOf("picture"), QV_SNAP_BMP));
    EXPECT_EQ(player.GetLastSnapshotPath(), folder.PathOf("picture.bmp"));
    const Picture saved = Picture::Load(folder.PathOf("picture.bmp"));
    // Pure red has a brightness of about 0.299 * 255 = 76, which is the grey left once its colour
    // is gone. The second probe lies in the right half and must keep its blue.
    EXPECT_TRUE(saved.AtFraction(0.1, 0.9).IsNear({76, 76, 76})) << "red without its colour";
    EXPECT_TRUE(saved.AtFraction(0.6, 0.9).IsNear(kBlue));
}

TEST_F(Files, AnOrdinaryContainerGivesEveryFrameEitherWay)
{
    // With B-frames the decoding order differs from the order of display, so steps in either
    // direction must follow the latter.
    for (const ClipRecipe& recipe : {ClipRecipe{.bFrames = 2, .sound = Sound::Aac},
                                     {.codec = Codec::H265, .bFrames = 2, .container = "mkv"},
                                     {.bFrames = 2, .container = "ts"}})
    {
        SCOPED_TRACE(recipe.container);
        ASSERT_TRUE(Start(ClipPath(recipe)));
        ExpectEveryFrame(Numbers(0, 99));
        EXPECT_EQ(player.GetFileTime(), 99 * 40);
    }
}

TEST_F(Files, AClipMayBeginAndEndInMidPackAndGoBackInTime)
{
    const CRecording recording({.sound = Sound::MuLaw});
    const Bytes stream = recording.Gops(25, 99) + recording.Gops(0, 0) + recording.KeyFrame(25);
    // The cut at the front breaks key frame 25, which costs frames 25 to 49, and the cut at the
    // end breaks the lone key frame. What remains is 50 to 99 followed by 0 to 24.
    ASSERT_TRUE(Start(Save(StreamHead() + Bytes(stream.begin() + 100, stream.end() - 100))));

    std::vector<int> numbers = Numbers(50, 99);
    std::ranges::copy(Numbers(0, 24), std::back_inserter(numbers));
    ExpectEveryFrame(numbers);

    // Played time counts along the file and not by the recorded clock. Frames 50 to 99 fill the
    // first 50 places, so place 60 is frame 10, while the system time below is still the recorded
    // one.
    ASSERT_TRUE(player.SetPlayedTimeEx(60 * 40));
    EXPECT_EQ(window.ShownNumber(), 10);
    EXPECT_EQ(player.GetCurPlaySysTime(), recording.TimeOf(10));
}

TEST_F(Files, AStartTimeHoldsItsFrameAndSeeksAreExact)
{
    const CRecording recording({.codec = Codec::H265, .bFrames = 2});
    ASSERT_TRUE(Start(Save(recording.AsFile()), recording.TimeOf(99)));
    // The start time picks the very last frame, yet the player holds it and does not report the
    // end.
    EXPECT_TRUE(HoldsFor([&] { return window.ShownNumber() == 99 && Count(kFileStateFinished) == 0; }));
    EXPECT_TRUE(player.IsPause());
    EXPECT_EQ(player.GetPlayPos(), 100);

    ASSERT_TRUE(player.FrameBack());
    // This is 1519 ms, 1 ms before frame 38 is due at 1520, so the seek must land on 37 and report
    // 1480.
    ASSERT_TRUE(player.SetPlayedTimeEx(37 * 40 + 39));
    EXPECT_TRUE(HoldsFor([&] { return window.ShownNumber() == 37; }));
    EXPECT_TRUE(player.IsFrame());
    EXPECT_EQ(player.GetPlayedTime(), 37 * 40);
    EXPECT_EQ(player.GetOSDTime(), recording.TimeOf(37) / 1000);
    EXPECT_EQ(player.GetBegTime(), 0);
    EXPECT_EQ(player.GetRecordTime(), 3);
    EXPECT_FALSE(player.SetPlayPos(101));
    // Only the base of the system time moves: frame 37 now reads 5000 + 1480 = 6480 ms.
    ASSERT_TRUE(player.SetFirstFrameTime(5000));
    EXPECT_EQ(player.GetCurPlaySysTime(), 5000 + 37 * 40);

    // Play goes on forward, though the last step went back.
    ASSERT_TRUE(player.FrameBack());
    ASSERT_TRUE(player.Fast() && player.Fast() && player.Fast() && player.Pause(false));
    EXPECT_TRUE(WaitUntil([&] { return Count(kFileStateFinished) == 1; }));
    EXPECT_EQ(window.ShownNumber(), 99);

    ASSERT_TRUE(player.SetPlayDirection(true));
    EXPECT_TRUE(window.WaitForNumber(0));
}

TEST_F(Files, TheEndsCallbackMayPlayItAgain)
{
    // The count seen here leaves out the current end. It is 0, then 1, and both times play starts
    // over; at 2 the callback does nothing, so exactly three ends are reported. The seek is made
    // from within the callback and must not deadlock.
    states.onFinished = [&] { EXPECT_TRUE(Count(kFileStateFinished) == 2 || player.SetPlayPos(0)); };
    ASSERT_TRUE(Start(ClipPath({.gop = 5, .frames = 10})));
    EXPECT_TRUE(WaitUntil([&] { return Count(kFileStateFinished) == 3; }));
    EXPECT_EQ(Count(kFileStateFirstPicture), 1);
    EXPECT_TRUE(player.IsPlay());

    player.StopPlay();
    EXPECT_FALSE(player.IsPlay());
    EXPECT_FALSE(player.SetPlayPos(0));
    EXPECT_EQ(player.GetLastError(), kErrorNotStarted);
    EXPECT_EQ(player.GetEndTime(), -1);
}

TEST_F(Files, WhatIsNoLocalVideoIsRefused)
{
    const CStderrCapture stderrCapture;
    // The two playlists below name this clip, which exists and would play by itself, so their
    // refusal is due to the list and not to what it points to.
    const std::string other = ClipPath({.container = "ts"});
    const auto text = [](const std::string& content) { return Bytes(content.begin(), content.end()); };
    for (const Bytes& content :
         {Bytes(), StreamHead(), Bytes(100000, 0x5A), text("ffconcat version 1.0\nfile " + other + "\n"),
          text("#EXTM3U\n#EXT-X-TARGETDURATION:4\n#EXTINF:4,\n" + other + "\n#EXT-X-ENDLIST\n")})
    {
        EXPECT_FALSE(Start(Save(content)));
        EXPECT_EQ(player.GetLastError(), kErrorFileFormat);
    }
    // The last path names an existing clip with a URL scheme in front. It is taken as a plain file
    // name, so opening it fails.
    for (const std::string& path : {folder.PathOf("missing"), folder.Path(), "file:" + other})
    {
        EXPECT_FALSE(Start(path));
        EXPECT_EQ(player.GetLastError(), kErrorOpenFile);
    }
    EXPECT_EQ(stderrCapture.Text(), "");
}

TEST_F(Files, AnEncryptedClipHoldsNothingClearAndPlaysWithItsKey)
{
    // Thirty frames of 9000 bytes or more make over 270000 bytes, so the sealed clip spans several
    // chunks.
    const ClipRecipe recipe{.bFrames = 2, .gop = 10, .frames = 30, .paddedFrameSize = 9000};
    for (const Bytes& clear : {CRecording(recipe).AsFile(), ReadFile(ClipPath(recipe))})
    {
        const std::string path = SaveEncrypted(clear);
        const Bytes sealed = ReadFile(path);
        // Every 20000 bytes a run of 16 clear bytes is looked for anywhere in the sealed file, not
        // just at the same offset.
        for (size_t at = 0; at + 16 < clear.size(); at += 20000)
        {
            EXPECT_TRUE(std::ranges::search(sealed, std::span(clear).subspan(at, 16)).empty());
        }
        ASSERT_TRUE(Start(path, 0, kKey));
        ExpectEveryFrame(Numbers(0, 29));
        // The folder must still hold the clip alone, so neither sealing nor playing leaves a
        // second file there.
        EXPECT_THAT(FilesIn(folder.Path()), testing::ElementsAre(path));
    }
}

TEST_F(Files, AWrongKeyAsksForTheRightOneAndAChangedClipIsRefused)
{
    const std::string path = SaveEncrypted(CRecording({.gop = 10, .frames = 30, .paddedFrameSize = 9000}).AsFile());
    for (const char* key : {"", "wrong"})
    {
        // Taken before the start, since the request may arrive only after the refusal has
        // returned; each failed start adds exactly one.
        const int asked = Count(kFileStateKeyNeeded);
        EXPECT_FALSE(Start(path, 0, key));
        EXPECT_EQ(player.GetLastError(), kErrorKey);
        EXPECT_TRUE(WaitUntil([&] { return Count(kFileStateKeyNeeded) == asked + 1; }));
    }

    constexpr int kHeader = 64;
    // A chunk holds 65536 bytes of content and 16 more. The clip has over four of them, so the
    // second and third, which are altered below, are full ones.
    constexpr int kChunk = 65536 + 16;
    const Bytes sealed = ReadFile(path);
    Bytes changed = sealed;
    // One flipped bit in the second chunk, at offset 64 + 65552 + 5 = 65621.
    changed[kHeader + kChunk + 5] ^= 1;
    Bytes swapped = sealed;
    // The second and third chunks trade places, each intact in itself, so the order of chunks must
    // be checked too.
    std::swap_ranges(&swapped[kHeader + kChunk], &swapped[kHeader + 2 * kChunk], &swapped[kHeader + 2 * kChunk]);
    // The third content ends exactly after two whole chunks, so the missing rest must be noticed
    // although no chunk is damaged. The last is shorter than the header.
    for (const Bytes& content : {changed, swapped, Bytes(sealed.begin(), sealed.begin() + kHeader + 2 * kChunk),
                                 Bytes(sealed.begin(), sealed.begin() + 20)})
    {
        EXPECT_FALSE(Start(Save(content), 0, kKey));
        EXPECT_EQ(player.GetLastError(), kErrorFileFormat);
    }
}

/// A clip of the first version, whose files each drew their key from the key text alone, as one was sealed.
TEST_F(Files, AClipOfTheFirstVersionStillOpensWithItsKey)
{
    const std::string_view sealed =
        "51565345414c454400000001000927c0cbce78770e14df94f633f38a49ee853fbd142fcb5bc158dbe17742bf536c2550"
        "9ba3694ab1ea90ed3c9a8be9733946744e17a587177a8fadd80f5ff1ad58484fce409b27aa2ac770ce8712515c726f2c"
        "3318cf85fdd3abc2a4d1f94b8ee81556c85c3909250799f888795de776269891f17f89d6d671dc265d5ba52191bfda8d"
        "7d0e939a21ebfffa9a2fa31322deefb399720b55";
    Bytes content;
    for (size_t at = 0; at < sealed.size(); at += 2)
    {
        content.push_back(static_cast<uint8_t>(std::stoi(std::string(sealed.substr(at, 2)), nullptr, 16)));
    }
    const std::string path = Save(content);

    // The clip is read through CClipFile and not the player, because its clear content is a byte
    // pattern and no video.
    CClipFile wrong;
    EXPECT_EQ(wrong.Open(path, "wrong"), kErrorKey);
    CClipFile file;
    ASSERT_EQ(file.Open(path, kKey), 0);
    Bytes clear(200);
    // The buffer is larger than the content and shrinks to what was read, so the comparison also
    // checks the length of 100.
    clear.resize(file.Read(0, clear));
    Bytes expected;
    for (int i = 0; i < 100; ++i)
    {
        // The cast wraps at 256: i = 36 gives 255 and i = 37 gives 262, stored as 6.
        expected.push_back(static_cast<uint8_t>(i * 7 + 3));
    }
    EXPECT_TRUE(clear == expected);
}

TEST_F(Files, AFailedEncryptionLeavesTheClearClipAndNothingElse)
{
    const Bytes clear(5'000'000, 1);
    const std::string path = Save(clear);

    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The sealed clip is larger than the clear one by its header and 16 bytes a chunk, so a limit
    // of the clear size lets the writing fail only near its end. The hard limit stays as it was,
    // so the soft one can be raised again.
    const rlimit small{clear.size(), limit.rlim_max};
    // Writing past the limit raises this signal, which ends the process by default. Once it is
    // ignored, the write fails with an error instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const int code = CVideoFormatTransfer().Translate(path, path, CVideoFormatTransfer::kModeEncrypt, kKey);
    // The limit and the handler are put back before anything is checked, as they hold for the
    // whole process and would affect later tests.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(code, kErrorWriteFile);
    EXPECT_TRUE(ReadFile(path) == clear);
    EXPECT_THAT(FilesIn(folder.Path()), testing::ElementsAre(path));
}

} // namespace
} // namespace Test
