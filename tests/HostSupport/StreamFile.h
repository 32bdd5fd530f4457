#pragma once

#include <string>

namespace Test
{

/// Writes a clip in the stream format, as a recorder offers it for download.
void WriteStreamFile(const std::string& clip, const std::string& path, int zoneMinutes);

} // namespace Test
