#pragma once

#include "StreamLive/TackStreamBehavior.h"

namespace PreviewLogical
{

/// A live stream over the MQC protocol. When the server ends the connection, the session closes itself.
class CTackStreamFromMQC final : public CTackStreamBehavior
{
public:
    using CTackStreamBehavior::CTackStreamBehavior;

    [[nodiscard]] bool Connect() override;

private:
    static void RTMPDataCallBack(int32_t handle, int32_t type, uint8_t* data, uint32_t length, void* user);
    static void RTMPMsgCallBack(int32_t handle, int32_t type, void* value, uint32_t length, void* user);

    void ResetCallBack(std::int64_t handle) override;
};

} // namespace PreviewLogical
