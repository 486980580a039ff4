// The draw manager's primitives on a frame ring without a renderer: the line quads of circles,
// arrows and arcs, the order of a scissored full-screen blit, the text budget and the debug text's
// alignment in the fixture font.
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Fonts.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/SpriteFontWriter.h"
#include "SceneScreenFixture.h"
#include "Support/AssertRecorder.h"
#include "Support/FixtureFonts.h"
#include "Support/HeadlessRenderer.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vel
{
namespace
{

// Room for more strings than any test here attempts (502 at most), so it is the text budget and
// not the ring that stops them.
constexpr uint32_t kPrimitiveTextRoom = 600;

// Runs the draw manager on a small frame ring and looks at it from two sides: mRequests holds the
// calls as the recorder saw them, and the Published helpers return what reached the frame.
class DrawManagerPrimitivesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RenderCommandCapacities ring = test::SmallRingCapacities();
        ring.mDrawables = 64;
        ring.mCommands[static_cast<uint32_t>(RenderCommandKind::Draw)] = 64;
        ring.mCommands[static_cast<uint32_t>(RenderCommandKind::DrawString)] = kPrimitiveTextRoom;
        ring.mOrder = 1024;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(ring);
        // Ending a frame fills the text budget, which would otherwise be empty in a process that
        // has not ended one.
        DrawManager::EndFrameRecording();
        // The lambda holds this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        DrawManager::sRecorder = [this](const DrawRequest& request) { mRequests.push_back(request); };
    }

    void TearDown() override
    {
        DrawManager::sRecorder = nullptr;
        // Closes a batch that a failed ASSERT may have left open.
        if (DrawManager::IsInBegin())
            DrawManager::End();
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
        Fonts::CleanUp();
    }

    // Publishes the frame; its line quads (Draw commands) in order.
    static std::vector<Drawable> PublishedQuads()
    {
        // Leaves the read slot held, so tests can go on reading commands from it. A test that
        // publishes a second frame calls FinishRead in between.
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        std::vector<Drawable> quads;
        // The commands only carry an index; the drawables are copied out, so the result outlives
        // the slot.
        for (uint32_t i = 0; i < RenderCommands::GetReadCommandCount<RenderCommandDraw>(); ++i)
            quads.push_back(
                *RenderCommands::GetReadDrawable(RenderCommands::GetReadCommand<RenderCommandDraw>(i)->mDrawableIndex));
        return quads;
    }

    // Publishes the frame and returns the kinds of its commands across all types, in recorded
    // order. The counts per type can't show how a scissor, a batch and a draw follow each other.
    static std::vector<RenderCommandKind> PublishedKinds()
    {
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        std::vector<RenderCommandKind> kinds;
        for (uint32_t i = 0; i < RenderCommands::GetReadOrderCount(); ++i)
            kinds.push_back(GetOrderKind(RenderCommands::GetReadOrder(i)));
        return kinds;
    }

    // Picks out the line calls. Arrows and arcs are built from lines, so their parts appear here
    // with start and end points, which the finished quads no longer show directly.
    std::vector<DrawRequest> LineRequests() const
    {
        std::vector<DrawRequest> lines;
        for (const DrawRequest& request : mRequests)
            if (request.mKind == DrawRequest::Kind::Line)
                lines.push_back(request);
        return lines;
    }

    std::vector<DrawRequest> mRequests;
};

// A circle to draw and the number of quads expected. The segment count is a float because
// fractions are accepted and rounded up.
struct CircleCase
{
    float mRadius;
    float mSegments;
    size_t mQuads;
};

