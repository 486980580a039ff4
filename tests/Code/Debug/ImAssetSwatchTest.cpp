// The asset swatch without its window: the filter and order of its candidates, the next-spawn
// state it writes, the "Add" popup's name check, a dropped image, and the texture sets the
// streaming work item and the release steps share.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ImAssetSwatch.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Makes a record with just the two fields that the filter and the order read. The caller owns it,
// while the swatch gets raw pointers, so the returned pointer must be kept as long as the swatch
// may use the record.
template <typename T>
std::unique_ptr<T> Record(const char* name, const char* file)
{
    auto record = std::make_unique<T>();
    record->mName = HashGuid::Intern(name);
    record->mOrganization = HashGuid::Intern(file);
    return record;
}

// Keeps the order of the records, so comparing the result checks the sorting as well as the
// selection.
std::vector<std::string> Names(const std::vector<GameData*>& records)
{
    std::vector<std::string> names;
    for (const GameData* record : records)
        names.push_back(record->mName.c_str());
    return names;
}

// Obstacles of two files and units of one file shared with an obstacle file.
class AssetSwatchFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Added out of order within and across files; the sorts below bring them into place.
        mObstacles.push_back(Record<ObstacleData>("ZzTwo", "Game/Obstacles/Zz.sjson"));
        mObstacles.push_back(Record<ObstacleData>("PalmTree", "Game/Obstacles/Props.sjson"));
        mObstacles.push_back(Record<ObstacleData>("ZzOne", "Game/Obstacles/Zz.sjson"));
        mObstacles.push_back(Record<ObstacleData>("Crate", "Game/Obstacles/Props.sjson"));
        mUnits.push_back(Record<UnitData>("ZzGuard", "Game/Units/Zz.sjson"));
        mUnits.push_back(Record<UnitData>("StreetTree", "Game/Units/Town.sjson"));
        for (const auto& record : mObstacles)
            mSwatch.mObstacleDatas.push_back(record.get());
        for (const auto& record : mUnits)
            mSwatch.mUnitDatas.push_back(record.get());
        // Each list is put in order by itself: Crate, PalmTree, ZzOne, ZzTwo for the obstacles and
        // StreetTree, ZzGuard for the units. GetCandidates has to return the two as one ordered
        // list.
        std::sort(mSwatch.mObstacleDatas.begin(), mSwatch.mObstacleDatas.end(),
                  ImAssetSwatch::CompareByOrganizationAndName);
        std::sort(mSwatch.mUnitDatas.begin(), mSwatch.mUnitDatas.end(), ImAssetSwatch::CompareByOrganizationAndName);
    }

    // The search text is static and would go on filtering in the next test.
    void TearDown() override { ImAssetSwatch::sSearchText[0] = '\0'; }

    // Puts the text where the search field keeps it, cut to the buffer's size, and returns the
    // names that pass. The chosen category and file stay as the test last set them.
    std::vector<std::string> Candidates(const char* search)
    {
        std::snprintf(ImAssetSwatch::sSearchText, sizeof(ImAssetSwatch::sSearchText), "%s", search);
        return Names(mSwatch.GetCandidates());
    }

    // Declared before the swatch and therefore destroyed after it, so its raw pointers never
    // outlive the records.
    std::vector<std::unique_ptr<ObstacleData>> mObstacles;
    std::vector<std::unique_ptr<UnitData>> mUnits;
    ImAssetSwatch mSwatch;
};

TEST_F(AssetSwatchFilterTest, TheSearchIsCaseBlindAndTheTreeNarrowsByCategoryOrFile)
{
    using List = std::vector<std::string>;
    // Obstacles and units together, sorted by file name, then record name: every record for an
    // empty search.
    EXPECT_EQ(Candidates(""), (List{"Crate", "PalmTree", "StreetTree", "ZzGuard", "ZzOne", "ZzTwo"}));
    // The text may stand anywhere in the name: here it ends both of them.
    EXPECT_EQ(Candidates("TREE"), (List{"PalmTree", "StreetTree"}));
    // ZzOne and ZzGuard share the first two letters and fail at the third.
    EXPECT_EQ(Candidates("zzt"), (List{"ZzTwo"}));
    // The whole search text must fit, so one letter beyond the full name finds nothing.
    EXPECT_EQ(Candidates("PalmTreeX"), List{});

    mSwatch.mSelectedCategory = HashGuid::Intern("Units");
    // PalmTree holds the text too, but as an obstacle it falls outside the chosen category.
    EXPECT_EQ(Candidates("tree"), (List{"StreetTree"}));
    mSwatch.mSelectedCategory = HashGuid::Intern("Obstacles");
    EXPECT_EQ(Candidates(""), (List{"Crate", "PalmTree", "ZzOne", "ZzTwo"}));
    // A file takes its obstacles and units together, whatever category was chosen before.
    mSwatch.mSelectedOrganization = HashGuid::Intern("Zz");
    // "Obstacles" is still the chosen category, yet the unit ZzGuard is included.
    EXPECT_EQ(Candidates(""), (List{"ZzGuard", "ZzOne", "ZzTwo"}));
    // The file has to be cleared first, since a chosen file overrides the category.
    mSwatch.mSelectedOrganization = HashGuid();
    // This category covers obstacles and units alike, so only the search text narrows the list.
    mSwatch.mSelectedCategory = HashGuid::Intern("Things");
    EXPECT_EQ(Candidates("tree"), (List{"PalmTree", "StreetTree"}));
}

