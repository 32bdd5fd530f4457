/*
 * Ends a recording at awkward moments, during a slow connect and during a pause, in each of five
 * ways and through both clients. The fixture starts a heavy clip on camera 1, and EndIt then
 * carries out the ending that the parameter names. Whatever the ending, no session may stay open
 * afterwards. Where a new start is the ending, the picture of camera 2 must appear, which is told
 * by its mark.
 */
#include "Servers/ServerHost.h"

#include <gtest/gtest.h>

namespace Test
{
namespace
{

enum class Ending
{
    Stop,
    NewStart,
    StartByUrl, ///< QV_StartPlayBack that keeps the decoder's buffer.
    Destroy,
    ReleaseEnvironment,
};

/// Far more than a decoder holds.
const ClipRecipe kHeavyClip{.frames = 250, .mark = 1, .paddedFrameSize = 200'000};
constexpr char kOtherUrl[] = "rtsp://local/2";
constexpr int kOtherMark = 2;

/// The parameters are the stream mode, and what ends its stream.
class EndingARecording : public testing::TestWithParam<std::tuple<int, Ending>>
{
protected:
    EndingARecording()
    {
        m_host.AddCamera(1, kHeavyClip);
        m_host.AddCamera(2, {.mark = kOtherMark});
        // The heavy clip comes to 250 times 200'000, some 50 million bytes, and these tests need
        // only the count of the blocks.
        m_player.DropBlockBytes();
    }

    void StartOtherCamera()
    {
        if (m_ending == Ending::NewStart)
        {
            ASSERT_EQ(StartRecording(m_player, ForwardRequest(m_iMode, kOtherUrl, 0, 3)), QV_OK);
        }
        else
        {
            // QV_StartPlayBack refuses QV_MODE_RIVLET, so this ending goes over to KLS even when
            // the stream it replaces came through Rivlet.
            QVPlayBackParam request{.hHandle = m_player.Window().Id(), .eStreamMode = QV_MODE_KLS};
            SetUrl(request, kOtherUrl);
            SetText(request.pBeginTime, TimeText(0));
            SetText(request.pEndTime, TimeText(3));
            ASSERT_EQ(QV_StartPlayBack(m_player.Handle(), &request), QV_OK);
        }
        // One of the tests comes here with the player paused, so the pause is lifted before the
        // wait for the other camera's picture.
        QV_Pause(m_player.Handle(), 0);
        QV_SetSpeed(m_player.Handle(), 3);
        EXPECT_TRUE(m_player.Window().WaitForMark(kOtherMark));
    }

    void EndIt()
    {
        // A new start replaces the first stream but leaves its own running, so both of these
        // endings go on to the stop below.
        if (m_ending == Ending::NewStart || m_ending == Ending::StartByUrl)
        {
            StartOtherCamera();
        }
        if (m_ending == Ending::Destroy)
        {
            EXPECT_EQ(m_player.Destroy(), QV_OK);
        }
        else if (m_ending == Ending::ReleaseEnvironment)
        {
            EXPECT_EQ(QV_UnInitEnv(), QV_OK);
        }
        else
        {
            QV_StopPlayBack(m_player.Handle());
        }
        EXPECT_TRUE(m_host.WaitUntilNoSessionIsOpen());
    }

    // The order of these members matters: the client is looked up by the mode on a host that must
    // already exist, and the player, declared last, is destroyed before the host checks for open
    // sessions.
    const int m_iMode = std::get<int>(GetParam());
    const Ending m_ending = std::get<Ending>(GetParam());
    CServerHost m_host{{{"IsOpenStreamControl", -1}}};
    CSdk& m_client = m_host.Client(m_iMode);
    CPlayer m_player{m_host, QV_PLAY_BACK};
};

TEST_P(EndingARecording, DuringASlowConnect)
{
    m_client->DelayConnects(std::chrono::seconds(1));
    ASSERT_EQ(StartRecording(m_player, ForwardRequest(m_iMode, kCameraUrl, 0, 9)), QV_OK);
    // Accepts a block as well, in case the connect is already over when the condition is first
    // looked at.
    ASSERT_TRUE(WaitUntil([&] { return m_client->PendingConnects() == 1 || m_player.BlockCount() > 0; }));
    EndIt();
}

// Without the pool the pause holds the server's stream itself. A block that was under way may stay in the decoder.
TEST_P(EndingARecording, WhilePausedWithoutThePool)
{
    ASSERT_EQ(StartRecording(m_player, ForwardRequest(m_iMode, kCameraUrl, 0, 9)), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FIRST_PICTURE));
    ASSERT_EQ(QV_Pause(m_player.Handle(), 1), QV_OK);
    // The pause takes effect at the client some time after the call, so the ending waits until the
    // session is really held.
    ASSERT_TRUE(WaitUntil([&] { return m_client->HeldSessions().paused == 1; }));
    EXPECT_EQ(m_player.Count(QV_STATUS_STREAM_FINISHED), 0U);
    EndIt();
}

INSTANTIATE_TEST_SUITE_P(Each, EndingARecording,
                         testing::Combine(testing::Values<int>(QV_MODE_KLS, QV_MODE_RIVLET),
                                          testing::Values(Ending::Stop, Ending::NewStart, Ending::StartByUrl,
                                                          Ending::Destroy, Ending::ReleaseEnvironment)));

} // namespace
} // namespace Test
