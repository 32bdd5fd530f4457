#pragma once

#include <string>

namespace QuorvidPluginManager
{

/// Sends a client-hardware report through the oldest open KLS session. -1 when the client refuses it; without a
/// session the report is dropped, and the answer is 0.
[[nodiscard]] int pQVMediaClusterCommonInfoFunc(const std::string& report);

} // namespace QuorvidPluginManager