TEST_F(DrawManagerPrimitivesTest, CirclesDrawTheNextWholeNumberOfChordsAndNothingForRadiusZero)
{
    // Radius 0 draws nothing whatever the segment count; 4 segments give 4 chords, and 2.5 are
    // rounded up to 3.
    for (const CircleCase& c : {CircleCase{0.0f, 16.0f, 0}, CircleCase{10.0f, 4.0f, 4}, CircleCase{10.0f, 2.5f, 3}})
    {
        DrawManager::DrawCircle({50.0f, 40.0f}, c.mRadius, c.mSegments, Color(0xFFFFFFFFu), true);
        const std::vector<Drawable> quads = PublishedQuads();
        EXPECT_EQ(quads.size(), c.mQuads) << c.mSegments;
        // Releases the slot so that the next case can publish its own frame.
        RenderCommands::FinishRead(false);
    }
}

TEST_F(DrawManagerPrimitivesTest, FourSegmentsAreRightAngleChordsTurningAQuarterEach)
{
    const float radius = 10.0f;
    DrawManager::DrawCircle({50.0f, 40.0f}, radius, 4.0f, Color(0xFF00FF00u), false);
    const std::vector<Drawable> quads = PublishedQuads();
    ASSERT_EQ(quads.size(), 4u);
    // The start points of the chords. The circle begins at angle 0, at (60, 40), and goes on to
    // (50, 30), towards smaller y.
    const Vector2 corners[] = {{60.0f, 40.0f}, {50.0f, 30.0f}, {40.0f, 40.0f}, {50.0f, 50.0f}};
    for (size_t k = 0; k < quads.size(); ++k)
    {
        const Drawable& quad = quads[k];
        EXPECT_NEAR(quad.mDestRect.x, corners[k].x, 1e-4f) << k;
        EXPECT_NEAR(quad.mDestRect.y, corners[k].y, 1e-4f) << k;
        // A quarter-turn chord of radius 10 is 10 * sqrt(2), about 14.14 long.
        EXPECT_NEAR(quad.mDestRect.width, radius * std::sqrt(2.0f), 1e-4f);
        EXPECT_EQ(quad.mDestRect.height, 3.0f);
        // Half the thickness of 3, so the quad turns about the middle of its short edge and lies
        // centred on the chord.
        EXPECT_EQ(quad.mOrigin, Vector2(0.0f, 1.5f));
        // The first chord runs from (60, 40) to (50, 30), direction (-10, -10), which is -135
        // degrees. Each next one turns a further -90, and the angle is not wrapped: the second is
        // -225, not 135.
        EXPECT_NEAR(quad.mRotation, -0.75f * kPi - static_cast<float>(k) * kPi / 2.0f, 1e-5f) << k;
        EXPECT_EQ(quad.mMeshType, RenderMeshType::Vertical);
        EXPECT_EQ(quad.mNoParallax, 0);
        EXPECT_EQ(quad.mColor, Color(0xFF00FF00u));
    }
}

TEST_F(DrawManagerPrimitivesTest, ArrowHeadsAreAtLeastTenLongAndStartAThirdAlong)
{
    // Length 100 yields heads at the minimum of 10; at 200 they have grown to 15.
    for (const float length : {100.0f, 200.0f})
    {
        // The recorder keeps adding to the list, so the previous arrow is dropped first.
        mRequests.clear();
        DrawManager::DrawArrow({0.0f, 0.0f}, {length, 0.0f}, 2.0f, Color(0xFFFFFFFFu), true);
        const std::vector<DrawRequest> lines = LineRequests();
        // The shaft comes first, then the two heads.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NEAR(lines[0].mEnd.x, length, 1e-3f);
        for (size_t head = 1; head < 3; ++head)
        {
            // Both heads start on the shaft at 0.33 of its length: 33 for the short arrow, 66 for
            // the long one.
            EXPECT_NEAR(lines[head].mStart.x, length * 0.33f, 1e-3f);
            EXPECT_EQ(lines[head].mStart.y, 0.0f);
            EXPECT_NEAR(Vector2Length(lines[head].mEnd - lines[head].mStart), length == 100.0f ? 10.0f : 15.0f, 1e-3f);
            // The heads point back towards the start, either side of the shaft.
            EXPECT_LT(lines[head].mEnd.x, lines[head].mStart.x);
        }
        // The heads mirror each other across the shaft, which lies on the x axis.
        EXPECT_NEAR(lines[1].mEnd.y, -lines[2].mEnd.y, 1e-3f);
    }
    // Both arrows were recorded into one frame, three quads each.
    EXPECT_EQ(PublishedQuads().size(), 6u);
}

