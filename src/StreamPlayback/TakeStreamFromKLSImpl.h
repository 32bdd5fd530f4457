#pragma once

#include "Common/Guarded.h"
#include "Common/KlsSession.h"
#include "Runtime/Mutex.h"
#include "StreamPlayback/PauseSpeedQueue.h"
#include "StreamPlayback/TakeStreamBaseImpl.h"

namespace PlaybackLogical
{

/// A recording by URL through the KLS client, which can seek, turn and drop frames within its session. As a picture
/// source it fetches thumbnails into the caller's buffer. The client's error codes are passed on as they are.
class CTakeStreamFromKLSImpl final : public CTakeStreamBaseImpl
{
public:
    explicit CTakeStreamFromKLSImpl(const KLSTakeStreamParam& param);

    // TakeStreamFromKLSControl.cpp. Without `sync` a command is queued, and only the log learns how it ends.
    [[nodiscard]] int SetTakeStreamSpeed(int speed, bool sync) override;
    [[nodiscard]] bool PauseTakeStream(bool pause, bool sync) override;
    int GetTakeStreamPos() override;
    void SetGlobalRtspTimeout(int seconds) override;
    [[nodiscard]] int SetExtractFrame(int extractFrame, const char* time, int extractType) override;
    [[nodiscard]] int SeekByTime(const QVTime* begin, const QVTime* end) override;
    [[nodiscard]] int SeekByTimeV20(const char* begin, const char* end) override;
    [[nodiscard]] int SeekReverseByTime(const QVTime* begin, const QVTime* end) override;
    [[nodiscard]] int SeekReverseByTimeV20(const char* begin, const char* end) override;
    /// Leaves the speed that was really asked for in `change`.
    [[nodiscard]] int ChangeMode(ChangeParam& change) override;

    // TakeStreamFromKLSPictures.cpp
    [[nodiscard]] int StartPicture(std::int64_t loginId, const StartPictureParam& request, const std::string& userName,
                                   const std::string& password) override;
    [[nodiscard]] int StopPicture(int dataType) override;
    [[nodiscard]] int GetPictureData(const GetPictureParam& request, char* buffer, std::uint32_t bufferSize,
                                     std::uint32_t* dataSize) override;
    [[nodiscard]] int GetPictureDataV20(const GetPictureParamV20& request, char* buffer, std::uint32_t bufferSize,
                                        std::uint32_t* dataSize, int type) override;
    [[nodiscard]] int StopLastGetPictureData(bool pictureMode, const std::string& time) override;

    [[nodiscard]] int SendDecodeInfo(const std::string& info, bool first) override;
    [[nodiscard]] int SendLinkDecodeInfo(const std::string& info, bool first) override;
    [[nodiscard]] int GetLossRate(int isLossRateDisplay, double* lossRate) override;
    void GetConfigValue(StreamConfigValue& value) override { value = m_stConfigValue.Load(); }

private:
    void StartTakeStreamEIT() override;
    void StopTakeStreamEIT() override;

    CKlsSession Session() const { return {m_iStreamHandle, m_stLogContext}; }
    bool HasTimeTexts() const { return !m_struParam.strBeginTime.empty() && !m_struParam.strEndTime.empty(); }
    /// Whether backward play begins with a forward call, and is turned by a change of mode.
    bool IsReverseByModeChange() const;
    [[nodiscard]] int Configure(const CKlsSession& session);
    [[nodiscard]] int Play(const CKlsSession& session) const;
    void ApplyFirstPosition();
    void ApplyFirstMode();

    /// False for a message that lacks a parameter which it must have.
    bool HandleMessage(int code, const void* param1, const void* param2, const void* param3, const void* param4);
    static std::int32_t TakeStreamFromKLSCallBack(std::int32_t session, void* user, std::int32_t dataType,
                                                  const std::uint8_t* data, std::uint32_t length);
    static std::int32_t KLSMsgCallBack(std::int32_t session, void* user, std::int32_t code, const void* param1,
                                       const void* param2, const void* param3, const void* param4);

    [[nodiscard]] bool PauseTakeStreamEx(bool pause);
    [[nodiscard]] bool SetStreamSpeed(int speed);
    [[nodiscard]] int TurnInPlace(int speed);
    [[nodiscard]] int ChangeModeAt(const ChangeParam& change);
    /// Calls the client for the open stream. A failure is the last error too.
    template <typename Entry, typename... Arguments>
    [[nodiscard]] int Control(const Entry& entry, Arguments... arguments);
    /// Makes a call that gives the stream that direction.
    [[nodiscard]] int InDirection(bool reverse, const std::function<int()>& call);

    /// One thumbnail, by the call that takes a type if `type` is given and the client has that call.
    [[nodiscard]] int FetchThumbnail(std::optional<int> type, const std::string& time, char* buffer,
                                     std::uint32_t bufferSize, std::uint32_t* dataSize);

    const KLSTakeStreamParam m_struParam;
    /// The direction that the server was last asked for. The blocks take it on at the next head or mark. Atomic: the
    /// stream's callback reads it under no lock.
    std::atomic<bool> m_bReverseAsked;
    /// -1 until one has been sent. Atomic: GetLossRate may come at any time, and takes no lock.
    std::atomic<int> m_iIsLossRateDisplay = -1;
    Guarded<StreamConfigValue> m_stConfigValue;
    Guarded<std::string> m_strPlayFormType;

    CMutex m_mtxServerState{ELockRank::KlsServerState};
    // These two follow what the server has accepted.
    bool m_PauseStatus QV_GUARDED_BY(m_mtxServerState) = false;
    int m_iCurretnSpeed QV_GUARDED_BY(m_mtxServerState) = 0;
    CPauseSpeedQueue m_commands;

    /// Atomic: StopPicture takes it without m_mtxFetch, which a fetch holds, so that the fetch ends.
    std::atomic<std::int32_t> m_iPictureHandle = CKlsSession::kNone;
    CMutex m_mtxFetch{ELockRank::KlsFetch}; ///< Keeps the thumbnail session from being destroyed under a fetch.
};

} // namespace PlaybackLogical
