#include "StreamPlayback/TakeStream.h"

#include "Base/Error.h"
#include "StreamPlayback/RecordedSources.h"
#include "StreamPlayback/SourceThreads.h"
#include "StreamPlayback/TakeStreamBaseImpl.h"

namespace PlaybackLogical
{

CTakeStream::CTakeStream() : m_pThreads(std::make_unique<CSourceThreads>()) {}

CTakeStream::~CTakeStream()
{
    StopTakeStream();
    static_cast<void>(StopPicture(0)); // Without a session there is nothing to end.
    m_pThreads->JoinAll(m_stLogContext);
}

bool CTakeStream::TakeStreamFromNetSDKByTime(const DeviceTakeStreamParam& param)
{
    return StartSource<SourceFamily::DeviceSdk>(param, __func__);
}

bool CTakeStream::TakeStreamFromNetSDKUrl(const DeviceTakeStreamParam& param)
{
    return StartSource<SourceFamily::DeviceUrl>(param, __func__);
}

bool CTakeStream::TakeStreamFromHttpByTime(const DeviceTakeStreamParam& param)
{
    return StartSource<SourceFamily::Http>(param, __func__);
}

bool CTakeStream::TakeStreamFromDrovByTime(const DeviceTakeStreamParam& param)
{
    return StartSource<SourceFamily::Rivlet>(param, __func__);
}

bool CTakeStream::TakeStreamFromDahuaSDKByTime(const DeviceTakeStreamParam& param)
{
    return StartSource<SourceFamily::Dahua>(param, __func__);
}

bool CTakeStream::TakeStreamFromKLSByTime(const KLSTakeStreamParam& param)
{
    return StartSource<SourceFamily::Kls>(param, __func__);
}

bool CTakeStream::TakeStreamFromPXGByTime(const PXGTakeStreamParam& param)
{
    return StartSource<SourceFamily::Gateway>(param, __func__);
}

bool CTakeStream::TakeStreamCloudSDKByTime(const CloudTakeStreamParam& param)
{
    return StartSource<SourceFamily::Cloud>(param, __func__);
}

bool CTakeStream::TakeStreamFromKwomoByTime(const KwomoTakeStreamParam& param)
{
    return StartSource<SourceFamily::Kwomo>(param, __func__);
}

bool CTakeStream::TakeStreamFromMQCByTime(const MQCTakeStreamParam& param)
{
    return StartSource<SourceFamily::Mqc>(param, __func__);
}

template <SourceFamily family>
bool CTakeStream::StartSource(const RecordOf<family>& param, const char* starter)
{
    m_stLogContext = param.stLogContext;
    LOG_INFO(m_stLogContext, "[ihandle=%d] %s Called.", m_stLogContext.Handle(), starter);
    StopTakeStream();

    // The source is in place before its thread runs, since its first up-call may already control it.
    const Source source = MakeSource<family>(param);
    Retire(m_pTakeStreamImpl.Exchange(source));
    if (source && m_pThreads->Run(source))
    {
        return true;
    }

    Retire(m_pTakeStreamImpl.Exchange(nullptr));
    LOG_WARN(m_stLogContext, QV_ERR_CREATE_FAILED, "[ihandle=%d] %s failed.", m_stLogContext.Handle(), starter);
    if (param.pFuncCallBack != nullptr)
    {
        param.pFuncCallBack->StreamStatus(SourceStatus::Failed, QV_ERR_CREATE_FAILED, param.iStreamID);
    }
    return false;
}

void CTakeStream::StopTakeStream()
{
    LogCall(__func__);
    Retire(m_pTakeStreamImpl.Exchange(nullptr));
}

void CTakeStream::Retire(const Source& source)
{
    if (source)
    {
        source->SetNeedStopTakeStream();
    }
}

void CTakeStream::LogCall(const char* name) const
{
    LOG_INFO(m_stLogContext, "[ihandle=%d] %s is Called.", m_stLogContext.Handle(), name);
}

int CTakeStream::WithSource(const char* name, const std::function<int(CTakeStreamBaseImpl&)>& control)
{
    LogCall(name);
    const Source source = m_pTakeStreamImpl.Load();
    if (!source)
    {
        Base::Error::SetLastError(QV_ERR_NO_SOURCE);
        return QV_ERR_NO_SOURCE;
    }
    const CScopedLock alone(source->Controls());
    return control(*source);
}

bool CTakeStream::AskSource(const char* name, const std::function<bool(CTakeStreamBaseImpl&)>& control)
{
    return WithSource(name, [&](auto& source) { return control(source) ? QV_OK : -1; }) == QV_OK;
}

bool CTakeStream::SetTakeStreamSpeed(int speed, bool sync)
{
    return WithSource(__func__, [&](auto& source) { return source.SetTakeStreamSpeed(speed, sync); }) == QV_OK;
}

bool CTakeStream::PauseTakeStream(bool pause, bool sync)
{
    return AskSource(__func__, [&](auto& source) { return source.PauseTakeStream(pause, sync); });
}

bool CTakeStream::SetDownloadStreamSpeed(std::uint32_t speed)
{
    return AskSource(__func__, [&](auto& source) { return source.SetDownloadStreamSpeed(speed); });
}

void CTakeStream::SetGlobalRtspTimeout(int seconds)
{
    // Without a source there is nothing to set.
    static_cast<void>(WithSource(__func__, [&](auto& source) {
        source.SetGlobalRtspTimeout(seconds);
        return QV_OK;
    }));
}

bool CTakeStream::GetTakeStreamPos(int& position)
{
    return AskSource(__func__, [&](auto& source) {
        position = source.GetTakeStreamPos();
        return true;
    });
}

int CTakeStream::SetExtractFrame(int extractFrame, const char* time, int extractType)
{
    return WithSource(__func__, [&](auto& source) { return source.SetExtractFrame(extractFrame, time, extractType); });
}

int CTakeStream::SeekByTime(const QVTime* begin, const QVTime* end)
{
    return WithSource(__func__, [&](auto& source) { return source.SeekByTime(begin, end); });
}

int CTakeStream::SeekReverseByTime(const QVTime* begin, const QVTime* end)
{
    return WithSource(__func__, [&](auto& source) { return source.SeekReverseByTime(begin, end); });
}

int CTakeStream::SeekReverseByTimeEx(const char* begin, const char* end)
{
    return WithSource(__func__, [&](auto& source) { return source.SeekReverseByTimeV20(begin, end); });
}

void CTakeStream::AwaitNewPosition(bool marked)
{
    m_bNewPositionMarked = marked;
}

int CTakeStream::SeekByTimeEx(const char* begin, const char* end, int streamId)
{
    return Reposition(__func__, streamId, [&](auto& source) { return source.SeekByTimeV20(begin, end); });
}

int CTakeStream::ChangeMode(ChangeParam& change, int streamId)
{
    return Reposition(__func__, streamId, [&](auto& source) { return source.ChangeMode(change); });
}

// Where no head or mark comes, nothing tells the old position's last blocks from the new one's first: the player then
// waits for a while instead.
int CTakeStream::Reposition(const char* name, int streamId, const std::function<int(CTakeStreamBaseImpl&)>& move)
{
    const bool marked = m_bNewPositionMarked.exchange(false);
    return WithSource(name, [&](CTakeStreamBaseImpl& source) {
        marked ? source.ResetStreamIDAtNewPosition(streamId) : source.ResetStreamID(streamId);
        const int result = move(source);
        if (result != QV_OK && marked)
        {
            source.ResetStreamID(streamId); // The present stream goes on, under the new ID.
        }
        return result;
    });
}

void CTakeStream::ResetStreamID(int streamId)
{
    LogCall(__func__);
    m_bNewPositionMarked = false;
    if (const Source source = m_pTakeStreamImpl.Load())
    {
        source->ResetStreamID(streamId);
    }
}

int CTakeStream::GetLastErrorCode()
{
    return Base::Error::GetLastError().second;
}

bool CTakeStream::IsStreamHandleValid()
{
    return AskSource(__func__, [](auto& source) { return source.IsStreamHandleValid(); });
}

int CTakeStream::TakeStreamHandle()
{
    return WithSource(__func__, [](auto& source) { return source.GetStreamHandle(); });
}

bool CTakeStream::IsTakeStreamFromSDK()
{
    return AskSource(__func__, [](auto& source) {
        return source.Kind() == TakeStreamSourceKind::DeviceSdk || source.Kind() == TakeStreamSourceKind::Mqc;
    });
}

int CTakeStream::GetLossRate(int isLossRateDisplay, double* lossRate)
{
    LogCall(__func__);
    const Source source = m_pTakeStreamImpl.Load();
    return source ? source->GetLossRate(isLossRateDisplay, lossRate) : QV_ERR_NO_SOURCE;
}

void CTakeStream::GetConfigValue(StreamConfigValue& value)
{
    LogCall(__func__);
    if (const Source source = m_pTakeStreamImpl.Load())
    {
        source->GetConfigValue(value);
    }
}

int CTakeStream::SendDecodeInfo(const std::string& info, bool first)
{
    LogCall(__func__);
    const Source source = m_pTakeStreamImpl.Load();
    return source ? source->SendDecodeInfo(info, first) : -1;
}

int CTakeStream::SendLinkDecodeInfo(const std::string& info, bool first)
{
    LogCall(__func__);
    const Source source = m_pTakeStreamImpl.Load();
    return source ? source->SendLinkDecodeInfo(info, first) : -1;
}

} // namespace PlaybackLogical
