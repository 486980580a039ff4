/*
 * Exercises Thing::Dispose from the side of everything a thing is linked to: children, parent,
 * animations, sounds, components and the world's lists. Each test wires those links by hand on
 * things the fixture made live, disposes one of them and then reads both ends of every link it set
 * up. Links are stored as ids on the parent and as a handle of pointer plus entity on the child,
 * so several checks turn on which of the two is still valid. Objects that may outlive their owner,
 * such as a staying animation or a speaking speech component, must lose their reference to it.
 */
#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Audio/SpeechComponent.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingTestSupport.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

class ThingDisposalTest : public test::ThingFixture
{
protected:
    // Links both directions by writing the fields directly, so a test can afterwards bend either
    // side into a state that AttachTo would not produce. The child's own location is not touched.
    void Attach(Thing& child, Thing& parent, Vector2 offset)
    {
        child.mParent = ThingHandle(&parent);
        child.mAttachOffset = offset;
        parent.mChildIds.push_back(child.mId);
    }

    // The data may be null. When it is a record on the test's stack, pData must be cleared before
    // that record ends, because the animation itself lives until the tear-down.
    Animation* CreateAnimation(const char* name, AnimationData* data)
    {
        Animation* animation = CreateWorldAnimation(name);
        animation->pData = data;
        return animation;
    }
};

TEST_F(ThingDisposalTest, DisposingAParentDetachesItsChildrenWhereTheyWere)
{
    Thing parent;
    MakeLive(parent, 1);
    parent.mLocation = Vector2(100.0f, 50.0f);
    parent.mZLocation = 4.0f;
    Thing children[3];
    for (int32_t i = 0; i < 3; ++i)
    {
        MakeLive(children[i], 10 + i);
        children[i].mGroupNames = {HashGuid("Default")};
        mWorld->ActivateThing(&children[i]);
        Attach(children[i], parent, Vector2(static_cast<float>(i), 1.0f));
        children[i].mAttachOffsetZ = 2.0f;
    }
    // The id 99 belongs to no thing made here. Disposal has to pass over it and still empty the
    // list.
    parent.mChildIds.push_back(99);  // a child that is gone

    parent.Dispose();
    EXPECT_TRUE(parent.mChildIds.empty());
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(children[i].IsAttached());
        // Child i was attached at (i, 1), so the last one ends at (102, 51). The heights add in
        // the same way: 4 from the parent and 2 from the offset give 6.
        EXPECT_EQ(children[i].GetLocation(), Vector2(100.0f + static_cast<float>(i), 51.0f));
        EXPECT_EQ(children[i].GetZLocation(), 6.0f);
        EXPECT_EQ(children[i].mAttachOffset, Vector2());
    }
}

TEST_F(ThingDisposalTest, DisposingAChildLeavesTheLiveParentsListEvenWithDuplicates)
{
    Thing parent;
    MakeLive(parent, 1);
    Thing child;
    MakeLive(child, 2);
    Attach(child, parent, Vector2(3.0f, 4.0f));
    // Lists the child twice around another id. Removing just the first match would leave {5, 2}.
    parent.mChildIds = {2, 5, 2};

    child.Dispose();
    EXPECT_EQ(parent.mChildIds, (std::vector<int32_t>{5}));
    EXPECT_EQ(child.mParent.mThing, nullptr);
    EXPECT_EQ(child.mAttachOffset, Vector2());

    // A parent whose entity died counts as no parent: its list is not touched.
    Thing other;
    MakeLive(other, 3);
    Attach(other, parent, Vector2());
    EntityManager& entities = mEntities->Manager();
    const Entity dead = entities.CreateEntity();
    entities.DestroyEntity(dead);
    // The pointer is still good but the entity is dead, so this shows that the entity decides
    // whether there is a parent.
    other.mParent = ThingHandle(&parent, dead);
    other.Dispose();
    // The 5 remains from the first half and Attach appended the 3, which stays although its thing
    // is disposed.
    EXPECT_EQ(parent.mChildIds, (std::vector<int32_t>{5, 3}));
}

