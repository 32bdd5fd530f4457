#pragma once

#include "Common/DecoderOperation.h"
#include "Common/LogContext.h"
#include "Common/LqmReceiver.h"
#include "Common/PlayCtrlOwner.h"
#include "Common/RealStreamObserver.h"
#include "Common/Records.h"
#include "Common/StreamDataCallback.h"
#include "PlayerCore/ControlLock.h"
#include "PlayerCore/DecoderCallbacks.h"
#include "PlayerCore/State/Capabilities.h"
#include "PlayerCore/State/ControlState.h"
#include "PlayerCore/State/DecoderFeed.h"
#include "PlayerCore/State/HostCallbacks.h"
#include "PlayerCore/State/Intake.h"
#include "PlayerCore/State/LinkReports.h"
#include "PlayerCore/State/PictureSession.h"
#include "PlayerCore/State/PlayState.h"
#include "PlayerCore/State/SavedRequest.h"
#include "PlayerCore/State/SessionFlags.h"
#include "PlayerCore/State/Settings.h"
#include "PlayerCore/State/SourceFlow.h"
#include "PlayerCore/State/SourceSilence.h"
#include "PlayerCore/State/StreamKeys.h"
#include "PlayerCore/State/SyncWorker.h"
#include "PlayerCore/State/View.h"
#include "PlayerCore/State/Watermark.h"
#include "quorvid/effect_types.h"
#include "quorvid/fisheye_types.h"
#include "quorvid/picture_types.h"
#include "quorvid/types.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

class CVpConfig;
struct CloudTakeStreamParam;
struct DeviceTakeStreamParam;
struct KLSTakeStreamParam;
struct RealStreamParam;
struct TakeStreamParam;

namespace BufferPool
{
class CMemBufPool;
}
namespace FRAMIX
{
struct PlayStreamParam;
struct SnapshotParam;
} // namespace FRAMIX
namespace InstantReplay
{
class CFilePlayer;
class CInstantManager;
struct BufferSettings;
struct ClipsParam;
struct DownLoadFileParam;
} // namespace InstantReplay
namespace Json
{
class Value;
}
namespace PlaybackLogical
{
class CTakeStream;
}
namespace PlayModule
{
class CPlayCtrl;
}
namespace PlayModuleFile
{
struct FileStart;
}
namespace PreviewLogical
{
class CRealStreamWrapper;
}

