#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

namespace LQM_PROCESS
{

/// The first-screen report: the decoder's own text, in which each first frame also gets the members of `streamFacts`.
/// The decoder's times mean nothing for a Dahua stream, and are left out there.
Json::Value FirstScreenReport(const std::string& decoderText, const Json::Value& streamFacts, uint32_t firstScreenMs,
                              bool isDahuaStream);

} // namespace LQM_PROCESS
