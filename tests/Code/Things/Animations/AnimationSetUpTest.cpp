/*
 * Checks what an animation holds once it is made from a record: timer, frame and motion
 * components, flip, offset, effect cap, and the animations it creates in turn. It also checks how
 * Replay renews the timer. A test adds its records first, makes animations from them through the
 * World manager or the fixture's Make, then reads the entity's components or the animation's own
 * fields. Component changes made by Replay wait in mCommandBuffer, so the buffer must be played
 * back before they can be read.
 */
#include "Code/Things/Animations/Animation.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

class AnimationSetUpTest : public test::AnimationFixture
{
protected:
    // The option is global and outlives a test. Resetting it here works even when a failed ASSERT
    // leaves the test body early.
    void TearDown() override
    {
        ConfigOptions::FlipMapThings = false;
        test::AnimationFixture::TearDown();
    }

    static AnimationManager& World() { return *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)]; }

    // Tag is a component's record type, which ComponentManager::Get turns into the key that
    // HasComponent looks up.
    template <typename Tag>
    static bool Has(const Animation* animation)
    {
        return Entities().HasComponent(animation->mEntity, ComponentManager::Get<Tag>());
    }
    // The return type depends on the tag: Duration gives a plain number, while AnimFrame gives a
    // struct with its own fields.
    template <typename Tag>
    static typename ComponentTraits<Tag>::Value Value(const Animation* animation)
    {
        return test::ValueOf<Tag>(Entities(), animation->mEntity);
    }
};

TEST_F(AnimationSetUpTest, CreationByNameRegistersAnAnimationTimedByItsRecord)
{
    AnimationDef& def = AddRecord("Burst", AnimationType::Constant).mDef;
    // Both durations are set to show which one wins. The 30 frames give 0.5 seconds, at 60 frames
    // a second, and the 0.2 seconds are ignored.
    def.mDurationFrames = 30;
    def.mDuration = 0.2f;
    Animation* animation = World().CreateAnimation(HashGuid("Burst"), nullptr, Vector2(5.0f, 6.0f), nullptr);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(World().GetAnimations(), std::vector<Animation*>{animation});
    EXPECT_EQ(animation->mLocation, Vector2(5.0f, 6.0f));
    EXPECT_FLOAT_EQ(Value<Duration>(animation), 0.5f);
    EXPECT_FLOAT_EQ(Value<TimeRemaining>(animation), 0.5f);
    // A timed record is played by its fraction of the duration, so it gets AnimFraction and no
    // AnimFrame.
    EXPECT_TRUE(Has<AnimFraction>(animation));
    EXPECT_FALSE(Has<AnimFrame>(animation));
}

