/*
 * Drives FootstepFxSystem through a real grid, obstacles, units and audio. A footstep is queued
 * with the sound and effects of its animation frame; Update then looks for ground under the unit,
 * lets the ground's data replace parts of the step, plays the result and keeps an active record
 * while the unit stands on that ground. Step runs this once and writes what was started into
 * mCalls as text, and Played builds the text to expect. The system, unit lists, obstacles and grid
 * are shared static state, so whatever a test leaves there must be emptied before the next one.
 */
#include "Code/Things/Systems/FootstepFxSystem.h"

#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/Things/Units/UnitManagerState.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

const HashGuid kLowGroup = HashGuid::Intern("FootstepLow");
const HashGuid kHighGroup = HashGuid::Intern("FootstepHigh");
const HashGuid kFrameSound = HashGuid::Intern("/Steps/Boots");
const HashGuid kFrameLeft = HashGuid::Intern("DustL");
const HashGuid kFrameRight = HashGuid::Intern("DustR");
const HashGuid kWheatLeft = HashGuid::Intern("WheatFootstepL-Spawner");
const HashGuid kWheatRight = HashGuid::Intern("WheatFootstepR-Spawner");

// Ground data: a footstep sound and effects that replace the frame's.
struct Ground
{
    // A null argument leaves that field unset, which makes the ground keep the frame's own sound
    // or effect there.
    Ground(const char* sound, const char* left, const char* right)
    {
        ThingData& def = *mObstacle.mDef.mThing;
        def.mDef.mSize = Vector2(200.0f, 200.0f);
        if (sound != nullptr)
            def.mDef.mFootstepSound = SoundCue(nullptr, HashGuid::Intern(sound));
        if (left != nullptr)
            def.mDef.mFootstepFxL = HashGuid::Intern(left);
        if (right != nullptr)
            def.mDef.mFootstepFxR = HashGuid::Intern(right);
    }
    ThingData& Thing() { return *mObstacle.mDef.mThing; }

    ObstacleData mObstacle;
};

// The footstep cues of the data play as these events of the audio fixture banks.
constexpr std::pair<const char*, const char*> kStepEvents[] = {
    {"/Steps/Boots", "/SFX/Door/Open"}, {"/Steps/Wheat", "/GUI/Click"}, {"/Steps/Flesh", "/Launch/Logo"}};

