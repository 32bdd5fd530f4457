#pragma once

#include "Common/Guarded.h"
#include "Common/Records.h"
#include "Common/TakeStreamParam.h"
#include "Runtime/Mutex.h"
#include "StreamPlayback/RecordedSources.h"
#include "quorvid/types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace PlaybackLogical
{

class CSourceThreads;
class CTakeStreamBaseImpl;

/// A playback player's way to its recorded stream and its pictures. It holds one stream source, which connects and
/// closes on a thread of its own, and one picture source. Any thread may call it.
///
/// Controls run one at a time and never wait for an up-call, so they may be made from one. Without a source they answer
/// "no source", or false with that as the last error.
class CTakeStream
{
public:
    CTakeStream();
    /// Waits until every source has closed, also one that is still connecting.
    ~CTakeStream();

    /// Each starter stops the present source and returns before the new one has connected. The record's callback is
    /// told how the start went, also when the answer is false because no source could be made.
    [[nodiscard]] bool TakeStreamFromNetSDKByTime(const DeviceTakeStreamParam& param);
    [[nodiscard]] bool TakeStreamFromNetSDKUrl(const DeviceTakeStreamParam& param);
    [[nodiscard]] bool TakeStreamFromHttpByTime(const DeviceTakeStreamParam& param);
    [[nodiscard]] bool TakeStreamFromDrovByTime(const DeviceTakeStreamParam& param);
    [[nodiscard]] bool TakeStreamFromDahuaSDKByTime(const DeviceTakeStreamParam& param);
    [[nodiscard]] bool TakeStreamFromKLSByTime(const KLSTakeStreamParam& param);
    [[nodiscard]] bool TakeStreamFromPXGByTime(const PXGTakeStreamParam& param);
    [[nodiscard]] bool TakeStreamCloudSDKByTime(const CloudTakeStreamParam& param);
    [[nodiscard]] bool TakeStreamFromKwomoByTime(const KwomoTakeStreamParam& param);
    [[nodiscard]] bool TakeStreamFromMQCByTime(const MQCTakeStreamParam& param);

    /// Waits for the source's running up-calls, unless it is called from one; no further one begins. So a delivery that
    /// is blocked must be released first. It does not wait for the SDK.
    void StopTakeStream();

    [[nodiscard]] bool SetTakeStreamSpeed(int speed, bool sync);
    [[nodiscard]] bool PauseTakeStream(bool pause, bool sync);
    [[nodiscard]] bool SetDownloadStreamSpeed(std::uint32_t speed);
    void SetGlobalRtspTimeout(int seconds);
    [[nodiscard]] bool GetTakeStreamPos(int& position);
    [[nodiscard]] int SetExtractFrame(int extractFrame, const char* time, int extractType);
    [[nodiscard]] int SeekByTime(const QVTime* begin, const QVTime* end);
    [[nodiscard]] int SeekReverseByTime(const QVTime* begin, const QVTime* end);
    [[nodiscard]] int SeekReverseByTimeEx(const char* begin, const char* end);
    /// Whether the next seek or change of mode brings a head or a new-stream mark at its new position. Until the next
    /// ResetStreamID, or the seek or change itself.
    void AwaitNewPosition(bool marked);
    /// These two stamp the blocks with `streamId`: from the new position's head or mark on where that comes, else from
    /// before the change on, and from their answer on where they fail. The source may rewrite `change.iSpeed`.
    [[nodiscard]] int SeekByTimeEx(const char* begin, const char* end, int streamId);
    [[nodiscard]] int ChangeMode(ChangeParam& change, int streamId);
    void ResetStreamID(int streamId);
    /// Why the calling thread's last control answered false.
    static int GetLastErrorCode();

    bool IsStreamHandleValid();
    /// The SDK's handle, or -1.
    int TakeStreamHandle();
    bool IsTakeStreamFromSDK();

    /// These four wait for no control either.
    [[nodiscard]] int GetLossRate(int isLossRateDisplay, double* lossRate);
    void GetConfigValue(StreamConfigValue& value);
    /// Both are -1 without a source. The first queues the report, the second sends it at once.
    [[nodiscard]] int SendDecodeInfo(const std::string& info, bool first);
    [[nodiscard]] int SendLinkDecodeInfo(const std::string& info, bool first);

    /// Opens the one picture session, on the caller's thread. Of `owner` only the common fields count. None of the
    /// picture calls is supported from inside the picture source's own up-call.
    [[nodiscard]] int StartPicture(std::int64_t loginId, const StartPictureParam& request, const TakeStreamParam& owner,
                                   const std::string& userName, const std::string& password);
    /// Ends a fetch that is waiting. No up-call of the picture source follows.
    [[nodiscard]] int StopPicture(int dataType);
    [[nodiscard]] int GetPictureData(const GetPictureParam& request, char* buffer, std::uint32_t bufferSize,
                                     std::uint32_t* dataSize);
    /// Thumbnails and single pictures come from the picture source, while a drag moves the stream source.
    [[nodiscard]] int GetPictureDataV20(const GetPictureParamV20& request, char* buffer, std::uint32_t bufferSize,
                                        std::uint32_t* dataSize, int type);
    /// Ends the drag or the fetch that GetPictureDataV20 left open.
    [[nodiscard]] int StopLastGetPictureData(bool pictureMode, const std::string& time);

private:
    using Source = std::shared_ptr<CTakeStreamBaseImpl>;

    template <SourceFamily family>
    [[nodiscard]] bool StartSource(const RecordOf<family>& param, const char* starter);
    static void Retire(const Source& source);
    void LogCall(const char* name) const;
    /// Runs `control` on the stream source, alone. Without a source it answers "no source".
    [[nodiscard]] int WithSource(const char* name, const std::function<int(CTakeStreamBaseImpl&)>& control);
    /// Moves the source to another position with `move`, and stamps what it sends of that with `streamId`.
    [[nodiscard]] int Reposition(const char* name, int streamId, const std::function<int(CTakeStreamBaseImpl&)>& move);
    /// The same for a control that answers yes or no.
    [[nodiscard]] bool AskSource(const char* name, const std::function<bool(CTakeStreamBaseImpl&)>& control);

    [[nodiscard]] int OpenPictureSource(std::int64_t loginId, const StartPictureParam& request,
                                        const TakeStreamParam& owner, const std::string& userName,
                                        const std::string& password) QV_REQUIRES(m_mutexTakePicture);
    Source MakePictureSource(int transMode, std::int64_t loginId, const TakeStreamParam& owner) const;
    bool IsInsidePictureCall() const;
    bool IsFetchedFromPictureSource(const GetPictureParamV20& request) const;
    /// Runs `fetch` on the picture source, alone. Unless it may `wait` for its turn, it answers "busy".
    [[nodiscard]] int WithPictureSource(bool wait, const std::function<int(CTakeStreamBaseImpl&)>& fetch);
    [[nodiscard]] int FetchAlone(const std::function<int(CTakeStreamBaseImpl&)>& fetch) QV_REQUIRES(m_mutexTakePicture);

    LogContext m_stLogContext;
    Guarded<Source> m_pTakeStreamImpl;
    const std::unique_ptr<CSourceThreads> m_pThreads;

    CMutex m_mutexTakePicture{
        ELockRank::TakePicture}; ///< Held for a picture session's opening, each of its fetches and its end.
    Guarded<Source> m_pTakePictureImpl;
    /// Of the last session, also after it. Set under m_mutexTakePicture; atomic, since a drag or a fetch reads it
    /// without that lock.
    std::atomic<int> m_iPictureTransMode = -1;
    /// False while a fetch or drag is open to be ended. Atomic: a fetch sets it under no lock, and
    /// StopLastGetPictureData under the stream source's controls.
    std::atomic<bool> m_bIsStopLastGetPictureData = true;
    /// Atomic: set and taken by the player's controls, which come one at a time, and read by no other thread.
    std::atomic<bool> m_bNewPositionMarked = false;
};

} // namespace PlaybackLogical
