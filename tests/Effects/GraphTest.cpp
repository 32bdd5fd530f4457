/*
 * Draws shapes and text, described in XML, over a plain grey picture and checks where they appear,
 * how they are changed or removed and which texts are refused. The helpers wrap the calls for the
 * main region, and Draw can address another one. Drawing answers an id, which later changes need
 * together with the region. Coordinates are fractions of the whole picture, so zooming or turning
 * moves the shapes along with it.
 */
#include "Effects/EffectsFixture.h"

#include <algorithm>

namespace Test
{
namespace
{

// Names no colour, and the tests rely on red being the default. Its middle is (0.2, 0.2), from
// which the expected places are worked out.
constexpr char kRedBox[] = R"(<graph><rect left="0.1" top="0.1" right="0.3" bottom="0.3" fill="1"/></graph>)";
constexpr char kLabel[] = R"(<graph color="#00FF00"><text x="0.5" y="0.5" size="0.2">Tür</text></graph>)";

class Graphs : public CEffectsFixture
{
protected:
    void SetUp() override { Hold(Picture::Filled(160, 120, kGrey)); }

    // The length passed is in bytes, so the two-byte letter in kLabel counts twice. On failure id
    // is expected to become 0.
    int Draw(const std::string& xml, int& id, unsigned region = QV_REGION_MAIN)
    {
        return QV_DrawGraph(Handle(), region, &id, xml.c_str(), static_cast<int>(xml.size()));
    }

    int Draw(const std::string& xml)
    {
        int id = 0;
        EXPECT_EQ(Draw(xml, id), QV_OK);
        EXPECT_GT(id, 0);
        return id;
    }

    // The final true replaces the graph; false would remove it.
    int Replace(int id, const std::string& xml)
    {
        return QV_ModGraph(Handle(), QV_REGION_MAIN, id, xml.c_str(), static_cast<int>(xml.size()), true);
    }

