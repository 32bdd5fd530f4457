// What a machine may lack. A missing SDK is among the tests of the environment, and a missing sound device among those
// of the sound.

#include "Robustness/EverySource.h"
#include "Support/ChildProcess.h"
#include "Support/FileSizeLimit.h"

#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

namespace Test
{
namespace
{

constexpr int kSmallestDecoderBuffer = 51200;

/// While it lives, the modes of files bind this thread and those that it starts, even if they run as root.
class CBoundByModes
{
public:
    CBoundByModes()
    {
        // Capabilities belong to a thread and pass to the threads it starts later; those already
        // running keep theirs. The header's pid stays 0, which means the calling thread, and its
        // version 3 fills two structs, hence the array.
        syscall(SYS_capget, &m_header, m_before.data());
        Capabilities fewer = m_before;
        // CAP_DAC_OVERRIDE is number 1, so its bit, 1 << 1, lies in the first struct. Only the
        // effective set loses it: the destructor couldn't raise it again if the permitted set lost
        // it too.
        fewer[0].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &m_header, fewer.data());
    }
    ~CBoundByModes() { syscall(SYS_capset, &m_header, m_before.data()); }

private:
    using Capabilities = std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3>;

    __user_cap_header_struct m_header{.version = _LINUX_CAPABILITY_VERSION_3};
    Capabilities m_before{};
};

class Shortage : public testing::TestWithParam<QVPlayType>
{
protected:
    /// A clip gets a recording as the decoder does, which must not take all of it at once.
    Shortage() { EXPECT_EQ(QV_SetDecoderBuffer(m_player.Handle(), kSmallestDecoderBuffer), QV_OK); }

    int Start(CPlayer& player)
    {
        return (GetParam() == QV_PLAY_LIVE ? kDeviceLive : kDevice).start(m_site, player, {.endSecond = 60});
    }

    // Declared first, so that it binds before the site and the player can start threads, and is
    // undone after both are gone.
    const CBoundByModes m_bound;
    // 60 * kRate frames last the 60 seconds that Start asks for.
    CSite m_site{{}, {.gop = 10, .frames = 60 * kRate, .paddedFrameSize = 2000}};
    CPlayer m_player{m_site, GetParam()};
};

TEST_P(Shortage, AReadOnlyFolderEndsAClipRefusesTheNextAndKeepsThePicture)
{
    const CTempFolder folder;
    const QVClipsParam clip = ClipRequest(folder.Path(), 2000);
    ASSERT_EQ(Start(m_player), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());
    ASSERT_EQ(QV_StartClips(m_player.Handle(), &clip), QV_OK);

    // Takes away writing but leaves listing and entering. Modes are checked when a file is opened
    // or created, so one that is already open can still be written to.
    chmod(folder.Path().c_str(), S_IRUSR | S_IXUSR);
    const std::optional<Status> ended = m_player.WaitFor(QV_STATUS_CLIP_EXCEPTION);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->errorCode, QV_ERR_CLIP_WRITE);
    // A refused start returns the system's errno, while a clip that was running reports
    // QV_ERR_CLIP_WRITE through a status.
    EXPECT_EQ(QV_StartClips(m_player.Handle(), &clip), EACCES);
    EXPECT_EQ(QV_IsClips(m_player.Handle()), 0);
    char last[QV_TEXT_SIZE] = {};
    ASSERT_EQ(QV_GetLastStorageVideoFilePath(m_player.Handle(), last, sizeof last - 1), QV_OK);
    EXPECT_TRUE(std::filesystem::exists(last)) << last;

    QVSnapshotParam snapshot{};
    SetText(snapshot.szSystemCfgPath, folder.Path());
    char path[QV_TEXT_SIZE];
    EXPECT_NE(QV_Snapshot(m_player.Handle(), &snapshot, path, sizeof path), QV_OK);
    EXPECT_TRUE(m_player.WaitForMorePictures());

    chmod(folder.Path().c_str(), S_IRWXU);
    EXPECT_EQ(QV_StartClips(m_player.Handle(), &clip), QV_OK);
    QV_StopClips(m_player.Handle());
}

