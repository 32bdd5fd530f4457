#pragma once

#include "Common/DecoderOperation.h"
#include "Common/Guarded.h"
#include "Common/LogContext.h"
#include "Common/PlayCtrlOwner.h"
#include "Decoder/PlayStream.h"
#include "Runtime/Event.h"
#include "Runtime/Mutex.h"
#include "quorvid/fisheye_types.h"
#include "quorvid/types.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PlayModule
{

class CDecoderCall;

/// One decoder stream of a player. It keeps what the stream was started with, logs each call, and turns the decoder's
/// states into the player's statuses.
///
/// Unless it says otherwise, an operation does what that of `FRAMIX::CPlayStream` does and answers QV_OK, the decoder's
/// code, or QV_ERR_NO_DECODER after `DeletePlayStream`. Any thread may call it. No lock is held across a call of the
/// decoder, since input blocks; so it is the player who keeps its starts and stops in order.
class CPlayCtrl final : private FRAMIX::CPlayStateCallBack
{
public:
    static constexpr int kNoGroup = -1;

    // Life, starts and input

    /// Takes no thread and no display connection.
    CPlayCtrl();
    virtual ~CPlayCtrl();

    /// The owner must outlive `DeletePlayStream`.
    void SetPlayerManager(CPlayCtrlOwner* owner) { m_pOwner = owner; }
    CPlayCtrlOwner* GetPlayerManager() const { return m_pOwner; }
    /// Leaves the sync group, stops the decoder and deletes it, once the calls and the state callback that are under
    /// way have returned. Not to be called from a callback of this decoder.
    void DeletePlayStream();
    /// Ends the statuses for good, and waits for one that is being reported.
    void DelMessageFromMap();

    /// From a good start until the next stop.
    bool GetPlayStatus() const { return play_status; }
    /// Sets one of the options that every later start passes on, or with `clear` drops them all.
    bool SetDecodeParam(const std::string& key, int value, bool clear);
    /// Starts the decoder, after stopping it if it plays. The record's log identity and options are filled in here, and
    /// up to 1024 bytes of its head are copied.
    [[nodiscard]] int StartPlay(FRAMIX::PlayStreamParam param);
    /// Starts again as last time, but in the present direction.
    [[nodiscard]] int RePlayStartPlay(int64_t startTime, const std::string& keyType);
    /// QV_ERR_NOT_PLAYING while stopped.
    [[nodiscard]] int StartPlayHandle(QVWindow window);
    /// Closes the sound, too.
    [[nodiscard]] int StopPlay();
    void DelPlayStreamBase();

    /// Feeds any number of bytes, or `FRAMIX::kEndMark`, and blocks while a recorded stream's buffer is full.
    /// QV_ERR_NO_DECODER while stopped, and else QV_OK, also for data that the decoder discards.
    [[nodiscard]] int InputStreamData(const unsigned char* data, uint32_t size);
    /// Feeds a fetched picture and an end mark. It never blocks: a full decoder drops the picture.
    void OfferPicture(const unsigned char* data, uint32_t size);
    /// Both answer the decoder's own value, which is 0 for a refusal.
    [[nodiscard]] int SetStreamStartTime(int type, int64_t time, bool repeatGop);
    [[nodiscard]] int SetStreamStartTime(int type, int64_t time, const std::string& param);
    /// A literal would else be taken for the flag.
    int SetStreamStartTime(int type, int64_t time, const char* param) = delete;
    void ClearBuf(int type);
    void RefusedInput(bool refuse);
    void SetThrowErrStreamFlag(int flag);

    // Speed, pause, steps and direction

    /// Answers the speed that took effect. A code goes to `error`, if given.
    [[nodiscard]] int SetSpeedTo(int speed, int decodeType, int throwFrame, int* error);
    /// The speed, or QV_ERR_NO_DECODER.
    int GetCurrentSpeed() const;
    [[nodiscard]] int Normal(bool flag);
    [[nodiscard]] int ReversePlay(bool reverse, QVWindow window, int mode);
    /// Turns, and keeps pause and frame mode.
    [[nodiscard]] int Turn(bool reverse);
    [[nodiscard]] int Pause(bool pause);
    bool IsPause() const;
    /// QV_OK also when no next picture came: the play time tells whether it moved.
    [[nodiscard]] int Frame();
    /// Waits until a picture is ready to show, or one other than that of `shownMs` shows. False at the end of the data,
    /// at the deadline, or without a decoder.
    [[nodiscard]] bool AwaitPicture(int64_t shownMs, std::chrono::steady_clock::time_point deadline) const;
    /// Waits until the first picture after the last start or clear has been shown. False at the end of the data, at the
    /// deadline, or without a decoder.
    [[nodiscard]] bool AwaitRendered(std::chrono::steady_clock::time_point deadline) const;
    /// True without a decoder.
    bool IsFrame() const;
    /// Enters frame mode, and holds the picture, without a step.
    [[nodiscard]] int HoldForSteps();
    [[nodiscard]] int SetStretchPlay(int setting, int value);
    /// At 32 times the normal speed and above, `FRAMIX::kStretchQuerySkipping` always gives 1.
    [[nodiscard]] int SetStretchPlay(int setting, int value, int& answer);
    [[nodiscard]] bool ThrowBFrame(unsigned count);
    [[nodiscard]] int SetDecodeFrameType(int type);
    /// True means that it failed.
    [[nodiscard]] bool SetDisplayBuf(unsigned count);
    [[nodiscard]] int SetDisplayLostFrames(int mode, int frameRate, int enable);

    // Queries

    /// The shown picture's time in seconds, or -1.
    int64_t GetOSDTime() const;
    /// The same in ms.
    int64_t GetCurPlaySysTime() const;
    /// In ms, that of the picture that play goes on from after a clear or a turn, or -1.
    int64_t GetGoOnTime() const;
    /// The bytes not yet shown, or QV_ERR_NO_DECODER.
    int64_t GetRemainBuffer() const;
    /// As the decoder's; without one, all is played and told.
    std::optional<uint64_t> GetPlayedOutStates() const;
    bool HasRaisedStates(uint64_t count) const;
    /// The code of the calling thread's last refusal.
    int GetLastError() const;
    [[nodiscard]] int SetSupplementaryTimeZone(int zone);
    [[nodiscard]] int GetSupplementaryTimeZone(int* zone) const;
    [[nodiscard]] int Tptm_Interface(const char* request, int requestSize, std::string& answer, int& answerSize);

    // Sync groups

    /// One that is in a group stays in that one.
    [[nodiscard]] int AddToSyncGroup(int group);
    [[nodiscard]] int QuitSyncGroup();
    /// True without a decoder.
    bool IsInSyncGroup() const;
    /// `kNoGroup` outside a group.
    int GetGroupIndex() const { return m_iGroupIndex; }
    /// A group's members in the order in which they joined. It is the caller who must keep them from being destroyed.
    static std::vector<CPlayCtrl*> GetGroupMembers(int group);
    /// Sends a `FRAMIX::GeneralCommand`. After a pause or its end, `IsPause` of each member says so.
    [[nodiscard]] static int stGeneralInterface(int command, int group, int value);
    /// Pauses or resumes a group. With `showFirstNew`, members that await new data still show its first picture.
    [[nodiscard]] static int PauseGroup(int group, bool pause, bool showFirstNew);

    // Callbacks and stream security

    [[nodiscard]] int SetDecDataCallBack(DecDataCallBack callback, void* user);
    [[nodiscard]] int SetDisplayCallBackYUV(DisplayCallBackYUV callback, bool flag, void* user);
    [[nodiscard]] int SetAdditionDataCallBack(int syncType, AdditionDataCallBack callback, void* user);
    [[nodiscard]] int SetIVSDataCallBack(const char* libraryPath, bool set);
    [[nodiscard]] int SetInitVerifySignatureParams(const FRAMIX::SVAC_X509CertInfo& certificate,
                                                   const std::string& gbIdentity);
    [[nodiscard]] int GetSvacStreamInfo(SVAC_STREAM_INFO* info);

    // Windows and regions

    [[nodiscard]] int SetPlayHandle(QVWindow window, bool flag);
    [[nodiscard]] int WndResolutionChange(int width, int height);
    /// Draws the shown picture again, and answers false whatever happens.
    bool RefreshPlay();
    [[nodiscard]] int SetRotate(int region, int rotation);

    // Display: regions, a camera's private data, sound, graphs, enhancement and snapshots

    /// Hands a display call to the decoder, and logs its outcome in the call's name.
    [[nodiscard]] int Display(const DisplayOperation& operation) const;
    /// The same for one that only a stream has.
    [[nodiscard]] int Display(const DecoderOperation& operation) const;

    /// Both leave their code for `GetLastError` when they answer false.
    [[nodiscard]] bool OpenRenderPrivateData(int type);
    [[nodiscard]] bool CloseRenderPrivateData(int type);

    [[nodiscard]] int OpenSound(bool share);
    void CloseSound();
    bool IsOpenSound() const { return m_bSoundOpen; }
    /// What the last `OpenSound` was given.
    bool IsSoundShared() const { return m_bSoundShared; }
    uint16_t GetVolume() const;
    [[nodiscard]] int RegisterAudioDataVolumeCallBack(int handle, AudioDataVolumeCallBack callback, void* user,
                                                      uint32_t mode, void* reserved);

    /// The count, or -1.
    int GetGraphNum(unsigned region) const;
    std::string GetLastSnapshotPath() const;

    // Fisheye views

    /// Hands a fisheye call to the decoder, and logs its outcome in the call's name. Answers QV_OK, the decoder's code
    /// or QV_ERR_NO_DECODER.
    [[nodiscard]] int FishEye(const DecoderOperation& operation) const;
    /// The new view's sub-port, which is below QV_ERR_FIRST, or a code.
    [[nodiscard]] int FishEyeSetParam(int correctType, int placeType, QVWindow window, int decodeType);

private:
    /// What the decoder was last started with.
    struct StartRecord
    {
        FRAMIX::PlayStreamParam play_stream_param;
        std::string head;
    };

    void PlayStateCallBack(int state, int code, std::string text, FRAMIX::StateMode mode) override;
    /// Records the direction that a turn has set, and answers its result.
    int Turned(int result, bool reverse);
    void CallBackErrorInfo(int type, int status, int errorCode, std::string text, int streamId);
    /// An end goes with the mode in which the decoder met it.
    void CallBackEnd(int status, std::string text, int streamId, EndMode mode);
    void LogTold(int status, int errorCode) const;

    /// Begins a call of the decoder in the name of the operation that asks.
    CDecoderCall Call(const char* operation = __builtin_FUNCTION(), int line = __builtin_LINE()) const;
    int StartDecoder(const CDecoderCall& call);
    void LeaveGroupList();
    int Handle() const { return m_stLogInfo.Handle(); }

    LogContext m_stLogInfo;
    std::atomic<CPlayCtrlOwner*> m_pOwner = nullptr;
    std::atomic<bool> play_status = false;
    std::atomic<bool> m_bSoundOpen = false;
    std::atomic<bool> m_bSoundShared = false;
    Guarded<StartRecord> m_start;

    // Each call holds a copy of the lease, which is null once the decoder is being deleted. The last copy to go does
    // not delete it, for that may be on one of the decoder's own threads: it sets the event.
    std::unique_ptr<FRAMIX::CPlayStream> m_pDecoder;
    XRT_Event m_hDecoderUnused;
    Guarded<std::shared_ptr<FRAMIX::CPlayStream>> m_lease;

    static CMutex m_mtxPlayCtrl;
    static std::vector<CPlayCtrl*>& m_vPlayCtrl QV_GUARDED_BY(m_mtxPlayCtrl); ///< Those that are in a group.
    /// Written under `m_mtxPlayCtrl`. Atomic: GetGroupIndex and a leave's first test read it without the lock.
    std::atomic<int> m_iGroupIndex = kNoGroup;
};

} // namespace PlayModule
