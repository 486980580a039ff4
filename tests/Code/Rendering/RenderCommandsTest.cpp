// The frame ring on one thread: counters and predicates, recording every kind of command into
// small lists, overflows, the Drawable range checks, disposal lists and the emptying of a replayed
// slot.
#include "Code/Rendering/RenderCommands.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// The ring is reached through static calls, so its state belongs to the whole process and not to
// this object. Building it in SetUp and tearing it down in TearDown gives each test counters at
// zero and empty slots, whatever an earlier test left behind.
class RenderCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Initialize gives the lists their capacities. With the sync objects alone every add would
        // be refused, which is what the last test relies on.
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
    }
    void TearDown() override
    {
        RenderCommands::Exit();
    }

    // Publishes and replays frames until both counters reach `frames`.
    static void Cycle(int frames)
    {
        // The write must come first in each pass: a FinishRead with no published frame trips the
        // READ <= WRITE check. Each pass ends with no frame pending, so `frames` may be larger
        // than the number of slots.
        for (int i = 0; i < frames; ++i)
        {
            RenderCommands::FinishWrite();
            RenderCommands::FinishRead(false);
        }
    }
};

TEST_F(RenderCommandsTest, EmptyRingCanBeWrittenButNotRead)
{
    EXPECT_TRUE(RenderCommands::CanWrite());
    EXPECT_FALSE(RenderCommands::CanRead());
    EXPECT_TRUE(RenderCommands::HasNoPendingFrames());
    // No other thread publishes here, so the wait can only end by giving up, and false is how it
    // says so.
    EXPECT_FALSE(RenderCommands::WaitCanRead(1));
}

TEST_F(RenderCommandsTest, ThreeRecordedFramesFillTheRing)
{
    // The write slot is the write count modulo the three slots, so it runs 0, 1, 2 here. No frame
    // is released inside the loop, and the ring fills on the third pass.
    for (uint32_t frame = 0; frame < 3; ++frame)
    {
        EXPECT_TRUE(RenderCommands::CanWrite());
        EXPECT_EQ(RenderCommands::GetWriteSlot(), frame);
        RenderCommands::FinishWrite();
        EXPECT_TRUE(RenderCommands::CanRead());
        EXPECT_FALSE(RenderCommands::HasNoPendingFrames());
    }
    // Three frames written and none read put both slots at 0, the same as in an empty ring. The
    // slots alone cannot tell full from empty; the two counters can.
    EXPECT_FALSE(RenderCommands::CanWrite());
    EXPECT_EQ(RenderCommands::GetWriteSlot(), 0u);
    EXPECT_EQ(RenderCommands::GetReadSlot(), 0u);

    // Releasing one frame makes the counts 3 written and 1 read, so slot 0 is free for writing
    // while slots 1 and 2 still wait to be read.
    RenderCommands::FinishRead(false);
    EXPECT_TRUE(RenderCommands::CanWrite());
    EXPECT_EQ(RenderCommands::GetReadSlot(), 1u);
    RenderCommands::WaitCanWrite(1);
    EXPECT_TRUE(RenderCommands::WaitCanRead(1));
}

TEST_F(RenderCommandsTest, ExitReadPastWriteLeavesTheRingFree)
{
    // The render thread's last FinishRead passes WRITE by one; compared as unsigned numbers the
    // difference would wrap and the main thread would wait for a slot forever.
    Cycle(4);
    // Passing true switches off the READ <= WRITE check for this call. The counts go from 4 and 4
    // to 5 read and 4 written, so written minus read is -1 and must still count as nothing
    // pending.
    RenderCommands::FinishRead(true);
    EXPECT_EQ(RenderCommands::GetReadCount(), RenderCommands::GetWriteCount() + 1);
    EXPECT_TRUE(RenderCommands::CanWrite());
    EXPECT_TRUE(RenderCommands::HasNoPendingFrames());
    EXPECT_FALSE(RenderCommands::CanRead());
    // This wait takes no limit. On a single thread nothing could free a slot later, so a wrong
    // answer would show up as a hang and not as a failed expectation.
    RenderCommands::WaitUntilCanWrite();
}

