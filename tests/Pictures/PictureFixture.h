#pragma once

#include "HostSupport/Recording.h"

#include <gmock/gmock.h>

#include <mutex>

namespace Test
{

/// A recording of camera 1 with GOPs of two seconds and B-frames, and a player that plays it from a given source.
class PictureFixture : public testing::Test
{
protected:
    static constexpr int kRate = 25;
    static constexpr int kGop = 2 * kRate;
    static constexpr int kSeconds = 120;
    static constexpr const char* kUrl = "rtsp://local/1";
    static constexpr const char* kToken = "secret-picture-token";

    PictureFixture();

    /// Plays the whole recording, and returns when pictures come.
    void Play(PictureTransMode source);
    int StartPicture(PictureTransMode source);
    CSdk& SdkOf(PictureTransMode source);

    /// The request for the moment of a frame.
    GetPictureParamV20 Request(int dataType, int frame) const;
    int Drag(int frame, uint32_t how, int level = 0);
    int Release(int frame);

    /// Sets the picture callback, whose data `Delivered` then answers.
    void KeepDeliveredPictures();
    Bytes Delivered() const;

    CHost m_host;
    CPlayer m_player{m_host, QV_PLAY_BACK};

private:
    struct Deliveries
    {
        std::mutex mutex;
        Bytes bytes;
    };

    int PlayFromCloud();

    const std::shared_ptr<Deliveries> m_pDeliveries = std::make_shared<Deliveries>();
    int64_t m_iCloudLogin = -1;
};

} // namespace Test
