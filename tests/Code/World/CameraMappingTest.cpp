/*
 * Checks the camera's arithmetic between world and screen, its visibility queries, and the draws
 * it issues. The mapping tests set a location and zoom, from which the camera derives its top-left
 * corner, and compare points and rectangles traced by hand. Integer rectangles truncate while
 * float ones do not, and several expected values exist to keep the two apart. The drawing tests
 * install a recorder on DrawManager and read back the requests, so no picture is compared. They
 * need the render command ring set up before the first draw and taken down after the last.
 */
#include "Code/World/Camera.h"

#include "Code/Debug/DebugOverlay.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/World/CameraTestSupport.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using CameraMappingTest = test::CameraFixture;

TEST_F(CameraMappingTest, WorldAndScreenMapThroughTheTopLeftAndTheZoom)
{
    mCamera->SetZoom(2.0f);
    // At zoom 2 the view reaches 480 and 270 from its centre: 580 - 480 = 100 and 320 - 270 = 50.
    // The point (110, 60) then lies 10 from the corner, which is 20 on screen.
    mCamera->SetLocation({580.0f, 320.0f});  // a 960 x 540 view: top-left (100, 50)
    ASSERT_EQ(mCamera->mTopLeft, Vector2(100.0f, 50.0f));
    EXPECT_EQ(mCamera->WorldToScreen({110.0f, 60.0f}), Vector2(20.0f, 20.0f));
    EXPECT_EQ(mCamera->ScreenToWorld({20.0f, 20.0f}), Vector2(110.0f, 60.0f));

    // The fractions are exact in binary, and so is scaling by 2, which is why the round trip may
    // be compared for equality.
    const Vector2 points[] = {{0.0f, 0.0f}, {-333.25f, 1234.5f}, {2000.125f, -7.75f}};
    for (const Vector2& p : points)
        EXPECT_EQ(mCamera->ScreenToWorld(mCamera->WorldToScreen(p)), p) << p.x << ", " << p.y;

    mCamera->SetZoomMultiplier(0.5f);  // the debug zoom is part of every mapping
    // The effective zoom is 2 x 0.5 = 1, so the corner moves to (-380, -220) and the same point
    // maps to 110 + 380 = 490 and 60 + 220 = 280.
    EXPECT_EQ(mCamera->WorldToScreen({110.0f, 60.0f}), Vector2(490.0f, 280.0f));
}

TEST_F(CameraMappingTest, RectanglesMapWithTruncationOrInFloat)
{
    mCamera->SetZoom(1.5f);
    mCamera->SetLocation({960.5f, 540.0f});  // top-left (320.5, 180): truncated to 320 for integers
    const Rectangle r(401, 181, 11, 3);
    // The integer path loses fractions twice: the corner 320.5 becomes 320, then (401 - 320) x 1.5
    // = 121.5 becomes 121. The sizes 16.5 and 4.5 become 16 and 4.
    EXPECT_EQ(mCamera->WorldToScreenRect(r), Rectangle(121, 1, 16, 4));
    // In float the corner keeps its half: (401 - 320.5) x 1.5 = 120.75.
    EXPECT_EQ(mCamera->WorldToScreenRectAsFloat(r), RectangleF(120.75f, 1.5f, 16.5f, 4.5f));
    EXPECT_EQ(mCamera->WorldToScreenRectF(RectangleF(401.0f, 181.0f, 11.0f, 3.0f)),
              RectangleF(120.75f, 1.5f, 16.5f, 4.5f));
    // A height is lifted by cos 30 degrees at the zoom.
    const Vector2 lifted = mCamera->WorldToScreenWithHeight(401.0f, 181.0f, 99.0f, 10.0f);
    EXPECT_EQ(lifted.x, 120.75f);
    // The lift is 10 x 0.866 x 1.5, about 13 pixels upwards, and the 99 passed as the third
    // argument changes neither coordinate.
    EXPECT_FLOAT_EQ(lifted.y, 1.5f - 10.0f * 0.8660254f * 1.5f);
}

