/*
 * Parses the login handle for the Dahua sources, and logs their failures with a fixed result code
 * for the caller to pass on.
 */
#include "Common/DahuaCalls.h"

#include "Base/Log.h"
#include "Common/SdkEntryPoints.h"

#include <cstdlib>

int64_t ReadDahuaLogin(const std::string& text)
{
    // Leading digits are enough: "12ab" gives 12.
    return std::strtoll(text.c_str(), nullptr, 10);
}

int LogDahuaFailure(const LogContext& context, const char* call)
{
    const auto lastError = SdkEntryPoints::Dahua.CLIENT_GetLastError.Get();
    // The SDK's own code goes only into the log, without its flag; 0 is logged when the SDK cannot
    // be asked.
    const uint32_t error = lastError ? lastError() & ~CLIENT_ERROR_FLAG : 0;
    LOG_WARN(context, QV_ERR_SESSION_FAILED, "[ErrorCode = %u] %s fail", error, call);
    return QV_ERR_SESSION_FAILED;
}

int LogDahuaEntryMissing(const LogContext& context)
{
    LOG_WARN(context, QV_ERR_SDK_ENTRY_MISSING, "ERR_DaHuaSDK_FUN_LOAD_FAILD.");
    return QV_ERR_SDK_ENTRY_MISSING;
}
