#include "Common/ErrorCodes.h"
#include "Sources/Recorder.h"
#include "StreamPlayback/TakeStream.h"
#include "Support/HttpFileServer.h"
#include "Support/Listeners.h"
#include "Support/ThisProcess.h"
#include "Support/Wait.h"

#include <curl/curl.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <random>

namespace Test
{
namespace
{

using namespace std::chrono_literals;
using PlaybackLogical::CTakeStream;
using testing::Contains;
using testing::Pair;

constexpr int kFileSize = 300'000;
constexpr int kStreamId = 7;
const Events kWholeStream{"started", "head", "data", "end"};

class HttpSource : public testing::Test
{
protected:
    HttpSource()
    {
        std::ranges::generate(m_content, std::minstd_rand());
        WriteFile(m_strFile, m_content);
    }

    std::string Serve(HttpResource resource, const std::string& name = "recording")
    {
        resource.file = m_strFile;
        return m_server.Serve(name, resource);
    }

    static DeviceTakeStreamParam Request(CRecorder& player, const std::string& url)
    {
        DeviceTakeStreamParam param;
        param.pFuncCallBack = &player;
        param.iStreamID = kStreamId;
        param.strURL = url;
        param.strDeviceLoginName = "operator";
        param.strDevicePassword = "p@ss:word";
        return param;
    }

    /// Returns when the source has sent `last` and has closed.
    static void Download(const DeviceTakeStreamParam& param, const CRecorder& player, const std::string& last = "end")
    {
        CTakeStream facade;
        EXPECT_TRUE(facade.TakeStreamFromHttpByTime(param));
        EXPECT_TRUE(player.WaitFor(last));
    }