// A 4000 x 3000 map whose grid files units and obstacles; each step's sounds and effects are recorded.
class FootstepFxSystemTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first: the world that receives the group manager below is ready
        // only after it.
        ThingFixture::SetUp();
        GridManager::Init(Rectangle(0, 0, 4000, 3000));
        mWorld->mGroupManager = VEL_NEW(GroupManager);
        // The creation order matters: the low group has to get the smaller index, since the draw
        // order between two grounds is decided by it.
        mWorld->mGroupManager->GetOrCreateGroup(kLowGroup);
        mWorld->mGroupManager->GetOrCreateGroup(kHighGroup);
        for (const char* effect :
             {"DustL", "DustR", "GravelL", "MudL", "MudR", "WheatFootstepL-Spawner", "WheatFootstepR-Spawner"})
            AddAnimationRecord(effect);
        mAudio.StartReady();
        // From here a footstep cue starts a channel that carries the event's name, which is why
        // StepCueOf has to translate back.
        for (const auto& [cue, event] : kStepEvents)
            AudioManager::SwapSound(HashGuid::Intern(cue), HashGuid::Intern(event));
    }

    void TearDown() override
    {
        // The tests' animations live on their stacks.
        for (Unit& unit : mUnits)
        {
            unit.mSpawnedAnimations.clear();
            unit.mAnimation = nullptr;
        }
        // The unit lists hold raw pointers into mUnits, which dies with the fixture, so they are
        // emptied here. The grid and then the base fixture are closed last, in the reverse of
        // SetUp.
        FootstepFxSystem::Reset();
        UNITS.clear();
        ALL_UNITS.clear();
        ObstacleManager::Instance()->Clear();
        GridManager::Shutdown();
        ThingFixture::TearDown();
    }

    // A live unit filed in the grid, its outline the rectangle and its location the centre.
    Unit& AddUnit(int32_t id, const Rectangle& rect, HashGuid group = kLowGroup, ThingData* data = nullptr)
    {
        // References to a deque's elements stay valid when more are added at the end, so the
        // returned unit and the pointers in the lists survive later calls.
        Unit& unit = mUnits.emplace_back();
        MakeLive(unit, id);
        unit.mData = data;
        unit.mGroupNames = {group};
        // Location, outline and bounds are set before the unit is filed in the grid.
        Place(unit, rect);
        UNITS.push_back(&unit);
        ALL_UNITS[id] = &unit;
        unit.FileInGrid();
        GridManager::Update();
        return unit;
    }

    // Changes only the thing's own fields and does not file it again. Tests use it to walk a unit
    // onto or off a ground between updates.
    static void Place(Thing& thing, const Rectangle& rect)
    {
        thing.mLocation = Vector2(rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f);
        thing.mGeometry = Polygon::FromRect(rect);
        thing.mBounds = rect;
    }

    // A visible 200 x 200 obstacle of the ground data centred on the location.
    Obstacle& AddObstacle(Ground& ground, int32_t id, Vector2 location, HashGuid group = kLowGroup)
    {
        uint32_t handle = 0;
        ObstacleManager* obstacles = ObstacleManager::Instance();
        Obstacle* obstacle =
            obstacles->GetObstacle(obstacles->CreateFromData(handle, &ground.mObstacle, location, {group}, HashGuid(), false));
        // The id is overwritten because the tests choose it to decide ties between an obstacle and
        // a unit.
        obstacle->mId = id;
        obstacle->mAnimation = CreateWorldAnimationOn("Field", obstacle);
        GridManager::Update();
        // Drops steps recorded earlier, so a test that adds ground late starts with an empty list.
        mCalls.clear();
        return *obstacle;
    }

    // Runs one footstep from queue to result. New entries past the sizes noted before Update are
    // taken as the step's own. Results are appended to mCalls, so a test with several steps clears
    // the list between them.
    void Step(Thing& unit, bool withSound = true, HashGuid left = kFrameLeft, HashGuid right = kFrameRight)
    {
        // Without sound the empty cue is queued, which stands for a frame that asks for no sound.
        // An empty guid does the same for an effect side.
        FootstepFxSystem::QueueFootstep(&unit, withSound ? SoundCue(nullptr, kFrameSound) : SoundCue::kEmptyCue, left,
                                        right);
        // A step of the audio first, so that every footstep may start a sound.
        mAudio.Step(0.0f);
        const size_t channelsBefore = AudioManager::mChannels.size();
        const AnimationManager& animations = *AnimationManager::sManagers[0];
        const size_t effectsBefore = animations.GetAnimationCount();
        FootstepFxSystem::Update();
        // The step's sound comes before its effects.
        std::vector<std::string> sounds;
        for (size_t i = channelsBefore; i < AudioManager::mChannels.size(); ++i)
        {
            // The cast relies on every new channel being a 3D one.
            const auto* channel = static_cast<const AudioChannel3D*>(AudioManager::mChannels[i]);
            sounds.push_back(std::string("Sound ") + StepCueOf(channel->mCue.mName) + " " +
                             std::to_string(channel->mSource != nullptr ? channel->mSource->mId : -1));
        }
        // Sounds are appended before the effects are collected, so mCalls has this order however
        // Update mixes the two.
        mCalls.insert(mCalls.end(), sounds.begin(), sounds.end());
        for (size_t i = effectsBefore; i < animations.GetAnimationCount(); ++i)
            mCalls.push_back(std::string("Effect ") + animations.GetAnimations()[i]->mName.c_str() + " " +
                             std::to_string(animations.GetAnimations()[i]->mOwner->mId));
    }

    // The data's footstep cue that the audio played as this event.
    static std::string StepCueOf(HashGuid event)
    {
        for (const auto& [cue, played] : kStepEvents)
        {
            if (event.EqualsString(played))
                return cue;
        }
        // An event outside the table keeps its own name and so shows up readably in a failed
        // comparison.
        return event.c_str();
    }

    // The sounds and effects of one step, for a unit of that id.
    static std::vector<std::string> Played(int32_t id, const char* sound, const char* left, const char* right)
    {
        // Must build the same text as Step, in the same order: sound, left effect, right effect,
        // each followed by the id. Null stands for a part that must not be played.
        std::vector<std::string> calls;
        if (sound != nullptr)
            calls.push_back(std::string("Sound ") + sound + " " + std::to_string(id));
        for (const char* effect : {left, right})
        {
            if (effect != nullptr)
                calls.push_back(std::string("Effect ") + effect + " " + std::to_string(id));
        }
        return calls;
    }

    test::AudioSession mAudio;
    std::deque<Unit> mUnits;
    std::vector<std::string> mCalls;
};

