/*
 * Tests the world's own rules on a world that is set up but holds no map: the order of a step,
 * pausing, the speed modifier, id ranges, clearing, and the registry of things and groups. SetUp
 * leaves a cleared and stopped world, StartMap sets it running, and Activate registers a thing
 * that the test itself holds. Component changes reach the systems on the next Update, so the tests
 * mark a thing, step the world and then look. Recorders and options are static and outlive a test,
 * which is why TearDown puts them back.
 */
#include "Code/World/World.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/Profiler.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Components/TranslateComponent.h"
#include "Code/Things/Components/VacuumComponent.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Systems/StretchAnimToIdSystem.h"
#include "Code/Things/Systems/ThingSystem.h"
#include "Code/Things/Systems/VacuumSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GameEvents.h"
#include "Code/World/GroupManager.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

// The zones of a world step, in their order; the entity systems' own zones are left out.
const std::vector<std::string> kWorldStepZones = {"vel::World::Update",
                                                  "UnitManager",
                                                  "vel::UnitManager::UpdateAnimations",
                                                  "ProjectileManager",
                                                  "ObstacleManager",
                                                  "TextSystem",
                                                  "TranslateSystem",
                                                  "PhysicsSystem",
                                                  "BodySystem",
                                                  "LifeSystem",
                                                  "MagnetismSystem",
                                                  "ShakeSystem",
                                                  "SpeechSystem",
                                                  "VacuumSystem",
                                                  "FlashSystem",
                                                  "PlayerNearbySystem",
                                                  "Game Events",
                                                  "Camera",
                                                  "Script",
                                                  "Useable Manager Update",
                                                  "GridManager Update"};

// Filled by the thread whose id is in sWorldZoneThread and by no other, so it has no lock. SetUp
// empties it and stores the id.
std::vector<std::string> sWorldZones;
std::thread::id sWorldZoneThread;

// Zones begin on any thread; only the test's own thread records.
void RecordWorldZone(const char* name)
{
    // The thread is checked first, so other threads leave without touching the vector. The search
    // compares text, as the list holds strings.
    if (std::this_thread::get_id() == sWorldZoneThread &&
        std::find(kWorldStepZones.begin(), kWorldStepZones.end(), name) != kWorldStepZones.end())
        sWorldZones.emplace_back(name);
}

// This array and the names below run in parallel: the same index gives a recorder and its label,
// so both must have the same length. The elements are addresses of the static recorders, which
// lets a loop set or reset them.
LeastFormCallRecorder* const kClearRecorders[] = {&AudioManager::sCallRecorder};
const char* const kClearRecorderNames[] = {"Audio"};

class WorldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The entity systems are initialised before the world is created and bound to the test's
        // entity manager. TearDown goes the other way: the world exits first, then the systems are
        // cleaned up.
        mEntities->GetSystemsManager()->Initialize();
        World::Init();
        mWorld = World::Instance();
        mWorld->Init(*mEntities);
        // With true the world time is set back to 0 as well, so tests can compare times from zero.
        mWorld->Clear(true);
        sWorldZones.clear();
        sWorldZoneThread = std::this_thread::get_id();
    }

    void TearDown() override
    {
        // Recorders go before World::Exit, because they may refer to locals of the finished test
        // and must not be called during the teardown.
        sProfileZoneRecorder = nullptr;
        for (LeastFormCallRecorder* recorder : kClearRecorders)
            *recorder = nullptr;
        AudioManager::sCallRecorder = nullptr;
        ConfigOptions::EditingMode = false;
        ConfigOptions::PauseSoundsWhenPaused = true;
        Debug::sStepFrameHoldCount = 0;
        World::Exit();
        mEntities->GetSystemsManager()->CleanUp();
    }

    // A running world, as after a map start.
    void StartMap()
    {
        // A cleared world counts 0 frames, and a started map begins at 1. One update after this
        // therefore gives 2.
        mWorld->mFrameCount = 1;
        mWorld->Start();
    }

    // A spawned thing with one group, registered in the world.
    void Activate(Thing& thing, int32_t id, HashGuid group)
    {
        // The id and the group names are set first, because the world files the thing under them
        // when it is activated.
        thing.mId = id;
        thing.mGroupNames = {group};
        mWorld->GetGroupManager()->GetOrCreateGroup(group);
        mWorld->ActivateThing(&thing);
    }

    // Members are destroyed in reverse order, so the job system outlives the entity manager
    // declared after it.
    test::ScopedJobSystem mJobs{1};
    test::TestEntityManager mEntities;
    World* mWorld = nullptr;
};

