/*
 * Checks how AnimationManager registers, limits, sorts, stops, counts and clears animations, and
 * how it resolves swapped and random records. Records go into the global data map, animations are
 * created from them by name, and the results are read from the manager's lists or from recorded
 * asserts and log text. The managers, the swap table, the data map and the caps are static, so
 * each test runs between Init and Exit and the fixture empties or restores the rest. Several tests
 * depend on starting with no animations listed and a sort counter at zero.
 */
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationPool.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/Log.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class AnimationManagerRegisterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedMultiplier = ConfigOptions::VfxManagerCapMultiplier;
        mSavedPermanentCap = ConfigOptions::PermanentVfxCap;
        AnimationManager::Init();
    }

    void TearDown() override
    {
        // The owner has no entity, so the animations it holds cannot tell it they are gone.
        mOwner.mSpawnedAnimations.clear();
        // Exit runs while the records are still in the map and alive, since listed animations were
        // made from them.
        AnimationManager::Exit();
        // Three ids cover all four layers, because the Debug layer shares World's entity manager.
        for (ManagerId id : {ManagerId::World, ManagerId::Gui, ManagerId::Launch})
            EntityManager::GetManager(id).Update(0.0f);
        AnimationManager::sSwapTable.clear();
        // The map points into mRecords, which dies with the fixture, so entries left behind would
        // dangle in the next test.
        GameDataManager::sAnimationDataMap.clear();
        ConfigOptions::VfxManagerCapMultiplier = mSavedMultiplier;
        ConfigOptions::PermanentVfxCap = mSavedPermanentCap;
    }

    // Adds a Book record and enters it in the global map, replacing an entry of the same name. The
    // reference stays valid, so a test can adjust the record before creating from it.
    AnimationData& Record(const char* name)
    {
        AnimationData& record = mRecords.emplace_back();
        record.mName = HashGuid(name);
        record.mDef.mType = AnimationType::Book;
        GameDataManager::sAnimationDataMap[record.mName] = &record;
        return record;
    }

    static AnimationManager& World() { return *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)]; }

    Animation* Create(const char* name) { return World().CreateAnimationAtLocation(HashGuid(name), Vector2{}); }

    // A deque, because growing at the end leaves earlier elements in place; with a vector, the
    // pointers in the map and the references held by the tests would break.
    std::deque<AnimationData> mRecords;
    Thing mOwner;
    float mSavedMultiplier = 0.0f;
    int32_t mSavedPermanentCap = 0;
};

struct CapturedLog
{
    static void Take(void* user, uint32_t, const char* line, size_t length)
    {
        // Pieces are joined with nothing between them, so the newlines that a test looks for have
        // to come from the log itself.
        static_cast<CapturedLog*>(user)->mText.append(line, length);
    }
    // The sink is given this, so the object must stay where it was built until the destructor
    // removes it.
    CapturedLog() : mSlot(Log::AddSink(&Take, this)) {}
    ~CapturedLog() { Log::RemoveSink(mSlot); }
    std::string mText;
    int mSlot;
};

TEST_F(AnimationManagerRegisterTest, EachLayerHasItsNameBudgetEntitiesAndLabels)
{
    struct Case
    {
        AnimationLayer layer;
        const char* name;
        int32_t budget;
        ManagerId entities;
        const char* updated;
    };
    const Case cases[] = {
        {AnimationLayer::World, "World", 600, ManagerId::World, "anim/world updated"},
        {AnimationLayer::GUI, "GUI", 512, ManagerId::Gui, "anim/gui updated"},
        {AnimationLayer::Launch, "Launch", 64, ManagerId::Launch, "anim/launch updated"},
        {AnimationLayer::Debug, "Debug", 4096, ManagerId::World, "anim/debug updated"},
    };
    for (const Case& c : cases)
    {
        const AnimationManager& manager = *AnimationManager::sManagers[static_cast<uint32_t>(c.layer)];
        EXPECT_STREQ(manager.GetLayerName(), c.name);
        EXPECT_EQ(manager.GetAnimationBudget(), c.budget);
        EXPECT_EQ(manager.GetEntityManager(), &EntityManager::GetManager(c.entities));
        EXPECT_EQ(manager.GetUpdatedStatName(), c.updated);
    }
    EXPECT_EQ(AnimationManager::sManagers[3]->GetDrawnStatName(), "anim/debug drawn");
}

