#pragma once

#include "Common/RivletSession.h"
#include "StreamLive/TackStreamBehavior.h"

namespace PreviewLogical
{

/// A live stream by URL through the Rivlet client. When data comes before any head, a head is made up.
class CTackStreamFromRivlet final : public CTackStreamBehavior
{
public:
    using CTackStreamBehavior::CTackStreamBehavior;

    [[nodiscard]] bool Connect() override;
    [[nodiscard]] bool MakeKeyFrame() override;
    void SetGlobalRtspTimeout(int seconds) override;

private:
    void ResetCallBack(std::int64_t handle) override;

    [[nodiscard]] bool Start(const CRivletSession& session) const;

    static std::int32_t RivletRSCallBackEx(std::int32_t session, void* user, std::int32_t dataType,
                                           const std::uint8_t* data, std::int32_t length);
    static std::int32_t RivletMsgCallBack(std::int32_t session, void* user, std::int32_t code,
                                          const std::int32_t* value);
};

} // namespace PreviewLogical
