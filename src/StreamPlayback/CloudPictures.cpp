#include "StreamPlayback/CloudPictures.h"

#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "Common/SdkEntryPoints.h"
#include "Runtime/Clock.h"
#include "Runtime/Mutex.h"
#include "StreamPlayback/CloudCalls.h"
#include "StreamPlayback/PictureFetch.h"

#include <algorithm>
#include <cinttypes>

namespace PlaybackLogical
{
namespace
{

using SdkEntryPoints::Kcv;

constexpr uint32_t kThumbnailsAndDrag = 2; ///< The data type of a start that opens both sessions.
constexpr int kNothingAsked = -1;
constexpr uint32_t kAnalyserSize = 0x800000;

CloudPictureRequest MakeRequest(const StartPictureParam& start)
{
    CloudPictureRequest request{
        .recording = MakeCloudRecording(Base::BoundedText(start.cCameraID, start.iLen),
                                        Base::BoundedText(start.begin_time), Base::BoundedText(start.end_time)),
        .pic_type = start.pic_type,
        .pic_width = start.pic_width,
        .pic_hight = start.pic_hight,
        .frame_type = start.frame_type,
    };
    request.recording.data_type = start.data_type;
    std::ranges::copy(start.rec_type, request.recording.rec_type);
    std::ranges::copy(start.byPictureReserved, request.pic_reserved);
    std::ranges::copy(start.byFrameReserved, request.frame_reserved);
    return request;
}

} // namespace

int CCloudPictures::Start(std::int64_t loginId, const StartPictureParam& start)
{
    if (!Kcv.KCV_SDK_GetRecFrameStart_V20)
    {
        return LogCloudEntryMissing(m_param.stLogContext, kNothingAsked);
    }
    if (start.iLen < 0 || start.iLen > KCV_KEY_SIZE)
    {
        LOG_WARN(m_param.stLogContext, QV_ERR_PARAMS, "[iHandle=%d,iLen=%d] StartPicture is failed!",
                 m_param.stLogContext.Handle(), start.iLen);
        return QV_ERR_PARAMS;
    }

    const CScopedLock lock(m_mtxSessions);
    CloudPictureRequest request = MakeRequest(start);
    if (start.data_type != kThumbnailsAndDrag)
    {
        request.reserved[kCloudDualStreamIndex] = static_cast<uint8_t>(m_param.DualPicStreamType);
        return OpenSession(loginId, request, m_iPictureHandle);
    }

    int result = OpenSession(loginId, request, m_iPictureHandle);
    if (result == KCV_OK)
    {
        request.recording.data_type = 0;
        request.frame_type = m_param.bSmootchSwitchMode == 1 ? KCV_FRAME_TYPE_GOP : 0;
        request.reserved[kCloudDualStreamIndex] = static_cast<uint8_t>(m_param.iDualStreamType);
        result = OpenSession(loginId, request, m_iSmoothHandle);
    }
    if (result != KCV_OK)
    {
        static_cast<void>(CloseSessions()); // The caller learns of the failed open, not of the close after it.
    }
    return result;
}

int CCloudPictures::OpenSession(std::int64_t loginId, const CloudPictureRequest& request, int& session) const
{
    int32_t handle = kNoSession;
    const int result = Kcv.KCV_SDK_GetRecFrameStart_V20(loginId, &request, &handle);
    if (JudgeCloudCall(m_param.stLogContext, "KCV_SDK_GetRecFrameStart_V20", result) == QV_OK)
    {
        session = handle;
    }
    return result;
}

int CCloudPictures::Stop()
{
    const CScopedLock lock(m_mtxSessions);
    return CloseSessions();
}

int CCloudPictures::CloseSessions()
{
    if (!Kcv.KCV_SDK_GetRecFrameStop)
    {
        return LogCloudEntryMissing(m_param.stLogContext, kNothingAsked);
    }
    int result = kNothingAsked;
    for (int* session : {&m_iPictureHandle, &m_iSmoothHandle})
    {
        if (*session != kNoSession)
        {
            result = Kcv.KCV_SDK_GetRecFrameStop(m_param.userID, std::exchange(*session, kNoSession));
            JudgeCloudCall(m_param.stLogContext, "KCV_SDK_GetRecFrameStop", result);
        }
    }
    m_hStrandexStream.reset();
    return result;
}

int CCloudPictures::Fetch(const GetPictureParam& request, std::span<char> buffer, std::uint32_t* dataSize)
{
    const CScopedLock lock(m_mtxSessions);
    return FetchFrom(m_iPictureHandle, ReadCloudTime(Base::BoundedText(request.pSeekTime)), buffer, dataSize);
}

int CCloudPictures::Fetch(const GetPictureParamV20& request, std::span<char> buffer, std::uint32_t* dataSize, int type)
{
    const CScopedLock lock(m_mtxSessions);
    const bool smooth = request.iDatatype == kFetchForDisplay && m_iSmoothHandle != kNoSession;
    const bool known = request.iDatatype == kFetchThumbnails || request.iDatatype == kFetchForDisplay;
    const int session = smooth ? m_iSmoothHandle : known ? m_iPictureHandle : kNoSession;
    const CloudSdkTime time = ReadCloudTime(Base::BoundedText(request.pSeekTime), CloudPrecision::Milliseconds);

    const int64_t startTick = XRT_GetTimeTick64();
    const int result = FetchFrom(session, time, buffer, dataSize);
    if (result == QV_OK && smooth && m_param.bSmootchSwitchMode == 1 && type != kFetchTypeGop)
    {
        GOPToIframe(buffer, *dataSize);
    }
    LOG_INFO(m_param.stLogContext, "[iHandle=%d,iRet=%d] GetPictureDataV20 took %" PRId64 " ms.",
             m_param.stLogContext.Handle(), result, XRT_GetTimeTick64() - startTick);
    return result;
}

int CCloudPictures::FetchFrom(int session, const CloudSdkTime& time, std::span<char> buffer,
                              std::uint32_t* dataSize) const
{
    if (!Kcv.KCV_SDK_GetRecFrameData)
    {
        return LogCloudEntryMissing(m_param.stLogContext, kNothingAsked);
    }
    const int result = session == kNoSession
                           ? kNothingAsked
                           : Kcv.KCV_SDK_GetRecFrameData(m_param.userID, session, &time, buffer.data(),
                                                         static_cast<uint32_t>(buffer.size()), dataSize);
    return JudgeCloudCall(m_param.stLogContext, "KCV_SDK_GetRecFrameData", result);
}

void CCloudPictures::GOPToIframe(std::span<char> buffer, std::uint32_t& dataSize)
{
    if (!m_hStrandexStream)
    {
        m_hStrandexStream.reset(ZVXANA_CreateStreamEx(kAnalyserSize, nullptr));
    }
    const ZVXANA_HANDLE analyser = m_hStrandexStream.get();
    // A refusal leaves nothing to clear; a refused block yields no packet, and so no picture.
    static_cast<void>(ZVXANA_ClearBuffer(analyser));
    static_cast<void>(ZVXANA_InputData(analyser, buffer.data(), dataSize));

    for (ZVXANA_PACKET packet; ZVXANA_GetOnePacketEx(analyser, &packet) == 0;)
    {
        if (packet.nPacketType == ZVXANA_PACKET_KEY)
        {
            // A packet is made of the bytes that went in, so it fits.
            std::fill_n(buffer.data(), dataSize, '\0');
            std::copy_n(packet.pPacketBuffer, packet.dwPacketSize, buffer.data());
            dataSize = packet.dwPacketSize;
            return;
        }
    }
    LOG_WARN(m_param.stLogContext, QV_ERR_ANALYSIS_OTHER, "[iHandle=%d,iError=%u] GOPToIframe found no key frame.",
             m_param.stLogContext.Handle(), ZVXANA_GetLastErrorH(analyser));
}

} // namespace PlaybackLogical
