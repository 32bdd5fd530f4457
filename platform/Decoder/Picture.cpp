/*
 * Allocates pictures whose three planes lie in one block, copies pixels into them, and restores a
 * reduced picture to its decoded size.
 */
#include "Decoder/Picture.h"

#include <libyuv/planar_functions.h>

namespace FRAMIX
{

Picture AllocatePicture(int width, int height, const Picture& like)
{
    Picture picture = like;
    picture.width = width;
    picture.height = height;

    // A picture of 5 by 3 has planes of 15, 6 and 6 bytes, so the offsets are 0, 15, 21 and 27,
    // the last being the size of the block.
    std::array<size_t, Picture::kPlaneCount + 1> offsets{};
    for (int plane = 0; plane < Picture::kPlaneCount; ++plane)
    {
        picture.strides[plane] = picture.PlaneWidth(plane);
        offsets[plane + 1] = offsets[plane] + static_cast<size_t>(picture.strides[plane]) * picture.PlaneHeight(plane);
    }

    const std::shared_ptr<uint8_t[]> pixels = std::make_unique_for_overwrite<uint8_t[]>(offsets.back());
    for (int plane = 0; plane < Picture::kPlaneCount; ++plane)
    {
        picture.planes[plane] = pixels.get() + offsets[plane];
    }
    picture.owner = pixels;
    // The copied reduction would decode `like` again, and AsDecoded would then return that in
    // place of the new pixels.
    picture.reduction.reset();
    return picture;
}

Picture AsDecoded(const Picture& picture)
{
    if (!picture.reduction)
    {
        return picture;
    }
    // If decoding fails the caller gets the reduced picture, so the size must be read from the
    // result.
    return picture.reduction->decodeAgain().value_or(picture);
}

Picture ClonePicture(const Picture& picture)
{
    Picture copy = AllocatePicture(picture.width, picture.height, picture);
    for (int plane = 0; plane < Picture::kPlaneCount; ++plane)
    {
        libyuv::CopyPlane(picture.planes[plane], picture.strides[plane], copy.planes[plane], copy.strides[plane],
                          picture.PlaneWidth(plane), picture.PlaneHeight(plane));
    }
    return copy;
}

} // namespace FRAMIX
