/*
 * Steps a small test world and checks how the unit manager creates, activates, updates, counts and
 * removes units. A new unit waits in UNITS_TO_ADD, where it can already be found by id, until a
 * step moves it to UNITS; a marked unit waits in UNITS_TO_REMOVE until a removal pass deletes it.
 * ScriptedUnit writes what happens to it into static logs, and these logs and the configuration
 * flags outlive a test, so the fixture resets them. The budget fixture builds on the same one with
 * model counts set by hand, so bone and triangle sums can be checked without model files.
 */
#include "Code/Things/Units/UnitManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/UnitManagerState.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{
namespace
{

// Seconds per step. A few steps stay far below the longer times used here, such as the 60 second
// charm, so nothing runs out by accident.
constexpr float kStep = 1.0f / 60.0f;

// A unit whose own update only records that it ran and ends when told to, so that the manager's
// order of updates and removals can be watched.
class ScriptedUnit : public Unit
{
public:
    // Notes whether the manager had set mDead before deleting the unit, then marks other units
    // from inside the deletion. Those marks reach the manager while its removal pass is still
    // running, which is the case the re-entrancy test needs.
    ~ScriptedUnit() override
    {
        sDeadWhenDeleted.push_back(mDead);
        for (Unit* other : mMarkedWhenDeleted)
            UnitManager::MarkForRemoval(other);
    }

    // Leaves out the base class's update, so no AI or movement disturbs the result. Returning true
    // tells the manager that the unit has ended and is to be removed.
    bool Update(float dt) override
    {
        sUpdateLog.push_back(mId);
        // The look-up runs in the middle of the manager's update loop, so mSawOther tells whether
        // the other unit was still listed at that moment. A later update overwrites the answer.
        if (mSeenDuringUpdate != nullptr)
            mSawOther = std::find(UNITS.begin(), UNITS.end(), mSeenDuringUpdate) != UNITS.end();
        return mEndsUpdate;
    }

    bool mEndsUpdate = false;
    // Read in the destructor, so it must be filled before the removal pass that deletes this unit.
    std::vector<Unit*> mMarkedWhenDeleted;
    const Unit* mSeenDuringUpdate = nullptr;
    bool mSawOther = false;
    // Static, because the units that write here are deleted before the test reads the results. One
    // entry is added per update.
    inline static std::vector<int32_t> sUpdateLog;
    // One entry per deleted unit, so its size counts deletions and shows a double or a missing
    // one.
    inline static std::vector<bool> sDeadWhenDeleted;
};

// NameMap is public because the budget cases call it from lambdas through a reference to the
// fixture, which protected access from a derived test class would not allow.
class UnitManagerTest : public test::WorldFixture
{
public:
    // Names the world's map; the empty name leaves it nameless.
    void NameMap(const char* name)
    {
        // The map data is made at the first call and reused afterwards, so a test can rename the
        // map repeatedly in a loop.
        if (mWorld->mMap.mData == nullptr)
            mWorld->mMap.mData = VEL_NEW(MapData);
        mWorld->mMap.mData->mName = name;
    }

protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Units do without script tables.
        LiveEditor::INITIALIZED = true;
        // Emptied at the start and not at the end, because a scripted unit deleted during an
        // earlier test's tear-down still writes to the logs after that test's body.
        ScriptedUnit::sUpdateLog.clear();
        ScriptedUnit::sDeadWhenDeleted.clear();
    }

    void TearDown() override
    {
        // Reset here and not in the tests that set them, because TearDown also runs when a failed
        // ASSERT leaves a test body early.
        ConfigOptions::FlipMapThings = false;
        ConfigOptions::EditingMode = false;
        ConfigOptions::DebugEnemyCapOverride = 0;
        LiveEditor::INITIALIZED = false;
        WorldFixture::TearDown();
    }

