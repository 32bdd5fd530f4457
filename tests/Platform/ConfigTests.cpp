#include "Base/IniFile.h"
#include "Base/VpConfig.h"

#include "Support/ThisProcess.h"
#include "Support/Wait.h"

#include <gmock/gmock.h>

namespace Test
{
namespace
{

TEST(IniFile, ReadsNumbersOnlyBeforeTheFirstSection)
{
    const CTempFolder folder;
    WriteText(folder.PathOf("a.properties"), "Port = 8080\nword=abc\n[later]\nhidden=1\n");
    CIniFile ini;
    EXPECT_EQ(ini.LoadFile(nullptr), CIniFile::kBadArgument);
    EXPECT_EQ(ini.LoadFile(folder.PathOf("missing").c_str()), CIniFile::kNotLoaded);
    ASSERT_EQ(ini.LoadFile(folder.PathOf("a.properties").c_str()), CIniFile::kSuccess);

    int value = -1;
    EXPECT_EQ(ini.GetIntValue("", &value), CIniFile::kBadArgument);
    EXPECT_EQ(ini.GetIntValue("hidden", &value), CIniFile::kNoSuchKey);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(ini.GetIntValue("port", &value), CIniFile::kSuccess);
    EXPECT_EQ(value, 8080);
    EXPECT_EQ(ini.GetIntValue("word", &value), CIniFile::kSuccess);
    EXPECT_EQ(value, 0);
}

TEST(Config, AChangedFileTakesEffectButLeavesAServersWord)
{
    const CTempFolder folder;
    const std::string file = folder.PathOf("QuorvidPluginManager.ini");
    WriteText(file, "[config]\nUdpMinPort = 5000\nIsOpenStreamControl = -1\n");
    CVpConfig::ReadConfigFile(folder.Path());
    EXPECT_EQ(CVpConfig::m_iUdpMinPort, 5000);
    EXPECT_EQ(CVpConfig::m_iIsOpenStreamControl, -1);

    CVpConfig::UpdateQualityAnalysTime(7, 2);
    CVpConfig::WriteStreamOrLogCreateThread(folder.Path());
    WriteText(file, "[config]\nIsOpenLQM = 1\nMediaConfig = 1\n");
    EXPECT_TRUE(WaitUntil([] { return CVpConfig::m_iIsOpenLQM == 1; }));
    CVpConfig::WriteStreamOrLogDelThread();

    EXPECT_EQ(CVpConfig::m_iUdpMinPort, -1);
    EXPECT_EQ(CVpConfig::m_iIsOpenStreamControl, -2);
    EXPECT_EQ(CVpConfig::m_iMediaConfig, 2);
    EXPECT_EQ(CVpConfig::m_qualityAnalys_cycleTime, 7);
}

TEST(WholeStreamDump, EachFileHoldsOneHeadAndItsOwnPlayersData)
{
    const CTempFolder folder;
    const CScopedVariable logFolder("QV_LOG_DIR", folder.Path());
    CVpConfig first;
    CVpConfig second;
    const auto write = [](CVpConfig& dump, int type, std::string_view bytes) {
        dump.WriteMp4File(type, bytes.data(), bytes.size());
    };

    write(first, 2, "while off");
    CVpConfig::m_iIsWriteWholeStream = 1;
    EXPECT_TRUE(first.GetMp4FileName("../same"));
    EXPECT_TRUE(second.GetMp4FileName("../same"));
    write(first, 1, "");
    write(first, 2, "");
    EXPECT_THAT(FilesIn(folder.Path()), testing::IsEmpty());

    write(first, 1, "H");
    write(first, 2, "a");
    write(first, 1, "H");
    write(first, 2, "b");
    write(second, 1, "G");
    write(second, 2, "x");
    CVpConfig::CloseAllMp4File();
    write(first, 2, "c");

    std::vector<std::string> contents;
    std::ranges::transform(FilesIn(folder.Path()), std::back_inserter(contents), ReadText);
    EXPECT_THAT(contents, testing::UnorderedElementsAre("Hab", "Gx", "Hc"));
}

} // namespace
} // namespace Test
