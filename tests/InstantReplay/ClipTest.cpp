// Clips of a live view: what they hold, where they go, and how they end.

#include "InstantReplay/ReplayFixture.h"
#include "Support/Ffmpeg.h"
#include "Support/FileSizeLimit.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <thread>

namespace Test
{
namespace
{

using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;

constexpr char kKey[] = "correct horse";
// Configure takes a JSON value, so the key needs its quotes there. PlayFile takes the bare key.
const std::string kKeyJson = std::string("\"") + kKey + '"';

class Clips : public CReplayFixture
{
protected:
    /// A clip of the live camera that rolls over every few frames.
    void StartRollingOverClip()
    {
        // Ten blocks of 150 bytes make up the 1500 bytes of a file, so a few files are full within
        // a short time.
        m_host.Device()->CutBlocks(150);
        QVClipsParam request = ClipRequest();
        request.iMaxSize = 1500;
        ASSERT_EQ(m_player.StartLive(kCamera), QV_OK);
        ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FIRST_PICTURE));
        ASSERT_EQ(StartClip(request), QV_OK);
    }
};

// The parameter is true for MP4 and false for the format as received.
class ClipsInBothFormats : public CReplayFixture, public testing::WithParamInterface<bool>
{
protected:
    // The format is set before the test's body runs, so it holds from the first clip on.
    ClipsInBothFormats() { Configure("SetConvertToMP4Format", GetParam() ? "1" : "0"); }
};

INSTANTIATE_TEST_SUITE_P(Format, ClipsInBothFormats, testing::Bool(),
                         [](const auto& test) { return test.param ? "Mp4" : "Received"; });

TEST_P(ClipsInBothFormats, HoldEveryFrameFromTheShownOnesKeyFrameOn)
{
    m_host.Media().SetZone("+08:00");
    // Frame 24 is shown when the clip starts. The clip goes back to that frame's key frame, which
    // is 20, and so holds 20 to 57 in the end.
    ASSERT_TRUE(RunUpTo(24));
    ASSERT_EQ(StartClip(), QV_OK);
    EXPECT_EQ(QV_IsStorage(Handle()), 1);

    // None of these touches the running clip.
    ASSERT_TRUE(RunUpTo(33));
    // The setting turns to the other format in mid-clip. The probe below must still find the one
    // that was set at the start.
    Configure("SetConvertToMP4Format", GetParam() ? "0" : "1");
    QV_SetDataCallBack(Handle(), QV_CLIP_TO_CALLBACK, nullptr, nullptr);
    QV_SetInstantBufferSize(Handle(), QV_INSTANT_MIN_KILOBYTES);
    ASSERT_TRUE(RunUpTo(45));
    ASSERT_EQ(m_player.Configure(R"({"instance_config":{"instancetype":1,"fixtime":6}})"), QV_OK);
    ASSERT_TRUE(RunUpTo(57));

    const std::string path = StopClip();
    EXPECT_EQ(QV_IsClips(Handle()), 0);
    // The changes came at frames 33 and 45, so a clip that was restarted or interrupted by one of
    // them would show a gap or a later first frame.
    EXPECT_EQ(DecodeFile(path).numbers, Numbers(20, 57));
    EXPECT_EQ(DecodeFile(path).complaints, "");
    // ffprobe lists several names for MP4, one of them "mp4", and calls a program stream "mpeg".
    // Hence the search for a part of the text.
    EXPECT_THAT(Probe(path, "format=format_name"), HasSubstr(GetParam() ? "mp4" : "mpeg"));
}

