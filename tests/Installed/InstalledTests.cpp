#include "Support/ChildProcess.h"
#include "Support/MediaFolder.h"

#include <gmock/gmock.h>

#include <set>
#include <sstream>

namespace Test
{
namespace
{

const std::string kExample = SOURCE_FOLDER "/examples/minimal";

class Installed : public testing::Test
{
protected:
    void SetUp() override { Run("cmake --install '" BUILD_FOLDER "' --prefix prefix"); }

    /// Runs a shell command in the test's folder, and answers its output.
    std::string Run(const std::string& command) const
    {
        const RunResult result =
            RunProgram({"sh", "-ec", "cd \"$0\"; " + command, m_folder.Path()}, {"CC=" C_COMPILER, "CFLAGS=" C_FLAGS});
        EXPECT_EQ(result.exitCode, 0) << command << '\n' << result.output << result.errors;
        return result.output;
    }

    /// The host's input ends, and so does the host, once it has told of its first picture.
    void ExpectToPlay(const std::string& host) const
    {
        CMediaFolder media;
        media.AddCamera(1);
        Run("touch statuses; until grep -q 'status 116' statuses; do sleep 0.05; done | " + host +
            " rtsp://local/1 2>statuses");
    }

    /// A host records the library's major version, so that it never loads another by mistake.
    void ExpectToNeedVersionOne(const std::string& host) const
    {
        EXPECT_THAT(Run("readelf -d " + host + " | grep NEEDED"),
                    testing::HasSubstr("Shared library: [libQuorvidPluginManager.so.1]"));
    }

    CTempFolder m_folder;
};

TEST_F(Installed, AHostBuiltWithTheCMakePackagePlays)
{
    Run("cmake -G Ninja -S '" + kExample + "' -B build -DCMAKE_PREFIX_PATH=\"$PWD/prefix\"; cmake --build build");
    ExpectToNeedVersionOne("build/host");
    ExpectToPlay("build/host");
}

TEST_F(Installed, AHostBuiltWithPkgConfigPlays)
{
    Run("export PKG_CONFIG_PATH=\"$PWD/prefix/" LIBRARY_FOLDER "/pkgconfig\"; $CC $CFLAGS -std=c11 -Wall -Wextra "
        "-Wpedantic -Werror '" +
        kExample + "/Host.c' -o host $(pkg-config --cflags --libs quorvid xcb)");
    ExpectToNeedVersionOne("host");
    ExpectToPlay("./host");
}

TEST_F(Installed, ThePlugInExportsWhatTheHeadersDeclareAndNothingElse)
{
    const auto names = [](const std::string& lines) {
        std::istringstream words(lines);
        return std::set<std::string>(std::istream_iterator<std::string>(words), {});
    };
    const auto exported =
        names(Run("nm -D --defined-only -j prefix/" LIBRARY_FOLDER "/quorvid/libQuorvidPluginManager.so"));
    const auto declared = names(Run(R"(grep -ohP '^QV_API [^(]*\b\KQV_\w+(?=\()' prefix/include/quorvid/*.h)"));
    EXPECT_THAT(exported, testing::ContainerEq(declared));
    EXPECT_EQ(exported.size(), 197U);
}

TEST_F(Installed, EveryHeaderStandsAloneAsStrictC)
{
    Run("for header in prefix/include/quorvid/*.h prefix/include/quorvid/sdk/*.h; do "
        "echo \"#include \\\"$header\\\"\nint main(void) { return 0; }\" | "
        "$CC -std=c11 -Wall -Wextra -Wpedantic -Werror -Iprefix/include -fsyntax-only -xc -; done");
}

// The wall lives beside the plug-in, in the build as in an install, and an install puts it on the path.
TEST_F(Installed, TheWallTellsItsKeysFromTheBuildAndFromThePath)
{
    const std::string keys = "The keys of a recording:";
    EXPECT_THAT(Run("'" BUILD_FOLDER "/dist/wall' --help"), testing::HasSubstr(keys));
    EXPECT_THAT(Run("PATH=\"$PWD/prefix/bin:$PATH\" wall --help"), testing::HasSubstr(keys));
    EXPECT_EQ(Run("readlink -f prefix/bin/wall"), Run("readlink -f prefix/" LIBRARY_FOLDER "/quorvid/wall"));
}

TEST(Readme, ShowsTheHostThatIsBuilt)
{
    EXPECT_THAT(ReadText(SOURCE_FOLDER "/README.md"), testing::HasSubstr(ReadText(kExample + "/Host.c")));
}

} // namespace
} // namespace Test
