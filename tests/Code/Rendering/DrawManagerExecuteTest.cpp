// The draw manager's executors on the headless renderer: frames recorded through the draw manager
// and replayed through Finish, with the effects of the batches the renderer closed read back; the
// sub-batches of the draw modes, movie frames, text effects, the Multiplicative batch's multiplier,
// the clear's load actions and the effects read from their ".shader" files.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/ContentAssetReader.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/MemoryStream.h"
#include "SpriteFontWriter.h"
#include "Support/AssertRecorder.h"
#include "Support/HeadlessRenderer.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using Effects = std::vector<uint8_t>;

// Narrows an effect to the byte that `Effects` holds, so expected lists compare directly with the
// renderer's dump list.
constexpr uint8_t Fx(ShaderEffectType type)
{
    return static_cast<uint8_t>(type);
}

// Walks the effect's resource elements in order and takes the first variable of that name, reading
// its data as it stands after the last write. When several sub-batches of one effect were
// replayed, the answer is therefore the value of the last one.
float FirstFloatOf(ShaderEffectType type, const char* name)
{
    for (const ShaderResourceElement& element : gShaderEffects[static_cast<size_t>(type)].mResources)
        for (const EffectVariable& variable : element.mVariables)
            if (variable.mName.Equals(name))
            {
                float value = 0.0f;
                // Copies just the leading float, so a vector or colour variable yields its first
                // component, such as the red of a colour.
                memcpy(&value, variable.mData, sizeof(value));
                return value;
            }
    // A non-fatal failure, because the fatal gtest macros return void and cannot be used in a
    // function with a result. The test fails even when it expected the 0 returned below.
    ADD_FAILURE() << name << " is not a variable of the effect";
    return 0.0f;
}

