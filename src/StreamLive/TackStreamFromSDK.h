#pragma once

#include "Runtime/Thread.h"
#include "StreamLive/TackStreamBehavior.h"

namespace PreviewLogical
{

/// Takes a channel or the zero channel of a device that the host has logged in to. A silent camera is reported once.
class CTackStreamFromSDK final : public CTackStreamBehavior
{
public:
    using CTackStreamBehavior::CTackStreamBehavior;

    [[nodiscard]] bool Connect() override;
    /// True says that the request is on its way. The device's answer is only logged.
    [[nodiscard]] bool MakeKeyFrame() override;
    [[nodiscard]] bool GetVideoEffect(VideoEffect& effect) override;
    [[nodiscard]] bool SetVideoEffect(const VideoEffect& effect) override;

    /// A device has no server to ask or to tell. These refuse as the defaults do, with a line in the log.
    [[nodiscard]] bool SendDecodeInfo(const std::string& info, bool first) override;
    [[nodiscard]] int GetLossRate(int isLossRateDisplay, double* lossRate) override;
    void GetConfigValue(StreamConfigValue& value) override;

private:
    void ResetCallBack(std::int64_t handle) override;

    [[nodiscard]] bool OpenSession();
    int OpenChannel() const;
    int OpenZeroChannel() const;
    int Handle() const { return static_cast<int>(StreamHandle()); }
    void ReportSilence();
    void MakeKeyFrameEIT() const;

    static void NetSDKRSCallBack(std::int32_t handle, std::uint32_t dataType, std::uint8_t* data, std::uint32_t length,
                                 void* user);

    XRT_Thread m_thKeyFrame;
};

} // namespace PreviewLogical
