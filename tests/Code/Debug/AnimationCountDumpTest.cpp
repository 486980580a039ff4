// The animation count dump: its records in manager order, the file of each second and an empty dump.
#include "Code/Debug/AnimationCountDump.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Platform/Os/FileSystem.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Gives the animation managers two records to spawn from and sends the dump into a temporary debug
// folder. The records are members of the fixture, and the global map holds plain pointers to them.
class AnimationCountDumpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedRoot = FileSystem::GetResourceDirectory(kResourceDebug);
        FileSystem::SetResourceDirectory(kResourceDebug, mRoot.Path());
        AnimationManager::Init();
        mDust.mName = HashGuid("DemoDust");
        mSpark.mName = HashGuid("Spark");
        for (AnimationData* record : {&mDust, &mSpark})
        {
            record->mDef.mType = AnimationType::Constant;
            GameDataManager::sAnimationDataMap[record->mName] = record;
        }
    }
    void TearDown() override
    {
        // The managers go first, while the records their animations were made from are still
        // registered. The records are then erased from the map, which would otherwise keep
        // pointers into a destroyed fixture.
        AnimationManager::Exit();
        for (AnimationData* record : {&mDust, &mSpark})
            GameDataManager::sAnimationDataMap.erase(record->mName);
        EntityManager::GetManager(ManagerId::World).Update(0.0f);
        FileSystem::SetResourceDirectory(kResourceDebug, mSavedRoot);
    }

    // The layer's number is the index into the manager array, so the animations are counted under
    // that manager.
    static void Spawn(AnimationLayer layer, const char* name, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            AnimationManager::sManagers[static_cast<uint32_t>(layer)]->CreateAnimationAtLocation(HashGuid(name),
                                                                                                 Vector2());
    }

    // The dump files in the debug root.
    std::vector<std::string> Dumps() const
    {
        // A directory is listed in no fixed order, so the tests look at the first name only when
        // it is the sole one.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mRoot.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    test::TempDir mRoot;
    std::string mSavedRoot;
    AnimationData mDust;
    AnimationData mSpark;
};

TEST_F(AnimationCountDumpTest, TheManagersCountsFollowOneAnotherWithoutSeparators)
{
    // DemoDust lives in two managers and is counted in each: the dump has 3 and then 1, not a sum
    // of 4.
    Spawn(AnimationLayer::World, "DemoDust", 3);
    Spawn(AnimationLayer::Launch, "Spark", 2);
    Spawn(AnimationLayer::Debug, "DemoDust", 1);
    // The clock is read on both sides of the dump because the second it uses for the file name
    // cannot be known exactly.
    const long long before = static_cast<long long>(time(nullptr));
    DumpAnimationCounts();
    const long long after = static_cast<long long>(time(nullptr));
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    // Skips the six characters of "anims_"; the conversion stops by itself at the dot. Rebuilding
    // the name from the number then shows that nothing else is in it.
    const long long stamp = std::stoll(dumps[0].substr(6));
    EXPECT_EQ(dumps[0], "anims_" + std::to_string(stamp) + ".txt");
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    // The Launch manager is left out.
    EXPECT_EQ(mRoot.Read(dumps[0]), "{DemoDust}:\t{3}{DemoDust}:\t{1}");
}

TEST_F(AnimationCountDumpTest, WithoutAnimationsTheFileIsEmptyAndASecondDumpReplacesIt)
{
    DumpAnimationCounts();
    std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(mRoot.Read(dumps[0]), "");
    // A dump of the same second writes the same file; that of a later second a file of its own.
    Spawn(AnimationLayer::GUI, "Spark", 1);
    DumpAnimationCounts();
    dumps = Dumps();
    if (dumps.size() == 1u)
        EXPECT_EQ(mRoot.Read(dumps[0]), "{Spark}:\t{1}");
    else
        EXPECT_EQ(dumps.size(), 2u);
}

TEST_F(AnimationCountDumpTest, AFolderThatCannotBeWrittenIsSkippedQuietly)
{
    // The parent folder does not exist either. Dumps lists the root and not this path, so a folder
    // created on the way would show up as well.
    FileSystem::SetResourceDirectory(kResourceDebug, mRoot.File("missing/folder"));
    Spawn(AnimationLayer::World, "DemoDust", 1);
    DumpAnimationCounts();
    EXPECT_TRUE(Dumps().empty());
}

}  // namespace
}  // namespace vel