TEST_P(ClipsInBothFormats, AreFinishedByTheNextStartTheStreamsStopAndTheRelease)
{
    ASSERT_TRUE(RunUpTo(4));
    ASSERT_EQ(StartClip(), QV_OK);
    ASSERT_TRUE(RunUpTo(16));
    // The first clip is still running. This start must finish it at frame 16 and begin the second
    // at key frame 10, so the two files share frames 10 to 16.
    ASSERT_EQ(StartClip(), QV_OK);
    ASSERT_TRUE(RunUpTo(27));
    ASSERT_EQ(QV_StopRealPlay(Handle()), QV_OK);
    ASSERT_EQ(Saved().size(), 2U);
    EXPECT_EQ(FramesOf(Saved()[0]), Numbers(0, 16));
    EXPECT_EQ(FramesOf(Saved()[1]), Numbers(10, 27));

    // The statuses of the first stream are dropped, or the wait for the first picture below would
    // be met by the old one.
    m_player.Forget();
    // The camera sends 13 frames, 0 to 12, and then nothing. So the last frame of the third clip
    // is known exactly, though no stop is called for it.
    m_host.Device()->FallSilent(13);
    ASSERT_EQ(m_player.StartLive(kCamera), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FIRST_PICTURE) && Window().WaitForNumber(12));
    EXPECT_EQ(QV_IsClips(Handle()), 0);
    ASSERT_EQ(StartClip(), QV_OK);
    // The release comes while both the stream and the clip are running, and must leave a complete
    // file with frames 10 to 12.
    QV_UnInitEnv();
    ASSERT_EQ(Saved().size(), 3U);
    EXPECT_EQ(FramesOf(Saved()[2]), Numbers(10, 12));
}

TEST_P(ClipsInBothFormats, LoseNothingOfBlocksThatAreCutInMidFrame)
{
    ClipRecipe camera = Camera();
    // With B-frames, the order in which frames arrive is not the order in which they are shown, so
    // a lost block may harm frames on both sides of it.
    camera.bFrames = 2;
    camera.sound = GetParam() ? Sound::ALaw : Sound::Aac;
    m_host.AddCamera(kCamera, camera);
    m_host.Device()->CutBlocks(37);
    ASSERT_EQ(m_player.StartLive(kCamera), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FIRST_PICTURE) && Window().WaitForAtLeast(15));

    // Started in the middle of a frame, between two of its blocks.
    std::atomic<int> first = kNoFrame;
    m_player.OnBlock([&](const Block& block) {
        // The size is tested first, so that the index 3 is valid. A block with 0xBA there may
        // begin a pack, and is passed over because the clip is to start inside a frame. If a start
        // is refused, the next block tries again.
        if (first == kNoFrame && block.bytes.size() == 37 && block.bytes[3] != 0xBA && StartClip() == QV_OK)
        {
            first = Window().ShownNumber();
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return first != kNoFrame; }) && Window().WaitForAtLeast(first + 25));
    // The callback refers to `first`, so it is taken away before the checks that may leave the
    // test.
    m_player.OnBlock({});
    // Read before the stop, so the clip must reach at least this frame. It may hold more, as the
    // camera goes on, hence Covers and not an exact list.
    const int last = Window().ShownNumber();
    EXPECT_TRUE(Covers(FramesOf(StopClip()), first, last));
}

TEST_P(ClipsInBothFormats, EndAtTheirSizeInSaveMode1AndTheHostMayStartTheNextFromTheStatus)
{
    QVClipsParam request = ClipRequest();
    request.iSaveMode = 1;
    request.iMaxSize = 3000;
    std::atomic<bool> restarted = false;
    m_player.OnStatus([&](const Status& status) {
        // The exchange lets only the first finished clip start another. Without it, the second
        // would start a third, and the count of files would not be fixed.
        if (status.status == QV_STATUS_RECORD_FINISHED && !restarted.exchange(true))
        {
            // When the status arrives, the clip has already ended. The stop that follows finds
            // nothing to end, and must not keep the next clip from starting.
            EXPECT_EQ(QV_IsClips(Handle()), 0);
            QV_StopClips(Handle());
            EXPECT_EQ(StartClip(request), QV_OK);
        }
    });
    ASSERT_TRUE(RunUpTo(0));
    ASSERT_EQ(StartClip(request), QV_OK);
    // The camera was held at frame 0 until the clip had started. Now it sends on, and the clip can
    // grow to its size.
    m_host.Device()->EndSilence();

    // Waits for the second status of this kind, that of the clip which the callback started.
    const std::optional<Status> status = m_player.WaitFor(QV_STATUS_RECORD_FINISHED, 2);
    // The callback refers to `request` and `restarted`, so it goes before an assertion can end the
    // test.
    m_player.OnStatus({});
    ASSERT_TRUE(status);
    EXPECT_EQ(status->type, QV_STATUS_TYPE_DECODER);
    EXPECT_EQ(status->text, "Decode is RecordFinished");
    ASSERT_EQ(Saved().size(), 2U);
    // The limit is kept to the byte, even where that cuts a frame.
    EXPECT_EQ(ReadFile(Saved()[0]).size(), 3000U);
    EXPECT_EQ(ReadFile(Saved()[1]).size(), 3000U);
    EXPECT_TRUE(m_player.WaitForMorePictures());
}

