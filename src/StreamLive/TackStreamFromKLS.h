#pragma once

#include "Common/KlsSession.h"
#include "StreamLive/TackStreamBehavior.h"

namespace PreviewLogical
{

/// A live stream by URL through the KLS client, which also carries the player's reports to the server.
class CTackStreamFromKLS final : public CTackStreamBehavior
{
public:
    using CTackStreamBehavior::CTackStreamBehavior;

    [[nodiscard]] bool Connect() override;
    [[nodiscard]] bool MakeKeyFrame() override;
    void SetGlobalRtspTimeout(int seconds) override;
    [[nodiscard]] bool SendDecodeInfo(const std::string& info, bool first) override;
    [[nodiscard]] bool SendLinkDecodeInfo(const std::string& info, bool first) override;
    [[nodiscard]] int GetLossRate(int isLossRateDisplay, double* lossRate) override;
    void GetConfigValue(StreamConfigValue& value) override { value = m_stConfigValue.Load(); }

private:
    static constexpr int kLoggedBlocks = 10;

    void ResetCallBack(std::int64_t handle) override;

    CKlsSession Session() const { return {m_iSession, m_stLogInfo}; }
    [[nodiscard]] int Configure(const CKlsSession& session);
    [[nodiscard]] int Start(const CKlsSession& session);

    void LogArrival(int dataType, std::uint32_t length);
    void PassDistributionValue(int dataType, const std::uint8_t* data);
    void PassNumberMessage(int code, const int* value, const void* second);
    [[nodiscard]] bool PassStreamKey(const char* version, const char* key);

    static std::int32_t KLSRSCallBackEx(std::int32_t session, void* user, std::int32_t dataType,
                                        const std::uint8_t* data, std::uint32_t length);
    static std::int32_t KLSMsgCallBack(std::int32_t session, void* user, std::int32_t code, const void* param1,
                                       const void* param2, const void* param3, const void* param4);

    // Atomic, as the source has no lock: the connect, the client's callbacks and the queries share these.

    /// Set before the play call, since the stream's first messages may ask for a report before that returns.
    std::atomic<std::int32_t> m_iSession = CKlsSession::kNone;
    std::atomic<std::int64_t> m_tStartTick = 0;   ///< Before the play call,
    std::atomic<std::int64_t> m_tStartedTick = 0; ///< and after it.
    std::atomic<int> m_iDetailCodeCount = 0;
    std::atomic<int> m_iIsLossRateDisplay = 0;
    std::atomic<int> m_iReceiveLogCount = kLoggedBlocks;
    Guarded<StreamConfigValue> m_stConfigValue;
};

} // namespace PreviewLogical
