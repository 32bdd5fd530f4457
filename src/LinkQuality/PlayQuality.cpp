/*
 * Keeps the latest samples of link and machine load and turns them into play-quality reports.
 * AddSample fills the queue, ReportOfSamples lists what is in it, and ReportOfDecoder pairs it by
 * position with the decoder's periods. ReportOfDecoder also writes the text of a period back into
 * its sample, so a later ReportOfSamples sends that text for as long as the sample is kept. The
 * queue has no lock, so a call that changes it must not overlap another on the same object.
 */
#include "LinkQuality/PlayQuality.h"

#include "Base/Json.h"
#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "LinkQuality/ClientHardwareInfo.h"
#include "LinkQuality/JsonLists.h"
#include "LinkQuality/LinkResult.h"

namespace LQM_PROCESS
{
namespace
{

constexpr size_t kSamplesKept = 3;
constexpr int64_t kSampleSpanMs = 3000;
constexpr int kSlowInputMs = 200;
constexpr int kUnknownCpuUsage = 5;

/// The load and the speed of the adapter that receives most.
void SetBusiestAdapter(PlayExperienceSample& sample, const ClientHardwareInfo& hardware)
{
    // An adapter has to exceed a load of 1 to be chosen, so with no adapter, or only idle ones,
    // the sample keeps load 1 and speed 1024. Of two equal loads the first stays.
    sample.network = 1;
    sample.networkTotal = 1024;
    for (const NetCardInfo& card : hardware.stNetCard)
    {
        if (hardware.EnterUsage(card) > sample.network)
        {
            sample.network = hardware.EnterUsage(card);
            sample.networkTotal = static_cast<int>(card.speed);
        }
    }
}

void SetSampleKeys(Json::Value& entry, const PlayExperienceSample& sample, const PlayQualityContext& context)
{
    entry["cpuUsage"] = sample.cpuUsage;
    entry["memory"] = sample.memory;
    entry["memoryTotal"] = sample.memoryTotal;
    entry["network"] = sample.network;
    entry["networkTotal"] = sample.networkTotal;
    entry["lossRate"] = sample.lossRate;
    entry["rtt"] = sample.rtt;
    entry["codeRate"] = sample.codeRate;
    entry["decodeProcessMemory"] = sample.decodeProcessMemory;
    entry["decodeProcessCpuUsage"] = sample.decodeProcessCpuUsage;
    entry["decodeProcessManu"] = context.isDahuaFormat ? "other" : "zvx";
    entry["decodeProcessArch"] = context.envVersion == 0 ? 32 : 64;
}

std::string ExceptionText(const Json::Value& period, const PlayQualityTexts& texts)
{
    std::string text;
    // A missing key counts as no trouble and adds nothing. With inputErrNum 2 and iMaxInputTime
    // 250 the text is the first label with ":2;" followed by the last label with ":250ms"; an
    // input time of 199 would add nothing.
    if (const int count = Base::JsonInt(period, "inputErrNum").value_or(0); count > 0)
    {
        text += Base::Format("%s:%d;", texts.inputErrNum.c_str(), count);
    }
    if (Base::JsonBool(period, "bAnalyzeErr").value_or(false))
    {
        text += texts.analyzeError + ";";
    }
    if (Base::JsonBool(period, "bDecodeErr").value_or(false))
    {
        text += texts.decodeError + ";";
    }
    if (const int time = Base::JsonInt(period, "iMaxInputTime").value_or(0); time >= kSlowInputMs)
    {
        text += Base::Format("%s:%dms", texts.maxInputTime.c_str(), time);
    }
    LOG_DEBUG("exceptionStr:%s", text.c_str());
    return text;
}

Json::Value Report(Json::Value connection, const std::string& startTime, const std::string& endTime,
                   const PlayQualityContext& context)
{
    connection["nodeType"] = 0;
    connection["description"] = "pc";
    connection["protocol"] = "rtsp";
    connection["startTime"] = startTime;
    connection["endTime"] = endTime;
    connection["encodeType"] = context.encodeType;
    connection["ip"] = context.ip;

    Json::Value report;
    report["type"] = "playQuality";
    // Indexing a null value by 0 makes it an array with one element, so "data" and both levels of
    // "values" become arrays in the JSON.
    Json::Value& action = report["data"][0];
    action["action"] = "update";
    action["target"] = "connection";
    action["values"][0]["values"][0] = std::move(connection);
    return report;
}

} // namespace

void CPlayQuality::AddSample(const Json::Value& localEntry, const ClientHardwareInfo& hardware, float streamRate,
                             int64_t nowMs)
{
    // The loss comes as a fraction and is kept as a percentage, so 0.05 becomes 5. A CPU load of 0
    // is taken as unknown and replaced by 5.
    PlayExperienceSample sample{
        .lossRate = static_cast<float>(Base::JsonNumber(localEntry, "lossRate").value_or(0) * 100),
        .cpuUsage = static_cast<float>(hardware.iCpuUsage == 0 ? kUnknownCpuUsage : hardware.iCpuUsage),
        .rtt = Base::JsonInt(localEntry, "rtt").value_or(0),
        .memory = hardware.iMemUsage,
        .memoryTotal = hardware.iMemTotal,
        .codeRate = static_cast<int>(streamRate),
        .decodeProcessCpuUsage = hardware.iOwnCpu, // Streams of either format are decoded in the host's process.
        .decodeProcessMemory = hardware.iOwnMem,
        .time = std::to_string(nowMs),
    };
    SetBusiestAdapter(sample, hardware);
    // Room is made before the new sample goes in, so the queue holds three at most and its front
    // is the oldest; both reports rely on that order.
    if (m_queuePlayExperience.size() == kSamplesKept)
    {
        m_queuePlayExperience.pop_front();
    }
    m_queuePlayExperience.push_back(std::move(sample));
}

Json::Value CPlayQuality::ReportOfSamples(const PlayQualityContext& context) const
{
    // The code below needs a first and a last sample. Without them the report has empty times and
    // no "values".
    if (m_queuePlayExperience.empty())
    {
        return Report({}, "", "", context);
    }
    Json::Value connection;
    for (const PlayExperienceSample& sample : m_queuePlayExperience)
    {
        Json::Value& entry = connection["values"].append(Json::objectValue);
        entry["exceptionStr"] = sample.exceptionStr;
        SetSampleKeys(entry, sample, context);
    }
    // The report begins 3000 ms before its oldest sample: samples at 10000, 13000 and 16000 give a
    // start of 7000 and an end of 16000. The conversion cannot fail, as AddSample writes the time
    // from a number.
    const std::string startTime = std::to_string(std::stoll(m_queuePlayExperience.front().time) - kSampleSpanMs);
    return Report(connection, startTime, m_queuePlayExperience.back().time, context);
}

Json::Value CPlayQuality::ReportOfDecoder(const Json::Value& periods, const PlayQualityTexts& texts,
                                          const PlayQualityContext& context)
{
    const Json::ArrayIndex count = periods.isArray() ? periods.size() : 0;
    Json::Value connection;
    Json::Value entry; // A period without a sample keeps the figures of the one before.
    for (Json::ArrayIndex i = 0; i < count; ++i)
    {
        const std::string exception = Base::base64_encode(ExceptionText(periods[i], texts));
        entry["exceptionStr"] = exception;
        // With five periods and three samples, periods 0 to 2 take samples 0 to 2, while 3 and 4
        // repeat the figures of sample 2 beside their own text. With no samples at all, the
        // entries carry only the text.
        if (i < m_queuePlayExperience.size())
        {
            SetSampleKeys(entry, m_queuePlayExperience[i], context);
            m_queuePlayExperience[i].exceptionStr = exception;
        }
        connection["values"].append(entry);
    }
    return Report(connection, Base::JsonText(Base::JsonElement(periods, 0), "dwstarttime").value_or(""),
                  Base::JsonText(Base::JsonElement(periods, count - 1), "dwendtime").value_or(""), context);
}

const Json::Value& FindLocalEntry(const Json::Value& result)
{
    const Json::Value* found = &Json::Value::nullSingleton();
    const auto consider = [&](const Json::Value& entry) {
        // A later match replaces an earlier one, so the last local entry wins. An entry without a
        // "nodeType" never matches.
        found = Base::JsonInt(entry, "nodeType") == kLocalNode ? &entry : found;
    };
    const Json::Value& data = Base::JsonMember(result, "data");
    if (data.isArray())
    {
        std::for_each(data.begin(), data.end(), consider);
    }
    else
    {
        consider(data);
    }
    return *found;
}

void MakeOpenTimesRelative(Json::Value& experience, uint32_t startTick, uint32_t nowTick)
{
    ForEachDataValue(experience, [&](Json::Value& value) {
        Json::Value& openTime = value["openTime"];
        // isInt() also accepts a real with a whole value, such as 5.0, so the stored type is
        // checked as well.
        if (openTime.isInt() && openTime.type() != Json::realValue)
        {
            const auto tick = static_cast<uint32_t>(openTime.asInt());
            // A tick equal to the start is replaced by the present one: with start 1000 and now
            // 1500, tick 1000 gives 500 and tick 1200 gives 200. Unsigned arithmetic keeps the
            // difference right when the counter wraps: start 4294967290 and tick 4 give 10.
            openTime = (tick == startTick ? nowTick : tick) - startTick;
        }
    });
}

} // namespace LQM_PROCESS
