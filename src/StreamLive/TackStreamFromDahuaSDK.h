#pragma once

#include "StreamLive/TackStreamBehavior.h"

#include <mutex>

namespace PreviewLogical
{

/// A channel of a Dahua device. The login is the host's, and is never closed here.
class CTackStreamFromDahuaSDK final : public CTackStreamBehavior
{
public:
    using CTackStreamBehavior::CTackStreamBehavior;

    [[nodiscard]] bool Connect() override;

private:
    static void DahuaSDKRSCallBack(int64_t handle, uint32_t type, uint8_t* data, uint32_t length, int64_t reserved,
                                   void* user);

    void ResetCallBack(std::int64_t handle) override;

    /// The first block can come before the connect has returned, so whichever is first sends the head.
    void PassHeadOnce();

    std::once_flag m_headPassed;
};

} // namespace PreviewLogical
