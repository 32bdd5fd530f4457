/*
 * Holds a painted 360-degree picture and checks where its three spots appear as the perspective
 * view is turned, tilted and widened. Expected places come from projecting a direction onto a flat
 * view, where the tangent of an angle gives the distance from the middle. Settings build on each
 * other through the test, so the order of the steps matters.
 */
#include "Effects/EffectsFixture.h"

#include <cmath>
#include <numbers>

namespace Test
{
namespace
{

using Panorama = CEffectsFixture;

/// Red lies straight ahead, green 90 degrees to the right and 30 up, and blue behind, across the picture's seam.
Picture Sphere()
{
    return PaintPicture(720, 360, [](Spot spot) {
        // The picture's width spans 360 degrees and its height 180. The remainder folds
        // differences across the seam: at x = 0, blue's yaw differs by -360, which becomes 0, so
        // both edges get half of the spot.
        const auto isNear = [&](double yaw, double pitch) {
            return std::hypot(std::remainder(360 * spot.x - 180 - yaw, 360), 90 - 180 * spot.y - pitch) < 4;
        };
        return isNear(0, 0) ? kRed : isNear(90, 30) ? kGreen : isNear(180, 0) ? kBlue : kGrey;
    });
}

TEST_F(Panorama, TurnsWithItsYawAndPitchAndGoesBackToFlat)
{
    const auto set = [&](int type, float value) { return QV_SetPanoramaViewParam(Handle(), type, value, nullptr); };
    Hold(Sphere());
    const Picture flat = Grab();
    ASSERT_EQ(QV_SetPanoramaDisplayMode(Handle(), QV_PANORAMA_PERSPECTIVE, nullptr), QV_OK);
    EXPECT_TRUE(IsAt(Grab(), kRed, {0.5, 0.5}));

    const double tangent = std::tan(std::numbers::pi / 6);
    ASSERT_EQ(set(QV_VIEW_YAW, 30), QV_OK);
    // With a field of 90 degrees, half the width is tan(45) = 1, so 30 degrees are tan(30) / 2 =
    // 0.289 from the middle.
    EXPECT_TRUE(IsAt(Grab(), kRed, {0.5 - tangent / 2, 0.5}));
    ASSERT_EQ(set(QV_VIEW_FIELD, 120), QV_OK);
    // Half the width is now tan(60), which is 1 / tan(30), so the distance shrinks to 1 / 6.
    EXPECT_TRUE(IsAt(Grab(), kRed, {0.5 - tangent * tangent / 2, 0.5}));
    ASSERT_EQ(set(QV_VIEW_YAW, 180), QV_OK);
    EXPECT_TRUE(IsAt(Grab(), kBlue, {0.5, 0.5}));
    EXPECT_TRUE(SpotsOf(Grab(), kBlack).empty()) << "the seam";
    ASSERT_EQ(set(QV_VIEW_YAW, 90), QV_OK);
    ASSERT_EQ(set(QV_VIEW_PITCH, 30.1F), QV_OK);
    EXPECT_TRUE(IsAt(Grab(), kGreen, {0.5, 0.5}));

    float value = 0;
    for (const int result :
         {set(QV_VIEW_PITCH, 91), set(QV_VIEW_PITCH, kNotANumber), set(QV_VIEW_PITCH, INFINITY), set(4, 0),
          QV_GetPanoramaViewParam(Handle(), 4, &value, nullptr), QV_SetPanoramaDisplayMode(Handle(), 2, nullptr)})
    {
        EXPECT_PRED1(IsDecoderCode, result);
    }
    // None of the refused calls may have touched the pitch set before them.
    ASSERT_EQ(QV_GetPanoramaViewParam(Handle(), QV_VIEW_PITCH, &value, nullptr), QV_OK);
    EXPECT_EQ(value, 30.1F);

    ASSERT_EQ(QV_SetPanoramaDisplayMode(Handle(), QV_PANORAMA_FLAT, nullptr), QV_OK);
    EXPECT_TRUE(Grab() == flat);
}

} // namespace
} // namespace Test
