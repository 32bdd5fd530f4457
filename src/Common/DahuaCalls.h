#pragma once

// What the live and the recorded Dahua source share.

#include "Common/LogContext.h"
#include "quorvid/types.h"

#include <array>
#include <cstdint>
#include <string>

/// Dahua streams have no head. This one goes before them, and makes the player choose its Dahua decoder.
inline constexpr auto kDahuaHead = [] {
    std::array<uint8_t, QV_STREAM_HEAD_SIZE> head{};
    head.fill(0x04);
    return head;
}();

/// The login handle that a host gives as a decimal text; 0 for a text that is no number.
int64_t ReadDahuaLogin(const std::string& text);

/// Logs a failed call with the SDK's own error, and answers the result code for it.
int LogDahuaFailure(const LogContext& context, const char* call);

/// Logs that the SDK lacks a function, and answers the result code for it.
int LogDahuaEntryMissing(const LogContext& context);