TEST_F(WorldTest, InitCreatesTheElevenSystemsUnderTheirKeysWithNamesAndComponentTypes)
{
    // One row for each system: the key it is stored under, and the name and component type it has
    // to report itself.
    struct Entry
    {
        ThingSystemType mKey;
        const char* mName;
        ThingComponentType mType;
    };
    const Entry entries[] = {
        {ThingSystemType::Flash, "FlashSystem", ThingComponentType::Flash},
        {ThingSystemType::Magnetism, "MagnetismSystem", ThingComponentType::Magnetism},
        {ThingSystemType::Shake, "ShakeSystem", ThingComponentType::Shake},
        {ThingSystemType::Translate, "TranslateSystem", ThingComponentType::Translate},
        {ThingSystemType::PlayerNearby, "PlayerNearbySystem", ThingComponentType::PlayerNearby},
        {ThingSystemType::Vacuum, "VacuumSystem", ThingComponentType::Vacuum},
        {ThingSystemType::Physics, "PhysicsSystem", ThingComponentType::Physics},
        {ThingSystemType::Body, "BodySystem", ThingComponentType::Body},
        {ThingSystemType::Life, "LifeSystem", ThingComponentType::Life},
        {ThingSystemType::Text, "TextSystem", ThingComponentType::Text},
        {ThingSystemType::Speech, "SpeechSystem", ThingComponentType::Speech},
    };
    // Comparing the size catches a system that is registered but has no row above, which the loop
    // alone would miss.
    EXPECT_EQ(mWorld->mThingSystems.size(), std::size(entries));
    for (const Entry& entry : entries)
    {
        const ThingSystem* system = mWorld->GetSystem(entry.mKey);
        ASSERT_NE(system, nullptr) << entry.mName;
        EXPECT_STREQ(system->GetName(), entry.mName);
        EXPECT_EQ(system->GetType(), entry.mType) << entry.mName;
    }
    // No system is stored under key 4, and the lookup answers null.
    EXPECT_EQ(mWorld->GetSystem(static_cast<ThingSystemType>(4)), nullptr);
    EXPECT_EQ(static_cast<VacuumSystem*>(mWorld->GetSystem(ThingSystemType::Vacuum))->mReleaseDistance, 80.0f);

    // The order matters as well as the number: the zones of a world step list these three managers
    // in the same order. The size is asserted because the lines below index into the vector.
    ASSERT_EQ(mWorld->mThingManagers.size(), 3u);
    EXPECT_STREQ(mWorld->mThingManagers[0]->GetName(), "UnitManager");
    EXPECT_STREQ(mWorld->mThingManagers[1]->GetName(), "ProjectileManager");
    EXPECT_STREQ(mWorld->mThingManagers[2]->GetName(), "ObstacleManager");
    // The test's wrapper is dereferenced to reach the manager itself, whose address the global
    // pointer must hold.
    EXPECT_EQ(ENTITY_MANAGER, &*mEntities);
    EXPECT_TRUE(mWorld->mIsInitialized);
}

TEST_F(WorldTest, ASecondUnitManagerIsReportedAndTakesTheEntityManagerOver)
{
    test::TestEntityManager other;
    test::AssertRecorder asserts;
    {
        // The inner scope destroys the second manager within the test. Its constructor points
        // ENTITY_MANAGER at the other manager, and its destructor leaves the pointer null instead
        // of restoring the first one.
        UnitManager second(*other);
        EXPECT_TRUE(asserts.Saw("UnitManager already initialized"));
        EXPECT_EQ(ENTITY_MANAGER, &*other);
    }
    EXPECT_EQ(ENTITY_MANAGER, nullptr);
}

