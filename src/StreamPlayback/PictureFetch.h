#pragma once

// The values of GetPictureParamV20 that say what kind of fetch it is.

#include <cstdint>

namespace PlaybackLogical
{

/// iDatatype: thumbnails for the host, or a picture to be shown.
constexpr int kFetchThumbnails = 0;
constexpr int kFetchForDisplay = 1;

/// The type of a fetch: what a dragged position shows, or a thumbnail.
constexpr int kFetchTypeKeyFrame = 0;
constexpr int kFetchTypeThumbnail = 1;
constexpr int kFetchTypeGop = 2;

/// dwIntervalTime of a picture to be shown: it comes from the picture source, or by dragging the open stream.
constexpr std::uint32_t kSinglePictureInterval = 0;
constexpr std::uint32_t kDragInterval = 1;

} // namespace PlaybackLogical
