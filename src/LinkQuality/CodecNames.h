#pragma once

#include <cstdint>
#include <string>

/// The names that reports give to format codes. A code without a name is "unknow".
namespace LQM_PROCESS
{

const char* GetAudioCodecName(int code);
const char* GetVideoCodecName(int code);
const char* GetSystemFormatName(int code);

/// The play-quality report's "G711_A/H264", or "H264" for a stream without sound, from the codes of its head.
std::string GetEncodeType(uint16_t audioFormat, uint16_t videoFormat, bool isDahuaFormat);

} // namespace LQM_PROCESS
