#include "Pictures/PictureFixture.h"

#include <future>

namespace Test
{
namespace
{

using testing::ElementsAre;

class Thumbnails : public PictureFixture
{
protected:
    /// Asks for the picture of a frame's second.
    int Fetch(int frame, unsigned room = 1 << 20)
    {
        GetPictureParamV20 request = Request(QV_FETCH_ONLY, frame);
        SetText(request.begin_time, TimeText(frame / kRate));
        SetText(request.end_time, TimeText(frame / kRate));
        request.dwIntervalTime = 1;
        m_vBuffer.resize(room);
        unsigned size = room;
        const int result =
            QV_GetPictureDataV20(m_player.Handle(), &request, reinterpret_cast<char*>(m_vBuffer.data()), room, &size);
        m_vBuffer.resize(size);
        return result;
    }

    Bytes m_vBuffer;
};

class ThumbnailsOfEverySource : public Thumbnails, public testing::WithParamInterface<PictureTransMode>
{};

INSTANTIATE_TEST_SUITE_P(Sources, ThumbnailsOfEverySource,
                         testing::Values(QV_PICTURE_CLOUD, QV_PICTURE_KLS, QV_PICTURE_RIVLET, QV_PICTURE_DEVICE));

TEST_P(ThumbnailsOfEverySource, AreTheKeyFrameAtOrBeforeTheirTime)
{
    KeepDeliveredPictures();
    Play(GetParam());
    const size_t handlesBefore = SdkOf(GetParam())->OpenHandles();
    ASSERT_EQ(StartPicture(GetParam()), QV_OK);
    ASSERT_EQ(Fetch(175), QV_OK);

    const bool inBuffer = GetParam() == QV_PICTURE_CLOUD || GetParam() == QV_PICTURE_KLS;
    EXPECT_EQ(m_vBuffer.empty(), !inBuffer);
    ASSERT_TRUE(WaitUntil([&] { return inBuffer || !Delivered().empty(); }));
    EXPECT_THAT(DecodeBytes(inBuffer ? m_vBuffer : Delivered()).numbers, ElementsAre(150));
    if (inBuffer)
    {
        EXPECT_NE(Fetch(175, 10), QV_OK);
        EXPECT_TRUE(m_vBuffer.empty());
    }

    EXPECT_EQ(QV_StopPicture(m_player.Handle(), 0), QV_OK);
    EXPECT_LE(SdkOf(GetParam())->OpenHandles(), handlesBefore);
    EXPECT_TRUE(m_player.WaitForMorePictures());
    EXPECT_THAT(m_host.Log(), testing::Not(testing::HasSubstr(kToken)));
}

TEST_F(Thumbnails, BadRequestsAreRefusedAndLeaveTheSessionAlone)
{
    Play(QV_PICTURE_KLS);
    const int handle = m_player.Handle();
    EXPECT_EQ(Fetch(0), QV_ERR_NO_SOURCE);
    ASSERT_EQ(StartPicture(QV_PICTURE_KLS), QV_OK);

    const StartPictureParam noToken{.cCameraID = kUrl, .iLen = 14, .iTransMode = QV_PICTURE_KLS};
    EXPECT_EQ(QV_StartPicture(handle, 0, &noToken), QV_ERR_PARAMS);
    EXPECT_EQ(StartPicture(QV_PICTURE_DEVICE), QV_ERR_BUSY);
    GetPictureParamV20 noBuffer = Request(QV_FETCH_ONLY, 0);
    GetPictureParamV20 unknownKind = Request(2, 0);
    EXPECT_EQ(QV_GetPictureDataV20(handle, &noBuffer, nullptr, 0, nullptr), QV_ERR_PARAMS);
    EXPECT_EQ(QV_GetPictureDataV20(handle, &unknownKind, nullptr, 0, nullptr), QV_ERR_PARAMS);
    EXPECT_EQ(QV_StopPicture(CPlayer(m_host).Handle(), 0), QV_ERR_NO_SOURCE);

    GetPictureParam shown{.iDatatype = QV_FETCH_AND_SHOW};
    SetText(shown.pSeekTime, TimeText(41));
    std::vector<char> buffer(1 << 20);
    unsigned size = 0;
    ASSERT_EQ(QV_GetPictureData(handle, &shown, buffer.data(), buffer.size(), &size), QV_OK);
    EXPECT_TRUE(m_player.Window().WaitForNumber(40 * kRate));
}

TEST_F(Thumbnails, RivletHasNoSinglePicture)
{
    Play(QV_PICTURE_RIVLET);
    ASSERT_EQ(StartPicture(QV_PICTURE_RIVLET), QV_OK);
    GetPictureParam request{.iDatatype = QV_FETCH_ONLY};
    SetText(request.pSeekTime, TimeText(41));
    std::vector<char> buffer(1 << 20);
    unsigned size = 0;
    EXPECT_EQ(QV_GetPictureData(m_player.Handle(), &request, buffer.data(), buffer.size(), &size), -1);
    EXPECT_EQ(size, 0U);
}

TEST_F(Thumbnails, AFailingOrSilentDeviceGivesACodeAndHoldsNoStop)
{
    Play(QV_PICTURE_DEVICE);
    ASSERT_EQ(StartPicture(QV_PICTURE_DEVICE), QV_OK);
    EXPECT_EQ(Fetch(2 * kSeconds * kRate), QV_ERR_DEVICE_OTHER);

    m_host.Device()->FallSilent();
    EXPECT_EQ(Fetch(0), QV_ERR_DEVICE_OTHER);
    for (const bool destroys : {false, true})
    {
        const size_t asked = m_host.Device()->Calls("LNK_DEV_StartRemoteConfig").size();
        auto fetch = std::async(std::launch::async, [&] { return Fetch(0); });
        ASSERT_TRUE(WaitUntil([&] { return m_host.Device()->Calls("LNK_DEV_StartRemoteConfig").size() > asked; }));
        EXPECT_EQ(destroys ? m_player.Destroy() : QV_StopPlayBack(m_player.Handle()), QV_OK);
        EXPECT_NE(fetch.get(), QV_OK);
        ASSERT_TRUE(destroys || StartPicture(QV_PICTURE_DEVICE) == QV_OK);
    }
}

TEST_F(Thumbnails, APictureForAFullPausedDecoderIsDropped)
{
    ASSERT_EQ(QV_SetDecoderBuffer(m_player.Handle(), 51200), QV_OK);
    Play(QV_PICTURE_DEVICE);
    ASSERT_EQ(QV_Pause(m_player.Handle(), 1), QV_OK);
    ASSERT_TRUE(WaitUntil([&] { return QV_GetRemainBuffer(m_player.Handle()) >= 51200; }));
    ASSERT_EQ(StartPicture(QV_PICTURE_DEVICE), QV_OK);
    EXPECT_EQ(Fetch(500), QV_OK);
}

} // namespace
} // namespace Test
