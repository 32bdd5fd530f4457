#pragma once

#include "Common/RivletSession.h"
#include "StreamPlayback/TakeStreamBaseImpl.h"

namespace PlaybackLogical
{

/// A recording by URL through the Rivlet client, which seeks but keeps its direction. As a picture source it downloads
/// thumbnails, which go to the owner and never into the caller's buffer. A control that the client refuses answers the
/// client's own code, and leaves the translated one as the last error.
class CTakeStreamFromRivletImpl final : public CTakeStreamBaseImpl
{
public:
    explicit CTakeStreamFromRivletImpl(const DeviceTakeStreamParam& param);

    [[nodiscard]] int SetTakeStreamSpeed(int speed, bool sync) override;
    [[nodiscard]] bool PauseTakeStream(bool pause, bool sync) override;
    int GetTakeStreamPos() override;
    void SetGlobalRtspTimeout(int seconds) override;
    [[nodiscard]] int SetExtractFrame(int extractFrame, const char* time, int extractType) override;
    [[nodiscard]] int SeekByTime(const QVTime* begin, const QVTime* end) override;
    [[nodiscard]] int SeekByTimeV20(const char* begin, const char* end) override;
    [[nodiscard]] int SeekReverseByTime(const QVTime* begin, const QVTime* end) override;

    [[nodiscard]] int StartPicture(std::int64_t loginId, const StartPictureParam& request, const std::string& userName,
                                   const std::string& password) override;
    [[nodiscard]] int StopPicture(int dataType) override;
    [[nodiscard]] int GetPictureData(const GetPictureParam& request, char* buffer, std::uint32_t bufferSize,
                                     std::uint32_t* dataSize) override;
    [[nodiscard]] int GetPictureDataV20(const GetPictureParamV20& request, char* buffer, std::uint32_t bufferSize,
                                        std::uint32_t* dataSize, int type) override;

private:
    static constexpr std::int32_t kNoPictureSession = -1;

    void StartTakeStreamEIT() override;
    void StopTakeStreamEIT() override;

    CRivletSession Session() const { return {m_iStreamHandle, m_stLogContext}; }
    [[nodiscard]] bool Start(const CRivletSession& session) const;
    [[nodiscard]] int Play(const CRivletSession& session) const;
    /// Reports the thread's last error.
    void ReportStartFailure();
    /// Calls the client for the open stream.
    template <typename Entry, typename... Arguments>
    [[nodiscard]] int Control(const Entry& entry, Arguments... arguments);

    static std::int32_t DrovMsgCallBack(std::int32_t session, void* user, std::int32_t code, const std::int32_t* value);
    static std::int32_t TakeStreamFromDrovCallBack(std::int32_t session, void* user, std::int32_t dataType,
                                                   const std::uint8_t* data, std::int32_t length);
    static std::int32_t DrovThumbnailsCallBack(std::int32_t session, void* user, std::int32_t dataType,
                                               const std::uint8_t* data, std::int32_t length);

    const DeviceTakeStreamParam m_struParam;
    std::atomic<std::int32_t> m_iPictureHandle = kNoPictureSession;
};

} // namespace PlaybackLogical
