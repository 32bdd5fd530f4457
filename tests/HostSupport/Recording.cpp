#include "HostSupport/Recording.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Test
{
namespace
{

std::tm WallClock(int second, int zoneMinutes)
{
    const std::time_t time = kRecordingBeginMs / 1000 + second + zoneMinutes * 60;
    std::tm clock{};
    gmtime_r(&time, &clock);
    return clock;
}

} // namespace

std::string TimeText(int second, TimeStyle style)
{
    const std::tm clock = WallClock(second, style.zoneMinutes);
    char text[QV_TIME_SIZE];
    const size_t length = std::strftime(text, sizeof text, style.basic ? "%Y%m%dT%H%M%SZ" : "%FT%T.000", &clock);
    if (!style.basic)
    {
        const int minutes = std::abs(style.zoneMinutes);
        std::snprintf(text + length, sizeof text - length, "%c%02d:%02d", style.zoneMinutes < 0 ? '-' : '+',
                      minutes / 60, minutes % 60);
    }
    return text;
}

QVTime TimeRecord(int second, TimeStyle style)
{
    const std::tm clock = WallClock(second, style.zoneMinutes);
    const auto field = [](int value) { return static_cast<uint32_t>(value); };
    return {field(clock.tm_year + 1900), field(clock.tm_mon + 1), field(clock.tm_mday),
            field(clock.tm_hour),        field(clock.tm_min),     field(clock.tm_sec)};
}

QVBackStreamParam RecordingRequest(const CHost& host, int camera, int beginSecond, int endSecond, TimeStyle style)
{
    QVBackStreamParam request{.LoginID = host.LoginId(),
                              .noChannel = static_cast<uint32_t>(camera),
                              .eStreamMode = QV_MODE_DEVICE,
                              .IsClearDecoderBuffer = 1,
                              .IsCheckDecoderFinish = 1};
    SetText(request.pBeginTime, TimeText(beginSecond, style));
    SetText(request.pEndTime, TimeText(endSecond, style));
    return request;
}

int StartRecording(CPlayer& player, QVBackStreamParam request)
{
    request.hHandle = player.Window().Id();
    return QV_StartPlayBackEx(player.Handle(), &request);
}

int Seek(CPlayer& player, int second, TimeStyle style)
{
    SeekTimeParam seek{};
    SetText(seek.pBeginTime, TimeText(second, style));
    return QV_SeekByTime_V20(player.Handle(), &seek);
}

int Turn(CPlayer& player, QVPlayMode mode)
{
    ChangeParamV20 change{.iMode = mode};
    SetText(change.pSeekTime, TimeText(0));
    return QV_ChangeModeV20(player.Handle(), &change);
}

} // namespace Test
