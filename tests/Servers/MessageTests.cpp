/*
 * Puts messages of the KLS client into running streams by hand and checks which statuses the
 * player reports for them. Most tests first silence the client with FallSilent, so that what
 * arrives is what the test sent, and wait until the stream has started before they send. Statuses
 * pile up in the player, so Forget has to run between two cases that share one player. Because a
 * message is answered some time after it is sent, a test waits for a failure, a status or a log
 * line before it judges the list.
 */
#include "Servers/ServerHost.h"
#include "quorvid/sdk/kls.h"

#include <gmock/gmock.h>

namespace Test
{
namespace
{

using testing::ElementsAre;
using testing::FieldsAre;

// The number of the error that closes each batch of statuses. Once that failure has arrived, the
// reference sent before it has been dealt with too, so even an empty list is a real answer and not
// one read too early.
constexpr int kFence = 1234;

/// Sends a message and then an error, and answers the statuses about abilities that came before that error.
std::vector<int> AbilitiesAfter(CServerHost& host, CPlayer& player, const std::string& reference)
{
    // Without this the failure of the case before would still be listed, and the wait below would
    // end at once.
    player.Forget();
    host.Kls()->SendMessage(KLS_MSGNOTIFY_PLAY_REFERENCE, 0, reference);
    host.Kls()->SendMessage(KLS_MSGOPT_RECV_MSG_FROM_SERVER, kFence);
    EXPECT_TRUE(WaitForFailure(player));
    std::vector<int> abilities;
    for (const Status& reported : player.Statuses())
    {
        // The bounds take in the numbers 320 to 350 that the cases below expect, and leave out the
        // failure that serves as the fence.
        if (reported.status >= QV_STATUS_OPTIMISED && reported.status <= QV_STATUS_SEEKABLE)
        {
            abilities.push_back(reported.status);
        }
    }
    return abilities;
}

// The lists are compared in order, so {320, 350, 322} and {322, 320, 350} are different answers.
// With the same header and deviceType=1, deviceVersion=3 gives 321 where 6 gives 320 and 350, and
// an empty version counts like 6. Values of the wrong JSON type and text that is no JSON report
// nothing.
TEST(KlsMessages, ThePlayReferenceSaysWhatTheRecordingCanDo)
{
    // "WlFSQg==" is "ZQRB", and "WkpPVg==" is "ZJOV".
    const std::pair<const char*, std::vector<int>> cases[] = {
        {R"({"platformType":"thirdParty"})", {321, 322}},
        {R"({"originalHeader":"WkpPVg=="})", {321, 323, 350}},
        {R"({"originalHeader":"BAQEBA=="})", {321, 323, 350}},
        {R"({"originalHeader":"WlFSQg==","storeInfo":"deviceType=1,deviceVersion=3"})", {321, 322}},
        {R"({"originalHeader":"WlFSQg==","storeInfo":"deviceType=1,deviceVersion=6"})", {320, 350, 322}},
        {R"({"originalHeader":"WlFSQg==","storeInfo":"deviceType=1,deviceVersion="})", {320, 350, 322}},
        {R"({"originalHeader":"WlFSQg==","storeInfo":"deviceType"})", {322}},
        {R"({"originalHeader":[1],"storeInfo":{},"platformType":3,"supportPlaybackReverse":"no"})", {}},
        {"not JSON", {}},
        {R"({"originalHeader":"WlFSQg==","storeInfo":"deviceType=2","supportPlaybackReverse":0})", {323, 320, 350}},
    };
    CServerHost host;
    host.AddCamera(1);
    host.Kls()->FallSilent(); // Without a head the client sends no reference of its own.
    CPlayer player(host, QV_PLAY_BACK);
    ASSERT_EQ(StartRecording(player, ForwardRequest(QV_MODE_KLS, kOptimisedUrl, 0, 3)), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_STARTED));
    for (const auto& [reference, statuses] : cases)
    {
        EXPECT_EQ(AbilitiesAfter(host, player, reference), statuses) << reference;
    }
    // The last reference sent said supportPlaybackReverse 0, and it is the one in force here. A
    // new case therefore belongs above that row.
    EXPECT_EQ(StartRecording(player, BackwardRequest(QV_MODE_KLS, kOptimisedUrl, 3, 0)), QV_ERR_UNSUPPORTED);
}

TEST(KlsMessages, OnlyAnSmsPathOrAMarkThatSaysSoIsOptimised)
{
    // The marks are "mediaOptimize=1,storageOptimize=1", and the same with a 0 at the end.
    const std::pair<const char*, int> cases[] = {
        {kCameraUrl, QV_STATUS_NOT_OPTIMISED},
        {kOptimisedUrl, QV_STATUS_OPTIMISED},
        {"rtsp://local/mark/bWVkaWFPcHRpbWl6ZT0xLHN0b3JhZ2VPcHRpbWl6ZT0x/1", QV_STATUS_OPTIMISED},
        {"rtsp://local/mark/bWVkaWFPcHRpbWl6ZT0xLHN0b3JhZ2VPcHRpbWl6ZT0w/1", QV_STATUS_NOT_OPTIMISED},
    };
    // The client is not silenced here, so each start brings its own statuses, and waiting for the
    // end of the stream makes sure they are all in before they are counted.
    CServerHost host;
    host.AddCamera(1);
    CPlayer player(host, QV_PLAY_BACK);
    for (const auto& [url, status] : cases)
    {
        player.Forget();
        ASSERT_EQ(StartRecording(player, ForwardRequest(QV_MODE_KLS, url, 0, 3)), QV_OK);
        ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_FINISHED));
        EXPECT_EQ(player.Count(status), 1U) << url;
        EXPECT_EQ(player.Count(QV_STATUS_REVERSIBLE), 1U) << url;
    }
}