TEST_F(RenderCommandsTest, ReadingMoreThanWasWrittenIsReported)
{
    test::AssertRecorder recorder;
    // On a fresh ring this would take the read count to 1 with the write count at 0. One bad call
    // gives exactly one report.
    RenderCommands::FinishRead(false);
    EXPECT_TRUE(recorder.Saw("duringExit || READ <= WRITE"));
    EXPECT_EQ(recorder.Count(), 1u);
}

// The index keeps its value in the low bits and the kind sits above it: 0xF000005 is 15 shifted
// left by 24, plus 5. A change to the packing or to the value of DrawMovie stops the build here.
static_assert(PackRenderCommandOrder(RenderCommandKind::DrawMovie, 5) == 0xF000005u);

TEST_F(RenderCommandsTest, OrderEntriesDecodeToTheRecordedKindAndIndex)
{
    RenderParams params;
    params.SetFloat(HashGuid("u_Alpha"), 0.5f);
    const Matrix4 transform = Matrix4::Translation(1.0f, 2.0f, 3.0f);
    RenderTarget2D colour;
    RenderTarget2D second;
    RenderTarget2D depth;
    Bink::Movie movie;
    TextDrawable text;
    text.mText = "Hello";
    text.mScale = 2.0f;

    ASSERT_NE(RenderCommands::AddBegin(5, 1, 1, 14, params, transform), nullptr);
    // 7 and 9 are Drawable indices stored inside the records. The order entries carry the position
    // in the Draw list instead, so these two calls must give indices 0 and 1.
    RenderCommands::AddDraw(7);
    RenderCommands::AddDraw(9);
    RenderCommands::AddClear(Color(0xFF102030u), true, true, false);
    RenderCommands::AddSetRenderTarget(&colour, &second, &depth);
    // A nonzero result means the command was recorded. The overflow test below gets 0 from the
    // same call when the order list is full.
    EXPECT_EQ(RenderCommands::AddDraw3D(3, 4, 2, 6, HashGuid("model"), false, true, false), 1u);
    EXPECT_EQ(RenderCommands::AddResetResourceData3D(HashGuid("Granny3D"), HashGuid("u_bones")), 1u);
    ASSERT_NE(RenderCommands::AddDrawMovie(11, &movie), nullptr);
    RenderCommands::AddDrawString(text);
    RenderCommands::AddSetCameraPosition(Vector2(4.0f, 5.0f), 2.0f);
    RenderCommands::AddMarkZPass(true);
    RenderCommands::AddEnd();
    RenderCommands::FinishWrite();

    // Each kind counts its own records from 0, so only the second Draw has index 1. The order list
    // alone preserves the sequence across kinds.
    const std::vector<std::pair<RenderCommandKind, uint32_t>> expected = {
        {RenderCommandKind::Begin, 0},          {RenderCommandKind::Draw, 0},
        {RenderCommandKind::Draw, 1},           {RenderCommandKind::Clear, 0},
        {RenderCommandKind::SetRenderTarget, 0}, {RenderCommandKind::Draw3D, 0},
        {RenderCommandKind::ResetResourceData3D, 0}, {RenderCommandKind::DrawMovie, 0},
        {RenderCommandKind::DrawString, 0},     {RenderCommandKind::SetCameraPosition, 0},
        {RenderCommandKind::MarkZPass, 0},      {RenderCommandKind::End, 0},
    };
    // This has to be an ASSERT: with fewer entries than expected, the loop below would read past
    // the recorded ones.
    ASSERT_EQ(RenderCommands::GetReadOrderCount(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i)
    {
        const uint32_t entry = RenderCommands::GetReadOrder(i);
        EXPECT_EQ(GetOrderKind(entry), expected[i].first) << "entry " << i;
        EXPECT_EQ(GetOrderIndex(entry), expected[i].second) << "entry " << i;
    }

    const RenderCommandBegin* begin = RenderCommands::GetReadCommand<RenderCommandBegin>(0);
    EXPECT_EQ(begin->mEffect, 14);
    // Nine bytes is the full encoded size of the single float parameter set above, so a change to
    // the parameter encoding shows up here.
    EXPECT_EQ(begin->mParams.mNumBytes, 9u);
    EXPECT_EQ(begin->mTransform, transform);
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandDraw>(1)->mDrawableIndex, 9u);
    // Only two Draws were recorded, so index 2 is one past the end. The lookup answers with null,
    // and callers can test for that.
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandDraw>(2), nullptr);
    const RenderCommandSetRenderTarget* targets = RenderCommands::GetReadCommand<RenderCommandSetRenderTarget>(0);
    // The record holds the addresses of the caller's targets, so the targets have to outlive the
    // replay of the frame.
    EXPECT_EQ(targets->mColorTarget, &colour);
    EXPECT_EQ(targets->mSecondTarget, &second);
    EXPECT_EQ(targets->mDepthTarget, &depth);
    const RenderCommandDraw3D* model = RenderCommands::GetReadCommand<RenderCommandDraw3D>(0);
    EXPECT_EQ(model->mModelId, HashGuid("model"));
    // Only the second of the three flags was passed as true. Checking one true and one false flag
    // catches arguments that change places on the way into the record.
    EXPECT_TRUE(model->mShadowCast);
    EXPECT_FALSE(model->mShadowPass);
    const RenderCommandDrawMovie* drawMovie = RenderCommands::GetReadCommand<RenderCommandDrawMovie>(0);
    EXPECT_EQ(drawMovie->mMovie, &movie);
    EXPECT_FALSE(drawMovie->mGotoStarted) << "a movie without a handle queues no decode";
    const RenderCommandDrawString* drawString = RenderCommands::GetReadCommand<RenderCommandDrawString>(0);
    // The string is read from the record's own mText, while the remaining text settings, such as
    // the scale, are read from mDrawable.
    EXPECT_EQ(drawString->mText, "Hello");
    EXPECT_EQ(drawString->mDrawable.mScale, 2.0f);
}

