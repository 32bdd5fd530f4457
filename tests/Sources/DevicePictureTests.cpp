#include "Runtime/BoundedCopy.h"
#include "Sources/DeviceTest.h"
#include "StreamPlayback/TakeStream.h"

#include <future>

namespace Test
{
namespace
{

class DevicePictures : public CDeviceTest
{
protected:
    int StartPicture(int transMode = QV_PICTURE_DEVICE)
    {
        return m_facade.StartPicture(m_iLogin, {.iTransMode = transMode}, {.pFuncCallBack = &m_player}, {}, {});
    }

    /// A request within the whole recording.
    GetPictureParamV20 Request(int dataType, uint32_t interval, const char* seekTime = "") const
    {
        GetPictureParamV20 request{
            .iDatatype = dataType, .iLoginID = m_iLogin, .dwChannel = kCamera, .dwIntervalTime = interval, .iDrag = 1};
        // The texts fit the fields.
        static_cast<void>(XRT_Strcpy_s(request.pSeekTime, seekTime));
        static_cast<void>(XRT_Strcpy_s(request.begin_time, "20240101T000000"));
        static_cast<void>(XRT_Strcpy_s(request.end_time, "20240101T000004"));
        return request;
    }

    int Fetch(const GetPictureParamV20& request) { return m_facade.GetPictureDataV20(request, nullptr, 0, nullptr, 0); }

    std::vector<int> PictureNumbers() const
    {
        std::vector<int> numbers;
        for (const Bytes& picture : m_player.Pictures())
        {
            std::ranges::copy(DecodeBytes(picture).numbers, std::back_inserter(numbers));
        }
        return numbers;
    }

    PlaybackLogical::CTakeStream m_facade;
};

TEST_F(DevicePictures, OneSessionFetchesARangeAndASinglePicture)
{
    EXPECT_EQ(Fetch(Request(0, 2)), QV_ERR_NO_SOURCE);
    EXPECT_EQ(StartPicture(7), QV_ERR_PARAMS);
    ASSERT_EQ(StartPicture(), QV_OK);
    EXPECT_EQ(StartPicture(), QV_ERR_BUSY);
    m_player.onEvent = [&](const std::string&) { EXPECT_EQ(m_facade.StopPicture(0), QV_ERR_UNSUPPORTED); };

    EXPECT_EQ(Fetch(Request(0, 2)), QV_OK);
    EXPECT_EQ(Fetch(Request(1, 0, "2024-01-01T08:00:03.500+08:00")), QV_OK);
    EXPECT_EQ(PictureNumbers(), (std::vector{0, 50, 75}));

    EXPECT_EQ(m_facade.StopPicture(0), QV_OK);
    EXPECT_EQ(m_facade.StopPicture(0), QV_ERR_NOT_PLAYING);
    EXPECT_EQ(m_sdk->Calls("LNK_DEV_StartRemoteConfig").size(), 2U);
    EXPECT_EQ(m_sdk->Calls("LNK_DEV_StopRemoteConfig").size(), 2U);
}

TEST_F(DevicePictures, AFailingOrSilentDeviceGivesACode)
{
    ASSERT_EQ(StartPicture(), QV_OK);
    EXPECT_EQ(Fetch(Request(1, 0)), QV_ERR_DEVICE_PARAMS);
    EXPECT_EQ(Fetch(Request(1, 0, "20250101T000000")), QV_ERR_DEVICE_OTHER);
    m_sdk->FallSilent();
    EXPECT_EQ(Fetch(Request(0, 2)), QV_ERR_DEVICE_OTHER);
    EXPECT_EQ(m_player.Seen(), Events{"type 102"});
}

TEST_F(DevicePictures, AStopEndsAWaitingFetchAndItsRequest)
{
    ASSERT_EQ(StartPicture(), QV_OK);
    m_sdk->FallSilent();
    auto fetch = std::async(std::launch::async, [&] { return Fetch(Request(0, 2)); });
    ASSERT_TRUE(WaitUntil([&] { return !m_sdk->Calls("LNK_DEV_StartRemoteConfig").empty(); }));

    EXPECT_EQ(m_facade.StopPicture(0), QV_OK);
    EXPECT_EQ(m_sdk->OpenSessions(), 0U);
    EXPECT_EQ(fetch.get(), QV_ERR_DEVICE_OTHER);
}

TEST_F(DevicePictures, ADragHoldsTheStreamUntilItIsEndedEvenWithoutALogin)
{
    DeviceTakeStreamParam param;
    param.pFuncCallBack = &m_player;
    param.userID = m_iLogin;
    param.noChannel = kCamera;
    param.strBeginTime = "20240101T000000";
    param.strEndTime = "20240101T000004";
    // The events judge the start.
    static_cast<void>(m_facade.TakeStreamFromNetSDKByTime(param));
    ASSERT_TRUE(m_player.WaitFor("end"));
    ASSERT_EQ(StartPicture(), QV_OK);

    int shown = 0;
    for (const char* const position : {"20240101T000003", "20240101T000001"})
    {
        GetPictureParamV20 request = Request(1, 1, position);
        request.iLoginID = -1;
        EXPECT_EQ(Fetch(request), QV_OK);
        ASSERT_TRUE(m_player.WaitFor("picture", ++shown));
    }
    EXPECT_EQ(PictureNumbers(), (std::vector{75, 25}));

    m_sdk->FailCall({.name = "LNK_DEV_PlayBackControl_V40",
                     .code = LNK_DEV_ERR_ORDER,
                     .firstArgument = std::to_string(LNK_DEV_VOD_DRAG_END)});
    EXPECT_EQ(m_facade.StopLastGetPictureData(false, {}), ConvertVantorError(LNK_DEV_ERR_ORDER));
    EXPECT_EQ(m_facade.StopLastGetPictureData(false, {}), QV_OK);
}

} // namespace
} // namespace Test
