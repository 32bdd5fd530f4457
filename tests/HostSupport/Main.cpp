#include "HostSupport/OwnFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

namespace Test
{
namespace
{

namespace fs = std::filesystem;

constexpr const char* kRootVariable = "QV_TEST_HOST_FOLDER";

std::string Root()
{
    return std::getenv(kRootVariable);
}

/// Programs and libraries are linked, and the files that a test may write to are copied.
void CopyDist(const fs::path& copy)
{
    fs::create_directory(copy);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(QUORVID_DIST))
    {
        const bool isCode =
            entry.is_regular_file() && (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
        const fs::path target = copy / entry.path().lexically_relative(QUORVID_DIST);
        if (entry.is_directory())
        {
            fs::create_directory(target);
        }
        else
        {
            fs::copy(entry, target, isCode ? fs::copy_options::create_hard_links : fs::copy_options::none);
        }
    }
}

/// The library is loaded before main runs, so the program has to begin again to load the copy.
[[noreturn]] void RestartInOwnFolder(char** arguments)
{
    fs::create_directories(QUORVID_HOSTS);
    std::string root = QUORVID_HOSTS "/XXXXXX";
    if (mkdtemp(root.data()) != nullptr)
    {
        setenv(kRootVariable, root.c_str(), 1);
        CopyDist(DistPath());
        fs::create_directory(TempFolder());
        setenv("LD_LIBRARY_PATH", DistPath().c_str(), 1);
        setenv("QV_LOG_DIR", LogFolder().c_str(), 1);
        setenv("TMPDIR", TempFolder().c_str(), 1);
        execv(fs::read_symlink("/proc/self/exe").c_str(), arguments);
    }
    throw std::system_error(errno, std::generic_category(), "The test cannot start in a folder of its own");
}

} // namespace

std::string DistPath(const std::string& name)
{
    return Root() + "/dist" + (name.empty() ? "" : "/" + name);
}

std::string LogFolder()
{
    return Root() + "/log";
}

std::string TempFolder()
{
    return Root() + "/tmp";
}

} // namespace Test

int main(int count, char** arguments)
{
    std::vector<char*> asGiven(arguments, arguments + count + 1);
    testing::InitGoogleTest(&count, arguments);
    if (GTEST_FLAG_GET(list_tests))
    {
        return RUN_ALL_TESTS();
    }
    if (std::getenv(Test::kRootVariable) == nullptr)
    {
        Test::RestartInOwnFolder(asGiven.data());
    }

    const int result = RUN_ALL_TESTS();
    if (result == 0)
    {
        std::filesystem::remove_all(Test::Root());
    }
    else
    {
        std::cout << "The library's log is kept in " << Test::LogFolder() << '\n';
    }
    return result;
}
