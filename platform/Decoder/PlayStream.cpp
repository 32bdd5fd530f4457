/*
 * Plays a live or recorded stream whose bytes the host pushes in. `StartPlayStream` turns the
 * parameters into a `PlaySetup`, starts the engine and wraps the new playback in a `CStreamInput`,
 * which then takes the data. Calls that act on the running playback go through `WithPlayback` and
 * refuse while stopped, whereas settings made through `Engine().Configure` are also taken before a
 * start. States travel through one queue to the callback, and `Stop` empties it. The input and the
 * sync group each have a mutex of their own, since feeding, control and grouping may come from
 * different threads.
 */
#include "Decoder/PlayStream.h"

#include "Decoder/Engine/Engine.h"
#include "Decoder/Engine/SyncGroup.h"
#include "Decoder/Input/StreamInput.h"
#include "Decoder/Render/Screen.h"
#include "Runtime/Mutex.h"

#include <utility>

namespace FRAMIX
{
namespace
{

// Bounds in bytes for the buffer that the host asks for: a wish of 10000 becomes 51200, and one
// above 64 MiB becomes 64 MiB.
constexpr size_t kMinInputCapacity = 51200;
constexpr size_t kMaxInputCapacity = 64 << 20;
constexpr size_t kMinLookAhead = 2;
constexpr size_t kMaxLookAhead = 16;

/// The end of such a stream is polled by its player.
constexpr int kDahuaDeviceType = 1;

constexpr const char* kTimeZoneName = "supplementary time zone";
constexpr const char* kPosName = "POS";

/// Nothing for a time that hides nothing: 0, and whatever no frame can have.
std::optional<int64_t> ToStartMs(int64_t seconds)
{
    constexpr int64_t kMsPerSecond = 1000;
    constexpr int64_t kEndOfTime = 253402300800; // The year 10000.
    // 1700000000 s become 1700000000000 ms. The upper bound also keeps the product far from
    // overflowing.
    return seconds > 0 && seconds < kEndOfTime ? std::optional(seconds * kMsPerSecond) : std::nullopt;
}

PlaySetup ToSetup(const PlayStreamParam& param, CStateQueue& states)
{
    // Reverse play and the start time count for recorded streams alone. A live stream begins
    // forward and without a gate, whatever the parameters say.
    const bool isRecorded = param.kind == StreamKind::Recorded;
    return {.kind = param.kind,
            .direction = isRecorded && param.bReversePlay ? Direction::Backward : Direction::Forward,
            .gate = {.fromMs = isRecorded ? ToStartMs(param.startTime) : std::nullopt},
            .inputCapacity = std::clamp<size_t>(param.decodedBufSize, kMinInputCapacity, kMaxInputCapacity),
            .decodeThreads = param.decodeThreads,
            .ending = param.deviceType == kDahuaDeviceType ? Ending::Silent : Ending::Raised,
            .logInfo = param.logInfo,
            .raise = [&states](int state, int code, std::string text, StateMode mode) {
                // The queue is held by reference, so the playback has to be stopped before the
                // player's members are destroyed.
                states.Post(state, code, std::move(text), mode);
            }};
}

/// Answers false for a setting or a value that is not known.
[[nodiscard]] bool Stretch(CPlayback& playback, int setting, int value, int& answer)
{
    // A known setting with a value outside its range fails its condition and falls through to the
    // last branch: `kStretchShowBeforePause` with 2 answers false and changes nothing.
    const bool isFlag = value == 0 || value == 1;
    if (setting == kStretchSwitchMode && (value == kSwitchPrecise || value == kSwitchStartOver))
    {
        playback.GoOnFromShown(value == kSwitchPrecise);
    }
    else if (setting == kStretchQuerySkipping)
    {
        // The one branch that writes `answer`. For the other settings the caller's value stays as
        // it was.
        answer = playback.IsSkippingFrames() ? 1 : 0;
    }
    else if (setting == kStretchPlayFromCurrent)
    {
        playback.GoOnFromShown(true);
    }
    else if (setting == kStretchShowBeforePause && isFlag)
    {
        playback.ShowBeforePause(value == 1);
    }
    else if (setting == kStretchDrag && isFlag)
    {
        playback.SetDragging(value == kDragBegin);
    }
    else if (setting == kStretchStreamId)
    {
        playback.Intake().SetStreamId(value);
    }
    else
    {
        return false;
    }
    return true;
}

} // namespace

CPlayStream::CPlayStream(CPlayStateCallBack* callback, bool raiseStates)
    : m_pStates(std::make_unique<CStateQueue>([callback](int state, int code, std::string text, StateMode mode) {
          callback->PlayStateCallBack(state, code, std::move(text), mode);
      }))
{
    // A closed queue serves both cases: states can still be posted, but the callback is not
    // reached, which matters when it is null.
    if (callback == nullptr || !raiseStates)
    {
        m_pStates->Close();
    }
}

CPlayStream::~CPlayStream()
{
    // The queue closes first, so that no state is raised to the host during the teardown. The
    // group is left before the stop, since it was given this engine and must not command it any
    // longer.
    DelMessageFromMap();
    static_cast<void>(QuitSyncGroup()); // It cannot fail.
    Stop();
}

bool CPlayStream::StartPlayStream(const PlayStreamParam& param)
{
    Stop();
    // A negative count becomes 0, for which `SetDisplayBuf` chooses the default look-ahead.
    static_cast<void>(SetDisplayBuf(static_cast<unsigned>(std::max(param.displayBufFrames, 0)))); // It takes any count.

    std::shared_ptr<CPlayback> playback;
    if (!Check(Engine().Start(ToSetup(param, *m_pStates), param.window, param.fontPath, playback)))
    {
        return false;
    }
    // Raised before the input exists, so that it comes ahead of the states that the stream's own
    // data brings.
    playback->Raise(kStateStarted);
    if (param.gpuDecode)
    {
        playback->Raise(kStateSoftwareDecoding);
    }

    // A null head gives an empty view, even if `headSize` is not 0.
    const Container::ByteView head(reinterpret_cast<const uint8_t*>(param.head), param.head ? param.headSize : 0);
    // From here on `InputStreamData` finds an input. It is set last, so that no data arrives
    // before the start is complete.
    SetInput(std::make_shared<CStreamInput>(std::move(playback), head, ToStartMs(param.startTime).value_or(0)));
    return true;
}

void CPlayStream::Stop()
{
    // The input goes first, so that new data is refused while the engine stops. A call that has
    // already fetched it keeps it alive until it returns.
    SetInput(nullptr);
    m_pStates->Drop();
    Engine().Stop();
    m_pStates->Drop(); // Those that came while it was stopping.
}

void CPlayStream::DelPlayStreamBase()
{
    Stop();
}

void CPlayStream::DelMessageFromMap()
{
    // Nothing here opens the queue again, so the callback stays silent even if the player is
    // started once more.
    m_pStates->Close();
}

bool CPlayStream::InputStreamData(const unsigned char* data, uint32_t size)
{
    const std::shared_ptr<CStreamInput> input = Input();
    if (!input)
    {
        return Refuse(kErrorNotStarted);
    }
    // The end mark comes in place of a size and needs no data, so null is refused only for real
    // input.
    if (size != kEndMark && data == nullptr)
    {
        return Refuse(kErrorParameter);
    }
    // Both ways answer a bool, and false from either becomes `kErrorInputRefused`. Being stopped
    // and passing null have codes of their own above.
    return (size == kEndMark ? input->End() : input->Feed({data, size})) || Refuse(kErrorInputRefused);
}

bool CPlayStream::OfferStreamData(const unsigned char* data, uint32_t size)
{
    const std::shared_ptr<CStreamInput> input = Input();
    // Here one code stands for all refusals: stopped, null data, or an input that does not take
    // the bytes. The size is passed on as a length, so the end has to be told through
    // `InputStreamData`.
    return (input && data != nullptr && input->Offer({data, size})) || Refuse(kErrorInputRefused);
}

void CPlayStream::ClearBuf(int /*type*/)
{
    WithPlaybackIfAny(&CPlayback::ClearAndPreRoll);
}

void CPlayStream::RefusedInput(bool refuse)
{
    // This valve is separate from the one that `SetThrowErrStreamFlag` sets, so the two are
    // switched independently.
    WithPlaybackIfAny([&](CPlayback& playback) { playback.Intake().SetValve(CIntake::Valve::Refusal, refuse); });
}

void CPlayStream::SetThrowErrStreamFlag(int flag)
{
    // Any value other than `kThrowInput` switches the throwing off.
    const bool throws = flag == kThrowInput;
    WithPlaybackIfAny([&](CPlayback& playback) { playback.Intake().SetValve(CIntake::Valve::ThrowFlag, throws); });
}

uint64_t CPlayStream::GetRemainBuffer() const
{
    const std::shared_ptr<CPlayback> playback = Engine().Playback();
    return playback ? playback->Intake().UnplayedBytes() : 0;
}

std::optional<uint64_t> CPlayStream::GetPlayedOutStates() const
{
    const std::shared_ptr<CPlayback> playback = Engine().Playback();
    // Being stopped counts as played out. While pictures are still to come there is no count, and
    // afterwards the host can pass the count to `HasRaisedStates` to learn whether its states have
    // been dealt with.
    if (playback && !playback->IsPlayedOut())
    {
        return std::nullopt;
    }
    // Counted after the look, so that it holds all that the played pictures have raised.
    return m_pStates->Posted();
}

bool CPlayStream::HasRaisedStates(uint64_t count) const
{
    return m_pStates->HasSettled(count);
}

int CPlayStream::SetStreamStartTime(int type, int64_t time, const std::string& /*zone*/, bool repeatGop)
{
    // The bool results become 1 for done and 0 for a refusal, unlike the calls here that use
    // `ToCode`. The type also decides how `time` is read: `kStartAtSecond` takes seconds and
    // converts them, while `kStartAtPicture` passes the number on as it is. An end time is only
    // stored, and is therefore accepted while stopped.
    switch (type)
    {
    case kStartAtSecond:
        return WithPlayback([&](CPlayback& playback) { playback.StartFrom(ToStartMs(time)); });
    case kStartEndTime:
        return Store("end time", time);
    case kStartAtPicture:
        return WithPlayback([&](CPlayback& playback) { playback.StartWith(PictureRequest{time, repeatGop}); });
    case kStartAtKeyFrame:
        return WithPlayback([&](CPlayback& playback) { playback.StartWith(KeyFrameRequest{}); });
    default:
        return Refuse(kErrorParameter);
    }
}

int CPlayStream::SetSpeedTo(int speed, int decodeType, int /*throwFrame*/, int* error)
{
    // The decode type is set inside the function for the playback, so that a refusal while stopped
    // changes neither the type nor the speed.
    const auto set = [&](CPlayback& playback) {
        static_cast<void>(SetDecodeFrameType(decodeType)); // The type has been checked above.
        playback.SetSpeed(speed);
    };
    const bool isValid = speed >= QV_SPEED_MIN && speed <= QV_SPEED_MAX && decodeType >= QV_DECODE_UNCHANGED;
    if (isValid ? WithPlayback(set) : Refuse(kErrorParameter))
    {
        return speed;
    }
    // Written only after a refusal, so a host must not read it after a success.
    if (error != nullptr)
    {
        *error = GetLastError();
    }
    return 0;
}

bool CPlayStream::Normal(bool /*flag*/)
{
    // The speed is set before resuming, so that play goes on at normal speed at once. The
    // direction stays as it is.
    return WithPlayback([](CPlayback& playback) { playback.SetSpeed(QV_SPEED_NORMAL); }) && Pause(false);
}

bool CPlayStream::ReversePlay(bool backward, WindowId /*window*/, int /*mode*/)
{
    // Turned before resuming, so that the first picture after a pause already goes the new way.
    return Turn(backward) && Pause(false);
}

bool CPlayStream::Turn(bool backward)
{
    const Direction direction = backward ? Direction::Backward : Direction::Forward;
    return WithPlayback([&](CPlayback& playback) { playback.Turn(direction); });
}

bool CPlayStream::Pause(bool pause)
{
    return WithPlayback(pause ? &CPlayback::Pause : &CPlayback::Resume);
}

bool CPlayStream::HoldForSteps()
{
    return WithPlayback(&CPlayback::HoldForSteps);
}

bool CPlayStream::Frame()
{
    bool hasMoved = false;
    // There are two refusals: while stopped `WithPlayback` has left its code, and a playback that
    // could not step gets `kErrorNoNextPicture`.
    return WithPlayback([&](CPlayback& playback) { hasMoved = playback.Step(); }) &&
           (hasMoved || Refuse(kErrorNoNextPicture));
}

bool CPlayStream::AwaitPicture(int64_t shownMs, std::chrono::steady_clock::time_point deadline) const
{
    bool isReady = false;
    WithPlaybackIfAny([&](CPlayback& playback) {
        // `kNoTime` says that the caller has seen no picture yet, and is passed on as no time.
        // While stopped the function does not run, and the answer stays false.
        isReady = playback.AwaitPicture(shownMs == kNoTime ? std::nullopt : std::optional(shownMs), deadline);
    });
    return isReady;
}

bool CPlayStream::AwaitRendered(std::chrono::steady_clock::time_point deadline) const
{
    bool isRendered = false;
    WithPlaybackIfAny([&](CPlayback& playback) { isRendered = playback.AwaitRendered(deadline); });
    return isRendered;
}

int CPlayStream::SetStretchPlay(int setting, int value, int& answer)
{
    // Settings up to `kStretchDrawMode` are only stored and work while stopped. Those above act on
    // the playback and need one.
    if (setting <= kStretchDrawMode)
    {
        return ToCode(StoreStretchSetting(setting, value));
    }
    bool isKnown = false;
    // `isKnown` carries the result out of the function, so that an unknown setting gets a
    // parameter error and a stopped player keeps the code from `WithPlayback`.
    return ToCode(WithPlayback([&](CPlayback& playback) { isKnown = Stretch(playback, setting, value, answer); }) &&
                  (isKnown || Refuse(kErrorParameter)));
}

bool CPlayStream::SetDecodeFrameType(int type)
{
    // `QV_DECODE_UNCHANGED` is accepted without touching the settings, and lower values are
    // refused. Each type above it other than `QV_DECODE_KEY_FRAMES` switches back to decoding more
    // than key frames.
    if (type > QV_DECODE_UNCHANGED)
    {
        Engine().Configure([&](PlaySettings& settings) { settings.keyFramesOnly = type == QV_DECODE_KEY_FRAMES; });
    }
    return type >= QV_DECODE_UNCHANGED || Refuse(kErrorParameter);
}

bool CPlayStream::SetDisplayBuf(unsigned count)
{
    // A count of 1 gives a look-ahead of 2, 8 stays 8, and 40 becomes 16. A -1 from the host
    // arrives as 4294967295, and the cast to int makes it negative again, so that it gets the
    // default and not 16.
    Engine().Configure([&](PlaySettings& settings) {
        settings.showsAtOnce = count == kShowAtOnce;
        // Hosts also give 0 and -1, for no wish of their own.
        settings.lookAhead = static_cast<int>(count) > 0 ? std::clamp<size_t>(count, kMinLookAhead, kMaxLookAhead)
                                                         : PlaySettings::kDefaultLookAhead;
    });
    return true;
}

bool CPlayStream::SetDisplayLostFrames(int /*mode*/, int frameRate, int enable)
{
    // The rate matters only when the limit is switched on. Switching it off stores 0 and accepts
    // any `frameRate`.
    if (enable != 0 && frameRate <= 0)
    {
        return Refuse(kErrorParameter);
    }
    Engine().Configure([&](PlaySettings& settings) { settings.maxDrawRate = enable != 0 ? frameRate : 0; });
    return true;
}

int64_t CPlayStream::GetCurPlayTime() const
{
    const std::optional<ShownPicture> shown = Shown();
    return shown ? shown->timeMs : kNoTime;
}

int64_t CPlayStream::GetGoOnTime() const
{
    std::optional<int64_t> timeMs;
    // A playback without a time gets its own code here. While stopped the code from `WithPlayback`
    // stands, and both cases answer `kNoTime`.
    if (WithPlayback([&](const CPlayback& playback) { timeMs = playback.GoOnTime(); }) && !timeMs)
    {
        Refuse(kErrorNoPicture);
    }
    return timeMs.value_or(kNoTime);
}

int64_t CPlayStream::GetOSDTime() const
{
    return ToSeconds(GetCurPlayTime());
}

bool CPlayStream::AddToSyncGroup(int group)
{
    const std::shared_ptr<CSyncGroup> joined = CSyncGroup::Get(group);
    if (!joined)
    {
        return Refuse(kErrorParameter);
    }
    const CScopedLock lock(m_mtxGroup);
    // A player is in one group at a time. Another call while it is in one answers true and leaves
    // it there, so changing groups takes a `QuitSyncGroup` first.
    if (!m_pGroup)
    {
        joined->Join(Engine());
        m_pGroup = joined;
        m_bInGroup = true;
    }
    return true;
}

bool CPlayStream::QuitSyncGroup()
{
    const CScopedLock lock(m_mtxGroup);
    // Cleared before leaving, and read by `IsInSyncGroup` without the mutex, so that a query does
    // not wait for a join or leave in progress.
    m_bInGroup = false;
    // The exchange empties the member in the same step, so a second quit finds no group and does
    // nothing.
    if (const std::shared_ptr<CSyncGroup> left = std::exchange(m_pGroup, nullptr))
    {
        left->Leave(Engine());
    }
    return true;
}

bool CPlayStream::IsInSyncGroup() const
{
    return m_bInGroup;
}

int CPlayStream::stGeneralInterface(int command, int group, int value)
{
    // Answered before the group is looked up, so it succeeds with any group number.
    if (command == kCommandDeviceSource)
    {
        return 0;
    }
    const std::shared_ptr<CSyncGroup> commanded = CSyncGroup::Get(group);
    // An unknown group turns the command into 0, which ends in the refusal below. The cases can
    // therefore use `commanded` without a check.
    switch (commanded ? command : 0)
    {
    case kCommandRebase:
        commanded->Rebase();
        return 0;
    case kCommandPause:
        value != 0 ? commanded->Pause() : commanded->Resume();
        return 0;
    case kCommandStep:
        commanded->Step();
        return 0;
    case kCommandShowBeforePause:
        commanded->ShowBeforePause(value != 0);
        return 0;
    case kCommandSyncConfig:
        return 0;
    default:
        return ToCode(Refuse(kErrorParameter));
    }
}

bool CPlayStream::StartPlayHandle(WindowId window)
{
    return Check(Screen().AddWindow(window));
}

bool CPlayStream::SetPlayHandle(WindowId window, bool /*flag*/)
{
    return Check(Screen().SetMainWindow(window));
}

int CPlayStream::SetRotate(int region, int rotation)
{
    // Answers 0 or the code, while the same call of the file player answers 1 or 0.
    return ToCode(Check(Screen().SetRotation(region, rotation)));
}

bool CPlayStream::SetDecDataCallBack(DecDataCallBack callback, void* user)
{
    // The callback is given to the engine's audience and not to a playback, so it can be set
    // before the start.
    Engine().Audience().SetDecodedCallback(callback, user);
    return true;
}

bool CPlayStream::SetDisplayCallBackYUV(DisplayCallBackYUV callback, bool /*flag*/, void* user)
{
    Engine().Audience().SetShownCallback(callback, user);
    return true;
}

bool CPlayStream::SetAdditionDataCallBack(int syncType, AdditionDataCallBack callback, void* /*user*/)
{
    // Keeps whether a callback was given, under a name for each type: type 3 with a callback
    // stores 1 as "addition data 3".
    return Store("addition data " + std::to_string(syncType), callback != nullptr);
}

bool CPlayStream::OpenPOS()
{
    return Store(kPosName, true);
}

bool CPlayStream::ClosePOS()
{
    return Store(kPosName, false);
}

bool CPlayStream::OpenRenderPrivateData(int type)
{
    return RenderPrivateData(type, true);
}

bool CPlayStream::CloseRenderPrivateData(int type)
{
    return RenderPrivateData(type, false);
}

int CPlayStream::SetSupplementaryTimeZone(int zone)
{
    return ToCode(Store(kTimeZoneName, zone));
}

// The zone is 0 until one has been set. It comes from the stored settings, so it can be read while
// stopped.
int CPlayStream::GetSupplementaryTimeZone(int* zone) const
{
    if (zone == nullptr)
    {
        return ToCode(Refuse(kErrorParameter));
    }
    *zone = static_cast<int>(Stored(kTimeZoneName).value_or(0));
    return 0;
}

int CPlayStream::SetIVSDataCallBack(const char* /*libraryPath*/, bool /*set*/)
{
    // Refused whatever the arguments are, as in the next two calls, so a host can tell a missing
    // feature from a wrong parameter by the code.
    return ToCode(Refuse(kErrorNotSupported));
}

bool CPlayStream::SetInitVerifySignatureParams(const SVAC_X509CertInfo& /*certificate*/,
                                               const std::string& /*gbIdentity*/)
{
    return Refuse(kErrorNotSupported);
}

bool CPlayStream::GetSvacStreamInfo(SVAC_STREAM_INFO* /*info*/)
{
    return Refuse(kErrorNotSupported);
}

std::shared_ptr<CStreamInput> CPlayStream::Input()
{
    const CScopedLock lock(m_mtxInput);
    // The copy keeps the input alive for the caller after the lock is gone, even if `Stop` clears
    // the member meanwhile.
    return m_pInput;
}

void CPlayStream::SetInput(std::shared_ptr<CStreamInput> input)
{
    const CScopedLock lock(m_mtxInput);
    // The old input moves into the parameter, which outlives `lock`, so a last reference is
    // released without the mutex held.
    m_pInput.swap(input);
}

} // namespace FRAMIX
