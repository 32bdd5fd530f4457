#include "Effects/EffectsFixture.h"

namespace Test
{
namespace
{

class Watermarks : public CEffectsFixture
{
protected:
    /// Holds a black picture with a bar of green blocks, 40 pixels high, that begins in its middle.
    void HoldWith(const std::string& members)
    {
        QV_StopPlayBack(Handle());
        ASSERT_EQ(m_player.Configure(R"({"generalconfig": {"WaterConfig": {"userWaterContent": ["\u2588\u2588\u2588"],
            "waterFontWidth": 40, "waterFontHeight": 40, "waterFontColor": {"colorG": 255},
            "waterOffset": [{"OffsetX": 500, "OffsetY": 500}], )" +
                                     members + "}}}"),
                  QV_OK);
        Hold(Picture::Filled(704, 576));
    }
};

TEST_F(Watermarks, AreTurnedSeeThroughAndTiled)
{
    HoldWith(R"("waterTransparent": 1)");
    const Spot level = MiddleOf(Grab(), kGreen);
    EXPECT_NEAR(level.x, 0.565, 0.02);
    EXPECT_NEAR(level.y, 0.54, 0.02);

    HoldWith(R"("waterTransparent": 75)");
    EXPECT_TRUE(Grab().AtFraction(level.x, level.y).IsNear({0, 64, 0}, 10));

    HoldWith(R"("waterRotateAngle": 90)");
    EXPECT_TRUE(IsAt(Grab(), kGreen, {0.53, 0.42}));

    HoldWith(R"("waterRotateAngle": 30, "autoAdaptLineCols": 1)");
    const Picture tiled = Grab();
    for (const auto& [left, top] : {std::pair{0, 0}, {240, 0}, {0, 180}, {240, 180}})
    {
        const size_t covered = SpotsOf(tiled.Crop(left, top, 80, 60), kGreen).size();
        EXPECT_TRUE(covered > 80 * 60 / 5 && covered < 80 * 60 * 3 / 5) << left << ", " << top << ": " << covered;
    }
}

TEST_F(Watermarks, AreInSnapshotsAndUprightInFishEyeViews)
{
    HoldWith(R"("waterTransparent": 1)");
    const Spot place = MiddleOf(Grab(), kGreen);

    const CTempFolder folder;
    char path[300] = {};
    ASSERT_EQ(QV_Snapshot_V20(Handle(), (R"({"systemCfgPath":")" + folder.Path() + "\"}").c_str(), path, sizeof(path)),
              QV_OK);
    EXPECT_TRUE(IsAt(Picture::Load(path), kGreen, place));

    const CWindow view;
    ASSERT_EQ(QV_FishEyeEnable(Handle()), QV_OK);
    ASSERT_EQ(QV_FishEyeSetParam(Handle(), QV_FISHEYE_PTZ, QV_FISHEYE_FLOOR, view.Id(), QV_FISHEYE_ON_CPU), 1);
    EXPECT_TRUE(IsAt(view.Grab(), kGreen, place));
}

} // namespace
} // namespace Test
