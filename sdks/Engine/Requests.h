#pragma once

#include "Engine/Url.h"

#include <chrono>
#include <cstdint>

namespace Engine
{

constexpr std::chrono::milliseconds kDefaultTimeout = std::chrono::seconds(10);

/// A live stream by its URL: a camera of the folder, whose accounts are checked, or a real one.
struct LiveUrlRequest
{
    std::string url;
    Account account; ///< Without a user, the URL's login is taken.

    // For a real camera.
    std::chrono::milliseconds timeout = kDefaultTimeout; ///< Bounds the whole connect, and any silence.
    uint16_t minUdpPort = 0;                             ///< The local ports for RTP over UDP; 0 for any.
    uint16_t maxUdpPort = 0;
};

/// A range of a camera's recording. It is cut to the recording; one with nothing in it is NoRecording.
struct PlayRequest
{
    std::string camera;
    std::optional<int64_t> beginMs; ///< The two bounds may come in either order. A missing one is the recording's.
    std::optional<int64_t> endMs;
    std::optional<int64_t> fromMs;  ///< Where play begins, if not at the range's begin (backward: its end).
    std::optional<int> zoneMinutes; ///< What the frames are stamped with; the cameras' zone when not given.
    bool backward = false;          ///< Whole GOPs, newest first.
    bool keyFramesOnly = false;
    bool paced = false;      ///< In real time, and not as fast as it is taken.
    bool awaitSeek = false;  ///< The head comes at once and the data after the first Seek, with no NewPosition.
    bool headAsData = false; ///< For downloads: the head is the first Data.
};

/// What is not given stays as it is. Without `fromMs` play goes on with the GOP that was being sent.
struct SeekRequest
{
    std::optional<int64_t> fromMs;
    std::optional<int64_t> beginMs; ///< The lower bound, where backward play ends.
    std::optional<int64_t> endMs;   ///< The upper bound, where forward play ends.
    std::optional<bool> backward;
    std::optional<bool> keyFramesOnly;
};

/// One key frame for each interval of a range, and at least one.
struct ThumbnailRequest
{
    std::string camera;
    int64_t beginMs = 0;
    int64_t endMs = 0;
    int64_t intervalMs = 0;
    std::optional<int> zoneMinutes; ///< What the frames are stamped with; the cameras' zone when not given.
};

} // namespace Engine