TEST_F(AnimationManagerRegisterTest, OverTheBudgetTheListIsDumpedAndTheAnimationDestroyed)
{
    Record("Spark");
    Record("Smoke");
    // World's budget of 600 times 4 gives a limit of 2400. Registration is refused only when the
    // count is already above the limit, so 2401 animations fit: one Smoke and 2400 Spark.
    ConfigOptions::VfxManagerCapMultiplier = 4.0f;
    Create("Smoke");
    for (int i = 0; i < 2400; ++i)
        ASSERT_NE(Create("Spark"), nullptr);
    ASSERT_EQ(World().GetAnimationCount(), 2401u);

    // Created after the list is full, so the recorder and the log hold only what the refused
    // creation produces. The refused Spark is not in the counts, which stay at 2400.
    test::AssertRecorder reports;
    CapturedLog log;
    EXPECT_EQ(Create("Spark"), nullptr);
    EXPECT_EQ(World().GetAnimationCount(), 2401u);
    EXPECT_EQ(World().GetUpdateList().size(), 2401u);
    ASSERT_EQ(reports.Count(), 1u);
    EXPECT_TRUE(reports.Saw("Vfx Budget Exceeded (2401 / 2400). Worst Offender: Spark, (2400). Adjust one or more "
                            "VisualFxManagerCap values."));
    const size_t start = log.mText.find("==== START DUMP ANIMATIONS ====");
    const size_t spark = log.mText.find("Spark: 2400\nSmoke: 1\n");
    const size_t end = log.mText.find("==== END DUMP ANIMATIONS ====");
    // A missing start or middle text gives npos, the largest size_t, and fails one of the
    // comparisons; a missing end would pass them, so it is checked apart. Smoke was created first
    // yet comes second, so the dump goes by count.
    EXPECT_TRUE(start < spark && spark < end && end != std::string::npos) << log.mText;
}

TEST_F(AnimationManagerRegisterTest, AtMultiplierZeroOnlyTheFirstRegistrationSucceeds)
{
    Record("Spark");
    // The limit is 0, and 0 listed is not above 0, so the first one passes. The second finds 1
    // above 0 and is refused.
    ConfigOptions::VfxManagerCapMultiplier = 0.0f;
    EXPECT_NE(Create("Spark"), nullptr);
    test::AssertRecorder reports;
    EXPECT_EQ(Create("Spark"), nullptr);
    EXPECT_TRUE(reports.Saw("Vfx Budget Exceeded (1 / 0)"));
    // The refused animation went back to its pool and was not leaked.
    EXPECT_EQ(World().GetPool(0)->GetFreeCount(), 1u);
}

TEST_F(AnimationManagerRegisterTest, CancelOverCapStopsThePermanentCapthFromTheNewest)
{
    Record("Plain");
    Record("Scorch").mDef.mCancelOverCap = true;
    ConfigOptions::PermanentVfxCap = 150;
    std::vector<Animation*> scorches;
    // Plain animations are mixed in to show that only those with mCancelOverCap count towards the
    // cap; by the end of the loop the list holds 298, well over 150, and nothing is stopped.
    for (int i = 0; i < 149; ++i)
    {
        scorches.push_back(Create("Scorch"));
        Create("Plain");
    }
    Create("Scorch");
    for (const Animation* listed : World().GetAnimations())
        ASSERT_FALSE(listed->mStopped);
    // With 150 listed, the next one stops the oldest of them: the 150th counted from the newest.
    Create("Scorch");
    int stopped = 0;
    // A stopped animation is still listed, so it can be counted here.
    for (const Animation* listed : World().GetAnimations())
        stopped += listed->mStopped ? 1 : 0;
    EXPECT_EQ(stopped, 1);
    EXPECT_TRUE(scorches.front()->mStopped);
}

TEST_F(AnimationManagerRegisterTest, IdSortingTakesTheCounterAndIsometricTheLocation)
{
    Record("Ordered").mDef.mSortMode = SortMode::Id;
    Record("Placed").mDef.mSortMode = SortMode::Isometric;
    Animation* first = Create("Ordered");
    Animation* second = Create("Ordered");
    // The low 12 bits of the key hold the counter, which gives the first animation 0 and the
    // second 1.
    EXPECT_EQ(first->mSortKey & 0xFFF, 0u);
    EXPECT_EQ(second->mSortKey & 0xFFF, 1u);
    EXPECT_EQ(second->mSortMode, SortMode::Id);
    Animation* placed = World().CreateAnimationAtLocation(HashGuid("Placed"), Vector2{3.7f, -2.5f});
    // The y of -2.5 is cut towards zero to -2 and kept unsigned, where it wraps to 4294967294.
    EXPECT_EQ(placed->mSortValue, static_cast<uint32_t>(-2));
    // Adding 0x1FFFFFF to each whole coordinate keeps negative ones in order below positive ones.
    // The y of -2 sits from bit 38 up and outranks the x of 3.7, cut to 3, which starts at bit 12.
    // The low 12 bits, used by the counter under Id sorting, stay zero.
    EXPECT_EQ(placed->mSortKey, (uint64_t{0x1FFFFFF - 2} << 38) | (uint64_t{0x1FFFFFF + 3} << 12));
    EXPECT_EQ(placed->mIsoBox, IsoBox::FromScreenPoint(Vector2{3.7f, -2.5f}, 0.0f));
}