    CTempFolder m_folder;
    const std::string m_strFile = m_folder.PathOf("recording");
    Bytes m_content = Bytes(kFileSize);
    CHttpFileServer m_server;
    CRecorder m_player;
};

TEST_F(HttpSource, DeliversTheWholeResourceHoweverItIsServed)
{
    const std::pair<const char*, HttpResource> ways[] = {
        {"plainly", {}},
        {"with a dribbled head", {.dribbledBytes = 60}},
        {"without a length", {.withLength = false}},
        {"by a redirect", {.redirectTo = Serve({}, "moved")}},
        {"after a Basic login", {.login = HttpLogin::Basic, .user = "operator", .password = "p@ss:word"}},
        {"after a Digest login", {.login = HttpLogin::Digest, .user = "operator", .password = "p@ss:word"}},
    };
    for (const auto& [way, resource] : ways)
    {
        SCOPED_TRACE(way);
        CRecorder player;
        Download(Request(player, Serve(resource)), player);
        EXPECT_EQ(player.Seen(), kWholeStream);
        EXPECT_TRUE(player.Stream() == m_content);
        EXPECT_EQ(player.StreamIds(), std::set{kStreamId});
    }
}

TEST_F(HttpSource, EndsOnceWhateverSizeItIsTold)
{
    for (const int size : {-1, 1000, kFileSize, 2 * kFileSize})
    {
        SCOPED_TRACE(size);
        CRecorder player;
        DeviceTakeStreamParam param = Request(player, Serve({}));
        param.iFileSize = size;
        Download(param, player);
        EXPECT_EQ(player.Seen(), kWholeStream);
        EXPECT_GE(std::ssize(player.Stream()), std::min(size < 0 ? kFileSize : size, kFileSize));
        EXPECT_EQ(player.Stream() == m_content, size != 1000);
    }
}

TEST_F(HttpSource, ReportsWhyATransferFailedAndPlaysNoErrorPage)
{
    const std::pair<std::string, CURLcode> failures[] = {
        {m_server.Url("missing"), CURLE_HTTP_RETURNED_ERROR},
        {Serve({.status = 500}, "error"), CURLE_HTTP_RETURNED_ERROR},
        {Serve({.login = HttpLogin::Digest, .user = "operator", .password = "other"}, "locked"),
         CURLE_HTTP_RETURNED_ERROR},
        {"http://127.0.0.1:" + std::to_string(FreePort()), CURLE_COULDNT_CONNECT},
        {"file://" + m_strFile, CURLE_UNSUPPORTED_PROTOCOL},
        {Serve({.redirectTo = "ftp://127.0.0.1/recording"}, "elsewhere"), CURLE_UNSUPPORTED_PROTOCOL},
        {Serve({.cutAfter = QV_STREAM_HEAD_SIZE - 1}, "early-cut"), CURLE_PARTIAL_FILE},
    };
    for (const auto& [url, reason] : failures)
    {
        SCOPED_TRACE(url);
        CRecorder player;
        const std::string failed = Failed(ConvertCurlError(reason));
        Download(Request(player, url), player, failed);
        EXPECT_EQ(player.Seen(), (Events{"started", failed}));
    }
}

TEST_F(HttpSource, EndsATransferThatBreaksOffAfterItsHeadAsBroken)
{
    const std::string broken = "type " + std::to_string(QV_STREAM_PLAYBACK_EXCEPTION_END_MARK);
    for (const HttpResource& resource : {HttpResource{.cutAfter = 5000}, HttpResource{.stallAfter = 5000},
                                         HttpResource{.withLength = false, .cutAfter = 5000}})
    {
        SCOPED_TRACE(resource.stallAfter ? "stalled" : resource.withLength ? "cut" : "cut without a length");
        CRecorder player;
        DeviceTakeStreamParam param = Request(player, Serve(resource));
        param.iFileSize = kFileSize;
        Download(param, player, broken);
        EXPECT_EQ(player.Seen(), (Events{"started", "head", "data", broken}));
    }
}

TEST_F(HttpSource, PostsAnEmptyBodyWithTheSignedDate)
{
    DeviceTakeStreamParam param = Request(m_player, Serve({.login = HttpLogin::Signature, .password = "key:GMTc2ln"}));
    param.eMethod = 2;
    param.strDateAuthorization = "Mon, 01 Jan 2024 00:00:00 GMT key:GMTc2ln";
    Download(param, m_player);

    ASSERT_EQ(m_server.Requests().size(), 1U);
    const HttpRequest request = m_server.Requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_THAT(request.headers, Contains(Pair("Content-Length", "0")));
    EXPECT_THAT(request.headers, Contains(Pair("Date", "Mon, 01 Jan 2024 00:00:00 GMT")));
}

TEST_F(HttpSource, APauseHoldsTheDataAndOutlastsTheLowSpeedLimit)
{
    CTakeStream facade;
    m_player.onEvent = [&](const std::string& event) {
        if (event == "head")
        {
            EXPECT_TRUE(facade.PauseTakeStream(true, true));
        }
    };
    // The events judge the start.
    static_cast<void>(facade.TakeStreamFromHttpByTime(Request(m_player, Serve({.dribbledBytes = 100}))));
    ASSERT_TRUE(m_player.WaitFor("head"));
    EXPECT_TRUE(HoldsFor([&] { return m_player.Blocks() == 0; }, 6s));

    EXPECT_TRUE(facade.PauseTakeStream(false, true));
    EXPECT_TRUE(m_player.WaitFor("end"));
    EXPECT_EQ(m_player.Seen(), kWholeStream);
    EXPECT_TRUE(m_player.Stream() == m_content);
}

TEST_F(HttpSource, ASlowConnectAfterARedirectIsNoStall)
{
    const CSilentListener listener;
    const std::string silent = "https://127.0.0.1:" + std::to_string(listener.Port());
    CTakeStream facade;
    // The requests judge the start.
    static_cast<void>(facade.TakeStreamFromHttpByTime(Request(m_player, Serve({.redirectTo = silent}))));
    ASSERT_TRUE(WaitUntil([&] { return !m_server.Requests().empty(); }));
    EXPECT_TRUE(HoldsFor([&] { return m_player.Seen() == Events{"started"}; }, 7s));
}

TEST_F(HttpSource, AStopEndsAHeldOrStalledTransferWithoutAWord)
{
    for (const bool held : {true, false})
    {
        CRecorder player;
        {
            CTakeStream facade;
            player.onEvent = [&](const std::string&) { static_cast<void>(facade.PauseTakeStream(held, true)); };
            // The requests judge the start.
            static_cast<void>(
                facade.TakeStreamFromHttpByTime(Request(player, Serve({.stallAfter = QV_STREAM_HEAD_SIZE}))));
            ASSERT_TRUE(WaitUntil([&] { return m_server.Requests().size() == (held ? 1U : 2U); }));
            ASSERT_TRUE(player.WaitFor(held ? "started" : "head"));
        }
        EXPECT_EQ(player.Seen(), (held ? Events{"started"} : Events{"started", "head"}));
    }
}

} // namespace
} // namespace Test
