// A drag along the time line. While it lasts the stream's path is parked, and the decoder shows one picture for each
// position. Its release takes the stream up again from there.

#include "Analysis/Analysis.h"
#include "Base/StringUtil.h"
#include "Base/VpConfig.h"
#include "BufferPool/MemBufPool.h"
#include "Common/SdkEntryPoints.h"
#include "Container/PackWriter.h"
#include "DecodeAdapter/PlayCtrl.h"
#include "Decoder/Codes.h"
#include "PlaybackControl/ControlValues.h"
#include "PlayerCore/PlayerManager.h"
#include "Runtime/BoundedCopy.h"
#include "StreamPlayback/PictureFetch.h"
#include "StreamPlayback/TakeStream.h"
#include "quorvid/pictures.h"

#include <cinttypes>

namespace QuorvidPluginManager
{
namespace
{

using namespace PlaybackLogical;

constexpr size_t kOwnBufferSize = 4 << 20;

/// Whether the exact frame is to show, which takes its whole GOP, and not the key frame before it.
bool WantsExactFrame(const GetPictureParamV20& request)
{
    constexpr int kHighestExactLevel = 5;
    const int setting = CVpConfig::s_iFrameDrag;
    const int level = request.szSecretKey[0] * 10 + request.szSecretKey[1];
    return setting == CVpConfig::kNotSet ? level >= 1 && level <= kHighestExactLevel : setting == 1;
}

/// The times that a GOP's pictures span; empty when it has no key frame.
Container::TimeSpan GOPToIframe(std::span<const char> gop)
{
    const Analysis::StreamPtr analyser(ZVXANA_CreateStreamEx(0, nullptr));
    // A refused block yields no packet, so the span stays empty.
    static_cast<void>(ZVXANA_InputData(analyser.get(), gop.data(), static_cast<uint32_t>(gop.size())));
    Container::TimeSpan window;
    for (ZVXANA_PACKET packet; ZVXANA_GetOnePacketEx(analyser.get(), &packet) == ZVXANA_OK;)
    {
        if (packet.nPacketType == ZVXANA_PACKET_KEY ||
            (packet.nPacketType == ZVXANA_PACKET_PREDICTED && !window.IsEmpty()))
        {
            window.Add(packet.tUtcTime);
        }
    }
    return window;
}

} // namespace

int CPlayerManager::Drag(GetPictureParamV20& hostsRequest, std::span<char> buffer, uint32_t& size)
{
    const bool exact = WantsExactFrame(hostsRequest);
    std::string time = Base::BoundedText(hostsRequest.pSeekTime);
    const int64_t timeMs = GetUtcTimeT(time);
    if (const int refusal = EnterDrag(ChoosePictureMode(hostsRequest), exact); refusal != QV_OK)
    {
        return refusal;
    }
    GetPictureParamV20 request = hostsRequest;
    // A time that cannot be aligned is fetched as it stands.
    static_cast<void>(TimeAlignment(time));
    // The time is the host's, read from a field of this size, or a time text: either fits.
    static_cast<void>(XRT_Strcpy_s(request.pSeekTime, time));

    // The fetch may take long, and StopPicture must be able to end it, so it is not made under the control lock.
    const bool kept = exact && m_bPictrueMode && m_picWindow.Load().Holds(timeMs);
    const auto ownBuffer = std::make_unique_for_overwrite<char[]>(buffer.empty() && !kept ? kOwnBufferSize : 0);
    const std::span<char> room = buffer.empty() && !kept ? std::span(ownBuffer.get(), kOwnBufferSize) : buffer;
    const int result = kept ? QV_OK
                            : m_pTakeStream->GetPictureDataV20(request, room.data(), static_cast<uint32_t>(room.size()),
                                                               &size, exact ? kFetchTypeGop : kFetchTypeKeyFrame);
    if (result != QV_OK)
    {
        return result;
    }

    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    if (IsDragging())
    {
        ChangeSeek({.kind = SeekEventKind::PictureFetched, .second = GetUtcTimeT(time) / kMsPerSecond});
        if (kept)
        {
            // The call logs a refused start time, and the picture shows from the next key frame.
            static_cast<void>(GetPlayCtrl().SetStreamStartTime(FRAMIX::kStartAtPicture, timeMs, true));
        }
        else if (size != 0) // Other pictures come by themselves: in the stream, or through PictureData.
        {
            ShowFetched(room.first(size), exact ? std::optional(timeMs) : std::nullopt);
        }
    }
    return QV_OK;
}

bool CPlayerManager::ChoosePictureMode(GetPictureParamV20& request) const
{
    const int source = m_iTransMode;
    const bool lacksPictures = source == QV_PICTURE_KLS && (!SdkEntryPoints::Kls.KLSClient_GetVideoThumbnailsEx ||
                                                            m_strOriginalHeader.Load().empty());
    if (lacksPictures)
    {
        request.dwIntervalTime = kDragInterval;
    }
    else if (request.dwIntervalTime == QV_DRAG_AS_THE_SOURCE_CAN)
    {
        if (source == QV_PICTURE_RIVLET)
        {
            return m_bPictrueMode;
        }
        request.dwIntervalTime = kSinglePictureInterval;
    }
    const bool pictureMode = request.dwIntervalTime != kDragInterval || source == QV_PICTURE_CLOUD;
    LOG_INFO(m_stLogInfo,
             "[iHandle=%d,m_iTransMode=%d,m_bPictrueMode=%d,dwIntervalTime=%d] Select GetPictureData Mode called. ",
             Handle(), source, pictureMode, request.dwIntervalTime);
    return pictureMode;
}

int CPlayerManager::EnterDrag(bool pictureMode, bool exact)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    if (!IsDragging())
    {
        // What the drag drops, only the seek at its end brings back.
        if (const int refusal =
                stream_play_status ? RefuseReTake("GetPictureDataV20", m_hold.Now().m_bReverseStatus) : QV_OK;
            refusal != QV_OK)
        {
            return refusal;
        }
        ParkForDrag();
    }
    if (exact && GetPlayCtrl().GetCurrentSpeed() >= kKeyFrameSpeed)
    {
        // The call logs a refusal, and the drag decodes as before.
        static_cast<void>(GetPlayCtrl().SetDecodeFrameType(kDecodeForSteps));
    }

