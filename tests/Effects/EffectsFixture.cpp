/*
 * Paints and measures pictures for the effect tests and brings the fixture's player to a known
 * state. Places are fractions of a picture, so a result doesn't depend on its size. The ways to
 * play build on each other: a still picture becomes a clip, a clip is played and then paused.
 */
#include "Effects/EffectsFixture.h"

#include "HostSupport/Recording.h"

#include <cmath>

namespace Test
{

Picture PaintPicture(int width, int height, const std::function<Colour(Spot)>& colourAt)
{
    Picture picture = Picture::Filled(width, height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Adding 0.5 gives the pixel's middle: at a width of 4 the columns lie at 0.125,
            // 0.375, 0.625 and 0.875.
            picture.At(x, y) = colourAt({(x + 0.5) / width, (y + 0.5) / height});
        }
    }
    return picture;
}

std::vector<Spot> SpotsOf(const Picture& picture, Colour colour)
{
    std::vector<Spot> spots;
    for (int y = 0; y < picture.height; ++y)
    {
        for (int x = 0; x < picture.width; ++x)
        {
            if (picture.At(x, y).IsNear(colour, 60))
            {
                spots.push_back({(x + 0.5) / picture.width, (y + 0.5) / picture.height});
            }
        }
    }
    return spots;
}

Spot MiddleOf(const Picture& picture, Colour colour)
{
    const std::vector<Spot> spots = SpotsOf(picture, colour);
    Spot sum;
    for (const Spot spot : spots)
    {
        sum = {sum.x + spot.x, sum.y + spot.y};
    }
    // Without a matching pixel this is 0 / 0, which gives NaN. IsAt then fails, since no
    // comparison with NaN holds.
    const auto count = static_cast<double>(spots.size());
    return {sum.x / count, sum.y / count};
}

testing::AssertionResult IsAt(const Picture& picture, Colour colour, Spot expected, double tolerance)
{
    const Spot middle = MiddleOf(picture, colour);
    return testing::AssertionResult(std::hypot(middle.x - expected.x, middle.y - expected.y) <= tolerance)
           << "the colour lies at " << middle.x << ", " << middle.y;
}

bool IsDecoderCode(int result)
{
    // The module's number sits above the low 16 bits, counted from QV_ERR_BASE.
    return (result - QV_ERR_BASE) >> 16 == QV_MODULE_DECODER;
}

void CEffectsFixture::Play(const ClipRecipe& recipe)
{
    m_host.AddCamera(1, recipe);
    // Old statuses have to go first, or the wait below could be met by the first picture of an
    // earlier clip.
    m_player.Forget();
    ASSERT_EQ(StartRecording(m_player, RecordingRequest(m_host, 1, 0, 60)), QV_OK);
    ASSERT_TRUE(m_player.WaitFor(QV_STATUS_FIRST_PICTURE));
}

void CEffectsFixture::Hold(const ClipRecipe& recipe)
{
    Play(recipe);
    Pause(true);
}

void CEffectsFixture::Hold(const Picture& still)
{
    // 250 frames at a rate of 5 last 50 seconds, all in one group.
    Hold({.gop = 250, .frames = 250, .rate = 5, .width = still.width, .height = still.height, .still = still});
}

void CEffectsFixture::PlayFile(const ClipRecipe& recipe)
{
    const std::string path = ClipPath(recipe);
    ASSERT_EQ(QV_StartPlayFile(Handle(), m_player.Window().Id(), path.c_str(), static_cast<int>(path.size()), "", 0),
              QV_OK);
    ASSERT_TRUE(WaitUntil([&] { return m_player.Window().ShownNumber() != kNoFrame; }));
}

void CEffectsFixture::Pause(bool pause)
{
    ASSERT_EQ(QV_Pause(Handle(), pause), QV_OK);
}

} // namespace Test
