// What every source does when its connect fails or takes long.

#include "HostSupport/Site.h"

#include "Support/Wait.h"

#include <future>

namespace Test
{
namespace
{

struct Case
{
    QVPlayType playType;
    const Source* source;
    const char* startFunction; ///< One that the start cannot do without.
    int missingCode = QV_ERR_SDK_ENTRY_MISSING;
};

constexpr Case kCases[] = {
    {QV_PLAY_LIVE, &kKwomoLive, "LumaSDK_StartPlayWithStreamType"},
    {QV_PLAY_LIVE, &kMulticast, "MultiCast_Start", QV_ERR_CLIENT_UNAVAILABLE},
    {QV_PLAY_LIVE, &kMqcLive, "MQC_Open"},
    {QV_PLAY_LIVE, &kDahuaLive, "CLIENT_RealPlayEx"},
    {QV_PLAY_BACK, &kCloud, "KCV_SDK_PlaybackStart_V20"},
    {QV_PLAY_BACK, &kKwomo, "LumaSDK_StartSearchExtend"},
    {QV_PLAY_BACK, &kMqc, "MQC_Open"},
    {QV_PLAY_BACK, &kDahua, "CLIENT_PlayBackByTimeEx2"},
};

class Connect : public testing::TestWithParam<Case>
{
protected:
    int Start(const Wish& wish = {}) { return GetParam().source->start(m_site, m_player, wish); }

    int Stop()
    {
        const auto stop = GetParam().playType == QV_PLAY_LIVE ? QV_StopRealPlay
                          : GetParam().source == &kCloud      ? QV_StopCloudBack
                                                              : QV_StopPlayBack;
        return stop(m_player.Handle());
    }

    /// `action` runs while the SDK holds the connect, and returns without waiting for it; the connect is let go after.
    void DuringASlowConnect(const std::function<int()>& action)
    {
        m_sdk->DelayConnects(std::chrono::hours(1));
        ASSERT_EQ(Start(), QV_OK);
        ASSERT_TRUE(WaitUntil([&] { return m_sdk->PendingConnects() == 1; }));
        std::future<int> result = std::async(std::launch::async, action);
        EXPECT_EQ(result.wait_for(kDeadline), std::future_status::ready);
        m_sdk->DelayConnects({});
        EXPECT_EQ(result.get(), QV_OK);
    }

    CSite m_site;
    CSdk& m_sdk = m_site.Sdk(GetParam().source->sdk);
    CPlayer m_player{m_site, GetParam().playType};
};

TEST_P(Connect, ToAnUnknownCameraIsReportedWithACode)
{
    // A Kwomo recording fails in its search, which is no failed start.
    const bool searches = GetParam().source == &kKwomo;
    ASSERT_EQ(Start({.camera = kUnknownCamera}), QV_OK);
    const std::optional<Status> failure =
        m_player.WaitFor(searches ? QV_STATUS_STREAM_ABNORMAL : QV_STATUS_STREAM_FAILED);
    ASSERT_TRUE(failure);
    EXPECT_GT(failure->errorCode, QV_ERR_FIRST);
    EXPECT_GT(failure->text.size(), 4U) << "a message type was read as the text";
    EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_STARTED), 0U);

    Stop();
    EXPECT_TRUE(m_site.WaitForOpenSessions(GetParam().source->sdk, 0));
}

TEST_P(Connect, WithoutItsEntryPointIsReported)
{
    m_sdk.LeaveOut(GetParam().startFunction);
    ASSERT_EQ(Start(), QV_OK);
    const std::optional<Status> failure = m_player.WaitFor(QV_STATUS_STREAM_FAILED);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->errorCode, GetParam().missingCode);
}

TEST_P(Connect, ThatIsSlowCanBeStoppedReplacedAndDestroyed)
{
    const char* const sdk = GetParam().source->sdk;
    DuringASlowConnect([&] { return Stop(); });
    EXPECT_TRUE(m_site.WaitForOpenSessions(sdk, 0));

    DuringASlowConnect([&] { return Start(); });
    EXPECT_TRUE(m_player.WaitForMorePictures());
    EXPECT_TRUE(m_site.WaitForOpenSessions(sdk, 1));

    DuringASlowConnect([&] { return m_player.Destroy(); });
    EXPECT_TRUE(m_site.WaitForOpenSessions(sdk, 0));
}

INSTANTIATE_TEST_SUITE_P(, Connect, testing::ValuesIn(kCases), [](const auto& test) {
    return (test.param.playType == QV_PLAY_LIVE ? "Live" : "Recorded") + std::string(test.param.source->name);
});

TEST(DahuaStream, LogsOutTheHostsLoginIdAlsoAfterAFailedStart)
{
    constexpr int kLoginId = 4711;
    CSite site;
    CSdk& sdk = site.Sdk(kDahuaSdk);
    CPlayer player(site, QV_PLAY_BACK);
    QVStreamParam request{.eStreamMode = QV_MODE_DAHUA,
                          .stBeginTime = TimeRecord(0, kSiteTime),
                          .stEndTime = TimeRecord(kSeconds, kSiteTime),
                          .LoginID = kLoginId,
                          .noChannel = kUnknownCamera};
    SetUrl(request, site.DahuaLogin().c_str());
    ASSERT_EQ(QV_StartStream(player.Handle(), &request), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_FAILED));

    EXPECT_EQ(QV_StopStream(player.Handle()), QV_OK);
    ASSERT_TRUE(WaitUntil([&] { return !sdk->Calls("CLIENT_Logout").empty(); }));
    EXPECT_EQ(sdk->Calls("CLIENT_Logout").front().arguments.at(0), std::to_string(kLoginId));
}

} // namespace
} // namespace Test
