#pragma once

#include "quorvid/codes.h"

/// The result code for `code` of a QV_MODULE_. One that is already composed passes unchanged. Note that 0 does
/// not give QV_OK, and that a negative code borrows from the module.
constexpr int MakeErrorCode(int module, int code)
{
    constexpr int kLeastComposed = 1 << 20;
    constexpr int kModuleShift = 16;
    return code >= kLeastComposed ? code : QV_ERR_BASE + (module << kModuleShift) + code;
}

// The translators. An error that is known keeps its number within its library's module, and any other becomes that
// module's catch-all. So does 0: they are called after a failure, and never answer QV_OK.

[[nodiscard]] int ConvertVantorError(unsigned int code);
[[nodiscard]] int ConvertKwomoError(int code);
[[nodiscard]] int ConvertKCVError(int code);
[[nodiscard]] int ConvertMultiCastError(int code);
[[nodiscard]] int ConvertRivletError(int code);
[[nodiscard]] int ConvertCurlError(int code);
[[nodiscard]] int MapSystemErrorCode(int code);
