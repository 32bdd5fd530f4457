#include "Pictures/PictureFixture.h"

namespace Test
{

PictureFixture::PictureFixture()
{
    m_host.AddCamera(1, {.bFrames = 2, .gop = kGop, .frames = kSeconds * kRate, .rate = kRate});
    m_host.KeepUntilRelease(m_pDeliveries);
}

void PictureFixture::Play(PictureTransMode source)
{
    SdkOf(source);
    QVBackStreamParam request = RecordingRequest(m_host, 1, 0, kSeconds);
    if (source != QV_PICTURE_DEVICE)
    {
        request.eStreamMode = source == QV_PICTURE_KLS ? QV_MODE_KLS : QV_MODE_RIVLET;
        SetUrl(request, kUrl);
    }
    ASSERT_EQ(source == QV_PICTURE_CLOUD ? PlayFromCloud() : StartRecording(m_player, request), QV_OK);
    ASSERT_TRUE(m_player.WaitForMorePictures());
}

int PictureFixture::PlayFromCloud()
{
    QVLoginParam login{.iPort = 1};
    SetText(login.szDeviceIP, "local");
    SetText(login.szDeviceUserName, "user");
    SetText(login.szPassword, "password");
    EXPECT_EQ(QV_LoginDevice(&login, &m_iCloudLogin), QV_OK);

    QVBackCloudParam request{.hHandle = m_player.Window().Id(),
                             .cInfoID = "1",
                             .iLen = 1,
                             .iLoginID = m_iCloudLogin,
                             .IsClearDecoderBuffer = 1,
                             .IsCheckDecoderFinish = 1,
                             .iDStreamType = QV_PLAY_MODE_FORWARD};
    SetText(request.pBeginTime, TimeText(0));
    SetText(request.pEndTime, TimeText(kSeconds));
    return QV_StartCloudPlayBack(m_player.Handle(), &request);
}

int PictureFixture::StartPicture(PictureTransMode source)
{
    const std::string camera = source == QV_PICTURE_CLOUD ? "1" : kUrl;
    StartPictureParam request{.cCameraID = camera.c_str(),
                              .iLen = static_cast<int>(camera.size()),
                              .iTransMode = source,
                              .iTokenLen = static_cast<int>(std::string_view(kToken).size()),
                              .cTokenEx = kToken};
    SetText(request.begin_time, TimeText(0));
    SetText(request.end_time, TimeText(kSeconds));
    return QV_StartPicture(m_player.Handle(), static_cast<uint64_t>(m_iCloudLogin), &request);
}

CSdk& PictureFixture::SdkOf(PictureTransMode source)
{
    constexpr const char* kPaths[] = {kCloudSdk, kKlsSdk, kRivletSdk};
    return source == QV_PICTURE_DEVICE ? m_host.Device() : m_host.Sdk(kPaths[source]);
}

GetPictureParamV20 PictureFixture::Request(int dataType, int frame) const
{
    GetPictureParamV20 request{.iDatatype = dataType, .iLoginID = m_host.LoginId(), .dwChannel = 1};
    const std::string milliseconds = std::to_string(1000 + frame % kRate * 1000 / kRate).substr(1);
    std::string time = TimeText(frame / kRate);
    SetText(request.pSeekTime, time.replace(time.find('.') + 1, milliseconds.size(), milliseconds));
    SetText(request.begin_time, TimeText(0));
    SetText(request.end_time, TimeText(kSeconds));
    SetUrl(request, kUrl);
    return request;
}

int PictureFixture::Drag(int frame, uint32_t how, int level)
{
    GetPictureParamV20 request = Request(QV_FETCH_AND_SHOW, frame);
    request.dwIntervalTime = how;
    request.iDrag = 1;
    request.szSecretKey[1] = static_cast<char>(level);
    return QV_GetPictureDataV20(m_player.Handle(), &request, nullptr, 0, nullptr);
}

int PictureFixture::Release(int frame)
{
    GetPictureParamV20 request = Request(QV_FETCH_AND_SHOW, frame);
    return QV_GetPictureDataV20(m_player.Handle(), &request, nullptr, 0, nullptr);
}

void PictureFixture::KeepDeliveredPictures()
{
    const auto keep = [](int, void* user, int type, unsigned char* data, unsigned size) {
        auto& deliveries = *static_cast<Deliveries*>(user);
        const std::scoped_lock lock(deliveries.mutex);
        deliveries.bytes.insert(deliveries.bytes.end(), data, data + (type == QV_STREAM_DATA ? size : 0));
        return 0;
    };
    ASSERT_EQ(QV_SetPictureDataCallBack(m_player.Handle(), keep, m_pDeliveries.get()), QV_OK);
}

Bytes PictureFixture::Delivered() const
{
    const std::scoped_lock lock(m_pDeliveries->mutex);
    return m_pDeliveries->bytes;
}

} // namespace Test
