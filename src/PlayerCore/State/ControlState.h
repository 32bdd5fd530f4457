#pragma once

#include "PlayerCore/ControlLock.h"

namespace QuorvidPluginManager
{

/// The player's control lock, as a virtual base of the player and of its State structs, so that their members can name
/// it as the lock that guards them.
struct ControlState
{
    CControlLock m_control;
};

} // namespace QuorvidPluginManager