TEST_F(RenderCommandsTest, TheTwoDraw2DFormsKeepTheirDestinationAndANullTextureIsDropped)
{
    Texture2D texture;
    // The returned pointer leads into the record itself. The caller can fill in the extra vertex
    // data after the add and before the frame is published: the 7 written below is read back from
    // the record.
    Vector4* extra = RenderCommands::AddDraw2D(&texture, Rectangle(1, 2, 3, 4), Color(0xFFFFFFFFu), Rectangle(0, 0, -1, -1));
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(*extra, Vector4());
    extra->x = 7.0f;
    RenderCommands::AddDraw2D(&texture, RectangleF(0.5f, 0.5f, 2.0f, 2.0f), Color(0xFFFFFFFFu), Rectangle(0, 0, 1, 1));
    {
        test::AssertRecorder asserts;
        EXPECT_EQ(RenderCommands::AddDraw2D(nullptr, Rectangle(), Color(), Rectangle()), nullptr);
        EXPECT_TRUE(asserts.Saw("texture != nullptr"));
    }
    RenderCommands::FinishWrite();
    // Three calls were made but only two entries exist: the null texture was refused before
    // anything reached the order list.
    ASSERT_EQ(RenderCommands::GetReadOrderCount(), 2u);
    const RenderCommandDraw2D* whole = RenderCommands::GetReadCommand<RenderCommandDraw2D>(0);
    EXPECT_EQ(whole->mDestination, Rectangle(1, 2, 3, 4));
    // The whole-number form leaves the float rectangle at a size of -1 by -1, which no real
    // destination has, so the two forms can be told apart in the record.
    EXPECT_EQ(whole->mDestinationF, RectangleF(0.0f, 0.0f, -1.0f, -1.0f));
    EXPECT_EQ(whole->mVertexExtra.x, 7.0f);
    EXPECT_EQ(RenderCommands::GetReadCommand<RenderCommandDraw2D>(1)->mDestinationF, RectangleF(0.5f, 0.5f, 2.0f, 2.0f));
}

