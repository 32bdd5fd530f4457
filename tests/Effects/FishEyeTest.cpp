/*
 * Paints a synthetic lens picture, holds it in the player and checks that corrected views put its
 * marker, neighbour and line where geometry says. SetUp holds the picture and enables fisheye
 * mode; the tests then make views, each known by a port, change them through Set or the QV_FishEye
 * calls, and grab the windows they play in. Places are fractions of a picture, with y growing
 * downwards. The expected numbers follow from the painted picture, so changing that means
 * reworking them.
 */
#include "Effects/EffectsFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace Test
{
namespace
{

// Half way from the middle to the rim: 2 * 0.25 = 0.5. As the rim is 90 degrees off the axis, the
// marker is 45 degrees off, and the expected places on the strips rest on that 45.
constexpr Spot kMarker = {0.5, 0.25};
constexpr Spot kNeighbour = {0.6, 0.25};
constexpr Spot kMiddle = {0.5, 0.5};
constexpr Colour kYellow = {255, 255, 0};

/// What a 180-degree lens makes of a grey plane in front of it: a red marker with a green neighbour to its right, and
/// beyond them a straight blue line, which the lens bends.
Picture FishEyePicture()
{
    return PaintPicture(480, 480, [](Spot spot) {
        const auto isNear = [&](Spot other) { return std::hypot(spot.x - other.x, spot.y - other.y) < 0.015; };
        const double radius = 2 * std::hypot(spot.x - 0.5, spot.y - 0.5);
        // Undoes the lens: the radius gives the angle off the axis, its tangent the distance on a
        // plane one unit away, and the last factor the part of it that points up. Straight above
        // the middle, 1.7 is reached at about 59.5 degrees, thus at radius 0.66 and y 0.17. In the
        // exact middle this is 0 / 0; comparing the NaN below gives false, and so grey.
        const double upOnPlane = std::tan(radius * std::numbers::pi / 2) * (1 - 2 * spot.y) / radius;
        // Has to come before the search for the line, because from the rim outwards the tangent is
        // past its pole and its value means nothing.
        if (radius >= 1 || isNear(kMarker) || isNear(kNeighbour))
        {
            return radius >= 1 ? kBlack : isNear(kMarker) ? kRed : kGreen;
        }
        return std::abs(upOnPlane - 1.7) < 0.08 ? kBlue : kGrey;
    });
}

/// How far the middle of the blue line lies from where a straight one between its ends would, in heights.
double Bend(const Picture& picture)
{
    // The crop is two pixels wide, so the middle of its blue is the height of the line at that x.
    const auto heightAt = [&](double x) {
        return MiddleOf(picture.Crop(static_cast<int>(x * picture.width), 0, 2, picture.height), kBlue).y;
    };
    // In the painted picture the line is at about 0.17 in the middle and 0.26 at both sides, a
    // bend of roughly 0.09. A straight line gives 0 even if it slopes.
    return std::abs(heightAt(0.5) - (heightAt(0.2) + heightAt(0.8)) / 2);
}

class FishEye : public CEffectsFixture
{
protected:
    void SetUp() override
    {
        Hold(FishEyePicture());
        ASSERT_EQ(QV_FishEyeEnable(Handle()), QV_OK);
    }

    // One return value carries either a port or an error code, so the range tells them apart; 0
    // counts as a failure too. EXPECT is used because ASSERT cannot stand in a function that
    // returns a value.
    unsigned MakeView(int kind, int mount, QVWindow window)
    {
        const int port = QV_FishEyeSetParam(Handle(), kind, mount, window, QV_FISHEYE_ON_CPU);
        EXPECT_TRUE(port > 0 && port < QV_ERR_FIRST) << port;
        return port;
    }

    // Aims the new view at kMarker in a second call, so red belongs in the middle of m_view.
    unsigned MakeViewOfMarker(int mount = QV_FISHEYE_CEILING)
    {
        const unsigned port = MakeView(QV_FISHEYE_PTZ, mount, m_view.Id());
        EXPECT_EQ(Set(port, {.nUpDateType = QV_FISHEYE_SET_POSITION, .fPTZPositionX = 0.5F, .fPTZPositionY = 0.25F}),
                  QV_OK);
        return port;
    }

    // The bits of nUpDateType name the fields that a call is to apply. Designated members must
    // keep the order in which the structure declares them.
    int Set(unsigned port, const FishEyeFecParam& param) { return QV_FishEyeSetParamOnly(Handle(), port, &param); }

    FishEyeFecParam Get(unsigned port)
    {
        FishEyeFecParam param;
        EXPECT_EQ(QV_FishEyeGetParam(Handle(), port, &param), QV_OK);
        return param;
    }

    // Converts a place in one view to the matching place in another; QV_FISHEYE_ORIGINAL stands
    // for the uncorrected picture. The two empty pairs mean that no drag is involved.
    Spot Map(unsigned from, unsigned to, Spot spot)
    {
        float x = 0;
        float y = 0;
        EXPECT_EQ(QV_FishEyePTZ2WindowEx(Handle(), from, to, {}, {}, {float(spot.x), float(spot.y)}, &x, &y), QV_OK);
        return {x, y};
    }

    // Being members of the derived fixture, both windows are destroyed before the inherited
    // player.
    CWindow m_view{kWindowWidth, kWindowHeight};
    CWindow m_strip{480, 120};
};

TEST_F(FishEye, APtzViewIsStraightUprightAndAimedForEachMount)
{
    // Proves that the source is bent to begin with; otherwise the limit of 0.006 below would show
    // nothing.
    ASSERT_GT(Bend(Grab()), 0.03);
    for (const int mount : {QV_FISHEYE_WALL, QV_FISHEYE_FLOOR, QV_FISHEYE_CEILING})
    {
        SCOPED_TRACE(mount);
        const unsigned port = MakeViewOfMarker(mount);
        const Picture view = m_view.Grab();
        EXPECT_TRUE(IsAt(view, kRed, kMiddle));
        EXPECT_LT(Bend(view), 0.006);

        // From the floor, the rim is the horizon below what one looks at.
        const bool turned = mount == QV_FISHEYE_FLOOR;
        // Comparing with the flag checks both directions: the line is below the middle for the
        // floor and above it for the other mounts.
        EXPECT_EQ(MiddleOf(view, kBlue).y > 0.5, turned);
        EXPECT_EQ(MiddleOf(view, kGreen).x < 0.5, turned);
        ASSERT_EQ(QV_FishEyeDelPort(Handle(), port), QV_OK);
    }
}

TEST_F(FishEye, AStripPlaysBesideAPtzViewUntilItIsDeleted)
{
    MakeViewOfMarker();
    const unsigned strip = MakeView(QV_FISHEYE_STRIP_360, QV_FISHEYE_CEILING, m_strip.Id());
    // The marker is 45 degrees down a strip that spans 65, which is 25 short of the 90 between
    // axis and rim. Setting nCut to 0 below brings the full 90 back, and 45 / 90 gives 0.5.
    EXPECT_TRUE(IsAt(m_strip.Grab(), kRed, {0.5, 45.0 / 65}));
    ASSERT_EQ(Set(strip, {.nUpDateType = QV_FISHEYE_SET_OFFSET | QV_FISHEYE_SET_CUT, .fWideScanOffset = 45, .nCut = 0}),
              QV_OK);
    // An offset of 45 degrees on a strip of 360 moves the marker by 0.125, from 0.5 to 0.375.
    EXPECT_TRUE(IsAt(m_strip.Grab(), kRed, {0.375, 0.5}));
    ASSERT_EQ(Set(strip, {QV_FISHEYE_SET_KIND, QV_FISHEYE_KIND(QV_FISHEYE_CEILING, QV_FISHEYE_STRIP_180)}), QV_OK);
    ASSERT_EQ(QV_FishEyeSetViewParam(Handle(), strip, QV_VIEW_YAW, 45), QV_OK);
    // On a strip of 180 degrees the same 45 are a quarter of the width: 0.5 - 0.25. The height of
    // 0.5 shows that the cut of 0 outlived the change of kind.
    EXPECT_TRUE(IsAt(m_strip.Grab(), kRed, {0.25, 0.5}));

    // The views outlive a stop, and follow the next stream.
    ASSERT_EQ(QV_StopPlayBack(Handle()), QV_OK);
    Play();
    const Picture first = m_strip.Grab();
    EXPECT_TRUE(WaitUntil([&] { return m_strip.Grab() != first; }));

    ASSERT_EQ(QV_FishEyeDelPort(Handle(), strip), QV_OK);
    // Both windows are exposed before more pictures come, so the grabs tell which of them is still
    // being drawn.
    m_strip.Expose();
    m_view.Expose();
    ASSERT_TRUE(m_player.WaitForMorePictures());
    EXPECT_TRUE(m_strip.Grab() == Picture::Filled(480, 120));
    EXPECT_FALSE(m_view.Grab() == Picture::Filled(kWindowWidth, kWindowHeight));

    // A view whose window vanishes must not hold up the player.
    m_view.Destroy();
    EXPECT_TRUE(m_player.WaitForMorePictures(10));
}

TEST_F(FishEye, WhatIsSetIsReadBack)
{
    const unsigned port = MakeView(QV_FISHEYE_PTZ, QV_FISHEYE_CEILING, m_view.Id());
    ASSERT_EQ(Set(port, {.nUpDateType = QV_FISHEYE_SET_CIRCLE | QV_FISHEYE_SET_POSITION | QV_FISHEYE_SET_ZOOM |
                                        QV_FISHEYE_SET_COLOR,
                         .fPTZPositionX = 0.6F,
                         .fPTZPositionY = 0.25F,
                         .stCycleParam = {0.1F, 0.9F, -0.1F, 1.1F},
                         .fZoom = 2.5F,
                         .stPTZColor = {1, 2, 3, 4}}),
              QV_OK);
    const FishEyeFecParam read = Get(port);
    EXPECT_EQ(read.nPlaceAndCorrect, QV_FISHEYE_KIND(QV_FISHEYE_CEILING, QV_FISHEYE_PTZ));
    EXPECT_NEAR(read.fPTZPositionX, 0.6, 1e-6);
    EXPECT_NEAR(read.fPTZPositionY, 0.25, 1e-6);
    EXPECT_EQ(read.stCycleParam.fRadiusTop, -0.1F);
    EXPECT_EQ(read.fZoom, 2.5F);
    EXPECT_EQ(read.stPTZColor.nAlpha, 4);
    // What was read has to be acceptable as input again, including a circle whose top lies above
    // the picture at -0.1.
    EXPECT_EQ(Set(port, read), QV_OK);
    EXPECT_TRUE(IsAt(m_view.Grab(), kGreen, kMiddle));

    FISHEYEPTZPoint aim{};
    unsigned current = 0;
    // Has no window, yet as the latest view it becomes the current one.
    const unsigned other = MakeView(QV_FISHEYE_PTZ, QV_FISHEYE_WALL, 0);
    ASSERT_EQ(QV_FishEyeGetCurrentPTZPort(Handle(), &aim, &current), QV_OK);
    EXPECT_EQ(current, other);
    ASSERT_EQ(QV_FishEyeSetCurrentPTZPort(Handle(), port), QV_OK);
    ASSERT_EQ(QV_FishEyeGetCurrentPTZPort(Handle(), &aim, &current), QV_OK);
    EXPECT_EQ(current, port);
    EXPECT_NEAR(aim.fX, 0.6, 1e-6);

    float value = 0;
    // Each value is read back before the next is set, and must be exactly equal. The first entry
    // has to name std::pair, as the type of the others is deduced from it.
    for (const auto& [type, wanted] : {std::pair{QV_VIEW_YAW, -170.5F},
                                       {QV_VIEW_PITCH, -12.25F},
                                       {QV_VIEW_FIELD, 33.3F},
                                       {QV_VIEW_ZOOM, 900.0F},
                                       {QV_VIEW_ZOOM, -0.8F}})
    {
        ASSERT_EQ(QV_FishEyeSetViewParam(Handle(), port, type, wanted), QV_OK);
        ASSERT_EQ(QV_FishEyeGetViewParam(Handle(), port, type, &value), QV_OK);
        EXPECT_EQ(value, wanted);
    }
    // From a ceiling the overall view looks straight down.
    ASSERT_EQ(QV_FishEyeGetSpecialViewParam(Handle(), port, QV_FISHEYE_VIEW_OVERALL, QV_VIEW_PITCH, &value), QV_OK);
    EXPECT_EQ(value, -90);
}

TEST_F(FishEye, MappingScanAndSelectionAgreeWithThePixels)
{
    const unsigned port = MakeViewOfMarker();
    const unsigned strip = MakeView(QV_FISHEYE_STRIP_180, QV_FISHEYE_CEILING, m_strip.Id());
    const Spot green = MiddleOf(m_view.Grab(), kGreen);
    // Each mapping is checked against where green really appears: view to strip, view to original,
    // and original to view.
    EXPECT_TRUE(IsAt(m_strip.Grab(), kGreen, Map(port, strip, green)));
    EXPECT_TRUE(IsAt(Grab(), kGreen, Map(port, QV_FISHEYE_ORIGINAL, green)));
    EXPECT_TRUE(IsAt(m_view.Grab(), kGreen, Map(QV_FISHEYE_ORIGINAL, port, kNeighbour)));

    float x = 0;
    float y = 0;
    // The answer is the origin plus the way dragged, measured in the original: from the marker at
    // 0.5 to the neighbour at 0.6 is 0.1, so 0.2 becomes 0.3, while y stays 0.7.
    ASSERT_EQ(QV_FishEyePTZ2WindowEx(Handle(), port, QV_FISHEYE_ORIGINAL, {0.2F, 0.7F}, {0.5F, 0.5F},
                                     {float(green.x), float(green.y)}, &x, &y),
              QV_OK);
    EXPECT_NEAR(x, 0.3, 0.01) << "a drag moves the origin as far as from the marker to its neighbour";
    EXPECT_NEAR(y, 0.7, 0.01);

    // The selection runs from 0.22 to 0.28 down and from 0.57 to 0.63 across. Its middle is
    // kNeighbour, and the marker at x 0.5 lies outside.
    ASSERT_EQ(Set(port, {.nUpDateType = QV_FISHEYE_SET_SELECTION, .stPTZSelct = {0.22F, 0.28F, 0.57F, 0.63F}}), QV_OK);
    EXPECT_TRUE(IsAt(m_view.Grab(), kGreen, kMiddle));
    EXPECT_TRUE(SpotsOf(m_view.Grab(), kRed).empty());

    // x and y are input and output: a quarter turn about the middle takes the leftmost of these
    // places to the top one, (0.5, 0.25), and the view turns along.
    x = 0.25F;
    y = 0.5F;
    ASSERT_EQ(QV_FishEyeScan(Handle(), port, 90, &x, &y, QV_FISHEYE_CEILING), QV_OK);
    EXPECT_NEAR(x, kMarker.x, 1e-5);
    EXPECT_NEAR(y, kMarker.y, 1e-5);
    EXPECT_TRUE(IsAt(m_view.Grab(), kRed, kMiddle));

    // With a picture that is said to be turned, the marker lies to the left of ahead.
    ASSERT_EQ(QV_FishEyeSetCorrectEffect(Handle(), strip, QV_FISHEYE_LENS_ROLL, 45), QV_OK);
    ASSERT_EQ(QV_FishEyeSetCorrectEffect(Handle(), strip, QV_FISHEYE_LENS_ANGLE, 200), QV_OK);
    // A roll of 45 on a strip of 180 moves the marker a quarter to the left. With a lens of 200
    // degrees, half the radius is 50 degrees, on a strip of 100 less the 25 that are cut.
    EXPECT_TRUE(IsAt(m_strip.Grab(), kRed, {0.25, 50.0 / 75}));
}

TEST_F(FishEye, OutlinesRegionsAndWindowsFollowTheHost)
{
    const Picture bare = Grab();
    const unsigned port = MakeViewOfMarker();
    ASSERT_EQ(Set(port, {.nUpDateType = QV_FISHEYE_SET_ZOOM, .fZoom = 3}), QV_OK);
    ASSERT_EQ(QV_FishEyeSetPTZOutLineShowMode(Handle(), QV_FISHEYE_OUTLINE_ALL), QV_OK);
    EXPECT_TRUE(IsAt(Grab(), kYellow, kMarker));
    ASSERT_EQ(QV_FishEyeSetPTZOutLineShowMode(Handle(), QV_FISHEYE_OUTLINE_NONE), QV_OK);
    EXPECT_TRUE(Grab() == bare);

    const QVRect part = {160, 0, 480, 320};
    ASSERT_EQ(QV_FishEyeSetDisplayRegion(Handle(), port, 0, 0, &part, m_strip.Id(), 1), QV_OK);
    // Of the 480 pixels each way, the part takes x from 160 to 480 and y from 0 to 320. The marker
    // at (240, 240) is then at 80 / 320 and 240 / 320.
    EXPECT_TRUE(IsAt(m_strip.Grab(), kRed, {0.25, 0.75}));
    EXPECT_TRUE(IsAt(m_view.Grab(), kRed, kMiddle));
    // Window 0 applies the part to the view's own window; the final 0 two lines below takes it
    // back.
    ASSERT_EQ(QV_FishEyeSetDisplayRegion(Handle(), port, 0, 0, &part, 0, 1), QV_OK);
    EXPECT_TRUE(IsAt(m_view.Grab(), kRed, {0.25, 0.75}));
    ASSERT_EQ(QV_FishEyeSetDisplayRegion(Handle(), port, 0, 0, &part, 0, 0), QV_OK);

    ASSERT_EQ(QV_FishEyeSetWnd(Handle(), port, m_player.Window().Id()), QV_OK);
    EXPECT_TRUE(IsAt(Grab(), kRed, kMiddle));
    ASSERT_EQ(QV_FishEyeDisable(Handle()), QV_OK);
    EXPECT_TRUE(Grab() == bare);
}

TEST_F(FishEye, ARefusalChangesNothing)
{
    const unsigned port = MakeViewOfMarker();
    const FishEyeFecParam before = Get(port);
    m_strip.Destroy();
    float x = 0.5F;
    // The whole list is evaluated, in order, before the first check. Some values fail here but
    // pass elsewhere: a cut belongs to a strip, not to this view. The position (0.02, 0.02) has
    // radius 1.36 and so lies outside the lens.
    for (const int result : {
             QV_FishEyeSetParam(Handle(), QV_FISHEYE_PTZ, QV_FISHEYE_WALL, m_strip.Id(), QV_FISHEYE_ON_CPU),
             QV_FishEyeSetParam(Handle(), QV_FISHEYE_PTZ, QV_FISHEYE_WALL, 0, QV_FISHEYE_ON_GPU),
             QV_FishEyeSetParam(Handle(), 4, QV_FISHEYE_WALL, 0, QV_FISHEYE_ON_CPU),
             QV_FishEyeSetWnd(Handle(), port, m_strip.Id()),
             QV_FishEyeDelPort(Handle(), port + 1),
             QV_FishEyeSetDecodeType(Handle(), true),
             QV_FishEyeSet3DModelParam(Handle(), port, 0, 1),
             QV_FishEyeSetViewParam(Handle(), port, QV_VIEW_PITCH, 30),
             QV_FishEyeSetViewParam(Handle(), port, QV_VIEW_ZOOM, kNotANumber),
             QV_FishEyeSetCorrectEffect(Handle(), port, QV_FISHEYE_LENS_ANGLE, 90),
             QV_FishEyeScan(Handle(), port, kNotANumber, &x, &x, QV_FISHEYE_CEILING),
             QV_FishEyeSetPTZOutLineShowMode(Handle(), 3),
             Set(port, {.nUpDateType = QV_FISHEYE_SET_POSITION, .fPTZPositionX = 0.02F, .fPTZPositionY = 0.02F}),
             Set(port, {.nUpDateType = QV_FISHEYE_SET_COLOR | QV_FISHEYE_SET_ZOOM, .fZoom = kNotANumber}),
             Set(port, {.nUpDateType = QV_FISHEYE_SET_CIRCLE}),
             Set(port, {.nUpDateType = QV_FISHEYE_SET_CUT}),
         })
    {
        EXPECT_PRED1(IsDecoderCode, result);
    }
    // One pixel wider than the picture; likewise 900.5 is just above the zoom of 900 accepted
    // elsewhere.
    const QVRect tooWide = {0, 0, 481, 480};
    EXPECT_EQ(QV_FishEyeSetDisplayRegion(Handle(), port, 0, 0, &tooWide, 0, 1), QV_ERR_PARAMS);
    EXPECT_EQ(QV_FishEyeSetViewParam(Handle(), port, QV_VIEW_ZOOM, 900.5F), QV_ERR_PARAMS);

    FishEyeFecParam after = Get(port);
    // Comparing all bytes catches a request that was refused but applied in part. It must precede
    // the next call, which overwrites the structure.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(after)), 0);
    EXPECT_PRED1(IsDecoderCode, QV_FishEyeGetParam(Handle(), port + 1, &after));
    EXPECT_EQ(after.fZoom, 0);

    m_view.Expose();
    Pause(false);
    ASSERT_TRUE(m_player.WaitForMorePictures());
    EXPECT_TRUE(IsAt(m_view.Grab(), kRed, kMiddle));
}

TEST_F(FishEye, AViewCanBeSaved)
{
    const CTempFolder folder;
    // The buffer for the path is only there to be filled; the tests look into the folder instead.
    const auto save = [&](unsigned port) {
        const std::string json = R"({"snapSaveType":1,"FishEyeAbility":true,"systemCfgPath":")" + folder.Path() +
                                 R"(","FishEyeSubPort":)" + std::to_string(port) + "}";
        char path[300];
        return QV_Snapshot_V20(Handle(), json.c_str(), path, sizeof(path));
    };
    const unsigned port = MakeViewOfMarker();
    EXPECT_PRED1(IsDecoderCode, save(port + 1));
    ASSERT_EQ(save(port), QV_OK);
    // The single file also proves that the refused attempt left none behind.
    ASSERT_EQ(FilesIn(folder.Path()).size(), 1U);
    // Equality is exact, so the snapSaveType chosen above must be one that saves without loss.
    EXPECT_TRUE(Picture::Load(FilesIn(folder.Path()).front()) == m_view.Grab());
}

} // namespace
} // namespace Test
