/*
 * Checks the machine monitor, its alarm and its hardware report against a temporary folder laid
 * out like /proc and /sys. A test writes counters, moves the clock and calls Refresh, so that each
 * rate follows from known differences. The probe joins the folder, the adapter list and the clock,
 * and the monitor under test sees the machine through it. The alarm needs none of this and gets
 * its times as arguments.
 */
#include "Base/Json.h"
#include "Base/StringUtil.h"
#include "Common/Guarded.h"
#include "Common/TotalStreamRate.h"
#include "LinkQuality/MediaClusterCommon.h"
#include "Runtime/File.h"
#include "Runtime/Process.h"

#include "Support/Files.h"
#include "Support/Wait.h"

#include <gtest/gtest.h>

namespace Test
{
namespace
{

using namespace LQM_PROCESS;

// Bytes in a megabit of 1024 * 1024 bits: 131072 * 8 = 1048576. The adapter files count bytes,
// while the expected rates are megabits per second.
constexpr uint64_t kMbit = 1 << 17;

/// A made-up machine with two adapters beside the loopback, and a clock that the test moves.
class HostMonitor : public testing::Test, protected INetCardSink
{
protected:
    // The figures are chosen to tell right from wrong readings: eth1 gives -1 as its speed, for
    // which 1024 is expected, and MemFree differs widely from MemAvailable, from which the 2048 MB
    // are expected.
    HostMonitor()
    {
        Count("lo", 0, 0);
        Count("eth0", 5000 * kMbit, 9000 * kMbit);
        Count("eth1", 0, 0);
        Put("sys/class/net/eth0/speed", "100\n");
        Put("sys/class/net/eth1/speed", "-1\n");
        Put("sys/class/net/eth0/address", "02:00:00:00:00:0a\n");
        Put("proc/meminfo", "MemTotal: 8388608 kB\nMemFree: 1024 kB\nMemAvailable: 2097152 kB\n");
        Processors(2, 0, 0);
        OwnProcess(0);
    }

    /// Replaces a file in one step, as a monitor may be reading.
    void Put(const std::string& name, const std::string& text) const
    {
        const std::string path = m_root.PathOf(name);
        ASSERT_EQ(XRT_CreateFolders(path.substr(0, path.rfind('/'))), 0);
        WriteText(path + ".new", text);
        ASSERT_EQ(XRT_RenameFile(path + ".new", path), 0);
    }

    void Count(const std::string& adapter, uint64_t sent, uint64_t received) const
    {
        Put("sys/class/net/" + adapter + "/statistics/tx_bytes", std::to_string(sent));
        Put("sys/class/net/" + adapter + "/statistics/rx_bytes", std::to_string(received));
    }

    // The summary line and the "intr" line must not be taken for processors. Linux counts guest
    // time within user time too, so `busy` stands in both columns: with 75 busy and 25 idle the
    // load is 75%, while adding guest time again would give 150 of 175.
    void Processors(int count, int busy, int idle) const
    {
        std::string text = "cpu 1 1 1 1 1 1 1 1 0 0\n";
        for (int i = 0; i < count; ++i)
        {
            text += Base::Format("cpu%d %d 0 0 %d 0 0 0 0 %d 0\n", i, busy, idle, busy);
        }
        Put("proc/stat", text + "intr 5\n");
    }

    // The process name holds a space and a parenthesis, so the fields can be counted only from the
    // last ")". The ticks are split between user and system time, and an odd count would lose one
    // to the division.
    void OwnProcess(int ticks) const
    {
        const std::string folder = "proc/" + std::to_string(XRT_GetProcessId());
        Put(folder + "/stat", Base::Format("1 (a) b) S 0 0 0 0 0 0 0 0 0 0 %d %d 0 0", ticks / 2, ticks / 2));
        Put(folder + "/status", "VmRSS:\t 51200 kB\n");
    }

