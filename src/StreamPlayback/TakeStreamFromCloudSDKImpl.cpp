#include "StreamPlayback/TakeStreamFromCloudSDKImpl.h"

#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "Common/Modes.h"
#include "Common/SdkEntryPoints.h"
#include "Runtime/Mutex.h"
#include "StreamPlayback/CloudCalls.h"
#include "StreamPlayback/TimeText.h"

#include <cinttypes>

namespace PlaybackLogical
{
namespace
{

using SdkEntryPoints::Kcv;

constexpr size_t kStreamBufferSize = 512 * 1024;
constexpr int kMostFailedReads = 30; ///< In a reader's whole life: good reads do not reset the count.
constexpr std::chrono::milliseconds kReadRetryDelay(50);

constexpr int kDownloadPlayType = 1;
constexpr uint32_t kVideoDataType = 1;
constexpr uint32_t kDownloadReadType = 4;
constexpr size_t kPlaybackFlagIndex = 9;

bool CanOpenIn(int mode)
{
    return mode == KCV_PBMODE_NORMAL || mode == KCV_PBMODE_IFRAME || mode == KCV_PBMODE_BACKWARD ||
           mode == KCV_PBMODE_BACKWARD_IFRAME;
}

CloudRecording WholeRecording(const std::string& key)
{
    CloudRecording recording = MakeCloudRecording(key, {}, {});
    recording.data_type = kVideoDataType;
    return recording;
}

} // namespace

CTakeStreamFromCloudSDKImpl::CTakeStreamFromCloudSDKImpl(const CloudTakeStreamParam& param)
    : CTakeStreamBaseImpl(param, TakeStreamSourceKind::Cloud), m_struParam(param),
      m_bReverseAfterMark(param.bReverseStream)
{}

void CTakeStreamFromCloudSDKImpl::StartTakeStreamEIT()
{
    LOG_INFO(m_stLogContext,
             "[iHandle=%d,userID=%" PRId64
             ",iDualStreamType=%d,begin_time=%s,end_time=%s] StartTakeStreamEIT is called.",
             m_stLogContext.Handle(), m_struParam.userID, m_struParam.iDualStreamType, m_struParam.begin_time.c_str(),
             m_struParam.end_time.c_str());

    int result = OpenSession();
    if (result == QV_OK && !IsDownload() && !m_threadGetStream.Start("qv-cloud-read", [this] { GetStreamInThread(); }))
    {
        result = QV_ERR_CREATE_FAILED;
    }
    if (result != QV_OK)
    {
        ReportFailed(result);
        return;
    }
    ReportStarted();
}

bool CTakeStreamFromCloudSDKImpl::IsDownload() const
{
    return m_struParam.PlayType == kDownloadPlayType && m_struParam.begin_time.empty() && m_struParam.end_time.empty();
}

int CTakeStreamFromCloudSDKImpl::OpenSession()
{
    if (!Kcv.KCV_SDK_PlaybackStart_V20 || !Kcv.KCV_SDK_RecDownloadStart_V30)
    {
        return LogCloudEntryMissing(m_stLogContext, QV_ERR_SDK_ENTRY_MISSING);
    }
    if (!CanOpenIn(m_struParam.enumType))
    {
        LOG_WARN(m_stLogContext, QV_ERR_PARAMS, "[iHandle=%d,enumType=%d] No such stream type.",
                 m_stLogContext.Handle(), m_struParam.enumType);
        return QV_ERR_PARAMS;
    }

    int32_t handle = kInvalidHandle;
    if (const int result = IsDownload() ? OpenDownload(handle) : OpenPlayback(handle); result != QV_OK)
    {
        return result;
    }
    if (handle == kInvalidHandle)
    {
        LOG_WARN(m_stLogContext, QV_ERR_SESSION_FAILED, "[iHandle=%d] cloud handle invalid", m_stLogContext.Handle());
        return QV_ERR_SESSION_FAILED;
    }
    m_iStreamHandle = handle;
    static_cast<void>(PauseTakeStream(false, true)); // The status that follows tells the player that the source runs.
    return QV_OK;
}

int CTakeStreamFromCloudSDKImpl::OpenPlayback(int32_t& handle) const
{
    CloudPlaybackRequest request{
        .recording = MakeCloudRecording(m_struParam.EncodeID, m_struParam.begin_time, m_struParam.end_time),
        .play_mode = static_cast<uint32_t>(m_struParam.enumType),
    };
    request.recording.data_type = m_struParam.PlayType;
    request.reserved[kPlaybackFlagIndex] = 1;
    request.reserved[kCloudDualStreamIndex] = static_cast<uint8_t>(m_struParam.iDualStreamType);
    return JudgeCloudCall(m_stLogContext, "KCV_SDK_PlaybackStart_V20",
                          Kcv.KCV_SDK_PlaybackStart_V20(m_struParam.userID, &request, &handle));
}

int CTakeStreamFromCloudSDKImpl::OpenDownload(int32_t& handle)
{
    if (const int result = m_struParam.iDownLoadNoHead == 0 ? FetchHead() : QV_OK; result != QV_OK)
    {
        return result;
    }
    CloudDownloadRequest request{
        .recording = WholeRecording(m_struParam.EncodeID), .read_type = kDownloadReadType, .flag = 1};
    request.reserved[kCloudDualStreamIndex] = static_cast<uint8_t>(m_struParam.iDualStreamType);
    return JudgeCloudCall(
        m_stLogContext, "KCV_SDK_RecDownloadStart_V30",
        Kcv.KCV_SDK_RecDownloadStart_V30(m_struParam.userID, &request, 0, RecDownloadCb, CallbackUser(), &handle));
}

int CTakeStreamFromCloudSDKImpl::FetchHead()
{
    if (!Kcv.KCV_SDK_GetRecHead_V20)
    {
        return LogCloudEntryMissing(m_stLogContext, QV_ERR_SDK_ENTRY_MISSING);
    }
    CloudRecHeadRequest request{.recording = WholeRecording(m_struParam.EncodeID)};
    std::array<uint8_t, KCV_HEAD_SIZE> head{};
    uint32_t length = head.size();
    const int result =
        JudgeCloudCall(m_stLogContext, "KCV_SDK_GetRecHead_V20",
                       Kcv.KCV_SDK_GetRecHead_V20(m_struParam.userID, &request, head.data(), head.size(), &length));
    if (result == QV_OK)
    {
        SetMadeUpHead(std::span(head).first(std::min<size_t>(length, head.size())));
    }
    return result;
}

void CTakeStreamFromCloudSDKImpl::RecDownloadCb(int32_t /*handle*/, uint8_t* data, uint32_t length, uint32_t, uint64_t,
                                                void* user)
{
    if (const Pass<CTakeStreamFromCloudSDKImpl> source(user); source)
    {
        source->SendData(length != 0 ? QV_STREAM_DATA : QV_STREAM_PLAYBACK_FINISH, data, length);
    }
}

void CTakeStreamFromCloudSDKImpl::OnNeedStop()
{
    const CScopedLock lock(m_mutexReader);
    m_cvReader.notify_all();
}

void CTakeStreamFromCloudSDKImpl::StopTakeStreamEIT()
{
    m_threadGetStream.Join();
    const auto handle = static_cast<int32_t>(m_iStreamHandle.exchange(kInvalidHandle));
    if (handle == kInvalidHandle)
    {
        return;
    }
    if (!Kcv.KCV_SDK_PlaybackStop)
    {
        LogCloudEntryMissing(m_stLogContext, QV_ERR_SDK_ENTRY_MISSING);
        return;
    }
    JudgeCloudCall(m_stLogContext, "KCV_SDK_PlaybackStop", Kcv.KCV_SDK_PlaybackStop(m_struParam.userID, handle));
}

// The reader

void CTakeStreamFromCloudSDKImpl::GetStreamInThread()
{
    if (!Kcv.KCV_SDK_PlaybackData_V20)
    {
        LogCloudEntryMissing(m_stLogContext, QV_ERR_SDK_ENTRY_MISSING);
        SendData(QV_STREAM_PLAYBACK_EXCEPTION_END_MARK);
        return;
    }
    m_vStreamBuf.resize(kStreamBufferSize);
    Position();

    int failedReads = 0;
    while (const std::optional<Block> block = ReadBlock())
    {
        if (block->result == KCV_OK)
        {
            Deliver(*block);
        }
        else if (++failedReads < kMostFailedReads)
        {
            WaitForStop(kReadRetryDelay);
        }
        else
        {
            LOG_WARN(m_stLogContext, QV_ERR_CLOUD_READ,
                     "[iHandle=%d,iRealError=%d] KCV_SDK_PlaybackData_V20 is failed!", m_stLogContext.Handle(),
                     block->result);
            SendData(QV_STREAM_PLAYBACK_EXCEPTION_END_MARK);
            break;
        }
    }
    LOG_INFO(m_stLogContext, "[iHandle=%d] GetStreamInThread is end.", m_stLogContext.Handle());
}

void CTakeStreamFromCloudSDKImpl::Position()
{
    const StreamOperateParam& operation = m_struParam.stOperateParam;
    const std::string& seekTime = m_struParam.strSeekTime;

    const CScopedLock lock(m_mutexOperate);
    if (m_bNewStreamMark)
    {
        return; // The player has asked for another place already.
    }
    // A refusal is only logged: the session then plays from its start. The head that follows needs no mark.
    if (operation.iOperateType == OperateType::ChangeMode && Kcv.KCV_SDK_PlaybackChangeMode)
    {
        const CloudSdkTime time = ReadCloudTime(operation.pSeekTime);
        const int result =
            Kcv.KCV_SDK_PlaybackChangeMode(m_struParam.userID, Session(), &time, operation.iMode, operation.iDropI);
        if (JudgeCloudCall(m_stLogContext, "KCV_SDK_PlaybackChangeMode", result) == QV_OK)
        {
            m_bReverseStream = m_bReverseAfterMark = IsBackwardMode(operation.iMode);
        }
    }
    else if ((operation.iOperateType == OperateType::Seek || !seekTime.empty()) && Kcv.KCV_SDK_PlaybackSeek)
    {
        const CloudSdkTime time = ReadCloudTime(seekTime.empty() ? operation.pSeekTime : seekTime);
        JudgeCloudCall(m_stLogContext, "KCV_SDK_PlaybackSeek",
                       Kcv.KCV_SDK_PlaybackSeek(m_struParam.userID, Session(), &time));
    }
}

auto CTakeStreamFromCloudSDKImpl::ReadBlock() -> std::optional<Block>
{
    {
        CUniqueLock lock(m_mutexReader);
        m_cvReader.wait(lock,
                        [this]() QV_REQUIRES(m_mutexReader) { return IsStopRequested() || (!m_bPause && !m_bEnded); });
    }
    if (IsStopRequested())
    {
        return std::nullopt;
    }

    // The mark is taken in one step with the read, so it stands exactly between the old position and the new.
    const CScopedLock operate(m_mutexOperate);
    Block block;
    block.result = Kcv.KCV_SDK_PlaybackData_V20(m_struParam.userID, Session(), m_vStreamBuf.data(),
                                                static_cast<uint32_t>(m_vStreamBuf.size()), &block.length);
    if (block.result == KCV_OK)
    {
        block.afterMark = m_bNewStreamMark.exchange(false);
        m_bReverseStream = m_bReverseAfterMark;
        const CScopedLock lock(m_mutexReader);
        m_bEnded = block.length == 0;
    }
    return block;
}

void CTakeStreamFromCloudSDKImpl::Deliver(const Block& block)
{
    if (block.afterMark)
    {
        SendData(QV_STREAM_PLAYBACK_NEW_STREAM_MARK);
    }
    if (block.length == KCV_HEAD_SIZE)
    {
        SendData(QV_STREAM_HEAD, m_vStreamBuf.data(), block.length);
    }
    else if (m_bNewStreamMark)
    {
        return; // The session has moved since the read, and this block would carry the new stream's ID.
    }
    else if (block.length != 0)
    {
        SendData(QV_STREAM_DATA, m_vStreamBuf.data(), block.length);
    }
    else
    {
        LOG_INFO(m_stLogContext, "[iHandle=%d] cloud stream finish!", m_stLogContext.Handle());
        SendData(QV_STREAM_PLAYBACK_FINISH);
    }
}

// The controls

bool CTakeStreamFromCloudSDKImpl::PauseTakeStream(bool pause, bool /*sync*/)
{
    const CScopedLock lock(m_mutexReader);
    m_bPause = pause;
    m_bEnded = m_bEnded && pause; // A resume reads on after the end too, as a seek does.
    m_cvReader.notify_all();
    return true;
}

int CTakeStreamFromCloudSDKImpl::SeekByTime(const QVTime* begin, const QVTime* /*end*/)
{
    if (begin == nullptr)
    {
        return QV_ERR_PARAMS;
    }
    return Seek({begin->dwYear, begin->dwMonth, begin->dwDay, begin->dwHour, begin->dwMinutes, begin->dwSeconds});
}

int CTakeStreamFromCloudSDKImpl::SeekByTimeV20(const char* begin, const char* /*end*/)
{
    return begin != nullptr ? Seek(ReadCloudTime(begin)) : QV_ERR_PARAMS;
}

int CTakeStreamFromCloudSDKImpl::ChangeMode(ChangeParam& change)
{
    return SwitchMode(ReadCloudTime(Base::BoundedText(change.pSeekTime)), change.iMode, change.iDropI);
}

int CTakeStreamFromCloudSDKImpl::SetExtractFrame(int extractFrame, const char* time, int /*extractType*/)
{
    if (!Kcv.KCV_SDK_GetRecFrameStart_V20 || !Kcv.KCV_SDK_GetRecFrameStop || !Kcv.KCV_SDK_PlaybackChangeMode)
    {
        return LogCloudEntryMissing(m_stLogContext, -1);
    }
    if (!IsExtractionTime(time))
    {
        return QV_ERR_PARAMS;
    }
    return SwitchMode(ReadCloudTime(time), extractFrame == 1 ? KCV_PBMODE_IFRAME : KCV_PBMODE_NORMAL, 0);
}

int CTakeStreamFromCloudSDKImpl::Seek(const CloudSdkTime& time)
{
    if (!Kcv.KCV_SDK_PlaybackSeek)
    {
        return LogCloudEntryMissing(m_stLogContext, QV_ERR_SDK_ENTRY_MISSING);
    }
    return MoveSession("KCV_SDK_PlaybackSeek", std::nullopt,
                       [&] { return Kcv.KCV_SDK_PlaybackSeek(m_struParam.userID, Session(), &time); });
}

int CTakeStreamFromCloudSDKImpl::SwitchMode(const CloudSdkTime& time, int mode, int dropI)
{
    if (!Kcv.KCV_SDK_PlaybackChangeMode)
    {
        return LogCloudEntryMissing(m_stLogContext, -1);
    }
    return MoveSession("KCV_SDK_PlaybackChangeMode", IsBackwardMode(mode), [&] {
        return Kcv.KCV_SDK_PlaybackChangeMode(m_struParam.userID, Session(), &time, mode, dropI);
    });
}

int CTakeStreamFromCloudSDKImpl::MoveSession(const char* function, std::optional<bool> reverse,
                                             const std::function<int()>& move)
{
    if (!IsStreamHandleValid())
    {
        return Fail(QV_ERR_STREAM_NOT_OPEN);
    }
    static_cast<void>(PauseTakeStream(true, true)); // Else a busy reader could take m_mutexOperate again and again.

    const CScopedLock operate(m_mutexOperate);
    const int result = JudgeCloudCall(m_stLogContext, function, move());
    if (result == QV_OK)
    {
        m_bNewStreamMark = true;
        m_bReverseAfterMark = reverse.value_or(m_bReverseAfterMark);
        const CScopedLock lock(m_mutexReader);
        m_bPause = m_bEnded = false;
        m_cvReader.notify_all();
    }
    return result;
}

// Pictures

int CTakeStreamFromCloudSDKImpl::StartPicture(std::int64_t loginId, const StartPictureParam& request,
                                              const std::string& /*userName*/, const std::string& /*password*/)
{
    return m_pictures.Start(loginId, request);
}

int CTakeStreamFromCloudSDKImpl::StopPicture(int /*dataType*/)
{
    return m_pictures.Stop();
}

int CTakeStreamFromCloudSDKImpl::GetPictureData(const GetPictureParam& request, char* buffer, std::uint32_t bufferSize,
                                                std::uint32_t* dataSize)
{
    return m_pictures.Fetch(request, {buffer, bufferSize}, dataSize);
}

int CTakeStreamFromCloudSDKImpl::GetPictureDataV20(const GetPictureParamV20& request, char* buffer,
                                                   std::uint32_t bufferSize, std::uint32_t* dataSize, int type)
{
    return m_pictures.Fetch(request, {buffer, bufferSize}, dataSize, type);
}

} // namespace PlaybackLogical
