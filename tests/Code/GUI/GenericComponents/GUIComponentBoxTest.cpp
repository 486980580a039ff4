/*
 * Drives box, image and line components and checks their geometry two ways: bounds and hit tests
 * are read straight from the component, while drawing is captured as draw requests and compared by
 * value. Capture goes through the draw manager's static recorder, which is set for one draw at a
 * time. The line cases also depend on the camera singleton's viewport, so that size is fixed for
 * the test and put back at the end.
 */
#include "Code/GUI/GenericComponents/GUIComponentBox.h"

#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentLine.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/World/Camera.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

// Runs one draw with the recorder pointed at a local vector, so the result holds that draw's
// requests in submission order.
std::vector<DrawRequest> Recorded(GUIComponent& component)
{
    std::vector<DrawRequest> requests;
    DrawManager::sRecorder = [&requests](const DrawRequest& request) { requests.push_back(request); };
    component.Draw();
    // The lambda refers to the local vector, so it must be gone before this function returns; a
    // later draw would otherwise write to a dead object.
    DrawManager::sRecorder = nullptr;
    return requests;
}

// Keeps the order of submission and drops requests of other kinds, so callers can compare
// positions in the list directly.
std::vector<RectangleF> Rectangles(const std::vector<DrawRequest>& requests)
{
    std::vector<RectangleF> rectangles;
    for (const DrawRequest& request : requests)
    {
        if (request.mKind == DrawRequest::Kind::Rectangle)
            rectangles.push_back(request.mRectangle);
    }
    return rectangles;
}

// The size check returns from this helper alone: it keeps the loop within both vectors, while the
// calling test carries on. A failed comparison prints the index of its rectangle.
void ExpectRectangles(const std::vector<RectangleF>& actual, const std::vector<RectangleF>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(actual[i].x, expected[i].x) << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << i;
        EXPECT_EQ(actual[i].width, expected[i].width) << i;
        EXPECT_EQ(actual[i].height, expected[i].height) << i;
    }
}

GUIComponentBox MakeBox(Vector2 position, float width, float height, Justification across, VerticalJustification down)
{
    GUIComponentBox box(position);
    box.Show();
    box.mData.Width = width;
    box.mData.Height = height;
    box.mData.Justification = across;
    box.mData.VerticalJustification = down;
    return box;
}

TEST(GUIComponentBoxTest, BoundsFollowTheJustification)
{
    // Centring takes half the size off the position: 100 - 25 = 75 across. Half of 31 is 15.5, and
    // the expected top is 85, not 84.
    EXPECT_EQ(MakeBox({100, 100}, 50, 31, Justification::CENTER, VerticalJustification::CENTER).GetBounds(),
              Rectangle(75, 85, 50, 31));
    EXPECT_EQ(MakeBox({100, 100}, 50, 31, Justification::RIGHT, VerticalJustification::CENTER).GetBounds(),
              Rectangle(100, 85, 50, 31));
    GUIComponentBox box = MakeBox({100, 100}, 50, 31, Justification::LEFT, VerticalJustification::TOP);
    // The left and top edges belong to the box, the right edge does not: 100 + 50 = 150 is already
    // outside.
    EXPECT_TRUE(box.ContainsPoint({100.0f, 100.0f}));
    EXPECT_FALSE(box.ContainsPoint({150.0f, 100.0f}));
}

