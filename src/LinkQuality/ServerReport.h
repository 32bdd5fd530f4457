#pragma once

#include "Base/Json.h"
#include "Base/StringUtil.h"

namespace LQM_PROCESS
{

/// A report as a streaming server takes it: a head that names it, and then its JSON in Base64.
struct ServerReport
{
    ServerReport(const char* head, const Json::Value& tree)
        : json(Base::WriteCompactJson(tree)), text(head + Base::base64_encode(json))
    {}

    std::string json; ///< For the log.
    std::string text;
};

} // namespace LQM_PROCESS
