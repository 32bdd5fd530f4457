// A host that loads the library with dlopen, and closes it again: UnloadingHost.c.

#include "HostSupport/OwnFolder.h"
#include "Support/ChildProcess.h"
#include "Support/MediaFolder.h"

#include <gmock/gmock.h>

#include <sstream>

namespace Test
{
namespace
{

constexpr int kCamera = 1;
/// The first cycle loads what stays, the SDK among it.
constexpr int kCycles = 5;

RunResult RunHost(const std::string& what)
{
    CMediaFolder media;
    media.AddCamera(kCamera);
    return RunProgram(
        {UNLOADING_HOST, DistPath("libQuorvidPluginManager.so"), "rtsp://local/" + std::to_string(kCamera), what});
}

TEST(Unloading, ACameraPlaysOnInALibraryThatTheHostClosesWithoutTheRelease)
{
    const RunResult host = RunHost("unload");
    EXPECT_EQ(host.exitCode, 0) << host.errors;
}

TEST(Unloading, EachCycleOfOpeningPlayingReleasingAndClosingLeavesNothingBehind)
{
    const RunResult host = RunHost(std::to_string(kCycles));
    ASSERT_EQ(host.exitCode, 0) << host.errors;
    std::istringstream lines(host.output);
    std::vector<std::string> counts;
    for (std::string line; std::getline(lines, line);)
    {
        counts.push_back(line);
    }
    ASSERT_EQ(counts.size(), size_t{kCycles});
    // Descriptors, threads and the mappings of files.
    EXPECT_THAT(counts, testing::Each(counts.front())) << host.output;
}

} // namespace
} // namespace Test