TEST_F(AnimationManagerRegisterTest, StopAnimationsMatchesOwnerAndRecordOrChainedName)
{
    Record("Burst");
    Record("Glow");
    Animation* burst = Create("Burst");
    Animation* glow = Create("Glow");
    Animation* successor = Create("Glow");
    // Makes a Glow that counts as following a Burst, so that stopping by the name Burst must reach
    // it while the plain Glow carries on.
    successor->mChainedFrom = HashGuid("Burst");
    Thing* someone = &mOwner;
    Animation* owned = World().CreateAnimation(HashGuid("Burst"), someone, Vector2{}, nullptr);

    // A null owner matches only animations without one, so owned keeps running although its name
    // fits.
    World().StopAnimations(HashGuid("Burst"), nullptr, true);
    EXPECT_TRUE(burst->mStopped && burst->mStopHidden);
    EXPECT_TRUE(successor->mStopped);
    EXPECT_FALSE(glow->mStopped);
    EXPECT_FALSE(owned->mStopped);
    // A null name matches every record, but the owner must still fit: glow stops and owned does
    // not.
    World().StopAnimations(HashGuid(), nullptr, false);
    EXPECT_TRUE(glow->mStopped);
    EXPECT_FALSE(owned->mStopped);

    // Ends looping without setting mStopped, and again only for the given owner, so burst is left
    // alone.
    World().StopLoopingAnimations(HashGuid("Burst"), someone);
    EXPECT_TRUE(owned->mStopLooping);
    EXPECT_FALSE(burst->mStopLooping);
}

TEST_F(AnimationManagerRegisterTest, HistogramsCountByRecordMostFrequentFirst)
{
    Record("Beta");
    Record("Alpha");
    Record("Gamma");
    // Gamma is created twice and the others once. Beta was named before Alpha in the records
    // above, so the tie goes to Beta, where alphabetical order would put Alpha first.
    for (const char* name : {"Gamma", "Beta", "Alpha", "Gamma"})
        Create(name);
    const AnimationManager::NameCounts counts = World().CountAnimationsByName();
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[0], std::make_pair(HashGuid("Gamma"), 2));
    // Equal counts in the order of their string ids: the name interned first comes first.
    EXPECT_EQ(counts[1].first, HashGuid("Beta"));
    EXPECT_EQ(counts[2].first, HashGuid("Alpha"));
    EXPECT_TRUE(World().CountFrameSpawnsByName().empty());
}

TEST_F(AnimationManagerRegisterTest, ClearDestroysTheListedAndForgetsEverySwap)
{
    Record("Kept");
    Animation* listed = Create("Kept");
    // Copied before Clear, because the handle is needed afterwards to ask whether the entity is
    // still alive.
    const Entity entity = listed->mEntity;
    AnimationManager::sSwapTable[HashGuid("First")] = HashGuid("Second");
    // Clearing one layer empties the swap table shared by all of them but leaves the animations of
    // the others listed.
    AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::GUI)]->ClearAndTrim();
    EXPECT_TRUE(AnimationManager::sSwapTable.empty());
    EXPECT_EQ(World().GetAnimationCount(), 1u);
    World().Clear();
    EXPECT_EQ(World().GetAnimationCount(), 0u);
    EXPECT_TRUE(World().GetUpdateList().empty());
    // Reads the animation after it was destroyed, so its memory has to outlive its disposal.
    EXPECT_TRUE(listed->IsDisposed());
    EXPECT_FALSE(EntityManager::IsAlive(entity));
    EXPECT_NE(Create("Kept"), nullptr);
}