// The log and the buffers' files are on that disk too.
TEST_P(Shortage, AFullDiskEndsAClipOfEitherFormatAndKeepsThePicture)
{
    const CTempFolder folder;
    const QVClipsParam clip = ClipRequest(folder.Path());
    for (const char* asMp4 : {"0", "1"})
    {
        SCOPED_TRACE(asMp4);
        // Otherwise the exception of the first pass could satisfy the wait of the second.
        m_player.Forget();
        ASSERT_EQ(m_player.Configure(std::string(R"({"generalconfig": {"SetConvertToMP4Format": )") + asMp4 + "}}"),
                  QV_OK);
        ASSERT_EQ(Start(m_player), QV_OK);
        ASSERT_TRUE(m_player.WaitForMorePictures());
        ASSERT_EQ(QV_StartClips(m_player.Handle(), &clip), QV_OK);
        {
            // The clip is both continued and stopped under the limit, so its closing meets the
            // full disk as well.
            const CFileSizeLimit fullDisk(0);
            EXPECT_TRUE(m_player.WaitForMorePictures(kRate));
            QV_StopClips(m_player.Handle());
        }
        const std::optional<Status> ended = m_player.WaitFor(QV_STATUS_CLIP_EXCEPTION);
        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->errorCode, QV_ERR_CLIP_WRITE);
        EXPECT_TRUE(m_player.WaitForMorePictures());
    }
}

TEST_P(Shortage, ADiskThatIsFullFromTheStartKeepsNoPictureBack)
{
    const CFileSizeLimit fullDisk(0);
    ASSERT_EQ(Start(m_player), QV_OK);
    EXPECT_TRUE(m_player.Window().WaitForAtLeast(kRate));
    EXPECT_EQ(Stop(m_player, GetParam()), QV_OK);
}

TEST_P(Shortage, NoDisplayGivesAStatusAndTheNextStartShows)
{
    // Spans both starts, so the missing display may show in the status but not on stderr.
    const CStderrCapture stderrCapture;
    {
        const CScopedVariable display("DISPLAY", std::nullopt);
        ASSERT_EQ(Start(m_player), QV_OK);
        const std::optional<Status> failed = m_player.WaitFor(QV_STATUS_DECODE_START_ERROR);
        ASSERT_TRUE(failed) << testing::PrintToString(m_player.Statuses());
        EXPECT_NE(failed->errorCode, QV_OK);
        EXPECT_EQ(Stop(m_player, GetParam()), QV_OK);
    }
    ASSERT_EQ(Start(m_player), QV_OK);
    EXPECT_TRUE(m_player.Window().WaitForAtLeast(3));
    EXPECT_EQ(stderrCapture.Text(), "");
}

// Xlib's default answer to a lost connection is to exit the process, so reaching the lines after
// the kill is itself part of the check.
TEST_P(Shortage, ADisplayThatGoesAwayEndsNeitherTheHostNorTheStream)
{
    CChildProcess server({"Xvfb", "-displayfd", "1", "-screen", "0", "320x240x24", "-nolisten", "tcp", "-noreset"});
    // With -displayfd 1 the server picks a free display and writes its number to standard output
    // once it is ready. The newline shows that the number is whole: "7\n" becomes ":7", as stoi
    // stops at the newline.
    ASSERT_TRUE(WaitUntil([&] { return server.Output().ends_with('\n'); }));
    {
        const CScopedVariable display("DISPLAY", ':' + std::to_string(std::stoi(server.Output())));
        CPlayer doomed(m_site, GetParam());
        ASSERT_EQ(Start(doomed), QV_OK);
        ASSERT_TRUE(doomed.Window().WaitForAtLeast(3));

        const CScopedVariable none("DISPLAY", std::nullopt); // Another test's server may take the number over.
        server.Signal(SIGTERM);
        ASSERT_TRUE(server.Wait());
        QV_RefreshPlay(doomed.Handle());
        // The target counts from what is decoded at this moment: after 12 pictures it waits for
        // 17, which takes a stream that runs on without a display.
        EXPECT_TRUE(doomed.WaitForDecodedCount(doomed.Decoded().size() + 5));
        EXPECT_NE(QV_StartPlayHandle(doomed.Handle(), doomed.Window().Id()), QV_OK);
        EXPECT_EQ(Stop(doomed, GetParam()), QV_OK);
    }
    ASSERT_EQ(Start(m_player), QV_OK);
    EXPECT_TRUE(m_player.Window().WaitForAtLeast(3));
}

// The names end in /Live or /Recorded. Another play type would need its own name here, as gtest
// refuses duplicates.
INSTANTIATE_TEST_SUITE_P(, Shortage, testing::Values(QV_PLAY_LIVE, QV_PLAY_BACK),
                         [](const auto& instance) { return instance.param == QV_PLAY_LIVE ? "Live" : "Recorded"; });

} // namespace
} // namespace Test