TEST_F(CameraMappingTest, ParallaxMappingsRoundTripAndUseTheShakenCentre)
{
    mCamera->SetLocation({300.0f, -200.0f});
    mCamera->SetZoom(1.25f);
    mCamera->mShake.mRemaining = 1.0f;  // a running shake displaced by (4, -3)
    mCamera->mShake.mOffset = {4.0f, -3.0f};
    // GetLocation adds the running shake to the resting location, 300 + 4 and -200 - 3. The
    // parallax mappings work from this sum.
    ASSERT_EQ(mCamera->GetLocation(), Vector2(304.0f, -203.0f));

    const float parallaxes[] = {1.0f, 0.5f, 2.0f, 0.8f};
    const Vector2 points[] = {{304.0f, -203.0f}, {1000.0f, 250.0f}, {-77.5f, -900.25f}};
    for (float parallax : parallaxes)
    {
        for (const Vector2& p : points)
        {
            const Vector2 back = mCamera->ScreenToWorldParallax(mCamera->WorldToScreenParallax(p, parallax), parallax);
            // A tolerance is needed here because scaling by factors such as 0.8 is not exact in
            // float.
            EXPECT_NEAR(back.x, p.x, 1e-3f) << parallax;
            EXPECT_NEAR(back.y, p.y, 1e-3f) << parallax;
        }
    }
    // The shaken centre lands on the screen's centre; plain WorldToScreen does not shake.
    EXPECT_EQ(mCamera->WorldToScreenParallax({304.0f, -203.0f}, 1.0f), Vector2(960.0f, 540.0f));
    // The resting centre, not the shaken one, maps to the middle of the screen here. Mixing the
    // two kinds of mapping during a shake therefore gives points that are apart by the shake's
    // offset.
    EXPECT_EQ(mCamera->WorldToScreen({300.0f, -200.0f}), Vector2(960.0f, 540.0f));

    // Parallax 1 leaves a point alone even while shaking; others move it about the shaken centre.
    Vector2 point(1000.0f, 250.0f);
    EXPECT_EQ(mCamera->ApplyParallax(point, 1.0f), Vector2(1000.0f, 250.0f));
    const Vector2 shown = mCamera->ApplyParallax(point, 2.0f);
    EXPECT_EQ(point, shown);  // updated in place
    // In numbers, (1000 - 304) / 2 + 300 = 648 and (250 + 203) / 2 - 200 = 26.5.
    EXPECT_EQ(shown, Vector2(648.0f, 26.5f));  // (p - shaken centre) / 2 + the unshaken centre
    const RectangleF moved = mCamera->ApplyParallaxRect(RectangleF(1000.0f, 250.0f, 40.0f, 10.0f), 2.0f);
    // The corner moves as a point does, and the size is divided by the parallax: 40 x 10 becomes
    // 20 x 5.
    EXPECT_EQ(moved, RectangleF(shown.x, shown.y, 20.0f, 5.0f));
    EXPECT_EQ(mCamera->ApplyParallaxRect(RectangleF(1.0f, 2.0f, 3.0f, 4.0f), 1.0f), RectangleF(1.0f, 2.0f, 3.0f, 4.0f));
}

TEST_F(CameraMappingTest, ParallaxHalvesTheViewportInIntegersAndReportsZero)
{
    mCamera->SetViewportSize(1921, 1081);
    // An odd viewport is halved as an integer, 1921 / 2 = 960 and 1081 / 2 = 540. Both directions
    // must do the same, or the way back would be off by half a pixel.
    EXPECT_EQ(mCamera->WorldToScreenParallax({0.0f, 0.0f}, 2.0f), Vector2(960.0f, 540.0f));
    EXPECT_EQ(mCamera->ScreenToWorldParallax({960.0f, 540.0f}, 2.0f), Vector2(0.0f, 0.0f));

    test::AssertRecorder asserts;
    // Both mappings report a zero parallax, since one of the two directions has to divide by it.
    // Their results are not looked at.
    mCamera->WorldToScreenParallax({1.0f, 1.0f}, 0.0f);
    mCamera->ScreenToWorldParallax({1.0f, 1.0f}, 0.0f);
    ASSERT_EQ(asserts.Count(), 2u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "parallax != 0.0f");
    EXPECT_EQ(asserts.Records()[0].mMessage, "parallax must be nonzero");
}

TEST_F(CameraMappingTest, ViewRectanglesTruncateAndGrowByAnEighth)
{
    mCamera->SetViewportSize(100, 80);
    mCamera->SetLocation({10.7f, -5.2f});
    // Truncation goes towards zero, so 10.7 - 50 = -39.3 becomes -39 and -5.2 - 40 = -45.2 becomes
    // -45. The float corner below keeps its fraction.
    EXPECT_EQ(mCamera->mViewRect, Rectangle(-39, -45, 100, 80));
    // The margin is an integer eighth of the view on each side: 100 / 8 = 12 and 80 / 8 = 10.
    // Hence -39 - 12 = -51 and a width of 100 + 24.
    EXPECT_EQ(mCamera->mExtendedViewRect, Rectangle(-51, -55, 124, 100));
    EXPECT_FLOAT_EQ(mCamera->mTopLeft.x, 10.7f - 50.0f);

    mCamera->SetZoom(3.0f);  // 33.3 x 26.7 world units
    EXPECT_EQ(mCamera->mViewRect.width, 33);
    // The margin comes from the truncated width: 33 / 8 = 4.
    EXPECT_EQ(mCamera->mExtendedViewRect.width, 33 + 2 * 4);
}