TEST_F(AnimationSetUpTest, TheTimerFollowsTheRecordsDurationKeys)
{
    struct Case
    {
        const char* name;
        float duration;
        int32_t frames;
        float randomMin, randomMax, startFraction;
        AnimationType type;
        float minimum, maximum;  // the remaining time's range; both 0: no timer components
        bool frameComponent;
    };
    // The rows let the keys compete. Frames beat seconds, and a random range beats both. A start
    // fraction takes its share off the remaining time: 2.0 * (1 - 0.25) = 1.5. A record without
    // any time gets no timer components at all.
    const Case cases[] = {
        {"FramesOverSeconds", 0.2f, 30, 0, 0, 0, AnimationType::Constant, 0.5f, 0.5f, false},
        {"RandomDuration", 0.2f, 30, 1.0f, 2.0f, 0, AnimationType::Constant, 1.0f, 2.0f, false},
        {"StartedAQuarterIn", 2.0f, 0, 0, 0, 0.25f, AnimationType::Constant, 1.5f, 1.5f, false},
        {"NoTime", 0.0f, 0, 0, 0, 0, AnimationType::Constant, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        AnimationDef& def = AddRecord(c.name, c.type).mDef;
        def.mDuration = c.duration;
        def.mDurationFrames = c.frames;
        def.mRandomDurationMin = c.randomMin;
        def.mRandomDurationMax = c.randomMax;
        def.mStartFraction = c.startFraction;
        Animation* animation = Make(*GameDataManager::GetAnimationData(HashGuid(c.name)));
        ASSERT_NE(animation, nullptr) << c.name;
        // A maximum of 0 marks the row without a timer. It must skip the checks below, which read
        // components that are absent here.
        if (c.maximum == 0.0f)
        {
            EXPECT_FALSE(Has<Duration>(animation)) << c.name;
            EXPECT_FALSE(Has<TimeRemaining>(animation)) << c.name;
            EXPECT_FALSE(Has<AnimFraction>(animation)) << c.name;
            continue;
        }
        EXPECT_GE(Value<TimeRemaining>(animation), c.minimum) << c.name;
        EXPECT_LE(Value<TimeRemaining>(animation), c.maximum) << c.name;
        // The animation's field and the component must hold the very same number. In the random
        // row this also shows that one draw serves both.
        EXPECT_EQ(animation->mTimeRemaining, Value<TimeRemaining>(animation)) << c.name;
    }
}

TEST_F(AnimationSetUpTest, FramesWithoutDurationGetAFrameComponentExceptOnSlides)
{
    // Neither record sets a duration. The Book type then gets AnimFrame with the record's own
    // bounds, 2 and 7, while the Slide type gets AnimFraction even though it has frames.
    AnimationDef& book = AddRecord("Pages", AnimationType::Book).mDef;
    book.mNumFrames = 8;
    book.mStartFrame = 2;
    book.mEndFrame = 7;
    AnimationDef& slide = AddRecord("Slides", AnimationType::Slide).mDef;
    slide.mNumFrames = 8;
    slide.mEndFrame = 8;
    // One slide for each frame, to agree with mNumFrames and mEndFrame above.
    slide.mSlides.resize(8);
    const Animation* pages = Make(*GameDataManager::GetAnimationData(HashGuid("Pages")));
    const Animation* slides = Make(*GameDataManager::GetAnimationData(HashGuid("Slides")));
    ASSERT_TRUE(Has<AnimFrame>(pages));
    EXPECT_EQ(Value<AnimFrame>(pages).mStartFrame, 2);
    EXPECT_EQ(Value<AnimFrame>(pages).mEndFrame, 7);
    EXPECT_TRUE(Has<AnimFraction>(slides));
    EXPECT_FALSE(Has<AnimFrame>(slides));
}

TEST_F(AnimationSetUpTest, MotionIsAddedOnlyWhereItCanMove)
{
    // Floating sets an upward velocity and nothing else. Falling sets the same 50 together with
    // gravity, speed and rotation, so the pair shows that an upward velocity alone does not earn
    // the component.
    AnimationDef& floating = AddRecord("Floating").mDef;
    floating.mUpwardVelocity = 50.0f;
    AnimationDef& falling = AddRecord("Falling").mDef;
    falling.mUpwardVelocity = 50.0f;
    falling.mGravity = -10.0f;
    falling.mVelocity = 3.0f;
    falling.mRotationSpeed = 1.0f;
    const Animation* floats = Make(*GameDataManager::GetAnimationData(HashGuid("Floating")));
    const Animation* falls = Make(*GameDataManager::GetAnimationData(HashGuid("Falling")));
    EXPECT_FALSE(Has<UpwardVelocity>(floats));
    EXPECT_FALSE(Has<Gravity>(floats));
    EXPECT_FALSE(Has<Speed>(floats));
    EXPECT_EQ(Value<UpwardVelocity>(falls), 50.0f);
    EXPECT_EQ(Value<Gravity>(falls), -10.0f);
    EXPECT_EQ(Value<Speed>(falls), 3.0f);
    EXPECT_EQ(Value<RotationSpeed>(falls), 1.0f);
    // No time has passed since creation, so the rotation still stands at 0 despite its speed of 1.
    EXPECT_EQ(Value<Rotation>(falls), 0.0f);
}

TEST_F(AnimationSetUpTest, AFlipWithTheMapUndoesTheRecordsFlip)
{
    AnimationDef& def = AddRecord("Flag").mDef;
    def.mFlipHorizontal = true;
    def.mFlipWithMap = true;
    EXPECT_TRUE(Make(*GameDataManager::GetAnimationData(HashGuid("Flag")))->mBody.IsFlippedHorizontally());
    // The two flips cancel out: a flipped record on a flipped map is drawn unflipped. The flip is
    // settled at creation, so a second animation is made after the option changes.
    ConfigOptions::FlipMapThings = true;
    EXPECT_FALSE(Make(*GameDataManager::GetAnimationData(HashGuid("Flag")))->mBody.IsFlippedHorizontally());
}

TEST_F(AnimationSetUpTest, ARandomOffsetMovesLocationAndOffsetAlike)
{
    AnimationDef& def = AddRecord("Scatter").mDef;
    // Only the X range is set, so x is drawn from -10 up to but not including 10 and y must stay
    // exactly 0. The draw is random, hence the repeated tries.
    def.mRandomOffsetX = 10.0f;
    for (int i = 0; i < 20; ++i)
    {
        const Animation* animation =
            World().CreateFromData(GameDataManager::GetAnimationData(HashGuid("Scatter")), Vector2(100.0f, 50.0f),
                                   nullptr, true, nullptr);
        EXPECT_GE(animation->mOffset.x, -10.0f);
        EXPECT_LT(animation->mOffset.x, 10.0f);
        // One draw must serve both fields. With an offset of 4, for example, the location is 104,
        // 50. Separate draws would pull the two apart.
        EXPECT_EQ(animation->mLocation, Vector2(100.0f, 50.0f) + animation->mOffset);
        EXPECT_EQ(animation->mOffset.y, 0.0f);
    }
}

TEST_F(AnimationSetUpTest, TheEffectCapIsDrawnFromItsRange)
{
    AnimationDef& fixed = AddRecord("Three").mDef;
    fixed.mVisualFxCapMin = 3;
    fixed.mVisualFxCapMax = 3;
    AnimationDef& ranged = AddRecord("Some").mDef;
    ranged.mVisualFxCapMin = 2;
    ranged.mVisualFxCapMax = 5;
    EXPECT_EQ(Make(*GameDataManager::GetAnimationData(HashGuid("Three")))->mVfxCap, 3);
    for (int i = 0; i < 30; ++i)
    {
        // The upper bound is left out of the draw, so 2 to 5 gives 2, 3 or 4. Equal bounds, as in
        // Three, give that number itself.
        const int32_t cap = Make(*GameDataManager::GetAnimationData(HashGuid("Some")))->mVfxCap;
        EXPECT_GE(cap, 2);
        EXPECT_LE(cap, 4);
    }
}

TEST_F(AnimationSetUpTest, ALoopOfFramesOnlyKeepsTheTimerAndARestartRenewsIt)
{
    AnimationDef& def = AddRecord("Flicker", AnimationType::Constant).mDef;
    def.mReRandomizeOnLoop = true;
    // This key outweighs mReRandomizeOnLoop: a plain replay leaves the timer alone, and only a
    // restart, Replay(true), draws a new duration.
    def.mLoopFramesOnly = true;
    def.mRandomDurationMin = 1.0f;
    def.mRandomDurationMax = 2.0f;
    Animation* animation = Make(*GameDataManager::GetAnimationData(HashGuid("Flicker")));
    const float first = Value<Duration>(animation);
    // 0.25 lies below the smallest duration that can be drawn, 1.0, so an untouched timer cannot
    // be mistaken for a renewed one.
    test::SetValue<TimeRemaining>(Entities(), animation->mEntity, 0.25f);

    animation->Replay(false);
    // Played back although nothing should change, because a change still waiting in the buffer
    // would go unnoticed by the checks.
    Entities().mCommandBuffer.Playback(Entities());
    EXPECT_EQ(Value<Duration>(animation), first);
    EXPECT_EQ(Value<TimeRemaining>(animation), 0.25f);

    animation->Replay(true);
    Entities().mCommandBuffer.Playback(Entities());
    // A new draw may happen to equal the first, so the test checks its range and not that it
    // differs.
    const float renewed = Value<Duration>(animation);
    EXPECT_GE(renewed, 1.0f);
    EXPECT_LT(renewed, 2.0f);
    // The timer is refilled from the new duration, not from a second draw.
    EXPECT_EQ(Value<TimeRemaining>(animation), renewed);
}

TEST_F(AnimationSetUpTest, AReplayQueuesItsChangesForThePlayback)
{
    AnimationDef& def = AddRecord("Pulse", AnimationType::Constant).mDef;
    def.mDuration = 2.0f;
    def.mPlaySpeed = 12.0f;
    Animation* animation = Make(*GameDataManager::GetAnimationData(HashGuid("Pulse")));
    test::SetValue<TimeRemaining>(Entities(), animation->mEntity, 0.5f);
    animation->Replay(false);
    EXPECT_EQ(Value<TimeRemaining>(animation), 0.5f) << "not before the playback";
    // Adding a component is queued just like changing a value, so the play speed is absent until
    // the playback too.
    EXPECT_FALSE(Has<DataPlaySpeed>(animation));
    Entities().mCommandBuffer.Playback(Entities());
    // Without mLoopFramesOnly even a plain replay refills the timer from the record, here from 0.5
    // back to 2.0.
    EXPECT_EQ(Value<TimeRemaining>(animation), 2.0f);
    EXPECT_EQ(Value<DataPlaySpeed>(animation).mPlaySpeed, 12.0f);
    EXPECT_EQ(Value<DataPlaySpeed>(animation).mEaseStartFrame, -1.0f);
}

TEST_F(AnimationSetUpTest, CreatedAnimationsAreRegisteredAndRememberedUnderTheManagerCap)
{
    AddRecord("Spark", AnimationType::Constant);
    AddRecord("Ember", AnimationType::Constant);
    AddRecord("Tail", AnimationType::Constant);
    AnimationDef& def = AddRecord("Blast", AnimationType::Constant).mDef;
    def.mCreateAnimation = HashGuid("Spark");
    def.mCreateAnimations = {HashGuid("Ember")};
    def.mChildAnimation = HashGuid("Tail");
    Animation* blast = World().CreateAnimation(HashGuid("Blast"), nullptr, Vector2(), nullptr);
    ASSERT_NE(blast, nullptr);
    // The single mCreateAnimation comes before the entries of mCreateAnimations. With the blast
    // itself that makes three registered animations, and Tail can be reached through
    // pChildAnimation only.
    const std::vector<Animation*> created = blast->GetLiveCreatedAnimations();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0]->mName, HashGuid("Spark"));
    EXPECT_EQ(created[1]->mName, HashGuid("Ember"));
    EXPECT_EQ(World().GetAnimationCount(), 3u) << "the child is not registered";
    ASSERT_NE(blast->pChildAnimation, nullptr);
    EXPECT_EQ(blast->pChildAnimation->mName, HashGuid("Tail"));

    // At the manager cap (times the multiplier) nothing is created, but the child still is.
    def.mVisualFxManagerCap = 1;
    // The limit is now 1 * 1 = 1, and the three animations above already exceed it. def refers to
    // the stored record, so the new cap applies to the next Blast.
    ConfigOptions::VfxManagerCapMultiplier = 1.0f;
    Animation* capped = World().CreateAnimation(HashGuid("Blast"), nullptr, Vector2(), nullptr);
    // Put back before the ASSERT, which could leave the test early. TearDown resets only the flip
    // option, so the multiplier of 1 would leak into later tests.
    ConfigOptions::VfxManagerCapMultiplier = 4.0f;
    ASSERT_NE(capped, nullptr);
    EXPECT_TRUE(capped->GetLiveCreatedAnimations().empty());
    EXPECT_NE(capped->pChildAnimation, nullptr);
}

