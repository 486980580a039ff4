// Texture handles over the real slot table: validity, lifetimes across frames of the ring,
// generations and reuse, chain release, running out, mip choice and the limited messages.
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vel
{
namespace
{
// No render thread runs here. The test plays both sides of the ring itself, which makes it exact
// at which point a release takes effect.
class TextureHandlesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RenderCommands::CreateSyncObjects();
        TextureHandleManager::Init();
    }
    void TearDown() override
    {
        TextureHandleManager::Exit();
        RenderCommands::Exit();
    }

    // One frame through the ring as the render thread ends it: recorded, drawn, flushed, read.
    static void RenderFrame()
    {
        // The order matters: FinishWrite hands the recorded frame over, the flush frees what was
        // released during it, and FinishRead then moves on to the next frame. A flush after
        // FinishRead would no longer belong to the frame just drawn.
        RenderCommands::FinishWrite();
        TextureHandleManager::FlushReleases();
        RenderCommands::FinishRead(false);
    }

    // A level of a mip chain whose texture is handed out from its pool.
    TextureHandle MakeLevel(const char* name, float scale)
    {
        auto texture = std::make_unique<Texture2D>();
        // A pool index of 0 or more makes the texture count as handed out; -1 would make the level
        // count as broken. Levels are numbered in the order they are made, so mTextures[1] belongs
        // to the second one.
        texture->mPoolIndex = static_cast<int32_t>(mTextures.size());
        texture->mName = name;
        // The entry takes the inverse of the scale: a level of scale 0.25 is stored with 4.0 in x.
        TextureAtlasEntry entry(Rectangle(0, 0, 4, 4), Vector2(), Vector2(4.0f, 4.0f), Vector2(1.0f / scale, 1.0f),
                                false, AtlasNameSuffix::None, {}, scale < 1.0f, false, false, false);
        mTextures.push_back(std::move(texture));
        // The local pointer is empty after the move, so the address has to be taken from the
        // vector.
        return TextureHandleManager::CreateHandle(mTextures.back().get(), std::move(entry), HashGuid(name));
    }

    // Owns the textures, to which the handles only point. Each is allocated on its own, so its
    // address holds when the vector grows, and all of them live until after TearDown has closed
    // the manager.
    std::vector<std::unique_ptr<Texture2D>> mTextures;
};

TEST_F(TextureHandlesTest, InvalidHandlesResolveToNothing)
{
    Texture2D texture;
    texture.mWidth = 8;
    // Slot 1 has to be in use, so that the value for slot 1 with generation 1 fails by its
    // generation alone.
    TextureHandleManager::CreateHandle(&texture, HashGuid("slot1"));
    // The low 24 bits are the slot and the high 8 the generation. The values are slot 0 in
    // generations 0 and 1, slot 1 with the wrong generation, the first slot past the table, and
    // all bits set.
    const uint32_t values[] = {0u, 0x01000000u, 0x00000000u | 1u << 24 | 1u, TextureHandleManager::kMaxTextureData,
                               0xFFFFFFFFu};
    for (uint32_t value : values)
    {
        const TextureHandle handle(value);
        EXPECT_FALSE(handle.IsValid()) << std::hex << value;
        EXPECT_EQ(handle.GetTexture(), nullptr);
        EXPECT_EQ(handle.GetWidth(), 0);
        EXPECT_EQ(handle.GetHeight(), 0);
        EXPECT_EQ(TextureHandleManager::SelectMip(handle, 1.0f), nullptr);
        TextureHandleManager::ReleaseHandle(handle);
    }
    RenderFrame();
    // Releasing the invalid values must not touch the live handle: slot 1 is still counted after
    // the flush.
    EXPECT_EQ(TextureHandleManager::GetUsedCount(), 1);
}