// Runs the real record and replay path: a test records with BeginFrame and Submit, then
// ReplayFrame answers one effect per batch drawn. The draw manager, ring and batch state are
// global, so SetUp and TearDown have to leave nothing behind for the next test.
class DrawManagerExecuteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the assertion below can leave SetUp early: gtest still runs TearDown then,
        // and TearDown writes this value back.
        mBlit = ConfigOptions::UseSwapchainBlit;
        ConfigOptions::UseSwapchainBlit = false;
        ASSERT_TRUE(mRenderer.Start());
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        // The recording state is static, so it is closed here to let the test's first frame start
        // its own recording.
        DrawManager::EndFrameRecording();
        mTexture = MakeTexture();
        mHandle = TextureHandleManager::CreateHandle(mTexture, HashGuid("executeSprite"));
    }
    void TearDown() override
    {
        // False when the start failed, and also after tests that stop the renderer themselves.
        // Those tests must release the handle and the texture before they stop it, since this
        // branch is then skipped.
        if (mRenderer.IsStarted())
        {
            // Handles go before the texture they refer to. The movie and alpha-lit handles are
            // still default ones in tests that did not fill them.
            TextureHandleManager::ReleaseHandle(mHandle);
            TextureHandleManager::ReleaseHandle(mMovieHandle);
            TextureHandleManager::ReleaseHandle(mAlphaLitHandle);
            ForgeRenderer::RemoveTexture(mTexture, true);
        }
        // Global state that keeps the last batch's transform and viewport; it is reset so the next
        // test starts from defaults.
        gBatchState = BatchState();
        mRenderer.Stop();
        ConfigOptions::UseSwapchainBlit = mBlit;
    }

    // A 4 x 4 texture of one uniform value. The size matters to the tests: the atlas entries cover
    // (0, 0, 4, 4), and the light and shadow test expects a resolution of 4.
    static Texture2D* MakeTexture()
    {
        // Width x height x 4 bytes a pixel: 64 bytes.
        constexpr uint32_t kBytes = 4 * 4 * 4;
        auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(kBytes));
        memset(pixels, 200, kBytes);
        return ForgeRenderer::CreateTexture2D(4, 4, SurfaceFormat::Color, pixels, kBytes, "executeSprite", 0, 1, true);
    }

    // A handle of the test texture whose atlas entry is a movie frame, or carries the third flag.
    TextureHandle EntryHandle(const char* name, AtlasNameSuffix suffix, bool thirdFlag)
    {
        // The entry spans the whole texture, so only the suffix and the flag set it apart from
        // `mHandle`. The caller keeps the result in a fixture member, which is how TearDown comes
        // to release it.
        return TextureHandleManager::CreateHandle(
            mTexture,
            TextureAtlasEntry(Rectangle(0, 0, 4, 4), Vector2(), Vector2(4.0f, 4.0f), Vector2(1.0f, 1.0f), false, suffix,
                              {}, false, false, thirdFlag, false),
            HashGuid(name));
    }

    // Records target, clear and Begin, and leaves the batch open for the Submit calls that follow;
    // ReplayFrame closes it.
    static void BeginFrame(ShaderEffectType effect = ShaderEffectType::Default, uint8_t blendState = 1)
    {
        DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
        DrawManager::Clear(Color(0, 0, 0, 255), true, false, false);
        const Matrix4 view = Matrix4::Identity();
        DrawManager::Begin(static_cast<uint32_t>(effect), blendState, ForgeCommonDepthState::None, 0, nullptr, &view);
    }

    // Records one drawable in the open batch. The returned index lets a test alter the record
    // through GetDrawable after submission, as long as the frame has not been replayed.
    uint32_t Submit(uint8_t drawMode, TextureHandle texture = TextureHandle(), Bink::Movie* movie = nullptr,
                    uint32_t extIndex = 0)
    {
        uint32_t index = 0;
        Drawable* drawable = DrawManager::AllocDrawable(index);
        *drawable = DrawManager::kDefaultDrawable;
        // An invalid handle stands for the plain fixture texture, so tests that only care about
        // the mode can leave it out.
        drawable->mTexture = texture.IsValid() ? texture : mHandle;
        // Places the drawables side by side by index: index 1 covers x 4 to 8, index 2 covers x 8
        // to 12.
        drawable->mDestRect = RectangleF(4.0f * static_cast<float>(index), 4.0f, 4.0f, 4.0f);
        drawable->mDrawMode = drawMode;
        drawable->mMovie = movie;
        // 0 means no extension, as extension indices are handed out from 1.
        drawable->mDrawableExtIndex = extIndex;
        DrawManager::SubmitDrawable(index);
        return index;
    }

    // Ends the recording, replays the frame as the render thread does and answers the effects of
    // the batches the renderer drew, in order.
    static Effects ReplayFrame()
    {
        // Tests that called End themselves may come here too, so End is called only while a batch
        // is open.
        if (DrawManager::IsInBegin())
            DrawManager::End();
        // The order matters: the recording is closed before the ring hands the slot to the reader,
        // Finish replays that slot, and only then is the slot given back.
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
        // Returned by value, so replaying another frame does not change a list a test already
        // holds.
        return gShaderDumpLists[gShaderDumpSlot];
    }

    test::HeadlessRenderer mRenderer;
    Texture2D* mTexture = nullptr;
    TextureHandle mHandle;
    TextureHandle mMovieHandle;
    TextureHandle mAlphaLitHandle;
    bool mBlit = false;
};

// The dump list has one entry per batch, not per drawable, which is how sharing shows: two
// drawables of mode 0 give a single Default.
TEST_F(DrawManagerExecuteTest, ModesZeroThreeAndSevenShareASubBatchUntilTheModeChanges)
{
    BeginFrame();
    Submit(0);
    Submit(0);
    EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::Default)}));

    // The two mode 0 drawables are not joined across the mode 7 one. Submission order is kept, so
    // three drawables give three batches.
    BeginFrame();
    Submit(0);
    Submit(7);
    Submit(0);
    EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::Default), Fx(ShaderEffectType::AddColor),
                                      Fx(ShaderEffectType::Default)}));

    // Modes 3 and 7 each gather their neighbours as well: four drawables, two batches.
    BeginFrame();
    Submit(3);
    Submit(3);
    Submit(7);
    Submit(7);
    EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::Light), Fx(ShaderEffectType::AddColor)}));
}

