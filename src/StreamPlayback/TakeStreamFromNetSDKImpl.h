#pragma once

#include "Common/Guarded.h"
#include "StreamPlayback/TakeStreamBaseImpl.h"
#include "quorvid/sdk/vantor.h"

#include <memory>

namespace PlaybackLogical
{

class CThumbnailFetch;

/// Plays a range of time from a device that the host has logged in to, forward or backward. As the picture source it
/// fetches thumbnails, and as the stream source it follows a drag. No picture comes in the caller's buffer.
class CTakeStreamFromNetSDKImpl final : public CTakeStreamBaseImpl
{
public:
    explicit CTakeStreamFromNetSDKImpl(const DeviceTakeStreamParam& param);

    /// Only on a weak network is the device told, and then of one step, however great the change.
    [[nodiscard]] int SetTakeStreamSpeed(int speed, bool sync) override;
    [[nodiscard]] bool PauseTakeStream(bool pause, bool sync) override;
    int GetTakeStreamPos() override;
    [[nodiscard]] bool SetDownloadStreamSpeed(std::uint32_t speed) override;
    /// The device begins again at that time, with a head.
    [[nodiscard]] int SetExtractFrame(int extractFrame, const char* time, int extractType) override;

    [[nodiscard]] int StartPicture(std::int64_t loginId, const StartPictureParam& request, const std::string& userName,
                                   const std::string& password) override;
    [[nodiscard]] int StopPicture(int dataType) override;
    [[nodiscard]] int GetPictureDataV20(const GetPictureParamV20& request, char* buffer, std::uint32_t bufferSize,
                                        std::uint32_t* dataSize, int type) override;
    [[nodiscard]] int StopLastGetPictureData(bool pictureMode, const std::string& time) override;

private:
    void StartTakeStreamEIT() override;
    void StopTakeStreamEIT() override;
    void OnNeedStop() override;

    /// The next five answer 0 or a result code, which is then the last error too.
    [[nodiscard]] int BeginPlay(int handle);
    [[nodiscard]] int CheckControllable(const char* operation) const;
    [[nodiscard]] int Control(int handle, std::uint32_t code, const void* input = nullptr, std::uint32_t inputSize = 0,
                              void* output = nullptr) const;
    template <typename Input>
    [[nodiscard]] int Control(int handle, std::uint32_t code, const Input& input) const
    {
        return Control(handle, code, &input, sizeof(input));
    }
    int NoteFailure(int handle, const char* call) const;

    void CloseStream(int handle);
    Progress PollPosition() const;

    [[nodiscard]] int FetchThumbnails(int loginId, const LNK_DEV_THUMBNAIL_REQUEST& request);
    void CancelFetch();
    [[nodiscard]] int Drag(const GetPictureParamV20& request);

    static void GetStreamFromSDKCallBackV40(std::int32_t handle, std::uint32_t dataType, std::uint8_t* data,
                                            std::uint32_t length, void* user);

    const DeviceTakeStreamParam m_struParam;

    // Only controls and fetches use these, and they come one at a time.
    int m_iLastSpeed = 0;
    std::uint32_t m_dwPicDataType = 0;
    std::string m_strLastBeginTime; ///< The range that the device was last given for a drag.
    std::string m_strLastEndTime;

    std::atomic<bool> m_bFetchToEnd = false;            ///< A fetch or drag was made since StopLastGetPictureData.
    Guarded<std::shared_ptr<CThumbnailFetch>> m_pFetch; ///< The one that is waiting for the device.
};

} // namespace PlaybackLogical
