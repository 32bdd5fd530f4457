/*
 * Checks zooming, turning, colour changes and digital zoom on a held picture of four coloured
 * quarters. As the picture stands still, undoing a change must give back exactly what was grabbed
 * before it.
 */
#include "Effects/EffectsFixture.h"

namespace Test
{
namespace
{

using Regions = CEffectsFixture;

/// Red and green above blue and grey.
Picture Quarters()
{
    return PaintPicture(160, 120, [](Spot spot) {
        return spot.y < 0.5 ? (spot.x < 0.5 ? kRed : kGreen) : (spot.x < 0.5 ? kBlue : kGrey);
    });
}

TEST_F(Regions, ChangeAPausedPictureAndGiveItBack)
{
    Hold(Quarters());
    const Picture before = Grab();

    ASSERT_EQ(QV_SetDisplayRegion(Handle(), 0.6F, 0, 1, 0.4F), QV_OK);
    // The part shown lies wholly within the green quarter, so each pixel of the window must be
    // green.
    EXPECT_EQ(SpotsOf(Grab(), kGreen).size(), before.pixels.size());
    ASSERT_EQ(QV_SetDisplayRegion(Handle(), 0, 0, 1, 1), QV_OK);
    EXPECT_TRUE(Grab() == before);

    ASSERT_EQ(QV_SetRotate(Handle(), QV_REGION_MAIN, QV_ROTATE_90), QV_OK);
    // A clockwise turn takes the red quarter from the upper left to the upper right.
    EXPECT_TRUE(IsAt(Grab(), kRed, {0.75, 0.25}));
    ASSERT_EQ(QV_SetRotate(Handle(), QV_REGION_MAIN, QV_ROTATE_NONE), QV_OK);
    EXPECT_TRUE(Grab() == before);

    // Saturation 0 leaves greys, so no red may remain.
    COLOR_PARAM colour = {QV_REGION_MAIN, QV_COLOR_NEUTRAL, QV_COLOR_NEUTRAL, 0, QV_COLOR_NEUTRAL};
    ASSERT_EQ(QV_SetColorParam(Handle(), &colour), QV_OK);
    EXPECT_TRUE(SpotsOf(Grab(), kRed).empty());
    colour.saturation = QV_COLOR_NEUTRAL;
    ASSERT_EQ(QV_SetColorParam(Handle(), &colour), QV_OK);
    EXPECT_TRUE(Grab() == before);
}

TEST_F(Regions, DigitalZoomShowsTheWholePictureInItsOwnWindow)
{
    EXPECT_EQ(QV_LeaveDigtalZoom(Handle()), QV_ERR_UNSUPPORTED);
    Hold(Quarters());
    CWindow overview;
    ASSERT_EQ(QV_SetDisplayRegion(Handle(), 0.6F, 0.6F, 0.9F, 0.9F), QV_OK);
    ASSERT_EQ(QV_EnterDigitalZoom(Handle(), overview.Id(), 1), QV_OK);
    EXPECT_TRUE(IsAt(overview.Grab(), kBlue, {0.25, 0.75}));
    // The outline's top edge runs at y = 0.6 from x = 0.6 to 0.9; this looks at its middle, just
    // inside.
    EXPECT_TRUE(overview.Grab().AtFraction(0.75, 0.605).IsNear(kRed)) << "the outline";
    EXPECT_TRUE(SpotsOf(Grab(), kBlue).empty());

    ASSERT_EQ(QV_UnRegisterDrawFun(Handle(), QV_DRAW_ZOOM_OUTLINE), QV_OK);
    // The tolerance is tight because leftover red of the outline would pull the middle away from
    // (0.25, 0.25).
    EXPECT_TRUE(IsAt(overview.Grab(), kRed, {0.25, 0.25}, 0.005));
    EXPECT_EQ(QV_LeaveDigtalZoom(Handle()), QV_OK);

    overview.Destroy();
    EXPECT_PRED1(IsDecoderCode, QV_EnterDigitalZoom(Handle(), overview.Id(), 0));
    // After the refused entry one leave still succeeds, and the next finds nothing to leave.
    EXPECT_EQ(QV_LeaveDigtalZoom(Handle()), QV_OK);
    EXPECT_EQ(QV_LeaveDigtalZoom(Handle()), QV_ERR_UNSUPPORTED);
}

} // namespace
} // namespace Test