TEST_F(CameraMappingTest, VisibilityQueriesHaveTheirEdges)
{
    // View (0, 0, 1920, 1080); extended by (240, 135) on every side.
    mCamera->SetLocation({960.0f, 540.0f});
    struct PointCase
    {
        Vector2 point;
        bool onScreen;
        bool inExtendedView;
    };
    // Points are truncated to integers and tested half-open: the left and top edges are inside,
    // the right and bottom ones are not. So 1919.9 counts as 1919 and is inside, while 1920 is
    // outside.
    const PointCase points[] = {
        {{0.0f, 0.0f}, true, true},
        {{1920.0f, 0.0f}, false, true},
        {{1919.9f, 1079.9f}, true, true},
        {{-0.9f, 0.0f}, true, true},  // truncated to 0
        {{-1.0f, 0.0f}, false, true},
        {{-240.0f, -135.0f}, false, true},
        {{-241.0f, 0.0f}, false, false},
        {{2160.0f, 0.0f}, false, false},
    };
    for (const PointCase& c : points)
    {
        EXPECT_EQ(mCamera->IsOnScreen(c.point), c.onScreen) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(mCamera->IsInExtendedView(c.point), c.inExtendedView) << c.point.x << ", " << c.point.y;
    }

    struct RectCase
    {
        Rectangle rect;
        bool view;
        bool extendedView;
        bool extendedScreen;
    };
    // Rectangles, unlike points, count as soon as edges touch. One ending at -250 + 10 = -240
    // meets the extended view, and one ending at -241 misses it. World and screen coincide here,
    // at zoom 1 with the corner at the origin, so the last two columns agree.
    const RectCase rects[] = {
        {{1920, 1080, 5, 5}, true, true, true},    // touching corners count
        {{1921, 0, 5, 5}, false, true, true},
        {{-250, -10, 9, 5}, false, false, false},  // ends at -241
        {{-250, -10, 10, 5}, false, true, true},
        {{2160, 0, 1, 1}, false, true, true},
        {{2161, 0, 1, 1}, false, false, false},
    };
    for (const RectCase& c : rects)
    {
        EXPECT_EQ(mCamera->IntersectsView(c.rect), c.view) << c.rect.x << ", " << c.rect.y;
        EXPECT_EQ(mCamera->IntersectsExtendedView(c.rect), c.extendedView) << c.rect.x << ", " << c.rect.y;
        EXPECT_EQ(mCamera->IntersectsExtendedScreen(c.rect), c.extendedScreen) << c.rect.x << ", " << c.rect.y;
    }
}

// Collects the draw requests in mRequests in the order they were issued, so a test can check both
// what was drawn and in what sequence.
class CameraDrawingTest : public test::CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        RenderCommands::CreateSyncObjects();
        // The running curves' lines take a Drawable each.
        RenderCommandCapacities ring = test::SmallRingCapacities();
        // The small ring is widened before Initialize, as its sizes are handed over there.
        ring.mDrawables = 256;
        ring.mCommands[static_cast<uint32_t>(RenderCommandKind::Draw)] = 256;
        ring.mOrder = 512;
        RenderCommands::Initialize(ring);
        // The recorder captures this fixture and is therefore the first thing TearDown removes.
        DrawManager::sRecorder = [this](const DrawRequest& request) { mRequests.push_back(request); };
    }

    void TearDown() override
    {
        DrawManager::sRecorder = nullptr;
        // A test that stops early can leave a batch open, which must be closed before the render
        // commands shut down.
        if (DrawManager::IsInBegin())
            DrawManager::End();
        // The next test's records start again from the first.
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
        CameraFixture::TearDown();
    }

    // The float parameter "Radius" of a recorded parameter block.
    static float ReadRadius(const RenderParams& params)
    {
        // EXPECT is used throughout because an ASSERT returns without a value and can't stand in a
        // function that returns one.
        EXPECT_EQ(params.mNumBytes, RenderParams::kHeaderSize + sizeof(float));
        EXPECT_EQ(params.mBuffer[0], static_cast<uint8_t>(RenderParamType::Float));
        uint32_t name = 0;
        // The block holds one type byte, then the hashed name, then the value after the header.
        // The name starts at offset 1 and is not aligned, so it is copied out instead of read
        // through a pointer.
        std::memcpy(&name, params.mBuffer + 1, sizeof(name));
        EXPECT_EQ(name, HashGuid("Radius").GetId());
        float value = 0.0f;
        std::memcpy(&value, params.mBuffer + RenderParams::kHeaderSize, sizeof(value));
        return value;
    }

    std::vector<DrawRequest> mRequests;
};

