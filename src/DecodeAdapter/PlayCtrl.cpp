// The play control's life, its starts and stops, and its input.

#include "DecodeAdapter/PlayCtrl.h"

#include "Base/Json.h"
#include "Common/PlayCtrlOwner.h"
#include "DecodeAdapter/DecoderCall.h"

#include <algorithm>
#include <cinttypes>

namespace PlayModule
{
namespace
{

// A longer head is cut to this size, not refused: of 1500 bytes the first 1024 are kept.
constexpr uint32_t kMaxHeadSize = 1024;
// The largest piece that `InputStreamData` hands to the decoder at once: 120000 bytes go in as
// 51200, 51200 and 17600.
constexpr uint32_t kMaxSliceSize = 51200;

// Passes the decoder's answer through unchanged, so that a caller can log and return in one
// expression. Nonzero is the good outcome here, so the value must not be compared with QV_OK.
int LogStartTimeAnswer(const LogContext& log, int answer)
{
    LOG_INFO(log, "[ihandle=%d,iResult=%d] SetStreamStartTime is %s!", log.Handle(), answer,
             answer != 0 ? "Succes" : "failed");
    return answer;
}

} // namespace

CPlayCtrl::CPlayCtrl()
{
    m_stLogInfo.SetHandle(0);
    try
    {
        m_pDecoder = std::make_unique<CPlayStream>(static_cast<FRAMIX::CPlayStateCallBack*>(this), true);
        // The lease does not own the decoder: its deleter only sets the event that
        // `DeletePlayStream` waits for, while `m_pDecoder` keeps the ownership. If the allocation
        // fails, the lease stays null, the object lives on, and its operations answer
        // QV_ERR_NO_DECODER.
        m_lease.Store({m_pDecoder.get(), [this](CPlayStream*) { m_hDecoderUnused.Set(); }});
    }
    catch (const std::bad_alloc&)
    {
        LOG_WARN(QV_ERR_NO_RESOURCES, "CPlayStream Alloc Memory Is Fails!");
    }
}

CPlayCtrl::~CPlayCtrl()
{
    try
    {
        // Does nothing if the owner has already called it, since the lease is null by then. An
        // exception that left a destructor would end the process, hence the catch.
        DeletePlayStream();
    }
    catch (const std::exception& error)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] Exception caught:%s", Handle(), error.what());
    }
}

void CPlayCtrl::DeletePlayStream()
{
    // From here on new calls find no decoder. The old lease is a temporary that goes at the end of
    // this condition; kept in a variable, it would hold the decoder in use and the wait below
    // would never end. A second call finds null and returns.
    if (!m_lease.Exchange(nullptr))
    {
        return;
    }
    LeaveGroupList();
    // Leaving a group cannot fail.
    static_cast<void>(m_pDecoder->QuitSyncGroup());
    m_pDecoder->Stop(); // Releases the calls that are blocked.
    // Returns once the last copy of the lease has gone, so no call is inside the decoder when it
    // is deleted. It has to come after the stop, as a blocked input would keep its copy.
    m_hDecoderUnused.Wait();

    // A call that was under way may have joined or started again.
    LeaveGroupList();
    m_pDecoder.reset();
    // A start that was under way may have set the flag after the stop.
    play_status = false;
}

void CPlayCtrl::DelMessageFromMap()
{
    if (const CDecoderCall call = Call())
    {
        call->DelMessageFromMap();
    }
}

// Copies the lease into the returned object, which keeps the decoder from being deleted for as
// long as that object lives. The defaults in the declaration are evaluated at the place of the
// call, so the log names the calling method and its line.
CDecoderCall CPlayCtrl::Call(const char* operation, int line) const
{
    return {m_lease.Load(), m_stLogInfo, operation, line};
}

bool CPlayCtrl::SetDecodeParam(const std::string& key, int value, bool clear)
{
    // Reading, changing and writing back the options is one update, so that two threads setting
    // different keys do not lose one of them. The text comes out as a copy, which the log can use
    // without the guard.
    const std::string text = m_start.Update([&](StartRecord& start) {
        std::string& options = start.play_stream_param.decodeOptions;
        // Options that cannot be parsed count as an empty object, so the new key then stands
        // alone. With `clear`, key and value have no effect, as the whole text is dropped.
        Json::Value object = Base::ParseJson(options).value_or(Json::objectValue);
        object[key] = value;
        return options = clear ? "" : Base::WriteStyledJson(object);
    });
    if (!clear)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] SetDecodeParam succeed: %s", Handle(), text.c_str());
    }
    return true;
}

