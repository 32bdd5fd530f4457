#pragma once

#include "Decoder/PlayBase.h"
#include "Runtime/Mutex.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace FRAMIX
{

class CStateQueue;
class CStreamInput;
class CSyncGroup;

class CPlayStateCallBack
{
public:
    /// Gets each `PlayState`, on a thread of the layer and with no lock held, and how play went when it was raised.
    virtual void PlayStateCallBack(int state, int code, std::string text, StateMode mode) = 0;

protected:
    ~CPlayStateCallBack() = default;
};

/// Plays one live or recorded stream, whose bytes the caller feeds. Until its first start it holds no thread, buffer or
/// display connection.
class CPlayStream final : public CPlayBase
{
public:
    /// States go to `callback` if `raiseStates` is set.
    CPlayStream(CPlayStateCallBack* callback, bool raiseStates);
    /// Stops, leaves the sync group and waits for a state that is being raised. Not to be called from a callback.
    ~CPlayStream();

    // Start and stop

    /// Starts at normal speed, without a pause and accepting input, after stopping what was playing.
    [[nodiscard]] bool StartPlayStream(const PlayStreamParam& param);
    /// Releases blocked input, drops the states not yet raised and lets go of the windows. It waits for a running
    /// picture callback unless it is called from one, and never for a state callback.
    void Stop();
    /// Stops, so that the next start begins with a new decoder.
    void DelPlayStreamBase();
    /// Ends the states for good, and waits for one that is being raised on another thread.
    void DelMessageFromMap();

    // Input

    /// Takes any bytes of the stream, or the `kEndMark`. Recorded input blocks while the buffer is full; live input
    /// never does. False means that the data was discarded.
    [[nodiscard]] bool InputStreamData(const unsigned char* data, uint32_t size);
    /// The same for bytes that are discarded when the buffer is full. It never blocks.
    [[nodiscard]] bool OfferStreamData(const unsigned char* data, uint32_t size);
    /// Drops all that has not been shown, and releases blocked input. The shown picture, the speed, the direction, the
    /// pause and frame mode stay; in a pause or in frame mode the first picture of the new data then shows and holds.
    /// All types do the same.
    void ClearBuf(int type);
    /// Input is discarded while it is refused, and blocked input is released.
    void RefusedInput(bool refuse);
    /// Takes a `ThrowFlag`: a second switch like `RefusedInput`.
    void SetThrowErrStreamFlag(int flag);
    /// The bytes of input after the last pack whose picture has been shown.
    uint64_t GetRemainBuffer() const;
    /// Once all input has been played, the count of states posted by then, the last picture's too; else nothing.
    /// Without a start all is played.
    std::optional<uint64_t> GetPlayedOutStates() const;
    /// Whether the callback has returned from that many states, or they were dropped.
    bool HasRaisedStates(uint64_t count) const;
    /// Takes a `StartTimeType`, and answers 1 if it was taken, else 0. With `repeatGop`, `kStartAtPicture` takes its
    /// picture from the last GOP and needs no new data.
    [[nodiscard]] int SetStreamStartTime(int type, int64_t time, const std::string& zone, bool repeatGop);

    // Speed, steps and direction

    /// Sets the speed, and the decode type as `SetDecodeFrameType` does. Answers the speed that holds afterwards. A
    /// refusal answers 0 and writes its code to `error`, if given. The layer alone chooses which pictures to drop.
    [[nodiscard]] int SetSpeedTo(int speed, int decodeType, int throwFrame, int* error);
    /// Plays on at normal speed, in the present direction.
    [[nodiscard]] bool Normal(bool flag);
    /// Sets the direction, and ends pause and frame mode. Backward, GOPs must come newest first. The picture stays in
    /// its windows.
    [[nodiscard]] bool ReversePlay(bool backward, WindowId window, int mode);
    /// Sets the direction, and keeps pause and frame mode: a seek in a hold turns so, and its clear then shows the
    /// first picture of the new data.
    [[nodiscard]] bool Turn(bool backward);
    /// Holds the picture; or plays on, which also ends frame mode.
    [[nodiscard]] bool Pause(bool pause);
    /// Enters frame mode, and returns once the next picture shows. `kErrorNoNextPicture` if none comes soon.
    [[nodiscard]] bool Frame();
    /// Waits until a picture is ready to show, or one other than that of `shownMs` (`kNoTime` for none) shows. False
    /// at the end of the data, at the deadline, or without a start.
    [[nodiscard]] bool AwaitPicture(int64_t shownMs, std::chrono::steady_clock::time_point deadline) const;
    /// Waits until the first picture after the last start or clear has been shown. False at the end of the data, at the
    /// deadline, or without a start.
    [[nodiscard]] bool AwaitRendered(std::chrono::steady_clock::time_point deadline) const;
    /// Enters frame mode, and holds the picture as a pause does, without a step.
    [[nodiscard]] bool HoldForSteps();
    /// Takes a `StretchSetting`, whose answer goes to `answer` if it has one. Answers 0 or the code.
    [[nodiscard]] int SetStretchPlay(int setting, int value, int& answer);
    /// Takes one of the `QV_DECODE_` values, which holds until the next stop.
    [[nodiscard]] bool SetDecodeFrameType(int type);
    /// How many recorded pictures are decoded ahead, or `kShowAtOnce`.
    [[nodiscard]] bool SetDisplayBuf(unsigned count);
    /// Draws at most `frameRate` pictures a second while `enable` is not 0. All modes do the same.
    [[nodiscard]] bool SetDisplayLostFrames(int mode, int frameRate, int enable);

    /// The shown picture's time in ms since 1970 UTC; -1 before the first.
    int64_t GetCurPlayTime() const;
    /// The same in seconds.
    int64_t GetOSDTime() const;
    /// That of the picture that play goes on from, in ms since 1970 UTC: the last that the host was told of, which may
    /// be a later one than the screen shows; -1 before the first.
    int64_t GetGoOnTime() const;

    // Sync groups

    /// Joins a group, whose members play by one clock. A member stays in its first group, also across stops.
    [[nodiscard]] bool AddToSyncGroup(int group);
    [[nodiscard]] bool QuitSyncGroup();
    bool IsInSyncGroup() const;
    /// Takes a `GeneralCommand`. Answers 0 or the code.
    [[nodiscard]] static int stGeneralInterface(int command, int group, int value);

    // Windows

    /// Shows the picture in `window`: as the main window if there is none, else as a further one until the stop.
    [[nodiscard]] bool StartPlayHandle(WindowId window);
    /// Replaces the main window. Nothing is drawn in the old one after the call has returned.
    [[nodiscard]] bool SetPlayHandle(WindowId window, bool flag);
    /// Takes one of the `QV_ROTATE_` values. Answers 0 or the code.
    [[nodiscard]] int SetRotate(int region, int rotation);

    // Picture callbacks. They outlive stops and starts, and null removes one.

    [[nodiscard]] bool SetDecDataCallBack(DecDataCallBack callback, void* user);
    /// Hosts give `flag` either way, and it changes nothing.
    [[nodiscard]] bool SetDisplayCallBackYUV(DisplayCallBackYUV callback, bool flag, void* user);

    /// Reports the level of the decoded sound, open or not, after each `intervalMs` of it. It waits for a report that
    /// another thread is making.
    [[nodiscard]] bool RegisterAudioDataVolumeCallBack(int handle, AudioDataVolumeCallBack callback, void* user,
                                                       uint32_t intervalMs, void* reserved);

    // Fisheye views, as quorvid/fisheye.h describes them. They show at once, and outlive a stop.

    bool FishEyeEnable();
    bool FishEyeDisable();
    bool FishEyeSetDecodeType(bool gpuDecode);
    /// The new view's sub-port, or -1 for a refusal.
    int FishEyeSetParam(int correctType, int placeType, WindowId window, int decodeType);
    bool FishEyeDelPort(unsigned port);
    bool FishEyeSetWnd(unsigned port, WindowId window);
    bool FishEyeSetParamOnly(unsigned port, const FishEyeFecParam& param);
    bool FishEyeGetParam(unsigned port, FishEyeFecParam& param) const;
    bool FishEyeSetCurrentPTZPort(unsigned port);
    bool FishEyeGetCurrentPTZPort(FISHEYEPTZPoint& point, unsigned& port) const;
    bool FishEyeSetPTZOutLineShowMode(int mode);
    bool FishEyeSetViewParam(unsigned port, int type, float value);
    bool FishEyeGetViewParam(unsigned port, int type, float& value) const;
    bool FishEyeGetSpecialViewParam(unsigned port, int specialView, int type, float& value) const;
    bool FishEyeSetCorrectEffect(unsigned port, int effect, float value);
    bool FishEyeSetDisplayRegion(unsigned port, unsigned type, unsigned region, const QVRect& rect, WindowId window,
                                 int enable);
    bool FishEyePTZ2WindowEx(unsigned fromPort, unsigned toPort, FishEyetagPTZParam refOrigin,
                             FishEyetagPTZParam refWindow, FishEyetagPTZParam place, float& x, float& y) const;
    bool FishEyeScan(unsigned port, float angle, float& x, float& y, int placeType);

    // Only stored, since the stream format carries no private data of a camera.

    [[nodiscard]] bool SetAdditionDataCallBack(int syncType, AdditionDataCallBack callback, void* user);
    [[nodiscard]] bool OpenPOS();
    [[nodiscard]] bool ClosePOS();
    [[nodiscard]] bool OpenRenderPrivateData(int type);
    [[nodiscard]] bool CloseRenderPrivateData(int type);
    /// The pair answers 0 or the code.
    [[nodiscard]] int SetSupplementaryTimeZone(int zone);
    [[nodiscard]] int GetSupplementaryTimeZone(int* zone) const;

    // Refused with `kErrorNotSupported`. The first answers that code.

    [[nodiscard]] int SetIVSDataCallBack(const char* libraryPath, bool set);
    [[nodiscard]] bool SetInitVerifySignatureParams(const SVAC_X509CertInfo& certificate,
                                                    const std::string& gbIdentity);
    [[nodiscard]] bool GetSvacStreamInfo(SVAC_STREAM_INFO* info);
    [[nodiscard]] bool FishEyeSet3DModelParam(unsigned port, int type, float value);
    [[nodiscard]] bool SetSmallEagleEyeMode(int mode);
    [[nodiscard]] int SetSmallEagleEyeRotate(const SRTRANSFERPARAM& param);

private:
    std::shared_ptr<CStreamInput> Input();
    void SetInput(std::shared_ptr<CStreamInput> input);

    const std::unique_ptr<CStateQueue> m_pStates;

    CMutex m_mtxInput{ELockRank::DecoderInput};
    std::shared_ptr<CStreamInput> m_pInput QV_GUARDED_BY(m_mtxInput); ///< Null while stopped.

    CMutex m_mtxGroup{ELockRank::DecoderStreamGroup}; ///< Comes before the group's lock.
    std::shared_ptr<CSyncGroup> m_pGroup QV_GUARDED_BY(m_mtxGroup);
    /// The same for queries, which read it without a lock: they must not wait for a group's command.
    std::atomic<bool> m_bInGroup = false;
};

} // namespace FRAMIX
