#pragma once

#include <string>

namespace Bench
{

/// What libavcodec alone takes on one thread, in ms of CPU time.
struct Floors
{
    double paced = 0; ///< F: for a second of the clip, decoded at its own pace.
    double gop = 0;   ///< G: for one GOP, decoded at full speed.
};

Floors MeasureFloors(const std::string& clipPath);

} // namespace Bench
