// The draw manager's record side on a small frame ring without a renderer: the commands a frame
// records in their order, the batch and Z-pass checks, the remembered viewport and scissor, the
// frame's end (text budget, ambient light, counts), movie submission and disposal, the blend-mode
// tables and the ".shader" directive parse.
#include "Code/Rendering/DrawManager.h"

#include "Code/Helpers/Bink.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BlendMode.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Runs each test on a newly built frame ring and puts the shared statics back afterwards.
// DrawManager, RenderCommands, Resolution and the movie call recorder are all static, so anything
// a test leaves set would otherwise reach the next one.
class DrawManagerRecordingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The resolution's values are saved before they are overwritten. The replacements differ
        // from an identity scale and from the rectangles used in the tests, so a viewport of 320
        // by 180 or a scale of 0.5 can only have come from here.
        mFullViewport = Resolution::sFullViewport;
        mScaleMatrix = Resolution::sScaleMatrix;
        Resolution::sFullViewport = Rectangle(0, 0, 320, 180);
        Resolution::sScaleMatrix = Matrix4::Scale(0.5f, 0.5f, 1.0f);
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        // Ends a frame before the test records anything, once the ring exists. Each test then
        // starts with fresh allocation counts: its first drawable gets index 1.
        DrawManager::EndFrameRecording();
        // The callback captures this fixture, so it has to be cleared in TearDown before the
        // fixture is destroyed.
        Bink::Movie::sCallRecorder = [this](const std::string& call) { mMovieCalls.push_back(call); };
    }

    void TearDown() override
    {
        Bink::Movie::sCallRecorder = nullptr;
        // Closes a batch that a test left open, for instance when a failed ASSERT returned early.
        // Otherwise the next test's Begin would be reported as nested.
        if (DrawManager::IsInBegin())
            DrawManager::End();
        // The frame end writes into the ring, so it has to come before Exit.
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
        Resolution::sFullViewport = mFullViewport;
        Resolution::sScaleMatrix = mScaleMatrix;
    }

    // Publishes the recorded frame; the kinds of its commands in recording order.
    static std::vector<RenderCommandKind> PublishedKinds()
    {
        // The order matters: the frame end fills in the counts and the ambient light, and only
        // then does FinishWrite hand the frame to the read side. The frame stays open for reading
        // on return, so the caller can look at its commands and drawables and must then call
        // FinishRead itself.
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        std::vector<RenderCommandKind> kinds;
        for (uint32_t i = 0; i < RenderCommands::GetReadOrderCount(); ++i)
            kinds.push_back(GetOrderKind(RenderCommands::GetReadOrder(i)));
        return kinds;
    }

    // Reserves a drawable in the frame being recorded and fills it with the defaults, so a test
    // changes only the field it is about. Allocation by itself records no command.
    static uint32_t NewDrawable()
    {
        uint32_t index = 0;
        *DrawManager::AllocDrawable(index) = DrawManager::kDefaultDrawable;
        return index;
    }

    // The resolution's values from before the test, written back by TearDown.
    Rectangle mFullViewport;
    Matrix4 mScaleMatrix;
    std::vector<std::string> mMovieCalls;
};