    int Count() { return QV_GetGraphNum(Handle(), QV_REGION_MAIN); }
};

TEST_F(Graphs, EachShapeAppearsAtItsPlaceInItsColour)
{
    Draw(R"(<graph width="4">
              <line x1="0.1" y1="0.9" x2="0.5" y2="0.7" color="#0000FF"/>
              <rect left="0.1" top="0.1" right="0.3" bottom="0.5"/>
              <polygon points="0.6,0.1 0.9,0.1 0.9,0.4" color="#FFFFFF" opacity="0.5" fill="1"/>
            </graph>)");
    Draw(kLabel);
    const Picture picture = Grab();
    EXPECT_TRUE(IsAt(picture, kBlue, {0.3, 0.8}));
    EXPECT_TRUE(IsAt(picture, kRed, {0.2, 0.3}));
    EXPECT_TRUE(picture.AtFraction(0.2, 0.3).IsNear(kGrey, 5)) << "a rectangle is hollow";
    // Half opaque white over grey: 191 is midway between 255 and 127.
    EXPECT_TRUE(picture.AtFraction(0.85, 0.15).IsNear({191, 191, 191}, 5));
    // Inside the triangle's bounding box but below its slanting side, so a filled box would be
    // noticed.
    EXPECT_TRUE(picture.AtFraction(0.65, 0.35).IsNear(kGrey, 5));

    const std::vector<Spot> letters = SpotsOf(picture, kGreen);
    // Needed before all_of, which is true for an empty list. The bounds say that (0.5, 0.5) is the
    // text's upper left corner and 0.2 its height.
    EXPECT_GT(letters.size(), 200U);
    EXPECT_TRUE(std::ranges::all_of(letters, [](Spot s) { return s.x > 0.49 && s.x < 0.8 && s.y > 0.5 && s.y < 0.7; }));
}

TEST_F(Graphs, StayOnTheirSpotOfTheScene)
{
    Draw(kRedBox);
    ASSERT_EQ(QV_SetDisplayRegion(Handle(), 0, 0, 0.5F, 0.8F), QV_OK);
    // The box's middle is divided by the size of the part shown: 0.2 / 0.5 and 0.2 / 0.8.
    EXPECT_TRUE(IsAt(Grab(), kRed, {0.4, 0.25}));
    ASSERT_EQ(QV_SetRotate(Handle(), QV_REGION_MAIN, QV_ROTATE_90), QV_OK);
    // A clockwise quarter turn takes (x, y) to (1 - y, x), so (0.4, 0.25) becomes (0.75, 0.4).
    EXPECT_TRUE(IsAt(Grab(), kRed, {0.75, 0.4}));

    Draw(kLabel);
    // So small that 0.1 / 1e-40 is beyond the range of a float. The call must still succeed, and
    // the box is far outside the part shown.
    ASSERT_EQ(QV_SetDisplayRegion(Handle(), 0, 0, 1e-40F, 1e-40F), QV_OK);
    EXPECT_TRUE(SpotsOf(Grab(), kRed).empty());
}

TEST_F(Graphs, AreChangedCountedHiddenAndRemoved)
{
    const Picture bare = Grab();
    const int box = Draw(kRedBox);
    const int label = Draw(kLabel);
    EXPECT_EQ(Count(), 2);

    ASSERT_EQ(Replace(box, R"(<graph><line x1="0" y1="0.9" x2="1" y2="0.9" color="#0000FF"/></graph>)"), QV_OK);
    EXPECT_TRUE(SpotsOf(Grab(), kRed).empty());
    EXPECT_TRUE(IsAt(Grab(), kBlue, {0.5, 0.9}));

    // Hides the graphs without deleting them; they are still there once drawing is registered
    // again.
    ASSERT_EQ(QV_UnRegisterDrawFun(Handle(), QV_DRAW_GRAPHS), QV_OK);
    EXPECT_TRUE(Grab() == bare);
    ASSERT_EQ(QV_RegisterDrawFun(Handle(), QV_DRAW_GRAPHS), QV_OK);

    // A removal's text may be shorter than its length says.
    ASSERT_EQ(QV_ModGraph(Handle(), QV_REGION_MAIN, label, std::string(20, 'x').c_str(), 1 << 20, false), QV_OK);
    EXPECT_TRUE(SpotsOf(Grab(), kGreen).empty());
    EXPECT_EQ(Count(), 1);

    // Replaces all graphs of the region at once: the blue line goes and two new ones count. An
    // empty list then clears it.
    ASSERT_EQ(
        QV_SetRegion(Handle(), QV_REGION_MAIN, (std::string("<graphs>") + kRedBox + kLabel + "</graphs>").c_str()),
        QV_OK);
    EXPECT_TRUE(SpotsOf(Grab(), kBlue).empty());
    EXPECT_EQ(Count(), 2);
    ASSERT_EQ(QV_SetRegion(Handle(), QV_REGION_MAIN, "<graphs/>"), QV_OK);
    EXPECT_TRUE(Grab() == bare);
}

TEST_F(Graphs, BelongToTheirRegionAndOutliveAStop)
{
    CWindow second;
    ASSERT_EQ(QV_SetDisplayRegionEx(Handle(), 1, 0, 0, 0.4F, 0.4F, second.Id(), 1), QV_OK);
    int id = 0;
    ASSERT_EQ(Draw(kRedBox, id, 1), QV_OK);
    EXPECT_TRUE(SpotsOf(Grab(), kRed).empty());
    // Replace addresses the main region, where an id from region 1 is unknown.
    EXPECT_PRED1(IsDecoderCode, Replace(id, kLabel));

    ASSERT_EQ(QV_StopPlayBack(Handle()), QV_OK);
    second.Expose();
    Hold(Picture::Filled(160, 120, kGrey));
    // Region 1 shows 0.4 of the picture each way, so the box is at 0.2 / 0.4. It was not drawn
    // again after the stop.
    EXPECT_TRUE(IsAt(second.Grab(), kRed, {0.5, 0.5}));
}

TEST_F(Graphs, AFaultyTextIsRefusedWholeAndChangesNothing)
{
    const int box = Draw(kRedBox);
    const Picture before = Grab();
    // Each text has one fault, such as a missing y2, a coordinate above 1 or a polygon of two
    // points. In the fourth a good line precedes the bad circle, so drawing shape by shape would
    // leave a trace.
    for (const char* xml : {
             "<graph><rect",
             "<graph/>",
             R"(<picture><line x1="0" y1="0" x2="1" y2="1"/></picture>)",
             R"(<graph><line x1="0" y1="0" x2="1" y2="1"/><circle x="0" y="0">text</circle></graph>)",
             R"(<graph><line x1="0" y1="0" x2="1"/></graph>)",
             R"(<graph><line x1="0" y1="0" x2="1.5" y2="1"/></graph>)",
             R"(<graph><line x1="nan" y1="0" x2="1" y2="1"/></graph>)",
             R"(<graph color="red"><line x1="0" y1="0" x2="1" y2="1"/></graph>)",
             R"(<graph><polygon points="0,0 1,1"/></graph>)",
             R"(<graph><text x="0" y="0" size="9">big</text></graph>)",
         })
    {
        // Starts at -1 so that the 0 expected below must have been written by the call.
        int id = -1;
        EXPECT_PRED1(IsDecoderCode, Draw(xml, id)) << xml;
        EXPECT_EQ(id, 0);
        EXPECT_PRED1(IsDecoderCode, Replace(box, xml)) << xml;
        EXPECT_PRED1(IsDecoderCode, QV_SetRegion(Handle(), QV_REGION_MAIN, xml)) << xml;
    }
    EXPECT_PRED1(IsDecoderCode, Replace(box + 1, kLabel));
    EXPECT_PRED1(IsDecoderCode, QV_ModGraph(Handle(), QV_REGION_MAIN, box + 1, nullptr, 0, false));
    // One past the last region gives -1, as 0 would mean a region without graphs.
    EXPECT_EQ(QV_GetGraphNum(Handle(), QV_REGION_COUNT), -1);
    EXPECT_TRUE(Grab() == before);

    Pause(false);
    EXPECT_TRUE(m_player.WaitForMorePictures());
}

} // namespace
} // namespace Test
