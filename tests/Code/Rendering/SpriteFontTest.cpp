// Sprite fonts: measuring and counting, character keys and the UTF-8 helpers (never past the
// text), the missing-character report, the text transform, the glyph meshes Draw hands to the
// batch, the font viewer's outlines, and the fixture font drawn on the headless renderer.
#include "Code/Rendering/SpriteFont.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/ContentAssetReader.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/MemoryStream.h"
#include "SpriteFontWriter.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"
#include "Support/ImGuiCapture.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel
{
namespace
{

struct GlyphSpec
{
    const char* mUtf8;
    Rectangle mBounds;
    Rectangle mCropping;
    Vector3 mKerning;
};

void InitFont(SpriteFont& font, const std::vector<GlyphSpec>& glyphs, uint32_t defaultCharacter,
              ForgeTexture* texture = nullptr)
{
    std::vector<Rectangle> bounds;
    std::vector<Rectangle> croppings;
    std::vector<uint32_t> characters;
    std::vector<Vector3> kernings;
    for (const GlyphSpec& glyph : glyphs)
    {
        bounds.push_back(glyph.mBounds);
        croppings.push_back(glyph.mCropping);
        characters.push_back(SpriteFont::GetCharacterKey(glyph.mUtf8));
        kernings.push_back(glyph.mKerning);
    }
    font.Init(texture, bounds, croppings, characters, test::kFixtureFontLineSpacing, test::kFixtureFontSpacing,
              kernings, defaultCharacter, test::kFixtureFontSize, "Fixture");
}

// The fixture font of SpriteFontWriter.h.
void InitFixtureFont(SpriteFont& font, uint32_t defaultCharacter = 0, ForgeTexture* texture = nullptr)
{
    std::vector<GlyphSpec> glyphs;
    for (const test::GlyphFixture& g : test::FixtureFontGlyphs())
        glyphs.push_back({g.mUtf8, Rectangle(g.mBounds[0], g.mBounds[1], g.mBounds[2], g.mBounds[3]),
                          Rectangle(g.mCropping[0], g.mCropping[1], g.mCropping[2], g.mCropping[3]),
                          Vector3(g.mKerning[0], g.mKerning[1], g.mKerning[2])});
    InitFont(font, glyphs, defaultCharacter, texture);
}

struct MeasureCase
{
    const char* mText;
    float mWidth;
    float mHeight;
    uint64_t mCount;
};

TEST(SpriteFontTest, TextMeasuresByAdvancesSpacingAndLines)
{
    SpriteFont font;
    InitFixtureFont(font);
    const MeasureCase cases[] = {
        {"AB", 24.0f, 20.0f, 2},
        // The second line's width, one line spacing plus the tallest cell of the last line.
        {"A\nB", 13.0f, 40.0f, 3},
        // A carriage return counts, and the pen does not advance past the character before it.
        {"A\rB", 13.0f, 20.0f, 3},
        {"B\n", 13.0f, 40.0f, 2},
        {"", 0.0f, 0.0f, 0},
        {"\xC3\xA9", 10.0f, 20.0f, 1},
        {"A\xC3\xA9"
         "B",
         34.0f, 20.0f, 3},
    };
    for (const MeasureCase& c : cases)
    {
        Vector2 size;
        uint64_t count = 5;
        font.MeasureText(std::string(c.mText), size, count);
        EXPECT_EQ(size.x, c.mWidth) << c.mText;
        EXPECT_EQ(size.y, c.mHeight) << c.mText;
        EXPECT_EQ(count, 5 + c.mCount) << c.mText << ": the count is added to";
        EXPECT_EQ(font.CountCharacters(c.mText), c.mCount) << c.mText;
        EXPECT_EQ(font.MeasureString(c.mText).x, c.mWidth) << c.mText;
    }
    EXPECT_EQ(font.mMaxPixelHeight, 0.0f) << "none of the sample characters has a glyph";
}

TEST(SpriteFontTest, AMissingCharacterIsReportedOncePerFontWhateverTheText)
{
    SpriteFont font;
    InitFixtureFont(font);
    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    EXPECT_EQ(font.MeasureString("Z").x, 1.0f) << "the empty glyph: no advance, the spacing only";
    font.MeasureString("Z");
    font.MeasureString("AZ");
    EXPECT_EQ(font.CountCharacters("ZZZ"), 3u);
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "hasCurrentGlyph");
    EXPECT_EQ(asserts.Records()[0].mMessage, "Font Fixture is missing character U+005A in string \"Z\"");
    EXPECT_EQ(errors.Count("is missing character"), 1u);

    // Another character is its own report; the code point is decoded from the text.
    font.MeasureString("A\xE4\xB8\xAD");
    ASSERT_EQ(asserts.Count(), 2u);
    EXPECT_EQ(asserts.Records()[1].mMessage, "Font Fixture is missing character U+4E2D in string \"A\xE4\xB8\xAD\"");
    // Code points are named in hexadecimal, beyond the first plane too.
    font.MeasureString("\xF0\x9D\x84\x9E");
    ASSERT_EQ(asserts.Count(), 3u);
    EXPECT_EQ(asserts.Records()[2].mMessage,
              "Font Fixture is missing character U+1D11E in string \"\xF0\x9D\x84\x9E\"");

    // A sequence cut by the text's end is one byte, read no further (the buffer ends there).
    const std::vector<char> cut = {'A', '\xC3'};
    Vector2 size;
    uint64_t count = 0;
    font.MeasureText(std::string_view(cut.data(), cut.size()), size, count);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(size.x, 12.0f);
    ASSERT_EQ(asserts.Count(), 4u);
    EXPECT_NE(asserts.Records()[3].mMessage.find("U+FFFD"), std::string::npos);
    // An ill-formed character is named as the replacement character, not as the code point its
    // bits would make (the overlong C0 AF would be '/').
    font.MeasureString("\xC0\xAF");
    ASSERT_EQ(asserts.Count(), 5u);
    EXPECT_NE(asserts.Records()[4].mMessage.find("missing character U+FFFD"), std::string::npos)
        << asserts.Records()[4].mMessage;

    // Release forgets what was reported: a font filled again reports anew.
    font.Reset();
    InitFixtureFont(font);
    font.MeasureString("Z");
    EXPECT_EQ(asserts.Count(), 6u);
}

TEST(SpriteFontTest, TheDefaultCharacterStandsInWithoutAReport)
{
    SpriteFont font;
    InitFixtureFont(font, 'A');
    test::AssertRecorder asserts;
    EXPECT_EQ(font.MeasureString("Z").x, 11.0f);
    SpriteFontGlyph glyph;
    EXPECT_TRUE(font.GetGlyph("Z", glyph));
    EXPECT_EQ(glyph.mBounds, Rectangle(5, 20, 10, 20));
    EXPECT_EQ(font.FindGlyph("Z")->mBounds, Rectangle()) << "no default in the table's own look-up";
    EXPECT_EQ(font.FindGlyph("B")->mBounds, Rectangle(27, 20, 12, 18));
    EXPECT_EQ(asserts.Count(), 0u);

    SpriteFont plain;
    InitFixtureFont(plain);
    EXPECT_FALSE(plain.GetGlyph("Z", glyph));
    EXPECT_EQ(glyph.GetAdvance(), 0.0f);
}

struct KeyCase
{
    std::string mBytes;
    uint32_t mKey;
    size_t mLength;
    uint32_t mCodePoint;
};

TEST(SpriteFontTest, KeysAndCodePointsNeverReadPastTheText)
{
    const KeyCase cases[] = {
        {"A", 0x41, 1, 'A'},
        {"\xC3\xA9", 0xC3A9, 2, 233},
        {"\xE4\xB8\xAD", 0xE4B8AD, 3, 0x4E2D},
        {"\xF0\x9F\x98\x80", 0xF09F9880, 4, 0x1F600},
        // A stray continuation byte keys as itself and decodes to the replacement character.
        {"\xA9", 0xA9, 1, 0xFFFD},
        // Cut sequences are one byte; nothing can be decoded from them.
        {"\xC3", 0xC3, 1, 0xFFFD},
        {"\xE4\xB8", 0xE4, 1, 0xFFFD},
        {"\xF0\x9F\x98", 0xF0, 1, 0xFFFD},
    };
    for (const KeyCase& c : cases)
    {
        // An exact-size buffer: a read past it is a sanitizer finding.
        const std::vector<char> bytes(c.mBytes.begin(), c.mBytes.end());
        EXPECT_EQ(SpriteFont::GetCharacterKey(bytes.data(), bytes.size()), c.mKey);
        EXPECT_EQ(SpriteFont::GetCharacterLength(bytes.data(), bytes.size()), c.mLength);
        EXPECT_EQ(SpriteFont::GetCharacterKey(c.mBytes.c_str()), c.mKey);
        uint32_t codePoint = 0;
        Utf8FirstCodePoint(c.mBytes.c_str(), codePoint);
        EXPECT_EQ(codePoint, c.mCodePoint);
    }
    EXPECT_EQ(SpriteFont::GetCharacterKey("", 0), 0u);
    EXPECT_EQ(Utf8SequenceLength(0xDF), 2u);
    EXPECT_EQ(Utf8SequenceLength(0xBF), 1u);
    uint32_t empty = 7;
    Utf8FirstCodePoint("", empty);
    EXPECT_EQ(empty, 0u);
}

// Ill-formed bytes decode as the engine's decoder decodes them: the replacement character, never a
// code point made up of their bits.
TEST(SpriteFontTest, IllFormedSequencesDecodeToTheReplacementCharacter)
{
    const std::pair<std::string, uint32_t> cases[] = {
        {"\xC0\xAF", 0xFFFD},                  // an overlong '/'
        {"\xE0\x80\xAF", 0xFFFD},              // the same in three bytes
        {"\xED\xA0\x80", 0xFFFD},              // a surrogate, U+D800
        {"\xF4\x90\x80\x80", 0xFFFD},          // above U+10FFFF
        {"\xFC\x8A\x8A\x8A\x8A\xA2", 0xFFFD},  // the old six-byte form
        {"\xFE", 0xFFFD},                      // a byte that starts nothing
        {"\xE4\x41", 0xFFFD},                  // cut short by another character
        {"\xF4\x8F\xBF\xBF", 0x10FFFF},        // the last code point is well formed
    };
    for (const auto& [bytes, expected] : cases)
    {
        uint32_t codePoint = 0;
        Utf8FirstCodePoint(bytes.c_str(), codePoint);
        EXPECT_EQ(codePoint, expected) << testing::PrintToString(bytes);
    }
}

TEST(SpriteFontTest, TheMaximumPixelHeightSpansTheSampleGlyphsInk)
{
    SpriteFont font;
    InitFont(font,
             {{"G", Rectangle(0, 0, 8, 20), Rectangle(0, 2, 8, 20), Vector3(0.0f, 8.0f, 0.0f)},
              {"g", Rectangle(8, 0, 8, 22), Rectangle(0, 5, 8, 20), Vector3(0.0f, 8.0f, 0.0f)},
              {"A", Rectangle(16, 0, 8, 40), Rectangle(0, -10, 8, 20), Vector3(0.0f, 8.0f, 0.0f)}},
             0);
    // From G's top (2) to g's bottom (5 + 22 - 2); A is no sample character.
    EXPECT_EQ(font.mMaxPixelHeight, 23.0f);
    EXPECT_EQ(font.ComputeMaxPixelHeight(), 23.0f);
}

TEST(SpriteFontTest, FlippingNegatesOriginAndScaleAndShiftsByTheMeasuredText)
{
    SpriteFont font;
    InitFixtureFont(font);
    struct FlipCase
    {
        const char* mText;
        uint8_t mFlip;
        Vector2 mOrigin;
        Vector2 mScale;
        float mX;  // where the pen's start (0, 0) lands
        float mY;
    };
    const FlipCase cases[] = {
        {"AB", 0, Vector2(2.0f, 3.0f), Vector2(1.0f, 1.0f), 98.0f, 47.0f},
        // Horizontal: shifted by the width 24.
        {"AB", 1, Vector2(-2.0f, 3.0f), Vector2(-1.0f, 1.0f), 122.0f, 47.0f},
        // Vertical: shifted by the line spacing less the height, 0 for one line and -20 for two.
        {"AB", 2, Vector2(2.0f, -3.0f), Vector2(1.0f, -1.0f), 98.0f, 47.0f},
        {"A\nB", 2, Vector2(2.0f, -3.0f), Vector2(1.0f, -1.0f), 98.0f, 67.0f},
    };
    for (const FlipCase& c : cases)
    {
        Vector2 origin(2.0f, 3.0f);
        Vector2 scale(1.0f, 1.0f);
        Matrix4 transform;
        font.BuildTextTransform(c.mText, Vector2(100.0f, 50.0f), 0.0f, origin, scale, c.mFlip, transform);
        EXPECT_EQ(origin.x, c.mOrigin.x) << c.mText << " flip " << int(c.mFlip);
        EXPECT_EQ(origin.y, c.mOrigin.y);
        EXPECT_EQ(scale.x, c.mScale.x);
        EXPECT_EQ(scale.y, c.mScale.y);
        float pen[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        TransformVector(transform, pen, pen);
        EXPECT_FLOAT_EQ(pen[0], c.mX) << c.mText << " flip " << int(c.mFlip);
        EXPECT_FLOAT_EQ(pen[1], c.mY) << c.mText << " flip " << int(c.mFlip);
    }
    // A quarter turn takes the pen's x axis onto y, about the position.
    Vector2 origin(0.0f, 0.0f);
    Vector2 scale(2.0f, 2.0f);
    Matrix4 transform;
    font.BuildTextTransform("AB", Vector2(10.0f, 20.0f), 1.5707964f, origin, scale, 0, transform);
    float pen[4] = {5.0f, 0.0f, 0.0f, 1.0f};
    TransformVector(transform, pen, pen);
    EXPECT_NEAR(pen[0], 10.0f, 1e-4f);
    EXPECT_NEAR(pen[1], 30.0f, 1e-4f);
}

// Draw without a GPU: the meshes it hands to the batch, from a small frame ring's pool.
class SpriteFontDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        mTexture.mPoolIndex = 0;
        mTexture.mWidth = test::kFixtureFontTextureSize;
        mTexture.mHeight = test::kFixtureFontTextureSize;
        InitFixtureFont(mFont, 0, &mTexture);
        gBatchState = BatchState();
        ForgeRenderer::SetLast2DEffect(static_cast<uint8_t>(ShaderEffectType::Default));
    }
    void TearDown() override
    {
        mFont.mTexture = nullptr;
        gBatchState = BatchState();
        RenderCommands::Exit();
    }

    std::vector<RenderMesh*> BatchMeshes() const
    {
        return std::vector<RenderMesh*>(gBatchState.mMeshes.begin(),
                                        gBatchState.mMeshes.begin() + gBatchState.mMeshCount);
    }

    Texture2D mTexture;
    SpriteFont mFont;
};

