#pragma once

/// Decodes streams and files and shows them in a host's windows. `CPlayStream` and `CPlayLocalFile` are the ways in.
namespace FRAMIX
{

/// The number that a host gives when it starts the environment. The layer behaves the same for all.
using version = int;

/// Prepares the libraries below the layer. Streams and files may be started without it.
[[nodiscard]] bool FramixInit(version hostVersion);
void FramixUninit();

/// Whether the decode process of `deviceType` has been restarted since the last call, which `restarted` then says too.
/// Decoding runs in the host's process, so the answer is false unless a test has injected a restart.
[[nodiscard]] bool FramixRestart(int deviceType, version hostVersion, bool& restarted);

/// Gives the host's process id, and 0 for the decode process, as there is none.
void FramixGetDecodeProgressPid(int& ownPid, int& decodePid);

/// For tests: makes the next `FramixRestart` of this device type answer true. A test that sees only the built library
/// sets the environment variable `QV_TEST_DECODE_RESTART` to a folder before it starts the environment, and then makes
/// a file there that is named after the device type. The restart removes the file.
void FramixInjectRestart(int deviceType);

} // namespace FRAMIX
