#pragma once

#include "Common/PxgSession.h"
#include "StreamLive/TackStreamBehavior.h"

namespace PreviewLogical
{

/// A live stream by URL through the gateway library, directly or by way of a platform.
class CTackStreamFromPXG final : public CTackStreamBehavior
{
public:
    using CTackStreamBehavior::CTackStreamBehavior;

    [[nodiscard]] bool Connect() override;
    [[nodiscard]] bool MakeKeyFrame() override;

private:
    CPxgSession::Request MakeRequest() const;

    static std::int32_t PXGRSCallBackEx(PxgSession session, std::int32_t dataType, const PxgBlock* block, void* user);
    static std::int32_t PXGMsgCallBack(std::uint32_t message, const std::int32_t* value, void* user);
};

} // namespace PreviewLogical