// Thirteen calls give thirteen entries in the read order, one for each. The two drawables
// allocated first add none.
TEST_F(DrawManagerRecordingTest, AFrameRecordsItsCommandsInCallOrder)
{
    using K = RenderCommandKind;
    const uint32_t first = NewDrawable();
    const uint32_t second = NewDrawable();
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::Clear(Color(32, 32, 32, 255), true, false, false);
    DrawManager::SetCameraPosition(Vector2(3.0f, 4.0f), 2.0f);
    // The arguments after the effect are the blend state, the depth state and the renderer flag.
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Default), 1, 1, 0);
    // The depth is not part of the Draw entry: it is written into the drawable, where the test
    // finds 0.5 again after publishing.
    DrawManager::SubmitDrawableWithDepth(first, 0.5f);
    DrawManager::SubmitDrawable(second);
    DrawManager::SetScissor(Rectangle(1, 2, 3, 4));
    DrawManager::SetViewport(Rectangle(0, 0, 10, 10));
    DrawManager::End();
    DrawManager::MarkZPass(true);
    DrawManager::ResetAmbientLight();
    DrawManager::SetAmbientLight();
    DrawManager::MarkZPass(false);

    EXPECT_EQ(PublishedKinds(),
              (std::vector<K>{K::SetRenderTarget, K::Clear, K::SetCameraPosition, K::Begin, K::Draw, K::Draw,
                              K::SetScissor, K::SetViewport, K::End, K::MarkZPass, K::ResetAmbientLight,
                              K::SetAmbientLight, K::MarkZPass}));
    // The index counts commands of the requested type, not places in the frame. Begin is the
    // fourth command recorded here but has index 0 among the Begins.
    const RenderCommandBegin* begin = RenderCommands::GetReadCommand<RenderCommandBegin>(0);
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->mEffect, static_cast<uint8_t>(ShaderEffectType::Default));
    EXPECT_EQ(begin->mBlendState, 1u);
    EXPECT_EQ(begin->mDepthState, 1u);
    EXPECT_EQ(begin->mTransform, Matrix4::Scale(0.5f, 0.5f, 1.0f)) << "the resolution's scale without a view";
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandSetCameraPosition>(0)->mZoom, 2.0f);
    EXPECT_EQ(RenderCommands::GetReadDrawable(first)->mDepth, 0.5f);
    RenderCommands::FinishRead(false);
}

// A view matrix replaces the resolution's scale instead of being multiplied with it: the recorded
// transform is Scale(2, 3, 1), where a product with the fixture's scale would give Scale(1, 1.5,
// 1).
TEST_F(DrawManagerRecordingTest, BeginTakesAGivenViewMatrixAndKeepsTheOpenBatchState)
{
    const Matrix4 view = Matrix4::Scale(2.0f, 3.0f, 1.0f);
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Multiplicative), 7, 0, 1, nullptr, &view);
    EXPECT_TRUE(DrawManager::IsInBegin());
    EXPECT_EQ(DrawManager::GetCurrentEffect(), static_cast<uint32_t>(ShaderEffectType::Multiplicative));
    EXPECT_EQ(DrawManager::GetCurrentBlendState(), 7u);
    DrawManager::End();
    EXPECT_FALSE(DrawManager::IsInBegin());
    // Called only to publish the frame; the kinds are of no interest here.
    PublishedKinds();
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandBegin>(0)->mTransform, view);
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandBegin>(0)->mRendererFlag, 1u);
    RenderCommands::FinishRead(false);
}

// These checks report a misuse but still record the command. The test makes four Begins, and the
// read at index 3 near its end finds the last of them, so the nested one was recorded too.
TEST_F(DrawManagerRecordingTest, BatchAndZPassChecks)
{
    test::AssertRecorder asserts;
    DrawManager::End();
    EXPECT_EQ(asserts.Count(), 0u) << "End without Begin is not reported";
    DrawManager::Begin(0, 1, 1, 0);
    DrawManager::Begin(0, 1, 1, 0);
    EXPECT_TRUE(asserts.Saw("!IN_BEGIN"));
    // One End is enough after two Begins, since the batch is a flag and not a depth. Were it still
    // open, the next Begin would add a third report to the two counted below.
    DrawManager::End();

    asserts.Clear();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Max), 1, 1, 0);
    DrawManager::End();
    // 200 lies beyond the effect table. It is reported with the same message as Max and is
    // replaced by Max, both in the current effect and in the recorded command.
    DrawManager::Begin(200, 1, 1, 0);
    DrawManager::End();
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_TRUE(asserts.Saw("effect != ShaderEffectType::Max"));
    EXPECT_EQ(DrawManager::GetCurrentEffect(), static_cast<uint32_t>(ShaderEffectType::Max));

    asserts.Clear();
    DrawManager::MarkZPass(true);
    DrawManager::MarkZPass(false);
    EXPECT_EQ(asserts.Count(), 0u);
    // Only a repeated value is reported. True followed by false is silent, while the second true
    // in a row is not.
    DrawManager::MarkZPass(true);
    DrawManager::MarkZPass(true);
    EXPECT_TRUE(asserts.Saw("begin != IS_IN_Z_PASS_MAIN"));
    // Leaves the Z pass again, so the static flag does not stay set for the tests that follow.
    DrawManager::MarkZPass(false);

    PublishedKinds();
    // The effect past the table is recorded as no effect.
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandBegin>(3)->mEffect,
              static_cast<uint8_t>(ShaderEffectType::Max));
    RenderCommands::FinishRead(false);
}