// Spelled out instead of using BeginFrame and ReplayFrame, because the blend state has to be set
// between recording and replay.
TEST_F(DrawManagerExecuteTest, OrdinaryDrawablesAfterLightsReturnToTheBlendStateInForceBeforeThem)
{
    // A batch that keeps the current blend state: the light's own blend must not stay after it.
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    const Matrix4 view = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), kCurrentBlendState,
                       ForgeCommonDepthState::None, 0, nullptr, &view);
    Submit(3);
    Submit(0);
    DrawManager::End();
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    // Set after the recording has ended: `kCurrentBlendState` stands for whatever is in force when
    // the batch is replayed, not when it was recorded.
    ForgeRenderer::SetBlendState(ForgeCommonBlendState::Screen);
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
    EXPECT_EQ(gShaderDumpLists[gShaderDumpSlot], (Effects{Fx(ShaderEffectType::Light), Fx(ShaderEffectType::Default)}));
    EXPECT_EQ(ForgeRenderer::GetBlendState(), ForgeCommonBlendState::Screen);
}

TEST_F(DrawManagerExecuteTest, HalfResolutionOverlaysScaleTheLightViewToTheTarget)
{
    const bool halfResolution = ConfigOptions::UseHalfResolutionOverlays;
    const Rectangle fullViewport = Resolution::sFullViewport;
    // Twice the size of the 32 x 24 target below, which gives the 0.5 scale expected of the
    // light's view.
    Resolution::sFullViewport = Rectangle(0, 0, 64, 48);
    RenderTarget2D* half = ForgeRenderer::CreateRenderTarget(32, 24, RenderTargetType::HALFSCREEN_1, 1, nullptr);
    ASSERT_NE(half, nullptr);
    for (const bool on : {true, false})
    {
        // The option is read at the first light since the start.
        DrawManager::ResetRenderSide();
        ConfigOptions::UseHalfResolutionOverlays = on;
        DrawManager::SetRenderTarget(half, nullptr, nullptr);
        // A view other than identity shows that the target's scale is multiplied in and does not
        // replace the view: with the option on, 2 x 0.5 gives 1 in x and y; with it off, 2 stays.
        const Matrix4 view = Matrix4::Scale(2.0f, 2.0f, 1.0f);
        DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), 1, ForgeCommonDepthState::None, 0, nullptr,
                           &view);
        Submit(3);
        EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::Light)}));
        EXPECT_EQ(gBatchState.mTransform, on ? view * Matrix4::Scale(0.5f, 0.5f, 1.0f) : view) << on;
        // A change of the option waits for the next start.
        ConfigOptions::UseHalfResolutionOverlays = !on;
        // The same frame again with the option flipped but without ResetRenderSide, so the
        // transform must match the first frame's.
        DrawManager::SetRenderTarget(half, nullptr, nullptr);
        DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), 1, ForgeCommonDepthState::None, 0, nullptr,
                           &view);
        Submit(3);
        ReplayFrame();
        EXPECT_EQ(gBatchState.mTransform, on ? view * Matrix4::Scale(0.5f, 0.5f, 1.0f) : view) << on;
    }
    // Clears the state left by drawing into `half` before that target is removed.
    gBatchState = BatchState();
    ForgeRenderer::RemoveRenderTarget(half);
    Resolution::sFullViewport = fullViewport;
    ConfigOptions::UseHalfResolutionOverlays = halfResolution;
}