// The plain difference between 350 and 10 degrees is 340; the arc has to take the other way round,
// which is 20.
TEST_F(DrawManagerPrimitivesTest, AnArcSweepsTheShorterWayBetweenItsAngles)
{
    const Vector2 centre(0.0f, 0.0f);
    // Both ways round: 350 through 0 to 10 degrees, and 10 back through 0 to 350.
    for (const auto& [startDegrees, endDegrees] : {std::pair{350.0f, 10.0f}, std::pair{10.0f, 350.0f}})
    {
        mRequests.clear();
        const float start = startDegrees * kPi / 180.0f;
        const float end = endDegrees * kPi / 180.0f;
        DrawManager::DrawArc(centre, 100.0f, start, end, 4.0f, Color(0xFFFFFFFFu), false);
        const std::vector<DrawRequest> lines = LineRequests();
        // Two radii and 20 / 5 = 4 chords.
        ASSERT_EQ(lines.size(), 6u);
        // The radii, then four chords of 5 degrees.
        EXPECT_EQ(lines[0].mStart, centre);
        const Vector2 first = PointAtAngle(centre, start, 100.0f);
        const Vector2 last = PointAtAngle(centre, end, 100.0f);
        // The first chord begins at the start angle and the last ends at the end angle, in either
        // direction, so the sweep follows the order of the arguments.
        EXPECT_NEAR(lines[2].mStart.x, first.x, 1e-3f) << startDegrees;
        EXPECT_NEAR(lines[2].mStart.y, first.y, 1e-3f) << startDegrees;
        EXPECT_NEAR(lines[5].mEnd.x, last.x, 1e-3f) << startDegrees;
        EXPECT_NEAR(lines[5].mEnd.y, last.y, 1e-3f) << startDegrees;
        // A chord over 5 degrees is 2 * 100 * sin(2.5 degrees), about 8.72. Chords along the long
        // way round would not match in number.
        for (size_t chord = 2; chord < lines.size(); ++chord)
            EXPECT_NEAR(Vector2Length(lines[chord].mEnd - lines[chord].mStart),
                        2.0f * 100.0f * std::sin(2.5f * kPi / 180.0f), 1e-3f);
    }
}

// The blit changes the scissor for its own draw only. The test sets one beforehand to see that it
// comes back.
TEST_F(DrawManagerPrimitivesTest, AScissoredBlitSetsItsScissorAroundItsBatchAndPutsThePreviousBack)
{
    Texture2D texture;
    DrawManager::SetScissor(Rectangle(1, 2, 3, 4));
    DrawManager::DrawFullscreenTextureScissored(&texture, 64, 32, Rectangle(5, 6, 7, 8),
                                                static_cast<uint32_t>(ShaderEffectType::Blit2D));
    using K = RenderCommandKind;
    // The first scissor is the test's own. The blit's scissor comes before its batch and the
    // restoring one after the batch has ended.
    EXPECT_EQ(PublishedKinds(),
              (std::vector<K>{K::SetScissor, K::SetScissor, K::Begin, K::Draw2D, K::End, K::SetScissor}));
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandSetScissor>(1)->mRect, Rectangle(5, 6, 7, 8));
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandSetScissor>(2)->mRect, Rectangle(1, 2, 3, 4));
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandBegin>(0)->mRendererFlag, 1);
    // The destination is the given width and height from the origin, not the scissor rectangle.
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandDraw2D>(0)->mDestination, Rectangle(0, 0, 64, 32));
    // The manager's own record of the scissor is back too, not just the command stream.
    EXPECT_EQ(DrawManager::GetScissor(), Rectangle(1, 2, 3, 4));
}