TEST_F(DrawManagerRecordingTest, ViewportAndScissorAreRememberedAndTheDefaultTargetResetsTheViewport)
{
    DrawManager::SetViewport(Rectangle(5, 6, 7, 8));
    DrawManager::SetScissor(Rectangle(1, 2, 3, 4));
    EXPECT_EQ(DrawManager::GetViewport(), Rectangle(5, 6, 7, 8));
    EXPECT_EQ(DrawManager::GetScissor(), Rectangle(1, 2, 3, 4));
    // A null colour target stands for the default one: the remembered viewport goes back to the
    // full 320 by 180, while the scissor keeps its value.
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    EXPECT_EQ(DrawManager::GetViewport(), Rectangle(0, 0, 320, 180));
    EXPECT_EQ(DrawManager::GetScissor(), Rectangle(1, 2, 3, 4));
    // A target without a GPU target does not size the viewport either.
    RenderTarget2D unmade;
    unmade.mWidth = 16;
    unmade.mHeight = 16;
    // Moves the viewport away from the full size again. Without this the check below would pass on
    // the value left by the previous SetRenderTarget.
    DrawManager::SetViewport(Rectangle(5, 6, 7, 8));
    DrawManager::SetRenderTarget(&unmade, nullptr, nullptr);
    EXPECT_EQ(DrawManager::GetViewport(), Rectangle(0, 0, 320, 180));
    // The five are two SetViewport, one SetScissor and two SetRenderTarget. The viewport reset
    // changes only the remembered value and adds no command of its own.
    EXPECT_EQ(PublishedKinds().size(), 5u) << "no SetViewport is recorded for a target";
    RenderCommands::FinishRead(false);
}

TEST_F(DrawManagerRecordingTest, TheFrameEndSetsTheTextBudgetAmbientLightAndCounts)
{
    NewDrawable();
    NewDrawable();
    uint32_t ext = 0;
    DrawManager::AllocDrawableExt(ext);
    PublishedKinds();
    EXPECT_EQ(DrawManager::GetTextBudget(), DrawManager::kTextBudgetPerFrame);
    // Index 0 is taken in both arrays before the test allocates anything, so two drawables give a
    // count of 3 and one extension gives 2.
    EXPECT_EQ(RenderCommands::GetDrawableCount(), 3u);
    EXPECT_EQ(RenderCommands::GetDrawableExtCount(), 2u);
    EXPECT_EQ(RenderCommands::GetFrameAmbientLight(), (Vector4{1.0f, 1.0f, 1.0f, 0.0f})) << "no world: white";
    RenderCommands::FinishRead(false);
    uint32_t index = 0;
    // Allocation starts over with the new frame: the index is 1 again, not 3.
    DrawManager::AllocDrawable(index);
    EXPECT_EQ(index, 1u);
}

