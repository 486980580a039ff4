/*
 * Checks how an animation spawns effects over time and along its path, and which limits hold it
 * back. A test builds a spawner record, makes an animation from it and calls SpawnVfxByTime or
 * SpawnVfxByDistance directly, so that one step can be judged by itself. The effects arrive in the
 * World manager's mFrameSpawns, and mFrameSpawnCount is the frame's running count. Spawners share
 * both, until the manager's Update starts them afresh.
 */
#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

class AnimationSpawnersTest : public test::AnimationFixture
{
protected:
    // The manager's step runs its animations in jobs.
    test::ScopedJobSystem mJobs{1};

    // Spawner names Puff as the effect, so its record must exist before the first spawn. A spawn
    // without a record fails.
    void SetUp() override
    {
        test::AnimationFixture::SetUp();
        AddRecord("Puff", AnimationType::Constant);
    }
    void TearDown() override
    {
        // The frame cap test counts on this value: 20 * 4 = 80.
        ConfigOptions::VfxManagerCapMultiplier = 4.0f;
        test::AnimationFixture::TearDown();
    }

    static AnimationManager& World() { return *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)]; }

    // A spawner record of Puffs, every `interval` seconds or every `distance` units.
    static AnimationDef& Spawner(const char* name, float interval, float distance)
    {
        AnimationDef& def = AddRecord(name, AnimationType::Constant).mDef;
        def.mVisualFx = HashGuid("Puff");
        // Equal bounds take the chance out of the draw, so tests can count spawns exactly. The
        // record is returned by reference so that a test can change more keys before it makes the
        // animation.
        def.mVisualFxIntervalMin = def.mVisualFxIntervalMax = interval;
        def.mVisualFxDistanceMin = def.mVisualFxDistanceMax = distance;
        return def;
    }
    static Animation* Make(const char* name, Vector2 location = Vector2(100.0f, 100.0f))
    {
        return World().CreateAnimation(HashGuid(name), nullptr, location, nullptr);
    }
    static int32_t Puffs() { return static_cast<int32_t>(World().mFrameSpawns.size()); }
};

TEST_F(AnimationSpawnersTest, ALongStepOwesAtMostOneInterval)
{
    Spawner("Smoke", 0.1f, 0.0f);
    Animation* smoke = Make("Smoke");
    // 0.35 seconds cover three intervals of 0.1, yet one puff is made. The timer ends at 0, so the
    // time left over is dropped and not carried into the next step.
    smoke->SpawnVfxByTime(0.35f);
    EXPECT_EQ(Puffs(), 1);
    EXPECT_EQ(World().mFrameSpawnCount, 1);
    EXPECT_EQ(World().mFrameSpawns[0]->mLocation, Vector2(100.0f, 100.0f));
    EXPECT_EQ(smoke->mVfxIntervalTimer, 0.0f);
}

TEST_F(AnimationSpawnersTest, DistanceSpawnsAreStrewnAlongThePathAndAJumpSpawnsNothing)
{
    Spawner("Trail", 0.0f, 10.0f);
    Animation* trail = Make("Trail");
    // Nothing has been covered yet, so this call spawns nothing. The count of two below includes
    // it.
    trail->SpawnVfxByDistance();
    trail->SetLocation(Vector2(125.0f, 100.0f));
    trail->SpawnVfxByDistance();
    ASSERT_EQ(Puffs(), 2);
    // The move of 25 units holds two full distances of 10, so the puffs lie at 110 and 120 and not
    // both at the spawner's new place.
    EXPECT_FLOAT_EQ(World().mFrameSpawns[0]->mLocation.x, 110.0f);
    EXPECT_FLOAT_EQ(World().mFrameSpawns[1]->mLocation.x, 120.0f);

    // This move is 801 units long and counts as a jump, where strewing would make some 80 puffs.
    // The last location still moves along, so the next step is measured from here.
    trail->SetLocation(Vector2(926.0f, 100.0f));
    trail->SpawnVfxByDistance();
    EXPECT_EQ(Puffs(), 2);
    EXPECT_EQ(trail->mVfxLastLocation, Vector2(926.0f, 100.0f));
}

TEST_F(AnimationSpawnersTest, TheCapCountsFailedSpawnsAndStopsForGood)
{
    AnimationDef& def = Spawner("Sputter", 0.1f, 0.0f);
    def.mVisualFxCap = 3;
    def.mVisualFx = HashGuid("Missing");
    Animation* sputter = Make("Sputter");
    test::AssertRecorder reports;
    // Each step reaches the interval, so there are six chances to spawn. The three failures use up
    // the cap, and the later steps neither try nor report.
    for (int step = 0; step < 6; ++step)
        sputter->SpawnVfxByTime(0.1f);
    EXPECT_EQ(sputter->mVfxSpawnCount, 3);
    EXPECT_EQ(reports.Count(), 3u);
    EXPECT_TRUE(reports.Saw("Unable to find animation data: Missing"));
    EXPECT_EQ(Puffs(), 0);
}

