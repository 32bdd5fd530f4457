#pragma once

/// The values inside a link-quality result.
namespace LQM_PROCESS
{

/// The "nodeType" of the link between this client and its server.
inline constexpr int kLocalNode = 1;

/// The values of "networkStatus".
inline constexpr int kNetworkGood = 1;
inline constexpr int kNetworkBad = 2;

} // namespace LQM_PROCESS
