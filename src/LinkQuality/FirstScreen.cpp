#include "LinkQuality/FirstScreen.h"

#include "Base/Json.h"
#include "LinkQuality/JsonLists.h"

namespace LQM_PROCESS
{
namespace
{

void CompleteFrame(Json::Value& frame, const Json::Value& streamFacts, bool isDahuaStream)
{
    for (const std::string& key : streamFacts.getMemberNames())
    {
        frame[key] = streamFacts[key];
    }
    if (isDahuaStream)
    {
        for (const char* key : {"decodeTime", "renderTime", "iFrame"})
        {
            frame.removeMember(key);
        }
    }
    // Where these two are missing, the lookup adds them as null, as servers expect it.
    if (frame["ErrTime"].isInt())
    {
        frame.removeMember("ErrTime");
    }
    if (frame["FirstFrameTime"].isString())
    {
        frame.removeMember("FirstFrameTime");
    }
}

} // namespace

Json::Value FirstScreenReport(const std::string& decoderText, const Json::Value& streamFacts, uint32_t firstScreenMs,
                              bool isDahuaStream)
{
    Json::Value report = Base::ParseJson(decoderText).value_or(Json::Value());
    ForEachDataValue(report, [&](Json::Value& screen) {
        screen["firstScreenTime"] = firstScreenMs;
        ForEachObject(screen, "values", [&](Json::Value& frame) { CompleteFrame(frame, streamFacts, isDahuaStream); });
    });
    return report;
}

} // namespace LQM_PROCESS
