/*
 * Follows a thing through its life: construction, ticking, marking dead, and the cleanup its
 * destructor does in the world, the auto-lock list and the audio channels. It also checks that
 * handles and callbacks depend on the thing's entity rather than on its memory, and that fields
 * can be reached by name. The fixture supplies the world and the entities, and its TearDown clears
 * the static state the tests fill, so a test can leave a recorder set.
 */
#include "Code/Things/Thing.h"

#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioManagerTestSupport.h"

#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/ThingCallback.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/Things/Units/Unit.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// A thing whose Update reports the end.
class FinishingThing : public Thing
{
public:
    // Tick takes this true as the end of the thing: it sets mDead and returns true itself.
    bool Update(float) override { return true; }
};

class ThingTest : public test::ThingFixture
{
};

TEST_F(ThingTest, ConstructorsSetTheDisposedState)
{
    // The recorder keeps a reference to this vector, so it is declared before the things and
    // outlives their destructors.
    std::vector<std::string> calls;
    Thing::sCallRecorder = RecordInto(calls);
    const Thing pooled;
    EXPECT_TRUE(pooled.mDisposed);
    EXPECT_EQ(pooled.GetType(), 0x11u);
    EXPECT_EQ(pooled.mId, -1);
    EXPECT_TRUE(calls.empty());

    // A nonzero world time shows that the spawn time is read from the world and is not just a
    // default.
    mWorld->mWorldTime = 12.5f;
    const Thing placed(Vector2(10.0f, 20.0f));
    EXPECT_FALSE(placed.mDisposed);
    EXPECT_EQ(placed.mLocation, Vector2(10.0f, 20.0f));
    EXPECT_EQ(placed.mSpawnLocation, Vector2(10.0f, 20.0f));
    EXPECT_EQ(placed.mSpawnTime, 12.5f);
    // Without records the reload applies nothing.
    EXPECT_EQ(placed.mId, -1);
    EXPECT_EQ(placed.mBody, nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ThingTest, TickMarksAFinishedThingDeadAndLeavesItsPhases)
{
    FinishingThing finishing;
    finishing.mGrannyModel.mPhases[0].mSpeed = 1.0f;
    EXPECT_TRUE(finishing.Tick(0.5f));
    EXPECT_TRUE(finishing.mDead);
    // With speed 1 and half a second the phase would stand at 0.5 had it advanced; 0 shows that a
    // finished thing's phases are skipped.
    EXPECT_EQ(finishing.mGrannyModel.mPhases[0].mValue, 0.0f);

    Thing thing;
    thing.mGrannyModel.mPhases[0].mSpeed = 1.0f;
    thing.mGrannyModel.mPhases[1] = {0.9f, 1.0f, 1.0f};
    EXPECT_FALSE(thing.Tick(0.25f));
    EXPECT_FALSE(thing.mDead);
    // From 0 with direction +1 the first phase rises; the second passes 1 and turns back.
    EXPECT_FLOAT_EQ(thing.mGrannyModel.mPhases[0].mValue, 0.25f);
    // 0.9 + 0.25 = 1.15: the overshoot is kept, not clamped to 1, and only the direction flips.
    EXPECT_FLOAT_EQ(thing.mGrannyModel.mPhases[1].mValue, 1.15f);
    EXPECT_EQ(thing.mGrannyModel.mPhases[1].mDirection, -1.0f);
    thing.Tick(0.25f);
    // The next step runs downward from the overshoot: 1.15 - 0.25 = 0.9.
    EXPECT_FLOAT_EQ(thing.mGrannyModel.mPhases[1].mValue, 0.9f);
}

TEST_F(ThingTest, DestructionLeavesTheWorldAndTheLockOnList)
{
    test::AudioSession audio;
    audio.StartReady();
    int32_t ambient = 0;
    {
        // The inner scope runs the destructor before the checks. They find the thing's traces by
        // its id, group name and sound id, since the object itself is gone.
        Thing thing;
        MakeLive(thing, 21);
        thing.SetLocation(Vector2(40.0f, 50.0f));
        thing.mGroupNames = {HashGuid("Default"), HashGuid("Props")};
        thing.mAmbientSoundId = SoundCue(nullptr, HashGuid::Intern("/Ambience/Wind")).PlayOnThing(&thing, nullptr, 0);
        // Copied out because the sound is looked up after the thing has been destroyed.
        ambient = thing.mAmbientSoundId;
        mWorld->ActivateThing(&thing);
        mWorld->MarkComponentsChanged(&thing);
        // The list holds a plain pointer, so an entry left behind by the destructor would dangle.
        ThingEntityMap::sAutoLockables.push_back(&thing);
    }
    EXPECT_EQ(mWorld->GetThing(21), nullptr);
    EXPECT_TRUE(mWorld->GetGroupThings(HashGuid("Default")).empty());
    EXPECT_TRUE(mWorld->mDirtyThings.empty());
    EXPECT_TRUE(ThingEntityMap::sAutoLockables.empty());
    // The ambient sound fades out where the thing was, following nothing.
    const auto* channel = static_cast<const AudioChannel3D*>(AudioManager::FindChannel(ambient));
    // Stops the test here if the channel is gone, since the next lines dereference it.
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->mSource, nullptr);
    EXPECT_EQ(channel->mSourceLocation, Vector2(40.0f, 50.0f));
    // The one entry under this id is the pending fade, so the sound is still registered while it
    // dies away.
    EXPECT_EQ(AudioManager::mVolumeTargets.count(ambient), 1u);
}

