#pragma once

#include "quorvid/configuration.h"

#include <optional>

namespace QuorvidPluginManager
{

/// What the "/mark/" block of a recording's URL says about optimised playback. Nothing when the URL is null or not
/// of that length, or when the block is not Base64. The URL is not logged: it may be a cloud record's key.
std::optional<QVOptimizeType> ReadOptimizeMark(const char* url, int length);

} // namespace QuorvidPluginManager