TEST_F(CameraDrawingTest, FadeDrawsOneViewportRectangleWhileItHasAlpha)
{
    // The colour starts with alpha 0, and then no rectangle is issued at all.
    mCamera->DrawFade();
    EXPECT_TRUE(mRequests.empty());

    mCamera->mFadeColor = {1.5f, 0.5f, -0.25f, 0.25f};
    mCamera->DrawFade();
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_EQ(mRequests[0].mKind, DrawRequest::Kind::Rectangle);
    EXPECT_EQ(mRequests[0].mRectangle, RectangleF(0.0f, 0.0f, 1920.0f, 1080.0f));
    // Red 1.5 is held at 1 and gives 255, and blue below zero gives 0. Then 0.5 x 255 = 127.5
    // becomes 127 and 0.25 x 255 = 63.75 becomes 63.
    EXPECT_EQ(mRequests[0].mColor, Color(255, 127, 0, 63));  // channels clamped, then truncated
}

TEST_F(CameraDrawingTest, FrameEffectIsOneBatchWithTheRadiusOrNothing)
{
    // The colour has alpha 0, so even the batch is skipped, not just the rectangle.
    mCamera->DrawFrameEffect(7, 0.25f, Color(0x00FF0000u));
    EXPECT_TRUE(mRequests.empty());

    mCamera->DrawFrameEffect(7, 0.25f, Color(0x80FF0000u));
    // The effect needs a batch of its own to carry its parameter, so Begin, one rectangle and End
    // belong together and the batch is closed on return.
    ASSERT_EQ(mRequests.size(), 3u);
    EXPECT_EQ(mRequests[0].mKind, DrawRequest::Kind::Begin);
    EXPECT_EQ(mRequests[0].mEffect, 7u);
    EXPECT_EQ(mRequests[0].mBlendState, 1u);
    EXPECT_EQ(ReadRadius(mRequests[0].mParams), 0.25f);
    EXPECT_EQ(mRequests[1].mKind, DrawRequest::Kind::Rectangle);
    EXPECT_EQ(mRequests[1].mRectangle, RectangleF(0.0f, 0.0f, 1920.0f, 1080.0f));
    EXPECT_EQ(mRequests[1].mColor, Color(0x80FF0000u));
    EXPECT_EQ(mRequests[2].mKind, DrawRequest::Kind::End);
    EXPECT_FALSE(DrawManager::IsInBegin());
}

TEST_F(CameraDrawingTest, FrameBlendsColourAndStrengthAlongItsTransition)
{
    mCamera->DrawFrame(3);  // white at alpha 0 after a reset
    EXPECT_TRUE(mRequests.empty());

    mCamera->AdjustFrame(0.6f, 1.0f, Color(0xFF204080u));
    mCamera->mFrameTransition.Update(0.5f);
    mCamera->DrawFrame(3);
    ASSERT_EQ(mRequests.size(), 3u);
    // The strength is halfway from 0 to 0.6, that is 0.3, and the effect receives one minus it: a
    // stronger frame has a smaller Radius.
    EXPECT_FLOAT_EQ(ReadRadius(mRequests[0].mParams), 1.0f - 0.3f);
    EXPECT_EQ(mRequests[1].mColor, LerpColorU32(Color(0x00FFFFFFu), Color(0xFF204080u), 0.5f));
}

