/*
 * Checks the controls that act on one animation and may spread from it: stopping, durations,
 * freezing, time modifiers, colours, effect spawning, flashes and light values. Some of the state
 * sits both in fields of the animation and in components of its entity, so the tests look at both.
 * Several calls walk the child links downwards and leave the parents alone, which is why some
 * chain tests start from the middle animation. A time modifier goes to the created animations
 * instead of the chain.
 */
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Animations/ConstantAnimation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Thing.h"
#include "Support/AssertRecorder.h"

namespace vel
{
namespace
{

class AnimationTimingTest : public test::AnimationFixture
{
protected:
    // Gives -1 when the entity lacks the component, so a test that expects 0 also proves that the
    // component is there. The value is loaded as a Duration whatever type is asked for, so use
    // this only for components stored the same way, a single float.
    static float ComponentOf(const Animation& animation, ComponentType type)
    {
        const float none = -1.0f;
        const void* address = Entities().GetComponent(animation.mEntity, type, nullptr);
        return address != nullptr ? LoadComponentValue<Duration>(address) : none;
    }
};

TEST_F(AnimationTimingTest, RestartClearsTheStopButNotItsFlags)
{
    Animation* animation = Make(AddRecord("Burst"));
    Animation::Stop(animation, true, false);
    // The two calls each pass a different flag as true, and both flags are found set below: a
    // later Stop adds its flag and doesn't clear the one set before.
    Animation::Stop(animation, false, true);
    animation->Restart();
    EXPECT_FALSE(animation->mStopped);
    EXPECT_TRUE(animation->mStopHidden);
    EXPECT_TRUE(animation->mStopChainLooping);
    // Restart leaves both flags as they were; it takes the full reset to defaults to clear them.
    animation->Defaults();
    EXPECT_FALSE(animation->mStopHidden);
    EXPECT_FALSE(animation->mStopChainLooping);
}

TEST_F(AnimationTimingTest, AnAnimationStopsWhenItsOwnerNoLongerMeetsItsRecord)
{
    AnimationData& shield = AddRecord("Shield");
    AnimationData& other = AddRecord("Other");
    AnimationData& withOwner = AddRecord("WithOwner");
    withOwner.mDef.mDieWithOwner = true;
    AnimationData& withShield = AddRecord("WithShield");
    withShield.mDef.mDieWithoutOwnerAnimation = HashGuid("Shield");
    Animation* shieldMain = Make(shield);
    Animation* otherMain = Make(other);
    // ownerMain is the animation the owner shows as its own, and stops is expected both as the
    // answer of the check and as the state of mStopped after it.
    struct Case
    {
        const char* name;
        AnimationData* record;
        bool ownerDead;
        Animation* ownerMain;
        bool stops;
    };
    const Case cases[] = {
        {"dies with a dead owner", &withOwner, true, nullptr, true},
        {"lives with a live owner", &withOwner, false, nullptr, false},
        {"owner shows the named record", &withShield, false, shieldMain, false},
        {"owner shows another record", &withShield, false, otherMain, true},
        {"owner shows nothing", &withShield, false, nullptr, true},
        {"no condition", &other, true, nullptr, false},
    };
    for (const Case& c : cases)
    {
        Thing owner;
        owner.mDead = c.ownerDead;
        owner.mAnimation = c.ownerMain;
        Animation* animation = Make(*c.record);
        // Without an owner no condition applies, not even for the records that name one. This has
        // to come first, since the check with an owner may stop the animation.
        EXPECT_FALSE(animation->CheckOwnerConditions()) << "without owner: " << c.name;
        animation->mOwner = &owner;
        EXPECT_EQ(animation->CheckOwnerConditions(), c.stops) << c.name;
        EXPECT_EQ(animation->mStopped, c.stops) << c.name;
        // Both links are cut before the owner goes out of scope. The animation stays taken until
        // TearDown and would keep a pointer to a dead Thing, and the owner must not take
        // shieldMain or otherMain with it, as later cases use them again.
        animation->mOwner = nullptr;
        owner.mAnimation = nullptr;
    }
}

TEST_F(AnimationTimingTest, TheEndFrameDependsOnThePlayDirection)
{
    AnimationData& record = AddRecord("Range");
    record.mDef.mStartFrame = 2;
    record.mDef.mEndFrame = 8;
    Animation* animation = Make(record);
    struct Case
    {
        int32_t frame;
        bool backwards;
        bool atEnd;
    };
    // For the range 2 to 8 the end is frame 8 or more forwards and frame 2 or less backwards. A
    // frame beyond the range (9 or 1) still counts, so a step that jumps over the end isn't
    // missed, while frame 2 played forwards is only the start.
    for (const Case c : {Case{8, false, true}, Case{9, false, true}, Case{7, false, false}, Case{2, true, true},
                         Case{1, true, true}, Case{3, true, false}, Case{2, false, false}})
    {
        animation->mFrame = c.frame;
        animation->mPlayBackwards = c.backwards;
        EXPECT_EQ(animation->IsAtEndFrame(), c.atEnd) << c.frame << (c.backwards ? " backwards" : "");
    }
}

TEST_F(AnimationTimingTest, ADurationReachesTheWholeChain)
{
    AnimationData& record = AddRecord("Sixty", AnimationType::Constant);
    // The record gives no duration, so the length comes from its frames at 60 a second: 30 / 60 =
    // 0.5 seconds.
    record.mDef.mNumFrames = 30;
    Animation* head = MakeChainOfThree(record);
    EXPECT_FLOAT_EQ(head->GetDuration(), 0.5f);
    // Set on the second of three, the new length must reach the third but not the head.
    head->pChildAnimation->SetDuration(2.0f);
    EXPECT_FLOAT_EQ(head->GetDuration(), 0.5f);
    for (const Animation* a = head->pChildAnimation; a != nullptr; a = a->pChildAnimation)
    {
        EXPECT_EQ(a->GetDuration(), 2.0f);
        EXPECT_EQ(a->mTimeRemaining, 2.0f);
        // The time left is held in the field and in the entity's component. Both must take the new
        // value, or the animation and the entity systems would count from different times.
        EXPECT_EQ(ComponentOf(*a, ComponentManager::TimeRemaining), 2.0f);
    }
    // A duration of 0 or less counts as none.
    head->SetDuration(-1.0f);
    // The head falls back to the length worked out from its frames, 0.5 again, and doesn't take -1
    // as a time.
    EXPECT_FLOAT_EQ(head->GetDuration(), 0.5f);
}

TEST_F(AnimationTimingTest, FreezingStopsTheClockAlongTheChain)
{
    Animation* head = MakeChainOfThree(AddRecord("Ice"));
    head->pChildAnimation->Freeze();
    EXPECT_FALSE(Entities().HasComponent(head->mEntity, ComponentManager::TimeFreeze));
    for (const Animation* a = head->pChildAnimation; a != nullptr; a = a->pChildAnimation)
    {
        EXPECT_TRUE(Entities().HasComponent(a->mEntity, ComponentManager::TimeFreeze));
        // A frozen entity keeps its ModifiedTime component with 0 in it, so no time passes for it;
        // a missing component would read as -1 here.
        EXPECT_EQ(ComponentOf(*a, ComponentManager::ModifiedTime), 0.0f);
    }
    // Unfreezing from the head covers the whole chain, and it does no harm to the head, which was
    // not frozen.
    head->Unfreeze();
    for (const Animation* a = head; a != nullptr; a = a->pChildAnimation)
        EXPECT_FALSE(Entities().HasComponent(a->mEntity, ComponentManager::TimeFreeze));
}

TEST_F(AnimationTimingTest, ATimeModifierReachesTheCreatedAnimationsNotTheChain)
{
    Animation* head = MakeChainOfThree(AddRecord("Slowed"));
    Animation* spark = Make(AddRecord("Spark"));
    Animation* gone = Make(AddRecord("Gone"));
    // Each entry pairs an animation with the entity it holds at this moment. One of the two is
    // then destroyed, and the entities are updated before the modifier is attached, so its entry
    // is already stale by then.
    head->mCreatedAnims = {{spark, spark->mEntity}, {gone, gone->mEntity}};
    AnimationManager::sManagers[0]->DestroyAnimation(gone);
    Entities().Update(0.0f);
    Thing source;

    head->AttachTimeModifier(&source);
    for (const Animation* a : {head, spark})
    {
        const void* address = Entities().GetComponent(a->mEntity, ComponentManager::AttachedToTimeMultiplier, nullptr);
        ASSERT_NE(address, nullptr) << a->mName.c_str();
        EXPECT_EQ(LoadComponentValue<AttachedToTimeMultiplier>(address), &source);
        EXPECT_EQ(ComponentOf(*a, ComponentManager::ModifiedTime), 0.0f);
    }
    // The chained children are left out: the walk follows mCreatedAnims and not pChildAnimation.
    EXPECT_FALSE(Entities().HasComponent(head->pChildAnimation->mEntity, ComponentManager::AttachedToTimeMultiplier));
    EXPECT_EQ(head->GetLiveCreatedAnimations(), std::vector<Animation*>{spark}) << "a freed entry is skipped";
    // The source lives on this stack: no later step may reach it through the entities.
    for (const Animation* a : {head, spark})
        Entities().RemoveComponent(a->mEntity, ComponentManager::AttachedToTimeMultiplier);
}

TEST_F(AnimationTimingTest, ClearingATimeModifierKeepsARecordsOwnFraction)
{
    AnimationData& own = AddRecord("OwnFraction");
    own.mDef.mTimeModifierFraction = 0.5f;
    Animation* head = Make(own);
    head->AppendChild(Make(AddRecord("NoFraction")));
    const float half = 0.5f;
    // The component is added by hand with the same 0.5 as the record, so a kept fraction can be
    // told from a cleared one, which reads 0.
    Entities().AddComponent(head->mEntity, ComponentManager::TimeModifierFraction, &half);

    // The call walks the chain and judges each animation by its own record: the head's asks for
    // 0.5 and keeps it, the child's asks for nothing and goes to 0.
    Animation::ClearTimeModifier(head);
    EXPECT_EQ(ComponentOf(*head, ComponentManager::TimeModifierFraction), 0.5f);
    EXPECT_EQ(ComponentOf(*head->pChildAnimation, ComponentManager::TimeModifierFraction), 0.0f)
        << "the child is cleared whatever its parent's record says";
    EXPECT_EQ(ComponentOf(*head->pChildAnimation, ComponentManager::ModifiedTime), 0.0f);
}

TEST_F(AnimationTimingTest, AColourReachesTheChainAnimationsOfTheNamedRecord)
{
    AnimationData& glow = AddRecord("Glow");
    Animation* head = Make(glow);
    head->AppendChild(Make(AddRecord("Halo")));
    head->AppendChild(Make(glow));
    Animation* last = head->pChildAnimation->pChildAnimation;
    // All start with alpha 0x40, unlike the 0xFF of the new colour, so the checks show which alpha
    // was kept.
    for (Animation* a = head; a != nullptr; a = a->pChildAnimation)
        a->mBody.SetColor(Color(0x40FFFFFFu));

    // Only red, green and blue are taken over: 0xFF102030 on 0x40FFFFFF gives 0x40102030. Halo
    // doesn't match the name and is passed over, but the walk goes on beyond it to the last Glow.
    head->SetColor(Color(0xFF102030u), HashGuid("Glow"), true, true);
    EXPECT_EQ(head->mBody.GetColor().ToArgb(), 0x40102030u);
    EXPECT_EQ(head->pChildAnimation->mBody.GetColor().ToArgb(), 0x40FFFFFFu) << "another record's animation keeps its colour";
    EXPECT_EQ(last->mBody.GetColor().ToArgb(), 0x40102030u);

    // Without the chain flag and the filter only the animation itself changes, alpha included.
    head->SetColor(Color(0xFF000000u), HashGuid(), false, false);
    EXPECT_EQ(head->mBody.GetColor().ToArgb(), 0xFF000000u);
    EXPECT_EQ(last->mBody.GetColor().ToArgb(), 0x40102030u);
}

TEST_F(AnimationTimingTest, EffectsPauseAlongTheChainAndMayCountAfresh)
{
    Animation* head = MakeChainOfThree(AddRecord("Sparks"));
    for (Animation* a = head; a != nullptr; a = a->pChildAnimation)
        a->mVfxSpawnCount = 4;
    head->BlockVfx();
    EXPECT_TRUE(head->pChildAnimation->pChildAnimation->mVfxBlocked);
    head->UnblockVfx(false);
    EXPECT_FALSE(head->pChildAnimation->pChildAnimation->mVfxBlocked);
    EXPECT_EQ(head->pChildAnimation->pChildAnimation->mVfxSpawnCount, 4);
    // The argument decides whether the spawn count starts again from 0. It does so even here,
    // where the chain is no longer blocked.
    head->UnblockVfx(true);
    EXPECT_EQ(head->pChildAnimation->pChildAnimation->mVfxSpawnCount, 0);
}

class AnimationFlashTest : public AnimationTimingTest
{
protected:
    // The flash lives in a component of the entity, not in the animation, and this returns a copy
    // of it. A missing component fails the test but gives a default state, so the checks that
    // follow don't read through null.
    static FlashState FlashOf(const Animation& animation)
    {
        const void* address = Entities().GetComponent(animation.mEntity, ComponentManager::FlasherComponent, nullptr);
        EXPECT_NE(address, nullptr);
        return address != nullptr ? LoadComponentValue<FlasherComponent>(address).mFlashState : FlashState();
    }
};

TEST_F(AnimationFlashTest, AFlashBelongsToItsAnimationAndStartsItsRunAfresh)
{
    Animation* animation = Make(AddRecord("Blink"));
    EXPECT_FALSE(animation->HasFlasher());
    // The values after the colour are the speed, the minimum, the maximum and the time left.
    animation->Flash(Color{0xFFFF0000u}, 4.0f, 0.1f, 0.9f, 2.0f, true);
    ASSERT_TRUE(animation->HasFlasher());
    const void* address = Entities().GetComponent(animation->mEntity, ComponentManager::FlasherComponent, nullptr);
    EXPECT_EQ(LoadComponentValue<FlasherComponent>(address).mAnimation, animation);
    const FlashState flash = FlashOf(*animation);
    EXPECT_TRUE(flash.mActive);
    EXPECT_EQ(flash.mColor.ToArgb(), 0xFFFF0000u);
    EXPECT_EQ(flash.mSpeed, 4.0f);
    EXPECT_EQ(flash.mMinValue, 0.1f);
    EXPECT_EQ(flash.mMaxValue, 0.9f);
    EXPECT_EQ(flash.mRemaining, 2.0f);
    EXPECT_FALSE(flash.mExpireAfterCycle) << "a new run never starts as one cycle";

    // Stopping switches the flash off but leaves its component on the entity. HasFlasher therefore
    // tells that the component exists, not that the animation is flashing.
    Animation::StopFlashing(animation);
    EXPECT_TRUE(animation->HasFlasher());
    EXPECT_FALSE(FlashOf(*animation).mActive);
}

TEST_F(AnimationFlashTest, UpdatingAChainsFlashKeepsTheChildrensRange)
{
    Animation* head = MakeChainOfThree(AddRecord("Pulse"));
    head->pChildAnimation->Flash(Color{0xFF00FF00u}, 1.0f, 0.3f, 0.4f, 5.0f, false);
    // Here the time left comes before the range, unlike in Flash. Colour, speed and time reach the
    // whole chain, but the range 0 to 1 is for the head alone: the middle child keeps 0.3 to 0.4,
    // and the last one, which had no flash, gets a new one with the default range.
    head->UpdateFlash(Color{0xFF0000FFu}, 6.0f, 1.5f, 0.0f, 1.0f);
    struct Case
    {
        const Animation* animation;
        float minimum;
        float maximum;
    };
    const FlashState fresh;
    for (const Case c : {Case{head, 0.0f, 1.0f}, Case{head->pChildAnimation, 0.3f, 0.4f},
                         Case{head->pChildAnimation->pChildAnimation, fresh.mMinValue, fresh.mMaxValue}})
    {
        const FlashState flash = FlashOf(*c.animation);
        EXPECT_TRUE(flash.mActive);
        EXPECT_EQ(flash.mColor.ToArgb(), 0xFF0000FFu);
        EXPECT_EQ(flash.mSpeed, 6.0f);
        EXPECT_EQ(flash.mRemaining, 1.5f);
        EXPECT_EQ(flash.mMinValue, c.minimum);
        EXPECT_EQ(flash.mMaxValue, c.maximum);
    }
}

TEST_F(AnimationFlashTest, AnAnimationWithoutEntityCannotFlash)
{
    // Built directly and not by a manager, it has no entity to carry the flash component, so the
    // request is reported and dropped.
    ConstantAnimation loose;
    test::AssertRecorder reports;
    loose.Flash(Color{0xFFFFFFFFu}, 1.0f, 0.0f, 1.0f, 1.0f, false);
    EXPECT_TRUE(reports.Saw("Null entity"));
    EXPECT_FALSE(loose.HasFlasher());
}

TEST_F(AnimationTimingTest, LightValuesComeFromTheRecordThenTheOwnerBody)
{
    AnimationData& record = AddRecord("Lit");
    Animation* animation = Make(record);
    EXPECT_EQ(animation->GetAmbient(), 1.0f);
    EXPECT_EQ(animation->GetMeshType(), MeshType::Vertical);
    EXPECT_EQ(animation->GetOwnerIntensity(), 1.0f) << "no owner body";

    Thing owner;
    // The thing deletes its body.
    owner.mBody = VEL_NEW(BodyComponent);
    BodyComponent& body = *owner.mBody;
    body.SetIntensity(0.5f);
    body.SetMeshType(MeshType::Mesh);
    animation->mOwner = &owner;
    EXPECT_EQ(animation->GetAmbient(), 1.0f) << "the owner's ambient is unset";
    // The body already says Mesh, but its mesh type counts only once its ambient is set too. After
    // SetAmbient(0.25f) below, both values come from the body.
    EXPECT_EQ(animation->GetMeshType(), MeshType::Vertical);
    EXPECT_EQ(animation->GetOwnerIntensity(), 0.5f);
    body.SetAmbient(0.25f);
    EXPECT_EQ(animation->GetAmbient(), 0.25f);
    EXPECT_EQ(animation->GetMeshType(), MeshType::Mesh);
    // The record's own ambient comes before the owner's: 0.75 wins over the body's 0.25.
    record.mDef.mAmbient = 0.75f;
    EXPECT_EQ(animation->GetAmbient(), 0.75f);
    // The animation outlives the owner, which is local to this test, so the pointer is taken away
    // first.
    animation->mOwner = nullptr;
}

}  // namespace
}  // namespace vel
