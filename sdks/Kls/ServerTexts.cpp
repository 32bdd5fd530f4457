#include "Kls/ServerTexts.h"

#include "Base/Json.h"
#include "Base/StringUtil.h"

namespace Kls
{

std::string LinkConfigText()
{
    return R"({"lossRateThreshold":0.001,"lqmCheck":1,"lqmCycle":2,"rttThreshold":30})";
}

std::string QualityConfigText()
{
    return R"({"lossRateThreshold":0.001,"lqmCycle":2,"playQualityCheck":2,"rttThreshold":30})";
}

std::string LinkInfoText(const Engine::Connection& connection)
{
    Json::Value info;
    info["localIp"] = connection.localAddress;
    info["localPort"] = connection.localPort;
    info["remoteIp"] = connection.remoteAddress;
    info["remotePort"] = connection.remotePort;
    return Base::WriteCompactJson(info);
}

std::string WholeLinkText()
{
    return R"({"data":[],"type":1})";
}

std::string PlayReferenceText(Container::ByteView head)
{
    Json::Value reference;
    reference["originalHeader"] = Base::base64_encode({reinterpret_cast<const char*>(head.data()), head.size()});
    reference["storeInfo"] = "deviceType=2";
    reference["supportPlaybackReverse"] = 1;
    return Base::WriteCompactJson(reference);
}

} // namespace Kls
