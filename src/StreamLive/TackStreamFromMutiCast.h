#pragma once

#include "StreamLive/TackStreamBehavior.h"

namespace PreviewLogical
{

/// A multicast stream, received by the Grexa client.
class CTackStreamFromMutiCast final : public CTackStreamBehavior
{
public:
    using CTackStreamBehavior::CTackStreamBehavior;

    [[nodiscard]] bool Connect() override;
    /// Nothing is set through the client, with a session or without.
    [[nodiscard]] bool SetVideoEffect(const VideoEffect& effect) override;

private:
    static int32_t MutiCastDataCallBack(int32_t handle, void* user, uint32_t type, uint8_t* data, uint32_t length);
    static int32_t MutiCastMsgCallBack(int32_t handle, void* user, int32_t type, void* data);

    void ResetCallBack(std::int64_t handle) override;
    [[nodiscard]] bool RtspConnect(int handle);
};

} // namespace PreviewLogical
