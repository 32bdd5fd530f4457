#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace FRAMIX
{

/// The bytes of a watermark packet, which many pictures share.
using WatermarkBytes = std::shared_ptr<const std::vector<uint8_t>>;

struct Reduction;

/// A picture in eight-bit planes Y, U and V, the last two of half the width and height, rounded up.
///
/// A copy shares the pixels. Only who has just allocated a picture may write to them: a decoded one is still a
/// reference for the frames that follow.
struct Picture
{
    enum Plane
    {
        kY,
        kU,
        kV,
        kPlaneCount,
    };

    int width = 0;
    int height = 0;
    std::array<uint8_t*, kPlaneCount> planes{};
    std::array<int, kPlaneCount> strides{};
    bool fullRange = false; ///< Luma runs from 0 to 255, and not from 16 to 235.
    bool bt709 = false;     ///< The colours are BT.709's, and not BT.601's.
    int64_t timeMs = 0;
    WatermarkBytes watermark;    ///< Null if it has none.
    std::shared_ptr<void> owner; ///< Keeps the pixels alive.
    /// Null where it has the size that it was decoded at.
    std::shared_ptr<const Reduction> reduction;

    int PlaneWidth(int plane) const { return plane == kY ? width : (width + 1) / 2; }
    int PlaneHeight(int plane) const { return plane == kY ? height : (height + 1) / 2; }
    /// The value that black has in a plane.
    uint8_t Black(int plane) const { return plane != kY ? 128 : fullRange ? 0 : 16; }
};

/// Of a picture that has been made smaller for the only window that shows it.
struct Reduction
{
    int width = 0; ///< As decoded.
    int height = 0;
    /// Decodes it again. Nothing if that fails.
    std::function<std::optional<Picture>()> decodeAgain;
};

/// The picture at the size that it was decoded at: itself, or decoded again.
Picture AsDecoded(const Picture& picture);

/// A picture of the given size with the time, colours and watermark of `like`. Its pixels are not set. Its planes
/// follow each other without padding.
Picture AllocatePicture(int width, int height, const Picture& like);

/// A copy with pixels of its own.
Picture ClonePicture(const Picture& picture);

} // namespace FRAMIX
