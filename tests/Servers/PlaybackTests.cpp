/*
 * Plays recordings from the host's own media by URL, through QV_StartPlayBack and the calls that
 * take a stream mode, and compares the decoded frame numbers with the seconds asked for. A test
 * adds a camera, starts a stretch, and ends it with ExpectToPlay, which checks the run and clears
 * the player for the next start on the same handle. The tests rest on 25 frames a second, so a
 * second n begins at frame 25 * n.
 */
#include "Servers/ServerHost.h"

#include <gmock/gmock.h>

namespace Test
{
namespace
{

using testing::ElementsAre;
using testing::Field;
using testing::Not;

// With 100 frames the clip ends at frame 99, just before second 4. A request from 3 to 9 therefore
// plays 75 to 99 and stops at the end of the recording. The B-frames make the order in the stream
// differ from the order of the pictures.
const ClipRecipe kClip{.bFrames = 2, .frames = 100};

// Expects `frames` to hold at least one number, since it waits for the last one on the screen. An
// ASSERT in here returns to the caller, which then goes on.
void ExpectToPlay(CPlayer& player, const std::vector<int>& frames)
{
    ASSERT_TRUE(player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(player.Decoded(), frames);
    EXPECT_TRUE(player.Window().WaitForNumber(frames.back()));
    EXPECT_EQ(player.Count(QV_STATUS_STREAM_STARTED), 1U);
    // A second end would come soon after the first.
    EXPECT_TRUE(HoldsFor([&] {
        return player.Count(QV_STATUS_STREAM_FINISHED) == 1 && player.Count(QV_STATUS_DECODE_FINISHED) == 1;
    })) << testing::PrintToString(player.Statuses());
    EXPECT_THAT(Failures(player), ElementsAre());
    // The counts of exactly one above hold for one start, so the statuses and frames of this run
    // must be gone before the next.
    player.Forget();
}

// Puts the picture in the player's own window and asks for word when the decoder is done, which
// ExpectToPlay waits for. The URL has to outlive the start, as with the other requests.
QVPlayBackParam ByUrlRequest(CPlayer& player, int streamMode, int beginSecond, int endSecond)
{
    QVPlayBackParam request{.hHandle = player.Window().Id(),
                            .eStreamMode = streamMode,
                            .IsClearDecoderBuffer = 1,
                            .IsCheckDecoderFinish = 1};
    SetUrl(request, kCameraUrl);
    SetText(request.pBeginTime, TimeText(beginSecond));
    SetText(request.pEndTime, TimeText(endSecond));
    return request;
}

/// The parameter is the stream mode.
using RecordingByUrl = testing::TestWithParam<int>;

TEST_P(RecordingByUrl, PlaysEveryFrameForwardAndBackwardAndAgainOnOneHandle)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    CPlayer player(host, QV_PLAY_BACK);
    ASSERT_EQ(StartRecording(player, ForwardRequest(GetParam(), kCameraUrl, 1, 2)), QV_OK);
    ExpectToPlay(player, Numbers(25, 50));
    // The new start follows on the same handle without a stop, and now runs down from 75 to 25,
    // with both ends included.
    ASSERT_EQ(StartRecording(player, BackwardRequest(GetParam(), kCameraUrl, 3, 1)), QV_OK);
    ExpectToPlay(player, Numbers(75, 25));
    ASSERT_EQ(StartRecording(player, ForwardRequest(GetParam(), kCameraUrl, 3, 9)), QV_OK);
    ExpectToPlay(player, Numbers(75, 99));
}

TEST_P(RecordingByUrl, AnUnknownCameraAWrongPasswordAndARealHostEachFailWithACode)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    // With an account in place the media checks the login, so that the wrong password below can
    // fail at all.
    host.Media().AddAccount("admin", "right-w0rd");
    CPlayer player(host, QV_PLAY_BACK);
    const auto start = [&](const char* url, const char* password) {
        // Clears the failure of the start before, or the next wait would find it and end at once.
        player.Forget();
        QVBackStreamParam request = ForwardRequest(GetParam(), url, 3, 9);
        SetText(request.szDeviceUserName, "admin");
        // The password travels in szExtraText, next to the user's name.
        SetText(request.szExtraText, password);
        return StartRecording(player, request);
    };
    for (const auto& [url, password] :
         {std::pair{"rtsp://local/9", "right-w0rd"}, {kCameraUrl, "wrong-w0rd"}, {"rtsp://127.0.0.1/1", "right-w0rd"}})
    {
        ASSERT_EQ(start(url, password), QV_OK);
        ASSERT_TRUE(WaitForFailure(player));
        EXPECT_THAT(Failures(player), ElementsAre(Field(&Status::errorCode, Not(0))));
        EXPECT_EQ(player.BlockCount(), 0U);
    }
    // The same player must still play after three failures, once the camera and the password are
    // right.
    ASSERT_EQ(start(kCameraUrl, "right-w0rd"), QV_OK);
    ExpectToPlay(player, Numbers(75, 99));
    EXPECT_THAT(host.Log(), Not(testing::HasSubstr("w0rd")));
}

INSTANTIATE_TEST_SUITE_P(Mode, RecordingByUrl,
                         testing::Values(QV_MODE_KLS, QV_MODE_RIVLET, QV_MODE_KLS_MARKED, QV_MODE_KLS_SESSION,
                                         QV_MODE_KLS_SESSION_MARKED),
                         testing::PrintToStringParamName());

TEST(RecordingsByUrl, TimesAreInTheRequestsZoneOnKlsAndInTheCamerasOnRivlet)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    host.Media().SetZone("-03:30");
    CPlayer player(host, QV_PLAY_BACK);
    // Both begin times are the same moment: 08:00:03 at +08:00 and 20:30:03 of the day before at
    // -03:30 are each 00:00:03 UTC, which is second 3 of the recording and so frame 75.
    for (const auto& [mode, begin, end] :
         {std::tuple{QV_MODE_KLS, "2024-01-01T08:00:03.000+08:00", "2024-01-01T08:00:09.000+08:00"},
          {QV_MODE_RIVLET, "2023-12-31T20:30:03.000-03:30", "2023-12-31T20:30:09.000-03:30"}})
    {
        QVBackStreamParam request = ForwardRequest(mode, kCameraUrl, 0, 0);
        SetText(request.pBeginTime, begin);
        SetText(request.pEndTime, end);
        ASSERT_EQ(StartRecording(player, request), QV_OK);
        ExpectToPlay(player, Numbers(75, 99));
    }
}