// Of the six submissions three are recorded. The unopened movie, the disposed one and the drawable
// with zero scale leave nothing behind, while a movie that is still loading is recorded like a
// ready one.
TEST_F(DrawManagerRecordingTest, MovieDrawablesRecordOnlyReadyMovies)
{
    test::AssertRecorder asserts;
    Bink::Movie unopened;
    Bink::Movie loading;
    // A new movie counts as loading, so only the open flag is set here; the disposed and the ready
    // movie have to clear mIsLoading themselves.
    loading.mIsOpen = true;
    Bink::Movie disposed;
    disposed.mIsOpen = true;
    disposed.mIsLoading = false;
    disposed.mDisposed = true;
    Bink::Movie ready;
    ready.mIsOpen = true;
    ready.mIsLoading = false;

    DrawManager::SubmitMovieDrawable(NewDrawable(), 0.1f, &unopened);
    DrawManager::SubmitMovieDrawable(NewDrawable(), 0.1f, &disposed);
    // Checked before the other submissions: the two skipped movies must not have had a single call
    // made on them.
    EXPECT_TRUE(mMovieCalls.empty());
    const uint32_t retried = NewDrawable();
    DrawManager::SubmitMovieDrawable(retried, 0.2f, &loading);
    EXPECT_TRUE(loading.mIsLoading) << "no movie file to load it again from";
    const uint32_t flat = NewDrawable();
    // The drawable is changed in place through its index, which has to happen before the
    // submission, as the scale is tested there.
    DrawManager::GetDrawable(flat)->mScale.x = 0.0f;
    DrawManager::SubmitMovieDrawable(flat, 0.3f, &ready);
    EXPECT_TRUE(asserts.Saw("Movie Drawable scale is 0. Skipping drawing the object."));
    const uint32_t mirrored = NewDrawable();
    // A negative scale mirrors the picture and is drawn. Only zero is refused.
    DrawManager::GetDrawable(mirrored)->mScale.x = -1.0f;
    DrawManager::SubmitMovieDrawable(mirrored, 0.4f, &ready);
    const uint32_t plain = NewDrawable();
    // Without a movie the submission becomes an ordinary Draw, which is why the last kind is not
    // DrawMovie.
    DrawManager::SubmitMovieDrawable(plain, 0.5f, nullptr);

    using K = RenderCommandKind;
    EXPECT_EQ(PublishedKinds(), (std::vector<K>{K::DrawMovie, K::DrawMovie, K::Draw}));
    EXPECT_EQ(RenderCommands::GetReadDrawable(retried)->mMovie, &loading);
    EXPECT_EQ(RenderCommands::GetReadDrawable(mirrored)->mDepth, 0.4f);
    EXPECT_EQ(RenderCommands::GetReadDrawable(plain)->mMovie, nullptr);
    // The drawables hold plain pointers to the movies on this stack, so the read is finished
    // before they go out of scope.
    RenderCommands::FinishRead(false);
}

// DisposeMovie drops one reference and gives the movie up when none is left. Whether it is freed
// at once or handed to the frame depends on mUsedInDraw, because a recorded frame may still point
// to a drawn movie.
TEST_F(DrawManagerRecordingTest, DisposedMoviesWaitForTheFrameThatMayDrawThem)
{
    // The live count is compared with this starting value, so movies that exist outside the test
    // do not disturb it.
    const size_t liveMovies = Bink::GetLiveMovieCount();
    Bink::Movie* shared = VEL_NEW(Bink::Movie);
    shared->mRefCount = 2;
    DrawManager::DisposeMovie(shared);
    // From 2 references to 1: the movie stays alive and may still be read. After the second call
    // it is freed and the pointer must not be used.
    EXPECT_EQ(shared->mRefCount, 1);
    EXPECT_EQ(Bink::GetLiveMovieCount(), liveMovies + 1);

    // Never drawn: disposed of and freed at once.
    DrawManager::DisposeMovie(shared);
    EXPECT_EQ(Bink::GetLiveMovieCount(), liveMovies);

    Bink::Movie* drawn = VEL_NEW(Bink::Movie);
    drawn->mUsedInDraw = true;
    DrawManager::DisposeMovie(drawn);
    EXPECT_EQ(Bink::GetLiveMovieCount(), liveMovies + 1) << "a drawn movie waits for its frame";
    // The frame end is called directly and not through PublishedKinds, so that the number of
    // movies handed over can be read before FinishWrite.
    DrawManager::EndFrameRecording();
    EXPECT_EQ(DrawManager::GetMoviesHandedToFrame(), 1u);
    RenderCommands::FinishWrite();
    EXPECT_EQ(Bink::GetLiveMovieCount(), liveMovies + 1);
    // The frame is discarded and its read finished before the final disposal. Publishing alone
    // freed nothing, as the count above shows; the movie is gone only after these steps.
    RenderCommands::DiscardReadSlot();
    RenderCommands::FinishRead(false);
    RenderCommands::FinallyDisposeBinks();
    EXPECT_EQ(Bink::GetLiveMovieCount(), liveMovies);
    // A null movie is accepted; the call only has to return.
    DrawManager::DisposeMovie(nullptr);
}