TEST_F(FootstepFxSystemTest, WithoutGroundTheFramePlaysItsOwnStepAndLeavesNoRecord)
{
    Unit& walker = AddUnit(1, Rectangle(1000, 1000, 20, 20));
    Step(walker);
    EXPECT_EQ(mCalls, Played(1, "/Steps/Boots", "DustL", "DustR"));
    // Only a step that found ground leaves an active record, but the queue is emptied either way.
    EXPECT_EQ(FootstepFxSystem::GetActiveCount(), 0u);
    EXPECT_EQ(FootstepFxSystem::GetQueuedCount(), 0u);
}

TEST_F(FootstepFxSystemTest, TheHigherDrawGroupOrOnATieTheSmallerIdGivesTheGround)
{
    // The cases below rest on this order of the groups, so it is checked first.
    ASSERT_GT(mWorld->mGroupManager->GetGroupIndex(kHighGroup), mWorld->mGroupManager->GetGroupIndex(kLowGroup));
    struct Case
    {
        HashGuid mObstacleGroup, mUnitGroup;
        int32_t mObstacleId, mUnitId;
        bool mObstacleWins;
    };
    // The first two rows give the winner the larger id, 900 against 5, so only the draw group can
    // explain the result. The last two share a group, and there id 5 beats 900 whether it belongs
    // to the obstacle or the unit.
    const Case cases[] = {
        {kHighGroup, kLowGroup, 900, 5, true},
        {kLowGroup, kHighGroup, 5, 900, false},
        {kLowGroup, kLowGroup, 5, 900, true},
        {kLowGroup, kLowGroup, 900, 5, false},
    };
    for (const Case& c : cases)
    {
        Ground wheat("/Steps/Wheat", "WheatFootstepL-Spawner", "WheatFootstepR-Spawner");
        // Flesh has a sound but no effects. When the beast wins, its sound is therefore heard
        // together with the frame's dust.
        Ground flesh("/Steps/Flesh", nullptr, nullptr);
        Obstacle& field = AddObstacle(wheat, c.mObstacleId, Vector2(1000, 1000), c.mObstacleGroup);
        // The beast's outline runs from 950 to 1050 on both axes and holds the walker's centre at
        // (1000, 1000), as does the wheat, so both compete for the same step.
        Unit& beast = AddUnit(c.mUnitId, Rectangle(950, 950, 100, 100), c.mUnitGroup, &flesh.Thing());
        Unit& walker = AddUnit(1, Rectangle(990, 990, 20, 20));
        Step(walker);
        ASSERT_FALSE(mCalls.empty());
        // The unit's data applies first; a winning obstacle's then replaces it.
        const std::vector<std::string> expected =
            c.mObstacleWins ? Played(1, "/Steps/Wheat", "WheatFootstepL-Spawner", "WheatFootstepR-Spawner")
                            : Played(1, "/Steps/Flesh", "DustL", "DustR");
        EXPECT_EQ(mCalls, expected) << c.mObstacleId;
        ASSERT_EQ(FootstepFxSystem::GetActiveCount(), 1u);
        const Thing* surface = FootstepFxSystem::GetActive(0).mSurface.Get();
        EXPECT_EQ(surface, c.mObstacleWins ? static_cast<Thing*>(&field) : &beast);

        // The next case uses the walker's id 1 again and must not meet this case's ground, so
        // records, lists, grid entries and obstacles all go here and not only in TearDown.
        FootstepFxSystem::Reset();
        UNITS.clear();
        ALL_UNITS.clear();
        for (Unit* unit : {&beast, &walker})
            GridManager::Remove(static_cast<uint32_t>(unit->mId), GridIdKind::Unit);
        ObstacleManager::Instance()->Clear();
        mCalls.clear();
    }
}