TEST_F(RenderCommandsTest, FullListsReportAndAddNothing)
{
    // Eight Begins fit; the ninth is reported and leaves no order entry behind.
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(RenderCommands::AddBegin(0, 0, 0, 0, RenderParams(), Matrix4()), nullptr);
    {
        // The inner scope keeps this recorder and the log capture to the one overflowing call. The
        // same message must reach both the assert handler and the error log.
        test::AssertRecorder asserts;
        LogCapture errors(kLogError);
        EXPECT_EQ(RenderCommands::AddBegin(0, 0, 0, 0, RenderParams(), Matrix4()), nullptr);
        EXPECT_TRUE(asserts.Saw("CmdList<RenderCommandBegin> ran out of Cmds (max 8)!"));
        EXPECT_TRUE(errors.Contains("CmdList<RenderCommandBegin> ran out of Cmds (max 8)!"));
    }
    RenderCommands::FinishWrite();
    EXPECT_EQ(RenderCommands::GetReadOrderCount(), 8u);
    EXPECT_EQ(RenderCommands::GetReadCommandCount<RenderCommandBegin>(), 8u);
    // The slot is emptied without replaying its eight Begins, and FinishRead then releases it. The
    // second half of the test records into the next slot.
    RenderCommands::DiscardReadSlot();
    RenderCommands::FinishRead(false);

    // The order list (64) fills from many kinds: past half of it each entry reports a very large
    // frame; once full, the command is dropped with its record.
    test::AssertRecorder asserts;
    const uint32_t kinds = 8;
    // Eight rounds of eight different kinds make exactly 64 entries. Spreading them over many
    // kinds keeps each record list at eight or fewer, so the order list is the one that fills
    // first.
    for (uint32_t i = 0; i < 8; ++i)
    {
        RenderCommands::AddEnd();
        RenderCommands::AddDraw(1);
        RenderCommands::AddResetAmbientLight();
        RenderCommands::AddSetAmbientLight();
        RenderCommands::AddSetViewport(Rectangle());
        RenderCommands::AddSetScissor(Rectangle());
        RenderCommands::AddMarkZPass(i % 2 == 0);
        RenderCommands::AddClear(Color(), true, false, false);
    }
    // The check sees the count before the new entry goes in. Counts 0 to 31 pass and counts 32 to
    // 63 report, which gives 32 reports for 64 entries.
    EXPECT_EQ(asserts.Count(), 64u - 32u);
    EXPECT_TRUE(asserts.Saw("cmds.Count < (uint32_t)kLargeCmdSize"));
    // Clearing the earlier reports means that a message seen from here on can only come from the
    // calls that follow.
    asserts.Clear();
    // Neither of these kinds was used in the loop, so their own lists still have room. What
    // refuses them is the full order list, and each call signals it in its own way, null or 0.
    EXPECT_EQ(RenderCommands::AddSetCameraPosition(Vector2(), 1.0f), nullptr);
    EXPECT_EQ(RenderCommands::AddDraw3D(1, 0, 1, 0, HashGuid(), false, false, false), 0u);
    EXPECT_TRUE(asserts.Saw("CmdList<uint32_t> ran out of Cmds (max 64)!"));
    RenderCommands::FinishWrite();
    EXPECT_EQ(RenderCommands::GetReadOrderCount(), 8u * kinds);
    // A count of zero shows that the refused commands left no record behind that no order entry
    // points to.
    EXPECT_EQ(RenderCommands::GetReadCommandCount<RenderCommandSetCameraPosition>(), 0u);
    EXPECT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDraw3D>(), 0u);

    // Parameter blocks: four per slot.
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(RenderCommands::NewRenderParams(), nullptr);
    asserts.Clear();
    EXPECT_EQ(RenderCommands::NewRenderParams(), nullptr);
    EXPECT_TRUE(asserts.Saw("CmdList<RenderParams> ran out of Cmds (max 4)!"));
}