    // An animation record the registry owns; a model animation when it names a model animation.
    static AnimationData& AddAnimation(const char* name, int32_t frames = 0, const char* grannyModel = "")
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        // The kind and frame range as loading leaves them, so the animation ends after its frames.
        record->mDef.mNumFrames = frames;
        // With no frames the type and end frame keep their defaults, which is enough for tests
        // that just need a record to exist.
        if (frames > 0)
        {
            record->mDef.mType = AnimationType::Book;
            // The end frame is inclusive: with a start frame of 0, 10 frames end at frame 9.
            record->mDef.mEndFrame = record->mDef.mStartFrame + frames - 1;
        }
        record->mDef.mGrannyModel = HashGuid(grannyModel);
        GameDataManager::sAnimationDataMap[record->mName] = record;
        return *record;
    }

    // A combat unit record: it stops projectiles and shows the "Idle" animation.
    static UnitData& AddCombatUnitData(const char* name)
    {
        UnitData& data = AddUnitData(name);
        // The combat records share one "Idle" animation. Adding it again would put a new record in
        // the registry's place for that name while earlier users may still refer to the old one.
        if (GameDataManager::GetAnimationData(HashGuid("Idle")) == nullptr)
            AddAnimation("Idle");
        data.GetThingData()->mDef.mGraphic = HashGuid("Idle");
        // Needed for the unit to enter the combat count; the "Crate" record below clears it and
        // drops out.
        data.GetThingData()->mDef.mStopsProjectiles = true;
        return data;
    }

    // Takes the look-up by name, so an unknown name gives null. The unit returned is still pending
    // and joins UNITS at the next Step.
    static Unit* Create(const char* name, Vector2 location = Vector2(200.0f, 200.0f))
    {
        return UnitManager::CreateEnemyUnitByName(HashGuid(name), location, {}, kGroup, false, nullptr);
    }

    // Does by hand what the create functions do for ordinary units, since those cannot make this
    // subclass. Init comes first because the group entry and the manager are given a unit that
    // already has its entity, record and id. After AddUnit the manager deletes the unit; the
    // returned pointer is for watching it.
    ScriptedUnit* CreateScripted(UnitData& data)
    {
        auto* unit = VEL_NEW(ScriptedUnit);
        unit->Init(ENTITY_MANAGER->CreateEntity(), &data, nullptr, Vector2(300.0f, 300.0f));
        mWorld->AddToGroup(unit->mId, kGroup, unit, true);
        UnitManager::AddUnit(unit, false);
        return unit;
    }

    // One step activates the pending units, updates them and removes those that ended, so a unit
    // can be created, updated once and deleted within a single call.
    void Step(int32_t count = 1)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            // As the application does before every update step.
            Granny3D::ResetActiveBoneCount();
            mWorld->mUnitManager->Update(kStep);
        }
    }
};

TEST_F(UnitManagerTest, ACreatedUnitIsFoundAtOnceAndIsAnimatedAndUpdatedFromTheNextStep)
{
    AddCombatUnitData("Grunt");
    Unit* unit = Create("Grunt");
    ASSERT_NE(unit, nullptr);
    EXPECT_GT(unit->mId, World::kUnitIdBase);
    EXPECT_EQ(UnitManager::GetUnit(unit->mId), unit);
    EXPECT_EQ(UnitManager::GetUnit(-1), nullptr);
    // The look-up by id above succeeds although the active list is still empty, so it covers
    // pending units too.
    EXPECT_TRUE(UNITS.empty());
    ASSERT_NE(unit->mAnimation, nullptr);
    // Creation sets up the animation without advancing it. The flag is masked out because
    // mUpdateResult is a set of bits; after the step the same bit must be set.
    EXPECT_EQ(unit->mAnimation->mUpdateResult & Animation::kUpdateUpdated, 0);

    Step();
    EXPECT_EQ(UNITS, std::vector<Unit*>{unit});
    EXPECT_EQ(ALL_UNITS.size(), 1u);
    EXPECT_TRUE(UNITS_TO_ADD.empty());
    EXPECT_EQ(UnitManager::GetUnit(unit->mId), unit);
    EXPECT_NE(unit->mAnimation->mUpdateResult & Animation::kUpdateUpdated, 0);
}

// At namespace scope because the recorder lambda captures nothing and so can write only to
// something with static storage.
std::vector<std::string> sUnitManagerZones;

TEST_F(UnitManagerTest, TheAnimationStepStartsNoJobWithoutUnits)
{
    // The units' own steps (their move AIs' zones) are not the manager's.
    sProfileZoneRecorder = [](const char* name) {
        if (std::string_view(name) != "move" && std::string_view(name) != "vel::Pathfinder::CalcPath")
            sUnitManagerZones.push_back(name);
    };
    Step();
    // Copied before a unit exists, because the same list goes on growing during the steps that
    // follow.
    const std::vector<std::string> empty = sUnitManagerZones;
    AddCombatUnitData("Grunt");
    Create("Grunt");
    Step(2);
    // Detached before the checks, so zones entered later, for instance in tear-down, are not
    // recorded.
    sProfileZoneRecorder = nullptr;
    EXPECT_EQ(empty, std::vector<std::string>{"vel::UnitManager::UpdateAnimations"});
    const std::vector<std::string> withUnit = {"vel::UnitManager::UpdateAnimations", "Update Unit Anims",
                                               "Post Update Unit Anims"};
    // Compares the last three entries, which belong to the second step with the unit. They must be
    // the manager's own zone followed by the two job zones, in that order.
    EXPECT_TRUE(std::equal(withUnit.begin(), withUnit.end(), sUnitManagerZones.end() - 3));
    // The list outlives the test, so it is emptied for a repeated run.
    sUnitManagerZones.clear();
}