TEST_F(WorldTest, ARunningStepRunsItsPartsInTheirFixedOrder)
{
    StartMap();
    // Modifier and target are equal and the duration is long, so the value stays at 0.5 for the
    // whole step and the event receives 0.1 * 0.5 = 0.05.
    mWorld->mSpeedModifier = 0.5f;
    mWorld->mSpeedModifierTarget = 0.5f;
    mWorld->mSpeedModifierDuration = 10.0f;
    std::string eventZone;
    float eventStep = 0.0f;
    mWorld->AddUpdateEvent(
        [&](float dt) {
            // The last zone recorded at the moment of the call shows in which part of the step the
            // event runs.
            eventZone = sWorldZones.back();
            eventStep = dt;
            return true;
        },
        1.0f);
    // Installed just before the update, so the list holds the zones of this one step.
    sProfileZoneRecorder = &RecordWorldZone;
    mWorld->Update(0.1f);
    EXPECT_EQ(sWorldZones, kWorldStepZones);
    EXPECT_EQ(eventZone, "Game Events");
    EXPECT_FLOAT_EQ(eventStep, 0.05f);
    EXPECT_EQ(mWorld->mFrameCount, 2);
}

TEST_F(WorldTest, StoppedOrPausedWorldRunsNothingAndDiscardsTheEntityCommands)
{
    const Entity entity = mEntities.Create();
    for (bool paused : {false, true})
    {
        // The first pass has a stopped world that is not paused, the second a running world that
        // is paused. Each pass thus has a single reason for the world to stand still.
        mWorld->mIsRunning = paused;
        mWorld->mIsPaused = paused;
        mWorld->mFrameCount = 1;
        // A command is queued beforehand, and the assertion makes sure it is there. Otherwise an
        // empty buffer after the update would prove nothing.
        mEntities->mCommandBuffer.AddCallback(entity, [](Entity) {});
        ASSERT_GT(mEntities->mCommandBuffer.GetSize(), 0u);
        sWorldZones.clear();
        sProfileZoneRecorder = &RecordWorldZone;
        mWorld->Update(0.1f);
        sProfileZoneRecorder = nullptr;
        // The outer zone opens before the world finds that it must not run, so it is recorded even
        // for an idle update.
        EXPECT_EQ(sWorldZones, (std::vector<std::string>{"vel::World::Update"})) << paused;
        EXPECT_EQ(mEntities->mCommandBuffer.GetSize(), 0u) << paused;
        EXPECT_EQ(mWorld->mFrameCount, 1) << paused;
        EXPECT_EQ(mWorld->mWorldTime, 0.0f) << paused;
    }
}

TEST_F(WorldTest, StepOneFrameRunsOneStepWhilePausedAndNothingWhileRunning)
{
    StartMap();
    // The 7 is a marker: it stays when the call has no effect on a running world, and it becomes 0
    // once the call is accepted under a pause.
    Debug::sStepFrameHoldCount = 7;
    mWorld->StepOneFrame();
    EXPECT_FALSE(mWorld->mStepOneFrame);
    EXPECT_EQ(Debug::sStepFrameHoldCount, 7);

    mWorld->mIsPaused = true;
    mWorld->StepOneFrame();
    EXPECT_TRUE(mWorld->mStepOneFrame);
    EXPECT_EQ(Debug::sStepFrameHoldCount, 0);
    // IsPaused takes the pending step into account: mIsPaused is still set, yet the answer is
    // false, and so the next update runs.
    EXPECT_FALSE(mWorld->IsPaused());
    mWorld->Update(0.25f);
    // The single step is a full one: the count goes from 1 to 2 and the whole 0.25 is added to the
    // world time.
    EXPECT_EQ(mWorld->mFrameCount, 2);
    EXPECT_FLOAT_EQ(mWorld->mWorldTime, 0.25f);
}

TEST_F(WorldTest, TogglePauseFollowsTheSoundOptionAndEditingModeNeverPauses)
{
    std::vector<std::string> sounds;
    AudioManager::sCallRecorder = [&sounds](const std::string& call) { sounds.push_back(call); };
    mWorld->TogglePause();
    EXPECT_TRUE(mWorld->mIsPaused);
    mWorld->TogglePause();
    EXPECT_FALSE(mWorld->mIsPaused);
    EXPECT_EQ(sounds, (std::vector<std::string>{"PauseAllGameSound", "ResumeAllGameSound"}));

    // In editing mode toggling can end a pause but not begin one: the first call clears the flag
    // that was set by hand, and the second leaves it clear.
    ConfigOptions::EditingMode = true;
    mWorld->mIsPaused = true;
    mWorld->TogglePause();
    EXPECT_FALSE(mWorld->mIsPaused);
    mWorld->TogglePause();
    EXPECT_FALSE(mWorld->mIsPaused);
}