TEST_F(TextureHandlesTest, AWholeTextureHandleShowsTheTexture)
{
    Texture2D texture;
    texture.mWidth = 8;
    texture.mHeight = 4;
    const TextureHandle handle = TextureHandleManager::CreateHandle(&texture, HashGuid("whole"));
    EXPECT_EQ(handle.mValue, 1u) << "the first handle is slot 1, generation 0";
    EXPECT_EQ(handle.GetTexture(), &texture);
    EXPECT_EQ(handle.GetWidth(), 8);
    EXPECT_EQ(handle.GetHeight(), 4);
    const TextureData* data = TextureHandleManager::Get(handle);
    // Without an entry of its own, the handle gets one built from the texture's size, covering all
    // 8 by 4 pixels at scale 1.
    EXPECT_EQ(data->mAtlasEntry.mRect, Rectangle(0, 0, 8, 4));
    EXPECT_EQ(data->mAtlasEntry.GetMipLevelScale(), 1.0f);
    EXPECT_EQ(data->mName, HashGuid("whole"));
    EXPECT_EQ(TextureHandleManager::GetUsedCount(), 1);

    // An absent entry leaves the slot's default one; an empty name is reported, the handle made.
    test::AssertRecorder asserts;
    const TextureHandle bare = TextureHandleManager::CreateHandle(&texture, nullptr, HashGuid());
    EXPECT_TRUE(asserts.Saw("!name.empty()"));
    EXPECT_TRUE(bare.IsValid());
    // The width comes from the atlas entry, not from the texture: the texture is 8 wide, but the
    // default entry gives 0.
    EXPECT_EQ(bare.GetWidth(), 0);
}

TEST_F(TextureHandlesTest, AReleasedHandleLastsUntilItsFrameIsFlushedAndItsSlotComesBackOneGenerationOn)
{
    Texture2D texture;
    const TextureHandle first = TextureHandleManager::CreateHandle(&texture, HashGuid("first"));
    const TextureHandle second = TextureHandleManager::CreateHandle(&texture, HashGuid("second"));
    TextureHandleManager::ReleaseHandle(first);  // while frame 0 is recorded
    EXPECT_TRUE(first.IsValid()) << "commands of the frame may still use it";
    RenderCommands::FinishWrite();
    TextureHandleManager::ReleaseHandle(second);  // while frame 1 is recorded
    // Only the releases of frame 0 are due here. The second handle was released while frame 1 was
    // recorded, so it stays valid and the count goes from 2 to 1.
    TextureHandleManager::FlushReleases();        // frame 0 has been drawn
    RenderCommands::FinishRead(false);
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(first.GetTexture(), nullptr);
    EXPECT_TRUE(second.IsValid());
    EXPECT_EQ(TextureHandleManager::GetUsedCount(), 1);
    // Frame 1 passes through the ring here, and with it the second handle's release.
    RenderFrame();
    EXPECT_FALSE(second.IsValid());
    EXPECT_EQ(TextureHandleManager::GetUsedCount(), 0);

    // The slot freed last is handed out next, one generation on.
    Texture2D other;
    const TextureHandle reused = TextureHandleManager::CreateHandle(&other, HashGuid("reused"));
    EXPECT_EQ(reused.GetSlot(), second.GetSlot());
    EXPECT_EQ(reused.GetGeneration(), second.GetGeneration() + 1);
    EXPECT_FALSE(second.IsValid());
    EXPECT_EQ(second.GetTexture(), nullptr);
    EXPECT_EQ(reused.GetTexture(), &other) << "the slot's new texture, not the one it held before";
    // The free list is last in, first out: slot 2 was freed last and is already reused, so slot 1
    // comes next.
    EXPECT_EQ(TextureHandleManager::CreateHandle(&texture, HashGuid("next")).GetSlot(), first.GetSlot());
}

TEST_F(TextureHandlesTest, AHandleReleasedTwiceIsFreedOnce)
{
    Texture2D texture;
    const TextureHandle twiceInAFrame = TextureHandleManager::CreateHandle(&texture, HashGuid("a"));
    const TextureHandle inTwoFrames = TextureHandleManager::CreateHandle(&texture, HashGuid("b"));
    // Keeps slot 3 in use, so the count must end at 1 and the first untouched slot is 4.
    TextureHandleManager::CreateHandle(&texture, HashGuid("kept"));
    TextureHandleManager::ReleaseHandle(twiceInAFrame);
    TextureHandleManager::ReleaseHandle(twiceInAFrame);
    TextureHandleManager::ReleaseHandle(inTwoFrames);
    RenderCommands::FinishWrite();
    // The handle is now released in frame 0 and again in frame 1, since frame 0 has not been
    // flushed and the handle is still valid.
    TextureHandleManager::ReleaseHandle(inTwoFrames);
    // Frame 0 is finished without a flush on purpose. Its releases stay pending while the flush of
    // frame 1 frees the same handle first.
    RenderCommands::FinishRead(false);
    RenderCommands::FinishWrite();
    TextureHandleManager::FlushReleases();
    RenderCommands::FinishRead(false);
    // Two more frames bring the ring round to the releases left over from frame 0. By then one of
    // their handles has already been freed, and it must not be freed again.
    RenderFrame();
    RenderFrame();
    EXPECT_EQ(TextureHandleManager::GetUsedCount(), 1);
    // Each freed slot is on the free list once: two new handles, two different slots.
    const TextureHandle x = TextureHandleManager::CreateHandle(&texture, HashGuid("x"));
    // A slot that was on the free list twice would be given to both x and y.
    const TextureHandle y = TextureHandleManager::CreateHandle(&texture, HashGuid("y"));
    const TextureHandle z = TextureHandleManager::CreateHandle(&texture, HashGuid("z"));
    EXPECT_NE(x.GetSlot(), y.GetSlot());
    EXPECT_EQ(z.GetSlot(), 4u) << "then the untouched slots";
}