TEST_F(UnitManagerTest, AnUnknownNameIsReportedAndCreatesNothing)
{
    test::AssertRecorder asserts;
    EXPECT_EQ(Create("Nobody"), nullptr);
    EXPECT_TRUE(asserts.Saw("UnitData not exist: Nobody"));
    // A null record gives null as well, and neither failed call may leave anything pending.
    EXPECT_EQ(UnitManager::CreateEnemyUnit(nullptr, Vector2(), nullptr, {}, HashGuid(), false, nullptr), nullptr);
    EXPECT_TRUE(UNITS_TO_ADD.empty());
}

TEST_F(UnitManagerTest, AUnitWhoseUpdateEndsIsRemovedAfterEveryOtherUnitUpdated)
{
    UnitData& data = AddCombatUnitData("Grunt");
    ScriptedUnit* first = CreateScripted(data);
    ScriptedUnit* ending = CreateScripted(data);
    ScriptedUnit* last = CreateScripted(data);
    ending->mEndsUpdate = true;
    // The units on both sides of the ending one look for it during their own updates. If the
    // manager erased a unit as soon as its update ended, whichever of them ran afterwards would
    // miss it.
    first->mSeenDuringUpdate = ending;
    last->mSeenDuringUpdate = ending;
    // Copied now because the step deletes the unit.
    const int32_t endingId = ending->mId;

    Step();
    EXPECT_EQ(ScriptedUnit::sUpdateLog.size(), 3u);
    EXPECT_TRUE(first->mSawOther);
    EXPECT_TRUE(last->mSawOther);
    // A single entry holding true: one deletion, with mDead set before it.
    EXPECT_EQ(ScriptedUnit::sDeadWhenDeleted, std::vector<bool>{true});
    EXPECT_EQ(UnitManager::GetUnit(endingId), nullptr);
    EXPECT_EQ(UNITS.size(), 2u);
    // Three units were added and one was removed, so the live count follows removals as well as
    // additions.
    EXPECT_EQ(UnitManager::sLiveUnitCount, 2);
}

TEST_F(UnitManagerTest, AUnitMarkedWhilePendingIsReportedAndRemovedBeforeActivation)
{
    UnitData& data = AddCombatUnitData("Grunt");
    ScriptedUnit* unit = CreateScripted(data);
    // The id and the entity are kept as values, because the unit is gone when they are looked up
    // after the step.
    const int32_t id = unit->mId;
    const Entity entity = unit->mEntity;
    UnitManager::MarkForRemoval(unit);
    // Marked twice on purpose; the deletion log must still show one entry.
    UnitManager::MarkForRemoval(unit);

    test::AssertRecorder asserts;
    Step();
    // The report is recognised by the asserted expression in its text, which names the pending
    // list.
    EXPECT_TRUE(asserts.Saw("UNITS_TO_ADD.end()"));
    EXPECT_EQ(ScriptedUnit::sDeadWhenDeleted.size(), 1u);
    // The removal came before activation, so the unit was deleted without a single update.
    EXPECT_TRUE(ScriptedUnit::sUpdateLog.empty());
    EXPECT_EQ(UnitManager::GetUnit(id), nullptr);
    EXPECT_TRUE(UNITS.empty());
    EXPECT_TRUE(UNITS_TO_ADD.empty());
    // Removal also has to release the entity: its entry in the entity map and the entity itself
    // are both gone.
    EXPECT_EQ(ThingEntityMap::Find(entity.ToWord()), nullptr);
    EXPECT_FALSE(EntityManager::IsAlive(entity));
}