TEST(RecordingsByUrl, ASeekTimeInTheUrlIsWherePlayBegins)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    CPlayer player(host, QV_PLAY_BACK);
    const std::string url = std::string(kOptimisedUrl) + "?seekTime=" + TimeText(3);
    // The request itself begins at second 0, so a first frame of 75 can only come from the
    // seekTime of 3 in the URL. The string must live until the start has returned, because the
    // request is built from its pointer.
    ASSERT_EQ(StartRecording(player, ForwardRequest(QV_MODE_KLS, url.c_str(), 0, 9)), QV_OK);
    ExpectToPlay(player, Numbers(75, 99));
}

TEST(RecordingsByUrl, ARivletStreamForTheHostAloneIsDownloaded)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    // Kept to read afterwards which calls the client received.
    CSdk& rivlet = host.Client(QV_MODE_RIVLET);
    CPlayer player(host, QV_PLAY_BACK);
    QVStreamParam request{.eStreamMode = QV_MODE_RIVLET};
    SetUrl(request, kCameraUrl);
    SetText(request.pBeginTime, TimeText(0));
    SetText(request.pEndTime, TimeText(9));
    ASSERT_EQ(QV_StartStream(player.Handle(), &request), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_FINISHED));
    // The bytes hold the whole clip, and the single Rivlet_DownLoad shows the way they were
    // fetched.
    EXPECT_EQ(DecodeBytes(player.Stream()).numbers, Numbers(0, 99));
    EXPECT_EQ(rivlet->Calls("Rivlet_DownLoad").size(), 1U);
}

