/*
 * Opens playbacks of a time span, sets their data callback and runs control codes on them. A
 * playback opens without a callback and unstarted, so the host must both set one and send
 * LNK_DEV_PLAYSTART, in either order, before blocks flow. A control call wraps its raw buffers in
 * a Control, and RunControl passes that to the handler for the code. Times in control calls have
 * no zone of their own and are read in the one the session reports.
 */
#include "Vantor/Device.h"

#include <cstring>

using namespace Vantor;

namespace
{

// 125,000 bytes. The unsigned 64-bit type also widens the product in LimitRate.
constexpr uint64_t kBytesPerMegabit = 1'000'000 / 8;

/// The buffers of a control call.
struct Control
{
    // All four belong to the host and are used only while the call runs.
    const void* input;
    uint32_t inputSize;
    void* output;
    uint32_t* outputSize;

    // Null when the input is shorter than the record. A longer input is accepted.
    template <typename Record>
    const Record* Input() const
    {
        return RecordIn<Record>(input, inputSize);
    }

    /// The time that the input begins with.
    std::optional<int64_t> Time(const Engine::CSession& session) const
    {
        // Needs only a leading LNK_DEV_TIME, so SetRange can use it for the begin of its longer
        // record.
        const auto* time = Input<LNK_DEV_TIME>();
        return time != nullptr ? ToTime(*time, session.State().zoneMinutes) : std::nullopt;
    }
};

Status OpenPlayback(const LNK_DEV_PLAYBACK_REQUEST& request, std::shared_ptr<CStream>& stream)
{
    // Each time is converted with its own zone, but the session is given the zone of the begin
    // time. A play mode other than 1 plays forward.
    const Engine::PlayRequest play{.camera = CameraName(request.struCamera),
                                   .beginMs = ToTime(request.struBeginTime),
                                   .endMs = ToTime(request.struEndTime),
                                   .zoneMinutes = ZoneOf(request.struBeginTime),
                                   .backward = request.byPlayMode == 1,
                                   .keyFramesOnly = request.byDrawFrame != 0};
    // Checked before the stream is made, so a refused request creates no session.
    if (!play.beginMs || !play.endMs)
    {
        return Error::BadArgument;
    }
    stream = std::make_shared<CStream>(StreamKind::Playback);
    return stream->Session().OpenRecording(play);
}

Status GetPosition(const Engine::CSession& session, const Control& control)
{
    if (control.output == nullptr)
    {
        return Error::BadArgument;
    }
    const Engine::SessionState state = session.State();
    // Played backward, the position falls as the percent rises: at 30 percent it is
    // LNK_DEV_POSITION_END less 30, where forward play gives 30.
    int32_t position = state.backward ? LNK_DEV_POSITION_END - state.percent : state.percent;
    // A broken stream does not fail this call. The host gets the broken position with a success,
    // so the reason has to be stored as the last failure here.
    if (!state.failure.Ok())
    {
        position = LNK_DEV_POSITION_BROKEN;
        Engine::SetLastFailure(state.failure);
    }
    // Copied as bytes, so the host's buffer need not be aligned for an int32_t. Its size is
    // reported only if asked for.
    std::memcpy(control.output, &position, sizeof(position));
    if (control.outputSize != nullptr)
    {
        *control.outputSize = sizeof(position);
    }
    return {};
}

Status LimitRate(Engine::CSession& session, const Control& control)
{
    const auto* megabits = control.Input<uint32_t>();
    // 16 megabits become 2,000,000 bytes. In 64 bits even the largest uint32_t does not overflow.
    return megabits != nullptr ? session.LimitRate(*megabits * kBytesPerMegabit) : Error::BadArgument;
}

Status SetTransferType(const Control& control)
{
    const auto* type = control.Input<int32_t>();
    if (type == nullptr)
    {
        return Error::BadArgument;
    }
    // Nothing is switched: the program stream type is accepted and the others are refused.
    return *type == LNK_DEV_TRANS_PROGRAM_STREAM ? Error::None : Error::NotSupported;
}

Status SwitchExtraction(Engine::CSession& session, const Control& control, bool on)
{
    const auto timeMs = control.Time(session);
    // Turning extraction on or off is a seek, so both codes need a time, and play goes on from
    // there.
    return timeMs ? session.Seek({.fromMs = timeMs, .keyFramesOnly = on}) : Error::BadArgument;
}

Status Drag(Engine::CSession& session, const Control& control)
{
    const auto timeMs = control.Time(session);
    return timeMs ? session.Drag(*timeMs) : Error::BadArgument;
}

Status SetRange(Engine::CSession& session, const Control& control)
{
    const auto* range = control.Input<LNK_DEV_TIME_RANGE>();
    const auto beginMs = control.Time(session);
    // An input that holds a single LNK_DEV_TIME yields a begin but no range, so the end stays
    // empty and the call is refused.
    const auto endMs = range != nullptr ? ToTime(range->struEndTime, session.State().zoneMinutes) : std::nullopt;
    return beginMs && endMs ? session.SetRange(*beginMs, *endMs) : Error::BadArgument;
}

Status RunControl(CStream& stream, uint32_t code, const Control& control)
{
    Engine::CSession& session = stream.Session();
    switch (code)
    {
    case LNK_DEV_PLAYSTART:
        // Without a callback this only notes the start, and SetCallback turns the flow on later.
        stream.Start();
        return {};
    case LNK_DEV_PLAYPAUSE:
    case LNK_DEV_PLAYRESTART:
        // Both codes share one call: LNK_DEV_PLAYRESTART passes false and so ends the pause.
        return session.Pause(code == LNK_DEV_PLAYPAUSE);
    case LNK_DEV_PLAYFAST:
    case LNK_DEV_PLAYSLOW:
        return {}; // The receiver sets the pace.
    case LNK_DEV_PLAYGETPOS:
        return GetPosition(session, control);
    case LNK_DEV_DOWNLOAD_SPEED:
        return LimitRate(session, control);
    case LNK_DEV_SET_TRANS_TYPE:
        return SetTransferType(control);
    case LNK_DEV_EXTRACTION_ON:
    case LNK_DEV_EXTRACTION_OFF:
        return SwitchExtraction(session, control, code == LNK_DEV_EXTRACTION_ON);
    case LNK_DEV_VOD_DRAG_ING:
        return Drag(session, control);
    case LNK_DEV_VOD_DRAG_END:
        return session.EndDrag();
    case LNK_DEV_VOD_RESET_PLAYTIME:
        return SetRange(session, control);
    default:
        return Error::NotSupported;
    }
}

[[nodiscard]] LNK_DEV_BOOL SetCallback(const char* name, int32_t handle, LNK_DEV_DataCallBack callback, void* user)
{
    // The argument list gets only whether a callback was given, not its address.
    return CallOnStream(name, {callback != nullptr}, handle, StreamKind::Playback, [&](CStream& stream) {
        stream.SetCallback(callback, user);
        return Status();
    });
}

} // namespace