TEST(AssetSwatchOrderTest, TextsCompareAsUnsignedBytesAndAPrefixSortsFirst)
{
    struct Case
    {
        const char* mFirstName;
        const char* mFirstFile;
        const char* mSecondName;
        const char* mSecondFile;
    };
    // In each pair the first record must sort before the second. The last pair depends on unsigned
    // bytes: 0xC3 is 195 and follows 'a' at 97, but as a signed char it would be negative and come
    // first.
    const Case cases[] = {
        {"Zed", "A/Ab.sjson", "Abe", "A/Abc.sjson"},  // the file decides first; "Ab" is a prefix of "Abc"
        {"Rock", "P.sjson", "RockBig", "P.sjson"},    // the same file: a name prefix sorts first
        {"Zz", "P.sjson", "a", "P.sjson"},            // upper case before lower case
        {"a", "P.sjson", "\xc3\xa4", "P.sjson"},      // bytes above 127 after ASCII
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.mFirstName) + " " + c.mSecondName);
        const auto first = Record<ObstacleData>(c.mFirstName, c.mFirstFile);
        const auto second = Record<ObstacleData>(c.mSecondName, c.mSecondFile);
        EXPECT_TRUE(ImAssetSwatch::CompareByOrganizationAndName(first.get(), second.get()));
        // The reverse must be false as well: std::sort needs a strict order, and a comparison that
        // is true both ways would break it.
        EXPECT_FALSE(ImAssetSwatch::CompareByOrganizationAndName(second.get(), first.get()));
    }
}

