// Atlas records meeting what is already registered under their names: siblings that still wait
// for their own, a hot-loaded texture and a plain texture of the same name.
#include "Code/Helpers/GameAssetManager.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/PackageFixtures.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SurfaceFormat.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr uint8_t kSiblingFlag = 1;

// Packages of one atlas each.
class AtlasRecordsTest : public test::PackageDirectoryTest
{
protected:
    void TearDown() override
    {
        ConfigOptions::AutoHotLoad = false;
        PackageDirectoryTest::TearDown();
    }

    void Load(const std::string& package, const test::PackageBytes& records)
    {
        Write(package, test::PackageFile(records, test::Packing::Raw));
        mAssets.LoadPackage(HashGuid::InternString(package), 1);
    }

    void LoadAtlas(const std::string& package, const std::vector<test::AtlasEntryFixture>& entries)
    {
        test::PackageBytes records;
        test::Atlas(records, entries, "Atlases/" + package, 16, 16);
        Load(package, records);
    }

    const TextureData* SlotOf(const char* name) const
    {
        return TextureHandleManager::Get(mAssets.FindTextureHandle(HashGuid::InternString(name)));
    }
    TextureHandle HandleOf(const char* name) const { return mAssets.FindTextureHandle(HashGuid::InternString(name)); }
};

// A texture is linked to its "_mask" only once the mask has the sibling it asks for itself; until
// then both wait, and a later package settles them.
TEST_F(AtlasRecordsTest, ASiblingStillWaitingForItsOwnIsNotLinkedUntilItHasIt)
{
    LoadAtlas("Ui", {{"Ui/Button", {0, 0, 4, 4}, kSiblingFlag}, {"Ui/Button_mask", {4, 0, 4, 4}, kSiblingFlag}});
    ASSERT_NE(SlotOf("Ui/Button"), nullptr);
    ASSERT_NE(SlotOf("Ui/Button_mask"), nullptr);
    EXPECT_FALSE(SlotOf("Ui/Button")->mSibling.IsValid()) << "its mask still waits for Ui/Button_mask_mask";
    EXPECT_FALSE(SlotOf("Ui/Button_mask")->mSibling.IsValid());

    LoadAtlas("UiMasks", {{"Ui/Button_mask_mask", {0, 0, 4, 4}}});
    EXPECT_EQ(SlotOf("Ui/Button_mask")->mSibling, HandleOf("Ui/Button_mask_mask"));
    LoadAtlas("Later", {{"Later/Frame", {0, 0, 4, 4}}});
    EXPECT_EQ(SlotOf("Ui/Button")->mSibling, HandleOf("Ui/Button_mask"));
}

// A published hot-loaded texture keeps its name: the package's entry of that name becomes a level
// below it, owned by no atlas, and drawing the name at any scale raises nothing.
TEST_F(AtlasRecordsTest, APackageEntryGoesBelowAPublishedHotLoadedTexture)
{
    ConfigOptions::AutoHotLoad = true;
    constexpr int32_t kEdge = 4;
    constexpr uint32_t kBytes = kEdge * kEdge * 4;
    auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(kBytes));
    std::memset(pixels, 0x7F, kBytes);
    const TextureHandle live =
        mAssets.CreateTextureFromPixels(kEdge, kEdge, SurfaceFormat::Color, pixels, kBytes, "Hero/Idle", 1);
    ASSERT_TRUE(live.IsValid());
    mAssets.UpdateHotload();
    ASSERT_EQ(HandleOf("Hero/Idle"), live);

    test::AssertRecorder asserts;
    LoadAtlas("Hero", {{"Hero/Idle", {0, 0, 8, 8}}, {"Hero/Walk", {8, 0, 8, 8}}});
    EXPECT_EQ(HandleOf("Hero/Idle"), live) << "the hot-loaded texture stays the head";
    const TextureData* head = SlotOf("Hero/Idle");
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->IsLiveTexture());
    const TextureData* below = TextureHandleManager::Get(head->mNextMip);
    ASSERT_NE(below, nullptr) << "the package's entry is a level below it";
    EXPECT_FALSE(below->IsLiveTexture());
    EXPECT_EQ(below->mAtlasEntry.mRect, Rectangle(0, 0, 8, 8));
    EXPECT_NE(below->mTexturePtr, nullptr);
    EXPECT_FALSE(mAssets.HasAtlasOwner(HashGuid::InternString("Hero/Idle")));
    EXPECT_TRUE(mAssets.HasAtlasOwner(HashGuid::InternString("Hero/Walk")));
    for (const float scale : {1.0f, 0.5f, 0.1f})
        EXPECT_NE(TextureHandleManager::SelectMip(live, scale), nullptr) << scale;
    EXPECT_EQ(asserts.Count(), 0u) << (asserts.Count() != 0 ? asserts.Records().front().mMessage : "");

    mAssets.UnloadPackage(HashGuid("Hero"));
    EXPECT_FALSE(HandleOf("Hero/Walk").IsValid());
}

// An atlas entry over a plain texture of the same name is a content fault: reported, and the entry
// still takes the name with the texture below it.
TEST_F(AtlasRecordsTest, AnAtlasEntryOverAPlainTextureIsReported)
{
    test::PackageBytes records;
    records.U8(static_cast<uint8_t>(PackageRecord::Texture));
    test::NamedTexture(records, "Dev/Plain", 2, 2);
    test::Atlas(records, {{"Dev/Plain", {0, 0, 4, 4}}}, "Atlases/Dev", 8, 8);
    test::AssertRecorder asserts;
    LogCapture log;
    Load("Dev", records);
    EXPECT_TRUE(log.Contains("Is missing mip flag and isn't a live texture"));
    EXPECT_TRUE(asserts.Saw("Is missing mip flag and isn't a live texture"));
    const TextureData* slot = SlotOf("Dev/Plain");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->mAtlasEntry.mRect, Rectangle(0, 0, 4, 4));
    const TextureData* plain = TextureHandleManager::Get(slot->mNextMip);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mAtlasEntry.mFlags, 0u);
}

}  // namespace
}  // namespace vel