// Sends one frame through several textured draw calls with distinct argument values, so that a
// value landing in the wrong field shows.
TEST_F(DrawManagerPrimitivesTest, TexturedQuadsAndPolygonsSetTheirFieldsAndParallax)
{
    const TextureHandle texture(0x01000005u);
    const Color tint(0x80FF8040u);
    DrawManager::DrawTextureAt(texture, Vector4{1.0f, 2.0f, 3.0f, 4.0f}, tint, 0.5f, 0.25f, {2.0f, 3.0f}, 1, 0, 2.0f);
    DrawManager::DrawTexturedQuadNoParallax(texture, RectangleF(5, 6, 7, 8), tint, 0.0f, {}, 0, 1, 1.0f);
    DrawManager::DrawTexturedQuad(texture, RectangleF(5, 6, 7, 8), tint, 0.0f, 0.75f, {}, 0, 1, 1.0f);
    DrawManager::DrawPolygon(texture, {{4.0f, 4.0f}, {8.0f, 4.0f}, {6.0f, 9.0f}}, tint, 0.5f, 0.9f, false);
    // A polygon without points records nothing, which is why five calls leave four quads.
    DrawManager::DrawPolygon(texture, {}, tint, 0.0f, 1.0f, true);
    const std::vector<Drawable> quads = PublishedQuads();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].mPosition, (Vector4{1.0f, 2.0f, 3.0f, 4.0f}));
    // The single scale argument goes to both axes.
    EXPECT_EQ(quads[0].mScale, Vector2(0.5f, 0.5f));
    EXPECT_EQ(quads[0].mRotation, 0.25f);
    EXPECT_EQ(quads[0].mOrigin, Vector2(2.0f, 3.0f));
    EXPECT_EQ(quads[0].mFlip, 1);
    EXPECT_EQ(quads[0].mMeshType, RenderMeshType::Flat);
    EXPECT_EQ(quads[0].mVertexScalar, 2.0f);
    // DrawTextureAt and the NoParallax call set this flag; DrawTexturedQuad leaves it at 0 and
    // carries its parallax factor instead.
    EXPECT_EQ(quads[0].mNoParallax, 1);
    EXPECT_EQ(quads[1].mDestRect, RectangleF(5, 6, 7, 8));
    EXPECT_EQ(quads[1].mNoParallax, 1);
    EXPECT_EQ(quads[2].mNoParallax, 0);
    EXPECT_EQ(quads[2].mParallax, 0.75f);
    // The polygon's first point becomes its origin.
    EXPECT_EQ(quads[3].mOrigin, Vector2(4.0f, 4.0f));
    EXPECT_EQ(quads[3].mParallax, 0.9f);
    // The points live in a separate extension record, reached by an index that must not be zero
    // here.
    ASSERT_NE(quads[3].mDrawableExtIndex, 0u);
    EXPECT_EQ(RenderCommands::GetReadDrawableExt(quads[3].mDrawableExtIndex)->mPoints.size(), 3u);
    for (const Drawable& quad : quads)
    {
        EXPECT_EQ(quad.mTexture, texture);
        EXPECT_EQ(quad.mColor, tint);
    }
}