TEST(AssetSwatchUvTest, AnAtlasEntryEndsOnItsTextureWhileAModelCellIsTakenAsItIs)
{
    struct Case
    {
        const char* mWhat;
        Rectangle mRect;
        float mWidth;
        float mHeight;
        // Whether the far edges are limited to 1. The near edges are left alone either way, so a
        // negative start stays negative.
        bool mClampEnd;
        ImAssetSwatch::UvRect mUv;
    };
    // An edge is its pixel position divided by the texture's size. For the second case, U starts
    // at 96 / 128 = 0.75 and ends at (96 + 64) / 128 = 1.25, which the limit brings down to 1; the
    // model cell has the same rectangle and keeps 1.25. A width of zero gives all zeros instead of
    // a division by zero, even though the height is valid.
    const Case cases[] = {
        {"inside", Rectangle(32, 16, 32, 16), 128.0f, 64.0f, true, {0.25f, 0.25f, 0.5f, 0.5f}},
        {"past the far edge", Rectangle(96, 48, 64, 32), 128.0f, 64.0f, true, {0.75f, 0.75f, 1.0f, 1.0f}},
        {"before the near edge", Rectangle(-32, -16, 64, 32), 128.0f, 64.0f, true, {-0.25f, -0.25f, 0.25f, 0.25f}},
        {"model cell", Rectangle(96, 48, 64, 32), 128.0f, 64.0f, false, {0.75f, 0.75f, 1.25f, 1.25f}},
        {"texture without size", Rectangle(0, 0, 8, 8), 0.0f, 64.0f, true, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        const ImAssetSwatch::UvRect uv = ImAssetSwatch::GetThumbnailUv(c.mRect, c.mWidth, c.mHeight, c.mClampEnd);
        // Exact comparison works because these values are all multiples of a quarter, which a
        // float holds without rounding.
        EXPECT_EQ(std::vector<float>({uv.mU0, uv.mV0, uv.mU1, uv.mV1}),
                  std::vector<float>({c.mUv.mU0, c.mUv.mV0, c.mUv.mU1, c.mUv.mV1}))
            << c.mWhat;
    }
}

class AssetSwatchSpawnTest : public testing::Test
{
protected:
    // The next spawn lives in LiveEditor's static variables, not in the swatch, so it would carry
    // over into later tests.
    void TearDown() override
    {
        LiveEditor::sSwatchSpawnName.clear();
        LiveEditor::sSwatchSpawnGroup.clear();
        LiveEditor::sSwatchSpawnType = 0;
        LiveEditor::sSpawnFromSwatch = false;
        LiveEditor::sSpawnArmed = false;
    }

    ImAssetSwatch mSwatch;
};

TEST_F(AssetSwatchSpawnTest, ArmingWritesTheNextSpawnAndATreeClickDisarmsItButKeepsTheGroup)
{
    const auto rock = Record<ObstacleData>("Rock", "Game/Obstacles/Props.sjson");
    mSwatch.SetNextSpawn(*rock);
    // The swatch keeps a pointer to the record itself, so the record must stay alive while it is
    // selected.
    EXPECT_EQ(mSwatch.mSelectedData, rock.get());
    EXPECT_EQ(LiveEditor::sSwatchSpawnName, "Rock");
    EXPECT_EQ(LiveEditor::sSwatchSpawnType, static_cast<uint8_t>(GameDataType::Obstacle));
    EXPECT_EQ(LiveEditor::sSwatchSpawnGroup, "Default");
    EXPECT_TRUE(LiveEditor::sSpawnFromSwatch);
    EXPECT_TRUE(LiveEditor::sSpawnArmed);

    mSwatch.ClearNextSpawn();
    EXPECT_EQ(mSwatch.mSelectedData, nullptr);
    EXPECT_EQ(LiveEditor::sSwatchSpawnName, "");
    // Zero is the type's value when nothing is armed, the same as TearDown restores.
    EXPECT_EQ(LiveEditor::sSwatchSpawnType, 0);
    EXPECT_EQ(LiveEditor::sSwatchSpawnGroup, "Default");
    EXPECT_FALSE(LiveEditor::sSpawnFromSwatch);
    EXPECT_FALSE(LiveEditor::sSpawnArmed);
    // Nothing armed: the replace shortcut leaves the placement state alone.
    LiveEditor::sSpawnArmed = true;
    // No record is selected, though the flag was just set by hand. The shortcut must therefore go
    // by the selected record and return before it changes the flag.
    mSwatch.ReplaceSelectionWithArmed();
    EXPECT_TRUE(LiveEditor::sSpawnArmed);
}

TEST_F(AssetSwatchSpawnTest, InheritAndCopyFillThePopupAndItsNameCheckRefusesBlanksAndTakenNames)
{
    const auto rock = Record<ObstacleData>("ZzOne", "Game/Obstacles/Zz.sjson");
    // Fatal on failure, because the next line writes through this pointer.
    ASSERT_NE(rock->GetThingData(), nullptr);
    rock->GetThingData()->mDef.mGraphic = HashGuid::Intern("Zz/One");
    mSwatch.PrepareNewObstacle(*rock, true);
    const NewObstacleArgs& args = mSwatch.mNewObstacleArgs;
    EXPECT_STREQ(args.SourceName, "ZzOne");
    // Only the file's base name is kept: "Game/Obstacles/Zz.sjson" becomes "Zz".
    EXPECT_STREQ(args.SourceOrganization, "Zz");
    EXPECT_TRUE(args.IsCopy);
    // The source's own name is the starting value, and the check below refuses it once that source
    // is in the obstacle map.
    EXPECT_STREQ(args.Name, "ZzOne");
    EXPECT_STREQ(args.Graphic, "Zz/One");

    // The map is global and holds a raw pointer to this local record, so the entry has to be
    // erased before the test ends. The checks in between do not stop the test on failure, so the
    // erase is reached.
    GameDataManager::sObstacleDataMap[rock->mName] = rock.get();
    // Null means there is nothing to complain about, which includes a field that has not been
    // filled in yet.
    EXPECT_EQ(ImAssetSwatch::ValidateNewObstacleName(""), nullptr);
    EXPECT_EQ(ImAssetSwatch::ValidateNewObstacleName("ZzBoulder"), nullptr);
    // Tabs and carriage returns are refused like spaces, at the end of a name or as the whole of
    // it, and with the same message.
    for (const char* blank : {"Zz Boulder", "Zz\tB", " ", "Zz\r"})
        EXPECT_STREQ(ImAssetSwatch::ValidateNewObstacleName(blank), "Invalid name. Cannot contain spaces.") << blank;
    EXPECT_STREQ(ImAssetSwatch::ValidateNewObstacleName("ZzOne"), "Duplicate name. Please pick a unique one.");
    GameDataManager::sObstacleDataMap.erase(rock->mName);
}

// The content folder beside an assets folder holding Textures/Zz/My_Rock.png.
class AssetSwatchDropTest : public testing::Test
{
protected:
    // The content folder and the assets folder are siblings, so the texture folder is found from
    // the content directory by going up one level. Two of the files written here are there to be
    // refused: one of the wrong type, one outside the texture folder.
    void SetUp() override
    {
        mSaved = FileSystem::GetResourceDirectory(kResourceContent);
        std::filesystem::create_directories(mDir.File("Content"));
        mDir.Write("Assets/Textures/Zz/My_Rock.png", "png");
        mDir.Write("Assets/Textures/Zz/Notes.txt", "text");
        mDir.Write("Assets/Other.png", "png");
        FileSystem::SetResourceDirectory(kResourceContent, mDir.File("Content"));
        // The drop handler is static and writes into the global swatch, so that one is reset and
        // not a local object.
        sAssetSwatch.mNewObstacleArgs = NewObstacleArgs();
    }

    void TearDown() override
    {
        FileSystem::SetResourceDirectory(kResourceContent, mSaved);
        sAssetSwatch.mNewObstacleArgs = NewObstacleArgs();
    }

    // Folders that make a graphic of more than 255 characters.
    static std::string LongFolders()
    {
        std::string folders;
        // Each round adds 7 characters: 36 rounds give 252, so a 37th follows and the result has
        // 259.
        while (folders.size() < 256)
            folders += "Folder/";
        return folders;
    }

    test::TempDir mDir;
    std::string mSaved;
};

TEST_F(AssetSwatchDropTest, APngInsideTheTextureFolderNamesTheNextObstacleAndAnythingElseChangesNothing)
{
    struct Refused
    {
        std::string mPath;
        const char* mReport;
    };
    // The third path begins with the texture folder as text, but ".." leads out of it, so
    // comparing the beginnings alone would accept it. The last would make a graphic of 3 + 259 + 4
    // = 266 characters; its file does not exist, so it is the text's length that gets it refused.
    const Refused refused[] = {
        {mDir.File("Assets/Textures/Zz/Notes.txt"), "is not a png"},
        {mDir.File("Assets/Other.png"), "is not located in correct texture path"},
        {mDir.File("Assets/Textures/../Other.png"), "is not located in correct texture path"},
        {mDir.File("Assets/Textures/Zz/" + LongFolders() + "Rock.png"), "len + 1 < sizeof"},
    };
    for (const Refused& drop : refused)
    {
        SCOPED_TRACE(drop.mPath);
        // A new recorder for each path, so a report can only come from the drop being tested.
        test::AssertRecorder asserts;
        ImAssetSwatch::SetNewObstacleFromImage(drop.mPath);
        EXPECT_TRUE(asserts.Saw(drop.mReport));
        // Both fields must be untouched, also when the path is refused for its length: no cut-off
        // graphic may be left behind.
        EXPECT_STREQ(sAssetSwatch.mNewObstacleArgs.Graphic, "");
        EXPECT_STREQ(sAssetSwatch.mNewObstacleArgs.Name, "");
    }
    ImAssetSwatch::SetNewObstacleFromImage(mDir.File("Assets/Textures/Zz/My_Rock.png"));
    // The graphic is the path below the texture folder without its extension; the name is the last
    // part of it with the underscore removed.
    EXPECT_STREQ(sAssetSwatch.mNewObstacleArgs.Graphic, "Zz/My_Rock");
    EXPECT_STREQ(sAssetSwatch.mNewObstacleArgs.Name, "MyRock");
}

// The texture sets with an asset manager that holds none of the names: every hot load fails, which
// still counts the name as loaded, and a release of a name never loaded gives back nothing. The
// load scheduler runs the streaming item at once when it has no threads.
class AssetSwatchTexturesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedAssets = GameAssetManager::sInstance;
        // Streaming and release go through the global instance, so it is replaced for the test and
        // the old one put back afterwards.
        GameAssetManager::sInstance = &mAssets;
        mSavedContent = FileSystem::GetResourceDirectory(kResourceContent);
        FileSystem::SetResourceDirectory(kResourceContent, mDir.File("Content"));
    }

    void TearDown() override
    {
        // Has to come first: an item still running uses the swatch and the replaced asset manager,
        // and both the restored pointer and the destroyed members would change under it.
        LoadTaskScheduler.WaitIdle();
        FileSystem::SetResourceDirectory(kResourceContent, mSavedContent);
        GameAssetManager::sInstance = mSavedAssets;
    }

    // The swatch's sets hold the numbers of interned names, so names are turned into those before
    // comparing.
    static std::set<uint32_t> Ids(std::initializer_list<const char*> names)
    {
        std::set<uint32_t> ids;
        for (const char* name : names)
            ids.insert(HashGuid::Intern(name).GetId());
        return ids;
    }

    test::TempDir mDir;
    GameAssetManager mAssets;
    GameAssetManager* mSavedAssets = nullptr;
    std::string mSavedContent;
    ImAssetSwatch mSwatch;
};