TEST_F(CameraDrawingTest, ClampOutlineDrawsThePolygonOrTheRectangleInOrange)
{
    AddThing(1, {0.0f, 0.0f});
    AddThing(2, {100.0f, 0.0f});
    AddThing(3, {100.0f, 50.0f});
    mCamera->mClampIds = {1, 2, 3};
    mCamera->DrawClampOutline();
    EXPECT_TRUE(mRequests.empty());  // only while asked for

    mCamera->mDrawClampOutline = true;
    mCamera->SetZoom(2.0f);
    mCamera->DrawClampOutline();
    ASSERT_EQ(mRequests.size(), 3u);
    // Three clamp things make a polygon, and its last line runs from the third point back to the
    // first to close it.
    EXPECT_EQ(mRequests[2].mStart, Vector2(100.0f, 50.0f));
    EXPECT_EQ(mRequests[2].mEnd, Vector2(0.0f, 0.0f));
    for (const DrawRequest& line : mRequests)
    {
        EXPECT_EQ(line.mKind, DrawRequest::Kind::Line);
        EXPECT_EQ(line.mColor, Color(0xFFFFA500u));
        EXPECT_EQ(line.mThickness, 2.0f);  // constant on screen
    }

    mRequests.clear();
    // Two things stand for opposite corners of a box, so four lines are drawn instead of one
    // between them.
    mCamera->mClampIds = {1, 3};
    mCamera->DrawClampOutline();
    ASSERT_EQ(mRequests.size(), 4u);
    const Vector2 corners[] = {{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 50.0f}, {0.0f, 50.0f}};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(mRequests[i].mStart, corners[i]);
        EXPECT_EQ(mRequests[i].mEnd, corners[(i + 1) % 4]);
    }
}

TEST_F(CameraDrawingTest, DebugTextGoesToTheOverlayRecordWhenTheNewDisplaysAreOff)
{
    ConfigOptions::UseNewDebugDisplays = false;
    Thing& followed = AddThing(5, {10.0f, 20.0f});
    // Thing 5 is both followed and clamped to. Followed alone it gives the goal location (10, 20),
    // and as a single clamp point it gives an area of no width and no height.
    mCamera->mFollowIds = {5};
    mCamera->mClampIds = {5};
    mCamera->SetLocation({1.5f, 2.25f});
    DebugOverlayText text;
    text.mPosition = {8.0f, 8.0f};
    mCamera->WriteDebugText(text);

    std::vector<std::string> lines;
    for (const DrawRequest& request : mRequests)
        if (request.mKind == DrawRequest::Kind::DebugString)
            lines.push_back(request.mText);
    const std::vector<std::string> expected = {
        "Zoom = 1",
        "GoalZoom: 1",
        "Location     = (1.50 , 2.25)",
        "GoalLocation = (10.00 , 20.00)",
        "Clamp = {10 , 20 , 0 , 0}",
        "Current Tethers:",
        std::string(followed.GetDebugName()) + " (Weight = 1)",
    };
    EXPECT_EQ(lines, expected);
    // The position is moved on by one line height for each of the seven lines, so the caller's
    // next text goes below them.
    EXPECT_EQ(text.mPosition.y, 8.0f + 7.0f * GetDebugOverlayLineHeight());
}

TEST_F(CameraDrawingTest, DebugTextWritesImGuiLinesAndDrawsTheRunningCurves)
{
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // A null name keeps ImGui from reading or writing a settings file during the test.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1920.0f, 1080.0f);
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Fetching the pixels builds the font atlas, which has to exist before NewFrame. The pixels
    // themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGui::NewFrame();
    ImGui::Begin("Camera");
    // Sends the text of the window to a buffer, so the lines can be compared as a string.
    ImGui::LogToBuffer();

    Thing& weighted = AddThing(6, {0.0f, 0.0f});
    mCamera->mZoomWeights[6] = 2.0f;
    // No step follows, so the zoom still reads 1 while the goal already reads 2, and the curve is
    // running when the text is written.
    mCamera->FocusZoom(2.0f, 1.0f, false, "Ease");
    DebugOverlayText text;
    mCamera->WriteDebugText(text);

    // Copied before LogFinish, which empties the buffer, and before the context that owns it is
    // destroyed.
    const std::string log = context->LogBuffer.c_str();
    ImGui::LogFinish();
    ImGui::End();
    ImGui::EndFrame();
    ImGui::DestroyContext(context);

    EXPECT_NE(log.find("Zoom = 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("GoalZoom = 2\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Current Zoom Weighting: 2\n"), std::string::npos) << log;
    EXPECT_NE(log.find("    " + std::string(weighted.GetDebugName()) + " (Weight = 2)"), std::string::npos) << log;
    EXPECT_NE(log.find("Clamp = { 0 , 0 , 0 , 0 }"), std::string::npos) << log;
    // Only the running zoom curve draws its graph and label; nothing went to the overlay's text.
    std::vector<std::string> texts;
    for (const DrawRequest& request : mRequests)
        if (request.mKind == DrawRequest::Kind::DebugString)
            texts.push_back(request.mText);
    EXPECT_EQ(texts, std::vector<std::string>({"Zoom"}));
    // The label is one request, so more than one shows that the curve's lines were drawn too.
    EXPECT_GT(mRequests.size(), 1u);
}

}  // namespace
}  // namespace vel
