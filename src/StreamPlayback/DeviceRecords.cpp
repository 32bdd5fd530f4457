#include "StreamPlayback/DeviceRecords.h"

#include "Base/StringUtil.h"
#include "Base/TimeUtil.h"
#include "StreamPlayback/TimeText.h"

#include <algorithm>

namespace PlaybackLogical
{
namespace
{

constexpr int kWeakNetworkProtocol = 8;

/// `Time` is one of the SDK's two time records, and `Clock` has the six fields from year to second.
template <typename Time, typename Clock>
Time WallClock(const Clock& clock)
{
    return {
        .wYear = static_cast<std::uint16_t>(clock.year),
        .byMonth = static_cast<std::uint8_t>(clock.month),
        .byDay = static_cast<std::uint8_t>(clock.day),
        .byHour = static_cast<std::uint8_t>(clock.hour),
        .byMinute = static_cast<std::uint8_t>(clock.minute),
        .bySecond = static_cast<std::uint8_t>(clock.second),
    };
}

LNK_DEV_ZONED_TIME ZonedTime(std::string_view text)
{
    const TimeFields fields = ReadTimeText(text);
    const UtcDiff zone = fields.zone.value_or(UtcDiff{});

    auto time = WallClock<LNK_DEV_ZONED_TIME>(fields);
    time.byISO8601 = fields.extended;
    time.wMilliSec = static_cast<std::uint16_t>(fields.millisecond);
    time.cTimeDifferenceH = static_cast<std::int8_t>(zone.hours);
    time.cTimeDifferenceM = static_cast<std::int8_t>(zone.minutes);
    return time;
}

LNK_DEV_ZONED_TIME ZonedTime(std::int64_t seconds)
{
    return WallClock<LNK_DEV_ZONED_TIME>(Base::TimeUtil::SecondsToDateTime(seconds));
}

/// A thumbnail request flags a time by its zone, where a playback request flags it by its form.
LNK_DEV_ZONED_TIME ThumbnailTime(const char (&field)[QV_TIME_SIZE])
{
    const std::string text = Base::BoundedText(field);
    LNK_DEV_ZONED_TIME time = ZonedTime(text);
    time.byISO8601 = ReadTimeText(text).zone.has_value();
    return time;
}

template <typename Id>
LNK_DEV_CAMERA Camera(const Id& id, std::uint32_t channel)
{
    LNK_DEV_CAMERA camera{.dwSize = sizeof(camera), .dwChannel = channel};
    static_assert(sizeof(id) == sizeof(camera.byID));
    if (id[0] != 0)
    {
        std::ranges::copy(id, camera.byID);
        camera.dwChannel = LNK_DEV_CHANNEL_BY_ID;
    }
    return camera;
}

} // namespace

LNK_DEV_TIME DeviceTime(std::string_view text)
{
    return WallClock<LNK_DEV_TIME>(ReadTimeText(text));
}

bool IsWeakNetwork(const DeviceTakeStreamParam& param)
{
    return param.enumProtocolType == kWeakNetworkProtocol;
}

LNK_DEV_PLAYBACK_REQUEST PlaybackRequest(const DeviceTakeStreamParam& param)
{
    const bool hasTexts = !param.strBeginTime.empty() && !param.strEndTime.empty();
    return {
        .dwSize = sizeof(LNK_DEV_PLAYBACK_REQUEST),
        .struCamera = Camera(param.byID, param.noChannel),
        .struBeginTime = hasTexts ? ZonedTime(param.strBeginTime) : ZonedTime(param.tBeginTime),
        .struEndTime = hasTexts ? ZonedTime(param.strEndTime) : ZonedTime(param.tEndTime),
        .byStreamType = static_cast<std::uint8_t>(param.enumStreamType),
        .byPlayMode = param.bReverseStream,
        .byLinkMode = IsWeakNetwork(param),
    };
}

LNK_DEV_CONVERSION Conversion(const TakeStreamParam& param)
{
    return {
        .byAt0 = {0xFE},
        .byResolution = param.byResolution,
        .byAt2 = {0, 0xFE},
        .dwVideoBitrate = static_cast<std::uint32_t>(param.dwVideoBitrate),
        .dwVideoFrameRate = static_cast<std::uint32_t>(param.dwVideoFrameRate),
        .byAt12 = {0xFE, 0xFF, 0xFF, 0, 0xFE, 0, 0xFE, 2, 0xFF, 0, 50},
    };
}

LNK_DEV_THUMBNAIL_REQUEST RangeThumbnailsRequest(const GetPictureParamV20& request, std::uint32_t dataType)
{
    return {
        .dwSize = sizeof(LNK_DEV_THUMBNAIL_REQUEST),
        .struCamera = Camera(request.byID, request.dwChannel),
        .byDataType = static_cast<std::uint8_t>(dataType),
        .struStartTime = ThumbnailTime(request.begin_time),
        .struStopTime = ThumbnailTime(request.end_time),
        .dwIntervalTime = request.dwIntervalTime,
    };
}

LNK_DEV_THUMBNAIL_REQUEST SingleThumbnailRequest(const GetPictureParamV20& request)
{
    return {
        .dwSize = sizeof(LNK_DEV_THUMBNAIL_REQUEST),
        .struCamera = Camera(request.byID, request.dwChannel),
        .struStartTime = ThumbnailTime(request.pSeekTime),
        .struStopTime = ThumbnailTime(request.pSeekTime),
    };
}

} // namespace PlaybackLogical