TEST_F(SpriteFontDrawTest, EveryCharacterBecomesAGlyphMeshAtItsPen)
{
    TextDrawable drawable;
    drawable.mText = "AB\nZ";
    drawable.mPosition = Vector2(4.0f, 4.0f);
    drawable.mColor = Color(0xFF102030u);
    test::AssertRecorder asserts;
    const uint32_t free = RenderCommands::GetFreeRenderMeshCount();
    mFont.Draw(drawable);
    EXPECT_EQ(asserts.Count(), 1u) << "Z is missing";
    const std::vector<RenderMesh*> meshes = BatchMeshes();
    ASSERT_EQ(meshes.size(), 3u) << "a missing character still makes a mesh, of no width";
    EXPECT_EQ(RenderCommands::GetFreeRenderMeshCount(), free - 3);
    EXPECT_EQ(gBatchState.mBatchKind, 1) << "glyphs join the batch as text";
    EXPECT_EQ(gBatchState.mEffect, ShaderEffectType::Default) << "the text batch takes the last 2D effect";
    const Vector2 centres[] = {{4.0f, 4.0f}, {15.0f, 4.0f}, {4.0f, 24.0f}};
    for (size_t i = 0; i < meshes.size(); ++i)
    {
        EXPECT_EQ(meshes[i]->mTexture, &mTexture);
        EXPECT_EQ(meshes[i]->mVertexCount, 4u);
        EXPECT_EQ(meshes[i]->mCenter.x, centres[i].x) << i;
        EXPECT_EQ(meshes[i]->mCenter.y, centres[i].y) << i;
        EXPECT_EQ(meshes[i]->mVertices[0].mColor, drawable.mColor.mPacked);
    }
    // The glyph quad reaches one glyph size beyond A's 10 x 20 cell on every side.
    EXPECT_EQ(meshes[0]->mVertices[0].mPosition[0], -6.0f);
    EXPECT_EQ(meshes[2]->mRadius, 0.0f) << "Z drew the empty glyph";
    RenderCommands::RestoreRenderMeshes(free);
    RenderMesh::ResetArenaCounters(false);
}

