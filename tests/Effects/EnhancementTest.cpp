/*
 * Checks the picture enhancements by what they do to painted scenes. A scene is held as a paused
 * recording, grabbed, changed by a module and grabbed again, so that any difference comes from the
 * module alone. Small measures such as contrast or roughness turn a grabbed picture into one
 * number that must rise. Other tests go through the parameter fields and through stepping with the
 * modules switched on.
 */
#include "Effects/EffectsFixture.h"

#include <cmath>
#include <random>

namespace Test
{
namespace
{

using Enhancement = CEffectsFixture;

// The level is cut to a whole number and must lie between 0 and 255.
Colour Shade(double level)
{
    const auto value = static_cast<uint8_t>(level);
    return {value, value, value};
}

Picture Scene(const std::function<Colour(Spot)>& colourAt)
{
    return PaintPicture(kWindowWidth, kWindowHeight, colourAt);
}

Picture Halves(Colour left, Colour right)
{
    return Scene([=](Spot spot) { return spot.x < 0.5 ? left : right; });
}

Picture Noise()
{
    // The generator has its default seed, so the noise, with levels from 120 to 136, is the same
    // in each run.
    std::minstd_rand random;
    return Scene([&](Spot) { return Shade(120 + random() % 17); });
}

/// Squares of eight pixels that differ a little.
Picture Blocks()
{
    // 320 / 40 and 240 / 30 both give squares of 8 pixels. The remainder applies to the whole
    // product, so square 3, 4 gives 70 % 20 = 10 and the level 130, while its neighbours have 120.
    return Scene([](Spot spot) { return Shade(120 + 10 * (int(spot.x * 40) + int(spot.y * 30)) % 20); });
}

/// A light square in the middle.
Picture Square()
{
    return Scene(
        [](Spot spot) { return Shade(std::max(std::abs(spot.x - 0.5), std::abs(spot.y - 0.5)) < 0.35 ? 200 : 60); });
}

double Brightness(const Picture& picture)
{
    double sum = 0;
    for (const Colour pixel : picture.pixels)
    {
        sum += pixel.Luma();
    }
    return sum / static_cast<double>(picture.pixels.size());
}

// Right minus left at the middles of the two halves, so the scene must have its lighter half on
// the right.
double Contrast(const Picture& picture)
{
    return picture.AtFraction(0.75, 0.5).Luma() - picture.AtFraction(0.25, 0.5).Luma();
}

/// The mean square of the steps between neighbours: great for noise, blocks and sharp edges.
double Roughness(const Picture& picture)
{
    double sum = 0;
    for (int y = 0; y < picture.height; ++y)
    {
        // Starts at the second column because each pixel is compared with the one to its left.
        // Steps between rows are not counted.
        for (int x = 1; x < picture.width; ++x)
        {
            sum += std::pow(picture.At(x, y).Luma() - picture.At(x - 1, y).Luma(), 2);
        }
    }
    return sum / static_cast<double>(picture.pixels.size());
}

double Smoothness(const Picture& picture)
{
    // The inverse of roughness, so that a module that smooths also makes its measure rise.
    return 1 / Roughness(picture);
}

TEST_F(Enhancement, EachModuleDoesItsJobUntilItIsSwitchedOff)
{
    struct Case
    {
        int module;
        Picture picture;
        // The measure that the module must raise by more than 5 percent. Halves of 80 and 170 have
        // a contrast of about 90, so more than about 94.5 is needed.
        double (*rises)(const Picture&);
    };
    for (const Case& test : {
             Case{QV_ENHANCE_ADJUST, Halves(Shade(80), Shade(170)), Contrast},
             Case{QV_ENHANCE_TONE, Halves(Shade(30), Shade(60)), Brightness},
             Case{QV_ENHANCE_DEHAZE, Halves(Shade(160), Shade(200)), Contrast},
             Case{QV_ENHANCE_DENOISE, Noise(), Smoothness},
             Case{QV_ENHANCE_SHARPEN, Halves(Shade(80), Shade(170)), Roughness},
             Case{QV_ENHANCE_DEBLOCK, Blocks(), Smoothness},
             Case{QV_ENHANCE_LENS, Square(), Brightness}, // Straightening a barrel pulls the corners outward.
         })
    {
        SCOPED_TRACE(test.module);
        Hold(test.picture);
        const Picture before = Grab();
        ASSERT_EQ(QV_SetVideoEnhance(Handle(), test.module, 1), QV_OK);
        EXPECT_GT(test.rises(Grab()), 1.05 * test.rises(before));
        ASSERT_EQ(QV_SetVideoEnhance(Handle(), test.module, 0), QV_OK);
        // Switching off must bring back the exact picture, not a similar one.
        EXPECT_TRUE(Grab() == before);
        ASSERT_EQ(QV_StopPlayBack(Handle()), QV_OK);
    }
}

TEST_F(Enhancement, EveryFieldHasAnEffectAndARange)
{
    using Param = VIE_MODULE_PARAM;
    std::minstd_rand random;
    Hold(Scene([&](Spot spot) {
        // The upper half has noise of up to 23 levels and the lower half stripes 8 pixels wide, so
        // one scene has fine grain, block edges and, in red, a slope. The largest value is below
        // 60 + 120 + 24 = 204 and fits into a byte.
        const int noise = spot.y < 0.5 ? static_cast<int>(random() % 24) : 8 * (int(spot.x * 40) % 2);
        return Colour{uint8_t(60 + 120 * spot.x + noise), uint8_t(90 + noise), uint8_t(130 + noise)};
    }));

    const std::vector<std::pair<int, std::vector<int32_t Param::*>>> modules = {
        {QV_ENHANCE_ADJUST, {&Param::brightVal, &Param::contrastVal, &Param::colorVal}},
        {QV_ENHANCE_TONE, {&Param::toneScale, &Param::toneGain, &Param::toneOffset, &Param::toneColor}},
        {QV_ENHANCE_DEHAZE, {&Param::dehazeLevel, &Param::dehazeTrans, &Param::dehazeBright}},
        {QV_ENHANCE_DENOISE, {&Param::denoiseLevel}},
        {QV_ENHANCE_SHARPEN, {&Param::usmAmount, &Param::usmRadius, &Param::usmThreshold}},
        {QV_ENHANCE_DEBLOCK, {&Param::deblockLevel}},
        {QV_ENHANCE_LENS, {&Param::lensWarp, &Param::lensZoom}},
    };
    for (const auto& [module, fields] : modules)
    {
        ASSERT_EQ(QV_SetVideoEnhance(Handle(), module, 1), QV_OK);
        // Fields not named here are 0. The strengths are set because a field such as the
        // sharpening threshold could show nothing at an amount of 0.
        Param base = {.moduFlag = module, .dehazeLevel = 80, .dehazeTrans = 60, .usmAmount = 80, .usmRadius = 1};
        for (size_t i = 0; i < fields.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "module " << module << ", field " << i);
            ASSERT_EQ(QV_SetEnhanceParamConfig(Handle(), &base), QV_OK);
            const Picture before = Grab();
            Param changed = base;
            // 256 is refused for each of the fields, and the refusal must leave the picture as it
            // was.
            changed.*fields[i] = 256;
            EXPECT_PRED1(IsDecoderCode, QV_SetEnhanceParamConfig(Handle(), &changed));
            EXPECT_TRUE(Grab() == before);
            // Both 5 and 30 differ from what the base holds in the field, so the picture has a
            // reason to change.
            changed.*fields[i] = fields[i] == &Param::usmRadius ? 5 : 30;
            ASSERT_EQ(QV_SetEnhanceParamConfig(Handle(), &changed), QV_OK);
            EXPECT_FALSE(Grab() == before);
        }
        ASSERT_EQ(QV_SetVideoEnhance(Handle(), module, 0), QV_OK);
    }
    // Searched after each module has run, so the log covers them all.
    EXPECT_EQ(m_host.Log().find("cannot be built"), std::string::npos);
    // One call takes one module: two together are refused.
    EXPECT_PRED1(IsDecoderCode, QV_SetVideoEnhance(Handle(), QV_ENHANCE_TONE | QV_ENHANCE_LENS, 1));
    EXPECT_PRED1(IsDecoderCode, QV_SetVideoEnhance(Handle(), 0x80, 1));
}

TEST_F(Enhancement, StepsStillMoveByOneFrame)
{
    // With B-frames the order of decoding differs from the order of showing, which makes single
    // steps harder to get right.
    Hold({.bFrames = 2, .frames = 1500});
    // The warp is kept small because the frame number has to stay readable in the picture.
    const VIE_MODULE_PARAM gentleLens = {.moduFlag = QV_ENHANCE_LENS, .lensWarp = 5};
    ASSERT_EQ(QV_SetEnhanceParamConfig(Handle(), &gentleLens), QV_OK);
    // Doubling goes through the modules one bit at a time, and each stays on, so all of them work
    // together during the steps.
    for (int module = 1; module < QV_ENHANCE_ALL; module *= 2)
    {
        ASSERT_EQ(QV_SetVideoEnhance(Handle(), module, 1), QV_OK);
    }
    int number = m_player.Window().ShownNumber();
    ASSERT_NE(number, kNoFrame);
    for (const bool forward : {true, true, true, false, false, true})
    {
        // The second argument asks for a step back, hence the negation. The steps run +1, +2, +3,
        // +2, +1 and +2 from the first number, so the direction changes both ways.
        ASSERT_EQ(QV_Frame(Handle(), !forward), QV_OK);
        number += forward ? 1 : -1;
        ASSERT_TRUE(m_player.Window().WaitForNumber(number));
    }
}

} // namespace
} // namespace Test
