#include "Common/KwomoSession.h"

#include "Base/Error.h"
#include "Base/Log.h"
#include "Base/StringUtil.h"
#include "Common/ErrorCodes.h"

using SdkEntryPoints::Kwomo;

int CKwomoSession::AllocSession(LumaSDK_MsgCallBack callback, void* user)
{
    const auto allocate = Kwomo.LumaSDK_AllocSessionEx.Get();
    const auto release = Kwomo.LumaSDK_Data_Free.Get();
    if (!allocate || !release)
    {
        return ReportMissing(Kwomo.LumaSDK_AllocSessionEx.Name());
    }

    char* name = nullptr;
    int32_t length = 0;
    const int result = allocate(callback, user, &name, &length);
    if (result == 0)
    {
        m_strSession = Base::TextOrEmpty(name);
        release(name);
    }
    if (result == 0 && !IsAllocated())
    {
        LOG_WARN(m_stLogContext, QV_ERR_NO_SESSION, "[iHandle=%d] StartTakeStreamEIT is Fails! strSession is null!",
                 m_stLogContext.Handle());
        Base::Error::SetLastError(QV_ERR_NO_SESSION);
        return QV_ERR_NO_SESSION;
    }
    return Judge(Kwomo.LumaSDK_AllocSessionEx.Name(), result);
}

int CKwomoSession::SetDataCallBack(LumaSDK_DataCallBack callback, void* user) const
{
    return Call(Kwomo.LumaSDK_SetDataCallBack, callback, user);
}

void CKwomoSession::AskForProgramStream() const
{
    const auto configure = Kwomo.LumaSDK_SetSessionConfig.Get();
    if (!configure)
    {
        LOG_WARN(m_stLogContext, QV_ERR_SDK_ENTRY_MISSING,
                 "[iHandle=%d,pSession=%s] KWLumaSDK_SetSessionConfig is NULL! CONFIG_OPEN_STREAMTRANS.",
                 m_stLogContext.Handle(), Name());
        return;
    }
    configure(Name(), LUMA_CONFIG_OPEN_STREAMTRANS, 1);
    LOG_INFO(m_stLogContext, "[iHandle=%d,pSession=%s] KWLumaSDK_SetSessionConfig is called! CONFIG_OPEN_STREAMTRANS.",
             m_stLogContext.Handle(), Name());
}

int CKwomoSession::Judge(const char* function, int result) const
{
    if (result == 0)
    {
        LOG_INFO(m_stLogContext, "[iHandle=%d,pSession=%s] %s is succ!", m_stLogContext.Handle(), Name(), function);
        return QV_OK;
    }
    const KwomoFailure failure = LastKwomoFailure();
    const int code = ConvertKwomoError(failure.code);
    LOG_WARN(m_stLogContext, code, "[iHandle=%d,pSession=%s,iRealError=%d] %s Fails! %s", m_stLogContext.Handle(),
             Name(), failure.code, function, failure.description);
    Base::Error::SetLastError(code);
    return code;
}

int CKwomoSession::ReportMissing(const char* function) const
{
    LOG_WARN(m_stLogContext, QV_ERR_SDK_ENTRY_MISSING,
             "[iHandle=%d,pSession=%s] %s is failed. ERR_TAKESTREAM_EXPORTFUN_NULL!", m_stLogContext.Handle(), Name(),
             function);
    Base::Error::SetLastError(QV_ERR_SDK_ENTRY_MISSING);
    return QV_ERR_SDK_ENTRY_MISSING;
}

KwomoFailure LastKwomoFailure()
{
    const auto code = Kwomo.LumaSDK_GetLastErrorCode.Get();
    const auto description = Kwomo.LumaSDK_GetLastErrorDesc.Get();
    return {code ? code() : 0, Base::TextOrEmpty(description ? description() : nullptr)};
}

std::optional<std::string> KwomoParentSerial(const std::string& serial)
{
    const size_t dash = serial.find('-');
    return dash == std::string::npos ? std::nullopt : std::optional(serial.substr(0, dash));
}