// Callers can get at the drawable through the returned command. The pointers lead into the frame
// being written, so the test reads them before anything is published.
TEST_F(DrawManagerPrimitivesTest, RectanglesLinesAndTexturedQuadsReturnTheirDrawCommand)
{
    const RenderCommandDraw* rectangle = DrawManager::DrawRectangle(RectangleF(1, 2, 3, 4), Color(0xFFFFFFFFu));
    const RenderCommandDraw* line = DrawManager::DrawLine({0, 0}, {3, 4}, 1.0f, Color(0xFFFFFFFFu), true, 1.0f, 0.0f);
    const RenderCommandDraw* quad = DrawManager::DrawTexturedQuad(TextureHandle(), RectangleF(1, 2, 3, 4),
                                                                  Color(0xFFFFFFFFu), 0.0f, 1.0f, {}, 0, 1, 1.0f);
    ASSERT_NE(rectangle, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(DrawManager::GetDrawable(rectangle->mDrawableIndex)->mDestRect, RectangleF(1, 2, 3, 4));
    // The line from (0, 0) to (3, 4) has length 5, stored as the width of its quad.
    EXPECT_EQ(DrawManager::GetDrawable(line->mDrawableIndex)->mDestRect.width, 5.0f);
    // The quad was the last call, so its request is at the back, and it names the same drawable as
    // the returned command.
    EXPECT_EQ(mRequests.back().mKind, DrawRequest::Kind::Drawable);
    EXPECT_EQ(mRequests.back().mDrawableIndex, quad->mDrawableIndex);
}

TEST_F(DrawManagerPrimitivesTest, ARenderTargetIsCopiedWholeByTheBlitOrItsInverse)
{
    RenderTarget2D target;
    target.mWidth = 40;
    target.mHeight = 20;
    DrawManager::DrawRenderTarget(&target, Rectangle(0, 0, 10, 10), false);
    DrawManager::DrawRenderTarget(&target, Rectangle(0, 0, 10, 10), true);
    // Called to publish the frame; the kinds it returns are not needed.
    PublishedKinds();
    ASSERT_EQ(RenderCommands::GetReadCommandCount<RenderCommandBegin>(), 2u);
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandBegin>(0)->mEffect,
              static_cast<uint8_t>(ShaderEffectType::Blit2D));
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandBegin>(1)->mEffect,
              static_cast<uint8_t>(ShaderEffectType::Blit2DInv));
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandBegin>(1)->mRendererFlag, 1);
    // The destination has the target's own size, 40 by 20, and not the 10 by 10 rectangle passed
    // in.
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandDraw2D>(1)->mDestination, Rectangle(0, 0, 40, 20));
}

// Adds a font built from the fixture glyphs and a ready two-letter string, so text can be recorded
// without loading any font or starting a renderer.
class DrawManagerStringTest : public DrawManagerPrimitivesTest
{
protected:
    void SetUp() override
    {
        DrawManagerPrimitivesTest::SetUp();
        std::vector<Rectangle> bounds;
        std::vector<Rectangle> croppings;
        std::vector<uint32_t> characters;
        std::vector<Vector3> kernings;
        // Splits the glyph rows into the parallel lists that Init takes. The same index must mean
        // the same glyph in all four.
        for (const test::GlyphFixture& g : test::FixtureFontGlyphs())
        {
            bounds.emplace_back(g.mBounds[0], g.mBounds[1], g.mBounds[2], g.mBounds[3]);
            croppings.emplace_back(g.mCropping[0], g.mCropping[1], g.mCropping[2], g.mCropping[3]);
            characters.push_back(SpriteFont::GetCharacterKey(g.mUtf8));
            kernings.emplace_back(g.mKerning[0], g.mKerning[1], g.mKerning[2]);
        }
        // The texture is an empty object, but the pointer has to be there: DrawString asserts that
        // the font has a texture.
        mFont.Init(&mTexture, bounds, croppings, characters, test::kFixtureFontLineSpacing, test::kFixtureFontSpacing,
                   kernings, 0, test::kFixtureFontSize, "Fixture");
        mText.mFont = &mFont;
        mText.mText = "AB";
    }

    // Records the string the given number of times in one frame and returns how many were kept.
    // Ending the frame refills the budget, so one call doesn't use up strings of the next.
    uint32_t RecordedStrings(uint32_t attempts)
    {
        DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), 1, 1, 0);
        for (uint32_t i = 0; i < attempts; ++i)
            DrawManager::DrawString(mText);
        DrawManager::End();
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        const uint32_t count = RenderCommands::GetReadCommandCount<RenderCommandDrawString>();
        RenderCommands::FinishRead(false);
        return count;
    }

    Texture2D mTexture;
    SpriteFont mFont;
    TextDrawable mText;
};