TEST_F(ThingDisposalTest, AttachedAnimationsThatDieWithTheirOwnerStopFirst)
{
    AnimationData dies;
    dies.mDef.mDieWithOwner = true;
    AnimationData stays;
    Thing thing;
    MakeLive(thing, 1);
    Animation* front = CreateAnimation("Glow", &dies);
    Animation* back = CreateAnimation("Shadow", &stays);
    Animation* spawnedDying = CreateAnimation("Spark", &dies);
    Animation* spawnedStaying = CreateAnimation("Smoke", &stays);
    // The survivor needs an owner here so the test can see it cleared. Left set, it would point at
    // a disposed thing.
    spawnedStaying->mOwner = &thing;
    thing.mAttachedAnimsFront = {front};
    thing.mAttachedAnimsBack = {back};
    thing.mSpawnedAnimations = {spawnedDying, spawnedStaying};
    Animation* main = CreateAnimation("Crate", nullptr);
    thing.mAnimation = main;
    // Copied before the disposal, since the animation goes back to its manager and must not be
    // read through the old pointer.
    const Entity mainEntity = main->mEntity;

    thing.Dispose();
    EXPECT_TRUE(front->mStopped);
    EXPECT_FALSE(back->mStopped);
    EXPECT_TRUE(spawnedDying->mStopped);
    EXPECT_FALSE(spawnedStaying->mStopped);
    EXPECT_EQ(spawnedStaying->mOwner, nullptr);
    EXPECT_TRUE(thing.mAttachedAnimsFront.empty());
    EXPECT_TRUE(thing.mAttachedAnimsBack.empty());
    EXPECT_TRUE(thing.mSpawnedAnimations.empty());
    // The main animation went back to its manager with its entity.
    EXPECT_EQ(thing.mAnimation, nullptr);
    EXPECT_FALSE(EntityManager::IsAlive(mainEntity));
    // The records end with this test; the animations are released at the tear-down.
    for (Animation* animation : {front, back, spawnedDying, spawnedStaying})
        animation->pData = nullptr;
}

TEST_F(ThingDisposalTest, DisposeReleasesOnceAndLeavesTheWorld)
{
    test::AudioSession audio;
    audio.StartReady();

    Thing thing;
    MakeLive(thing, 4);
    // The returned id is kept so that the channel can be looked up again after the thing has let
    // go of it.
    const int32_t door = SoundCue(nullptr, HashGuid::Intern("/SFX/Door/Open")).PlayOnThing(&thing, nullptr, 0);
    thing.mGroupNames = {HashGuid("Default")};
    mWorld->ActivateThing(&thing);
    thing.mInteract = VEL_NEW(Interact, &thing, nullptr);
    UseableManager::MarkDirty(&thing);
    thing.EnsureBody();
    thing.mLife = VEL_NEW(LifeComponent, &thing);
    // The life is now held twice, by its own field and by the component list, yet it may be
    // released once only.
    thing.AddComponent(thing.mLife);
    thing.mSpeech = SpeechComponent::Create(&thing);
    thing.mGeometry.emplace();
    thing.mGeometry->mPoints = {Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f), Vector2(0.0f, 1.0f)};
    // The same thing is entered twice, and both entries must go.
    ThingEntityMap::sAutoLockables = {&thing, &thing};

    thing.Dispose();
    // The repeated call must find nothing left to release. A second pass over the same pointers
    // would free them again.
    thing.Dispose();
    EXPECT_TRUE(thing.mDisposed);
    EXPECT_TRUE(thing.mDead);
    EXPECT_FALSE(UseableManager::IsDirty(&thing));
    const auto* channel = static_cast<const AudioChannel3D*>(AudioManager::FindChannel(door));
    // The channel itself survives the disposal; only its link to the thing is cut.
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->mSource, nullptr) << "sounds stop following a disposed thing";
    EXPECT_EQ(thing.mInteract, nullptr);
    EXPECT_EQ(thing.mBody, nullptr);
    EXPECT_EQ(thing.mLife, nullptr);
    EXPECT_EQ(thing.mSpeech, nullptr);
    EXPECT_TRUE(thing.mComponents.empty());
    EXPECT_FALSE(thing.mGeometry.has_value());
    EXPECT_TRUE(ThingEntityMap::sAutoLockables.empty());
    EXPECT_TRUE(thing.mEntity.IsNull());
    EXPECT_EQ(mWorld->GetThing(4), nullptr);
    EXPECT_TRUE(mWorld->GetGroupThings(HashGuid("Default")).empty());
    EXPECT_FALSE(mWorld->IsDirty(&thing));
    // The group names stay for the next initialisation.
    EXPECT_EQ(thing.mGroupNames, (std::vector<HashGuid>{HashGuid("Default")}));
    // The world-side release reports that it already ran.
    EXPECT_TRUE(thing.Dispose(true));
}

TEST_F(ThingDisposalTest, ASpeakingSpeechComponentOutlivesItsOwner)
{
    SpeechComponent* speech = SpeechComponent::Create(nullptr);
    // While this is set, the component stays in memory even with no user left.
    speech->mSpeaking = true;
    {
        // The inner scope ends the thing before the component is looked at again, so the checks
        // below cannot lean on the owner.
        Thing thing;
        MakeLive(thing, 6);
        thing.mSpeech = speech;
        thing.Dispose();
        EXPECT_EQ(thing.mSpeech, nullptr);
    }
    EXPECT_EQ(speech->GetUseCount(), 0);
    // Has to be cleared before Release, because a component that still speaks is kept.
    speech->mSpeaking = false;
    speech->Release();  // the last line finished: the component goes
}

}  // namespace
}  // namespace vel