TEST_F(Clips, RollOverIntoFilesThatPlayAloneAndTogetherHoldEveryFrame)
{
    ASSERT_NO_FATAL_FAILURE(StartRollingOverClip());
    const int first = Window().ShownNumber();
    ASSERT_TRUE(WaitUntil([&] { return Saved().size() >= 4; }));
    // Read before the stop, as `first` was read after the start: what was shown between the two
    // must be in the files.
    const int last = Window().ShownNumber();
    const std::string lastFile = StopClip();
    EXPECT_EQ(lastFile, Saved().back());

    std::set<int> all;
    for (const std::string& path : Saved())
    {
        const std::vector<int> frames = FramesOf(path);
        ASSERT_THAT(frames, Not(IsEmpty()));
        // Rounding the first number down to a multiple of kGop gives its key frame. A file that
        // began later in a GOP would fail here, and so would one with a gap.
        EXPECT_EQ(frames, Numbers(frames.front() / kGop * kGop, frames.back()));
        // A set, so a frame that two files hold counts once.
        all.insert(frames.begin(), frames.end());
    }
    EXPECT_TRUE(Covers({all.begin(), all.end()}, first, last));
}

/// Each file has a key of its own, drawn from the clip's, so that no file costs the stop a key derivation of its own.
TEST_F(Clips, RollOverIntoEncryptedFilesThatShareTheClipsKeyAndEachPlaysAloneWithIt)
{
    // The files of one clip share their first 32 bytes. The 16 bytes after them differ from file
    // to file.
    constexpr size_t kClipHeadSize = 32;
    constexpr size_t kFileSaltSize = 16;
    Configure("SetRecordEncryptKey", kKeyJson);
    ASSERT_NO_FATAL_FAILURE(StartRollingOverClip());
    ASSERT_TRUE(WaitUntil([&] { return Saved().size() >= 4; }));
    const std::string lastFile = StopClip();
    ASSERT_EQ(QV_StopRealPlay(Handle()), QV_OK);

    const std::vector<std::string> files = Saved();
    ASSERT_GE(files.size(), 3U);
    EXPECT_EQ(lastFile, files.back());
    const Bytes clipHead = ReadFile(files.front());
    std::set<Bytes> fileSalts;
    int lastShown = -1;
    for (const std::string& path : files)
    {
        SCOPED_TRACE(path);
        const Bytes sealed = ReadFile(path);
        // Checked before the iterators below go 48 bytes into the file.
        ASSERT_GT(sealed.size(), kClipHeadSize + kFileSaltSize);
        EXPECT_TRUE(std::equal(sealed.begin(), sealed.begin() + kClipHeadSize, clipHead.begin()));
        fileSalts.emplace(sealed.begin() + kClipHeadSize, sealed.begin() + kClipHeadSize + kFileSaltSize);

        // Without this, the wait below would be met by the end of the file played before.
        m_player.Forget();
        ASSERT_EQ(PlayFile(path, kKey), QV_OK);
        ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FILE_FINISHED));
        // The last frame shown must not go back from one file to the next, so the files play in
        // the order of their names.
        EXPECT_GE(Window().ShownNumber(), lastShown);
        lastShown = Window().ShownNumber();
        ASSERT_EQ(QV_StopPlayFile(Handle()), QV_OK);
    }
    // The set drops repeated values, so equal counts prove that no two files have the same salt.
    EXPECT_EQ(fileSalts.size(), files.size());
}