TEST_F(FootstepFxSystemTest, GroundReplacesOnlyWhatTheFrameAsksForAndHiddenObstaclesAreNoGround)
{
    Ground mud(nullptr, "MudL", "MudR");
    // The sound of this ground has no entry in kStepEvents. It needs none, because the only step
    // on gravel is one without sound.
    Ground gravel("/Steps/Gravel", "GravelL", nullptr);
    Obstacle& puddle = AddObstacle(mud, 20, Vector2(500, 500));
    AddObstacle(gravel, 21, Vector2(2000, 2000));
    Unit& walker = AddUnit(1, Rectangle(490, 490, 20, 20));

    // No ground sound keeps the frame's; no frame effect on a side gets none from the ground.
    Step(walker, true, kFrameLeft, HashGuid());
    // The mud has a right effect, but the frame asks for none on that side, so nothing is played
    // there.
    EXPECT_EQ(mCalls, Played(1, "/Steps/Boots", "MudL", nullptr));
    mCalls.clear();

    // A frame without a sound never takes the ground's; a ground without a right effect keeps the frame's.
    Place(walker, Rectangle(1990, 1990, 20, 20));
    Step(walker, false);
    EXPECT_EQ(mCalls, Played(1, nullptr, "GravelL", "DustR"));
    mCalls.clear();

    // An invisible obstacle is no ground.
    ASSERT_NE(puddle.mBody, nullptr);
    // The walker goes back to exactly the spot where MudL played before. Only the obstacle's
    // colour differs, so the dust comes from the visibility check.
    puddle.mBody->SetColor(Color(0x00FFFFFFu));
    Place(walker, Rectangle(490, 490, 20, 20));
    Step(walker);
    EXPECT_EQ(mCalls, Played(1, "/Steps/Boots", "DustL", "DustR"));
}

TEST_F(FootstepFxSystemTest, AModelUnitWithoutTheMarkerBoneKeepsItsOwnEffects)
{
    AnimationData model;
    model.mDef.mType = AnimationType::Model;
    Ground wheat("/Steps/Wheat", "WheatFootstepL-Spawner", "WheatFootstepR-Spawner");
    AddObstacle(wheat, 20, Vector2(500, 500));
    Unit& walker = AddUnit(1, Rectangle(490, 490, 20, 20));
    test::TestAnimation pose(HashGuid("Walk"), walker.mLocation);
    // The model data has no bones here, so there is no marker to find. The wheat's sound still
    // replaces the frame's; only the effects stay.
    pose.pData = &model;
    walker.mAnimation = &pose;
    Step(walker);
    EXPECT_EQ(mCalls, Played(1, "/Steps/Wheat", "DustL", "DustR"));
}

TEST_F(FootstepFxSystemTest, LeavingTheWheatStopsItsEmittersUnlessMatchingWheatStillHoldsTheUnit)
{
    AnimationData emitterData;
    emitterData.mName = HashGuid::Intern("WheatUnitFxEmitter");
    AnimationData otherData;
    otherData.mName = HashGuid::Intern("Sparkle");
    Ground wheat("/Steps/Wheat", "WheatFootstepL-Spawner", "WheatFootstepR-Spawner");
    AddObstacle(wheat, 20, Vector2(500, 500));
    // The two fields cover x 400 to 600 and 600 to 800. They share the same ground data, which is
    // what makes the second one match.
    AddObstacle(wheat, 21, Vector2(700, 500));
    Unit& walker = AddUnit(1, Rectangle(490, 490, 20, 20));
    test::TestAnimation emitter(HashGuid("Emitter"), walker.mLocation);
    emitter.pData = &emitterData;
    test::TestAnimation sparkle(HashGuid("Sparkle"), walker.mLocation);
    sparkle.pData = &otherData;
    // Both belong to the unit, but only the one whose data is named WheatUnitFxEmitter may be
    // stopped. The other shows that unrelated animations go on.
    walker.mSpawnedAnimations = {&emitter, &sparkle};

    Step(walker);
    ASSERT_EQ(FootstepFxSystem::GetActiveCount(), 1u);
    EXPECT_EQ(FootstepFxSystem::GetActive(0).mLeftEffect, kWheatLeft);

    // Off the first field but inside the second, matching one: the record goes, the emitters stay.
    Place(walker, Rectangle(700, 490, 20, 20));
    // No step is queued, so this update only examines the existing records. The walker's centre
    // (710, 500) is outside the first field.
    FootstepFxSystem::Update();
    EXPECT_EQ(FootstepFxSystem::GetActiveCount(), 0u);
    EXPECT_FALSE(emitter.mStopped);

    // The previous update dropped the record, so a new step is needed before the next departure
    // can be noticed and stop the emitters.
    Step(walker);
    Place(walker, Rectangle(1500, 1500, 20, 20));
    FootstepFxSystem::Update();
    EXPECT_EQ(FootstepFxSystem::GetActiveCount(), 0u);
    EXPECT_TRUE(emitter.mStopped);
    EXPECT_FALSE(sparkle.mStopped);
}