TEST_F(RenderCommandsTest, DrawableRangeChecksReport)
{
    // A fresh record is all zero bytes, which differs from a default Drawable: mParallax is 0 in
    // the first and 1 in the second. Code that fills a record should therefore assign Drawable()
    // first and then set its fields.
    Drawable* first = RenderCommands::GetDrawable(1);
    EXPECT_EQ(first->mParallax, 0.0f) << "the arrays start zero-filled";
    *first = Drawable();
    EXPECT_EQ(first->mParallax, 1.0f);
    EXPECT_EQ(first->mMeshType, RenderMeshType::Vertical);

    // The accessors return different record types, so each lambda casts to void*. The lambdas
    // capture nothing, which lets them convert to a plain function pointer.
    struct Case
    {
        const char* mName;
        void* (*mAccess)();
        const char* mMessage;
    };
    // Both ends are refused: index 0 and the index equal to the array size. The highest index that
    // can pass is thus 15 for a Drawable and 7 for a DrawableExt.
    const Case cases[] = {
        {"write 0", [] { return static_cast<void*>(RenderCommands::GetDrawable(0)); },
         "Drawable index 0 out of range. Valid range: 1 - 16 "},
        {"write 16", [] { return static_cast<void*>(RenderCommands::GetDrawable(16)); },
         "Drawable index 16 out of range. Valid range: 1 - 16 "},
        {"read 0", [] { return static_cast<void*>(RenderCommands::GetReadDrawable(0)); },
         "Drawable index 0 out of range. Valid range: 1 - 16 "},
        {"ext 8", [] { return static_cast<void*>(RenderCommands::GetDrawableExt(8)); },
         "DrawableExt index 8 out of range. Valid range: 1 - 8 "},
        {"read ext 0", [] { return static_cast<void*>(RenderCommands::GetReadDrawableExt(0)); },
         "DrawableExt index 0 out of range. Valid range: 1 - 8 "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        test::AssertRecorder asserts;
        void* record = c.mAccess();
        EXPECT_NE(record, nullptr) << "a bad index lands on a scratch record";
        // The scratch record must not be a real one such as record 1, or a write through a bad
        // index would damage another draw.
        EXPECT_NE(record, first);
        EXPECT_EQ(asserts.Count(), 1u);
        EXPECT_TRUE(asserts.Saw(c.mMessage));
    }

    test::AssertRecorder asserts;
    // Each count is one over its array size. Both are reported and then cut to 16 and 8, so code
    // that walks the arrays by count stays inside them.
    RenderCommands::SetDrawableCount(17);
    RenderCommands::SetDrawableExtCount(9);
    EXPECT_TRUE(asserts.Saw("Drawable count is over max 16"));
    EXPECT_TRUE(asserts.Saw("DrawableExt count is over max 8"));
    RenderCommands::FinishWrite();
    EXPECT_EQ(RenderCommands::GetDrawableCount(), 16u) << "stored as the array size";
    EXPECT_EQ(RenderCommands::GetDrawableExtCount(), 8u);
}

TEST_F(RenderCommandsTest, ReplayEmptiesTheWholeSlotAndHandsDisposalsToTheFinalLists)
{
    // The count covers the whole process, so the test compares with this starting value and does
    // not assume zero.
    const size_t liveMovies = Bink::GetLiveMovieCount();
    EXPECT_EQ(RenderCommands::GetFrameAmbientLight(), (Vector4{1.0f, 1.0f, 1.0f, 0.0f}));

    Drawable* drawable = RenderCommands::GetDrawable(2);
    *drawable = Drawable();
    drawable->mDepth = 5.0f;
    DrawableExt* ext = RenderCommands::GetDrawableExt(1);
    ext->Reset();
    ext->mPoints = {Vector2(1.0f, 1.0f), Vector2(2.0f, 2.0f)};
    // These three members take different paths through the reset checked below: the points are
    // emptied but keep their storage, the mask alpha returns to 1, and the threshold stays at
    // 0.25.
    ext->mOutlineThreshold = 0.25f;
    ext->mMaskAlpha = 0.5f;
    RenderCommands::AddDraw(2);
    RenderCommands::GetBoneMatrices().push_back(Matrix4::Identity());
    RenderCommands::SetFrameAmbientLight(Vector4{0.5f, 0.25f, 0.125f, 1.0f});
    // The texture is a local variable, so disposing of it must not delete the object itself. The
    // movie is allocated on the heap because its disposal frees it.
    Texture2D texture;
    std::vector<ForgeTexture*> textures = {&texture};
    std::vector<Bink::Movie*> movies = {VEL_NEW(Bink::Movie)};
    std::vector<uint32_t> values = {1, 2};
    RenderCommands::QueueTextureDisposals(textures);
    RenderCommands::QueueMovieDisposals(movies);
    RenderCommands::QueueValueDisposals(values);
    // Queueing takes the accepted entries out of the caller's vector, so the same texture is not
    // queued again with the next frame.
    EXPECT_TRUE(textures.empty());
    // Index 0 is not usable but still counts, so a frame whose highest Drawable index is 2 needs a
    // count of 3. The extension count follows the same rule: 2 for index 1.
    RenderCommands::SetDrawableCount(3);
    RenderCommands::SetDrawableExtCount(2);
    RenderCommands::FinishWrite();

    EXPECT_EQ(RenderCommands::GetFrameAmbientLight(), (Vector4{0.5f, 0.25f, 0.125f, 1.0f}));
    EXPECT_EQ(RenderCommands::GetDrawableCount(), 3u);
    EXPECT_EQ(RenderCommands::GetReadDrawable(2)->mDepth, 5.0f);
    EXPECT_EQ(RenderCommands::GetReadBoneMatrices().size(), 1u);
    {
        // The Draw's Drawable names no texture: its mesh build reports it and the draw is skipped.
        test::AssertRecorder asserts;
        RenderCommands::Run();
        EXPECT_TRUE(asserts.Saw("null texture"));
    }

    // The slot is already empty here, before FinishRead has released it. The main thread therefore
    // never gets a slot that still holds replayed commands.
    EXPECT_EQ(RenderCommands::GetReadOrderCount(), 0u);
    EXPECT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDraw>(), 0u);
    EXPECT_EQ(RenderCommands::GetReadDrawable(2)->mDepth, 0.0f);
    // The reset writes a default Drawable and not zero bytes: the depth drops from 5 to 0, but the
    // parallax becomes 1.
    EXPECT_EQ(RenderCommands::GetReadDrawable(2)->mParallax, 1.0f) << "back to the default record";
    const DrawableExt* resetExt = RenderCommands::GetReadDrawableExt(1);
    EXPECT_TRUE(resetExt->mPoints.empty());
    EXPECT_GE(resetExt->mPoints.capacity(), 2u) << "the point storage is kept";
    EXPECT_EQ(resetExt->mMaskAlpha, 1.0f);
    EXPECT_EQ(resetExt->mOutlineThreshold, 0.25f) << "not part of the reset";
    EXPECT_TRUE(RenderCommands::GetReadBoneMatrices().empty());
    // Replay only moves the queued disposals to the final lists. Nothing is freed until the
    // dispose calls below, which still find the entries after the slot has been released.
    EXPECT_EQ(RenderCommands::GetFinalTextureCount(), 1u);
    EXPECT_EQ(RenderCommands::GetFinalMovieCount(), 1u);
    EXPECT_EQ(RenderCommands::GetFinalValueCount(), 2u);

    RenderCommands::FinishRead(false);
    RenderCommands::FinallyDisposeBinks();
    RenderCommands::DisposeTextures();
    EXPECT_EQ(Bink::GetLiveMovieCount(), liveMovies) << "the queued movie was freed";
    EXPECT_EQ(RenderCommands::GetFinalMovieCount(), 0u);
    EXPECT_EQ(RenderCommands::GetFinalTextureCount(), 0u);
}

