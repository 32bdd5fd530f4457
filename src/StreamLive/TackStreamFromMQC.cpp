#include "StreamLive/TackStreamFromMQC.h"

#include "Base/Log.h"
#include "Common/MqcBlocks.h"
#include "Common/SdkEntryPoints.h"
#include "StreamLive/SourceMessages.h"

namespace PreviewLogical
{
namespace
{

using SdkEntryPoints::Mqc;

void LogEntryMissing(const LogContext& context)
{
    LOG_WARN(context, QV_ERR_SDK_ENTRY_MISSING, "[iHandle=%d] StartTackStream is failed, fun_init_failed!",
             context.Handle());
}

bool Succeeded(const LogContext& context, const char* call, int result)
{
    if (result != MQC_OK)
    {
        LOG_WARN(context, QV_ERR_SESSION_FAILED, "[ErrorCode = %d] %s fail", result, call);
    }
    return result == MQC_OK;
}

void StopTackStream(const LogContext& context, int handle)
{
    if (!Mqc.MQC_Close || !Mqc.MQC_Destroy)
    {
        LogEntryMissing(context);
        return;
    }
    // A session that never opened has nothing to close, and must still be destroyed.
    Succeeded(context, "StartTackStream:MQC_Close", Mqc.MQC_Close(handle));
    Mqc.MQC_Destroy(handle);
    LOG_DEBUG(context, "[iHandle=%d] StopTackStream is Success!", context.Handle());
}

} // namespace

bool CTackStreamFromMQC::Connect()
{
    if (!Mqc.MQC_Create || !Mqc.MQC_SetMsgCallBack || !Mqc.MQC_Open)
    {
        LogEntryMissing(m_stLogInfo);
        return Fail(QV_ERR_SDK_ENTRY_MISSING);
    }

    const int handle = Mqc.MQC_Create(m_param.strUrl.c_str(), m_param.iSubType);
    if (handle < 0)
    {
        LOG_WARN(m_stLogInfo, QV_ERR_SESSION_FAILED,
                 "[ErrorCode = %d,szUrl=%s,iProtocol=%d] StartTackStream:MQC_Create fail", handle,
                 m_param.strUrl.c_str(), m_param.iSubType);
        return Fail(QV_ERR_SESSION_FAILED);
    }
    // Held before the open, since a message can ask for the close at once.
    HoldSession(handle, [context = m_stLogInfo, handle] { StopTackStream(context, handle); });

    if (!Succeeded(m_stLogInfo, "StartTackStream:MQC_SetMsgCallBack",
                   Mqc.MQC_SetMsgCallBack(handle, RTMPMsgCallBack, CallbackUser())) ||
        !Succeeded(m_stLogInfo, "StartTackStream:MQC_Open", Mqc.MQC_Open(handle, RTMPDataCallBack, CallbackUser())))
    {
        Disconnect();
        return Fail(QV_ERR_SESSION_FAILED);
    }
    LOG_DEBUG(m_stLogInfo, "[iHandle=%d] StartTackStream is Success!", m_stLogInfo.Handle());
    return true;
}

void CTackStreamFromMQC::ResetCallBack(std::int64_t handle)
{
    Succeeded(m_stLogInfo, "ResetCallBack:MQC_SetMsgCallBack",
              Mqc.MQC_SetMsgCallBack(static_cast<int>(handle), nullptr, nullptr));
}

void CTackStreamFromMQC::RTMPDataCallBack(int32_t /*handle*/, int32_t type, uint8_t* data, uint32_t length, void* user)
{
    const Pass<CTackStreamFromMQC> source(user);
    if (!source || data == nullptr)
    {
        return;
    }
    if (IsMqcStreamData(type))
    {
        source->PassBlock(QV_STREAM_DATA, data, length);
    }
    else if (const std::optional<MqcHead> head = ReadMqcHead(type, {data, length}, MqcTagPlace::Live))
    {
        source->PassBlock(QV_STREAM_HEAD, head->data(), head->size());
    }
}

void CTackStreamFromMQC::RTMPMsgCallBack(int32_t /*handle*/, int32_t type, void* value, uint32_t /*length*/, void* user)
{
    const Pass<CTackStreamFromMQC> source(user);
    if (!source)
    {
        return;
    }
    LOG_INFO(source->m_stLogInfo, "[iHandle=0x%08x,iMsgType=%d] KLSMsgCallBack is called!",
             source->m_stLogInfo.Handle(), type);
    if (type == MQC_MSG_REFUSED || type == MQC_MSG_BROKEN)
    {
        source->PassMessage(CodeMessage(type, value ? std::optional(*static_cast<const int*>(value)) : std::nullopt));
    }
    if (type == MQC_MSG_REFUSED || type == MQC_MSG_CLOSED)
    {
        source->AsyncDisconnect();
    }
}

} // namespace PreviewLogical
