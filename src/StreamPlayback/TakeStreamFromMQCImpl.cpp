#include "StreamPlayback/TakeStreamFromMQCImpl.h"

#include "Base/Log.h"
#include "Common/MqcBlocks.h"
#include "Common/SdkEntryPoints.h"

namespace PlaybackLogical
{

using SdkEntryPoints::Mqc;

CTakeStreamFromMQCImpl::CTakeStreamFromMQCImpl(const MQCTakeStreamParam& param)
    : CTakeStreamBaseImpl(param, TakeStreamSourceKind::Mqc), m_struParam(param)
{}

void CTakeStreamFromMQCImpl::StartTakeStreamEIT()
{
    LOG_INFO(m_stLogContext, "[iHandle=%d,strUrl=%s,iProtocol=%d] StartTakeStreamEIT is called.",
             m_stLogContext.Handle(), m_struParam.strUrl.c_str(), m_struParam.iProtocol);
    if (const int result = OpenSession(); result != QV_OK)
    {
        ReportFailed(result);
        StopTakeStreamEIT();
        return;
    }
    LOG_INFO(m_stLogContext, "[iHandle=%d,iStreamHandle=%d] StartTakeStreamEIT is succ!", m_stLogContext.Handle(),
             GetStreamHandle());
}

int CTakeStreamFromMQCImpl::OpenSession()
{
    if (!Mqc.MQC_Create || !Mqc.MQC_SetMsgCallBack || !Mqc.MQC_Open || !Mqc.MQC_Close || !Mqc.MQC_Destroy)
    {
        LOG_WARN(m_stLogContext, QV_ERR_SDK_ENTRY_MISSING, "[iHandle=%d] ERR_TAKESTREAM_EXPORTFUN_NULL",
                 m_stLogContext.Handle());
        return QV_ERR_SDK_ENTRY_MISSING;
    }
    const int handle = Mqc.MQC_Create(m_struParam.strUrl.c_str(), m_struParam.iProtocol);
    if (handle < 0)
    {
        return LogFailure("MQC_Create", handle);
    }
    m_iStreamHandle = handle;

    // The messages are only logged, so the start goes on without them.
    if (const int error = Mqc.MQC_SetMsgCallBack(handle, MQCMsgCallBack, CallbackUser()); error != MQC_OK)
    {
        LogFailure("MQC_SetMsgCallBack", error);
    }
    const int error = Mqc.MQC_Open(handle, MQCDataCallBack, CallbackUser());
    return error == MQC_OK ? QV_OK : LogFailure("MQC_Open", error);
}

int CTakeStreamFromMQCImpl::LogFailure(const char* function, int error) const
{
    LOG_WARN(m_stLogContext, QV_ERR_SESSION_FAILED, "[iHandle=%d,ErrorCode = %d] StartTakeStreamEIT:%s fail",
             m_stLogContext.Handle(), error, function);
    return QV_ERR_SESSION_FAILED;
}

void CTakeStreamFromMQCImpl::StopTakeStreamEIT()
{
    const auto handle = static_cast<int32_t>(m_iStreamHandle.exchange(kInvalidHandle));
    if (handle != kInvalidHandle)
    {
        Mqc.MQC_Close(handle);
        Mqc.MQC_Destroy(handle);
        LOG_INFO(m_stLogContext, "[iHandle=%d] StopTakeStreamEIT is Success!", m_stLogContext.Handle());
    }
}

void CTakeStreamFromMQCImpl::MQCDataCallBack(int32_t /*handle*/, int32_t type, uint8_t* data, uint32_t length,
                                             void* user)
{
    const Pass<CTakeStreamFromMQCImpl> source(user);
    if (!source || data == nullptr)
    {
        return;
    }
    if (IsMqcStreamData(type))
    {
        source->SendData(QV_STREAM_DATA, data, length);
    }
    else if (const std::optional<MqcHead> head = ReadMqcHead(type, {data, length}, MqcTagPlace::Recorded))
    {
        source->SendData(QV_STREAM_HEAD, head->data(), head->size());
    }
}

void CTakeStreamFromMQCImpl::MQCMsgCallBack(int32_t /*handle*/, int32_t type, void* /*value*/, uint32_t length,
                                            void* user)
{
    if (const Pass<CTakeStreamFromMQCImpl> source(user); source)
    {
        LOG_DEBUG(source->m_stLogContext, "[iHandle=%d,iMsgType=%d,iMsgLen=%u] MQCMsgCallBack is called.",
                  source->m_stLogContext.Handle(), type, length);
    }
}

} // namespace PlaybackLogical