TEST_F(RenderCommandsTest, ASlotReleasedWithoutReplayComesBackEmpty)
{
    // A reader may release a frame it did not replay (a frame renderer that only inspects it); the
    // fourth frame lands in the first one's slot and must hold only its own commands.
    for (int frame = 0; frame < 4; ++frame)
    {
        // Frame 3 uses slot 3 modulo 3, which is slot 0 again. Any leftovers from frame 0 would
        // make the counts below 2 instead of 1.
        SCOPED_TRACE(frame);
        RenderCommands::AddDraw3D(1, 0, 1, 0, HashGuid("Figure"), false, false, false);
        RenderCommands::GetBoneMatrices().push_back(Matrix4::Identity());
        RenderCommands::SetDrawableCount(2);
        RenderCommands::FinishWrite();
        EXPECT_EQ(RenderCommands::GetReadCommandCount<RenderCommandDraw3D>(), 1u);
        EXPECT_EQ(RenderCommands::GetReadOrderCount(), 1u);
        EXPECT_EQ(RenderCommands::GetReadBoneMatrices().size(), 1u);
        RenderCommands::FinishRead(false);
    }
}

TEST_F(RenderCommandsTest, FullDisposalListsTakeWhatFitsAndLeaveTheRestWithTheCaller)
{
    // Both lists hold four entries per slot. Six textures leave two over, and five values leave
    // one.
    Texture2D textures[6];
    std::vector<ForgeTexture*> pending;
    for (Texture2D& texture : textures)
        pending.push_back(&texture);
    std::vector<uint32_t> values = {1, 2, 3, 4, 5};
    test::AssertRecorder asserts;
    RenderCommands::QueueTextureDisposals(pending);
    RenderCommands::QueueValueDisposals(values);
    EXPECT_TRUE(asserts.Saw("Texture disposal list is full: 2 of 6 wait for the next frame"));
    // This has to be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0], &textures[4]) << "the first ones went; the rest wait";
    EXPECT_EQ(values, (std::vector<uint32_t>{5}));

    RenderCommands::FinishWrite();
    // Discarding a frame must still hand its disposals on. If they were dropped along with the
    // commands, the four textures would never be disposed of.
    RenderCommands::DiscardReadSlot();
    EXPECT_EQ(RenderCommands::GetFinalTextureCount(), 4u);
    RenderCommands::FinishRead(false);
    RenderCommands::DisposeTextures();
    // The next frame writes to another slot with an empty list, so the two leftovers now fit. A
    // caller only has to offer the same vector again each frame.
    RenderCommands::QueueTextureDisposals(pending);
    EXPECT_TRUE(pending.empty());
}