TEST_F(Clips, GoToTheCallbackAsReceivedEvenWithMp4OnAndMayBeStoppedFromThere)
{
    struct Receiver
    {
        std::vector<int> types;
        Bytes bytes;
        // Set by the test's thread and read in the callback, hence atomic. The other two members
        // are read only after the clip has ended.
        std::atomic<bool> isEnough = false;
    } receiver;
    const ClipDataCallBack receive = [](int handle, void* user, int type, const void* data, unsigned size) {
        auto& into = *static_cast<Receiver*>(user);
        into.types.push_back(type);
        std::copy_n(static_cast<const uint8_t*>(data), size, std::back_inserter(into.bytes));
        EXPECT_LE(size, unsigned{QV_CLIP_PIECE_SIZE});
        // Stopping the stream from inside the callback is refused with a code. Stopping the clip,
        // as below, is allowed.
        EXPECT_EQ(QV_StopRealPlay(handle), QV_ERR_UNSUPPORTED);
        if (into.isEnough)
        {
            QV_StopClips(handle);
        }
    };
    ClipRecipe camera = Camera();
    camera.frames = 200;
    camera.paddedFrameSize = 20'000;
    m_host.AddCamera(kCamera, camera);
    Configure("SetConvertToMP4Format", "1");
    // The receiver is set before the clip starts, since a running clip keeps its target, as
    // another test here shows.
    ASSERT_EQ(QV_SetDataCallBack(Handle(), QV_CLIP_TO_CALLBACK, receive, &receiver), QV_OK);

    ASSERT_TRUE(RunUpTo(18));
    ASSERT_EQ(StartClip(), QV_OK);
    ASSERT_TRUE(RunUpTo(31));
    receiver.isEnough = true;
    ASSERT_TRUE(RunUpTo(40));
    ASSERT_TRUE(WaitUntil([&] { return QV_IsClips(Handle()) == 0; }));

    EXPECT_EQ(receiver.types.front(), QV_STREAM_HEAD);
    EXPECT_EQ(std::ranges::count(receiver.types, QV_STREAM_HEAD), 1);
    EXPECT_TRUE(Covers(FramesOf(receiver.bytes), 10, 31));
    // The stop is asked for at frame 31 and takes effect at the next call with data, so at most
    // frame 32 may still come.
    EXPECT_LE(FramesOf(receiver.bytes).back(), 32);
    EXPECT_THAT(Saved(), IsEmpty());
}

TEST_F(Clips, BeginWithTheNextBlockWithoutABuffer)
{
    // Without the buffer there is no past to begin with, so a clip cannot go back to a key frame.
    ASSERT_EQ(QV_SetInstantEnable(Handle(), QV_PLAY_LIVE, 0), QV_OK);
    ASSERT_TRUE(RunUpTo(9));
    // A change of the buffer's settings makes none while replay is off.
    ASSERT_EQ(m_player.Configure(R"({"instance_config":{"instancetype":1,"fixtime":6}})"), QV_OK);
    ASSERT_TRUE(RunUpTo(19));
    // Started at frame 19, so that the next block begins frame 20, a key frame, and the file can
    // be decoded from its first byte.
    ASSERT_EQ(StartClip(), QV_OK);
    ASSERT_TRUE(RunUpTo(32));
    EXPECT_EQ(FramesOf(StopClip()), Numbers(20, 32));
    EXPECT_EQ(QV_StartInstant(Handle(), 0), QV_ERR_UNSUPPORTED);
}