TEST(GUIComponentBoxTest, FilledBordersAndOutlinesDrawTheirRectangles)
{
    GUIComponentBox box = MakeBox({10, 20}, 100, 50, Justification::LEFT, VerticalJustification::TOP);
    box.SetColors(Color(255, 0, 0, 255), Color(0, 0, 255, 255));
    const std::vector<DrawRequest> filled = Recorded(box);
    ExpectRectangles(Rectangles(filled), {{10, 20, 100, 50}});
    EXPECT_EQ(filled.back().mColor, Color(0, 0, 255, 255));

    box.SetBorderWidth(3);
    // The border is the full rectangle with the fill laid over it, inset by 3 on each side: 10 +
    // 3, 20 + 3, 100 - 6 and 50 - 6.
    ExpectRectangles(Rectangles(Recorded(box)), {{10, 20, 100, 50}, {13, 23, 94, 44}});

    // The bottom and right bars lie just outside the rectangle.
    box.SetFilled(false);
    box.SetBorderWidth(2);
    box.mOpacity = 0.5f;
    const std::vector<DrawRequest> outline = Recorded(box);
    // The order is top, left, bottom, right. The bottom bar starts at 20 + 50 = 70 and the right
    // bar at 10 + 100 = 110.
    ExpectRectangles(Rectangles(outline), {{10, 20, 100, 2}, {10, 20, 2, 50}, {10, 70, 100, 2}, {110, 20, 2, 50}});
    // The outline takes the first of the two colours, where the plain fill took the second. Half
    // of 255 is 127.5, which is cut to 127.
    EXPECT_EQ(outline.front().mColor, Color(255, 0, 0, 127));
}

TEST(GUIComponentBoxTest, ImagesWithAFixedSizeReportItInTheirBounds)
{
    GUIComponentImage image({300.0f, 300.0f});
    image.mData.HasData = true;
    image.mData.Justification = Justification::RIGHT;
    image.mData.VerticalJustification = VerticalJustification::BOTTOM;
    // The fixed size gives the image bounds although no texture is set: x is 300 - 200 = 100 and y
    // is 300 - 50 = 250.
    image.mFixedWidth = 200;
    image.mFixedHeight = 100;
    // BOTTOM is taken as CENTER for the hit area.
    EXPECT_EQ(image.GetBounds(), Rectangle(100, 250, 200, 100));
    // The area offset moves the bounds and leaves their size alone.
    image.mData.AreaOffsetX = 5;
    EXPECT_EQ(image.GetBounds(), Rectangle(105, 250, 200, 100));
    // Without a texture it draws nothing and holds no point.
    EXPECT_TRUE(Recorded(image).empty());
    EXPECT_FALSE(image.ContainsPoint({200.0f, 250.0f}));
}

TEST(GUIComponentBoxTest, LinesOffTheViewportOrWithoutLengthDrawNothing)
{
    Camera& camera = Camera::Instance();
    // The camera is shared, so its size is saved here for the last line of the test.
    const int32_t width = camera.mViewportWidth;
    const int32_t height = camera.mViewportHeight;
    camera.SetViewportSize(1920, 1080);
    struct Case
    {
        Vector2 mStart;
        Vector2 mEnd;
        size_t mLines;
    };
    const Case cases[] = {
        {{-10, 5}, {-20, 50}, 0},  // both left of the viewport
        {{-10, 5}, {20, 50}, 1},
        {{40, 40}, {40, 40}, 0},  // no length
        {{40, 40}, {40.2f, 40}, 1},
    };
    for (const Case& c : cases)
    {
        GUIComponentLine line(c.mStart, c.mEnd);
        line.Show();
        size_t lines = 0;
        // Counts line requests only, so a request of another kind would not disturb the expected
        // number.
        for (const DrawRequest& request : Recorded(line))
            lines += request.mKind == DrawRequest::Kind::Line ? 1 : 0;
        EXPECT_EQ(lines, c.mLines) << c.mStart.x << " " << c.mEnd.x;
    }

    // A short segment is drawn once, a pixel long.
    GUIComponentLine shortLine({40, 40}, {40.2f, 40});
    shortLine.Show();
    const std::vector<DrawRequest> drawn = Recorded(shortLine);
    ASSERT_FALSE(drawn.empty());
    // The segment is 0.2 long, yet its drawn ends lie one pixel apart.
    EXPECT_FLOAT_EQ(drawn.front().mEnd.x - drawn.front().mStart.x, 1.0f);

    GUIComponentLine moved({0, 0}, {10, 10});
    // Moving a line puts its start at the given point and carries the end by the same amount: (10,
    // 10) + (5, -5) = (15, 5).
    moved.SetPosition({5, -5});
    EXPECT_EQ(moved.mStart, Vector2(5, -5));
    EXPECT_EQ(moved.mEnd, Vector2(15, 5));
    camera.SetViewportSize(width, height);
}

}  // namespace
}  // namespace vel