    // Two adapters must drop out of the monitor's list: the loopback, and "gone", which has no
    // files in the folder. The clock function holds `this`, so a monitor must not outlive the
    // fixture.
    HostProbe Probe()
    {
        const std::vector<XRT_Adapter> adapters = {{"lo", {"127.0.0.1"}},
                                                   {"eth0", {"192.0.2.1", "192.0.2.2"}},
                                                   {"gone", {"192.0.2.8"}},
                                                   {"eth1", {"192.0.2.9"}}};
        return {m_root.Path(), [adapters] { return adapters; }, [this] { return m_tNow.load(); }};
    }

    /// Leaves the monitor stopped after its first tick, for the test to refresh.
    void TickOnce(CNetCardHelper& monitor, size_t averageCount = 2)
    {
        // With an interval of an hour, no second tick of the monitor's own can mix with the
        // refreshes that a test makes.
        ASSERT_EQ(monitor.Start(*this, 3'600'000, averageCount), 0);
        monitor.Stop();
    }

    void OnNetCardInfo() override {}
    void OnHardwareAlarm(NetCardAlarmState) override {}

    CTempFolder m_root;
    // Atomic, as a monitor's thread may read the clock while the test moves it.
    std::atomic<int64_t> m_tNow = 1000;
};

TEST_F(HostMonitor, RatesBeginAtZeroAndAreAveraged)
{
    CNetCardHelper monitor(Probe());
    TickOnce(monitor);
    ASSERT_EQ(monitor.GetNetCardList().size(), 2U);
    EXPECT_EQ(monitor.GetNetCardList()[0].speed, 100U);
    EXPECT_EQ(monitor.GetNetCardList()[1].speed, 1024U);
    EXPECT_EQ(monitor.GetNetCardList()[0].enter, 0U);
    EXPECT_EQ(monitor.GetCurip(), "192.0.2.9");

    // Each rate is averaged with the one before. Sending 20 Mbit in 2 s is 10, and with the
    // initial 0 that makes 5; receiving 80 is 40, and makes 20. In the last step the counters fall
    // to 7, as after a reset, which counts as a rate of 0: (10 + 0) / 2 = 5 and (20 + 0) / 2 = 10.
    const struct
    {
        uint64_t sentMbit, receivedMbit;
        uint32_t flow, enter;
    } everyTwoSeconds[] = {{5020, 9080, 5, 20}, {5040, 9120, 10, 30}, {7, 7, 5, 10}};
    for (const auto& step : everyTwoSeconds)
    {
        m_tNow += 2000;
        Count("eth0", step.sentMbit * kMbit, step.receivedMbit * kMbit);
        monitor.Refresh();
        EXPECT_EQ(monitor.GetNetCardList()[0].flow, step.flow);
        EXPECT_EQ(monitor.GetNetCardList()[0].enter, step.enter);
    }
    EXPECT_EQ(monitor.GetCurip(), "192.0.2.1");

    // The entry is matched by eth0's hardware address, and its 2500 takes precedence over the 100
    // in the adapter's speed file.
    Put("sys/class/dmi/id/product_family", R"({"nics":[{"mac_address":"02:00:00:00:00:0a","max_speed":2500}]})");
    TickOnce(monitor);
    EXPECT_EQ(monitor.GetNetCardList()[0].speed, 2500U);
}

TEST_F(HostMonitor, CpuAndMemoryKeepTheirLastFigureWhenThereIsNoNewOne)
{
    constexpr int kProcessors = 250;
    Processors(kProcessors, 100, 100);
    CNetCardHelper monitor(Probe());
    TickOnce(monitor);
    EXPECT_EQ(monitor.GetProcessCpu(CNetCardHelper::kOwn), 0.0);

    m_tNow += 1000;
    Processors(kProcessors, 175, 125);
    // The 5000 ticks in one second are 20% of what 250 processors offer at 100 ticks each. The
    // figure comes out right only if every processor line has been counted.
    OwnProcess(100 * kProcessors / 5);
    monitor.Refresh();
    EXPECT_EQ(monitor.GetSystemLoad().cpuUsage, 75);
    EXPECT_EQ(monitor.GetProcessCpu(CNetCardHelper::kOwn), 20.0);
    EXPECT_EQ(monitor.GetProcessMemory(CNetCardHelper::kOwn), 50U);
    EXPECT_EQ(monitor.GetProcessMemory(CNetCardHelper::kDecode), 0U);

    // The processor counters have not moved since the last refresh and the memory total is 0, so
    // neither yields a new figure, and the earlier ones must stay.
    Put("proc/meminfo", "MemTotal: 0 kB\nMemAvailable: 0 kB\n");
    monitor.Refresh();
    EXPECT_EQ(monitor.GetSystemLoad().cpuUsage, 75);
    EXPECT_EQ(monitor.GetSystemLoad().memTotal, 8192U);
    EXPECT_EQ(monitor.GetSystemLoad().memAvail, 2048U);
}

TEST_F(HostMonitor, OurProcessIsMeasuredWithoutAStart)
{
    CNetCardHelper monitor(Probe());
    // The first question sets the starting point and so answers 0. A second later, 50 ticks out of
    // 2 * 100 make 25%.
    EXPECT_EQ(monitor.GetProcessCpu(CNetCardHelper::kOwn), 0.0);
    m_tNow += 1000;
    OwnProcess(50);
    EXPECT_EQ(monitor.GetProcessCpu(CNetCardHelper::kOwn), 25.0);
    EXPECT_EQ(monitor.GetProcessMemory(CNetCardHelper::kOwn), 50U);
}

TEST_F(HostMonitor, TheHardwareReportHoldsTheSnapshot)
{
    static Guarded<std::string> sent;
    g_getTotalStreamRate = [] { return 8192; };
    CMediaClusterCommon reporter(Probe());
    reporter.SetReportCallBack([](const std::string& report) {
        sent.Store(report);
        return 0;
    });
    ASSERT_EQ(reporter.Start(), 0);
    reporter.updateEnableandRate(true, 1);
    reporter.updateEnableandRate(true, -1);
    ASSERT_TRUE(WaitUntil([] { return !sent.Load().empty(); }));

    const std::string head = "ClientHardware:";
    std::string json;
    ASSERT_TRUE(sent.Load().starts_with(head));
    ASSERT_TRUE(Base::Base64Decode(json, sent.Load().substr(head.size())));
    // The comparison ends before the time stamp. Used memory is 8192 - 2048 = 6144, and the stream
    // rate of 8192 appears as 8. The client's address is eth0's first one, while its network entry
    // carries the second.
    EXPECT_EQ(json.substr(0, json.find(R"(,"update_time")")),
              R"({"data":[{"clientIP":"192.0.2.1","mediaIndexCode":"","mediatype":4,"serverStatus":{)"
              R"("cpu":{"usage":5,"usageown":0},"flowusageown":8,"memory":{"total":8192,"usage":6144,"usageown":50},)"
              R"("network":[{"enterusage":0,"flowusage":0,"ip":"192.0.2.2","total":100},)"
              R"({"enterusage":0,"flowusage":0,"ip":"192.0.2.9","total":1024}]})");
}

TEST(LoadAlarm, NeedsThreeMinutesAndPutsTheCpuFirst)
{
    CLoadAlarm alarm;
    EXPECT_EQ(alarm.Check(95, 95, 0), NetCardAlarmState::None);
    EXPECT_EQ(alarm.Check(95, 95, 179'999), NetCardAlarmState::None);
    // Both loads have been high for exactly 180000 ms here, and the CPU wins. At 190000 the
    // memory's time is still running, so its alarm comes at once. At 200000 the CPU is high again,
    // but its time began anew after the drop to 50.
    EXPECT_EQ(alarm.Check(95, 95, 180'000), NetCardAlarmState::Cpu);
    EXPECT_EQ(alarm.Check(50, 95, 190'000), NetCardAlarmState::Memory);
    EXPECT_EQ(alarm.Check(95, 50, 200'000), NetCardAlarmState::None);
}

} // namespace
} // namespace Test