namespace QuorvidPluginManager
{

struct FlowOrder;
struct FlowState;
struct RecordedStart;
struct TimeRange;

class CNamedCall;

/// One play handle: it takes a stream from a source, feeds it to a decoder and tells the host what happens.
///
/// Its state lies in the small structs of State/, each of which says what guards it. Its methods lie in four folders,
/// in the order of the sections below. Those that answer an int answer a QVResultCode, unless they say otherwise.
/// docs/tour.md gives the order in which its locks are taken.
class CPlayerManager final : public PreviewLogical::CRealStreamObserver,
                             public PlaybackLogical::CStreamDataCallback,
                             public CPlayCtrlOwner,
                             public CLqmReceiver,
                             private IHeldSource,
                             private virtual ControlState,
                             private HostCallbacks,
                             private Settings,
                             private SessionFlags,
                             private SavedRequest,
                             private Intake,
                             private DecoderFeed,
                             private StreamKeys,
                             private SourceFlow,
                             private SourceSilence,
                             private PlayState,
                             private Capabilities,
                             private SyncWorker,
                             private PictureSession,
                             private Watermark,
                             private LinkReports,
                             private View
{
    // ---- PlayerCore: life and identity ----
public:
    /// Starts no thread and opens nothing.
    CPlayerManager(int playType, int handle);
    ~CPlayerManager() override;

    /// What the host's destroy does at once: the picture stops, and nothing starts it again.
    void BeginClose();
    /// Ends all that the player runs. Only the destructor may follow.
    void CloseAll();

    int GetDeviceType() const { return device_type; }
    void GetLogInfo(LogContext& context) const override;

private:
    void StopBothDecoders();
    void CloseSource();
    int Handle() const { return m_stLogInfo.Handle(); }
    bool IsLive() const { return play_type == QV_PLAY_LIVE; }
    PlayModule::CPlayCtrl& GetPlayCtrl(int playType, int deviceType) const;
    /// The control of the player's own play type and of the present stream's vendor.
    PlayModule::CPlayCtrl& GetPlayCtrl() const { return GetPlayCtrl(play_type, device_type); }

    // ---- PlayerCore: settings, keys and small queries ----
public:
    /// 0, -1 when a key was refused (the others take effect), or a code when the text is no JSON object.
    [[nodiscard]] int SetGeneralConfig(const char* configJson);
    void SetNetWorkPerfor(int level);
    void SetDelayPlayTime(int milliseconds);
    static void SetDeviceSource(int mode);
    void SetConfigFontPath(const char* path);
    [[nodiscard]] int SetTokenParams(const char* token, unsigned length);

    [[nodiscard]] int SetInitVerifySignatureParams(const VerifySignatureParam& param);
    void SetInsertAVKEYBase64Ex(const std::string& key, const std::string& version, const std::string& gbId);
    [[nodiscard]] int GetSvacStreamInfo(SVAC_STREAM_INFO& info);

    float GetStreamRate() const { return m_fStreamRate; }
    [[nodiscard]] int GetLossRate(int display, double& lossRate);

private:
    void ConfigureSmoothSwitch(const Json::Value& general);
    void ConfigureInstantBuffer(const Json::Value& group);
    void TakeSourceKey(const std::string& version, const std::string& key);
    void SetStartKey(const std::string& key, const std::string& version);
    /// Starts the thread that hands a signed stream's keys to the decoder. Any other stream needs none.
    void StartKeyHandOver(int streamId);
    void CheckVkeyBufferThread(const CCancelToken& token);
    void HandOverKeys();

    // ---- PlayerCore: the host's callbacks ----
public:
    [[nodiscard]] int SetUserDataCallBack(int handle, StreamDataCallBack function, void* user);
    [[nodiscard]] int SetPictureCallBack(PictureDataCallBack function, void* user);
    void SetMsgInfoCallBack(int handle, MsgInfoCallBack function, void* user);
    void SetHandleMsgInfoCallBack(HandleMsgInfoCallBack function);

    // These go to the present play control, and stay with it when the stream's vendor changes.
    [[nodiscard]] int SetDecDataCallBack(DecDataCallBack function, void* user);
    [[nodiscard]] int SetDisplayCallBackYUV(DisplayCallBackYUV function, bool enable, void* user);
    [[nodiscard]] int SetAdditionDataCallBack(int syncType, AdditionDataCallBack function, void* user);
    [[nodiscard]] int SetIVSDataCallBack(const char* libraryPath, bool enable);
    [[nodiscard]] int RegisterAudioDataVolumeCallBack(int handle, AudioDataVolumeCallBack function, void* user,
                                                      uint32_t mode, void* reserved);

private:
    bool RefusesCallBackChange() const;
    /// Answers a change of a callback that its safe point has refused.
    int RefuseChange(const char* name) const;
    /// The present play control, and what stands between it and the host's callbacks.
    std::pair<PlayModule::CPlayCtrl&, DecoderCallbacks&> PresentDecoder();
    int LogRegistration(const char* name, int result) const;

    // ---- PlayerCore: the status hub and the sources' messages ----
public:
    /// Every status comes here: the player reacts, and then tells the host, on the caller's thread.
    /// Status 5 goes on to the pool and the decoder, so it is never raised under their locks.
    void CallBackErrorInfo(int type, int status, int errorCode, std::string text, int streamId) override;
    /// An end is told as the mode in which it was met asks, whatever has happened since.
    void CallBackEnd(int type, int status, std::string text, int streamId, EndMode mode) override;
    /// Tells the host of a status to which the player has nothing to add, such as a silence that ends nothing.
    void TellOnly(int type, int status, int errorCode, std::string text, int streamId);

private:
    struct Status;
    /// Logs the status, and answers whether it may come through while the decode process restarts.
    bool Admits(const Status& status) const;
    /// That of an end that is met now.
    EndMode EndModeNow();
    /// Answers whether the host is to be told, perhaps of another status.
    bool ReactTo(Status& status);
    bool ReactToEnd(Status& status);
    /// The statuses that ReactToEnd judges, which are told through the end gate.
    static bool IsEnd(int status);
    /// Reacts to the end and tells it, through the end gate.
    void PassEnd(Status& status);
    /// What the check of a decoder that does not say when it has played out tells.
    static constexpr const char* kPlayedOutText = "Decoder PlayBack Finish!";
    /// Whether the end of this stream, in this direction, is yet to be told.
    bool IsEndUntold(int streamId, bool backward);
    /// Tells the host of the break, and then lets what was buffered play out.
    void EndBrokenStream(const Status& status);
    /// An end mark follows what has come of that stream.
    void PlayOutWhatCame(int streamId);
    void MarkDecoderStarting();
    void MarkDecoderPlaying();
    void TellHost(const Status& status);
    void DoDecodeProcessStateInfo(Status status);
    void HandleCallBackErrorInfo(const Status& status);

    // A live stream's observer.
    void OnStreamData(const uint8_t* data, uint32_t length, int dataType) override;
    void OnStreamMsg(const RealStreamMsg& message) override;
    void OnLiveSourceCode(const Base::Error::ErrorCode& message);

    // A recorded source's up-calls.
    void StreamData(PlaybackLogical::TakeStreamSourceKind kind, int dataType, const uint8_t* data, uint32_t length,
                    bool reverse, int streamId) override;
    void StreamMsg(PlaybackLogical::StreamMsgKind kind, int code, const void* param1, const void* param2,
                   const void* param3, const void* param4, int streamId) override;
    int PictureData(PlaybackLogical::TakeStreamSourceKind kind, int dataType, const uint8_t* data,
                    uint32_t length) override;
    void StreamStatus(PlaybackLogical::SourceStatus status, int errorCode, int streamId) override;

    /// A source's numbered message. What the parameters point to depends on the number.
    void MsgCallBack(int messageType, const void* param1, const void* param2, int streamId);
    void ReportSourceFailure(int code, const char* detail, const char* origin, int streamId);
    void ReportBrokenStream(int type, int code, const std::string& text, int streamId);
    void ReportKwomoNotice(int type, int code, const std::string& text, int streamId);
    static constexpr char kBrokenStreamText[] = "Stream PlayStreamAbnormal Error!";

    /// Takes in what a KLS server says about a recording, and tells the host what can be done with it.
    void TakePlayReference(const char* text, int streamId);
    void JudgeStorage(std::string_view storeInfo, int streamId);
    void SetOptimised(bool optimised, int streamId);
    void SetSeekable(int streamId);
    void ReportCapability(int status, int streamId);

    // ---- PlayerCore: link quality ----
public:
    [[nodiscard]] int SetLQMDataCallBack(QVLQMDataFunc function, void* user);
    /// Asks the server for the whole result, which comes through the callback.
    [[nodiscard]] int GetLQMData();
    void CallBackLqmInfo(const std::string& result) override;

private:
    // A KLS server's messages.
    void OnReportSwitch(int wanted, const int* rate);
    void OnLinkInfo(const char* text);
    void OnLinkData(const char* text);
    void OnLinkConfig(const char* text, int streamId);
    void OnQualityConfig(const char* text);
    void StartLinkDetection();

    /// Answers whether a callback was set before; nothing when the change is refused.
    std::optional<bool> ReplaceLqmCallBack(const HostCallback<QVLQMDataFunc>& callback);
    /// What of a result reaches the host.
    std::optional<LQM_PROCESS::CLinkResultFilter::Delivery> FilterLqmInfo(const std::string& result);
    void SamplePlayExperience(const std::string& result);
    /// No result is being delivered when it returns, and none follows.
    void StopLinkSession();
    /// For a stop, once its source can send no more messages. The last player to do so shuts link detection down.
    void EndLinkDetection();
    /// The same, and the host's callback is cleared.
    void EndLinkReports();

    // Reports to the server.
    void SendLinkDecodeInfo(const std::string& info, bool fromSamples);
    void SendPlayQuality(const Json::Value& periods, bool fromSamples);
    /// For the statuses of the first picture and of the decoder's first-screen text.
    void ReportFirstScreen(int status, const std::string& text);
    void SendVideoDiagnosis(const std::string& firstFrameInfo);
    Json::Value DescribeStream();
    bool HasDahuaTag() const;
    StreamConfigValue GetSourceConfigValue() const;
    void SendToServer(const std::string& text, bool isFirstScreen = false) const;

    // ---- StreamPath: what all starts and stops share ----
public:
    [[nodiscard]] int StopStream();

private:
    void PlayBeforSet(const std::string& beginTime);
    /// Closes the open stream for a start that replaces it. The decoder and stream_play_status are left alone.
    void StopPlayStream();
    void StopRecordedStream();
    [[nodiscard]] int StopPlay(int playType, int deviceType, bool clearHead);
    /// Clears m_bPlay, and keeps it clear until the decoder is started again.
    void MarkDecoderStopped();
    /// 1 releases input that is blocked in the decoder and discards what follows; 0 and 2 accept input again.
    void SetThrowErrStreamFlag(int flag);
    void CloseStreamDump();
    void MakeTraceLogTag() QV_REQUIRES(m_control);
    /// Ends the trace if this player began it.
    void EndTrace() QV_REQUIRES(m_control);

    // ---- StreamPath: live starts and stops ----
public:
    [[nodiscard]] int PlayVideo(const QVRealStreamParam& request);
    [[nodiscard]] int PlayVideoByPXG(const QVPxgRealStreamParam& request);
    [[nodiscard]] int PlayVideoByMQC(QVWindow window, const char* json, int length);
    [[nodiscard]] int PlayVideoByKwomo(const QVKwomoRealStreamParam& request);
    [[nodiscard]] int PlayVideoByMultiCast(QVWindow window, int type, const char* json);
    [[nodiscard]] int StopPlayVideo();
    [[nodiscard]] int StartPlayHandle(QVWindow window);

private:
    struct LiveStart;
    /// What all live starts do once their request has passed its checks.
    [[nodiscard]] int StartLive(LiveStart start);
    void NoteLiveStart(const LiveStart& start);
    RealStreamParam SourceOfRequest(const QVRealStreamParam& request) const;
    void WaitPlayHandleThread(const CCancelToken& token);
    /// Adds the log context and the trace to the record, and hands it to the holder.
    void OpenLiveSource(RealStreamParam source);
    /// The record for a streaming server's URL, with the token and the time-out.
    RealStreamParam ServerSource(RealStreamSrc kind, std::string url, std::string user, std::string password) const;
    /// The URL with the query flags that the streaming servers expect.
    std::string WithQueryFlags(std::string url) const;

    // ---- StreamPath: recorded starts and stops ----
public:
    /// The player takes its own stream again with `external` false. RecordedStart.h tells how a start is made.
    [[nodiscard]] int PlayBackEx(bool external, const QVBackStreamParam& request,
                                 const StreamOperateParam& operate = {});
    /// The older start, for KLS alone.
    [[nodiscard]] int PlayBack(const QVPlayBackParam& request);
    [[nodiscard]] int StartStream(const QVStreamParam& request);
    [[nodiscard]] int StopPlayBack();

private:
    /// Closes the running stream, and readies player, decoder and pool for the new one. False when the pool holds all
    /// that is asked for: it then plays out, and no source is to be opened.
    bool PrepareRecorded(RecordedStart& start) QV_REQUIRES(m_control);
    void FillSourceParam(TakeStreamParam& param, const RecordedStart& start);
    DeviceTakeStreamParam DeviceSourceParam(const RecordedStart& start, const std::string& user,
                                            const std::string& password);
    KLSTakeStreamParam KlsSourceParam(const RecordedStart& start, const std::string& user, const std::string& password);
    /// The whole of a host's stop. The texts are those of its two statuses.
    [[nodiscard]] int StopRecorded(const char* stoppedText, const char* failedText);

    // Their steps.
    enum class BufferedPart;
    BufferedPart FindBufferedPart(const RecordedStart& start) QV_REQUIRES(m_control);
    void SkipBufferedPart(RecordedStart& start) QV_REQUIRES(m_control);
    void CloseRunningSource(bool clearPool) QV_REQUIRES(m_control);
    void ForgetLastPlayback(const RecordedStart& start) QV_REQUIRES(m_control);
    void EnterRecordedState(RecordedStart& start) QV_REQUIRES(m_control);
    void AimDecoder(const RecordedStart& start) QV_REQUIRES(m_control);
    void SetStartTime(RecordedStart& start) QV_REQUIRES(m_control);
    void SetUpPool(const RecordedStart& start) QV_REQUIRES(m_control);
    template <typename Param>
    Param RangeSourceParam(const RecordedStart& start, const std::string& user, const std::string& password);
    /// False when no stream was open.
    bool CloseRecorded();
    void ResetPlayState() QV_REQUIRES(m_control);

    [[nodiscard]] int RefusePlayBack(const QVPlayBackParam& request) QV_REQUIRES(m_control);
    [[nodiscard]] int RefusePlayBackEx(const QVBackStreamParam& request) QV_REQUIRES(m_control);
    void OpenSourceByMode(const RecordedStart& start, const QVBackStreamParam& request) QV_REQUIRES(m_control);
    [[nodiscard]] int RefuseStartStream(const QVStreamParam& request) QV_REQUIRES(m_control);
    void OpenLiveStream(const QVStreamParam& request) QV_REQUIRES(m_control);
    void OpenRecordedStream(const QVStreamParam& request) QV_REQUIRES(m_control);

    // ---- StreamPath: the gateway, MQC, Kwomo and cloud playbacks ----
public:
    [[nodiscard]] int PlayBackByPXG(const QVPxgBackStreamParam& request);
    [[nodiscard]] int PlayBackByMQC(QVWindow window, const char* json, int length);
    [[nodiscard]] int PlayBackByKwomo(const KwomoPlayBackParam& request);
    [[nodiscard]] int SetTokenParamsKwomo(const char* token);
    [[nodiscard]] int StartCloudPlayBack(const QVBackCloudParam& request);
    [[nodiscard]] int StopCloudPlayBack();

    /// Starts a Dahua stream, live or recorded. -1 when the text has an empty value, and the start is made all the
    /// same.
    [[nodiscard]] int StartPlayGeneral(const char* configJson);

private:
    [[nodiscard]] int ReopenKwomo(const StreamOperateParam& operate, int64_t position) QV_REQUIRES(m_control);
    void OpenKwomoSource(const KwomoPlayBackParam& request, const std::optional<StreamOperateParam>& reTake)
        QV_REQUIRES(m_control);
    [[nodiscard]] int RefuseCloudStart(const QVBackCloudParam& request) QV_REQUIRES(m_control);
    [[nodiscard]] int ReopenCloud(const StreamOperateParam& operate, int64_t position) QV_REQUIRES(m_control);
    void OpenCloudSource(RecordedStart& start, const QVBackCloudParam& request) QV_REQUIRES(m_control);
    CloudTakeStreamParam CloudSourceParam(const RecordedStart& start, const QVBackCloudParam& request);

    // ---- StreamPath: the saved request and its times ----
private:
    void SavePlayParam(QVBackStreamParam request) QV_REQUIRES(m_control);
    void SavePlayParam(QVBackCloudParam request) QV_REQUIRES(m_control);
    void SavePlayParam(KwomoPlayBackParam request) QV_REQUIRES(m_control);
    void ForgetSavedRequest() QV_REQUIRES(m_control);
    void SaveRange(std::string begin, std::string end) QV_REQUIRES(m_control);
    /// The URL, which may be null, without its seek time. Notes what the URL says about seeking.
    std::string StripSeekTime(const char* url);
    void OptimizeCapability(const char* url, int length);

    /// Milliseconds, with the time read in the zone of the host's start, whatever zone its text names. -1 when there is
    /// no time, 0 when it cannot be read.
    int64_t GetUtcTimeT(std::string_view text) const;
    int64_t GetUtcTimeT(const QVTime& time) const;
    /// In the form and the zone of the host's start.
    std::string TimeText(int64_t timeMs) const;
    /// The same, but where the form has no milliseconds, rounded so that a stream from there overlaps the buffer.
    std::string EdgeTimeText(int64_t timeMs, bool reverse) const;
    /// Adds the device's clock error, and writes the text as TimeText does. False leaves it as it was.
    [[nodiscard]] bool TimeAlignment(std::string& text) const;
    /// Adds the device's clock error, unless that leads out of the saved range.
    int64_t TimeCorrection(int64_t timeMs) const QV_REQUIRES(m_control);
    /// The shown picture's time; before the first picture of a start or a seek, the time that was asked for.
    int64_t PlayTime() const;
    /// That of the last picture that the host was told of, drawn or not, which a turn goes on from; else as above.
    int64_t GoOnTime() const;
    int64_t DecoderTimeOrSwitchTime(int64_t (PlayModule::CPlayCtrl::*query)() const) const;
    /// The earlier or the later of two texts; 0 unless both can be read.
    int64_t GetMinOrMaxTime(bool greatest, const std::string& begin, const std::string& end) const;

    /// With its earlier time first.
    TimeRange SavedRange() const QV_REQUIRES(m_control);
    bool HasSavedRange() const QV_REQUIRES(m_control);
    bool IsInOpenStreamTime(int64_t timeMs) const QV_REQUIRES(m_control);
    /// Whether the time lies beyond the saved range, in the direction of play.
    bool IsReturnFinish(bool reverse, int64_t timeMs) const QV_REQUIRES(m_control);
    /// The saved range, in the order that the source takes for this direction.
    TimeRange WholeRange(bool reverse) const QV_REQUIRES(m_control);
    /// What is left of that from a time on, and at least a second. From a time outside it, the whole.
    TimeRange AssemblyTime(bool reverse, int64_t timeMs) const QV_REQUIRES(m_control);

    // ---- StreamPath: intake and decoder feeding ----
private:
    /// Every head, block and mark of a stream comes here. Takes the data lock.
    void DataCallBack(int dataType, const uint8_t* data, uint32_t size, bool reverse, int streamId,
                      BlockOrigin origin = BlockOrigin::Source);
    /// The same once the data lock is held.
    void TakeInBlock(int dataType, const uint8_t* data, uint32_t size, bool reverse, int streamId, BlockOrigin origin)
        QV_REQUIRES(m_mtxData);
    /// Gives one block to the decoder; a head may start it anew. Takes the feed lock, but not for a head that does not.
    void DoDecodeProgress(int dataType, const uint8_t* data, uint32_t size, int streamId);

    // The intake's steps. Those that answer a bool say whether the block goes on.
    struct Block;
    void DumpBlock(const Block& block);
    bool IsUnwanted(const Block& block) const;
    bool AdmitBlock(const Block& block);
    bool AdmitHead(const Block& block);
    bool AdmitData(const Block& block);
    void OnNewStreamMark();
    void OnEndMark(const Block& block);
    void BeginNewStream();
    void PrepareNewStream(bool clearBuffers);
    void ClearStreamBuffers();
    /// Has the decoder go on from the fetched picture, where the event's actions say so.
    void GoOnFromFetched(const SeekActions& actions);
    /// The seek's one way to change: the event goes through JudgeSeek under the state's lock.
    SeekActions ChangeSeek(const SeekEvent& event);
    SeekActions ChangeSeek(SeekEventKind kind) { return ChangeSeek(SeekEvent{kind}); }
    SeekState SeekNow() const { return m_seek.Load(); }
    int SourceSpeed() const { return m_sourceAsk.Get(&SourceAsk::speed); }
    bool SourceSendsKeyFramesOnly() const { return m_sourceAsk.Get(&SourceAsk::keyFramesOnly); }
    /// Who may pause, and the one way back to play: src/PlayerCore/Hold/.
    CHold& Hold() { return m_hold; }
    const CHold& Hold() const { return m_hold; }
    void NoteSourceAbilities(const CStreamHead& head, int streamId);
    void ChooseFluidControl(const CStreamHead& head);
    void RouteBlock(const Block& block);
    void KeepForReplay(const Block& block);
    void CalculateStreamRate(const Block& block) QV_REQUIRES(m_mtxData);
    void CheckDecoderBufferThread(const CCancelToken& token, int streamId);
    /// Before the decoder is emptied without playing out, which the check would take for the stream's end.
    void StopEndCheck();

    // The feeding's steps.
    void FeedEndOfStream(int streamId, std::span<const uint8_t> lastPacket);
    void FeedPoolsLastGop();
    void FeedHead(std::span<const uint8_t> bytes, int streamId);
    bool MayKeepDecoder() const;
    void KeepDecoderForEqualHead(int streamId);
    void KeepHead(const CStreamHead& head);
    void NoteHeadFormats(const CStreamHead& head);
    void RestartDecoder(const CStreamHead& head, int streamId);
    [[nodiscard]] int StartDecoder(PlayModule::CPlayCtrl& control, const CStreamHead& head);
    FRAMIX::PlayStreamParam DecoderStartParam(const PlayCtrlParam& request, const CStreamHead& head) const;
    void ReportFailedDecoderStart(int result, int streamId);

public:
    /// Starts decoding again after the decode process was restarted.
    void DelPlayStreamBase();

    // ---- StreamPath: a recording's silence ----
private:
    /// What a recording's silence is told with.
    static constexpr int kSilentSourceCode = QV_ERR_DEVICE_TIMEOUT;
    /// Each block of a recorded source, on its way in. It starts the watch of a take that has none.
    void NoteSourceBlock();
    /// For the stops, once the source delivers no more. A job that is telling the host ends after it.
    void EndSilenceWatch();
    void WatchSourceSilence(const CCancelToken& token, std::chrono::milliseconds period);
    bool SourceOwesData();

    // ---- StreamPath: flow control and re-takes ----
public:
    [[nodiscard]] int SetReTakeStreamParam(const ReTakeStreamParam& record);

private:
    /// Readies the pool, and with its first use starts the flow-control thread.
    void StartFlowControl();
    void StopFlowControl();
    void MemBufLevel(float level);
    /// Measures the device's clock error on a stream's first two key frames.
    void MemFirstIFrameTime(int64_t timeMs, int gopSeconds, bool deep);
    void RunFlowControl(const CCancelToken& token);
    // What the hold asks of its player.
    const LogContext& HoldLog() const override { return m_stLogInfo; }
    bool AskTakeStream(bool pause, int& code) override;
    bool WhilePlaying(const std::function<void()>& step) override;
    bool FlowOwesPlay() override QV_REQUIRES(m_control);
    void GiveUpSource(int error) override;

    // All from here on needs the control lock.
    void CheckBuffer() QV_REQUIRES(m_control);
    FlowState FlowNow() QV_REQUIRES(m_control);
    void SetTakeCheckBuffer(const FlowOrder& order) QV_REQUIRES(m_control);
    /// Takes the stream again from the buffer's edge in the direction of play, or ends the play there.
    void TakeStream() QV_REQUIRES(m_control);
    /// Nothing when the buffer reaches as far as the source can give.
    std::optional<int64_t> PositionBeyondBuffer(bool reverse) QV_REQUIRES(m_control);
    /// The start of the pool's outermost GOP in that direction; 0 when it is empty.
    int64_t BufferEdge(bool reverse) const QV_REQUIRES(m_control);
    /// Takes nothing more from the source. What it has given stays in the pool.
    void CutSource() QV_REQUIRES(m_control);
    void WaitForBlockInHand() QV_REQUIRES(m_control);
    /// Sends the end mark in place of the source, which is cut.
    void EndAtBufferEdge(bool reverse, int streamId) QV_REQUIRES(m_control);

    bool CanServeFromPool() const QV_REQUIRES(m_control);
    /// Frees a delivery that is blocked in the decoder, as must be done before the pool is cleared or stopped.
    void ReleaseDelivery();
    /// Empties the decoder and holds the pool's output, until ServeFromShownPicture.
    void ParkOutput() QV_REQUIRES(m_control);
    void ServeFromShownPicture() QV_REQUIRES(m_control);
    void ResendStreamSameDirection() QV_REQUIRES(m_control);

    /// Cuts the source, empties pool and decoder, and notes the play time in m_tSwitchTime. The decoder then discards
    /// its input until a new stream, an EndAtBufferEdge or an AcceptPresentStream.
    void DropBufferedVideo() QV_REQUIRES(m_control);
    /// Makes the next head or new-stream mark clear the buffers. Answers whether the next head cleared before, for a
    /// caller that puts that back.
    bool AwaitClear() QV_REQUIRES(m_control);
    bool IsClearAwaited() const;
    /// Drops what the running source sends until its new-stream mark; if that may stay away, for a while at most.
    void AwaitNewPosition(bool markMayStayAway) QV_REQUIRES(m_control);
    /// Goes on with whatever the source sends next.
    void AcceptPresentStream() QV_REQUIRES(m_control);

    /// QV_OK if the source can be asked for another position, and with `reverse` for a backward stream.
    [[nodiscard]] int RefuseReTake(const char* name, bool reverse) QV_REQUIRES(m_control);
    /// Asks for the stream from another position. With bIsClearBuf it follows a DropBufferedVideo, else a CutSource.
    [[nodiscard]] int RefetchStream(const StreamOperateParam& operate) QV_REQUIRES(m_control);
    [[nodiscard]] int MoveRunningSource(const StreamOperateParam& operate) QV_REQUIRES(m_control);
    [[nodiscard]] int ReopenStream(const StreamOperateParam& operate) QV_REQUIRES(m_control);
    [[nodiscard]] int ReopenByMode(StreamOperateParam operate, int64_t position) QV_REQUIRES(m_control);
    void ApplyReTakeStreamParam() QV_REQUIRES(m_control);

    // ---- StreamPath: the watermark ----
private:
    /// False for a setting that is refused, or that clears the watermark.
    [[nodiscard]] bool ConfigureWatermark(const Json::Value& general);
    bool WantsWatermark() const;
    /// Where the blocks of both kinds of source meet. They go on to the intake, as they are or through the converter.
    void TakeBlock(int dataType, const uint8_t* data, uint32_t size, bool reverse, int streamId);
    /// Takes the block through the converter under the watermark lock. False for one that goes on to the intake as it
    /// is.
    bool ConvertBlock(int dataType, const uint8_t* data, uint32_t size, bool reverse, int streamId);
    /// For the stops, once the source delivers no more.
    void CloseTransSession();

    // These need the watermark lock.
    void ChooseRoad(int dataType, std::span<const uint8_t>& bytes) QV_REQUIRES(m_mtxWatermark);
    /// False for a block that the converter has no use for, which must go to the intake as it is.
    bool KasmorphOper(int dataType, std::span<const uint8_t> bytes) QV_REQUIRES(m_mtxWatermark);
    [[nodiscard]] bool OpenTransSession() QV_REQUIRES(m_mtxWatermark);
    void pTransFormDataCallBack(const KASMO_OUTPUT& output) QV_REQUIRES(m_mtxWatermark);
    void PassOn(int dataType, std::span<const uint8_t> bytes) QV_REQUIRES(m_mtxWatermark);
    /// Builds the OSD buffer for the present setting, and gives it to the session. A size of 0 is not known yet.
    void ConstructOsdBuf(uint32_t width, uint32_t height) QV_REQUIRES(m_mtxWatermark);

    // ---- StreamPath: instant replay, clips and files ----
public:
    [[nodiscard]] int SetInstantEnable(int instantType, bool enable);
    void SetInstantBufferSize(int kilobytes);
    [[nodiscard]] int SetStreamLimitSpeed(int mode);
    void SetStreamBufferSize(int size);
    void SetStreamBufferPath(const std::string& folder);

    // A start that cannot open or write its file answers the system's error number.
    [[nodiscard]] int StartInstant(bool again);
    [[nodiscard]] int StopInstant();
    [[nodiscard]] int StartPlayFile(QVWindow window, const std::string& path, const std::string& key, bool again);
    [[nodiscard]] int StopPlayFile();
    /// These are ms from the file's first frame. Without a file the first is 0, and the next two are -1.
    int64_t GetBegTime();
    int64_t GetFileTime();
    int64_t GetPlayedTime();
    [[nodiscard]] bool SetPlayedTimeEx(unsigned time);

    [[nodiscard]] int StartClips(InstantReplay::ClipsParam request);
    void StopClips();
    bool IsClips();
    std::string GetLastClipVideoFilePath();
    /// Takes a QVClipOutput.
    void SetDataCallBack(int type, ClipDataCallBack function, void* user);
    [[nodiscard]] int DownLoadFile(const InstantReplay::DownLoadFileParam& request, std::string& path);

private:
    InstantReplay::BufferSettings InstantSettings();
    void InitInstantBuffer();
    void ResizeInstantBuffer(int bytes, int seconds);
    void KeepInstantHead(const CStreamHead& head);
    void ClearInstantBuffer();

    /// While it does, the control and display calls go to the file player.
    bool PlaysFile() const { return playFile_status != PlayFileStatus::None; }
    InstantReplay::CFilePlayer& FilePlayer() const;
    PlayModuleFile::FileStart FileStartIn(QVWindow window) const;
    QVWindow PlayWindow() const { return playctrl_param_object.Get(&PlayCtrlParam::m_hPlayWnd); }
    void TakeWindowFromStream();
    [[nodiscard]] int GiveWindowToStream();
    [[nodiscard]] int RestartDahuaDecoder();
    void EndFilePlay();
    void LeavePlayFlagToStream();

    bool ConvertsToMp4() const;
    /// For a stop, once m_bPlay is clear: finishes the clip with all that it has, and forgets the host's callback.
    void EndClipsOfStream();

    // ---- PlaybackControl: speed, pause and steps ----
public:
    /// `external`, here and below, says that the host is asking.
    [[nodiscard]] int Pause(bool external, bool pause);
    [[nodiscard]] int Slow();
    [[nodiscard]] int Fast();
    [[nodiscard]] int Normal();
    /// Answers the speed that took effect, and 0 when none did. A failure's code goes to `error`.
    int SetSpeed(int speed, int decodeType, int throwFrame, int& error);
    /// The speed, or QV_ERR_NOT_PLAYING.
    int GetPlaySpeed();
    /// Takes a QVFrameState and a QVFrameExit.
    [[nodiscard]] int Frame(bool forward, int state, int mode);

private:
    /// Answers whether the source has taken the pause.
    bool SourceFollowsPause(bool pause);
    int PauseDecoder(bool pause, bool sourceFollows);
    [[nodiscard]] int StepSpeed(const char* name, int step);
    int SetSpeedInCallback(int speed, int decodeType, int throwFrame, int& error);
    /// The decode type to go with the speed, or none where the request is out of range.
    std::optional<int> DecodeTypeForSpeed(int speed, int decodeType, int throwFrame, int& error);
    [[nodiscard]] int SetStreamAndDecoderSpeed(int speed, int decodeType, int throwFrame, int& error)
        QV_REQUIRES(m_control);
    /// The decoder's present speed, where `speed` would change it.
    std::optional<int> SpeedToChange(int speed, int& error);
    /// Answers `actual`, and takes the decoder's `refusal` as the error.
    int ConcludeSpeed(int speed, int actual, int refusal, int& error);
    bool PoolServesSpeeds() const;
    bool ReTakesForSpeed(int current, int speed) const;
    int SetFileSpeed(int speed, int& error);
    [[nodiscard]] int ReTakeAtSpeed(int speed) QV_REQUIRES(m_control);
    void SetSreamSpeed(int speed) QV_REQUIRES(m_control);
    /// Cloud and Rivlet sources, which are taken anew for a speed.
    bool LearnsSpeedByMode() const;
    /// Tells a source that changes its speed in its stream, unless the pool serves the speed.
    void TellSourceSpeed(int speed);
    /// Lets the pool send key frames only, if it is to at the present speed, or at `speed`.
    void ChoosePoolFrames(bool stepping);
    void ChoosePoolFrames(bool stepping, int speed);
    bool IsSkippingFrames();
    /// The speed of the recording's decoder; QV_ERR_NOT_PLAYING before it plays, and QV_ERR_NO_DECODER on a live
    /// player, which has none.
    int GetCurrentSpeed();
    /// The speed to ask of a new source.
    int GetCurTaskSpeed();
    int AdaptDecodeType(int decodeType, int speed) const;

    [[nodiscard]] int FrameEx(bool external, bool forward, int state, int mode);
    [[nodiscard]] int RefuseStep(bool reverse) QV_REQUIRES(m_control);
    [[nodiscard]] int PrepareStep(bool reverse, bool& rerouted) QV_REQUIRES(m_control);
    StreamOperateParam StepModeChange(int playMode, int speedBefore) const QV_REQUIRES(m_control);
    void HoldForStep() QV_REQUIRES(m_control);
    [[nodiscard]] int StepUntilMoved();
    [[nodiscard]] int LeaveFrameMode(bool external, int mode) QV_REQUIRES(m_control);
    /// Plays on from frame mode, at the speed from before it.
    [[nodiscard]] int ResumeFromSteps(int speedBefore) QV_REQUIRES(m_control);

    [[nodiscard]] int StepFile(bool forward, int state);
    /// Whether nothing can turn the stream for a backward step, so that the instant buffer has to serve it.
    bool StepsBackByReplay() const;
    /// One step of that replay, which the first step starts.
    [[nodiscard]] int FrameBack(bool forward) QV_REQUIRES(m_control);
    [[nodiscard]] int StartFrameBackReplay() QV_REQUIRES(m_control);
    /// Tells the end that a step back has met at the first picture of the replay.
    void TellReplayBegin();
    /// Gives the window back to the stream, which is then in frame mode. Does nothing without such a replay.
    void EndFrameBackReplay();

    // ---- PlaybackControl: queries and decoder settings ----
public:
    bool GetPauseStatus();
    bool GetFrameStatus();
    bool isReversePlay() const { return m_hold.Now().m_bReverseStatus; }
    /// The bytes that the decoder has not shown yet.
    int GetRemainBuffer();
    /// What the decoder answers, or a code.
    int GetPlayedTimeEx();

    void StartUnDecode() { m_bIsDecode = false; }
    void StopUnDecode() { m_bIsDecode = true; }
    bool IsDecode() const { return m_bIsDecode; }

    [[nodiscard]] bool RefreshPlay();
    [[nodiscard]] bool ThrowBFrame(unsigned count);
    [[nodiscard]] int SetDecodeFrameType(int type);
    [[nodiscard]] int SetDecoderBuffer(int size);
    void SetGlobalRtspTimeout(int seconds);
    void SetErrTimeChange(int tolerance);
    [[nodiscard]] int ForceIFrame();
    [[nodiscard]] int SetSupplementaryTimeZone(int zone);
    [[nodiscard]] int GetSupplementaryTimeZone(int* zone);

private:
    bool IsPause();
    bool IsFrame();
    bool FollowsGroup() const;
    /// Whether the decoder plays. If not, the operation's refusal is logged.
    bool IsPlayingFor(const char* name) const;
    [[nodiscard]] int RefuseLive(const char* name) const;
    [[nodiscard]] int RefuseUnlessOwnFormat(const char* name) const;

    // ---- PlaybackControl: seeks and modes ----
public:
    [[nodiscard]] int SeekByTime(const QVTime& begin, const QVTime* end);
    /// A `url` that begins with "rtsp:" replaces the saved one.
    [[nodiscard]] int SeekByTimeV40(bool external, const std::string& time, const std::string& url = {});
    [[nodiscard]] int SetExtractFrame(int extractFrame, const char* time, int extractType);
    /// Takes a QVPlayMode, and the speed for the source.
    [[nodiscard]] int ChangeModeV20(int mode, int speed);
    /// Turns the decoder alone, and ends pause and frame mode.
    [[nodiscard]] int ReversePlay(bool external, bool reverse);

private:
    // A refusal is QV_OK when the operation may go ahead. They all come before it changes anything.
    [[nodiscard]] int RefuseMove(const char* name) QV_REQUIRES(m_control);
    [[nodiscard]] int RefuseReverse(const char* name, int streamMode) const QV_REQUIRES(m_control);
    /// The same where the source itself would have to run backward.
    [[nodiscard]] int RefuseReverseSource(const char* name, int streamMode) const QV_REQUIRES(m_control);
    [[nodiscard]] int RefuseTurn(const char* name, bool reverse) QV_REQUIRES(m_control);
    [[nodiscard]] int KeepDirectionInCallback(bool external);
    /// Ends the host's pause and frame mode, in the direction given.
    void EndHostHold(bool reverse);
    /// Has the decoder play in the direction, and answers for ReversePlay.
    [[nodiscard]] int TurnPlayCtrl(bool reverse);

    // These need the control lock.
    /// A seek goes on in the host's direction, and in the hold that there is.
    void SeekInHostsDirection() QV_REQUIRES(m_control);
    [[nodiscard]] int SeekByTimeEx(const std::string& time, int streamId) QV_REQUIRES(m_control);
    bool PoolServesTurn() const QV_REQUIRES(m_control);
    bool SourceDropsFramesAt(int speed) const QV_REQUIRES(m_control);
    /// The turn itself, after RefuseTurn: out of the pool if it can serve it, else by a re-take from the play time.
    [[nodiscard]] int ChangeModeV20Ex(StreamOperateParam change, bool forStep) QV_REQUIRES(m_control);
    void TurnDecoder(bool reverse, bool precise, bool forStep) QV_REQUIRES(m_control);
    void TurnDecoderAndPool(bool reverse) QV_REQUIRES(m_control);
    /// Has an optimised source send other frames from the play time on, for steps or after them.
    [[nodiscard]] int SmootchSwitchChangeMode(StreamOperateParam change, bool fluid) QV_REQUIRES(m_control);
    /// Has the running source change its mode at a time, and awaits its new-stream mark.
    [[nodiscard]] int ChangeMode(StreamOperateParam change) QV_REQUIRES(m_control);
    [[nodiscard]] int SetSourceMode(const StreamOperateParam& change) QV_REQUIRES(m_control);

    // ---- PlaybackControl: sync groups ----
public:
    /// With `align`, the player first takes over the group's speed, pause and frame mode.
    [[nodiscard]] int AddToSyncGroup(int group, bool align);
    [[nodiscard]] int QuitSyncGroup();
    bool IsInSyncGroup();

    // For all members of a group. Each member's failure is told to its host as a status.
    [[nodiscard]] static int Sync_SeekByTimeV40(int group, const std::string& time, const std::string& url);
    [[nodiscard]] static int Sync_ChangeModeV20(int group, int mode, int speed);
    [[nodiscard]] static int Sync_GetPictureDataV20(int group, const GetPictureParamV20& request,
                                                    const std::string& url);
    [[nodiscard]] static int Sync_FrameEx(int group, bool forward, int state, int mode);
    [[nodiscard]] static int Sync_Pause(int group, bool pause);
    /// Answers the change of speed, or QV_ERR_PARAMS.
    static int Sync_SetSpeed(int group, int speed, int decodeType, int throwFrame);
    [[nodiscard]] static int SetSyncPlayConfig(int group, int type, bool on);

private:
    /// The one play control that can be in a group.
    PlayModule::CPlayCtrl& GroupCtrl() const;
    struct GroupPace;
    static std::optional<GroupPace> PaceOfGroup(int group);
    void TakeOverPace(const GroupPace& pace);
    [[nodiscard]] int JoinGroup(int group);
    /// Playing or not. A stop does this before it takes the control lock.
    [[nodiscard]] int LeaveSyncGroup();

    // These need the sync-group lock.
    static std::vector<CPlayerManager*> MembersOf(int group) QV_REQUIRES(s_mtxSyncGroup);
    static void PostToGroup(int group, SyncGroupCommand kind, const std::function<int(CPlayerManager&)>& command)
        QV_REQUIRES(s_mtxSyncGroup);
    static void WaitForGroup(int group) QV_REQUIRES(s_mtxSyncGroup);

    // These run on the member's sync thread.
    [[nodiscard]] int SeekWithGroup(const std::string& time, const std::string& url);
    [[nodiscard]] int ChangeModeWithGroup(int mode, int speed);
    [[nodiscard]] int SetSpeedWithGroup(int speed, int decodeType);
    /// Ends a command for which the group's decoders were told to expect new data, and answers `result`.
    [[nodiscard]] int AfterRebase(int result);

    // ---- Display: regions, sound, overlays, fisheye and snapshots ----
    // These go to what shows the picture: the play control, or the file player during a replay or a local file.
public:
    /// The three times are -1 when there is none: the shown picture's in seconds and in ms, and the last live block's.
    int GetOSDTime();
    int64_t GetOSDTimeEx();
    int64_t GetStreamTime();
    [[nodiscard]] int GetPictureSize(unsigned& width, unsigned& height);
    [[nodiscard]] int GetFrameRate(unsigned& frameRate);
    /// Each of the three answers the format, or QV_ERR_NOT_PLAYING.
    unsigned GetVideoFormat();
    unsigned GetSystemFormat();
    unsigned GetAudioFormat();
    [[nodiscard]] int GetDecodeOrDisplayMode(uint32_t& decodeType, uint32_t& displayType);
    [[nodiscard]] int SetDecodeEngine(int engine);
    [[nodiscard]] int SetDecodeThreadNum(int threads);
    static void DecodeErrorCode(int code, int& type, int& number);

    [[nodiscard]] int SetDisplayRegion(float left, float top, float right, float bottom);
    [[nodiscard]] int SetDisplayRegionEx(int region, float left, float top, float right, float bottom, QVWindow window,
                                         int enable);
    [[nodiscard]] int SetRotate(int region, int rotation);
    [[nodiscard]] int SetColorParam(const COLOR_PARAM& color);
    [[nodiscard]] int EnterDigitalZoom(QVWindow window, bool outline);
    [[nodiscard]] int LeaveDigtalZoom();
    [[nodiscard]] int RegisterDrawFun(bool cancel, bool zoomOutline);
    [[nodiscard]] int SetRenderDrawMode(int mode);
    [[nodiscard]] int SetDisplayLostFrames(int mode, int frameRate, int enable);
    [[nodiscard]] int SetSmallEagleEyeMode(int mode);
    [[nodiscard]] int SetSmallEagleEyeRotate(const SRTRANSFERPARAM& param);

    [[nodiscard]] int OpenSound(bool share);
    void CloseSound();
    bool IsOpenSound();
    [[nodiscard]] int SetVolume(uint16_t volume);
    /// The volume, or -1.
    int GetVolume();

    [[nodiscard]] int SetRegion(unsigned region, const std::string& xml);
    [[nodiscard]] int DrawGraph(unsigned region, int& id, const std::string& xml);
    [[nodiscard]] int ModGraph(unsigned region, int id, const std::string& xml, bool keep);
    /// The count, or -1.
    int GetGraphNum(unsigned region);
    [[nodiscard]] int OpenRenderPrivateData(int type);
    [[nodiscard]] int CloseRenderPrivateData(int type);
    [[nodiscard]] int RenderPrivateData(int type, bool show);
    [[nodiscard]] int RenderPrivateDataEx(int type, int subType, bool show);
    [[nodiscard]] bool OpenPOS();
    [[nodiscard]] bool ClosePOS();

    [[nodiscard]] int SetVideoEnhance(int module, bool enable);
    [[nodiscard]] int SetEnhanceParamConfig(const VIE_MODULE_PARAM& param);
    [[nodiscard]] int SetPanoramaDisplayMode(int mode);
    [[nodiscard]] int GetPanoramaViewParam(int type, float& value);
    [[nodiscard]] int SetPanoramaViewParam(int type, float value);

    /// `path` becomes that of the last file saved.
    [[nodiscard]] int Snapshot(FRAMIX::SnapshotParam request, std::string& path);
    [[nodiscard]] int Snapshot_V20(const char* requestJson, std::string& path);

    // Fisheye calls always go to the play control, whether or not it plays. Those with checks of their own have a
    // method; the others are forwarded as they stand.
    [[nodiscard]] int FishEye(const DecoderOperation& operation);
    /// The new view's sub-port, which is below QV_ERR_FIRST, or a code.
    [[nodiscard]] int FishEyeSetParam(int correctType, int placeType, QVWindow window, int decodeType);
    [[nodiscard]] int FishEyeSetViewParam(unsigned port, int type, float value);
    [[nodiscard]] int FishEyeSetDisplayRegion(unsigned port, unsigned type, unsigned region, const QVRect& rect,
                                              QVWindow window, int enable);

private:
    // The shape of a display call, which Display/DisplayCall.h defines. An operation takes what shows the picture,
    // and `name` and `line` are what the log gives as the caller.
    template <typename Operation>
    auto AskShown(Operation operation);
    template <typename Operation>
    auto TellShownAndStream(Operation operation);
    template <typename Operation>
    [[nodiscard]] int CallShown(Operation operation, const char* name = __builtin_FUNCTION(),
                                int line = __builtin_LINE());
    template <typename Operation>
    [[nodiscard]] int CallFishEye(Operation operation, const char* name = __builtin_FUNCTION(),
                                  int line = __builtin_LINE());
    /// m_bPlay; if it is clear, `refusal` is logged after the name.
    bool CheckPlaying(const char* refusal = kPlayStatusRefusal, const char* name = __builtin_FUNCTION(),
                      int line = __builtin_LINE()) const;
    /// Logs `result` as a success or a failure, with further values after the handle, and answers it.
    int Conclude(int result, const std::string& values = "", const DisplayWording& wording = {},
                 const char* name = __builtin_FUNCTION(), int line = __builtin_LINE()) const;
    [[nodiscard]] int SwitchPrivateData(int type, bool open, const char* name);
    [[nodiscard]] bool SwitchPOS(bool open, const char* name);
    [[nodiscard]] int CallPanorama(CNamedCall& call, const char* name);
    [[nodiscard]] int Capture(FRAMIX::SnapshotParam request, std::string& path);

    // ---- Display: picture fetching ----
public:
    [[nodiscard]] int StartPicture(int64_t loginId, StartPictureParam request);
    [[nodiscard]] int StopPicture(int dataType);
    [[nodiscard]] int GetPictureData(const GetPictureParam& request, std::span<char> buffer, uint32_t& dataSize);
    /// A drag needs no buffer and no `dataSize`, and may write its choice into the request's dwIntervalTime.
    [[nodiscard]] int GetPictureDataV20(GetPictureParamV20& request, std::span<char> buffer, uint32_t* dataSize);

private:
    bool IsDragging() const { return m_seek.Get(&SeekState::isDragging); }
    [[nodiscard]] int Drag(GetPictureParamV20& hostsRequest, std::span<char> buffer, uint32_t& size);
    bool ChoosePictureMode(GetPictureParamV20& request) const;
    [[nodiscard]] int EnterDrag(bool pictureMode, bool exact);
    [[nodiscard]] int ShowSinglePicture(std::span<const char> bytes);
    [[nodiscard]] int ReleaseDrag(const std::string& time);

    // These need the control lock.
    void ParkForDrag() QV_REQUIRES(m_control);
    /// Shows the key frame, or with a time the last frame at or before it.
    void ShowFetched(std::span<const char> bytes, std::optional<int64_t> exactTimeMs) QV_REQUIRES(m_control);
    /// If a drag is under way, leaves things as DropBufferedVideo does.
    void EndDrag() QV_REQUIRES(m_control);
    void ReleaseSourceFromDrag() QV_REQUIRES(m_control);
    /// Ends the drag, and plays whatever the source sends next.
    void AbandonDrag() QV_REQUIRES(m_control);

    // ---- The parts that the player is made of ----
private:
    const int play_type;
    LogContext m_stLogInfo;
    std::array<DecoderCallbacks, 2> m_decoderCallbacks{{{m_control}, {m_control}}}; ///< For each device type.

    // None of these pointers changes while the player lives.
    const std::unique_ptr<CVpConfig> m_pStreamDump;
    const std::unique_ptr<BufferPool::CMemBufPool> m_memBufPool;
    const std::array<std::unique_ptr<PlayModule::CPlayCtrl>, 4> m_playCtrls;
    const std::unique_ptr<PreviewLogical::CRealStreamWrapper> m_pRealStream; ///< Null in a playback player.
    const std::unique_ptr<PlaybackLogical::CTakeStream> m_pTakeStream;       ///< Null in a live player.
    const std::unique_ptr<InstantReplay::CInstantManager> playfile_manager;
};

} // namespace QuorvidPluginManager
