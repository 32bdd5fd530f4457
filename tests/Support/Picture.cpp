#include "Support/Picture.h"

#include "Support/Ffmpeg.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace Test
{

static_assert(sizeof(Colour) == 3, "The pixels are exchanged with ffmpeg as packed RGB");

int Colour::Luma() const
{
    return (299 * red + 587 * green + 114 * blue) / 1000; // ITU-R BT.601
}

bool Colour::IsNear(Colour other, int tolerance) const
{
    return std::max({std::abs(red - other.red), std::abs(green - other.green), std::abs(blue - other.blue)}) <=
           tolerance;
}

Picture Picture::Filled(int width, int height, Colour colour)
{
    return {width, height, std::vector<Colour>(static_cast<size_t>(width * height), colour)};
}

Picture Picture::Load(const std::string& path)
{
    std::istringstream ppm(
        RunFfmpeg({"-i", path, "-frames:v", "1", "-pix_fmt", "rgb24", "-c:v", "ppm", "-f", "image2pipe", "-"}).output);
    std::string magic;
    int width = 0;
    int height = 0;
    int greatestValue = 0;
    ppm >> magic >> width >> height >> greatestValue;

    Picture picture = Filled(width, height);
    ppm.ignore().read(reinterpret_cast<char*>(picture.pixels.data()), std::ssize(picture.pixels) * sizeof(Colour));
    return picture;
}

Colour& Picture::At(int x, int y)
{
    return pixels.at(static_cast<size_t>(y * width + x));
}

Colour Picture::At(int x, int y) const
{
    return pixels.at(static_cast<size_t>(y * width + x));
}

Colour Picture::AtFraction(double x, double y) const
{
    return At(std::min(static_cast<int>(x * width), width - 1), std::min(static_cast<int>(y * height), height - 1));
}

Picture Picture::Crop(int left, int top, int cropWidth, int cropHeight) const
{
    Picture part = Filled(cropWidth, cropHeight);
    for (int y = 0; y < cropHeight; ++y)
    {
        for (int x = 0; x < cropWidth; ++x)
        {
            part.At(x, y) = At(left + x, top + y);
        }
    }
    return part;
}

void Picture::Save(const std::string& path) const
{
    const CTempFolder folder;
    const std::string ppm = folder.PathOf("picture.ppm");
    WriteText(ppm, "P6 " + std::to_string(width) + ' ' + std::to_string(height) + " 255\n" +
                       std::string(reinterpret_cast<const char*>(pixels.data()), pixels.size() * sizeof(Colour)));
    RunFfmpegOrThrow({"-i", ppm, path});
}

} // namespace Test