TEST(StartPlayBack, PlaysBothWaysAndARefusalLeavesThePictureRunning)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    CPlayer player(host, QV_PLAY_BACK);
    QVPlayBackParam request = ByUrlRequest(player, QV_MODE_KLS, 1, 3);
    ASSERT_EQ(QV_StartPlayBack(player.Handle(), &request), QV_OK);
    // The refusals below must fall into a running picture, so the first frame has to be on the
    // screen before them.
    ASSERT_TRUE(player.WaitForShown(25));

    const std::pair<void (*)(QVPlayBackParam&), int> refusals[] = {
        {[](QVPlayBackParam& bad) { bad.eStreamMode = QV_MODE_RIVLET; }, QV_ERR_UNSUPPORTED},
        {[](QVPlayBackParam& bad) { bad.hHandle = 0; }, QV_ERR_PARAMS},
        {[](QVPlayBackParam& bad) { --bad.iUrlLen; }, QV_ERR_PARAMS},
        {[](QVPlayBackParam& bad) { SetText(bad.pBeginTime, "yesterday at noon"); }, QV_ERR_PARAMS},
    };
    for (const auto& [spoil, code] : refusals)
    {
        // Each refusal spoils a fresh copy in one place, so the code it gets belongs to that one
        // fault.
        QVPlayBackParam bad = request;
        spoil(bad);
        EXPECT_EQ(QV_StartPlayBack(player.Handle(), &bad), code);
    }
    EXPECT_EQ(QV_StartPlayBack(player.Handle(), nullptr), QV_ERR_PARAMS);
    // This player was not made with QV_PLAY_BACK, so the call refuses it although the request is
    // good. It lives until the end of this statement.
    EXPECT_EQ(QV_StartPlayBack(CPlayer(host).Handle(), &request), QV_ERR_UNSUPPORTED);
    // One start and the full run from 25 to 75 show that no refusal stopped or restarted the
    // stream.
    ExpectToPlay(player, Numbers(25, 75));

    // On KLS a backward request names the later time first, so 2 to 1 gives the frames 50 down to
    // 25.
    request = ByUrlRequest(player, QV_MODE_KLS, 2, 1);
    request.bReverse = 1;
    ASSERT_EQ(QV_StartPlayBack(player.Handle(), &request), QV_OK);
    ExpectToPlay(player, Numbers(50, 25));
}

TEST(StartPlayBack, ModeTwoOnlyHandsOverBlocksByEitherCall)
{
    CServerHost host;
    host.AddCamera(1, kClip);
    CPlayer player(host, QV_PLAY_BACK);
    const auto expectBlocksOnly = [&] {
        ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_FINISHED));
        EXPECT_EQ(DecodeBytes(player.Stream()).numbers, Numbers(25, 99));
        EXPECT_EQ(player.Count(QV_STATUS_DECODE_STARTED), 0U);
        player.Forget();
    };
    QVPlayBackParam byUrl = ByUrlRequest(player, QV_MODE_NO_DECODE, 1, 9);
    QVBackStreamParam byMode = ForwardRequest(QV_MODE_NO_DECODE, kCameraUrl, 1, 9);
    // Without decoding no window is needed, so the 0 that is refused with QV_ERR_PARAMS in
    // QV_MODE_KLS is accepted here.
    byUrl.hHandle = 0;
    // The times stand in the request both as text and as records, and the two forms agree.
    byUrl.stBeginTime = byMode.stBeginTime = TimeRecord(1);
    byUrl.stEndTime = byMode.stEndTime = TimeRecord(9);

    ASSERT_EQ(QV_StartPlayBack(player.Handle(), &byUrl), QV_OK);
    expectBlocksOnly();
    ASSERT_EQ(StartRecording(player, byMode), QV_OK);
    expectBlocksOnly();
    // Checked after both calls, as neither may have drawn anything.
    EXPECT_EQ(player.Window().ShownNumber(), kNoFrame);
}

} // namespace
} // namespace Test