// A string is still let through when the budget has reached zero, which is where the one extra
// comes from.
TEST_F(DrawManagerStringTest, AFrameRecordsFiveHundredAndOneStringsAndOneBeforeTheFirstFrameEnd)
{
    EXPECT_EQ(RecordedStrings(501), 501u);
    // The 502nd attempt is dropped.
    EXPECT_EQ(RecordedStrings(502), 501u);
    // A process that never ended a frame starts with no budget but the one string.
    DrawManager::Exit();
    // Exit leaves the budget empty, so of three attempts just the first gets through.
    EXPECT_EQ(RecordedStrings(3), 1u);
}

// Goes through three strings that leave no command: an empty one, one outside a batch and one
// without a font. The last two are also reported.
TEST_F(DrawManagerStringTest, AnEmptyStringUsesItsBudgetUnitAndAStringOutsideABatchIsReported)
{
    mText.mText.clear();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), 1, 1, 0);
    DrawManager::DrawString(mText);
    DrawManager::End();
    // Read before EndFrameRecording, which would refill the budget. The empty string cost one unit
    // although it draws nothing.
    EXPECT_EQ(DrawManager::GetTextBudget(), DrawManager::kTextBudgetPerFrame - 1);

    test::AssertRecorder asserts;
    mText.mText = "AB";
    // The batch was ended above, so this call has none to record into.
    DrawManager::DrawString(mText);
    EXPECT_TRUE(asserts.Saw("IN_BEGIN == true"));
    mText.mFont = nullptr;
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), 1, 1, 0);
    DrawManager::DrawString(mText);
    DrawManager::End();
    EXPECT_TRUE(asserts.Saw("drawable.mFont && drawable.mFont->GetTexture()"));
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    // None of the three calls left a string in the frame.
    EXPECT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDrawString>(), 0u);
}

TEST_F(DrawManagerStringTest, DebugTextIsAlignedByItsMeasuredWidthInTheDebugFont)
{
    // The fixture's debug font, rasterised at 20 and asked for at 14, loaded as the game loads it.
    test::HeadlessRenderer renderer;
    // The renderer comes up before the fonts are loaded.
    ASSERT_TRUE(renderer.Start());
    test::FixtureFonts fonts;
    fonts.Load();
    const SpriteFont* font = Fonts::GetSpriteFont(Fonts::GetFontHandle(DEBUG_NAME, 0));
    ASSERT_NE(font, nullptr);
    const Vector2 measured = font->MeasureString("AB");
    // The factor from the size the font was rasterised at to the size it is drawn at: 14 / 20 =
    // 0.7.
    const float ratio = 14.0f / static_cast<float>(test::kFixtureFontSize);
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), 1, 1, 0);
    for (uint8_t alignment : {0, 1, 2})
    {
        Vector2 size;
        DrawManager::DrawDebugString(size, "AB", {100.0f, 50.0f}, Color(0xFF00FFFFu), alignment);
        // The size handed back to the caller is the scaled one, for any alignment.
        EXPECT_FLOAT_EQ(size.x, measured.x * ratio);
        EXPECT_FLOAT_EQ(size.y, measured.y * ratio);
    }
    DrawManager::End();
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    ASSERT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDrawString>(), 3u);
    // Alignment 0 puts the left edge at the position, 1 the right edge and 2 the middle. The
    // origin is in unscaled font units, since the text's scale is applied to it later, so the
    // ratio is left out here.
    const float origins[] = {0.0f, measured.x, measured.x / 2.0f};
    for (uint32_t i = 0; i < 3; ++i)
    {
        const TextDrawable& text = RenderCommands::GetReadCommand<RenderCommandDrawString>(i)->mDrawable;
        EXPECT_EQ(text.mOrigin, Vector2(origins[i], 0.0f)) << i;
        EXPECT_EQ(text.mPosition, Vector2(100.0f, 50.0f));
        EXPECT_FLOAT_EQ(text.mScale, ratio);
        EXPECT_EQ(text.mOutlineColor, Color(0xFF000000u));
        EXPECT_EQ(text.mOutlineThickness, 1.0f);
        EXPECT_EQ(text.mColor, Color(0xFF00FFFFu));
    }
}