// Both mode 5 drawables use the same extension and still get a batch each: equal uniforms do not
// make them share, unlike the modes of the first test.
TEST_F(DrawManagerExecuteTest, ModesWithUniformsOfTheirOwnBeginASubBatchEach)
{
    uint32_t extIndex = 0;
    // Extension indices count per frame, so the extension is taken in the same recording as the
    // drawables that name it, with no frame ended in between.
    DrawableExt* ext = DrawManager::AllocDrawableExt(extIndex);
    ext->Reset();
    ext->mLerpColor = Color(255, 0, 0, 51);
    BeginFrame();
    Submit(5, TextureHandle(), nullptr, extIndex);
    Submit(5, TextureHandle(), nullptr, extIndex);
    Submit(6, TextureHandle(), nullptr, extIndex);
    Submit(2);
    // The outline effect depends on the editing option, so the expectation follows the option
    // instead of assuming its value.
    const ShaderEffectType outline = ConfigOptions::EditingMode ? ShaderEffectType::EditorOutline : ShaderEffectType::Outline;
    EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::MultiplyAndLerp), Fx(ShaderEffectType::MultiplyAndLerp),
                                      Fx(ShaderEffectType::AddColorMultiplyAndLerp), Fx(outline)}));
    // The first component is red: 255 / 255 = 1.
    EXPECT_FLOAT_EQ(FirstFloatOf(ShaderEffectType::MultiplyAndLerp, "LerpColor"), 1.0f);
}

TEST_F(DrawManagerExecuteTest, InvalidModesAndMissingExtensionsAreReportedAndStillDrawn)
{
    // Alive across both recording and replay, so reports from either side are caught.
    test::AssertRecorder asserts;
    BeginFrame();
    // One past the last mode, 7. It falls back to the Default effect instead of being dropped.
    Submit(8);
    // Mode 5 reads its colour from an extension, and this call leaves the index at 0.
    Submit(5);
    EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::Default), Fx(ShaderEffectType::MultiplyAndLerp)}));
    EXPECT_TRUE(asserts.Saw("Invalid draw mode 8"));
    EXPECT_TRUE(asserts.Saw("drawable.mDrawableExtIndex != 0"));
    // The default extension's white.
    EXPECT_FLOAT_EQ(FirstFloatOf(ShaderEffectType::MultiplyAndLerp, "LerpColor"), 1.0f);
}

TEST_F(DrawManagerExecuteTest, MovieFramesDrawAsMoviesOnlyWithAMovie)
{
    mMovieHandle = EntryHandle("executeMovieFrame", AtlasNameSuffix::Bink, false);
    // The drawable stores only a pointer to the movie, so the movie must live until ReplayFrame
    // returns.
    Bink::Movie movie;
    BeginFrame();
    // The movie outranks the mode: mode 5 would otherwise draw with MultiplyAndLerp and need an
    // extension.
    Submit(5, mMovieHandle, &movie);
    // A movie frame without its movie has no planes: its own texture, as mode 0.
    Submit(5, mMovieHandle);
    // A movie on a plain texture is a movie too.
    Submit(0, TextureHandle(), &movie);
    EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::YUVA), Fx(ShaderEffectType::Default),
                                      Fx(ShaderEffectType::YUVA)}));
}

// All three drawables have mode 0, so it is the flag alone that splits them into three batches.
TEST_F(DrawManagerExecuteTest, TheThirdAtlasFlagDrawsAloneWithAlphaLighting)
{
    mAlphaLitHandle = EntryHandle("executeAlphaLit", AtlasNameSuffix::None, true);
    BeginFrame();
    Submit(0);
    Submit(0, mAlphaLitHandle);
    Submit(0);
    EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::Default), Fx(ShaderEffectType::Lighting3DAlpha),
                                      Fx(ShaderEffectType::Default)}));
}

// The skipped drawable does not even end the running sub-batch: the mode 0 drawables on both sides
// of it still share one, hence a single Default.
TEST_F(DrawManagerExecuteTest, ALightAndShadowDrawableWithoutShadowMapDrawsNothing)
{
    BeginFrame();
    Submit(0);
    Submit(4);
    Submit(0);
    EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::Default)}));
}