    m_bPictrueMode = pictureMode;
    if (pictureMode)
    {
        ChangeSeek(SeekEventKind::Cut);
    }
    else
    {
        AcceptPresentStream();
    }
    m_hold.PauseSource(*this, pictureMode);
    return QV_OK;
}

void CPlayerManager::ParkForDrag()
{
    m_bClearDecoderBufferSave = false;
    DropBufferedVideo();
    m_bFluidBeforeDrag = m_memBufPool->GetFluidControl();
    m_memBufPool->SetStopStream();
    m_memBufPool->SetFluidControl(false);
    m_memBufPool->SetOutput(m_hold.Now().m_bReverseStatus);
    ChangeSeek(SeekEventKind::DragBegins);
    m_picWindow.Store({});
    SeekInHostsDirection();

    PlayModule::CPlayCtrl& control = GetPlayCtrl();
    // Each call logs its refusal, and the drag goes on without that setting.
    static_cast<void>(control.SetStretchPlay(FRAMIX::kStretchDrag, FRAMIX::kDragBegin));
    static_cast<void>(control.SetStretchPlay(FRAMIX::kStretchSwitchMode, FRAMIX::kSwitchStartOver));
    static_cast<void>(control.SetDisplayBuf(FRAMIX::kShowAtOnce));
    SetThrowErrStreamFlag(FRAMIX::kThrowEnded);
}