TEST_F(RenderCommandsTest, MoviesRecordNothingWhileDisabled)
{
    // The option is global, so its value is saved here and restored below. The checks in between
    // are EXPECTs, which do not leave the function early, so the restore is reached even when one
    // fails.
    const bool disabled = ConfigOptions::DisableBinks;
    ConfigOptions::DisableBinks = true;
    Bink::Movie movie;
    EXPECT_EQ(RenderCommands::AddDrawMovie(1, &movie), nullptr);
    // Movies are enabled again so that the next call gets past the option and reaches the null
    // check.
    ConfigOptions::DisableBinks = false;
    {
        test::AssertRecorder asserts;
        EXPECT_EQ(RenderCommands::AddDrawMovie(1, nullptr), nullptr);
        EXPECT_TRUE(asserts.Saw("movie"));
    }
    ConfigOptions::DisableBinks = disabled;
    RenderCommands::FinishWrite();
    EXPECT_EQ(RenderCommands::GetReadOrderCount(), 0u);
}

TEST_F(RenderCommandsTest, NothingCanBeRecordedIntoARingWithoutSlots)
{
    RenderCommands::Exit();
    // With no Initialize after it, the lists have a capacity of zero, so the very first command
    // takes the overflow path and returns null. TearDown then calls Exit on a ring that never
    // received slots, and that has to work too.
    RenderCommands::CreateSyncObjects();
    test::AssertRecorder asserts;
    EXPECT_EQ(RenderCommands::AddClear(Color(), true, false, false), nullptr);
    EXPECT_TRUE(asserts.Saw("CmdList<RenderCommandClear> ran out of Cmds (max 0)!"));
}
}  // namespace
}  // namespace vel