TEST_F(DrawManagerExecuteTest, ALightAndShadowDrawableMapsItsFrameIntoTheAtlas)
{
    RenderTarget2D* shadow = ForgeRenderer::CreateRenderTarget(8, 8, RenderTargetType::SHADOW_MAP, 1, nullptr);
    ASSERT_NE(shadow, nullptr);
    uint32_t extIndex = 0;
    DrawableExt* ext = DrawManager::AllocDrawableExt(extIndex);
    ext->Reset();
    ext->mShadowMap = shadow;
    BeginFrame();
    const uint32_t index = Submit(4, TextureHandle(), nullptr, extIndex);
    // Changed after submission, which works because the recorded command refers to the drawable by
    // index. This gives the two drawables different scales.
    DrawManager::GetDrawable(index)->mScale = Vector2(2.0f, 2.0f);
    Submit(4, TextureHandle(), nullptr, extIndex);
    EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::LightAndShadow), Fx(ShaderEffectType::LightAndShadow)}));
    // The whole 4 x 4 texture: (0, 0, 1, 1), and its size times the scale's x.
    EXPECT_EQ(FirstFloatOf(ShaderEffectType::LightAndShadow, "AtlasRect"), 0.0f);
    // Read after both sub-batches, so this is the second drawable's value: it kept the default
    // scale, and 4 x 1 = 4.
    EXPECT_EQ(FirstFloatOf(ShaderEffectType::LightAndShadow, "Resolution"), 4.0f);
    gBatchState = BatchState();
    ForgeRenderer::RemoveRenderTarget(shadow);
}

// Calls the executor directly, with no recording or ring. Blend state 7 comes first, so the pass
// with 6 also shows that an earlier 2 is overwritten by 1.
TEST_F(DrawManagerExecuteTest, AMultiplicativeBatchSetsItsMultiplierByBlendState)
{
    for (const auto& [blendState, multiplier] : {std::pair<uint8_t, float>{7, 2.0f}, std::pair<uint8_t, float>{6, 1.0f}})
    {
        DrawManager::ExecuteBegin(blendState, 1, 0, Fx(ShaderEffectType::Multiplicative), RenderParams(),
                                  Matrix4::Identity());
        EXPECT_EQ(FirstFloatOf(ShaderEffectType::Multiplicative, "Multiplier"), multiplier);
    }
}

TEST_F(DrawManagerExecuteTest, ADepthOnlyClearLoadsColourAndClearsDepthToOne)
{
    RenderTarget2D* color = ForgeRenderer::CreateRenderTarget(8, 8, RenderTargetType::FULLSCREEN_TARGET1, 1, nullptr);
    RenderTarget2D* depth = ForgeRenderer::CreateRenderTarget(8, 8, RenderTargetType::FULLSCREEN_DEPTH, 1, nullptr);
    RenderTarget2D* third = ForgeRenderer::CreateRenderTarget(8, 8, RenderTargetType::FULLSCREEN_TARGET2, 1, nullptr);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    ASSERT_NE(third, nullptr);
    // The middle argument is the second colour target; its load action is tracked apart from the
    // first one's.
    DrawManager::ExecuteSetRenderTarget(color, third, depth);
    // Deliberately not 1, so the check below proves that the clear wrote its own depth.
    depth->mClearDepth = 0.25f;
    // Red is passed, yet the first target must keep its content, because the colour flag is false.
    DrawManager::ExecuteClear(false, true, Color(255, 0, 0, 255), 1.0f, 0.0f, true);
    EXPECT_EQ(color->mPendingColorLoadAction, RenderTarget2D::kLoadActionLoad);
    EXPECT_EQ(depth->mPendingDepthLoadAction, RenderTarget2D::kLoadActionClear);
    EXPECT_EQ(depth->mClearDepth, 1.0f);
    EXPECT_EQ(third->mPendingSecondLoadAction, RenderTarget2D::kLoadActionClear);
    // Setting the targets also took the viewport from their width of 8.
    EXPECT_EQ(gBatchState.mViewport.mWidth, 8);
    gBatchState = BatchState();
    for (RenderTarget2D* target : {color, depth, third})
        ForgeRenderer::RemoveRenderTarget(target);
}