TEST_F(AnimationManagerRegisterTest, SwapsAreFollowedAndACycleEndsReported)
{
    AnimationData& first = Record("First");
    Record("Second");
    AnimationData& third = Record("Third");
    AnimationManager::sSwapTable[HashGuid("First")] = HashGuid("Second");
    AnimationManager::sSwapTable[HashGuid("Second")] = HashGuid("Third");
    EXPECT_EQ(AnimationManager::GetSwappedAnimation(HashGuid("First")), HashGuid("Third"));
    EXPECT_EQ(AnimationManager::GetSwappedAnimation(HashGuid("Other")), HashGuid("Other"));
    EXPECT_EQ(AnimationManager::ResolveSwappedData(&first), &third);

    // Closes the chain into a ring of First, Second, Third and First again. Both lookups must end
    // and report once each, which makes the two reports counted below; the record lookup gives
    // null.
    AnimationManager::sSwapTable[HashGuid("Third")] = HashGuid("First");
    test::AssertRecorder reports;
    EXPECT_EQ(AnimationManager::ResolveSwappedData(&first), nullptr);
    AnimationManager::GetSwappedAnimation(HashGuid("First"));
    EXPECT_EQ(reports.Count(), 2u);
    EXPECT_TRUE(reports.Saw("Animation swap loop at"));

    // The chain now ends at a name without a record, which is reported under that name and gives
    // null instead of falling back to an earlier link.
    AnimationManager::sSwapTable[HashGuid("Third")] = HashGuid("Missing");
    reports.Clear();
    EXPECT_EQ(AnimationManager::ResolveSwappedData(&first), nullptr);
    EXPECT_TRUE(reports.Saw("Animation does not exist: Missing"));
}

TEST_F(AnimationManagerRegisterTest, ARandomRecordPicksOneOfItsEntries)
{
    AnimationData& left = Record("Left");
    AnimationData& right = Record("Right");
    AnimationData& either = Record("Either");
    either.mDef.mType = AnimationType::Random;
    either.mDef.mRandom = {HashGuid("Left"), HashGuid("Right")};
    std::set<AnimationData*> picked;
    // A set of the picked pointers shows both things at once: each entry came up, and nothing else
    // did, not even the Random record itself.
    for (int i = 0; i < 64; ++i)
        picked.insert(AnimationManager::ResolveRandomData(&either, Vector2{}, nullptr));
    EXPECT_EQ(picked, (std::set<AnimationData*>{&left, &right}));

    AnimationData& nowhere = Record("Nowhere");
    nowhere.mDef.mType = AnimationType::Random;
    // An entry that names no record gives null, not the Random record.
    nowhere.mDef.mRandom = {HashGuid("NoSuchRecord")};
    EXPECT_EQ(AnimationManager::ResolveRandomData(&nowhere, Vector2{}, nullptr), nullptr);
}

TEST_F(AnimationManagerRegisterTest, ARandomRecordThatCannotEndIsReported)
{
    AnimationData& itself = Record("Itself");
    itself.mDef.mType = AnimationType::Random;
    // The record lists itself, so resolving it would never reach a drawable one; the loop is
    // noticed and ends in null. An empty list also gives null, with a report of its own.
    itself.mDef.mRandom = {HashGuid("Itself")};
    AnimationData& empty = Record("Empty");
    empty.mDef.mType = AnimationType::Random;
    test::AssertRecorder reports;
    EXPECT_EQ(AnimationManager::ResolveRandomData(&itself, Vector2{}, nullptr), nullptr);
    EXPECT_TRUE(reports.Saw("Random animation loop at Itself"));
    EXPECT_EQ(AnimationManager::ResolveRandomData(&empty, Vector2{}, nullptr), nullptr);
    EXPECT_TRUE(reports.Saw("data.Random.empty()"));
    EXPECT_EQ(reports.Count(), 2u);
}

TEST_F(AnimationManagerRegisterTest, NullNamesAndHandleLessEntities)
{
    EXPECT_TRUE(AnimationManager::IsNullAnimationName(HashGuid()));
    EXPECT_TRUE(AnimationManager::IsNullAnimationName(HashGuid("null")));
    // The comparison with "null" minds case, so a record may be called "Null".
    EXPECT_FALSE(AnimationManager::IsNullAnimationName(HashGuid("Null")));
    // A null entity belongs to no layer, and the world manager answers for it.
    EXPECT_EQ(AnimationManager::ForEntity(Entity::Null()), &World());
    Record("Gui");
    Animation* gui = AnimationManager::sManagers[1]->CreateAnimationAtLocation(HashGuid("Gui"), Vector2{});
    EXPECT_EQ(AnimationManager::ForEntity(gui->mEntity), AnimationManager::sManagers[1]);
}

}  // namespace
}  // namespace vel
