#include "DecodeAdapter/DecoderCall.h"

#include <string>

namespace PlayModule
{

CDecoderCall::CDecoderCall(std::shared_ptr<CPlayStream> decoder, const LogContext& log, const char* operation, int line)
    : m_pDecoder(std::move(decoder)), m_log(log), m_pOperation(operation), m_iLine(line)
{
    if (!m_pDecoder)
    {
        Log(Base::LogLevel::Warn, QV_ERR_NO_DECODER, "CPlayStream Decoder Object is NULL!");
    }
}

int CDecoderCall::Conclude(const Wording& wording, bool done) const
{
    if (done)
    {
        Log(wording.successLevel, QV_OK, wording.success);
        return QV_OK;
    }
    const int lastError = m_pDecoder->GetLastError();
    const int code = lastError != 0 ? lastError : QV_ERR_DECODER_OTHER;
    Log(Base::LogLevel::Warn, code, wording.failure);
    return code;
}

void CDecoderCall::Log(Base::LogLevel level, int code, const char* words) const
{
    if (!words || level < Base::g_logLevel)
    {
        return;
    }
    const std::string function = std::string("PlayModule::CPlayCtrl::") + m_pOperation;
    const Base::LogSite site = {level, function.c_str(), m_iLine};
    if (code == QV_OK)
    {
        Base::WriteLog(site, m_log, "[ihandle=%d] %s %s", m_log.Handle(), m_pOperation, words);
    }
    else
    {
        Base::WriteLog(site, m_log, code, "[ihandle=%d] %s %s", m_log.Handle(), m_pOperation, words);
    }
}

} // namespace PlayModule