// Goes through every effect, so a new one without file names or without a loaded shader fails
// here; the index is printed to tell which.
TEST_F(DrawManagerExecuteTest, EveryEffectNamesAVertexAndAFragmentFile)
{
    for (uint32_t effect = 0; effect < kShaderEffectCount; ++effect)
    {
        const ShaderFileNames& names = DrawManager::GetShaderFileNames(effect);
        const std::string vertex = names.mVertex;
        const std::string fragment = names.mFragment;
        // The suffix alone is 5 characters, so a longer name is required to rule out a bare
        // ".vert".
        EXPECT_TRUE(vertex.size() > 5 && vertex.ends_with(".vert")) << effect << " " << vertex;
        EXPECT_TRUE(fragment.size() > 5 && fragment.ends_with(".frag")) << effect << " " << fragment;
        EXPECT_NE(gShaderEffects[effect].mShader, nullptr) << effect;
    }
    EXPECT_STREQ(DrawManager::GetShaderFileNames(Fx(ShaderEffectType::AddColor)).mVertex, "World.vert");
    EXPECT_STREQ(DrawManager::GetShaderFileNames(Fx(ShaderEffectType::AddColor)).mFragment, "AddColor.frag");
    EXPECT_STREQ(DrawManager::GetShaderFileNames(Fx(ShaderEffectType::DistanceFieldText)).mVertex, "Text.vert");
}

TEST_F(DrawManagerExecuteTest, ExitLogsItsEntryAndExitAndRemovesItsTextures)
{
    // Released by hand, since TearDown skips its releases once the renderer is stopped. The
    // members are cleared so they do not refer to what is gone.
    TextureHandleManager::ReleaseHandle(mHandle);
    mHandle = TextureHandle();
    ForgeRenderer::RemoveTexture(mTexture, true);
    mTexture = nullptr;
    // Opened just before the stop, so the counts cover the messages of this one exit. TearDown's
    // own Stop comes after they are checked.
    LogCapture log(kLogInfo);
    mRenderer.Stop();
    EXPECT_EQ(log.Count("Enter DrawManager::Exit"), 1u);
    EXPECT_EQ(log.Count("Exit DrawManager::Exit"), 1u);
    EXPECT_EQ(DrawManager::GetWhiteTexture(), nullptr);
    EXPECT_FALSE(DrawManager::GetBlankTextureHandle().IsValid());
    EXPECT_EQ(ForgeRenderer::BLANK_TEXTURE_PTR, nullptr);
}

TEST_F(DrawManagerExecuteTest, InitRunsOnceUntilExitAndStartsAndEndsTheModelData)
{
    const Rectangle viewport(0, 0, 64, 48);
    RenderCommandCapacities capacities = test::SmallRingCapacities();
    // A recognisable capacity: it shows that the first Init sized the ring from this argument, and
    // later that the second Init left the ring alone.
    capacities.mDrawables = 12;
    DrawManager::Init(viewport, Rectangle(1, 1, 2, 2), &capacities);
    EXPECT_TRUE(DrawManager::IsInitialized());
    EXPECT_EQ(DrawManager::GetViewport(), viewport);
    EXPECT_EQ(DrawManager::GetScissor(), Rectangle(1, 1, 2, 2));
    EXPECT_EQ(DrawManager::GetCurrentEffect(), static_cast<uint32_t>(ShaderEffectType::Lighting3DFast));
    EXPECT_EQ(DrawManager::GetCurrentBlendState(), 1u);
    EXPECT_EQ(RenderCommands::GetDrawablesCapacity(), 12u);
    // Kept to compare after the second Init; a reload of the textures would show as a different
    // handle.
    const TextureHandle white = DrawManager::GetWhiteTextureHandle();

    // Every argument differs from the first call, so any that took effect would show in the checks
    // below.
    DrawManager::Init(Rectangle(0, 0, 8, 8), Rectangle(), nullptr);
    EXPECT_EQ(RenderCommands::GetDrawablesCapacity(), 12u);
    EXPECT_EQ(DrawManager::GetViewport(), viewport) << "a second Init changes nothing";
    EXPECT_EQ(DrawManager::GetWhiteTextureHandle(), white) << "the loaded textures are kept";
    GrannyFileEntry blankMesh;
    Granny3D::GetModelFile(HashGuid("Blank_Mesh"), blankMesh);
    EXPECT_NE(blankMesh.mFileInfo, nullptr) << "the model data started with the fallback model";

    TextureHandleManager::ReleaseHandle(mHandle);
    mHandle = TextureHandle();
    ForgeRenderer::RemoveTexture(mTexture, true);
    mTexture = nullptr;
    // Stopping the renderer also runs the draw manager's exit, which the checks below observe:
    // model data emptied, no Granny files left, and a ring of capacity 0.
    mRenderer.Stop();
    EXPECT_TRUE(Granny3D::GetModelData().empty()) << "the model data ended";
    EXPECT_EQ(GrannyGetLiveCounts().Files, 0);
    EXPECT_FALSE(DrawManager::IsInitialized());
    EXPECT_EQ(RenderCommands::GetDrawablesCapacity(), 0u);
}