TEST_F(Clips, AreRefusedWithoutLeavingAFileOrTheirPath)
{
    char path[QV_TEXT_SIZE] = {};
    EXPECT_EQ(StartClip(), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(QV_StartClips(Handle(), nullptr), QV_ERR_PARAMS);
    ASSERT_TRUE(RunUpTo(0));
    // Until a clip has been made, there is no path to ask for.
    EXPECT_EQ(QV_GetLastClipVideoFilePath(Handle(), path, sizeof path), QV_ERR_NO_FILE_PATH);
    ASSERT_EQ(StartClip(), QV_OK);
    // This path must outlast the failed starts below.
    const std::string made = StopClip();

    // A name with "../" would lead out of the clip folder. The last case fails in the file system:
    // /dev/null is not a folder, so nothing can be made below it, and the system's own ENOTDIR
    // comes back as the code.
    const std::pair<std::function<void(QVClipsParam&)>, int> cases[] = {
        {[](QVClipsParam& request) { SetText(request.szAreaName, "../x"); }, QV_ERR_PARAMS},
        {[](QVClipsParam& request) { SetText(request.szCameraName, "../x"); }, QV_ERR_PARAMS},
        {[](QVClipsParam& request) { SetText(request.szSystemCfgPath, ""); }, QV_ERR_PARAMS},
        {[](QVClipsParam& request) { request.iMaxSize = 0; }, QV_ERR_PARAMS},
        {[](QVClipsParam& request) { request.iSaveMode = 2; }, QV_ERR_PARAMS},
        {[](QVClipsParam& request) { SetText(request.szAreaName, std::string(QV_TEXT_SIZE, 'a')); },
         QV_ERR_CLIP_PATH_LONG},
        {[](QVClipsParam& request) { SetText(request.szSystemCfgPath, "/dev/null/clips"); }, ENOTDIR},
    };
    for (const auto& [spoil, code] : cases)
    {
        // Clips and storage keep the same rules, so both starts go through each case.
        for (const auto start : {QV_StartClips, QV_StartStorage})
        {
            // A fresh request for each start, so that a case has just its own fault.
            QVClipsParam request = ClipRequest();
            spoil(request);
            EXPECT_EQ(start(Handle(), &request), code);
            EXPECT_EQ(LastClipPath(), made);
            EXPECT_EQ(QV_GetLastStorageVideoFilePath(Handle(), path, sizeof path), QV_OK);
        }
    }
    EXPECT_EQ(QV_IsClips(Handle()), 0);
    EXPECT_EQ(Saved(), std::vector{made});
}

TEST(ClipsWithoutTheConverter, AreRefusedAsMp4)
{
    CTempFolder folder;
    // The host is made without starting it, so that the converter's library is gone before the
    // start.
    CHost host(CHost::NotStarted{}, {{"IsConvertMP4", 1}});
    std::filesystem::remove(DistPath("libKasmorph.so"));
    host.Start();
    host.AddCamera(1);
    CPlayer player(host);
    ASSERT_EQ(player.StartLive(1), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_FIRST_PICTURE));

    QVClipsParam request{.llTagNumber = -1, .iMaxSize = 1 << 20};
    SetText(request.szSystemCfgPath, folder.Path());
    // The live view plays without the converter. It is the start of the clip that fails, and
    // before a file is made.
    EXPECT_EQ(QV_StartClips(player.Handle(), &request), QV_ERR_SDK_ENTRY_MISSING);
    EXPECT_THAT(FilesIn(folder.Path()), IsEmpty());
}