// This fixture loads no fonts, so the debug font can't be found.
TEST_F(DrawManagerStringTest, DebugTextWithoutTheDebugFontDrawsNothingAndMeasuresNothing)
{
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), 1, 1, 0);
    // Starts at (5, 5) so that the check sees the size being set to zero and not merely left
    // alone.
    Vector2 size(5.0f, 5.0f);
    DrawManager::DrawDebugString(size, "AB", {0.0f, 0.0f}, Color(0xFFFFFFFFu), 0);
    DrawManager::End();
    EXPECT_EQ(size, Vector2(0.0f, 0.0f));
    // One request for each of Begin, the text and End. The recorder hears of the text even though
    // there is no font to draw it with.
    ASSERT_EQ(mRequests.size(), 3u);
    EXPECT_EQ(mRequests[1].mKind, DrawRequest::Kind::DebugString);
    EXPECT_EQ(mRequests[1].mText, "AB");
}

using DrawManagerShapesScreenTest = test::SceneScreenFixture;

// Draws the primitives on the headless renderer and reads the pixels back, where the tests above
// stop at the recorded commands.
TEST_F(DrawManagerShapesScreenTest, ARectangleALineAndACircleDrawInWhite)
{
    const Color white(0xFFFFFFFFu);
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    // The grey of 32 is what untouched pixels are compared with below.
    DrawManager::Clear(Color(32, 32, 32, 255), true, false, false);
    BeginPlainBatch();
    DrawManager::DrawRectangle(RectangleF(8.0f, 8.0f, 16.0f, 16.0f), white);
    DrawManager::DrawLine({40.0f, 10.0f}, {80.0f, 10.0f}, 2.0f, white, true, 1.0f, 0.0f);
    DrawManager::DrawCircle({100.0f, 32.0f}, 20.0f, 16.0f, white, true);
    DrawManager::End();
    const std::vector<uint8_t> pixels = ReplayAndReadBack();
    // One point inside the rectangle (8 to 24), one halfway along the line, and one at the
    // circle's right edge near x = 120. White means the three channels add up to 765.
    for (const auto& [x, y] : {std::pair{16, 16}, std::pair{60, 10}, std::pair{119, 31}})
        EXPECT_EQ(PixelAt(pixels, x, y)[0] + PixelAt(pixels, x, y)[1] + PixelAt(pixels, x, y)[2], 3 * 255)
            << x << "," << y;
    // The circle's inside and the line's ends stay clear.
    EXPECT_EQ(PixelAt(pixels, 100, 32)[0], 32);
    // The line ends at x = 80, so x = 84 must still show the clear colour.
    EXPECT_EQ(PixelAt(pixels, 84, 10)[0], 32);
}

// Checks the quad that shows an already rendered model target on screen. MSAA is switched off to
// go with the RENDER_3D target created here, and its old value is put back in TearDown.
class DrawManagerModelSpriteTest : public test::SceneScreenFixture
{
protected:
    void SetUp() override
    {
        SceneScreenFixture::SetUp();
        mMsaa = ConfigOptions::MSAA;
        ConfigOptions::MSAA = false;
        // A single target of 32 by 32, for model 0. The texture sizes in the tests are fractions
        // of these 32 pixels.
        mTargets.CreateRenderTarget(32, 32, RenderTargetType::RENDER_3D, 1, RenderTargetType::NONE);
    }

    void TearDown() override
    {
        ConfigOptions::MSAA = mMsaa;
        SceneScreenFixture::TearDown();
    }