TEST_F(WorldTest, SpeedModifierEasesExpiresAndClimbsBack)
{
    StartMap();
    // The arguments are the target, the easing time and the duration. An easing time of 0 has no
    // inverse to use as a rate, so the rate becomes 999 per second and the modifier reaches 0.5
    // within the first step.
    mWorld->SetSpeedModifier(0.5f, 0.0f, 3.0f);
    EXPECT_EQ(mWorld->mSpeedModifierRate, 999.0f);
    // The duration only counts once the modifier has left 1.
    mWorld->Update(1.0f);
    // The modifier moves before the step is scaled, so this first update already adds 0.5 to the
    // world time, while the real time gets the full 1.0.
    EXPECT_EQ(mWorld->mSpeedModifier, 0.5f);
    EXPECT_EQ(mWorld->mSpeedModifierDuration, 3.0f);
    EXPECT_FLOAT_EQ(mWorld->mWorldTime, 0.5f);
    EXPECT_FLOAT_EQ(mWorld->mRealTime, 1.0f);

    // The duration runs in unscaled time: three updates of 1.0 use up the 3 seconds, although the
    // world itself advances by 1.5. The modifier is still at its target at that point.
    for (int i = 0; i < 3; ++i)
        mWorld->Update(1.0f);
    EXPECT_EQ(mWorld->mSpeedModifier, 0.5f);
    // Past the duration the target falls back to 1 at 1 per second.
    mWorld->Update(0.25f);
    EXPECT_EQ(mWorld->mSpeedModifierTarget, 1.0f);
    // One quarter of a second at 1 per second: 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(mWorld->mSpeedModifier, 0.75f);
    // 0.75 + 0.5 would pass the target, so the modifier stops at exactly 1.
    mWorld->Update(0.5f);
    EXPECT_EQ(mWorld->mSpeedModifier, 1.0f);
}

TEST_F(WorldTest, SpeedModifierTargetAtOrBelowZeroIsReportedAndKeepsTheOldTarget)
{
    // Gives the three fields known values: target 0.5, a rate of 1 / 2 = 0.5 per second, and
    // duration 1.
    mWorld->SetSpeedModifier(0.5f, 2.0f, 1.0f);
    for (float target : {0.0f, -1.0f})
    {
        // Created anew for each target, so that each refused call is counted from zero.
        test::AssertRecorder asserts;
        mWorld->SetSpeedModifier(target, 1.0f, 5.0f);
        ASSERT_EQ(asserts.Count(), 1u);
        EXPECT_EQ(asserts.Records()[0].mExpression, "target > 0.0f");
        // The whole call is refused, not just the target: accepting the other arguments would have
        // left a rate of 1 and a duration of 5.
        EXPECT_EQ(mWorld->mSpeedModifierTarget, 0.5f);
        EXPECT_EQ(mWorld->mSpeedModifierRate, 0.5f);
        EXPECT_EQ(mWorld->mSpeedModifierDuration, 1.0f);
    }
}

TEST_F(WorldTest, IdsRestartInTheirRangesAfterClear)
{
    // Takes one id from each range first. Without the restart the next unit id would be 1000002,
    // and likewise in the other two ranges.
    mWorld->GetNextUnitId();
    mWorld->GetNextObstacleId();
    mWorld->GetNextProjectileId();
    mWorld->Clear(false);
    EXPECT_EQ(mWorld->GetNextUnitId(), 1000001);
    EXPECT_EQ(mWorld->GetNextObstacleId(), 2000001);
    EXPECT_EQ(mWorld->GetNextProjectileId(), 3000001);

    // The counter holds the id given out last, so the next one falls into the range of the
    // obstacles. It is reported and still returned; the counter does not wrap round.
    mWorld->mNextUnitId = 2000000;
    test::AssertRecorder asserts;
    EXPECT_EQ(mWorld->GetNextUnitId(), 2000001);
    EXPECT_TRUE(asserts.Saw("next id out of range"));
}