void CPlayerManager::ShowFetched(std::span<const char> bytes, std::optional<int64_t> exactTimeMs)
{
    m_picWindow.Store(exactTimeMs ? GOPToIframe(bytes) : Container::TimeSpan());
    PlayModule::CPlayCtrl& control = GetPlayCtrl();
    // The calls log their refusals; a stopped decoder has no use for the picture.
    static_cast<void>(control.SetStreamStartTime(exactTimeMs ? FRAMIX::kStartAtPicture : FRAMIX::kStartAtKeyFrame,
                                                 exactTimeMs.value_or(0), false));
    static_cast<void>(
        control.InputStreamData(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size())));
    static_cast<void>(control.InputStreamData(Container::kFlushPacket.data(), Container::kFlushPacket.size()));
    LOG_INFO(m_stLogInfo, "[iHandle=%d, tTime:%" PRId64 ", pDataSize:%zu] GOP InputStreamData SetStreamStartTime End.",
             Handle(), exactTimeMs.value_or(0), bytes.size());
}

// Behind the stream's own data the picture would not show, so it is a drag's position.
int CPlayerManager::ShowSinglePicture(std::span<const char> bytes)
{
    if (bytes.empty())
    {
        return QV_OK;
    }
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    const int refusal = EnterDrag(true, false);
    if (refusal == QV_OK)
    {
        ShowFetched(bytes, std::nullopt);
    }
    return refusal;
}

int CPlayerManager::ReleaseDrag(const std::string& time)
{
    const CControlScope control(m_control);
    if (!control)
    {
        return QV_ERR_UNSUPPORTED;
    }
    // Play goes on beside the shown picture only if that is the one of this second.
    const int64_t second = GetUtcTimeT(time) / kMsPerSecond + m_timeErr;
    ChangeSeek({.kind = SeekEventKind::FetchForgotten, .second = m_iTransMode == QV_PICTURE_DEVICE ? 0 : second});
    const int result = SeekByTimeV40(!IsDragging(), time);
    AbandonDrag(); // A seek that is refused has not ended it.
    LOG_INFO(m_stLogInfo, "[iHandle=%d, network_perfor_value:%d, pSeekTime:%s] GetPictureDataV20 param.", Handle(),
             network_perfor_value.load(), time.c_str());
    return result;
}

void CPlayerManager::EndDrag()
{
    if (!IsDragging())
    {
        return;
    }
    DropBufferedVideo();
    ReleaseSourceFromDrag();

    PlayModule::CPlayCtrl& control = GetPlayCtrl();
    // Each call logs its refusal, and playing goes on without that setting.
    static_cast<void>(control.SetStretchPlay(FRAMIX::kStretchDrag, FRAMIX::kDragEnd));
    static_cast<void>(control.SetDisplayBuf(static_cast<unsigned>(network_perfor_value)));
    if (control.GetCurrentSpeed() >= kKeyFrameSpeed && !IsFrame())
    {
        // The call logs a refusal, and the decode type stays as it was.
        static_cast<void>(control.SetDecodeFrameType(m_iDecodeType));
    }
    m_memBufPool->SetFluidControl(m_bFluidBeforeDrag);
    m_memBufPool->SetResetStream();
    m_picWindow.Store({});
    m_bPictrueMode = true;
    ChangeSeek(SeekEventKind::DragEnds);
}

void CPlayerManager::AbandonDrag()
{
    if (IsDragging())
    {
        EndDrag();
        AcceptPresentStream();
    }
}

void CPlayerManager::ReleaseSourceFromDrag()
{
    const int source = m_iTransMode;
    int result = QV_OK;
    if (source == QV_PICTURE_RIVLET)
    {
        result =
            m_pTakeStream->GetPictureDataV20({.iDatatype = kFetchForDisplay}, nullptr, 0, nullptr, kFetchTypeKeyFrame);
    }
    else if (source == QV_PICTURE_DEVICE || (source == QV_PICTURE_KLS && !m_bPictrueMode))
    {
        result = m_pTakeStream->StopLastGetPictureData(m_bPictrueMode, "");
    }
    if (result != QV_OK)
    {
        LOG_WARN(m_stLogInfo, result, "[iHandle=%d,m_bPictrueMode=%d] StopLastGetPictureData is Failed!", Handle(),
                 m_bPictrueMode.load());
    }
    m_hold.PauseSource(*this, false);
}

} // namespace QuorvidPluginManager