TEST_F(SpriteFontDrawTest, AnEmptyMeshPoolDropsTheRestOfTheTextWithOneReportPerFrame)
{
    const uint32_t free = RenderCommands::GetFreeRenderMeshCount();
    while (RenderCommands::GetFreeRenderMeshCount() > 1)
        RenderCommands::TakeRenderMesh();
    TextDrawable drawable;
    drawable.mText = "AB";
    test::AssertRecorder asserts;
    mFont.Draw(drawable);
    mFont.Draw(drawable);
    EXPECT_EQ(BatchMeshes().size(), 1u) << "A took the last mesh";
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mMessage,
              "Ran out of usable RENDER_MESHES, please add more. Font Fixture drops the rest of \"AB\"");

    // The next frame reports again.
    RenderCommands::FinishWrite();
    RenderCommands::FinishRead(false);
    mFont.Draw(drawable);
    EXPECT_EQ(asserts.Count(), 2u);
    RenderCommands::RestoreRenderMeshes(free);
    RenderMesh::ResetArenaCounters(false);

    // A font without a usable texture draws nothing.
    SpriteFont bare;
    InitFixtureFont(bare);
    gBatchState.mMeshCount = 0;
    bare.Draw(drawable);
    EXPECT_TRUE(asserts.Saw("pTexture && pTexture->IsValid()"));
    EXPECT_EQ(gBatchState.mMeshCount, 0u);
}