TEST_F(DrawManagerRecordingTest, BlendModesTranslateToStatesEffectsAndClearColours)
{
    // One blend mode with the state, effect and clear colour expected for it.
    // ShaderEffectType::Max means that the mode has no effect of its own.
    struct Row
    {
        BlendMode mMode;
        uint8_t mBlendState;
        ShaderEffectType mEffect;
        Color mClear;
    };
    const Color transparent(0, 0, 0, 0);
    // Each Merge mode has the same values as the mode it is named after. The modes with a 2D
    // effect all use blend state 5, the one Opaque has, and they are the only ones cleared to
    // something other than transparent.
    const Row rows[] = {
        {BlendMode::Alpha, 1, ShaderEffectType::Max, transparent},
        {BlendMode::Opaque, 5, ShaderEffectType::Max, transparent},
        {BlendMode::Additive, 0, ShaderEffectType::Max, transparent},
        {BlendMode::Multiplicative2x, 7, ShaderEffectType::Multiplicative, transparent},
        {BlendMode::Screen, 8, ShaderEffectType::Max, transparent},
        {BlendMode::AdditiveMerge, 0, ShaderEffectType::Max, transparent},
        {BlendMode::Multiplicative2xMerge, 7, ShaderEffectType::Multiplicative, transparent},
        {BlendMode::ScreenMerge, 8, ShaderEffectType::Max, transparent},
        {BlendMode::ColorBurn, 5, ShaderEffectType::ColorBurn2D, Color(255, 255, 255, 255)},
        {BlendMode::Overlay, 5, ShaderEffectType::Overlay2D, Color(128, 128, 128, 128)},
        {BlendMode::DarkerColor, 5, ShaderEffectType::DarkerColor2D, Color(255, 255, 255, 255)},
        {BlendMode::LighterColor, 5, ShaderEffectType::LighterColor2D, Color(0, 0, 0, 255)},
        {BlendMode::Displacement, 5, ShaderEffectType::Displacement2D, Color(128, 128, 0, 128)},
        {BlendMode::DisplacementMerge, 5, ShaderEffectType::Displacement2D, Color(128, 128, 0, 128)},
        {BlendMode::Multiplicative, 6, ShaderEffectType::Multiplicative, transparent},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(static_cast<int32_t>(row.mMode));
        EXPECT_EQ(DrawManager::GetBlendStateForBlendMode(row.mMode), row.mBlendState);
        EXPECT_EQ(DrawManager::GetEffectForBlendMode(row.mMode), static_cast<uint32_t>(row.mEffect));
        EXPECT_EQ(DrawManager::GetClearColorForBlendMode(row.mMode), row.mClear);
    }
    // Undefined is -1, 15 is one past the last mode and -7 lies far below the range. Each falls
    // back to what Alpha gives: state 1, no effect and a transparent clear.
    for (const BlendMode mode : {BlendMode::Undefined, static_cast<BlendMode>(15), static_cast<BlendMode>(-7)})
    {
        // Created inside the loop, so the count starts at zero for each mode and the three reports
        // are one from each lookup.
        test::AssertRecorder asserts;
        EXPECT_EQ(DrawManager::GetBlendStateForBlendMode(mode), 1u);
        EXPECT_EQ(DrawManager::GetEffectForBlendMode(mode), static_cast<uint32_t>(ShaderEffectType::Max));
        EXPECT_EQ(DrawManager::GetClearColorForBlendMode(mode), transparent);
        EXPECT_EQ(asserts.Count(), 3u);
        EXPECT_TRUE(asserts.Saw("0"));
    }
}

// The lists are appended to, not replaced, so the entry already in each must survive and the
// sixteen pairs follow it.
TEST_F(DrawManagerRecordingTest, BlendModeNamesListSixteenPairsInOrder)
{
    std::vector<std::string> names{"kept"};
    std::vector<int32_t> values{99};
    DrawManager::GetBlendModeNames(names, values);
    const std::vector<std::string> expected{"kept", "Undefined", "Alpha", "Opaque", "Additive", "Multiplicative2x",
                                            "Screen", "AdditiveMerge", "Multiplicative2xMerge", "ScreenMerge",
                                            "ColorBurn", "Overlay", "DarkerColor", "LighterColor", "Displacement",
                                            "DisplacementMerge", "Multiplicative"};
    EXPECT_EQ(names, expected);
    ASSERT_EQ(values.size(), 17u);
    // Index 1 holds Undefined with -1 and index 16 holds Multiplicative with 14, hence the offset
    // of 2.
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_EQ(values[i], static_cast<int32_t>(i) - 2);
}

