#pragma once

#include <cstdint>

/// Why a call of the device SDK has failed.
struct DeviceError
{
    std::uint32_t sdkCode = 0;
    int code = 0; ///< The result code that stands for it; never 0.
};

/// Asks the SDK right after a failed call, and stores the result code as the thread's last error.
DeviceError TakeDeviceError();