// The glyph outlines' colours: a vertex of each outline drawn in it.
TEST(SpriteFontTest, GlyphBoxesOutlineEveryGlyphHoveredTallestAndPlain)
{
    SpriteFont font;
    InitFont(font,
             {{"X", Rectangle(0, 0, 8, 10), Rectangle(), Vector3()},
              {"Y", Rectangle(10, 0, 8, 30), Rectangle(), Vector3()},
              {"W", Rectangle(20, 0, 8, 12), Rectangle(), Vector3()}},
             0);
    test::ImGuiCapture capture;
    ImGui::GetIO().MousePos = ImVec2(10.0f, 10.0f);
    capture.Frame([&] {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(200.0f, 200.0f));
        ImGui::Begin("Font viewer", nullptr, ImGuiWindowFlags_NoDecoration);
        font.DrawGlyphBoxes();
        ImGui::End();
    });
    // Bounds of the vertices of each colour; the window's contents start at its padding (8, 8).
    struct Extent
    {
        float mLeft = 1e9f, mTop = 1e9f, mRight = -1e9f, mBottom = -1e9f;
    };
    auto extentOf = [](ImU32 colour) {
        Extent extent;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; l < data->CmdListsCount; ++l)
            for (const ImDrawVert& vertex : data->CmdLists[l]->VtxBuffer)
                if (vertex.col == colour)
                {
                    extent.mLeft = std::min(extent.mLeft, vertex.pos.x);
                    extent.mTop = std::min(extent.mTop, vertex.pos.y);
                    extent.mRight = std::max(extent.mRight, vertex.pos.x);
                    extent.mBottom = std::max(extent.mBottom, vertex.pos.y);
                }
        return extent;
    };
    // Outlines of thickness 1 reach at most a pixel and a half beyond their rectangle.
    auto expectAround = [](const Extent& extent, float left, float top, float right, float bottom) {
        EXPECT_NEAR(extent.mLeft, left, 1.5f);
        EXPECT_NEAR(extent.mTop, top, 1.5f);
        EXPECT_NEAR(extent.mRight, right, 1.5f);
        EXPECT_NEAR(extent.mBottom, bottom, 1.5f);
    };
    expectAround(extentOf(IM_COL32(255, 255, 255, 255)), 8.0f, 8.0f, 16.0f, 18.0f);
    expectAround(extentOf(IM_COL32(50, 205, 50, 255)), 18.0f, 8.0f, 36.0f, 38.0f);
    expectAround(extentOf(IM_COL32(0, 255, 255, 255)), 18.0f, 8.0f, 26.0f, 38.0f);
}