// Adds a font, read from a file built in memory, to the running renderer of the base fixture.
class DrawManagerTextTest : public DrawManagerExecuteTest
{
protected:
    void SetUp() override
    {
        DrawManagerExecuteTest::SetUp();
        const std::vector<uint8_t> file = test::MakeFixtureFontFile();
        MemoryStream stream;
        stream.Open(file.data(), file.size());
        int32_t version = 0;
        // The header comes first in the stream; reading it yields the version that the font reader
        // needs and leaves the stream at the content.
        ASSERT_TRUE(ReadContentFileHeader(stream, "Fixture", version));
        mFont = ReadSpriteFontContent(stream, "Fixture", version);
        ASSERT_NE(mFont, nullptr);
    }
    void TearDown() override
    {
        // Still null when SetUp failed before the font was read.
        if (mFont)
            TextureHandleManager::FreeSpriteFont(mFont);
        // Sends one last frame through the ring and discards it instead of replaying it, then
        // disposes of textures. This has to come before the base TearDown, which stops the
        // renderer.
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        RenderCommands::DiscardReadSlot();
        RenderCommands::FinishRead(false);
        RenderCommands::DisposeTextures();
        DrawManagerExecuteTest::TearDown();
    }

    // Records a two-letter run; the tests vary only its outline thickness, which decides between
    // the plain and the fancy text effect.
    void AddText(float outline)
    {
        TextDrawable text;
        text.mText = "AB";
        text.mFont = mFont;
        text.mPosition = Vector2(2.0f, 2.0f);
        text.mOutlineThickness = outline;
        RenderCommands::AddDrawString(text);
    }

    SpriteFont* mFont = nullptr;
};

// Four submissions, three batches: the two runs without outline share one, the outlined run needs
// the fancy effect, and the sprite goes back to Default.
TEST_F(DrawManagerTextTest, PlainTextRunsShareABatchAndAnOutlineEndsIt)
{
    const bool onlyFancy = ConfigOptions::OnlyFancyText;
    ConfigOptions::OnlyFancyText = false;
    BeginFrame();
    AddText(0.0f);
    AddText(0.0f);
    AddText(0.5f);
    Submit(0);
    EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::DistanceFieldText), Fx(ShaderEffectType::DistanceFieldFancy),
                                      Fx(ShaderEffectType::Default)}));
    EXPECT_EQ(FirstFloatOf(ShaderEffectType::DistanceFieldFancy, "u_OutlineThickness"), 0.5f);

    // With this option even a run of outline 0 takes the fancy effect. It is set before the frame
    // is recorded and restored after the replay.
    ConfigOptions::OnlyFancyText = true;
    BeginFrame();
    AddText(0.0f);
    EXPECT_EQ(ReplayFrame(), (Effects{Fx(ShaderEffectType::DistanceFieldFancy)}));
    ConfigOptions::OnlyFancyText = onlyFancy;
}

}  // namespace
}  // namespace vel
