/*
 * Checks what an animation lets go of when it ends. Dispose takes it off its owner's list, but
 * only while the owner's entity is alive, and Cleanup resets the effects on its entity, empties
 * the created list and gives up the entity handle. Entity lifetime is what decides how far each
 * step may reach.
 */
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Thing.h"

#include <algorithm>

namespace vel
{
namespace
{

class AnimationCleanupTest : public test::AnimationFixture
{
protected:
    static bool Lists(const Thing& owner, const Animation* animation)
    {
        return std::find(owner.mSpawnedAnimations.begin(), owner.mSpawnedAnimations.end(), animation) !=
               owner.mSpawnedAnimations.end();
    }
};

TEST_F(AnimationCleanupTest, ADisposedAnimationLeavesALiveOwnersListButNeverReachesAGoneOwner)
{
    Thing owner;
    owner.mEntity = Entities().CreateEntity();
    AnimationData& record = AddRecord("Trail");
    Animation* kept = Make(record);
    Animation* gone = Make(record);
    kept->Attach(&owner);
    gone->Attach(&owner);
    ASSERT_TRUE(Lists(owner, kept));

    kept->Dispose();
    EXPECT_FALSE(Lists(owner, kept));
    EXPECT_EQ(kept->mOwner, nullptr);

    // The owner's entity is gone, as when the owner was freed before its animations.
    Entities().DestroyEntity(owner.mEntity);
    // The owner object still exists here, so its list can be inspected: the entry that stays
    // behind shows that the owner was not touched. The animation's own pointer is cleared in both
    // cases.
    gone->Dispose();
    EXPECT_TRUE(Lists(owner, gone)) << "a gone owner is not reached";
    EXPECT_EQ(gone->mOwner, nullptr);
}

TEST_F(AnimationCleanupTest, CleanupResetsTheEntitysEffectsAndLetsTheCreatedAnimationsGo)
{
    Animation* animation = Make(AddRecord("Burst"));
    const Entity entity = animation->mEntity;
    FlashState flash;
    flash.Init();
    // The flash and the wobble start out with values other than those of a reset, so that the
    // reset can be seen.
    flash.mActive = true;
    animation->Flash(flash);
    WobbleOffsetZ wobble;
    wobble.Offset = 3.0f;
    wobble.Amplitude = 5.0f;
    Entities().AddComponent(entity, ComponentManager::WobbleOffsetZ, &wobble);
    Animation* created = Make(AddRecord("Ember"));
    animation->mCreatedAnims = {{created, created->mEntity}};

    animation->Cleanup(true);
    const auto flasher =
        LoadComponentValue<FlasherComponent>(Entities().GetComponent(entity, ComponentManager::FlasherComponent, nullptr));
    EXPECT_FALSE(flasher.mFlashState.mActive);
    const auto reset =
        LoadComponentValue<WobbleOffsetZ>(Entities().GetComponent(entity, ComponentManager::WobbleOffsetZ, nullptr));
    EXPECT_EQ(reset.Offset, 0.0f);
    EXPECT_EQ(reset.Amplitude, 0.0f);
    EXPECT_TRUE(animation->mCreatedAnims.empty());
    EXPECT_EQ(animation->mEntity, Entity::Null()) << "the entity is the manager's to destroy";
    EXPECT_TRUE(EntityManager::IsAlive(entity));
    // Cleanup has nulled the handle while the entity lives on, so it is handed back to let the
    // manager destroy the entity along with the animation.
    animation->mEntity = entity;
}

}  // namespace
}  // namespace vel