TEST_F(WorldTest, ClearEmptiesTheRegistryAndKeepsTheWorldTimeUnlessAsked)
{
    StartMap();
    mWorld->Update(0.5f);
    Thing thing;
    // Together with the two calls that follow, this puts something into the registry, a group, the
    // dirty set and the event queue, so Clear has something to empty in each.
    Activate(thing, 1000001, HashGuid("Default"));
    mWorld->MarkComponentsChanged(&thing);
    mWorld->AddDelayedEvent(1.0f, [] {});
    mWorld->Clear(false);
    EXPECT_FLOAT_EQ(mWorld->mWorldTime, 0.5f);
    EXPECT_EQ(mWorld->GetThing(1000001), nullptr);
    EXPECT_TRUE(mWorld->GetGroupThings(HashGuid("Default")).empty());
    EXPECT_FALSE(mWorld->IsDirty(&thing));
    EXPECT_EQ(mWorld->GetPendingGameEventCount(), 0u);
    EXPECT_EQ(mWorld->mFrameCount, 0);
    EXPECT_FALSE(mWorld->mIsRunning);
    EXPECT_EQ(mWorld->mLoadBackgroundColor.ToArgb(), 0u);
    // The world time of 0.5 survived the first clear and goes with this one, where the argument is
    // true.
    mWorld->Clear(true);
    EXPECT_EQ(mWorld->mWorldTime, 0.0f);
}

TEST_F(WorldTest, AStepStretchesAnimationsTowardTheirThingsAndClearForgetsThem)
{
    StartMap();
    Thing target;
    Activate(target, 42, HashGuid("Targets"));
    target.mLocation = Vector2(0.0f, 300.0f);
    AnimationData data;
    // The target is 300 from the beam's position at the origin, and a length of 100 counts as
    // scale 1, so the beam has to end up at 300 / 100 = 3.
    data.mDef.mScaleLength = 100.0f;
    // Animations live in the process's entity managers, not the world's test one.
    test::EntityScope animations;
    test::TestAnimation beam(HashGuid("Beam"), Vector2());
    beam.mEntity = animations.Create();
    beam.pData = &data;
    // The pair names the target by its id, not by pointer, so the target must be registered in the
    // world for the step to find it.
    ASSERT_EQ(StretchAnimToIdSystem::Add(&beam, 42), 1);
    mWorld->Update(0.1f);
    EXPECT_FLOAT_EQ(beam.mBody.GetScaleXY().x, 3.0f);
    mWorld->Clear(false);
    EXPECT_EQ(StretchAnimToIdSystem::GetPairCount(), 0);
}

TEST_F(WorldTest, ClearRunsItsStepsInOrder)
{
    std::vector<std::string> calls;
    for (size_t i = 0; i < std::size(kClearRecorders); ++i)
    {
        *kClearRecorders[i] = [&calls, name = std::string(kClearRecorderNames[i])](const std::string& call) {
            calls.push_back(name + " " + call);
        };
    }
    // The editor's fields are set to the opposite of what Clear must leave behind, so each check
    // below can fail.
    LiveEditor::INITIALIZED = true;
    LiveEditor::sSelectedIds = {5, 6};
    LiveEditor::sUnsavedChanges = true;
    // The player manager is a single shared instance and may already have a player 0, so one is
    // added only when it is missing.
    Player* player = PlayerManager::Instance().GetPlayer(0) != nullptr ? PlayerManager::Instance().GetPlayer(0)
                                                                       : PlayerManager::Instance().AddPlayer(0);
    // This thing is never registered in the world. It merely gives the player a unit to let go of.
    Thing stale;
    player->SetActiveUnit(&stale);
    player->mPauseRequested = true;
    mWorld->Clear(false);
    // Clearing a world that is not paused makes no sound calls, in contrast to the paused case in
    // the next test.
    EXPECT_TRUE(calls.empty());
    // Every player was stopped with the world: no unit into the cleared world, no pause left.
    EXPECT_EQ(player->mActiveUnit, nullptr);
    EXPECT_FALSE(player->mPauseRequested);
    // The editor's state was reset with the world.
    EXPECT_FALSE(LiveEditor::INITIALIZED);
    EXPECT_TRUE(LiveEditor::sSelectedIds.empty());
    EXPECT_FALSE(LiveEditor::sUnsavedChanges);
    EXPECT_TRUE(LiveEditor::sQuadTreeDirty);
}

