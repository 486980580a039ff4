/*
 * Checks the numbers an animation works out for its frames, shifts, shake, scale, flash, colour,
 * sorting and draw caching. Some values are handed down the chain of children, such as added
 * frames and scale fractions, while others are gathered up through the parents, such as shake,
 * shifts and the flash. The results live partly in the animation and partly in its entity's
 * components. Frame components and queued callbacks take effect when the command buffer is played
 * back, whereas the play speed can be read back at once, so the order of call, playback and read
 * matters.
 */
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/Helpers/FlashState.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Thing.h"

namespace vel
{
namespace
{

class AnimationFramesTest : public test::AnimationFixture
{
protected:
    // Frames 1 to 10, both ends included. The record is returned by reference, so a test can still
    // change it before making an animation from it.
    static AnimationData& OneToTen()
    {
        AnimationData& record = AddRecord("OneToTen");
        record.mDef.mStartFrame = 1;
        record.mDef.mEndFrame = 10;
        record.mDef.mNumFrames = 10;
        return record;
    }
};

TEST_F(AnimationFramesTest, SetFrameWrapsOnceAndQueuesTheFrameComponent)
{
    Animation* animation = Make(OneToTen());
    const ComponentType frameType = ComponentManager::AnimFrame;
    Entities().AddComponents(animation->mEntity, &frameType, 1);
    struct Case
    {
        float position;
        int32_t frame;
    };
    animation->SetFrame(5.0f);
    EXPECT_EQ(
        LoadComponentValue<AnimFrame>(Entities().GetComponent(animation->mEntity, frameType, nullptr)).mCurrentFrame,
        1.0f)
        << "the set-up's start frame until the command buffer plays back";
    // The wrap happens once: 25 stays outside the range.
    for (const Case c : {Case{12.0f, 3}, Case{0.0f, 9}, Case{25.0f, 16}, Case{4.5f, 4}})
    {
        // A position outside the range is moved by the distance between the end frames, 10 - 1 =
        // 9, and only once: 12 becomes 3, 0 becomes 9, and 25 becomes 16, which is still past the
        // end. 4.5 is inside and gives frame 4, its fraction dropped.
        animation->SetFrame(c.position);
        EXPECT_EQ(animation->mFrame, c.frame) << c.position;
        // Without this playback the component would still hold the value from before the call.
        Entities().mCommandBuffer.Playback(Entities());
        const AnimFrame written =
            LoadComponentValue<AnimFrame>(Entities().GetComponent(animation->mEntity, frameType, nullptr));
        EXPECT_EQ(written.mStartFrame, 1);
        EXPECT_EQ(written.mEndFrame, 10);
        // The component carries the exact position, not the whole frame: for 4.5 mFrame is 4, yet
        // the component has to match mFramePosition.
        EXPECT_EQ(written.mCurrentFrame, animation->mFramePosition);
    }
}

TEST_F(AnimationFramesTest, FractionToFrameStaysInTheRecordsRange)
{
    // The results are whole frames: halfway gives 6. A fraction of 1 ends on the last frame and
    // not one past it, and a negative one is held at the first.
    Animation* animation = Make(OneToTen());
    EXPECT_EQ(animation->FractionToFrame(0.0f), 1.0f);
    EXPECT_EQ(animation->FractionToFrame(0.5f), 6.0f);
    EXPECT_EQ(animation->FractionToFrame(1.0f), 10.0f);
    EXPECT_EQ(animation->FractionToFrame(-1.0f), 1.0f);
}

TEST_F(AnimationFramesTest, AddFramesMovesEachAnimationOfTheChainOnce)
{
    Animation* head = MakeChainOfThree(OneToTen());
    for (Animation* a = head; a != nullptr; a = a->pChildAnimation)
        a->SetFrame(2.0f);
    // Starting at 2, 13 frames are one full round of the ten and 3 more, which gives 5. A child
    // reached twice, once by the walk and once through its parent, would end up further on, at 8.
    head->AddFrames(13);
    for (Animation* a = head; a != nullptr; a = a->pChildAnimation)
        EXPECT_EQ(a->mFrame, 5);
}

TEST_F(AnimationFramesTest, ShiftsFollowTheCycle)
{
    struct Case
    {
        const char* name;
        float start;
        float end;
        bool pingPong;
        float phaseDegrees;
        float fraction;
        float expected;
    };
    // With a range of 0 to 10, the linear case gives 0.75 * 10 = 7.5. Ping-pong covers the way out
    // in the first half and returns in the second, so 0.25 and 0.75 both land on 5. A phase of 90
    // degrees is a quarter of a cycle: 0.25 + 0.25 = 0.5, again 5. With equal ends there is no
    // shift at all, 0 and not 4.
    const Case cases[] = {
        {"linear", 0.0f, 10.0f, false, 0.0f, 0.75f, 7.5f},
        {"ping-pong on the way back", 0.0f, 10.0f, true, 0.0f, 0.75f, 5.0f},
        {"ping-pong on the way out", 0.0f, 10.0f, true, 0.0f, 0.25f, 5.0f},
        {"phase offset", 0.0f, 10.0f, false, 90.0f, 0.25f, 5.0f},
        {"start equals end", 4.0f, 4.0f, false, 0.0f, 0.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        AnimationData& record = AddRecord(c.name);
        // X and Z get the same ends, so one expected value serves both axes.
        record.mDef.mStartOffsetX = c.start;
        record.mDef.mEndOffsetX = c.end;
        record.mDef.mStartOffsetZ = c.start;
        record.mDef.mEndOffsetZ = c.end;
        record.mDef.mPingPongShiftOverDuration = c.pingPong;
        record.mDef.mPhaseOffsetShiftOverDuration = c.phaseDegrees;
        Animation* animation = Make(record);
        // The fraction is written directly; the shift is worked out from it on request, without an
        // update in between.
        animation->mFraction = c.fraction;
        EXPECT_FLOAT_EQ(animation->GetShiftOffsetX(), c.expected) << c.name;
        EXPECT_FLOAT_EQ(animation->GetShiftOffsetZ(), c.expected) << c.name;
    }
}

TEST_F(AnimationFramesTest, AChildAddsItsParentsShiftWithUseParentOffset)
{
    AnimationData& parentRecord = AddRecord("Parent");
    parentRecord.mDef.mEndOffsetY = 8.0f;
    AnimationData& childRecord = AddRecord("Child");
    childRecord.mDef.mEndOffsetY = 2.0f;
    childRecord.mDef.mUseParentOffset = true;
    Animation* parent = Make(parentRecord);
    Animation* child = Make(childRecord);
    parent->AppendChild(child);
    parent->mFraction = 0.5f;
    child->mFraction = 0.5f;
    // The parent's half of 8 is 4 and the child's half of 2 is 1, together 5. Once detached the
    // child has no parent to ask and keeps its own 1.
    EXPECT_FLOAT_EQ(child->GetShiftOffsetY(), 5.0f);
    parent->DetachChild();
    EXPECT_FLOAT_EQ(child->GetShiftOffsetY(), 1.0f);
}

TEST_F(AnimationFramesTest, TheLastChildsWobbleIsTheChains)
{
    Animation* head = MakeChainOfThree(OneToTen());
    EXPECT_EQ(head->pChildAnimation->pChildAnimation->GetLastChildWobble(), 0.0f);
    head->pChildAnimation->mWobbleZ = 1.0f;
    head->pChildAnimation->pChildAnimation->mWobbleZ = 2.5f;
    // The value of the last link is taken as it is. The middle link's 1 is neither preferred nor
    // added, which would give 3.5.
    EXPECT_EQ(head->GetLastChildWobble(), 2.5f);
}

TEST_F(AnimationFramesTest, AFractionSetsTheFrameAndAnActivePlaySpeedsTarget)
{
    // Driven by distance, so the set-up adds no play speed of its own.
    AnimationData& record = OneToTen();
    record.mDef.mDistancePerFrame = 10.0f;
    Animation* animation = Make(record);
    const ComponentType speedType = ComponentManager::DataPlaySpeed;
    animation->SetFrameFromFraction(0.5f, true);
    EXPECT_EQ(animation->mFrame, 6);
    // Without a play speed component only the frame is set; the call does not add the component.
    EXPECT_FALSE(Entities().HasComponent(animation->mEntity, speedType));

    DataPlaySpeed speed;
    Entities().AddComponent(animation->mEntity, speedType, &speed);
    animation->SetFrameFromFraction(0.25f, true);
    // A default DataPlaySpeed does not count as running, so the target stays at 0 although the
    // frame itself is set.
    EXPECT_EQ(
        LoadComponentValue<DataPlaySpeed>(Entities().GetComponent(animation->mEntity, speedType, nullptr)).mTargetFrame,
        0.0f)
        << "an inactive play speed keeps its target";

    speed.mPlaySpeed = 30.0f;
    // Adding the component a second time replaces its value. With a speed of 30 it is running, and
    // the same fraction of 0.25 now also sets the target, frame 3.
    Entities().AddComponent(animation->mEntity, speedType, &speed);
    animation->SetFrameFromFraction(0.25f, true);
    EXPECT_EQ(
        LoadComponentValue<DataPlaySpeed>(Entities().GetComponent(animation->mEntity, speedType, nullptr)).mTargetFrame,
        3.0f);
    animation->SetFrameTarget(1.0f, 0.5f, 0.33f, 0.66f);
    const DataPlaySpeed target =
        LoadComponentValue<DataPlaySpeed>(Entities().GetComponent(animation->mEntity, speedType, nullptr));
    // The fraction of 1 becomes the last frame, 10. The ease begins at the position the animation
    // has now and with no time elapsed, while the duration and the two control values are stored
    // as given.
    EXPECT_EQ(target.mTargetFrame, 10.0f);
    EXPECT_EQ(target.mEaseStartFrame, animation->mFramePosition);
    EXPECT_EQ(target.mEaseDuration, 0.5f);
    EXPECT_EQ(target.mEaseElapsed, 0.0f);
    EXPECT_EQ(target.mEaseControl1, 0.33f);
    EXPECT_EQ(target.mEaseControl2, 0.66f);
}

TEST_F(AnimationFramesTest, ShakeAddsUpThroughTheParents)
{
    Animation* head = MakeChainOfThree(OneToTen());
    head->mShakeOffset = Vector2(1.0f, 2.0f);
    head->pChildAnimation->mShakeOffset = Vector2(10.0f, 0.0f);
    head->pChildAnimation->pChildAnimation->mShakeOffset = Vector2(0.0f, 5.0f);
    // The sum runs from the asked link up to the head, per axis: 0 + 10 + 1 = 11 and 5 + 0 + 2 =
    // 7. Children are not included, so the head answers with its own offset alone.
    EXPECT_EQ(head->pChildAnimation->pChildAnimation->GetTotalShakeOffset(), Vector2(11.0f, 7.0f));
    EXPECT_EQ(head->GetTotalShakeOffset(), Vector2(1.0f, 2.0f));
}

TEST_F(AnimationFramesTest, ScaleFractionsStayInTheRecordsRangeDownTheChain)
{
    AnimationData& growing = AddRecord("Growing");
    growing.mDef.mScaleMin = 1.0f;
    growing.mDef.mScaleMax = 3.0f;
    AnimationData& fixed = AddRecord("Fixed");
    Animation* head = Make(growing);
    Animation* middle = Make(fixed);
    Animation* last = Make(growing);
    // Both are appended to the head, which makes the order growing, fixed, growing: the record
    // without a scale range sits between the two that have one.
    head->AppendChild(middle);
    head->AppendChild(last);
    struct Case
    {
        float t;
        float scale;
    };
    // The fraction is clamped to 0 to 1 before it is spread over the range of 1 to 3: 2 gives 3,
    // -1 gives 1 and 0.5 gives 2. NaN falls to the minimum instead of spreading into the scale.
    for (const Case c : {Case{2.0f, 3.0f}, Case{-1.0f, 1.0f}, Case{0.5f, 2.0f}, Case{NAN, 1.0f}})
    {
        // Set anew for each case, so an unchanged 7 shows that the middle link stopped the
        // fraction from going further down.
        last->SetScale(7.0f);
        head->SetScaleFraction(c.t);
        EXPECT_EQ(head->GetDrawScale(), c.scale) << c.t;
        EXPECT_EQ(middle->GetDrawScale(), 1.0f) << c.t;
        EXPECT_EQ(last->GetDrawScale(), 7.0f) << "not passed on past a record without ScaleMax";
    }
}

TEST_F(AnimationFramesTest, AddColourAndSortValueFollowTheOwnerWhenTheRecordSaysSo)
{
    ThingData data;
    // The owner's data asks for the add colour, but an animation takes that over only if its own
    // record has mUseAttachedAddColor, as the follower's does.
    data.mDef.mAddColor = true;
    Thing owner;
    owner.mData = &data;
    owner.mSortValue = 42;
    AnimationData& plain = AddRecord("Plain");
    plain.mDef.mUseAttachedFlasher = false;
    AnimationData& attached = AddRecord("Attached");
    attached.mDef.mUseAttachedAddColor = true;
    attached.mDef.mUseAttachedFlasher = false;
    // Take puts the owner's sort value of 42 in place of the animation's own 7.
    attached.mDef.mSortFromOwner = OwnerInheritMode::Take;
    Animation* own = Make(plain);
    Animation* follower = Make(attached);
    own->mSortValue = 7;
    follower->mSortValue = 7;
    own->mOwner = &owner;
    follower->mOwner = &owner;
    EXPECT_FALSE(own->UsesAddColor());
    EXPECT_TRUE(follower->UsesAddColor());
    EXPECT_EQ(own->GetSortValue(), 7u);
    EXPECT_EQ(follower->GetSortValue(), 42u);
    // The record is consulted at each question, so a change made after the animation was created
    // counts immediately.
    plain.mDef.mAddColor = true;
    EXPECT_TRUE(own->UsesAddColor());
    // Owner and data are local while the animations are not, so the pointers between them are
    // cleared before the locals go.
    own->mOwner = nullptr;
    follower->mOwner = nullptr;
    owner.mData = nullptr;
}

TEST_F(AnimationFramesTest, TheFlashDrawnIsTheFirstActiveUpTheParents)
{
    AnimationData& record = AddRecord("Glow");
    Animation* head = MakeChainOfThree(record);
    Animation* last = head->pChildAnimation->pChildAnimation;
    FlashState seen;
    EXPECT_FALSE(last->GetActiveFlash(seen));
    // The flash sits on the head, and the last link finds it by searching up through its parents.
    head->Flash(Color{0xFF00FF00u}, 2.0f, 0.0f, 1.0f, 3.0f, false);
    ASSERT_TRUE(last->GetActiveFlash(seen));
    EXPECT_EQ(seen.mColor.ToArgb(), 0xFF00FF00u);
    // The middle link is nearer to the last one than the head is, so its red hides the head's
    // green although both are active.
    head->pChildAnimation->Flash(Color{0xFFFF0000u}, 2.0f, 0.0f, 1.0f, 3.0f, false);
    ASSERT_TRUE(last->GetActiveFlash(seen));
    EXPECT_EQ(seen.mColor.ToArgb(), 0xFFFF0000u);
    // Stopping at the head also ends the middle link's flash; otherwise the last link would still
    // find the red one.
    Animation::StopFlashing(head);
    EXPECT_FALSE(last->GetActiveFlash(seen));
}

TEST_F(AnimationFramesTest, ADrawIsCachedOnlyWithoutARunningFlashAndAsTheOwnerAllows)
{
    AnimationData& record = AddRecord("Cached");
    Animation* animation = Make(record);
    EXPECT_TRUE(animation->CanCacheDraw());
    animation->mAllowDrawCache = false;
    EXPECT_FALSE(animation->CanCacheDraw());
    animation->mAllowDrawCache = true;

    animation->Flash(Color{0xFFFFFFFFu}, 1.0f, 0.0f, 1.0f, 2.0f, false);
    EXPECT_FALSE(animation->CanCacheDraw()) << "a flash still running";
    // With -1 the flash has run out yet still counts as active. It no longer prevents caching, but
    // each CanCacheDraw call adds one to its expired count, so the two calls below make 2. Asking
    // for the cache is therefore not free of side effects.
    animation->Flash(Color{0xFFFFFFFFu}, 1.0f, 0.0f, 1.0f, -1.0f, false);
    EXPECT_TRUE(animation->CanCacheDraw());
    EXPECT_TRUE(animation->CanCacheDraw());
    FlashState seen;
    ASSERT_TRUE(animation->GetActiveFlash(seen));
    EXPECT_EQ(seen.mExpiredCount, 2u);

    ThingData data;
    Thing owner;
    owner.mData = &data;
    animation->mOwner = &owner;
    EXPECT_TRUE(animation->CanCacheDraw());
    // The owner's data has a say too: the animation allows caching here, but the owner's kind
    // forbids it.
    data.mDef.mAllowDrawableCache = false;
    EXPECT_FALSE(animation->CanCacheDraw());
    animation->mOwner = nullptr;
    owner.mData = nullptr;

    EXPECT_FALSE(Make(AddRecord("Still", AnimationType::Constant))->CanCacheDraw());
    // A steering animation redraws every time, and so does every animation without the mesh cache.
    Animation* steering = Make(AddRecord("Steering"));
    steering->mOwnerUnitId = 3;
    EXPECT_FALSE(steering->CanCacheDraw());
    steering->mOwnerUnitId = -1;
    // This option is shared by the whole process, so it is switched back on before the test ends.
    ConfigOptions::UseRenderMeshCache = false;
    EXPECT_FALSE(steering->CanCacheDraw());
    ConfigOptions::UseRenderMeshCache = true;
    EXPECT_TRUE(steering->CanCacheDraw());
}

TEST_F(AnimationFramesTest, AScaleFractionReachesTheLiveCreatedAnimations)
{
    AnimationData& growing = AddRecord("Swelling");
    growing.mDef.mScaleMin = 1.0f;
    growing.mDef.mScaleMax = 3.0f;
    Animation* head = Make(growing);
    Animation* spark = Make(growing);
    // The created animation is not part of the chain; it is reached only through this list, where
    // its entity is stored beside the pointer.
    head->mCreatedAnims = {{spark, spark->mEntity}};
    head->SetScaleFraction(0.5f);
    // The fraction is passed on, not the finished scale, and is applied to the created animation's
    // own record: halfway between 1 and 3 is 2.
    EXPECT_EQ(spark->GetDrawScale(), 2.0f);
}

TEST_F(AnimationFramesTest, ResettingTheTimeRemainingRefillsItFromTheDuration)
{
    Animation* animation = Make(AddRecord("Timed"));
    animation->SetDuration(2.0f);
    const float spent = 0.5f;
    // Overwrites the remaining time with a value other than the duration, so that the refill to 2
    // is visible.
    Entities().AddComponent(animation->mEntity, ComponentManager::TimeRemaining, &spent);
    // The callback is only queued here and runs during the playback below, so the component has to
    // be read after that.
    Entities().mCommandBuffer.AddCallback(animation->mEntity, &Animation::ResetTimeRemaining);
    Entities().mCommandBuffer.Playback(Entities());
    const void* address = Entities().GetComponent(animation->mEntity, ComponentManager::TimeRemaining, nullptr);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(LoadComponentValue<TimeRemaining>(address), 2.0f);
}

}  // namespace
}  // namespace vel