// The fixture font read from its file and drawn on the headless renderer: the swap chain holds
// exactly the glyph cells, in white, on black.
class SpriteFontRenderTest : public testing::Test
{
protected:
    static constexpr uint32_t kWidth = 128;
    static constexpr uint32_t kHeight = 64;

    static void SetUpTestSuite()
    {
        sBlit = ConfigOptions::UseSwapchainBlit;
        ConfigOptions::UseSwapchainBlit = false;
        sRenderer.emplace();
        sStarted = sRenderer->Start(kWidth, kHeight);
    }
    static void TearDownTestSuite()
    {
        sRenderer.reset();
        ConfigOptions::UseSwapchainBlit = sBlit;
    }

    void SetUp() override
    {
        ASSERT_TRUE(sStarted);
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        const std::vector<uint8_t> file = test::MakeFixtureFontFile();
        MemoryStream stream;
        stream.Open(file.data(), file.size());
        int32_t version = 0;
        ASSERT_TRUE(ReadContentFileHeader(stream, "Fixture", version));
        mFont = ReadSpriteFontContent(stream, "Fixture", version);
        ASSERT_NE(mFont, nullptr);
    }
    void TearDown() override
    {
        // Without the frame ring no frame can draw the font's texture: it goes at once.
        RenderCommands::Exit();
        TextureHandleManager::FreeSpriteFont(mFont);
    }