TEST_F(AnimationSpawnersTest, TheManagersFrameCapScalesWithTheMultiplier)
{
    Spawner("Vent", 0.1f, 0.0f);
    std::vector<Animation*> vents;
    // A hundred spawners with one puff due each offer more than the cap of 80 lets through, so the
    // shared cap decides the count.
    for (int i = 0; i < 100; ++i)
        vents.push_back(Make("Vent"));
    for (Animation* vent : vents)
        vent->SpawnVfxByTime(0.2f);
    EXPECT_EQ(Puffs(), 80) << "VisualFxManagerFrameCap 20 times 4";

    // The manager's step starts the next frame's budget.
    World().Update(0.1f);
    EXPECT_EQ(World().mFrameSpawnCount, 0);
    vents.front()->SpawnVfxByTime(0.2f);
    // The step has emptied mFrameSpawns as well, so the count is 1 and not 81.
    EXPECT_EQ(Puffs(), 1);
}

TEST_F(AnimationSpawnersTest, AtTheFrameBudgetTheWorstOffenderIsReported)
{
    // A cap of 0 means no cap for this record. The count set below is already past the usual 80,
    // yet the spawn goes through.
    Spawner("Geyser", 0.1f, 0.0f).mVisualFxManagerFrameCap = 0;
    Animation* geyser = Make("Geyser");
    // The count is set by hand, so no animation has spawns to its name and the report's worst
    // offender is blank with 0.
    World().mFrameSpawnCount = 100;
    test::AssertRecorder reports;
    geyser->SpawnVfxByTime(0.2f);
    EXPECT_TRUE(reports.Saw("Vfx Frame Budget Exceeded (100 / 100). Worst Offender: , (0), Active Offender: Geyser"));
    EXPECT_EQ(Puffs(), 1) << "the budget only reports";
}

TEST_F(AnimationSpawnersTest, ADistanceThatNeverComesDueEndsTheCall)
{
    AnimationDef& def = Spawner("Flood", 0.0f, 0.0f);
    // With negative bounds the distance to the next puff never uses up the path, even though the
    // spawner stands still. The call ends only at its limit of 1000 spawns.
    def.mVisualFxDistanceMin = -5.0f;
    def.mVisualFxDistanceMax = -1.0f;
    Animation* flood = Make("Flood");
    test::AssertRecorder reports;
    flood->SpawnVfxByDistance();
    EXPECT_EQ(World().mFrameSpawnCount, 1000);
    EXPECT_TRUE(reports.Saw("Flood spawned more than 100 VisualFX in 1 frame, probably not intended."));
}

TEST_F(AnimationSpawnersTest, ASpawnedEffectTakesTheSpawnersHeightScaleAndAngle)
{
    Spawner("Torch", 0.1f, 0.0f);
    Animation* torch = Make("Torch");
    Animation::SetZLocation(torch, 12.0f, true);
    torch->mOffsetZ = 3.0f;
    torch->SetScaleRadius(-1.0f);
    torch->mBody.SetScale(2.0f);
    torch->mBody.SetAngle(0.5f);
    torch->SpawnVfxByTime(0.2f);
    ASSERT_EQ(Puffs(), 1);
    const Animation* puff = World().mFrameSpawns[0];
    // Height and offset are passed on separately, as 12 and 3, not added up to 15.
    EXPECT_EQ(puff->mZLocation, 12.0f);
    EXPECT_EQ(puff->mOffsetZ, 3.0f);
    EXPECT_FLOAT_EQ(puff->mBody.GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(puff->mBody.GetAngle(), 0.5f);
}

TEST_F(AnimationSpawnersTest, ASpawnedEffectTakesTheSpawnersFrameOnlyWhenItsRecordAsks)
{
    AnimationDef& torchDef = Spawner("Torch", 0.1f, 0.0f);
    // Both records end at frame 9, so that frame 6 lies within the range of either.
    torchDef.mEndFrame = 9;
    AnimationDef& puffDef = GameDataManager::GetAnimationData(HashGuid("Puff"))->mDef;
    puffDef.mEndFrame = 9;
    for (const bool transfer : {false, true})
    {
        puffDef.mTransferFrameToThis = transfer;
        // Without this the second pass would count two puffs and look at the first pass's one.
        World().mFrameSpawns.clear();
        Animation* torch = Make("Torch");
        torch->SetFrame(6.0f);
        torch->SpawnVfxByTime(0.2f);
        ASSERT_EQ(Puffs(), 1);
        EXPECT_EQ(World().mFrameSpawns[0]->GetFrame(), transfer ? 6 : 0) << transfer;
    }
}

}  // namespace
}  // namespace vel
