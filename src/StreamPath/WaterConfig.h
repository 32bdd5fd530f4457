#pragma once

#include "Common/Records.h"

#include <json/forwards.h>

#include <optional>

namespace QuorvidPluginManager
{

/// The picture that a host gives its font size for.
constexpr uint32_t kWaterReferenceWidth = 704;
constexpr uint32_t kWaterReferenceHeight = 576;

/// The OSD buffer that a "WaterConfig" object asks for on a picture of that size; empty when it places no text.
/// Nothing when a member has the wrong type, or when there are more items than one packet holds.
std::optional<OsdBufferInfo> MakeOsdBuffer(const Json::Value& config, uint32_t width, uint32_t height);

} // namespace QuorvidPluginManager
