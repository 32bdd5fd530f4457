#pragma once

#include <optional>
#include <string>

int XRT_GetProcessId();
/// The host program's file name, without folder and extension; empty when it cannot be read.
std::string XRT_GetProgramName();

/// Nothing when the variable is not set, or empty.
std::optional<std::string> XRT_GetEnv(const char* name);
[[nodiscard]] bool XRT_SetEnv(const char* name, const std::string& value);

/// The calling thread's last system error number.
[[nodiscard]] int XRT_GetSystemLastError();