// A text to parse with the two file names it should give. A name that was not found is expected
// back empty, and mComplete, the expected return value, is true only when both were found.
struct ShaderFileCase
{
    const char* mLabel;
    std::string mText;
    std::string mVertex;
    std::string mFragment;
    bool mComplete;
};

TEST(DrawManagerShaderFileTest, DirectivesNameTheShaderFiles)
{
    // The longest name that still fits: the parser's check wants a length below 59.
    const std::string name58(58, 'v');
    // A directive is a hash directly followed by the whole word, then blanks or tabs and a name on
    // the same line. Order does not matter and the last line needs no newline. A control byte
    // makes the whole name invalid instead of ending it as a full stop does. The literal in that
    // case is split because \x01B would be read as a single hex escape.
    const ShaderFileCase cases[] = {
        {"two lines", "#vertex Sprite\n#fragment Sprite\n", "Sprite.vert", "Sprite.frag", true},
        {"leading blanks and comments", "  \t// text\n#fragment B # x\n #vertex\tA\n", "A.vert", "B.frag", true},
        {"a blank after the hash", "# vertex A\n#fragment B\n", "", "B.frag", false},
        {"the name on the next line", "#vertex\nA\n#fragment B", "", "B.frag", false},
        {"a prefix of the word", "#vert A\n#frag B\n", "", "", false},
        {"a longer word", "#vertexes A\n#fragment B\n", "", "B.frag", false},
        {"the later directive wins", "#vertex A\n#vertex C\n#fragment B\n", "C.vert", "B.frag", true},
        {"a name ends at a full stop", "#vertex A.glsl\n#fragment B\n", "A.vert", "B.frag", true},
        {"a hash at the end", "#vertex A\n#fragment B\n#", "A.vert", "B.frag", true},
        {"58 characters", "#vertex " + name58 + "\n#fragment B\n", name58 + ".vert", "B.frag", true},
        {"a control byte in the name", std::string("#vertex A\x01") + "B\n#fragment B\n", "", "B.frag", false},
        {"empty", "", "", "", false},
    };
    for (const ShaderFileCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        ShaderFileNames names;
        // Puts an old character into the name, so the cases without a vertex name fail unless the
        // parser clears it.
        names.mVertex[0] = 'x';
        // The text is passed with its length, so the parser has to stop there and not at a
        // terminator.
        EXPECT_EQ(DrawManager::ParseShaderFile(c.mText.data(), static_cast<uint32_t>(c.mText.size()), names),
                  c.mComplete);
        EXPECT_EQ(std::string(names.mVertex), c.mVertex);
        EXPECT_EQ(std::string(names.mFragment), c.mFragment);
    }
}

// A name that is too long is a report and not a failure: the parse still returns true, and the
// other name is untouched.
TEST(DrawManagerShaderFileTest, ANameOf59CharactersIsReportedAndCutTo58)
{
    const std::string name59(59, 'f');
    const std::string text = "#vertex V\n#fragment " + name59 + "\n";
    test::AssertRecorder asserts;
    ShaderFileNames names;
    EXPECT_TRUE(DrawManager::ParseShaderFile(text.data(), static_cast<uint32_t>(text.size()), names));
    EXPECT_TRUE(asserts.Saw("fragmentName.mLength < kNameBufferSize - kExtensionLength"));
    EXPECT_EQ(std::string(names.mFragment), std::string(58, 'f') + ".frag");
    EXPECT_EQ(std::string(names.mVertex), "V.vert");
    // Far longer names are cut the same way.
    const std::string huge = "#vertex " + std::string(1000, 'v');
    // Forgets the report about the fragment name, so the next check sees only the second parse.
    asserts.Clear();
    // The return value is not checked, since this text has no fragment directive.
    DrawManager::ParseShaderFile(huge.data(), static_cast<uint32_t>(huge.size()), names);
    EXPECT_TRUE(asserts.Saw("vertexName.mLength < kNameBufferSize - kExtensionLength"));
    EXPECT_EQ(std::string(names.mVertex), std::string(58, 'v') + ".vert");
}