TEST_F(WorldTest, ClearingAPausedWorldResumesThenStopsTheGameSound)
{
    std::vector<std::string> sounds;
    // The flag is set directly and before the recorder is installed, so the list holds only what
    // Clear itself asks for.
    mWorld->mIsPaused = true;
    AudioManager::sCallRecorder = [&sounds](const std::string& call) { sounds.push_back(call); };
    mWorld->Clear(false);
    // The order counts: the pause is lifted first, and the sounds are stopped after that.
    EXPECT_EQ(sounds, (std::vector<std::string>{"ResumeAllGameSound", "StopAllGameSound"}));
    EXPECT_FALSE(mWorld->mIsPaused);
}

TEST_F(WorldTest, ChangedThingsAreRefiledIntoTheirSystemsOnTheNextStep)
{
    StartMap();
    Thing thing;
    Activate(thing, 1000001, HashGuid("Default"));
    thing.mVacuum = VEL_NEW(VacuumComponent, &thing);
    thing.AddComponent(thing.mVacuum);
    TranslateComponent& translate = *thing.EnsureTranslate();
    // Adding components marks the thing as changed, and the step below files it into its systems
    // and removes the mark.
    ASSERT_TRUE(mWorld->IsDirty(&thing));
    mWorld->Update(0.1f);
    EXPECT_TRUE(mWorld->IsUpdatingNode(ThingSystemType::Vacuum, &thing));
    // A translate component without speed has nothing to move.
    EXPECT_FALSE(mWorld->IsUpdatingNode(ThingSystemType::Translate, &thing));
    EXPECT_FALSE(mWorld->IsDirty(&thing));

    // A move with distance left but no direction keeps the thing in place and in the system.
    translate.mSpeed = 10.0f;
    translate.mRemainingDistance = 1000.0f;
    // The fields were written directly and the thing had no mark left, so it is marked by hand to
    // be filed again.
    mWorld->MarkComponentsChanged(&thing);
    mWorld->Update(0.1f);
    EXPECT_TRUE(mWorld->IsUpdatingNode(ThingSystemType::Translate, &thing));
    // The step that finds nothing left to move drops the thing.
    translate.mSpeed = 0.0f;
    // No mark is needed this time, because the thing is already in the system, and it leaves
    // during the step itself.
    mWorld->Update(0.1f);
    EXPECT_FALSE(mWorld->IsUpdatingNode(ThingSystemType::Translate, &thing));

    // Removal takes effect at once, without waiting for a step.
    mWorld->RemoveRenderComponent(&thing);
    EXPECT_FALSE(mWorld->IsUpdatingNode(ThingSystemType::Vacuum, &thing));
    EXPECT_FALSE(mWorld->IsUpdatingNode(static_cast<ThingSystemType>(4), &thing));
}

TEST_F(WorldTest, RegistryLookupsOfUnknownKeysCreateNothing)
{
    EXPECT_EQ(mWorld->GetInactiveMapThing(42), nullptr);
    EXPECT_TRUE(mWorld->GetInactiveMapThings().empty());
    // Equal addresses show that an unknown group, asked for by hash or by name, yields one shared
    // empty result and no new entry.
    EXPECT_EQ(&mWorld->GetGroupThings(HashGuid("Nowhere")), &mWorld->GetGroupThingsByName("Nowhere"));
    EXPECT_TRUE(mWorld->mGroupThings.empty());
}

