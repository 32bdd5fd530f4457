#include "LinkReports/LinkHost.h"

#include "Base/TimeUtil.h"
#include "Runtime/Clock.h"

#include <gmock/gmock.h>
#include <unistd.h>

namespace Test
{
namespace
{

const std::string kFirstScreen = "nAllNodeFirstScreenReport:1\r\nfirstScreenData:";
const std::string kPlayQuality = "nAllNodePlayQualityReport:1\r\nplayQualityData:";
const std::string kHardware = "ClientHardware:";

int MemoryTotalMiB()
{
    return static_cast<int>(sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE) >> 20);
}

const Json::Value& Innermost(const Json::Value& report)
{
    return report["data"][0]["values"][0]["values"][0];
}

TEST(ServerReports, EachStartSendsOneFirstScreenReport)
{
    const CScopedVariable zone("TZ", "WEST3:30");
    tzset();
    CLinkHost host({{"IsqualityAnalys", 1}});
    CLinkPlayer player(host);
    const int64_t began = XRT_TimeNow();
    for (size_t start = 1; start <= 2; ++start)
    {
        const int64_t startTick = XRT_GetTimeTick64();
        ASSERT_EQ(player.Start(), QV_OK);
        ASSERT_TRUE(WaitUntil([&] { return host.Reports(kFirstScreen).size() >= start; }));
        const int64_t mostMs = XRT_GetTimeTick64() - startTick;
        // Counted from the first start, the second start's would also hold all of the first play.
        EXPECT_LE(host.Reports(kFirstScreen).back()["data"][0]["values"][0]["firstScreenTime"].asInt64(), mostMs)
            << "start " << start;
        ASSERT_TRUE(player.WaitForMorePictures(10));
        ASSERT_EQ(QV_StopRealPlay(player.Handle()), QV_OK);
        EXPECT_EQ(host.Reports(kFirstScreen).size(), start);
    }

    const Json::Value report = host.Reports(kFirstScreen).back();
    EXPECT_EQ(report["type"], "firstScreen");
    const Json::Value& frame = Innermost(report);
    EXPECT_EQ(frame["encodeType"], "G711_A/H265");
    EXPECT_EQ(frame["systemFormat"], "PS");
    EXPECT_EQ(frame["streamMode"], QV_MODE_KLS);
    EXPECT_TRUE(frame["decodeTime"].isInt());
    EXPECT_TRUE(frame["updateTime"].asString().ends_with("-03:30"));
    EXPECT_GE(Base::TimeUtil::ISOTimeToTimeT(frame["updateTime"].asString()), began);
}

TEST(ServerReports, PlayQualityAndHardwareAreReportedWhileAStreamPlays)
{
    CLinkHost host({{"IsqualityAnalys", 1}});
    CLinkPlayer player(host);
    const int64_t began = XRT_TimeNow();
    ASSERT_EQ(player.Start(), QV_OK);

    Json::Value report;
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<Json::Value> reports = host.Reports(kPlayQuality);
        report = reports.empty() ? Json::Value() : reports.back();
        return Innermost(report)["values"][0].isMember("rtt");
    }));
    EXPECT_EQ(report["type"], "playQuality");
    EXPECT_EQ(report["data"][0]["action"], "update");
    EXPECT_EQ(report["data"][0]["target"], "connection");
    const Json::Value& connection = Innermost(report);
    EXPECT_EQ(connection["encodeType"], "G711_A/H265");
    EXPECT_GE(std::stoll(connection["endTime"].asString()), began);
    EXPECT_EQ(connection["values"][0]["memoryTotal"], MemoryTotalMiB());
    EXPECT_GT(connection["values"][0]["decodeProcessMemory"].asInt(), 0);

    ASSERT_TRUE(WaitUntil([&] { return !host.Reports(kHardware).empty(); }));
    EXPECT_EQ(host.Reports(kHardware).front()["data"][0]["serverStatus"]["memory"]["total"], MemoryTotalMiB());
}

TEST(ServerReports, ADahuaStreamsFirstScreenHasTheStreamFactsInArrays)
{
    CLinkHost host({{"IsqualityAnalys", 1}});
    CLinkPlayer player(host);
    // The stream waits for its head until a Dahua one is in place.
    host.Kls()->LeaveOutHead();
    host.Kls()->FallSilent();
    ASSERT_EQ(player.Start(), QV_OK);
    // Only a connected session takes a block.
    ASSERT_TRUE(player.WaitFor(QV_STATUS_STREAM_STARTED));
    host.Kls()->SendBlock(QV_STREAM_HEAD, {4, 4, 4, 4});
    host.Kls()->EndSilence();
    ASSERT_TRUE(player.WaitFor(QV_STATUS_FIRST_PICTURE));
    ASSERT_TRUE(WaitUntil([&] { return !host.Reports(kFirstScreen).empty(); }));

    const Json::Value report = host.Reports(kFirstScreen).front();
    EXPECT_EQ(report["type"], "firstScreen");
    ASSERT_TRUE(report["data"].isArray());
    ASSERT_TRUE(report["data"][0]["values"].isArray());
    const Json::Value& screen = report["data"][0]["values"][0];
    EXPECT_TRUE(screen["firstScreenTime"].isIntegral());
    ASSERT_TRUE(screen["values"].isArray());
    ASSERT_EQ(screen["values"].size(), 1U);
    const Json::Value& frame = screen["values"][0];
    EXPECT_THAT(frame.getMemberNames(),
                testing::UnorderedElementsAre("encodeType", "nodeType", "description", "protocol", "ip", "vpVersion",
                                              "clientPlayCtrlVersion", "videoFormat", "audioFormat", "systemFormat",
                                              "bitRate", "headType", "decodeTag", "streamTimeOut", "waterMark",
                                              "distributionOptimize", "streamControlType", "streamControlSize",
                                              "undecode", "playBackOptimis", "decodeMode", "streamMode",
                                              "decodeProcessBit", "updateTime", "ErrTime", "FirstFrameTime"));
    EXPECT_EQ(frame["decodeTag"], "dahua");
    EXPECT_EQ(frame["headType"], "ZJOV");
    EXPECT_TRUE(frame["ErrTime"].isNull());
    EXPECT_TRUE(frame["FirstFrameTime"].isNull());
}

TEST(ServerReports, NothingStartsUnlessTheSettingsSwitchItOn)
{
    CLinkHost host({{"IsOpenLQM", 0}});
    CLinkPlayer player(host);
    ASSERT_EQ(player.Start(), QV_OK);
    ASSERT_TRUE(player.WaitFor(QV_STATUS_LINK_CONFIG));
    ASSERT_TRUE(player.WaitForMorePictures(10));
    EXPECT_EQ(CountTools(getpid()), 0);
    EXPECT_TRUE(host.Kls()->Calls("KLSClient_SendCustomParameter").empty());
}

} // namespace
} // namespace Test
