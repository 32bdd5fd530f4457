#include "Pictures/PictureFixture.h"

namespace Test
{
namespace
{

struct DragKind
{
    const char* name;
    PictureTransMode source;
    uint32_t how;
};

class Drags : public PictureFixture
{
protected:
    void PlayWithSession(PictureTransMode source)
    {
        Play(source);
        ASSERT_EQ(StartPicture(source), QV_OK);
    }

    /// Lets go at a whole second that is no key frame's, and expects play to go on from there in order.
    void ExpectPlayFromRelease(int frame, int direction = 1)
    {
        ASSERT_EQ(Release(frame), QV_OK);
        // Only what plays after the release counts: the stream that it ends may have played on up to it, and a source
        // that opens the next one on a thread of its own has no session for a drag until that one plays.
        const auto before = std::ssize(m_player.Decoded());
        const int target = frame + direction * 10;
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<int> decoded = m_player.Decoded();
            return std::find(decoded.begin() + before, decoded.end(), target) != decoded.end();
        }));
        const std::vector<int> decoded = m_player.Decoded();
        const auto last = std::ranges::find(decoded.rbegin(), decoded.rend(), target);
        EXPECT_EQ(std::vector(last, last + 10), Numbers(target, frame + direction));
        m_player.Forget();
    }
};

class DragsOfEveryKind : public Drags, public testing::WithParamInterface<DragKind>
{};

INSTANTIATE_TEST_SUITE_P(Sources, DragsOfEveryKind,
                         testing::Values(DragKind{"DevicePictures", QV_PICTURE_DEVICE, QV_DRAG_AS_THE_SOURCE_CAN},
                                         DragKind{"DeviceStream", QV_PICTURE_DEVICE, QV_DRAG_BY_STREAM},
                                         DragKind{"KlsPictures", QV_PICTURE_KLS, QV_DRAG_AS_THE_SOURCE_CAN},
                                         DragKind{"KlsStream", QV_PICTURE_KLS, QV_DRAG_BY_STREAM},
                                         DragKind{"RivletStream", QV_PICTURE_RIVLET, QV_DRAG_BY_STREAM},
                                         DragKind{"CloudPictures", QV_PICTURE_CLOUD, QV_DRAG_BY_PICTURES}),
                         [](const auto& test) { return test.param.name; });

TEST_P(DragsOfEveryKind, ShowEachPositionsKeyFrameAndPlayOnFromTheRelease)
{
    PlayWithSession(GetParam().source);
    for (int round = 0; round < 2; ++round)
    {
        for (const int frame : {525, 1275, 300, 525})
        {
            ASSERT_EQ(Drag(frame, GetParam().how), QV_OK);
            ASSERT_TRUE(m_player.Window().WaitForNumber(frame / kGop * kGop)) << frame << " in round " << round;
        }
        EXPECT_EQ(m_player.Count(QV_STATUS_DECODE_FINISHED), 0U);
        ExpectPlayFromRelease(525);
    }
}

TEST_F(Drags, TheExactFrameShowsAndAGopIsFetchedOnce)
{
    constexpr int kExactLevel = 3;
    PlayWithSession(QV_PICTURE_KLS);
    const auto fetches = [&] { return SdkOf(QV_PICTURE_KLS)->Calls("KLSClient_GetVideoThumbnailsEx").size(); };
    for (size_t round = 1; round <= 2; ++round)
    {
        for (const int frame : {513, 549, 500, 1001, 1025})
        {
            ASSERT_EQ(Drag(frame, QV_DRAG_BY_PICTURES, kExactLevel), QV_OK);
            ASSERT_TRUE(m_player.Window().WaitForNumber(frame)) << frame;
        }
        EXPECT_EQ(fetches(), 2 * round);
        ExpectPlayFromRelease(1025);
    }
    ASSERT_EQ(Drag(1025, QV_DRAG_BY_PICTURES, kExactLevel), QV_OK);
    EXPECT_TRUE(m_player.Window().WaitForNumber(1025));
}

TEST_F(Drags, KeepThePauseAndTheDirection)
{
    PlayWithSession(QV_PICTURE_DEVICE);
    ASSERT_EQ(QV_Pause(m_player.Handle(), 1), QV_OK);
    ASSERT_EQ(Drag(775, QV_DRAG_BY_PICTURES), QV_OK);
    ASSERT_TRUE(m_player.Window().WaitForNumber(750));
    ASSERT_EQ(Release(775), QV_OK);
    ASSERT_TRUE(m_player.Window().WaitForNumber(775));
    EXPECT_TRUE(HoldsFor([&] { return m_player.Window().ShownNumber() == 775; }));

    ASSERT_EQ(Turn(m_player, QV_PLAY_MODE_BACKWARD), QV_OK);
    ASSERT_TRUE(m_player.WaitForDecoded(770));
    ASSERT_EQ(Drag(1525, QV_DRAG_BY_PICTURES), QV_OK);
    ASSERT_TRUE(m_player.Window().WaitForNumber(1500));
    ExpectPlayFromRelease(1525, -1);
}

TEST_F(Drags, EndWithTheSessionASeekOrANewStart)
{
    // The device is kept from reaching its end, so that there is something to play on with.
    m_host.Device()->FallSilent(4 * kGop);
    PlayWithSession(QV_PICTURE_DEVICE);
    const std::function<int()> endings[] = {
        [&] { return QV_StopPicture(m_player.Handle(), 0) + StartPicture(QV_PICTURE_DEVICE); },
        [&] { return Seek(m_player, 3); },
        [&] { return StartRecording(m_player, RecordingRequest(m_host, 1, 0, kSeconds)); },
    };
    ASSERT_EQ(Drag(0, QV_DRAG_BY_STREAM), QV_OK);
    m_host.Device()->EndSilence();
    for (const auto& ending : endings)
    {
        ASSERT_EQ(Drag(1000, QV_DRAG_BY_STREAM), QV_OK);
        ASSERT_TRUE(m_player.Window().WaitForNumber(1000));
        ASSERT_EQ(ending(), QV_OK);
        m_player.Forget();
        ASSERT_TRUE(m_player.WaitForDecodedCount(10));
        // A decoder that was still dragging would rush through the whole recording.
        EXPECT_TRUE(HoldsFor([&] { return m_player.Decoded().size() < 20 * kRate; }));
    }
}

} // namespace
} // namespace Test