TEST_F(UnitManagerTest, UnitsMarkedWhileARemovalPassRunsLeaveAtTheNextPassAndOnlyOnce)
{
    UnitData& data = AddCombatUnitData("Grunt");
    ScriptedUnit* first = CreateScripted(data);
    ScriptedUnit* second = CreateScripted(data);
    ScriptedUnit* bystander = CreateScripted(data);
    // Activates the three units first, so this test deals with active units and not with pending
    // ones.
    Step();
    // Whichever goes first marks the other, already gone or still to go in the same pass.
    first->mMarkedWhenDeleted = {second, bystander};
    second->mMarkedWhenDeleted = {first};
    UnitManager::MarkForRemoval(first);
    UnitManager::MarkForRemoval(second);
    // Runs one pass directly, without an update around it, so the lists can be read between two
    // passes.
    UnitManager::RemovePendingUnits();
    EXPECT_EQ(ScriptedUnit::sDeadWhenDeleted.size(), 2u);
    // The bystander is what remains. The marks that first and second put on each other add
    // nothing, since both leave in this pass; the bystander was marked during the pass and waits
    // for the next one.
    EXPECT_EQ(UNITS_TO_REMOVE.size(), 1u);
    EXPECT_EQ(UNITS, std::vector<Unit*>{bystander});
    Step();
    // Two deletions from the first pass and one from this step. A fourth would mean that a unit
    // marked more than once had been deleted again.
    EXPECT_EQ(ScriptedUnit::sDeadWhenDeleted.size(), 3u);
    EXPECT_TRUE(UNITS.empty());
}

TEST_F(UnitManagerTest, ClearDestroysActiveAndPendingUnitsAndKeepsTheCountAndEntityManager)
{
    UnitData& data = AddCombatUnitData("Grunt");
    CreateScripted(data);
    CreateScripted(data);
    Step();
    // Created after the step, so this unit and the next are still pending when Clear runs.
    ScriptedUnit* marked = CreateScripted(data);
    CreateScripted(data);
    UnitManager::MarkForRemoval(marked);
    // Set by hand after the step, because a step counts the combat units anew. A value that
    // matches no number of units here shows that Clear leaves it alone.
    COMBAT_UNIT_COUNT = 7;
    EntityManager* entities = ENTITY_MANAGER;

    test::AssertRecorder asserts;
    mWorld->mUnitManager->Clear();
    // Two active and two pending units make four. The marked one is in two lists at once and must
    // still be deleted once.
    EXPECT_EQ(ScriptedUnit::sDeadWhenDeleted.size(), 4u);
    EXPECT_TRUE(UNITS.empty());
    EXPECT_TRUE(ALL_UNITS.empty());
    EXPECT_TRUE(UNITS_TO_ADD.empty());
    EXPECT_TRUE(UNITS_TO_REMOVE.empty());
    EXPECT_EQ(ENTITY_MANAGER, entities);
    EXPECT_EQ(COMBAT_UNIT_COUNT, 7);
}

TEST_F(UnitManagerTest, TheSameIdPendingTwiceKeepsTheLaterUnitAndRemovesTheEarlier)
{
    UnitData& data = AddCombatUnitData("Grunt");
    // The last argument is the id that a unit made from this map thing takes, so creating two
    // units from it makes their ids clash.
    MapThing mapThing(GameDataType::Unit, data.mName, Vector2(100.0f, 100.0f), kGroup, 77);
    test::AssertRecorder asserts;
    Unit* earlier = UnitManager::CreateEnemyUnit(&data, Vector2(100.0f, 100.0f), &mapThing, {}, HashGuid(), false, nullptr);
    Unit* later = UnitManager::CreateEnemyUnit(&data, Vector2(100.0f, 100.0f), &mapThing, {}, HashGuid(), false, nullptr);
    ASSERT_NE(earlier, later);
    EXPECT_TRUE(asserts.Saw("Unit id 77 is already pending"));
    // The later unit takes over the id at once, before a step has run.
    EXPECT_EQ(UnitManager::GetUnit(77), later);
    Step();
    EXPECT_EQ(UNITS, std::vector<Unit*>{later});
    // The map thing is a local and is destroyed before TearDown runs, so the unit made from it has
    // to go first.
    mWorld->mUnitManager->Clear();
}