int32_t LNK_DEV_PlayBackByTime_V50(int32_t iUserID, const LNK_DEV_PLAYBACK_REQUEST* pRequest)
{
    const auto request = pRequest != nullptr ? *pRequest : LNK_DEV_PLAYBACK_REQUEST{}; // Whose times are refused.
    // A time that cannot be read is listed as -1. OpenPlayback converts the times again and does
    // the refusing.
    return OpenStream(__func__,
                      {CameraName(request.struCamera), ToTime(request.struBeginTime).value_or(-1),
                       ToTime(request.struEndTime).value_or(-1), request.byPlayMode, request.byStreamType,
                       request.byLinkMode},
                      iUserID, [&](auto& stream) { return OpenPlayback(request, stream); });
}

LNK_DEV_BOOL LNK_DEV_SetPlayDataCallBack_V40(int32_t iHandle, LNK_DEV_DataCallBack fnData, void* pUser)
{
    return SetCallback(__func__, iHandle, fnData, pUser);
}

LNK_DEV_BOOL LNK_DEV_SetPlayDataCallBack(int32_t iHandle, LNK_DEV_DataCallBack fnData, void* pUser)
{
    return SetCallback(__func__, iHandle, fnData, pUser);
}

LNK_DEV_BOOL LNK_DEV_PlayBackControl_V40(int32_t iHandle, uint32_t dwCode, const void* pInput, uint32_t dwInputSize,
                                         void* pOutput, uint32_t* pOutputSize)
{
    // Can live on the stack, because CallOnStream runs the body before it returns.
    const Control control{pInput, dwInputSize, pOutput, pOutputSize};
    return CallOnStream(__func__, {dwCode}, iHandle, StreamKind::Playback,
                        [&](CStream& stream) { return RunControl(stream, dwCode, control); });
}

LNK_DEV_BOOL LNK_DEV_StopPlayBack(int32_t iHandle)
{
    return StopStream(__func__, iHandle, StreamKind::Playback);
}
