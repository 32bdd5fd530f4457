#pragma once

#include "Exports/HandleSlot.h"

namespace QuorvidPluginManager
{

/// The process-wide table that turns play handles into players, with the start and the end of the environment.
/// Any thread may call it.
class CHandleManager
{
public:
    CHandleManager() = delete;

    [[nodiscard]] static int InitEnv(int version);
    /// Destroys every player before it returns.
    [[nodiscard]] static int UnInitEnv();

    /// Takes the lowest free handle.
    [[nodiscard]] static int CreateHandle(int& handle, int playType);
    /// Stops the player's picture. The player itself goes a little later, on the table's own thread.
    [[nodiscard]] static int DestroyHandle(int handle);
    /// Takes no lock.
    static CPlayerLease GetPlayerManager(int handle);
};

} // namespace QuorvidPluginManager