TEST_F(TextureHandlesTest, TheEightBitGenerationWrapsAfter256Reuses)
{
    Texture2D texture;
    const TextureHandle original = TextureHandleManager::CreateHandle(&texture, HashGuid("old"));
    TextureHandle current = original;
    // Each pass frees the same slot and takes it again one generation on: pass 0 gives generation
    // 1, pass 254 gives 255, and pass 255 wraps to 0, the generation of the original handle.
    for (int reuse = 0; reuse < 256; ++reuse)
    {
        TextureHandleManager::ReleaseHandle(current);
        RenderFrame();
        // The last pass is left out because the generation returns to the original's value in it.
        if (reuse < 255)
        {
            EXPECT_FALSE(original.IsValid()) << reuse;
        }
        current = TextureHandleManager::CreateHandle(&texture, HashGuid("new"));
    }
    EXPECT_EQ(current, original);
    EXPECT_TRUE(original.IsValid()) << "a handle kept that long names the newer texture";
}

TEST_F(TextureHandlesTest, ReleasingAChainHeadReleasesEveryLevelLowestFirst)
{
    const TextureHandle head = MakeLevel("head", 1.0f);
    const TextureHandle half = MakeLevel("half", 0.5f);
    const TextureHandle quarter = MakeLevel("quarter", 0.25f);
    TextureHandleManager::Get(head)->SetNextMip(half);
    TextureHandleManager::Get(half)->SetNextMip(quarter);
    // Only the head is released; the two lower levels have to follow through their links.
    TextureHandleManager::ReleaseHandle(head);
    RenderFrame();
    EXPECT_FALSE(head.IsValid());
    EXPECT_FALSE(half.IsValid());
    EXPECT_FALSE(quarter.IsValid());
    EXPECT_EQ(TextureHandleManager::GetUsedCount(), 0);
    // Freed lowest first, so the head's slot is the first handed out again.
    Texture2D texture;
    // The slots come back in the reverse of the order they were freed in: quarter, half and head
    // were freed, so head, half and quarter are handed out.
    EXPECT_EQ(TextureHandleManager::CreateHandle(&texture, HashGuid("1")).GetSlot(), head.GetSlot());
    EXPECT_EQ(TextureHandleManager::CreateHandle(&texture, HashGuid("2")).GetSlot(), half.GetSlot());
    EXPECT_EQ(TextureHandleManager::CreateHandle(&texture, HashGuid("3")).GetSlot(), quarter.GetSlot());
}

TEST_F(TextureHandlesTest, TheTableRunsOutAfterItsLastSlot)
{
    Texture2D texture;
    const HashGuid name("many");
    // Slot 0 is never handed out, so the table holds kMaxTextureData - 1 handles and i equals the
    // slot expected in each pass.
    for (uint32_t i = 1; i < TextureHandleManager::kMaxTextureData; ++i)
        ASSERT_TRUE(TextureHandleManager::CreateHandle(&texture, name).IsValid()) << i;
    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    const TextureHandle none = TextureHandleManager::CreateHandle(&texture, name);
    EXPECT_FALSE(none.IsValid());
    // Failure is told by a handle to slot 0, which never resolves, so callers can test it with
    // IsValid.
    EXPECT_EQ(none.GetSlot(), 0u);
    EXPECT_TRUE(errors.Contains("Ran out of Texture Data"));
    EXPECT_TRUE(asserts.Saw("Ran out of Texture Data"));
    EXPECT_EQ(TextureHandleManager::GetUsedCount(), static_cast<int32_t>(TextureHandleManager::kMaxTextureData - 1));

    // After Exit nothing is valid and nothing can be made until Init.
    TextureHandleManager::Exit();
    // Value 1 named a live slot until Exit, so this fails only because the table is gone.
    EXPECT_FALSE(TextureHandle(1).IsValid());
    EXPECT_FALSE(TextureHandleManager::CreateHandle(&texture, name).IsValid());
    TextureHandleManager::Init();
    // Init starts the table over, generations included: the first handle is slot 1, generation 0
    // again. It also leaves TearDown a running manager to close.
    EXPECT_EQ(TextureHandleManager::CreateHandle(&texture, name).mValue, 1u);
}