TEST_F(UnitManagerTest, TheCombatUnitCapIsReportedEveryStepWhileExceeded)
{
    struct Case
    {
        const char* name;
        // Given 0 or 59 the cap stays at 60, while 70 raises it to 71: 71 units then pass in
        // silence and 72 are reported as "72 / 71".
        int32_t capOverride;
        int32_t units;
        bool editing;
        // Text the error must contain, not the whole line, so a case can leave out the worst
        // offender.
        const char* report;  // null: none
    };
    const Case cases[] = {
        {"one above the cap", 0, 61, false, "Combat Unit Cap Exceeded (61 / 60). Worst Offender: Grunt (41)"},
        {"at the cap", 0, 60, false, nullptr},
        {"in editing mode", 0, 61, true, nullptr},
        {"an override below 60 keeps 60", 59, 61, false, "Combat Unit Cap Exceeded (61 / 60)"},
        {"a higher override raises it", 70, 71, false, nullptr},
        {"above the raised cap", 70, 72, false, "Combat Unit Cap Exceeded (72 / 71)"},
    };
    AddCombatUnitData("Grunt");
    AddCombatUnitData("Brute");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConfigOptions::DebugEnemyCapOverride = c.capOverride;
        ConfigOptions::EditingMode = c.editing;
        // The first 41 are Grunts and the rest Brutes, so 61 units make 41 and 20 and the Grunts
        // are named as the worst offender.
        for (int32_t i = 0; i < c.units; ++i)
            Create(i < 41 ? "Grunt" : "Brute");
        // Both recorders start after the units are created, so they see the reports of the two
        // steps alone.
        test::AssertRecorder asserts;
        LogCapture errors(kLogError);
        Step(2);
        EXPECT_EQ(COMBAT_UNIT_COUNT, c.units);
        if (c.report != nullptr)
        {
            // Two steps give two errors and two asserts: the report is repeated while the cap is
            // exceeded and not given just once.
            EXPECT_EQ(errors.Count(c.report), 2u);
            EXPECT_EQ(asserts.Count(), 2u);
        }
        else
        {
            EXPECT_EQ(errors.Count("Combat Unit Cap Exceeded"), 0u);
        }
        // The next case must start from no units, or its numbers would add to these.
        mWorld->mUnitManager->Clear();
    }
}

TEST_F(UnitManagerTest, AUnitWithoutCollisionOrStoppingNoProjectilesIsNoCombatUnit)
{
    UnitData& ghost = AddCombatUnitData("Ghost");
    // The collision flag sits on the animation and not on the unit, so this record is excluded
    // through the graphic it shows.
    AddAnimation("Phase").mDef.mOwnerHasNoCollision = true;
    ghost.GetThingData()->mDef.mGraphic = HashGuid("Phase");
    AddCombatUnitData("Crate").GetThingData()->mDef.mStopsProjectiles = false;
    // A third way out of the count: a record with debug drawing turned off. Of the four units
    // created below, the Grunt alone is counted.
    AddCombatUnitData("Marker").mDef.mDebugDraw = false;
    AddCombatUnitData("Grunt");
    for (const char* name : {"Ghost", "Crate", "Marker", "Grunt"})
        Create(name);
    Step();
    EXPECT_EQ(COMBAT_UNIT_COUNT, 1);
}

// Units of a 3D model of 100 bones and 1000 triangles that carries a club of 50 bones.
class UnitManagerBudgetTest : public UnitManagerTest
{
protected:
    void SetUp() override
    {
        UnitManagerTest::SetUp();
        // One ogre with its club comes to 100 + 50 = 150 bones and 1000 + 200 = 1200 triangles;
        // the expected sums below are multiples of these.
        SetModelCounts("BudgetOgreModel", 1000, 100);
        SetModelCounts("BudgetClubModel", 200, 50);
        AddAnimation("BudgetClub", 0, "BudgetClubModel");
        AnimationData& walk = AddAnimation("BudgetOgreWalk", 0, "BudgetOgreModel");
        walk.mDef.mGrannyAnimation = HashGuid("OgreWalk");
        // Without loaded files the model plays nothing; holding keeps the walk from finishing.
        walk.mDef.mHoldLastFrame = true;
        AttachmentData club;
        club.mDef.mName = HashGuid("BudgetClub");
        walk.mDef.mAttachments.push_back(club);
        // The record first gets the "Idle" graphic from the helper, so the walk is put in its
        // place afterwards, before a unit is created from it.
        mOgre = &AddCombatUnitData("Ogre");
        mOgre->GetThingData()->mDef.mGraphic = HashGuid("BudgetOgreWalk");
        mOgre->GetThingData()->mDef.mGrannyModel = HashGuid("BudgetOgreModel");
    }

    void TearDown() override
    {
        // The base tear-down goes first and the model data is disposed of last, the reverse of the
        // order in SetUp.
        UnitManagerTest::TearDown();
        Granny3D::Dispose();
    }

    // The prepared model's counts, as loading it would leave them.
    static void SetModelCounts(const char* model, int32_t triangles, int32_t bones)
    {
        // Indexing makes the entry at the first call and finds it again later, so a test can
        // replace the counts that SetUp gave.
        GrannyModelData& data = Granny3D::GetModelData()[HashGuid(model)];
        data.mTriangleCount = triangles;
        data.mBoneCount = bones;
    }