TEST_F(AssetSwatchTexturesTest, VisibleAndArmedTexturesStayAndTheRestGoTheNextFrame)
{
    mSwatch.mLoadedTextures = Ids({"Zz/One", "Zz/Two", "Zz/Three"});
    mSwatch.mVisibleTextures = Ids({"Zz/One"});
    // Zz/Three is not visible and stays only because the armed spawn needs it. That leaves Zz/Two
    // as the one to release.
    mSwatch.mSpawnTextures = Ids({"Zz/Three"});
    mSwatch.ChooseTexturesToRelease();
    EXPECT_EQ(mSwatch.mTexturesToRemove, std::vector<uint32_t>{HashGuid::Intern("Zz/Two").GetId()});
    EXPECT_EQ(mSwatch.mLoadedTextures.size(), 3u) << "nothing is given back before the next frame";
    // The second step gives back what the previous call chose, takes it out of the loaded set and
    // empties the list, so no id is released twice.
    mSwatch.ReleaseChosenTextures();
    EXPECT_EQ(mSwatch.mLoadedTextures, Ids({"Zz/One", "Zz/Three"}));
    EXPECT_TRUE(mSwatch.mTexturesToRemove.empty());

    // The missing texture is never given back, by either release path.
    test::AssertRecorder asserts;
    mSwatch.mTexturesToRemove.push_back(GameAssetManager::MISSING_TEXTURE_GUID.GetId());
    mSwatch.ReleaseChosenTextures();
    EXPECT_TRUE(asserts.Saw("Attempt to remove Dev/Missing"));
    mSwatch.mLoadedTextures.insert(GameAssetManager::MISSING_TEXTURE_GUID.GetId());
    mSwatch.ReleaseAllTextures();
    // One report from each path: the release of chosen textures, then the release of all, which
    // still empties the set.
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_TRUE(mSwatch.mLoadedTextures.empty());
}

