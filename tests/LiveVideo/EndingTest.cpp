#include "LiveVideo/LiveFixture.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

namespace Test
{
namespace
{

using namespace std::chrono_literals;

enum class End
{
    Stop,
    Destroy
};

/// Ends the stream in one of the two ways, and sees that nothing of it is left.
class LiveEnd : public CLiveFixture, public testing::WithParamInterface<End>
{
protected:
    // A player that has played and stopped before has more to go wrong.
    void SetUp() override
    {
        m_iIdleThreads = CountThreads();
        Play(kH264Camera);
        ASSERT_EQ(QV_StopRealPlay(Handle()), QV_OK);
        ASSERT_TRUE(SessionsClose());
        m_player.Forget();
    }

    int EndStream() { return GetParam() == End::Stop ? QV_StopRealPlay(Handle()) : m_player.Destroy(); }

    /// What these answer does not matter here: only that they do.
    bool AskAboutHandle() const
    {
        double lossRate = 0;
        unsigned frameRate = 0;
        QV_GetLossRate(Handle(), &lossRate, 0);
        QV_GetFrameRate(Handle(), &frameRate);
        QV_GetOSDTime(Handle());
        QV_ForceIFrame(Handle());
        return true;
    }

    void ExpectNothingLeft()
    {
        EXPECT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_STOPPED));
        EXPECT_TRUE(SessionsClose());
        m_player.Destroy();
        EXPECT_TRUE(WaitUntil([this] { return CountThreads() <= m_iIdleThreads; }))
            << CountThreads() << " for " << m_iIdleThreads;
        EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_STOPPED), 1U);
    }

private:
    int m_iIdleThreads = 0;
};

TEST_P(LiveEnd, DuringASlowConnect)
{
    m_host.Device()->DelayConnects(1h);
    ASSERT_EQ(m_player.StartLive(kH265Camera), QV_OK);
    ASSERT_TRUE(WaitUntil([this] { return m_host.Device()->PendingConnects() == 1; }));
    EXPECT_EQ(QV_ForceIFrame(Handle()), QV_ERR_STREAM_NOT_OPEN);

    std::future<int> ending = std::async(std::launch::async, [this] { return EndStream(); });
    EXPECT_TRUE(HoldsFor([this] { return AskAboutHandle(); }));
    m_host.Device()->DelayConnects(0ms);
    EXPECT_EQ(ending.get(), QV_OK);
    ExpectNothingLeft();
}

TEST_P(LiveEnd, DuringTheWaitForAWindow)
{
    ASSERT_EQ(StartIn(0, kH264Camera), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_STARTED));
    EXPECT_EQ(EndStream(), QV_OK);
    ExpectNothingLeft();
}

TEST_P(LiveEnd, DuringASignedStream)
{
    const auto keyThreadsStarted = [this](std::ptrdiff_t count) {
        return WaitUntil(
            [&] { return std::ranges::count(m_player.Statuses(), "svac display msg!", &Status::text) == count; });
    };
    Play(kH264Camera);
    ASSERT_EQ(QV_SetInsertAVKEYBase64Ex(Handle(), "a2V5", "1", "gb"), QV_OK);
    SendGatewayHead("svac");
    SendGatewayHead("svac");
    ASSERT_TRUE(keyThreadsStarted(2));

    Play(kH265Camera);
    m_player.Forget();
    SendGatewayHead("gb35114");
    ASSERT_TRUE(keyThreadsStarted(1));
    EXPECT_EQ(EndStream(), QV_OK);
    ExpectNothingLeft();
}

TEST_P(LiveEnd, FromAStatusOfTheDecoder)
{
    std::promise<int> result;
    m_player.OnStatus([&](const Status& status) {
        if (status.status == QV_STATUS_FIRST_PICTURE)
        {
            result.set_value(EndStream());
        }
    });
    ASSERT_EQ(m_player.StartLive(kH264Camera), QV_OK);
    EXPECT_EQ(result.get_future().get(), QV_OK);
    m_player.OnStatus({});
    ExpectNothingLeft();
}