    // Only the counts are prepared, not the files: the instances report their files and are then
    // named for them by hand, the club's child too, as the budget reads the names they show.
    std::vector<Unit*> CreateOgres(int32_t count)
    {
        std::vector<Unit*> ogres;
        // Local to this function, so the reports about missing files end here. Tests make their
        // own recorder after this call and count just what the steps report.
        test::AssertRecorder loading;
        for (int32_t i = 0; i < count; ++i)
        {
            Unit* ogre = Create("Ogre");
            // Read from the record at this moment, so a test that wants another model name must
            // change the record before calling.
            ogre->mGrannyModel.mModelFileName = mOgre->GetThingData()->mDef.mGrannyModel;
            // The club hangs as the walk's set-up hangs it on a loaded model.
            const HashGuid club("BudgetClubModel");
            ogre->mGrannyModel.AddChildModel(club, club);
            if (ModelAnimation* walk = ogre->mAnimation->cast<ModelAnimation>())
                walk->mAttachmentAnims = {{club, HashGuid("BudgetClub"), HashGuid("BudgetClub"), nullptr}};
            for (auto& [name, child] : ogre->mGrannyModel.mChildModels)
                child->mModelFileName = name;
            ogres.push_back(ogre);
        }
        // Holds only if at least one ogre was created, so count must be above zero.
        EXPECT_TRUE(loading.Saw("Unable to get model file")) << "the files are not loaded";
        return ogres;
    }

    // Points at the record set up in SetUp, so tests can change it; it is not deleted here.
    UnitData* mOgre = nullptr;
};

TEST_F(UnitManagerBudgetTest, BonesOfUnitsAndTheirAttachedModelsAboveTheBudgetAreReportedEveryStep)
{
    // Five ogres have 5 * 150 = 750 bones, above 720; four would have 600. Their 6000 triangles
    // stay far below that budget.
    CreateOgres(5);
    test::AssertRecorder asserts;
    LogCapture info(kLogInfo);
    Step(2);
    // One assert per step, so the bones are reported and the triangles are not.
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_TRUE(asserts.Saw("Encounter Bone Budget Exceeded (750 / 720). Worst Offender: Ogre (5)"));
    EXPECT_EQ(info.Count("Encounter Unit Counts:"), 2u);
    EXPECT_EQ(info.Count("  Ogre = 5 "), 2u);
}

TEST_F(UnitManagerBudgetTest, TrianglesAboveTheBudgetAreReportedOnTheirOwn)
{
    // Four ogres make 4 * (30000 + 1) = 120004 triangles but just 4 * (1 + 1) = 8 bones, so the
    // triangle budget is the one that reports.
    SetModelCounts("BudgetOgreModel", 30000, 1);
    SetModelCounts("BudgetClubModel", 1, 1);
    CreateOgres(4);
    test::AssertRecorder asserts;
    Step();
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(asserts.Saw("Encounter Triangle Budget Exceeded (120004 / 90000). Worst Offender: Ogre (4)"));
}

