/*
 * Tests the functions that turn measurements, decoder periods and hardware figures into the JSON
 * reports on link quality. Times are passed in as numbers, so no test waits or depends on a clock.
 * Several results are compared as whole text, which pins the nulls, the number formats and the
 * order of the members too.
 */
#include "Base/Json.h"
#include "Base/StringUtil.h"
#include "LinkQuality/ClientHardwareInfo.h"
#include "LinkQuality/CodecNames.h"
#include "LinkQuality/FirstScreen.h"
#include "LinkQuality/LinkResultFilter.h"
#include "LinkQuality/PlayQuality.h"
#include "quorvid/link_quality.h"

#include <gtest/gtest.h>

namespace Test
{
namespace
{

using namespace LQM_PROCESS;

Json::Value Parse(std::string_view text)
{
    return Base::ParseJson(text).value();
}

// The reference points into the report, so a caller that passes a temporary must copy the result,
// as the tests below do, or use it within the same expression.
const Json::Value& ConnectionOf(const Json::Value& report)
{
    return report["data"][0]["values"][0]["values"][0];
}

TEST(LinkResults, ALocalResultHoldsOtherNodesBackAndStandsInForAMissingAnswer)
{
    constexpr int kHeldBack = -1;
    const char* local = R"({"data":{"nodeType":1,"rtt":30}})";
    const char* reset = R"({"data":{"nodeType":1,"rtt":0}})";
    const char* remote = R"({"data":{"nodeType":2,"rtt":9}})";
    // The local result at 100 holds the other node back up to and including 5100, which is 5000
    // ms, and 5101 passes. A local result with an rtt of 0 is not delivered, and it also lifts the
    // hold that began at 6000, so the remote one at 6002 passes.
    const struct
    {
        int64_t time;
        const char* result;
        int kind;
    } steps[] = {
        {0, remote, QV_LQM_SINGLE},         {100, local, QV_LQM_SINGLE},
        {5100, remote, kHeldBack},          {5101, remote, QV_LQM_SINGLE},
        {6000, local, QV_LQM_SINGLE},       {6001, reset, kHeldBack},
        {6002, remote, QV_LQM_SINGLE},      {6003, R"({"data":[]})", QV_LQM_WHOLE},
        {6004, R"({"data":7})", kHeldBack}, {6005, "garbage", kHeldBack},
    };
    CLinkResultFilter filter;
    for (const auto& step : steps)
    {
        const auto delivery = filter.Filter(step.result, step.time, 1);
        EXPECT_EQ(delivery ? delivery->kind : kHeldBack, step.kind) << "at " << step.time;
    }

    // After 4000 ms of waiting a local result is still delivered as itself. After 4001 ms the
    // remote result, which would otherwise be held back, brings out a whole result instead, made
    // of the last local one wrapped in a list.
    filter.ExpectWholeResult(10'000);
    EXPECT_EQ(filter.Filter(local, 14'000, 1)->kind, QV_LQM_SINGLE);
    const auto standIn = filter.Filter(remote, 14'001, 1);
    EXPECT_EQ(standIn->kind, QV_LQM_WHOLE);
    EXPECT_EQ(Parse(standIn->text), Parse(R"({"data":[{"nodeType":1,"rtt":30}]})"));
}

TEST(PlayQuality, ReportsCarryTheLastThreeSamplesAndTheDecodersTroubles)
{
    const ClientHardwareInfo hardware{.iMemTotal = 800,
                                      .iOwnMem = 70,
                                      .iStreamRate = 8192,
                                      .stNetCard = {{.speed = 100, .flow = 3, .enter = 5}, {.speed = 1000}}};
    const PlayQualityContext context{.encodeType = "H264", .envVersion = 4};
    CPlayQuality quality;
    EXPECT_FALSE(ConnectionOf(quality.ReportOfSamples(context)).isMember("values"));
    // Four samples are added but three are kept, so the one at 500 drops out. The reported start
    // of -2000 lies 3000 before the first one kept, at 1000.
    for (const int time : {500, 1000, 2000, 3000})
    {
        quality.AddSample(Parse(R"({"rtt":12,"lossRate":0.25})"), hardware, 900.5F, time);
    }

    // The 7 is no period, yet the one after it is still found at index 2. Its input time of 199 is
    // not reported as trouble, while the 250 of the first period is.
    const Json::Value periods = Parse(R"([{"dwstarttime":"10","dwendtime":"20","inputErrNum":3,"bAnalyzeErr":true,
        "bDecodeErr":false,"iMaxInputTime":250}, 7, {"dwendtime":"30","iMaxInputTime":199}])");
    // This call has to precede the report of the samples, which then carries the troubles found
    // here: 3 input errors, an analysis error and the long input time, but no "D", as bDecodeErr
    // is false.
    const Json::Value ofDecoder = ConnectionOf(quality.ReportOfDecoder(periods, {"A", "D", "M", "I"}, context));
    EXPECT_EQ(ofDecoder["startTime"], "10");
    EXPECT_EQ(ofDecoder["endTime"], "30");
    EXPECT_EQ(ofDecoder["values"][2]["exceptionStr"], "");

    const Json::Value ofSamples = ConnectionOf(quality.ReportOfSamples(context));
    EXPECT_EQ(ofSamples["startTime"], "-2000");
    EXPECT_EQ(ofSamples["endTime"], "3000");
    ASSERT_EQ(ofSamples["values"].size(), 3U);
    // The loss rate of 0.25 becomes 25 percent and 900.5 loses its fraction. The network load is 3
    // + 5 = 8, taken from the first adapter alone.
    EXPECT_EQ(
        Base::WriteCompactJson(ofSamples["values"][0]),
        R"({"codeRate":900,"cpuUsage":5.0,"decodeProcessArch":64,"decodeProcessCpuUsage":0,"decodeProcessManu":"zvx",)"
        R"("decodeProcessMemory":70,"exceptionStr":")" +
            Base::base64_encode("I:3;A;M:250ms") +
            R"(","lossRate":25.0,"memory":0,"memoryTotal":800,"network":8,"networkTotal":100,"rtt":12})"
            "\n");
}

TEST(PlayQuality, CodecsAreNamedByTheStreamsFormat)
{
    EXPECT_EQ(GetEncodeType(0x7111, 0x100, false), "G711_A/H264");
    EXPECT_EQ(GetEncodeType(0x02C0, 0x3C0, true), "G711_A/H265");
    EXPECT_EQ(GetEncodeType(0, 5, true), "unknow");
}

TEST(Reports, KeepTheirNullsAndSkipElementsOfTheWrongType)
{
    Json::Value experience =
        Parse(R"({"data":[7,{"values":[{"openTime":150},{"openTime":100},{"openTime":2.0},{}]}]})");
    // An opening time after 100 counts from there: 150 - 100 = 50. The one at 100 itself is
    // subtracted from 400 instead, which gives 300. The 2.0 is no integer and stays, and a missing
    // time becomes null.
    MakeOpenTimesRelative(experience, 100, 400);
    EXPECT_EQ(Base::WriteCompactJson(experience),
              R"({"data":[7,{"values":[{"openTime":50},{"openTime":300},{"openTime":2.0},{"openTime":null}]}]})"
              "\n");

    const std::string decoderText = R"({"data":[{"values":[{"values":["x",{"decodeTime":4,"ErrTime":1}]}]}]})";
    // The decoder's own decodeTime and ErrTime do not reach the report, a missing first frame time
    // is written as null, and the "x" stays where it is.
    EXPECT_EQ(Base::WriteCompactJson(FirstScreenReport(decoderText, Parse(R"({"ip":"a"})"), 80, true)),
              R"({"data":[{"values":[{"firstScreenTime":80,"values":["x",{"FirstFrameTime":null,"ip":"a"}]}]}]})"
              "\n");
}

} // namespace
} // namespace Test