TEST_F(Clips, AreNamedByTheirPartsAndNeverShareAFile)
{
    // More bytes than a path may have characters.
    std::string area;
    for (int count = 0; count < 70; ++count)
    {
        // This character takes three bytes in UTF-8, so 70 of them are 210 bytes.
        area += "门";
    }
    QVClipsParam request = ClipRequest();
    SetText(request.szAreaName, area);
    SetText(request.szCameraName, "Tür");
    // The first eight digits name the folder that the clip goes into.
    request.llTagNumber = 20240102153000;

    CPlayer other(m_host);
    ASSERT_TRUE(RunUpTo(3));
    ASSERT_EQ(other.StartLive(kCamera), QV_OK);
    m_host.Device()->EndSilence();
    ASSERT_TRUE(other.WaitFor(QV_STATUS_FIRST_PICTURE));

    // Every name of the next seconds is taken.
    ASSERT_EQ(StartClip(request), QV_OK);
    const std::string first = StopClip();
    const std::string stem = m_folder.PathOf("20240102/" + area + "_Tür_");
    ASSERT_TRUE(first.starts_with(stem));
    EXPECT_THAT(first.substr(stem.size()), MatchesRegex("[0-9]+\\.mp4"));
    constexpr int kTaken = 2000;
    for (int tick = 1; tick <= kTaken; ++tick)
    {
        // The number in the first clip's name is counted up by 1 to 2000, and an empty file takes
        // each of these names.
        WriteText(stem + std::to_string(std::stoll(first.substr(stem.size())) + tick) + ".mp4", "");
    }
    ASSERT_EQ(StartClip(request), QV_OK);
    // Both players ask for the same parts while the first clip is still running, so the two must
    // settle on different names.
    ASSERT_EQ(QV_StartStorage(other.Handle(), &request), QV_OK);
    QV_StopStorage(other.Handle());
    const std::string second = StopClip();
    // The 2000 empty files, the first clip and the two later ones. Just three files with content
    // show that no clip was written into a taken name.
    EXPECT_EQ(Saved().size(), kTaken + 3U);
    EXPECT_EQ(std::ranges::count_if(Saved(), [](const std::string& path) { return !ReadFile(path).empty(); }), 3);

    // One character more than the path, to show whether anything is written behind the given size.
    std::string buffer(second.size() + 1, '#');
    EXPECT_EQ(QV_GetLastStorageVideoFilePath(Handle(), buffer.data(), second.size() - 1), QV_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(buffer.front(), '#');
    // A size equal to the path's length is enough: the path is written without a closing zero, and
    // the last '#' stays.
    EXPECT_EQ(QV_GetLastStorageVideoFilePath(Handle(), buffer.data(), second.size()), QV_OK);
    EXPECT_EQ(buffer, second + '#');
}

TEST_F(Clips, KeepWhatWasWrittenWhenTheDiskIsFullAndThePictureGoesOn)
{
    // With frames padded to 20,000 bytes, no more than 20 fit in, so the limit is met well before
    // frame 45.
    constexpr size_t kLimit = 400'000;
    ClipRecipe camera = Camera();
    camera.frames = 200;
    camera.paddedFrameSize = 20'000;
    m_host.AddCamera(kCamera, camera);
    ASSERT_TRUE(RunUpTo(3));
    ASSERT_EQ(StartClip(), QV_OK);
    {
        // The limit lasts for this block only, so the checks after it run without one.
        const CFileSizeLimit limit(kLimit);
        ASSERT_TRUE(RunUpTo(45));
        const std::optional<Status> status = m_player.WaitFor(QV_STATUS_CLIP_EXCEPTION);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->errorCode, QV_ERR_CLIP_WRITE);
        EXPECT_EQ(QV_IsClips(Handle()), 0);
    }
    // What fitted stays in the file, up to the last byte, and the path still leads to it.
    EXPECT_EQ(ReadFile(LastClipPath()).size(), kLimit);
    EXPECT_TRUE(Covers(FramesOf(LastClipPath()), 0, 10));

    // A replay file and a download that cannot be written are a code, and leave nothing.
    ASSERT_EQ(QV_StartInstant(Handle(), 0), QV_OK);
    {
        // A tenth of the limit is 40,000 bytes, about two frames, too little for the replay file
        // or the download.
        const CFileSizeLimit limit(kLimit / 10);
        QVDownLoadFileParam request{.llTagNumber = -1};
        SetText(request.szSystemCfgPath, m_folder.Path());
        char path[QV_TEXT_SIZE];
        EXPECT_NE(QV_DownLoadFile(Handle(), &request, path, sizeof path), QV_OK);
        EXPECT_EQ(QV_StartInstant(Handle(), 0), EFBIG);
    }
    EXPECT_EQ(Saved().size(), 1U);
    EXPECT_THAT(ReplayFiles(), IsEmpty());
    EXPECT_EQ(QV_StopInstant(Handle()), QV_OK);
    EXPECT_TRUE(RunUpTo(55));
    // The failed download and replay add no second status: it belongs to the clip alone.
    EXPECT_EQ(m_player.Count(QV_STATUS_CLIP_EXCEPTION), 1U);
}