TEST_F(AnimationSetUpTest, ARecordCreatingItselfStopsAfterAFewGenerations)
{
    // Each of these records names itself, once as a created animation and once as a child, so
    // creation would never end without a limit on generations.
    AddRecord("Echo", AnimationType::Constant).mDef.mCreateAnimation = HashGuid("Echo");
    AddRecord("Tower", AnimationType::Constant).mDef.mChildAnimation = HashGuid("Tower");
    test::AssertRecorder reports;
    ASSERT_NE(World().CreateAnimation(HashGuid("Echo"), nullptr, Vector2(), nullptr), nullptr);
    EXPECT_EQ(World().GetAnimationCount(), 9u) << "the first and eight generations";
    // The whole chain gives a single report, not one per generation. It is counted before Tower is
    // made, so it belongs to Echo alone.
    EXPECT_EQ(reports.Count(), 1u);
    EXPECT_TRUE(reports.Saw("Animation creation loop at Echo"));

    Animation* tower = World().CreateAnimation(HashGuid("Tower"), nullptr, Vector2(), nullptr);
    ASSERT_NE(tower, nullptr);
    int32_t links = 0;
    // Children are not in the manager's list, so the depth is found by following the links. The
    // tower itself is not counted, which leaves the eight generations below it.
    for (const Animation* child = tower->pChildAnimation; child != nullptr; child = child->pChildAnimation)
        ++links;
    EXPECT_EQ(links, 8);
}

}  // namespace
}  // namespace vel