TEST(KlsMessages, AnErrorWithTheNumberOfANoticeIsStillAnError)
{
    CServerHost host;
    host.AddCamera(1);
    host.Kls()->FallSilent();
    CPlayer live(host);
    CPlayer recorded(host, QV_PLAY_BACK);
    ASSERT_EQ(StartLiveByUrl(live, QV_MODE_KLS, kCameraUrl), QV_OK);
    ASSERT_EQ(StartRecording(recorded, ForwardRequest(QV_MODE_KLS, kCameraUrl, 0, 3)), QV_OK);
    ASSERT_TRUE(live.WaitFor(QV_STATUS_STREAM_STARTED) && recorded.WaitFor(QV_STATUS_STREAM_STARTED));

    for (const int code : {11, 12, 15, 16, 17, 20, 23, KLS_ERR_NETWORK})
    {
        host.Kls()->SendMessage(KLS_MSGNOTIFY_NOTICE, code);
        // The notice and the failure carry the same number, and the notice goes first. If it were
        // taken for an error as well, the list below would not hold exactly this one entry.
        host.Kls()->SendMessage(KLS_MSGOPT_SEND_HEARTBEAT_FAIL, code);
        for (CPlayer* player : {&live, &recorded})
        {
            ASSERT_TRUE(WaitForFailure(*player));
            EXPECT_THAT(Failures(*player), ElementsAre(FieldsAre(QV_STATUS_STREAM_ABNORMAL, QV_STATUS_TYPE_STREAM, code,
                                                                 "Stream PlayStreamAbnormal Error!")));
            player->Forget();
        }
    }
}

TEST(KlsMessages, TheSwitchOfTheReportsReachesTheRecordingsPlayerAlsoWithoutItsValues)
{
    constexpr char kHeard[] = "msg type = 11 and klsclient's msg param1 is NULL";
    CServerHost host;
    host.AddCamera(1);
    host.Kls()->FallSilent();
    CPlayer recorded(host, QV_PLAY_BACK);
    ASSERT_EQ(StartRecording(recorded, ForwardRequest(QV_MODE_KLS, kCameraUrl, 0, 3)), QV_OK);
    ASSERT_TRUE(recorded.WaitFor(QV_STATUS_STREAM_STARTED));

    host.Kls()->SendBareMessage(KLS_MSGNOTIFY_ENABLE_INFO);
    // The log line shows that the message was handled, so the check that nothing failed must come
    // after it.
    EXPECT_TRUE(WaitUntil([&] { return host.Log().find(kHeard) != std::string::npos; }));
    EXPECT_THAT(Failures(recorded), testing::IsEmpty());
}

} // namespace
} // namespace Test