TEST_F(TextureHandlesTest, SelectMipTakesTheSmallestLevelLargeEnoughOrOneJustSmaller)
{
    const TextureHandle head = MakeLevel("head", 1.0f);
    // This has to run before the links are set: a level without a next one is the answer however
    // small the requested scale is.
    EXPECT_EQ(TextureHandleManager::SelectMip(head, 0.1f), TextureHandleManager::Get(head)) << "no chain";
    const TextureHandle half = MakeLevel("half", 0.5f);
    const TextureHandle quarter = MakeLevel("quarter", 0.25f);
    TextureHandleManager::Get(head)->SetNextMip(half);
    TextureHandleManager::Get(half)->SetNextMip(quarter);
    struct Case
    {
        float mScale;
        TextureHandle mLevel;
    };
    // A level slightly below the request is accepted: 0.5 serves 0.55 and 0.25 serves 0.26. For
    // 0.7 the half level is too small, so the head is taken. Requests outside the chain get its
    // nearest end: 2.0 the head, 0.1 the quarter.
    const Case cases[] = {{2.0f, head}, {1.0f, head}, {0.7f, head}, {0.55f, half},
                          {0.5f, half},  {0.26f, quarter}, {0.1f, quarter}};
    for (const Case& c : cases)
        EXPECT_EQ(TextureHandleManager::SelectMip(head, c.mScale), TextureHandleManager::Get(c.mLevel)) << c.mScale;
}

TEST_F(TextureHandlesTest, BrokenChainsAreReportedByLimitedMessages)
{
    const TextureHandle head = MakeLevel("head", 1.0f);
    const TextureHandle half = MakeLevel("half", 0.5f);
    TextureHandleManager::Get(head)->SetNextMip(half);
    // The handle of the half level stays valid; only its texture now counts as not handed out.
    mTextures[1]->mPoolIndex = -1;
    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    // The count may already be above zero when this test starts, so the checks compare with its
    // value here.
    const int32_t before = TextureHandleManager::GetAssertPrints();
    // The two calls fail differently. A broken level below the head ends the search at the head,
    // while a broken starting level leaves nothing to return.
    EXPECT_EQ(TextureHandleManager::SelectMip(head, 0.1f), TextureHandleManager::Get(head));
    EXPECT_EQ(TextureHandleManager::SelectMip(half, 1.0f), nullptr);
    EXPECT_EQ(TextureHandleManager::GetAssertPrints(), before + 2);
    // Past the limit the messages are counted but not shown, so their texts can be checked only
    // below it.
    if (before + 1 <= TextureHandleManager::kMaxAssertPrints)
    {
        EXPECT_TRUE(errors.Contains("mipChain texture not set or invalid for texture head"));
        EXPECT_TRUE(asserts.Saw("texture atlas entry half does not have a underlying texture."));
    }

    // Once 1001 have been shown, the rest are only counted.
    while (TextureHandleManager::GetAssertPrints() <= TextureHandleManager::kMaxAssertPrints)
        TextureHandleManager::SelectMip(half, 1.0f);
    // Drops the messages shown so far, so that a count of 0 speaks for the next call alone.
    asserts.Clear();
    const int32_t counted = TextureHandleManager::GetAssertPrints();
    EXPECT_EQ(TextureHandleManager::SelectMip(half, 1.0f), nullptr);
    EXPECT_EQ(asserts.Count(), 0u);
    EXPECT_EQ(TextureHandleManager::GetAssertPrints(), counted + 1);

    // A lower level that is not smaller is reported every time, unlimited.
    mTextures[1]->mPoolIndex = 1;
    const TextureHandle same = MakeLevel("same", 1.0f);
    // An inverse scale of 1 gives the half level a scale of 1.0, equal to the head's, which is
    // enough for the report: a lower level has to be strictly smaller.
    TextureHandleManager::Get(half)->mAtlasEntry.mInvScale[0] = 1.0f;
    TextureHandleManager::Get(half)->SetNextMip(same);
    TextureHandleManager::SelectMip(head, 0.1f);
    EXPECT_TRUE(asserts.Saw("Lower mip level is larger for 'head', currentMipLevelScale = 1.000000, "
                            "nextMipLevelScale = 1.000000"));
}