    // A drawable at (50, 40) of size 16 by 24 with its pivot at the bottom middle. Without a
    // height scale, its quad therefore starts at 50 - 8 = 42 and 40 - 24 = 16.
    uint32_t ModelDrawable(float heightScale)
    {
        uint32_t index = 0;
        Drawable* drawable = DrawManager::AllocDrawable(index);
        *drawable = DrawManager::kDefaultDrawable;
        drawable->mPosition = Vector4{50.0f, 40.0f, 0.0f, 0.0f};
        drawable->mEffectSize = Vector2(16.0f, 24.0f);
        drawable->mEffectPivot = Vector2(0.5f, 1.0f);
        drawable->mHeightScale = heightScale;
        drawable->mNoParallax = 1;
        return index;
    }

    bool mMsaa = false;
};

TEST_F(DrawManagerModelSpriteTest, AHalfHeightModelKeepsItsPivotAndHalvesItsQuadAndTextureHeight)
{
    DrawManager::sRenderTargets = &mTargets;
    const Rectangle viewport(0, 0, kSceneWidth, kSceneHeight);
    for (const float heightScale : {1.0f, 0.5f})
        DrawManager::DrawModelSprite(ModelDrawable(heightScale), 0, viewport, 0);
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    // Each sprite opens a batch of its own, as its texture size travels in the batch's parameters.
    ASSERT_EQ(RenderCommands::GetReadCommandCount<RenderCommandBegin>(), 2u);
    const RenderCommandBegin* full = RenderCommands::GetReadCommand<RenderCommandBegin>(0);
    const RenderCommandBegin* half = RenderCommands::GetReadCommand<RenderCommandBegin>(1);
    EXPECT_EQ(full->mEffect, static_cast<uint8_t>(ShaderEffectType::Granny3DSprite));
    EXPECT_FLOAT_EQ(test::FindFloatParam(full->mParams, "textureSizeX"), 16.0f / 32.0f);
    EXPECT_FLOAT_EQ(test::FindFloatParam(full->mParams, "textureSizeY"), 24.0f / 32.0f);
    // Half of the 24 rows are sampled: 12 / 32 = 0.375, against 0.75 at full height.
    EXPECT_FLOAT_EQ(test::FindFloatParam(half->mParams, "textureSizeY"), 12.0f / 32.0f);
    EXPECT_EQ(test::FindFloatParam(half->mParams, "texelX"), 2.0f);
    // Each sprite drawable is followed by its quad.
    ASSERT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDraw>(), 2u);
    const Drawable* fullQuad =
        RenderCommands::GetReadDrawable(RenderCommands::GetReadCommand<RenderCommandDraw>(0)->mDrawableIndex);
    const Drawable* halfQuad =
        RenderCommands::GetReadDrawable(RenderCommands::GetReadCommand<RenderCommandDraw>(1)->mDrawableIndex);
    EXPECT_EQ(fullQuad->mDestRect, RectangleF(42.0f, 16.0f, 16.0f, 24.0f));
    // The top left corner is worked out from the full height, so it stays at (42, 16) while the
    // quad shrinks from 24 to 12.
    EXPECT_EQ(halfQuad->mDestRect, RectangleF(42.0f, 16.0f, 16.0f, 12.0f));
    EXPECT_EQ(fullQuad->mNoParallax, 1);
    RenderCommands::FinishRead(false);
}

// Model index 1 has no target, as SetUp creates one for index 0 alone.
TEST_F(DrawManagerModelSpriteTest, AMissingModelTargetIsReportedAndDrawsNothing)
{
    test::AssertRecorder asserts;
    DrawManager::sRenderTargets = &mTargets;
    DrawManager::DrawModelSprite(ModelDrawable(1.0f), 0, Rectangle(0, 0, kSceneWidth, kSceneHeight), 1);
    EXPECT_TRUE(asserts.Saw("rt"));
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    // The check comes before the batch is opened, so neither a Begin nor a quad is left in the
    // frame.
    EXPECT_EQ(RenderCommands::GetReadCommandCount<RenderCommandBegin>(), 0u);
    EXPECT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDraw>(), 0u);
    RenderCommands::FinishRead(false);
}

}  // namespace
}  // namespace vel