TEST_F(ThingTest, KindsAnswerTheirMasksAndAnObstacleQueuesItsRemoval)
{
    Obstacle obstacle;
    obstacle.mHandle = 12;
    EXPECT_TRUE(is<Thing>(&obstacle));
    EXPECT_FALSE(is<Unit>(&obstacle));
    EXPECT_EQ(obstacle.GetDataType(), GameDataType::Obstacle);
    // For an obstacle, marking dead sets the flag and also queues its handle, 12, with the
    // manager. The plain thing below gets the flag alone.
    obstacle.MarkDead();
    EXPECT_TRUE(obstacle.mDead);
    EXPECT_EQ(ObstacleManager::Instance()->GetPendingDestroys(), std::vector<uint32_t>{12});
    // Empties the queue so that the last check sees only what the plain thing's MarkDead might
    // add.
    ObstacleManager::Instance()->FlushDestroys();

    Thing plain;
    plain.MarkDead();
    EXPECT_TRUE(plain.mDead);
    EXPECT_TRUE(ObstacleManager::Instance()->GetPendingDestroys().empty());
}

TEST_F(ThingTest, HandlesAndCallbacksHoldOnlyWhileTheEntityLives)
{
    Thing thing;
    int calls = 0;
    // The thing has no entity yet, so the callback captures an empty handle and calling it does
    // nothing.
    const ThingCallback unborn(&thing, [&calls](Thing*) { ++calls; });
    EXPECT_EQ(unborn.mHandle.mThing, nullptr);
    unborn();
    EXPECT_EQ(calls, 0);

    GiveEntity(thing);
    // Adds 1 only if the target's id is -1, which GiveEntity leaves untouched, and 100 otherwise.
    // A count of 1 therefore shows both that it ran once and that it got a thing with the expected
    // id.
    const ThingCallback live(&thing, [&calls](Thing* target) { calls += target->mId == -1 ? 1 : 100; });
    const ThingHandle handle(&thing);
    EXPECT_EQ(handle.Get(), &thing);
    live();
    EXPECT_EQ(calls, 1);

    // Only the entity goes; the thing is still in memory. The handle must therefore notice the
    // entity's end, as the pointer alone would still look valid.
    mEntities->Manager().DestroyEntity(thing.mEntity);
    EXPECT_EQ(handle.Get(), nullptr);
    live();
    EXPECT_EQ(calls, 1);
    // A copy taken now re-validates its handle and stays empty.
    const ThingCallback copy(live);
    EXPECT_EQ(copy.mHandle.mThing, nullptr);
}

TEST_F(ThingTest, TheThingAnswersItsEightReflectedKeys)
{
    Unit unit;
    struct Case
    {
        const char* mName;
        TypeId mType;
        void* mAddress;
    };
    // The addresses must be those of this unit's own members, so a write through the result
    // changes the unit. Names match by exact case: "parallax" gets type None and a null address,
    // just like a name that is no key.
    const Case cases[] = {
        {"Visible", TypeId::Bool, &unit.mVisible},
        {"AnimFreeze", TypeId::Bool, &unit.mAnimFreeze},
        {"SuppressSounds", TypeId::Bool, &unit.mSuppressSounds},
        {"AttachOffsetZ", TypeId::Float, &unit.mAttachOffsetZ},
        {"ZLocation", TypeId::Float, &unit.mZLocation},
        {"TimeModifierFraction", TypeId::Float, &unit.mTimeModifierFraction},
        {"ElapsedTimeMultiplier", TypeId::Float, &unit.mElapsedTimeMultiplier},
        {"Parallax", TypeId::Float, &unit.mParallax},
        {"parallax", TypeId::None, nullptr},
        {"Speed", TypeId::None, nullptr},
    };
    for (const Case& c : cases)
    {
        const PropertyInfo info = unit.GetFieldByName(c.mName);
        EXPECT_EQ(info.mType, c.mType) << c.mName;
        EXPECT_EQ(info.mAddress, c.mAddress) << c.mName;
    }
    // Writes through the returned address, so the member itself must read 0.5 afterwards.
    EXPECT_TRUE(ReflectionHelper::SetValue(unit.GetFieldByName("Parallax"), Value(0.5f)));
    EXPECT_EQ(unit.mParallax, 0.5f);
}

}  // namespace
}  // namespace vel
