#pragma once

// Logins to cloud storage. They belong to no player, and only the SDK keeps a list of them.

#include "quorvid/types.h"

namespace QuorvidPluginManager
{

/// Loads the SDK if need be.
[[nodiscard]] int LoginDevice(const QVLoginParam& request, int64_t* loginId);
[[nodiscard]] int LogOutDevice(int64_t loginId);

} // namespace QuorvidPluginManager