// As a script that keeps the disk from filling up may do: the writes would go on, into a file that nobody can find.
TEST_P(ClipsInBothFormats, EndWhenTheirFolderIsRemovedAndKeepThePathOfAFileThatExists)
{
    int frame = 4;
    ASSERT_TRUE(RunUpTo(frame));
    ASSERT_EQ(StartClip(), QV_OK);
    ASSERT_TRUE(RunUpTo(frame += 10));
    const std::string kept = StopClip();

    QVClipsParam request = ClipRequest();
    const std::string folder = m_folder.PathOf("retained");
    SetText(request.szSystemCfgPath, folder);
    size_t ended = 0;
    for (const auto start : {QV_StartClips, QV_StartStorage})
    {
        ASSERT_EQ(start(Handle(), &request), QV_OK);
        ASSERT_TRUE(RunUpTo(frame += 10));
        ASSERT_TRUE(std::filesystem::remove_all(folder) > 0);
        // The loss shows only as more is written, so each turn lets the camera send one more
        // frame. If a frame does not come, the wait ends, and the check of the status below fails.
        ASSERT_TRUE(WaitUntil([&] { return m_player.Count(QV_STATUS_CLIP_EXCEPTION) > ended || !RunUpTo(++frame); }));
        // The count rises with each round, so the second round waits for a status of its own and
        // not for the first one's.
        const std::optional<Status> status = m_player.WaitFor(QV_STATUS_CLIP_EXCEPTION, ++ended);
        ASSERT_TRUE(status);
        EXPECT_EQ(status->errorCode, QV_ERR_CLIP_WRITE);
        EXPECT_EQ(QV_IsClips(Handle()), 0);
        // The file of the failed clip is gone, so the path falls back to the earlier clip that
        // still exists.
        EXPECT_EQ(LastClipPath(), kept);
    }
    EXPECT_TRUE(std::filesystem::exists(kept));
}

// The folder goes while the stop seals the last file, which waits for the clip's key, made as the clip begins: the
// clip is told to have failed, and its path is not kept.
TEST_P(ClipsInBothFormats, RemovedWhileTheStopFinishesTheirFileKeepThePathOfAFileThatExists)
{
    Configure("SetRecordEncryptKey", kKeyJson);
    int frame = 4;
    ASSERT_TRUE(RunUpTo(frame));
    ASSERT_EQ(StartClip(), QV_OK);
    ASSERT_TRUE(RunUpTo(frame += 10));
    const std::string kept = StopClip();

    // A key serves one clip, so it is set again for the second.
    Configure("SetRecordEncryptKey", kKeyJson);
    QVClipsParam request = ClipRequest();
    const std::string folder = m_folder.PathOf("retained");
    SetText(request.szSystemCfgPath, folder);
    ASSERT_EQ(StartClip(request), QV_OK);
    // The stop runs on a thread of its own, so that the folder can be removed while it is at work.
    std::jthread stop([&] { QV_StopClips(Handle()); });
    ASSERT_TRUE(std::filesystem::remove_all(folder) > 0);
    stop.join();

    const std::optional<Status> status = m_player.WaitFor(QV_STATUS_CLIP_EXCEPTION);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->errorCode, QV_ERR_CLIP_WRITE);
    EXPECT_EQ(LastClipPath(), kept);
    EXPECT_TRUE(std::filesystem::exists(kept));
}

