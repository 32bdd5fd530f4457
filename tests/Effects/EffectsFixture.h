#pragma once

#include "HostSupport/Player.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace Test
{

inline constexpr float kNotANumber = std::numeric_limits<float>::quiet_NaN();
inline constexpr int kWindowWidth = 320;
inline constexpr int kWindowHeight = 240;

/// A place in fractions of a picture.
struct Spot
{
    double x = 0;
    double y = 0;
};

/// A picture whose every pixel is what `colourAt` says of its middle.
Picture PaintPicture(int width, int height, const std::function<Colour(Spot)>& colourAt);

/// The middles of the pixels that have about that colour.
std::vector<Spot> SpotsOf(const Picture& picture, Colour colour);

/// Whether there are such pixels, and their mean lies at `expected`.
testing::AssertionResult IsAt(const Picture& picture, Colour colour, Spot expected, double tolerance = 0.02);
Spot MiddleOf(const Picture& picture, Colour colour);

bool IsDecoderCode(int result);

/// A player of recordings.
class CEffectsFixture : public testing::Test
{
protected:
    CEffectsFixture() : m_player(m_host, QV_PLAY_BACK, kWindowWidth, kWindowHeight) {}

    /// Plays the clip, and returns when its first picture shows.
    void Play(const ClipRecipe& recipe = {.frames = 1500});
    /// The same, and pauses it.
    void Hold(const ClipRecipe& recipe = {.frames = 1500});
    /// Holds a recording of that picture.
    void Hold(const Picture& still);
    /// Plays the clip as a local file, and returns when its first picture shows.
    void PlayFile(const ClipRecipe& recipe);
    void Pause(bool pause);

    int Handle() const { return m_player.Handle(); }
    Picture Grab() { return m_player.Window().Grab(); }

    CHost m_host;
    CPlayer m_player;
};

} // namespace Test
