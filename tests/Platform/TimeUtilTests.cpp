#include "Base/TimeUtil.h"

#include "Support/ThisProcess.h"

#include <gtest/gtest.h>

#include <ctime>

namespace Test
{
namespace
{

using namespace Base::TimeUtil;

constexpr int64_t kNewYear2024 = 1'704'067'200'000;
constexpr int64_t kHour = 3'600'000;

/// Runs each test with the machine in that zone.
class TimeTexts : public testing::TestWithParam<const char*>
{
    void SetUp() override { tzset(); }
    CScopedVariable m_zone{"TZ", GetParam()};
};

INSTANTIATE_TEST_SUITE_P(MachineZones, TimeTexts, testing::Values("UTC0", "EAST-9", "WEST3:30"));

TEST_P(TimeTexts, EveryFormIsRecognisedReadAndWrittenBack)
{
    const struct
    {
        const char* text;
        int form;
        const char* zone;
        int64_t time;
    } cases[] = {
        {"20240101T000001", kBasic, "", kNewYear2024 + 1000},
        {"20240101T010000Z", kBasicUtc, "", kNewYear2024 + kHour},
        {"2024-01-01T08:00:00.045+08:00", kExtendedMsZone, "+08:00", kNewYear2024 + 45},
        {"2023-12-31T18:30:00-05:30", kExtendedZone, "-05:30", kNewYear2024},
        {"2024-02-29T00:00:00", kExtended, "", kNewYear2024 + 59 * 24 * kHour},
        {"2024-01-01T00:00:00.999", kExtendedMsZone, "", kNewYear2024 + 999},
    };
    for (const auto& expected : cases)
    {
        SCOPED_TRACE(expected.text);
        std::string zone = "stale";
        EXPECT_EQ(GetTimeType(expected.text, zone), expected.form);
        EXPECT_EQ(zone, expected.zone);
        EXPECT_EQ(ISOTimeToTimeT(expected.text), expected.time);
        EXPECT_EQ(Time2String(expected.time, expected.form, zone), expected.text);
    }
}

TEST_P(TimeTexts, ValuesGoThereAndBackToTheMillisecond)
{
    for (const char* zone : {"", "+00:00", "+13:45", "-00:30", "-11:00"})
    {
        for (const int64_t time : {int64_t{0}, kNewYear2024 - 1, kNewYear2024 + 123, int64_t{4'102'444'800'001}})
        {
            EXPECT_EQ(ISOTimeToTimeT(TimeTtoDeviceISOTime(zone, time)), time) << zone;
        }
    }
    std::string local;
    EXPECT_TRUE(TimeTtoLocalTime(local, -5, -30, kNewYear2024 + 7));
    EXPECT_EQ(local, "2023-12-31T18:30:00.007-05:30");
    EXPECT_EQ(String2UTC(local), "2024-01-01T00:00:00.007Z");
    EXPECT_EQ(ISOTimeToTimeT(TimeT2LocalTimeStrISO(kNewYear2024)), kNewYear2024);
}

TEST_P(TimeTexts, SixFieldRecordsAreReadAsUtc)
{
    struct Record
    {
        uint32_t year, month, day, hour, minute, second;
    };
    const int64_t seconds = kNewYear2024 / 1000 + 3723;
    EXPECT_EQ(DVRTime2TimeT(Record{2024, 1, 1, 1, 2, 3}), seconds);
    EXPECT_EQ(DVRTime2TimeT(TimeT2DVRTime<Record>(seconds)), seconds);
    EXPECT_EQ(DVRTime2TimeT(Record{}), -1);
    EXPECT_EQ(TimeT2DVRTime<Record>(-1).year, 0u);
}

TEST(UnreadableTimeTexts, GiveANegativeTimeAndAFormThatCanBeWritten)
{
    for (const char* text : {"", "noon", "2024-01-01", "2023-02-29T00:00:00", "20240101T240000", "00000000T000000Z",
                             "2024-01-01T00:00:00+8", "2024-01-01T00:00:00.", "2024-01-01 00:00:00"})
    {
        std::string zone = "stale";
        EXPECT_LT(ISOTimeToTimeT(text), 0) << text;
        EXPECT_EQ(GetTimeType(text, zone), kExtendedMsZone) << text;
        EXPECT_EQ(zone, "") << text;
    }
}

} // namespace
} // namespace Test