TEST_F(AssetSwatchTexturesTest, OneStreamingItemAtATimeAndAClosedWindowLoadsNothing)
{
    const HashGuid one = HashGuid::Intern("Zz/One");
    const HashGuid two = HashGuid::Intern("Zz/Two");
    // Closed: the item passes its open check only while the window is open.
    ImAssetSwatch::StreamTexture(&mSwatch, one);
    // Nothing is noted as loaded either, so the id can still be streamed once the window opens.
    EXPECT_TRUE(mSwatch.mLoadedTextures.empty());

    mSwatch.Open();
    // An item that already finished lets the next id through; a loaded id is never streamed again.
    mSwatch.StreamMissingTextures({one});
    // The item may run on another thread, so the set must not be read before it has finished.
    LoadTaskScheduler.Wait(mSwatch.mStreamHandle, WorkerManager::kNoTimeout);
    EXPECT_EQ(mSwatch.mLoadedTextures, Ids({"Zz/One"})) << "a failed load still counts as loaded";
    const uint32_t first = mSwatch.mStreamHandle;
    mSwatch.StreamMissingTextures({one});
    // An unchanged handle shows that no new item was started for an id already in the loaded set.
    EXPECT_EQ(mSwatch.mStreamHandle, first);
    // Zz/One is loaded already, so Zz/Two is the one left to stream.
    mSwatch.StreamMissingTextures({one, two});
    // Called without waiting first. If the release did not wait by itself, the item could add
    // Zz/Two after the set was emptied and the next check would fail.
    mSwatch.ReleaseAllTextures();
    EXPECT_TRUE(mSwatch.mLoadedTextures.empty()) << "the map's begin waits for the item in flight";
    mSwatch.Close();
}

}  // namespace
}  // namespace vel