int CPlayCtrl::StartPlay(FRAMIX::PlayStreamParam param)
{
    LogContext identity;
    if (const CPlayCtrlOwner* owner = m_pOwner)
    {
        owner->GetLogInfo(identity);
    }
    m_stLogInfo = identity;
    LOG_INFO(m_stLogInfo, "[ihandle=%d, play_status=%d] StartPlayStream is Called.", Handle(), GetPlayStatus());

    // Taken before the stop and held to the end, so that the decoder cannot be deleted between the
    // stop and the start.
    const CDecoderCall call = Call();
    if (!call)
    {
        return QV_ERR_NO_DECODER;
    }
    if (play_status)
    {
        // The stop clears the way for the start, which answers for both.
        static_cast<void>(StopPlay());
    }

    param.logInfo = {identity.Prefix(), identity.Handle()};
    m_start.Update([&](StartRecord& start) {
        // Has to be read before the record is overwritten in the next line. Options set earlier
        // thus survive a new start, and those that the caller put into `param` are replaced.
        param.decodeOptions = start.play_stream_param.decodeOptions;
        // The bytes are copied because a later replay needs them when the caller's buffer may be
        // gone. A null head gives an empty string. The record's own pointer and size are still the
        // caller's; `StartDecoder` sets them anew.
        start = {param, param.head ? std::string(param.head, std::min(param.headSize, kMaxHeadSize)) : ""};
    });
    if (const int result = StartDecoder(call); result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d] StartPlayStream is Fails!", Handle());
        return result;
    }
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d,resverPlay=%d,isPreview=%d,uHeadSizes=%d, uDecodedBufSize=%d, bGPUDecode=%d, deviceType=%d, "
             "DisPlayerBufFrameNum=%d] StartPlayStream is Success!",
             Handle(), param.bReversePlay, param.kind == FRAMIX::StreamKind::Live, param.headSize, param.decodedBufSize,
             param.gpuDecode, param.deviceType, param.displayBufFrames);
    return QV_OK;
}

// Depends on the record that `StartPlay` left: only the start time and key type are replaced,
// while head, options and the rest are used again. Options changed since then by `SetDecodeParam`
// take effect now.
int CPlayCtrl::RePlayStartPlay(int64_t startTime, const std::string& keyType)
{
    if (play_status)
    {
        // The stop clears the way for the start, which answers for both.
        static_cast<void>(StopPlay());
    }
    const CDecoderCall call = Call();
    if (!call)
    {
        return QV_ERR_NO_DECODER;
    }

    m_start.Update([&](StartRecord& start) {
        start.play_stream_param.startTime = startTime;
        start.play_stream_param.keyType = keyType;
    });
    if (const int result = StartDecoder(call); result != QV_OK)
    {
        static_cast<void>(call->ThrowBFrame(0)); // The start's failure is what is answered.
        LOG_WARN(m_stLogInfo, result, "[ihandle=%d] RePlayStartPlay is failed!", Handle());
        return result;
    }
    // `StopPlay` resets this flag, so a sound found open here was opened since the last stop.
    if (m_bSoundOpen)
    {
        // The new start is answered; a sound that cannot be opened again stays silent.
        static_cast<void>(call->OpenSound(m_bSoundShared));
    }
    LOG_INFO(m_stLogInfo, "[ihandle=%d] RePlayStartPlay is Success!", Handle());
    return QV_OK;
}

int CPlayCtrl::StartDecoder(const CDecoderCall& call)
{
    // Works on a copy, as no guard may be held during the decoder's call. The head pointer set
    // below leads into this copy and is valid only until the function returns.
    StartRecord start = m_start.Load();
    start.play_stream_param.head = start.head.data();
    start.play_stream_param.headSize = static_cast<uint32_t>(start.head.size());

    // The host may hear of the start, and act on it, before the decoder has answered here.
    play_status = true;
    // Logs nothing itself, since both callers write their own lines for the result.
    const int result = call.Forward(kNoLines, &CPlayStream::StartPlayStream, start.play_stream_param);
    if (result != QV_OK)
    {
        play_status = false;
    }
    return result;
}

int CPlayCtrl::StartPlayHandle(QVWindow window)
{
    const CDecoderCall call = Call();
    // Only an existing decoder that is stopped is refused here. Without one, `Forward` gives the
    // answer, so the caller gets QV_ERR_NO_DECODER and not QV_ERR_NOT_PLAYING.
    if (call && !play_status)
    {
        return QV_ERR_NOT_PLAYING;
    }
    return call.Forward({"is Scuess!", "is Fails!"}, &CPlayStream::StartPlayHandle, window);
}

int CPlayCtrl::StopPlay()
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d] Stop is Called!", Handle());
    const CDecoderCall call = Call();
    if (!call)
    {
        return QV_ERR_NO_DECODER;
    }
    // The exchange lets only one of several concurrent stops close the sound, and it is closed in
    // the mode recorded by `OpenSound`.
    if (m_bSoundOpen.exchange(false))
    {
        call->CloseSound(m_bSoundShared);
    }
    call->Stop();
    // Falls only after the decoder's stop has returned, so `GetPlayStatus` stays true while the
    // stop is under way.
    play_status = false;
    LOG_INFO(m_stLogInfo, "[ihandle=%d] Stop is End.", Handle());
    return QV_OK;
}