// As a crash or a host that returns from main leaves it: what stands on the disk is sealed, and it does not play.
TEST_P(ClipsInBothFormats, WithAKeyNeverStandInTheClearWhileTheyRecord)
{
    constexpr size_t kHeadSize = 64;
    // 64 KiB of content and 16 bytes more for each chunk, 65,552 in all. A file with its head and
    // one chunk has 65,616 bytes.
    constexpr size_t kSealedChunk = (64 << 10) + 16;
    Configure("SetRecordEncryptKey", kKeyJson);
    ASSERT_TRUE(RunUpTo(4));
    ASSERT_EQ(StartClip(), QV_OK);
    const std::string path = LastClipPath();
    const std::string left = m_folder.PathOf("left");
    // Data reaches the disk in whole chunks, so the camera runs on, 50 frames at a time, until the
    // first one is there.
    for (int frame = 4; ReadFile(path).size() < kHeadSize + kSealedChunk;)
    {
        ASSERT_TRUE(RunUpTo(frame += 50));
    }
    const Bytes onDisk = ReadFile(path);
    // The copy is taken while the clip records, and stands for the file that an abrupt end would
    // leave.
    WriteFile(left, onDisk);
    const std::string text(onDisk.begin(), onDisk.end());
    EXPECT_TRUE(text.starts_with("QVSEALED"));
    // No part of a chunk may be on the disk: after the head, the length must be a multiple of the
    // chunk's.
    EXPECT_EQ((onDisk.size() - kHeadSize) % kSealedChunk, 0U);
    for (const std::string clear : {"ZQRB", "ftyp", "moof"})
    {
        EXPECT_EQ(text.find(clear), std::string::npos) << clear;
    }
    const std::string secret = StopClip();
    ASSERT_EQ(secret, path);
    ASSERT_EQ(QV_StopRealPlay(Handle()), QV_OK);

    // The unfinished file may be refused at once or fail while it is decoded. Both are right, and
    // the wait is needed only for the second.
    EXPECT_TRUE(PlayFile(left, kKey) != QV_OK || m_player.WaitFor(QV_STATUS_DECODE_EXCEPTION));
    m_player.Forget();
    Window().Expose();
    ASSERT_EQ(PlayFile(secret, kKey), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FILE_FINISHED));
}

TEST_P(ClipsInBothFormats, AreEncryptedWithTheKeyThatServesOneClip)
{
    Configure("SetRecordEncryptKey", kKeyJson);
    ASSERT_TRUE(RunUpTo(4));
    QVClipsParam unwritable = ClipRequest();
    SetText(unwritable.szSystemCfgPath, "/dev/null");
    // A start that fails must not use up the key: the next clip has to be encrypted with it.
    ASSERT_NE(StartClip(unwritable), QV_OK);
    ASSERT_EQ(StartClip(), QV_OK);
    ASSERT_TRUE(RunUpTo(25));
    const std::string secret = StopClip();
    // The key is not set again, so this clip is in the clear.
    ASSERT_EQ(StartClip(), QV_OK);
    const std::string clear = StopClip();
    ASSERT_EQ(QV_StopRealPlay(Handle()), QV_OK);

    // The clear clip starts at frame 25 and goes back to its key frame, 20.
    EXPECT_EQ(FramesOf(clear), Numbers(20, 25));
    EXPECT_EQ(Saved().size(), 2U);
    // Now and then ffmpeg takes random bytes for some format, and makes a picture of noise.
    EXPECT_THAT(DecodeFile(secret).numbers, testing::Each(testing::Lt(0)));
    // The length is given because the pack's start code begins with zero bytes, at which a plain C
    // string would end.
    EXPECT_THAT(ReadText(secret), Not(HasSubstr(GetParam() ? "moof" : std::string("\0\0\1\xBA", 4))));

    // Without a key and with a wrong one, the answer is the same: no playback, and a status that
    // asks for the key.
    for (const char* wrongKey : {static_cast<const char*>(nullptr), "battery staple"})
    {
        m_player.Forget();
        EXPECT_NE(PlayFile(secret, wrongKey), QV_OK);
        EXPECT_TRUE(m_player.WaitFor(QV_STATUS_NEED_KEY));
    }
    Window().Expose();
    ASSERT_EQ(PlayFile(secret, kKey), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FILE_FINISHED));
    EXPECT_EQ(Window().ShownNumber(), 25);
    // The clip begins with frame 0, so the time of its last frame is 25 frame lengths.
    EXPECT_EQ(QV_GetInstantEndTime(Handle()), 25 * kFrameMs);

    Bytes changed = ReadFile(secret);
    // One flipped bit in the middle must be noticed, either when the file is opened or when its
    // place is reached.
    changed[changed.size() / 2] ^= 1;
    WriteFile(m_folder.PathOf("changed"), changed);
    EXPECT_TRUE(PlayFile(m_folder.PathOf("changed"), kKey) != QV_OK || m_player.WaitFor(QV_STATUS_DECODE_EXCEPTION));
    EXPECT_THAT(m_host.Log(), Not(HasSubstr(kKey)));
}

} // namespace
} // namespace Test