TEST_F(UnitManagerBudgetTest, ExcludedUnitsAndHubOrTestMapsAddNothing)
{
    struct Case
    {
        const char* name;
        // Applied once the ogres exist and before the step that would report them.
        std::function<void(UnitManagerBudgetTest&, std::vector<Unit*>&)> change;
    };
    // Five ogres are over the bone budget with 750, but leaving out a single one gives 600, under
    // 720. Changing one unit is therefore enough to silence the report.
    const Case cases[] = {
        {"one charmed", [](auto&, auto& ogres) { ogres[0]->mStatus.SetCharmed(60.0f, nullptr); }},
        {"player controlled", [](auto&, auto& ogres) { ogres[0]->mUnitData->mDef.mPlayerControlled = true; }},
        {"friendly to the player", [](auto&, auto& ogres) { ogres[0]->mUnitData->mDef.mFriendlyToPlayer = true; }},
        {"an animation without collision",
         [](auto&, auto&) { GameDataManager::GetAnimationData(HashGuid("BudgetOgreWalk"))->mDef.mOwnerHasNoCollision = true; }},
        {"a hub map", [](auto& test, auto&) { test.NameMap("Hub_Rest"); }},
        {"a test map", [](auto& test, auto&) { test.NameMap("ArenaTest"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<Unit*> ogres = CreateOgres(5);
        c.change(*this, ogres);
        test::AssertRecorder asserts;
        Step();
        EXPECT_FALSE(asserts.Saw("Budget Exceeded")) << c.name;
        mWorld->mUnitManager->Clear();
        // The animation record lives in the registry and not in the units, so Clear does not undo
        // the change.
        GameDataManager::GetAnimationData(HashGuid("BudgetOgreWalk"))->mDef.mOwnerHasNoCollision = false;
        NameMap("");
    }
}

TEST_F(UnitManagerBudgetTest, AModelMissingFromTheTableCountsNothingWithOneWarning)
{
    // Changed before the ogres are created, since they take their model name from the record.
    mOgre->GetThingData()->mDef.mGrannyModel = HashGuid("BudgetUnloadedModel");
    // Eight whole ogres would have 1200 bones. With the body's model unknown the clubs alone
    // count, 8 * 50 = 400, which stays under 720.
    CreateOgres(8);
    test::AssertRecorder asserts;
    LogCapture warnings(kLogWarning);
    Step(2);
    // One warning for eight units over two steps, so a missing name is reported once and not per
    // unit or step.
    EXPECT_EQ(warnings.Count("BudgetUnloadedModel"), 1u);
    EXPECT_FALSE(asserts.Saw("Bone Budget Exceeded"));
}

TEST_F(UnitManagerTest, FlipMapThingsMirrorsMapUnitsIntoACopyOfTheirRecord)
{
    AddCombatUnitData("Grunt");
    UnitData& data = *GameDataManager::GetUnitData(HashGuid("Grunt"));
    // Mirroring is done about the centre's x: 510 lies 10 to the right of 500 and becomes 490,
    // while y stays 320.
    mWorld->mMap.mThingsCentre = Vector2(500.0f, 300.0f);
    ConfigOptions::FlipMapThings = true;
    MapThing record(GameDataType::Unit, data.mName, Vector2(510.0f, 320.0f), kGroup, 88);
    record.mDef.mAngle = 30.0f;
    record.mDef.mSkewAngle = 10.0f;

    // The second round must give the same numbers as the first. Had the first one mirrored the
    // record itself, the unit would land back at 510.
    for (int32_t creation = 0; creation < 2; ++creation)
    {
        Unit* unit = UnitManager::CreateEnemyUnit(&data, record.mDef.mLocation, &record, {}, HashGuid(), false, nullptr);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetLocation(), Vector2(490.0f, 320.0f));
        ASSERT_NE(unit->mMapThing, nullptr);
        EXPECT_NE(unit->mMapThing, &record);
        // The angle is mirrored left to right as 360 - 30 = 330, and the skew below as 180 - 10 =
        // 170.
        EXPECT_FLOAT_EQ(unit->mMapThing->mDef.mAngle, 330.0f);
        EXPECT_FLOAT_EQ(unit->mMapThing->mDef.mSkewAngle, 170.0f);
        EXPECT_EQ(record.mDef.mLocation, Vector2(510.0f, 320.0f));
        EXPECT_EQ(record.mDef.mAngle, 30.0f);
        EXPECT_EQ(record.mDef.mSkewAngle, 10.0f);
        mWorld->mUnitManager->Clear();
    }
    // Created without a map thing, so its location is taken as given even with the flag on.
    Unit* spawned = Create("Grunt", Vector2(510.0f, 320.0f));
    EXPECT_EQ(spawned->GetLocation(), Vector2(510.0f, 320.0f));

    // A graphic drawn from several angles turns to face the other way instead.
    AddAnimation("EightWays").mDef.mNumAngles = 8;
    data.GetThingData()->mDef.mGraphic = HashGuid("EightWays");
    Unit* turned = UnitManager::CreateEnemyUnit(&data, record.mDef.mLocation, &record, {}, HashGuid(), false, nullptr);
    // Here the angle becomes 180 - 30 = 150 instead of 330.
    EXPECT_FLOAT_EQ(turned->mMapThing->mDef.mAngle, 150.0f);
}

TEST_F(UnitManagerTest, APlayerControlledRecordMakesAPlayerUnitMirroredWithoutTurning)
{
    UnitData& hero = AddCombatUnitData("Champion");
    hero.mDef.mPlayerControlled = true;
    UnitData& grunt = AddCombatUnitData("Grunt");
    mWorld->mMap.mThingsCentre = Vector2(500.0f, 300.0f);
    ConfigOptions::FlipMapThings = true;
    MapThing record(GameDataType::Unit, hero.mName, Vector2(540.0f, 320.0f), kGroup, 95);
    record.mDef.mAngle = 30.0f;

    Unit* player = UnitManager::CreatePlayerUnit(&hero, record.mDef.mLocation, &record, false);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetType(), PlayerUnit::kType);
    // Mirrored about 500, so 540 becomes 460. Unlike an enemy unit, the player unit keeps the
    // original map thing, and its angle stays as it was.
    EXPECT_EQ(player->GetLocation(), Vector2(460.0f, 320.0f));
    EXPECT_EQ(player->mMapThing, &record);
    EXPECT_EQ(record.mDef.mAngle, 30.0f);
    EXPECT_EQ(UnitManager::GetUnit(95), player);

    MapThing plain(GameDataType::Unit, grunt.mName, Vector2(500.0f, 100.0f), kGroup, 96);
    // The record decides the type: without the player-controlled flag the same call makes a plain
    // Unit. A null record gives null.
    EXPECT_EQ(UnitManager::CreatePlayerUnit(&grunt, plain.mDef.mLocation, &plain, false)->GetType(), Unit::kType);
    EXPECT_EQ(UnitManager::CreatePlayerUnit(nullptr, plain.mDef.mLocation, &plain, false), nullptr);
    // The units go before their map things.
    mWorld->mUnitManager->Clear();
}

TEST_F(UnitManagerTest, AUnitWhoseMapThingIgnoresTheGridIsNeverFiled)
{
    UnitData& data = AddCombatUnitData("Grunt");
    MapThing apart(GameDataType::Unit, data.mName, Vector2(100.0f, 100.0f), kGroup, 91);
    apart.mDef.mIgnoreGridManager = true;
    MapThing filed(GameDataType::Unit, data.mName, Vector2(300.0f, 100.0f), kGroup, 92);
    Unit* ignoring = UnitManager::CreateEnemyUnit(&data, Vector2(100.0f, 100.0f), &apart, {}, HashGuid(), false, nullptr);
    UnitManager::CreateEnemyUnit(&data, Vector2(300.0f, 100.0f), &filed, {}, HashGuid(), false, nullptr);
    Step();
    // Moved after activation, so that the grid update has a change of place to handle; the unit
    // must stay out of the grid even then.
    ignoring->SetLocation(Vector2(900.0f, 900.0f));
    GridManager::Update();
    EXPECT_TRUE(UnitManager::IgnoresGrid(ignoring));
    EXPECT_FALSE(GridManager::IsFiledOrQueued(91, GridIdKind::Unit));
    EXPECT_TRUE(GridManager::IsFiledOrQueued(92, GridIdKind::Unit));
    mWorld->mUnitManager->Clear();
    // Clear also drops the manager's note that this unit ignores the grid.
    EXPECT_FALSE(UnitManager::IgnoresGrid(ignoring));
}

TEST_F(UnitManagerTest, CountsAndTheOldestUnitLookOnlyAtLiveActiveUnitsOfTheName)
{
    UnitData& data = AddCombatUnitData("Imp");
    AddCombatUnitData("Grunt");
    Unit* spawner = Create("Grunt");
    std::vector<Unit*> imps;
    // The first three imps get the spawner and the last gets none, so a filter by spawner must
    // give 3 of the 4.
    for (int32_t i = 0; i < 4; ++i)
        imps.push_back(UnitManager::CreateEnemyUnit(&data, Vector2(200.0f, 200.0f), nullptr, {}, kGroup, false,
                                                    i < 3 ? spawner : nullptr));
    Step();
    // A smaller time means an older unit. The last imp is the oldest overall, and among the
    // spawner's own the second and third tie at 2.
    const float spawnTimes[] = {5.0f, 2.0f, 2.0f, 1.0f};
    for (size_t i = 0; i < imps.size(); ++i)
        imps[i]->mSpawnTime = spawnTimes[i];
    Create("Imp");  // pending: never counted

    EXPECT_EQ(UnitManager::CountUnitsByName(HashGuid("Imp"), nullptr, false), 4u);
    EXPECT_EQ(UnitManager::CountUnitsByName(HashGuid("Imp"), spawner, false), 3u);
    EXPECT_EQ(UnitManager::GetOldestUnitByName(HashGuid("Imp"), nullptr), imps[3]);
    // A tie goes to whichever unit comes first in UNITS. It is searched for here, so the test does
    // not rely on the order in which units are activated.
    const std::vector<Unit*>::iterator firstTied =
        std::find_if(UNITS.begin(), UNITS.end(), [&imps](Unit* unit) { return unit == imps[1] || unit == imps[2]; });
    EXPECT_EQ(UnitManager::GetOldestUnitByName(HashGuid("Imp"), spawner), *firstTied);
    // Still listed in UNITS, but a dead unit drops out of the count, so 4 becomes 3.
    imps[3]->mDead = true;
    EXPECT_EQ(UnitManager::CountUnitsByName(HashGuid("Imp"), nullptr, false), 3u);
    // Units of that name exist, but none was spawned by this imp, so there is no oldest one.
    EXPECT_EQ(UnitManager::GetOldestUnitByName(HashGuid("Grunt"), imps[0]), nullptr);
}

}  // namespace
}  // namespace vel