TEST_P(LiveEnd, WhileCallbacksAskAboutTheirHandle)
{
    Play(kH264Camera);
    m_player.OnStatus([this](const Status&) { AskAboutHandle(); });
    m_player.OnBlock([this](const Block&) {
        if (!m_bInCallback.exchange(true))
        {
            EXPECT_TRUE(HoldsFor([this] { return AskAboutHandle(); }, 500ms));
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return m_bInCallback.load(); }));
    EXPECT_EQ(EndStream(), QV_OK);
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(By, LiveEnd, testing::Values(End::Stop, End::Destroy),
                         [](const auto& end) { return end.param == End::Stop ? "Stop" : "Destroy"; });

using LiveCallbacks = CLiveFixture;

TEST_F(LiveCallbacks, OfTheSourceCanNeitherStartNorStop)
{
    const auto tryBoth = [this] {
        EXPECT_EQ(QV_StopRealPlay(Handle()), QV_ERR_UNSUPPORTED);
        EXPECT_EQ(m_player.StartLive(kH265Camera), QV_ERR_UNSUPPORTED);
        m_bInCallback = true;
    };
    m_player.OnBlock([tryBoth](const Block&) { tryBoth(); });
    m_player.OnStatus([tryBoth](const Status& status) {
        if (status.type == QV_STATUS_TYPE_STREAM)
        {
            tryBoth();
        }
    });
    Play(kH264Camera);
    EXPECT_TRUE(m_player.WaitForMorePictures());
    EXPECT_EQ(m_host.Device()->Calls("LNK_DEV_RealPlay_V40").size(), 1U);
    EXPECT_EQ(QV_StopRealPlay(Handle()), QV_OK);
    EXPECT_TRUE(m_bInCallback);
}

TEST_F(LiveCallbacks, OfAPictureDoNotDeadlockWithAStopThatWaitsForThem)
{
    Play(kH264Camera);
    m_player.OnDecoded([this](const SeenFrame&) {
        if (!m_bInCallback.exchange(true))
        {
            EXPECT_TRUE(SessionsClose());
            EXPECT_EQ(QV_StopRealPlay(Handle()), QV_ERR_UNSUPPORTED);
            EXPECT_EQ(m_player.Destroy(), QV_OK);
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return m_bInCallback.load(); }));
    EXPECT_EQ(QV_StopRealPlay(Handle()), QV_OK);
}

TEST_F(LiveCallbacks, ADestroyFromTheHeadKeepsTheDecoderFromStarting)
{
    m_player.OnBlock([this](const Block&) { m_player.Destroy(); });
    ASSERT_EQ(m_player.StartLive(kH264Camera), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_STOPPED));
    EXPECT_TRUE(SessionsClose());
    EXPECT_EQ(m_player.Count(QV_STATUS_DECODE_STARTED), 0U);
    EXPECT_EQ(m_player.Window().ShownNumber(), kNoFrame);
}

using LiveRaces = CLiveFixture;

TEST_F(LiveRaces, CallsRunOnUntilTheirPlayerIsGone)
{
    Play(kH264Camera);
    double lossRate = 0;
    const std::function<int()> calls[] = {
        [this] { return m_player.StartLive(kH264Camera); },
        [this] { return m_player.StartLive(kH265Camera, QV_MODE_ZERO_CHANNEL); },
        [this] { return QV_StopRealPlay(Handle()); },
        [this] { return QV_SetDisplayRegion(Handle(), 0, 0, 1, 1); },
        [this] { return QV_SetConfigFontPath(Handle(), "font"); },
        [this] { return QV_SetInsertAVKEYBase64Ex(Handle(), "a2V5", "1", "gb"); },
        [this] { return m_player.Configure(R"({"generalconfig": {"SecretKeyType": "256"}})"); },
        [&] { return QV_GetLossRate(Handle(), &lossRate, 0); },
    };
    {
        std::vector<std::jthread> threads;
        for (const auto& call : calls)
        {
            threads.emplace_back([&call] { EXPECT_TRUE(WaitUntil([&] { return call() == QV_ERR_INVALID_HANDLE; })); });
        }
        EXPECT_TRUE(m_player.WaitFor(QV_STATUS_STREAM_STOPPED, 30));
        EXPECT_EQ(m_player.Destroy(), QV_OK);
    }
    EXPECT_TRUE(SessionsClose());
}

TEST(DecodeProcess, ThePictureComesBackAfterARestart)
{
    const CTempFolder restarts;
    const CScopedVariable variable("QV_TEST_DECODE_RESTART", restarts.Path());
    CHost host({{"ReStartDpIsOpen", 1}});
    host.AddCamera(1, {.gop = 10});
    CPlayer playing(host);
    CPlayer stopped(host);
    for (CPlayer* player : {&stopped, &playing})
    {
        ASSERT_EQ(player->StartLive(1), QV_OK);
        ASSERT_TRUE(player->WaitFor(QV_STATUS_FIRST_PICTURE));
    }
    ASSERT_EQ(QV_StopRealPlay(stopped.Handle()), QV_OK);

    for (size_t starts = 2; starts <= 3; ++starts)
    {
        WriteText(restarts.PathOf("0"), "");
        ASSERT_TRUE(playing.WaitFor(QV_STATUS_FIRST_PICTURE, starts));
        EXPECT_EQ(playing.Window().WatchFrames(3).size(), 3U);
    }
    EXPECT_EQ(stopped.Count(QV_STATUS_DECODE_STARTED), 1U);
}

} // namespace
} // namespace Test
