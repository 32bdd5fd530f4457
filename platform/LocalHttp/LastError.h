#pragma once

namespace LocalHttp
{

/// What `NET_UTILS_GetLastError` answers.
inline thread_local int t_lastError = 0;

} // namespace LocalHttp
