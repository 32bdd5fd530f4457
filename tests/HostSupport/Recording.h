#pragma once

// Requests for recordings. Times are given in seconds from the beginning of a clip's recording.

#include "HostSupport/Player.h"

#include <string>

namespace Test
{

/// How a host writes its times.
struct TimeStyle
{
    int zoneMinutes = 0;
    bool basic = false; ///< "20240101T000002Z", in place of "2024-01-01T00:00:02.000+00:00".
};

std::string TimeText(int second, TimeStyle style = {});
QVTime TimeRecord(int second, TimeStyle style = {});

/// The request for a camera's recording on the device, without a window. Another mode also needs its URL.
QVBackStreamParam RecordingRequest(const CHost& host, int camera, int beginSecond, int endSecond, TimeStyle style = {});

// Each answers its call's result.

/// Fills in the player's window.
int StartRecording(CPlayer& player, QVBackStreamParam request);
int Seek(CPlayer& player, int second, TimeStyle style = {});
int Turn(CPlayer& player, QVPlayMode mode);

} // namespace Test
