#pragma once

#include "Common/KwomoSession.h"
#include "StreamLive/TackStreamBehavior.h"

namespace PreviewLogical
{

/// A camera of the Kwomo consumer cloud. From its head on, the stream is watched for silence.
class CTackStreamFromKwomo final : public CTackStreamBehavior
{
public:
    using CTackStreamBehavior::CTackStreamBehavior;

    [[nodiscard]] bool Connect() override;
    /// The camera's picture settings are not reached through this SDK, with a session or without.
    [[nodiscard]] bool GetVideoEffect(VideoEffect& effect) override;
    [[nodiscard]] bool SetVideoEffect(const VideoEffect& effect) override;

private:
    static void KwomoSDKDataCallBack(uint32_t type, uint8_t* data, uint32_t length, void* user);
    static void KwomoSDKMsgCallBack(const char* session, uint32_t type, uint32_t code, const char* text, void* user);

    void ResetCallBack(std::int64_t handle) override;
    [[nodiscard]] int StartTackStream() const;
    void ReportSilence();

    CKwomoSession m_session{m_stLogInfo}; ///< Changed only before the session is held.
};

} // namespace PreviewLogical
