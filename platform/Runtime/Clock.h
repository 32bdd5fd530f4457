#pragma once

#include <cstdint>

/// Milliseconds on a clock that never jumps.
int64_t XRT_GetTimeTick64();
/// The same in 32 bits, which wrap after 49 days.
uint32_t XRT_GetTimeTick();

/// Milliseconds since 1970 UTC.
int64_t XRT_TimeNow();
/// The machine's zone at that time, in minutes east of UTC.
int XRT_GetLocalZoneMinutes(int64_t secondsSince1970);
