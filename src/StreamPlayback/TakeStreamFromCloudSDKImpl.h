#pragma once

#include "Runtime/Mutex.h"
#include "StreamPlayback/CloudPictures.h"
#include "StreamPlayback/TakeStreamBaseImpl.h"

#include <optional>

namespace PlaybackLogical
{

/// A recording in cloud storage. A playback is pulled by a reader thread, and seeks and turns within its session,
/// each time behind a new-stream mark. A download is pushed by the SDK, and no pause holds it.
class CTakeStreamFromCloudSDKImpl final : public CTakeStreamBaseImpl
{
public:
    explicit CTakeStreamFromCloudSDKImpl(const CloudTakeStreamParam& param);

    [[nodiscard]] bool PauseTakeStream(bool pause, bool sync) override;
    [[nodiscard]] int SetExtractFrame(int extractFrame, const char* time, int extractType) override;
    [[nodiscard]] int SeekByTime(const QVTime* begin, const QVTime* end) override;
    [[nodiscard]] int SeekByTimeV20(const char* begin, const char* end) override;
    [[nodiscard]] int ChangeMode(ChangeParam& change) override;

    [[nodiscard]] int StartPicture(std::int64_t loginId, const StartPictureParam& request, const std::string& userName,
                                   const std::string& password) override;
    [[nodiscard]] int StopPicture(int dataType) override;
    [[nodiscard]] int GetPictureData(const GetPictureParam& request, char* buffer, std::uint32_t bufferSize,
                                     std::uint32_t* dataSize) override;
    [[nodiscard]] int GetPictureDataV20(const GetPictureParamV20& request, char* buffer, std::uint32_t bufferSize,
                                        std::uint32_t* dataSize, int type) override;

private:
    /// The outcome of one read, whose bytes are in m_vStreamBuf.
    struct Block
    {
        int result = KCV_OK;
        std::uint32_t length = 0;
        bool afterMark = false; ///< It is the first from a new position.
    };

    static void RecDownloadCb(int32_t handle, uint8_t* data, uint32_t length, uint32_t, uint64_t, void* user);

    void StartTakeStreamEIT() override;
    void StopTakeStreamEIT() override;
    void OnNeedStop() override;

    [[nodiscard]] int OpenSession();
    [[nodiscard]] int OpenPlayback(int32_t& handle) const;
    [[nodiscard]] int OpenDownload(int32_t& handle);
    [[nodiscard]] int FetchHead();
    bool IsDownload() const;
    int32_t Session() const { return static_cast<int32_t>(m_iStreamHandle); }

    /// Takes up the position or mode that the record asks for.
    void Position();
    [[nodiscard]] int Seek(const CloudSdkTime& time);
    [[nodiscard]] int SwitchMode(const CloudSdkTime& time, int mode, int dropI);

    /// Runs `move`, an SDK call, between two reads. After a refusal the reader waits for the next seek or resume.
    [[nodiscard]] int MoveSession(const char* function, std::optional<bool> reverse, const std::function<int()>& move);

    void GetStreamInThread();

    /// Waits until reading is allowed, and reads. Nothing once the stop is asked for.
    std::optional<Block> ReadBlock();
    void Deliver(const Block& block);

    const CloudTakeStreamParam m_struParam;
    CCloudPictures m_pictures{m_struParam};
    std::vector<std::uint8_t> m_vStreamBuf; ///< The reader's own.

    CMutex m_mutexOperate{
        ELockRank::CloudOperate}; ///< Held for one read or one move of the session, and never for a delivery.
    /// Changed under m_mutexOperate. Atomic: a delivery, which holds no lock, reads it.
    std::atomic<bool> m_bNewStreamMark = false;
    bool m_bReverseAfterMark QV_GUARDED_BY(m_mutexOperate);

    CMutex m_mutexReader{ELockRank::CloudReader}; ///< It comes after m_mutexOperate.
    bool m_bPause QV_GUARDED_BY(m_mutexReader) = false;
    bool m_bEnded QV_GUARDED_BY(m_mutexReader) = false;
    CConditionVariable m_cvReader;

    XRT_Thread m_threadGetStream;
};

} // namespace PlaybackLogical