TEST_F(TextureHandlesTest, SortMipChainOrdersTheLevelsBelowTheHeadAndChecksEveryLink)
{
    const TextureHandle head = MakeLevel("head", 1.0f);
    const TextureHandle quarter = MakeLevel("quarter", 0.25f);
    const TextureHandle eighth = MakeLevel("eighth", 0.125f);
    const TextureHandle half = MakeLevel("half", 0.5f);
    TextureData& top = *TextureHandleManager::Get(head);
    // The chain starts out of order below the head, with scales 0.25, 0.125 and 0.5. Sorting has
    // to give 0.5, 0.25 and 0.125.
    top.SetNextMip(quarter);
    TextureHandleManager::Get(quarter)->SetNextMip(eighth);
    TextureHandleManager::Get(eighth)->SetNextMip(half);
    TextureHandleManager::SortMipChain(top);
    EXPECT_EQ(top.mNextMip, half);
    EXPECT_EQ(TextureHandleManager::Get(half)->mNextMip, quarter);
    EXPECT_EQ(TextureHandleManager::Get(quarter)->mNextMip, eighth);
    // The smallest level must end the chain. Its old link to the half level would otherwise turn
    // the chain into a loop.
    EXPECT_FALSE(TextureHandleManager::Get(eighth)->mNextMip.IsValid());

    // A level as large as the head is ordered right below it, and that link is reported.
    const TextureHandle big = MakeLevel("big", 1.0f);
    // Appended at the tail, so the sort has to carry it past three levels to its place below the
    // head.
    TextureHandleManager::Get(eighth)->SetNextMip(big);
    test::AssertRecorder asserts;
    TextureHandleManager::SortMipChain(top);
    EXPECT_TRUE(asserts.Saw("Mip chain not created correctly for head, currentMipLevelScale = 1.000000, "
                            "nextMipLevelScale = 1.000000"));
}

TEST_F(TextureHandlesTest, SlotRecordOperationsReportMisuse)
{
    Texture2D texture;
    Texture2D other;
    const TextureHandle handle = TextureHandleManager::CreateHandle(nullptr, nullptr, HashGuid("late"));
    TextureData& data = *TextureHandleManager::Get(handle);
    // The handle was made without a texture, so this first assignment is allowed and raises
    // nothing.
    data.SetTexture(&texture);
    EXPECT_EQ(handle.GetTexture(), &texture);

    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    data.SetTexture(&other);
    EXPECT_TRUE(asserts.Saw("!mTexturePtr && texture"));
    EXPECT_TRUE(errors.Contains("Valid Tetxure2D should not be overwritten"));
    ForgeTexture untyped;
    // A second record is needed: the first already has a texture, and assigning to it would fail
    // for that reason before the type matters.
    TextureData& fresh = *TextureHandleManager::Get(TextureHandleManager::CreateHandle(nullptr, nullptr, HashGuid("u")));
    fresh.SetTexture(&untyped);
    EXPECT_TRUE(asserts.Saw("texture->mTextureType != ForgeTextureType::TEXTURE_MAX"));

    asserts.Clear();
    data.SetSibling(TextureHandle());
    // The value is slot 1 with generation 5. Slot 1 is in use at generation 0, so the handle is
    // stale.
    data.SetNextMip(TextureHandle(0x05000001u));
    EXPECT_TRUE(asserts.Saw("sibling.IsValid() && !mSibling.IsValid()"));
    EXPECT_TRUE(asserts.Saw("mip.IsValid()"));
    // A record can take a sibling only if its entry has the flag and it has no valid sibling yet.
    // Here the flag is missing.
    EXPECT_FALSE(data.CanTakeSibling());
    data.mAtlasEntry.mFlags = TextureAtlasEntry::kFlagCanTakeSibling;
    data.mSibling = TextureHandle();
    EXPECT_TRUE(data.CanTakeSibling());
    // Any valid handle will do as a sibling, so the record's own is used. Once it is set, the flag
    // alone is no longer enough.
    data.SetSibling(handle);
    EXPECT_FALSE(data.CanTakeSibling());
}
}  // namespace
}  // namespace vel
