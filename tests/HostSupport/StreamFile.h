#pragma once

#include "Container/Frame.h"

#include <functional>
#include <string>

namespace Test
{

using FrameChange = std::function<void(Container::Frame& frame)>;

/// Writes a clip in the stream format, as a recorder offers it for download. Each frame may be changed on the way.
void WriteStreamFile(const std::string& clip, const std::string& path, int zoneMinutes, const FrameChange& change = {});

} // namespace Test
