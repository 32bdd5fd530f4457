#pragma once

// What the cloud's streams and its pictures share.

#include "Common/LogContext.h"
#include "quorvid/sdk/kcv.h"

#include <string_view>

namespace PlaybackLogical
{

/// Where a request's `reserved` names the stream of a camera that records two.
constexpr size_t kCloudDualStreamIndex = 63;

enum class CloudPrecision
{
    Seconds,
    Milliseconds,
};

/// A dashed text becomes UTC, a compact one stays in the cameras' zone, and an empty one is no time.
CloudSdkTime ReadCloudTime(std::string_view text, CloudPrecision precision = CloudPrecision::Seconds);

/// `key` has at most KCV_KEY_SIZE bytes.
CloudRecording MakeCloudRecording(std::string_view key, std::string_view begin, std::string_view end);

/// The result code for what an SDK call answered. A failure is logged and stored as the last error.
int JudgeCloudCall(const LogContext& context, const char* function, int result);

/// Logs that the SDK lacks a function, and answers `result`.
int LogCloudEntryMissing(const LogContext& context, int result);

} // namespace PlaybackLogical