void CPlayCtrl::DelPlayStreamBase()
{
    if (const CDecoderCall call = Call())
    {
        call->DelPlayStreamBase();
    }
}

void CPlayCtrl::OfferPicture(const unsigned char* data, uint32_t size)
{
    const std::shared_ptr<CPlayStream> decoder = m_lease.Load();
    // The end mark follows only a picture that was taken. Unlike `InputStreamData`, this does not
    // ask for `play_status`, and a deleted decoder is logged like a full one.
    if (decoder && decoder->OfferStreamData(data, size))
    {
        // Input that the decoder discards is not told of, as in `InputStreamData`.
        static_cast<void>(decoder->InputStreamData(nullptr, FRAMIX::kEndMark));
    }
    else
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d, uSize=%u] The decoder has no room for the picture.", Handle(), size);
    }
}

int CPlayCtrl::InputStreamData(const unsigned char* data, uint32_t size)
{
    // This one copy is held over all slices, so a deletion waits until the whole input has been
    // handed over or discarded.
    const std::shared_ptr<CPlayStream> decoder = m_lease.Load();
    if (!decoder || !play_status)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_NO_DECODER,
                 "[ihandle=%d,play_status=%d] InputStreamData CPlayStream Decoder Object is NULL or  isPlay is false !",
                 Handle(), GetPlayStatus());
        return QV_ERR_NO_DECODER;
    }
    // The mark is a special value of `size`, not a byte count, so it must be caught before the
    // loop would slice it. `data` is not read here and may be null.
    if (size == FRAMIX::kEndMark)
    {
        LOG_INFO(m_stLogInfo, "[ihandle=%d] InputStreamData NULL data.", Handle());
        // Input that the decoder discards, while it is refused or thrown away, is not a failure of the call.
        static_cast<void>(decoder->InputStreamData(data, size));
        return QV_OK;
    }
    // The offset has 64 bits because a 32-bit one could wrap and never reach the size. With
    // 4294967290 bytes the last slice starts at 4294963200, and the next step would wrap to 47104.
    // A size of 0 runs no slice and still answers QV_OK.
    for (uint64_t offset = 0; offset < size; offset += kMaxSliceSize)
    {
        // The same.
        static_cast<void>(
            decoder->InputStreamData(data + offset, std::min(size - static_cast<uint32_t>(offset), kMaxSliceSize)));
    }
    return QV_OK;
}

int CPlayCtrl::SetStreamStartTime(int type, int64_t time, bool repeatGop)
{
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, tmKlsgetStreamStartime:%" PRId64 ", iType:%d, bRepeatGOP:%d] SetStreamStartTime is Called.",
             Handle(), time, type, repeatGop);
    const CDecoderCall call = Call();
    // This overload sends an empty parameter text, and the other one sends false for the flag. A
    // missing decoder's code skips the helper, which would judge it as a decoder's answer.
    return call ? LogStartTimeAnswer(m_stLogInfo, call->SetStreamStartTime(type, time, "", repeatGop))
                : QV_ERR_NO_DECODER;
}

int CPlayCtrl::SetStreamStartTime(int type, int64_t time, const std::string& param)
{
    LOG_INFO(m_stLogInfo,
             "[ihandle=%d, tmKlsgetStreamStartime:%" PRId64 ", iType:%d, strParam:%s] SetStreamStartTime is Called.",
             Handle(), time, type, param.c_str());
    const CDecoderCall call = Call();
    return call ? LogStartTimeAnswer(m_stLogInfo, call->SetStreamStartTime(type, time, param, false))
                : QV_ERR_NO_DECODER;
}

void CPlayCtrl::ClearBuf(int type)
{
    LOG_INFO(m_stLogInfo, "[ihandle=%d, iType:%d] ClearBuf is called!", Handle(), type);
    // Nothing is answered, so without a decoder the only trace is that the second log line is
    // absent.
    if (const CDecoderCall call = Call())
    {
        call->ClearBuf(type);
        LOG_INFO(m_stLogInfo, "[ihandle=%d] ClearBuf is End.", Handle());
    }
}

void CPlayCtrl::RefusedInput(bool refuse)
{
    if (const CDecoderCall call = Call())
    {
        call->RefusedInput(refuse);
        LOG_INFO(m_stLogInfo, "[ihandle=%d] RefusedInput is called!", Handle());
    }
}

void CPlayCtrl::SetThrowErrStreamFlag(int flag)
{
    if (const CDecoderCall call = Call())
    {
        call->SetThrowErrStreamFlag(flag);
        LOG_INFO(m_stLogInfo, "[ihandle=%d] SetThrowErrStreamFlag is Scuess", Handle());
    }
}

} // namespace PlayModule
