// Every snippet of README.md and docs/hosts.md, taken from the page and compiled or run as it stands, against the
// sample camera that the page's own recipe makes.

#include "Support/ChildProcess.h"
#include "Support/Files.h"

#include <gmock/gmock.h>

#include <map>
#include <sstream>

namespace Test
{
namespace
{

using testing::HasSubstr;

const std::string kReadme = SOURCE_FOLDER "/README.md";
const std::string kHostsPage = SOURCE_FOLDER "/docs/hosts.md";
const std::string kRecordingHost = SOURCE_FOLDER "/tests/Guide/RecordingHost.c";

/// The C snippets of docs/hosts.md that RecordingHost.c includes, in the order of the page.
constexpr size_t kRecordingHostParts = 2;

constexpr char kStrictC[] = "$CC $CFLAGS -std=c11 -Wall -Wextra -Wpedantic -Werror";
constexpr char kLibrary[] = "$(pkg-config --cflags --libs quorvid xcb)";
/// The host's input ends, and so does the host, once it has told of its first picture.
constexpr char kUntilFirstPicture[] = "touch statuses; until grep -q 'status 116' statuses; do sleep 0.05; done | ";

/// The interpreter, with what it needs to load a library built with a sanitizer: that run time first. The
/// interpreter's own memory is no concern of ours.
std::string Interpreter()
{
    if (*SANITIZER_RUNTIME == '\0')
    {
        return "'" PYTHON_INTERPRETER "'";
    }
#if defined(__SANITIZE_THREAD__)
    const std::string options = "TSAN_OPTIONS=\"${TSAN_OPTIONS:+$TSAN_OPTIONS:}report_thread_leaks=0\"";
#else
    const std::string options = "ASAN_OPTIONS=detect_leaks=0";
#endif
    return "env LD_PRELOAD='" SANITIZER_RUNTIME "' " + options + " '" PYTHON_INTERPRETER "'";
}

/// The fenced code blocks of a page, by the language that each names.
std::map<std::string, std::vector<std::string>> SnippetsOf(const std::string& page)
{
    std::map<std::string, std::vector<std::string>> snippets;
    std::istringstream lines(ReadText(page));
    std::string* open = nullptr;
    for (std::string line; std::getline(lines, line);)
    {
        if (line.starts_with("```"))
        {
            open = open == nullptr ? &snippets[line.substr(3)].emplace_back() : nullptr;
        }
        else if (open != nullptr)
        {
            open->append(line).append("\n");
        }
    }
    return snippets;
}

size_t CountOf(const std::map<std::string, std::vector<std::string>>& snippets, const std::string& language)
{
    const auto found = snippets.find(language);
    return found != snippets.end() ? found->second.size() : 0;
}

/// A folder with the library installed in it, where a shell first runs the page's recipe for a sample camera.
class Guide : public testing::Test
{
protected:
    void SetUp() override
    {
        Run("cmake --install '" BUILD_FOLDER "' --prefix prefix >/dev/null");
        m_strRecipe = SnippetsOf(kHostsPage).at("sh").at(0);
    }

    /// Runs the recipe and then the command in the test's folder, and answers their output.
    std::string Run(const std::string& command) const
    {
        const RunResult result =
            RunProgram({"sh", "-ec", "cd \"$0\"; " + m_strRecipe + command, m_folder.Path()},
                       {"CC=" C_COMPILER, "CFLAGS=" C_FLAGS, "HOME=" + m_folder.Path(),
                        "PKG_CONFIG_PATH=" + m_folder.PathOf("prefix/" LIBRARY_FOLDER "/pkgconfig")});
        EXPECT_EQ(result.exitCode, 0) << command << '\n' << result.output << result.errors;
        return result.output;
    }

    void Write(const std::string& name, const std::string& text) const { WriteText(m_folder.PathOf(name), text); }

    CTempFolder m_folder;
    std::string m_strRecipe;
};

TEST(GuideSnippets, AreAllOfAKindThatATestRuns)
{
    const auto readme = SnippetsOf(kReadme);
    const auto hosts = SnippetsOf(kHostsPage);
    EXPECT_EQ(CountOf(readme, "c") + CountOf(readme, "sh"), 2U);
    EXPECT_EQ(readme.size(), 2U);
    EXPECT_EQ(CountOf(hosts, "sh"), 1U);
    EXPECT_EQ(CountOf(hosts, "c"), kRecordingHostParts);
    EXPECT_EQ(CountOf(hosts, "python"), 1U);
    EXPECT_EQ(hosts.size(), 3U);
}

TEST_F(Guide, TheReadmesHostShowsTheSampleCamera)
{
    Write("host.c", SnippetsOf(kReadme).at("c").at(0));
    Run(std::string(kStrictC) + " host.c -o host " + kLibrary + "; " + kUntilFirstPicture +
        "./host rtsp://local/1 2>statuses");
}

TEST_F(Guide, TheRecordingOfThePagePlaysToItsEnd)
{
    const std::vector<std::string> parts = SnippetsOf(kHostsPage).at("c");
    for (size_t part = 0; part < parts.size(); ++part)
    {
        Write("hosts-" + std::to_string(part + 1) + ".c", parts[part]);
    }
    Run(std::string(kStrictC) + " -I. '" + kRecordingHost + "' -o recording " + kLibrary +
        " -ldl -lpthread; ./recording");
}

TEST_F(Guide, ThePythonHostPlaysTheRecordingAndExitsZero)
{
    Write("host.py", SnippetsOf(kHostsPage).at("python").at(0));
    EXPECT_THAT(Run(Interpreter() + " host.py"), HasSubstr("played to the end"));
}

// The README's build is the release preset's, so only that preset's tests run it: it installs into the test's home,
// and the host and the wall that it puts on the path work from there.
TEST_F(Guide, TheReadmesBuildInstallsTheHostAndTheWallOnThePath)
{
    if (std::string(BUILD_FOLDER) != SOURCE_FOLDER "/build/release")
    {
        GTEST_SKIP() << "The README builds the release preset";
    }
    Run("cd '" SOURCE_FOLDER "'; " + SnippetsOf(kReadme).at("sh").at(0) +
        "cd \"$HOME\"; export PATH=\"$HOME/.local/bin:$PATH\"; wall --help; " + kUntilFirstPicture +
        "host rtsp://local/1 2>statuses");
}

} // namespace
} // namespace Test
