/*
 * Reads the SDK's last error, translates it and stores the result for the thread; if the SDK
 * cannot be asked, code 0 leads to the catch-all.
 */
#include "Common/DeviceError.h"

#include "Base/Error.h"
#include "Common/ErrorCodes.h"
#include "Common/SdkEntryPoints.h"

DeviceError TakeDeviceError()
{
    const auto getLastError = SdkEntryPoints::Vantor.LNK_DEV_GetLastError.Get();
    const std::uint32_t sdkCode = getLastError != nullptr ? getLastError() : 0;
    const int code = ConvertVantorError(sdkCode);
    Base::Error::SetLastError(code);
    return {sdkCode, code};
}