    // One frame of the text with `effect` on the swap chain cleared to black; the picture read
    // back. The Default effect places mesh space through the isometric camera, put so that it maps
    // one to one onto the pixels; the text effects take pixels as they are and clip every glyph to
    // its own rectangle.
    std::vector<uint8_t> DrawText(const TextDrawable& drawable, ShaderEffectType effect)
    {
        EXPECT_TRUE(ForgeRenderer::CmdRecord_BeginFrame());
        RenderTarget2D* target = ForgeRenderer::GetSwapChainTarget();
        ForgeRenderer::SetRenderTargets(target, nullptr, nullptr);
        ForgeRenderer::SetViewport(0, 0, kWidth, kHeight);
        ForgeRenderer::SetClearActions(1, 0, false, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
        ForgeRenderer::SetShaderEffect(static_cast<uint8_t>(effect));
        ForgeRenderer::SetLast2DEffect(static_cast<uint8_t>(effect));
        ForgeRenderer::SetBlendState(ForgeCommonBlendState::AlphaBlend);
        ForgeRenderer::SetDepthState(ForgeCommonDepthState::None);
        ForgeRenderer::SetScissorEnabled(0);
        const bool world = effect == ShaderEffectType::Default;
        ForgeRenderer::SetTransform(world ? Matrix4::Scale(1.0f, 2.0f, 1.0f) : Matrix4::Identity());
        ForgeRenderer::SetCameraPosition(kWidth * 0.5f, kHeight * 0.25f, 0.0f);
        ForgeRenderer::SetCameraZoom(1.0f);
        ForgeRenderer::UpdateCameraMatrices();
        if (!world)
        {
            ForgeRenderer::CmdRecord_SetResourceDataFloat(HashGuid("u_Scale"), 1.0f);
            ForgeRenderer::CmdRecord_SetResourceDataFloat(HashGuid("u_ResolutionScale"), 1.0f);
        }
        const uint32_t free = RenderCommands::GetFreeRenderMeshCount();
        mFont->Draw(drawable);
        ForgeRenderer::CmdRecord_End();
        ForgeRenderer::CmdRecord_EndFrame();
        RenderCommands::RestoreRenderMeshes(free);
        RenderMesh::ResetArenaCounters(false);
        std::vector<uint8_t> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
        ForgeRenderer::ReadBackScreenshot(pixels, width, height);
        return pixels;
    }

    // Black with white rectangles.
    static std::vector<uint8_t> Expected(const std::vector<Rectangle>& white)
    {
        std::vector<uint8_t> pixels(kWidth * kHeight * 4, 0);
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;
        for (const Rectangle& rect : white)
            for (int32_t y = rect.y; y < rect.y + rect.height; ++y)
                std::fill_n(pixels.begin() + (y * kWidth + rect.x) * 4, rect.width * 4, 255);
        return pixels;
    }

    static inline std::optional<test::HeadlessRenderer> sRenderer;
    static inline bool sStarted = false;
    static inline bool sBlit = false;
    SpriteFont* mFont = nullptr;
};

TEST_F(SpriteFontRenderTest, TextInksItsGlyphCellsAndSpoilerTextItsCharacterBoxes)
{
    TextDrawable drawable;
    drawable.mText = "AB";
    drawable.mFont = mFont;
    drawable.mPosition = Vector2(4.0f, 4.0f);
    // A's cell at the pen, B's after A's advance and the spacing; B is two texels shorter.
    const std::vector<uint8_t> cells = Expected({Rectangle(4, 4, 10, 20), Rectangle(15, 4, 12, 18)});
    EXPECT_EQ(DrawText(drawable, ShaderEffectType::Default), cells);
    EXPECT_EQ(DrawText(drawable, ShaderEffectType::DistanceFieldText), cells);

    // Hidden text: each character's box is a line high, whatever its glyph.
    drawable.mSpoiler = 1;
    EXPECT_EQ(DrawText(drawable, ShaderEffectType::DistanceFieldText),
              Expected({Rectangle(4, 4, 10, 20), Rectangle(15, 4, 12, 20)}));
}

TEST_F(SpriteFontRenderTest, AReleasedFontsTextureStaysUntilTheFrameThatTookItIsReplayed)
{
    const int32_t textures = TextureHandleManager::GetUsedCount(TexturePool::Texture2D);
    TextureHandleManager::FreeSpriteFont(mFont);
    mFont = nullptr;
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::Texture2D), textures) << "frames may still draw it";
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::Texture2D), textures);
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
    RenderCommands::DisposeTextures();
    EXPECT_EQ(TextureHandleManager::GetUsedCount(TexturePool::Texture2D), textures - 1);
}

}  // namespace
}  // namespace vel
