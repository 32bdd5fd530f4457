#pragma once

// Loads, starts and ends the libraries behind SdkEntryPoints. One lock serialises all of it, so any thread may call.

namespace QuorvidPluginManager
{

class CPortRanges;

/// Starts the libraries that every environment has: the KLS client, the device SDK and the conversion library.
/// Answers the KLS client's own result; every other failure is only logged.
[[nodiscard]] int StartEnvironmentSdks(const CPortRanges& ports);

/// Ends and unloads those, and the ones that InitEnvDLL has started. Kwomo has an end of its own.
void EndEnvironmentSdks();

/// Loads and starts the SDK that a QVStreamMode needs, once for each environment. 0 also when it needs none.
[[nodiscard]] int InitEnvDLL(int streamMode);

/// Loads the gateway library for good; it has no start. No stream mode asks for it: the gateway starts play through
/// KLS.
[[nodiscard]] int LoadPXG_SDK();

/// Starts the Kwomo SDK, or gives the running one the new addresses and token.
[[nodiscard]] int InitEnv_Kwomo(const char* authAddress, const char* platformAddress, const char* appId);
[[nodiscard]] int UnInitEnv_Kwomo();
bool IsKwomoStarted();

} // namespace QuorvidPluginManager
