#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Test
{

struct Colour
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    bool operator==(const Colour&) const = default;
    int Luma() const;

    /// Whether no channel differs by more than encoding and scaling explain.
    bool IsNear(Colour other, int tolerance = 40) const;
};

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kGrey{128, 128, 128};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kGreen{0, 255, 0};
inline constexpr Colour kBlue{0, 0, 255};

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels; ///< Row by row from the top.

    static Picture Filled(int width, int height, Colour colour = kBlack);

    /// The first picture of a file (JPEG, BMP, PNG, video) as the stock `ffmpeg` reads it. Empty if it cannot.
    static Picture Load(const std::string& path);

    bool operator==(const Picture&) const = default;
    bool IsEmpty() const { return pixels.empty(); }

    Colour& At(int x, int y);
    Colour At(int x, int y) const;

    /// The pixel at the given fractions of the width and the height.
    Colour AtFraction(double x, double y) const;

    Picture Crop(int left, int top, int cropWidth, int cropHeight) const;

    /// Writes it in the format that the path's extension names, such as PNG.
    void Save(const std::string& path) const;
};

} // namespace Test
