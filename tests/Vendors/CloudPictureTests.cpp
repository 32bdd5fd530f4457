#include "HostSupport/Site.h"

#include "Support/Wait.h"
#include "quorvid/sdk/kcv.h"

namespace Test
{
namespace
{

constexpr uint32_t kThumbnailsAndDrag = 2;

class CloudPictures : public testing::Test
{
protected:
    ~CloudPictures() override { m_site.ExpectNotInLog(m_strKey); }

    int Start(uint32_t dataType)
    {
        const StartPictureParam request{.cCameraID = m_strKey.c_str(),
                                        .iLen = static_cast<int>(m_strKey.size()),
                                        .iTransMode = QV_PICTURE_CLOUD,
                                        .data_type = dataType};
        return QV_StartPicture(m_player.Handle(), m_site.CloudLogin(), &request);
    }

    /// The request for a frame of the recording's first ten seconds.
    static GetPictureParamV20 RequestFor(int frame, int dataType)
    {
        const int timeMs = frame * 1000 / kRate;
        const std::string milliseconds = std::to_string(1000 + timeMs % 1000).substr(1);
        GetPictureParamV20 request{.iDatatype = dataType, .dwIntervalTime = QV_DRAG_AS_THE_SOURCE_CAN};
        SetText(request.pSeekTime, TimeText(timeMs / 1000, kSiteTime).replace(20, 3, milliseconds));
        return request;
    }

    int FetchThumbnail(int frame, Bytes& picture)
    {
        GetPictureParamV20 request = RequestFor(frame, QV_FETCH_ONLY);
        unsigned size = 0;
        const int result = QV_GetPictureDataV20(m_player.Handle(), &request, reinterpret_cast<char*>(picture.data()),
                                                static_cast<unsigned>(picture.size()), &size);
        picture.resize(size);
        return result;
    }

    int Drag(int frame, bool held, bool exact = false)
    {
        GetPictureParamV20 request = RequestFor(frame, QV_FETCH_AND_SHOW);
        request.iDrag = held;
        request.szSecretKey[1] = exact;
        return QV_GetPictureDataV20(m_player.Handle(), &request, nullptr, 0, nullptr);
    }

    std::string m_strKey = std::to_string(kCamera);
    CSite m_site;
    CSdk& m_sdk = m_site.Sdk(kCloudSdk);
    CPlayer m_player{m_site, QV_PLAY_BACK};
};

TEST_F(CloudPictures, AThumbnailIsTheKeyFrameAtOrBeforeItsTimeAndNeverCut)
{
    ASSERT_EQ(Start(0), QV_OK);
    Bytes picture(1 << 20);
    ASSERT_EQ(FetchThumbnail(60, picture), QV_OK);
    EXPECT_EQ(DecodeBytes(picture).numbers, std::vector{50});

    picture.pop_back();
    EXPECT_EQ(FetchThumbnail(60, picture), QV_ERR_FIRST + KCV_ERR_BUFFER_TOO_SMALL);
    EXPECT_TRUE(picture.empty());

    EXPECT_EQ(QV_StopPicture(m_player.Handle(), 0), QV_OK);
    EXPECT_EQ(m_sdk->OpenHandles(), 1U) << "only the login is left";
}

TEST_F(CloudPictures, AFailedStartLeavesNoSession)
{
    m_sdk->FailCall({.name = "KCV_SDK_GetRecFrameStart_V20", .code = KCV_ERR_NO_CAMERA, .firstArgument = "0"});
    EXPECT_NE(Start(kThumbnailsAndDrag), QV_OK);
    EXPECT_EQ(m_sdk->OpenHandles(), 1U) << "only the login is left";

    m_strKey.resize(KCV_KEY_SIZE + 1, '0');
    EXPECT_EQ(Start(1), QV_ERR_PARAMS);
}

TEST_F(CloudPictures, ADragShowsKeyFramesOrExactOnesAndPlayGoesOnFromItsEnd)
{
    ASSERT_EQ(m_player.Configure(R"({"generalconfig":{"SmoothSwithchMode":1}})"), QV_OK);
    ASSERT_EQ(kCloud.start(m_site, m_player, {}), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());
    ASSERT_EQ(Start(kThumbnailsAndDrag), QV_OK);

    for (const int frame : {110, 35})
    {
        ASSERT_EQ(Drag(frame, true), QV_OK);
        const int keyFrame = frame - frame % kRate;
        ASSERT_TRUE(m_player.Window().WaitForNumber(keyFrame));
        EXPECT_TRUE(HoldsFor([&] { return m_player.Window().ShownNumber() == keyFrame; }));
    }
    ASSERT_EQ(Drag(85, true, true), QV_OK);
    ASSERT_TRUE(m_player.Window().WaitForNumber(85));
    ASSERT_TRUE(m_player.WaitForDecoded(85)); // The callback follows the drawing.

    m_player.Forget();
    ASSERT_EQ(Drag(125, false), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_DECODE_FINISHED));
    EXPECT_EQ(m_player.Decoded(), Numbers(125, 149));
}

} // namespace
} // namespace Test
