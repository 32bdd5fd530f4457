#pragma once

// The device SDK's records, made from what a request gives.

#include "Common/TakeStreamParam.h"
#include "quorvid/sdk/vantor.h"

#include <string_view>

namespace PlaybackLogical
{

/// The text's wall clock, without its milliseconds and zone.
LNK_DEV_TIME DeviceTime(std::string_view text);

bool IsWeakNetwork(const DeviceTakeStreamParam& param);
LNK_DEV_PLAYBACK_REQUEST PlaybackRequest(const DeviceTakeStreamParam& param);
LNK_DEV_CONVERSION Conversion(const TakeStreamParam& param);

/// The thumbnails of a range, of the session's `dataType`.
LNK_DEV_THUMBNAIL_REQUEST RangeThumbnailsRequest(const GetPictureParamV20& request, std::uint32_t dataType);
/// The one picture at the seek time.
LNK_DEV_THUMBNAIL_REQUEST SingleThumbnailRequest(const GetPictureParamV20& request);

} // namespace PlaybackLogical