TEST_F(WorldTest, GroupsAndCollectionsFollowTheRegistry)
{
    const HashGuid art("Art");
    const HashGuid props("Props");
    mWorld->GetGroupManager()->GetOrCreateGroup(props);
    Thing first;
    Thing second;
    first.mName = HashGuid("Crate");
    second.mName = HashGuid("Barrel");
    Activate(first, 1000001, art);
    Activate(second, 1000002, art);
    // The result follows the order of the ids asked for, and the unknown id 7 is skipped instead
    // of leaving a null.
    EXPECT_EQ(mWorld->GetThings({1000002, 7, 1000001}), (std::vector<Thing*>{&second, &first}));

    mWorld->AddToGroup(1000001, props, nullptr, false);
    World::ThingSet collected;
    // Groups and ids are joined into one set: the first thing comes in through its group, the
    // second through its id, and -1 matches nothing.
    mWorld->CollectThings({"Props"}, {1000002, -1}, collected);
    EXPECT_EQ(collected, (World::ThingSet{&first, &second}));
    collected.clear();
    // The names are those of the things, not of groups, and a name that nothing bears adds
    // nothing.
    mWorld->CollectThingsByName({"Barrel", "Unheard Of"}, collected);
    EXPECT_EQ(collected, (World::ThingSet{&second}));

    // Clearing a group also removes its name from the things that were in it, so the first thing
    // keeps only the other group.
    mWorld->ClearGroup(art);
    EXPECT_TRUE(mWorld->GetGroupThings(art).empty());
    EXPECT_EQ(first.mGroupNames, (std::vector<HashGuid>{props}));
    EXPECT_FALSE(mWorld->RemoveFromGroup(99, props));
}

TEST_F(WorldTest, AddToGroupOfAnInactiveMapThingChangesOnlyItsGroupNames)
{
    MapThing mapThing;
    mapThing.mDef.mId = 12;
    // Placed straight into the inactive list. No live thing has id 12, so the group calls below
    // have to work on this map entry.
    mWorld->mInactiveMapThings[12] = &mapThing;
    const HashGuid group("Later");
    mWorld->AddToGroup(12, group, nullptr, false);
    EXPECT_EQ(mapThing.mDef.mGroupNames, (std::vector<HashGuid>{group}));
    // Neither the group registry nor the group manager hears of the group; the name is kept on the
    // map entry alone.
    EXPECT_TRUE(mWorld->mGroupThings.empty());
    EXPECT_EQ(mWorld->GetGroupManager()->GetGroup(group), nullptr);
    EXPECT_TRUE(mWorld->RemoveFromGroup(12, group));
    EXPECT_TRUE(mapThing.mDef.mGroupNames.empty());
}

TEST_F(WorldTest, DuplicateActivationIsReportedOnceAndKeepsTheFirst)
{
    Thing first;
    Thing second;
    Activate(first, 1000001, HashGuid("Default"));
    test::AssertRecorder asserts;
    // Same id, different thing: the entry already there stays, and the clash is reported with a
    // single assert.
    Activate(second, 1000001, HashGuid("Default"));
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(mWorld->GetThing(1000001), &first);
    // Removing the loser leaves the winner's entry alone.
    mWorld->RemoveRenderComponent(&second);
    EXPECT_EQ(mWorld->GetThing(1000001), &first);
}

TEST_F(WorldTest, DrawGroupListsSortsTheGroupByItsSortKeys)
{
    const HashGuid group("Default");
    Thing back;
    Thing front;
    back.mSortKey = 1;
    front.mSortKey = 9;
    // Inserted against the key order, 9 before 1, so that sorting has a visible effect.
    mWorld->InsertIntoDrawList(group, &front, &mWorld->mGroupDrawLists);
    mWorld->InsertIntoDrawList(group, &back, &mWorld->mGroupDrawLists);
    // With false as the last argument the list is drawn as it stands. With true it is sorted
    // first, and the stored list itself keeps the new order.
    mWorld->DrawGroupLists(group, 1.0f, false);
    EXPECT_EQ(mWorld->mGroupDrawLists[group], (std::vector<IRenderComponent*>{&front, &back}));
    mWorld->DrawGroupLists(group, 1.0f, true);
    EXPECT_EQ(mWorld->mGroupDrawLists[group], (std::vector<IRenderComponent*>{&back, &front}));
    mWorld->Clear(false);
    // The draw lists hold plain pointers to the things, so clearing the world must empty them too.
    EXPECT_TRUE(mWorld->mGroupDrawLists.empty());
}

}  // namespace
}  // namespace vel