// The effects' files copied into a folder of the test's own, some of them broken.
class DrawManagerShaderFilesTest : public testing::Test
{
protected:
    // Works on copies, so a test can delete or overwrite shader files without touching the real
    // ones. The previous directory is read first, because TearDown has to restore it.
    void SetUp() override
    {
        mPrevious = FileSystem::GetResourceDirectory(kResourceShaderBinaries);
        // The shaders are found relative to the test program, not the working directory. The
        // folder that holds the program is left as well: /b/bin/tests leads to
        // /b/Content/Shaders/D3D12/bin.
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
        const std::filesystem::path shaders = program.parent_path().parent_path() / "Content/Shaders/D3D12/bin";
        for (const auto& entry : std::filesystem::directory_iterator(shaders))
            if (entry.path().extension() == ".shader")
                std::filesystem::copy_file(entry.path(), std::filesystem::path(mFolder.Path()) / entry.path().filename());
        FileSystem::SetResourceDirectory(kResourceShaderBinaries, mFolder.Path() + "/");
        // A missing file is not waited for.
        PlatformFile::SetRetrySleepHook([](uint32_t) {});
    }
    void TearDown() override
    {
        // Both settings are static and would otherwise stay in force for later tests: the empty
        // sleep, and a directory that belongs to this test alone.
        PlatformFile::SetRetrySleepHook(nullptr);
        FileSystem::SetResourceDirectory(kResourceShaderBinaries, mPrevious);
    }

    // Joins the two names loaded for an effect with a blank, so one comparison covers both. It
    // shows the result of the latest ReadShaderFiles.
    static std::string Names(ShaderEffectType effect)
    {
        const ShaderFileNames& names = DrawManager::GetShaderFileNames(static_cast<uint32_t>(effect));
        return std::string(names.mVertex) + " " + names.mFragment;
    }

    test::TempDir mFolder;
    std::string mPrevious;
};

TEST_F(DrawManagerShaderFilesTest, FilesThatNameNoUsableShaderAreReportedAndTakeTheDefaultEffectsShaders)
{
    // A missing file and an empty one, BloomExtract below, end in the same report that the file
    // cannot be read.
    std::filesystem::remove(mFolder.File("AddColor.shader"));
    // A full stop ends a name, so a parent step names nothing; a slash is a word character.
    mFolder.Write("Blit2D.shader", "#vertex ../World\n#fragment Blit2D\n");
    // The slash belongs to the name, so this path is parsed in full and refused only afterwards,
    // with a message of its own.
    mFolder.Write("Blit2DInv.shader", "#vertex World\n#fragment /tmp/Blit2DInv\n");
    mFolder.Write("BloomCombine.shader", "#vertex Sprite\n");
    mFolder.Write("BloomExtract.shader", "");
    mFolder.Write("Light.shader", "\xEF\xBB\xBF#vertex World\n#fragment Light\n");
    test::AssertRecorder asserts;
    DrawManager::ReadShaderFiles();
    EXPECT_TRUE(asserts.Saw("Unable to read shader file: AddColor.shader"));
    EXPECT_TRUE(asserts.Saw("Unable to read shader file: BloomExtract.shader"));
    EXPECT_TRUE(asserts.Saw("Shader file Blit2D.shader names no vertex or no fragment shader"));
    EXPECT_TRUE(asserts.Saw("Shader file Blit2DInv.shader names a file outside the shader folder"));
    EXPECT_TRUE(asserts.Saw("Shader file BloomCombine.shader names no vertex or no fragment shader"));
    // One report for each of the five broken files, and none for Light, whose byte-order mark is
    // no error.
    EXPECT_EQ(asserts.Count(), 5u);
    // The fallback replaces both names, even where one was usable: BloomCombine names Sprite as
    // its vertex shader and still ends up with World.vert.
    const std::string defaults = "World.vert Default.frag";
    EXPECT_EQ(Names(ShaderEffectType::Default), defaults);
    for (const ShaderEffectType effect : {ShaderEffectType::AddColor, ShaderEffectType::Blit2D, ShaderEffectType::Blit2DInv,
                                          ShaderEffectType::BloomCombine, ShaderEffectType::BloomExtract})
        EXPECT_EQ(Names(effect), defaults) << static_cast<int>(effect);
    // Nothing carries over: the effect after a broken one has its own names again.
    EXPECT_EQ(Names(ShaderEffectType::ColorBurn2D), "Sprite.vert ColorBurn2D.frag");
    EXPECT_EQ(Names(ShaderEffectType::Light), "World.vert Light.frag") << "a byte-order mark is skipped";
}

}  // namespace
}  // namespace vel