TEST_F(FootstepFxSystemTest, ARecordMovedIntoARemovedSlotWaitsForTheNextUpdate)
{
    Ground mud(nullptr, "MudL", "MudR");
    AddObstacle(mud, 20, Vector2(500, 500));
    Unit& first = AddUnit(1, Rectangle(490, 490, 10, 10));
    Unit& second = AddUnit(2, Rectangle(500, 500, 10, 10));
    Unit& third = AddUnit(3, Rectangle(510, 510, 10, 10));
    for (Unit* unit : {&first, &second, &third})
        FootstepFxSystem::QueueFootstep(unit, SoundCue(nullptr, kFrameSound), kFrameLeft, kFrameRight);
    // The records fill the slots in the order of the queue: first, second, third.
    FootstepFxSystem::Update();
    ASSERT_EQ(FootstepFxSystem::GetActiveCount(), 3u);

    // The first and the last leave; the last moves into the first slot and is examined later.
    Place(first, Rectangle(3000, 2000, 10, 10));
    Place(third, Rectangle(3000, 2000, 10, 10));
    // Slot 0 loses the first unit and receives the third, the last record. The pass goes on with
    // slot 1, where the second still stands in the mud, so two records remain: third, second.
    FootstepFxSystem::Update();
    EXPECT_EQ(FootstepFxSystem::GetActiveCount(), 2u);
    EXPECT_EQ(FootstepFxSystem::GetActive(0).mUnit.Get(), &third);
    // Now slot 0 holds the third unit, which has left. It is removed and the second moves down
    // from slot 1.
    FootstepFxSystem::Update();
    EXPECT_EQ(FootstepFxSystem::GetActiveCount(), 1u);
    EXPECT_EQ(FootstepFxSystem::GetActive(0).mUnit.Get(), &second);
}

TEST_F(FootstepFxSystemTest, StepsAndRecordsPastTheTablesAreReportedAndDropped)
{
    Ground mud(nullptr, "MudL", "MudR");
    AddObstacle(mud, 20, Vector2(2000, 1500));
    std::vector<Unit*> walkers;
    // All 33 units stand on the same spot inside the mud, one more than either table holds. They
    // have no data of their own, so none of them is ground for the others.
    for (int32_t id = 1; id <= 33; ++id)
        walkers.push_back(&AddUnit(id, Rectangle(1995, 1495, 10, 10)));
    test::AssertRecorder asserts;
    for (Unit* walker : walkers)
        FootstepFxSystem::QueueFootstep(walker, SoundCue::kEmptyCue, kFrameLeft, HashGuid());
    EXPECT_TRUE(asserts.Saw("Max footstep count (32) exceeded."));
    EXPECT_EQ(FootstepFxSystem::GetQueuedCount(), 32u);
    // Empties the queue and fills all 32 active records. The extra unit's step can then be queued,
    // which lets the second limit be reached on its own.
    FootstepFxSystem::Update();
    EXPECT_EQ(FootstepFxSystem::GetActiveCount(), 32u);

    // The 33rd unit finds ground too, but there is no room for its record.
    asserts.Clear();
    Step(*walkers.back(), false, kFrameLeft, HashGuid());
    EXPECT_TRUE(asserts.Saw("Max active footstep count (32) exceeded."));
    EXPECT_EQ(FootstepFxSystem::GetActiveCount(), 32u);
    // When the table is full the new record is dropped; no older one makes way for it.
    for (uint32_t i = 0; i < FootstepFxSystem::GetActiveCount(); ++i)
        EXPECT_NE(FootstepFxSystem::GetActive(i).mUnit.Get(), walkers.back());
}

TEST_F(FootstepFxSystemTest, AStepOfAUnitThatDiedIsSkipped)
{
    Unit& walker = AddUnit(1, Rectangle(1000, 1000, 20, 20));
    // The unit gets an entity of its own, which is destroyed between queueing and Update. The Unit
    // object itself stays in mUnits, so it is the entity that tells the system that the unit is
    // gone.
    walker.mEntity = mEntities->Manager().CreateEntity();
    FootstepFxSystem::QueueFootstep(&walker, SoundCue(nullptr, kFrameSound), kFrameLeft, kFrameRight);
    mEntities->Manager().DestroyEntity(walker.mEntity);
    FootstepFxSystem::Update();
    EXPECT_TRUE(mCalls.empty());
    // The skipped step still leaves the queue and is not tried again.
    EXPECT_EQ(FootstepFxSystem::GetQueuedCount(), 0u);
}

}  // namespace
}  // namespace vel
