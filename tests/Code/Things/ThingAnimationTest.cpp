/*
 * Tests how a thing chooses, replaces, attaches and draws its animations, and the effects that
 * reach them, such as flash, shake and ambient sound. The fixture registers animation records of
 * its own under hashed names, and the tests set them on one obstacle and look at its main
 * animation, its attached lists and what the world's manager still holds. Much of the state is
 * static: the record registry, the managers, the recorders and the options. Tests that point such
 * state at their own locals reset it before those locals go, and the drawing tests prepare before
 * they draw.
 */
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/DrawGroupIds.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationDrawFrame.h"
#include "Code/Things/Animations/DatalessAnimation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/FlashComponent.h"
#include "Code/Things/Components/ShakeComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Systems/SortScoreSystem.h"
#include "Code/Things/ThingTestSupport.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// A thing (an obstacle, which the draw grid files) with animation records of the test's own.
class ThingAnimationTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        // The id 5 appears again in the debug name that a later test checks.
        MakeLive(mThing, 5);
        AnimationManager::sCallRecorder = RecordInto(mAnimationCalls);
    }

    // Undoes the set-up from the outside in: first the registry's pointers to the records, then
    // the thing's pointers to animations, and last the world that owns those animations.
    void TearDown() override
    {
        // The records are the test's: the registry must not delete them.
        for (const AnimationData& record : mRecords)
            GameDataManager::sAnimationDataMap.erase(record.mName);
        // The animations go with their manager, before the thing.
        mThing.mAnimation = nullptr;
        // The lists hold plain pointers that own nothing. Emptied here, they cannot lead the thing
        // to animations the manager has already destroyed.
        mThing.mSpawnedAnimations.clear();
        mThing.mAttachedAnimsBack.clear();
        mThing.mAttachedAnimsFront.clear();
        ThingFixture::TearDown();
    }

    // Creates a record and registers it under its hashed name, so that it can be found by name as
    // well as passed directly. The returned reference stays good for the whole test, and changes
    // made through it affect animations already playing on the record.
    AnimationData& Record(const char* name, AnimationType type = AnimationType::Book)
    {
        AnimationData& record = mRecords.emplace_back();
        record.mName = HashGuid(name);
        record.mDef.mType = type;
        GameDataManager::sAnimationDataMap[record.mName] = &record;
        return record;
    }

    static AnimationManager& WorldAnimations()
    {
        return *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    }

    // Whether the world manager still holds the animation among its live ones.
    static bool IsHeld(const Animation* animation)
    {
        // Compares addresses only and never reads through the pointer, so it may be asked about an
        // animation that has been destroyed. It needs the world manager to be in place.
        const auto& held = WorldAnimations().GetAnimations();
        return std::find(held.begin(), held.end(), animation) != held.end();
    }

    // A deque, because adding at the end leaves references to earlier elements valid. A vector
    // could move the records while the registry and the tests still point at them.
    std::deque<AnimationData> mRecords;
    ThingData mData;
    Obstacle mThing;
    std::vector<std::string> mAnimationCalls;
};

TEST_F(ThingAnimationTest, ARecordIsRefusedByItsPredecessorListsTheCurrentBlockAndTheFreeze)
{
    AnimationData& idle = Record("Idle");
    AnimationData& attack = Record("Attack");
    ASSERT_NE(mThing.SetAnimationFromData(&idle, false, false, false), nullptr);
    Animation* const current = mThing.mAnimation;

    struct Case
    {
        const char* mName;
        std::vector<HashGuid> mAllowed;
        std::vector<HashGuid> mBlocked;
        bool mCurrentBlocks;
        bool mFrozen;
    };
    // Each row breaks exactly one condition, so a refusal can be traced to a single rule. An empty
    // list sets no restriction.
    const Case refusals[] = {
        {"allowed list without the current name", {HashGuid("Run")}, {}, false, false},
        {"blocked list with the current name", {}, {HashGuid("Idle")}, false, false},
        {"current animation blocks new ones", {}, {}, true, false},
        {"frozen", {}, {}, false, true},
    };
    for (const Case& c : refusals)
    {
        SCOPED_TRACE(c.mName);
        // The four conditions are written anew in every round, so nothing from the previous row
        // lingers.
        attack.mDef.mRequiredOwnerAnimations = c.mAllowed;
        attack.mDef.mBlockingOwnerAnimations = c.mBlocked;
        idle.mDef.mBlockNewOwnerAnims = c.mCurrentBlocks;
        mThing.mAnimFreeze = c.mFrozen;
        mAnimationCalls.clear();
        // A refusal returns null, not the animation that goes on playing, so a caller can tell
        // that its record was not taken.
        EXPECT_EQ(mThing.SetAnimationFromData(&attack, false, false, false), nullptr);
        EXPECT_EQ(mThing.mAnimation, current);
        EXPECT_FALSE(current->mStopped);
        EXPECT_TRUE(mAnimationCalls.empty()) << "nothing is created";
    }

    idle.mDef.mBlockNewOwnerAnims = false;
    mThing.mAnimFreeze = false;
    // One match in the allowed list is enough: Idle is playing and listed, and Run beside it does
    // no harm. The blocked list names only Run, which is not playing.
    attack.mDef.mRequiredOwnerAnimations = {HashGuid("Run"), HashGuid("Idle")};
    attack.mDef.mBlockingOwnerAnimations = {HashGuid("Run")};
    Animation* const replaced = mThing.SetAnimationFromData(&attack, false, false, false);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->Data(), &attack);
    EXPECT_FALSE(IsHeld(current)) << "the replaced animation is destroyed";
}

TEST_F(ThingAnimationTest, TheSameRecordRestartsStopsOrReplacesThePlayingAnimation)
{
    struct Case
    {
        const char* mName;
        AnimationType mType;
        bool mCancelOnRestart;
        bool mStopped;
        bool mModelSwitched;
        bool mKeepsAnimation;
        bool mStoppedAfter;
    };
    // The last two columns are the expected outcome: whether the same animation object is
    // returned, and whether it is stopped afterwards. The second counts only where the object is
    // kept.
    const Case cases[] = {
        {"playing: restarts", AnimationType::Book, false, false, false, true, false},
        {"playing with CancelOnRestart: stops", AnimationType::Book, true, false, false, true, true},
        {"stopped sprite: replaced", AnimationType::Book, false, true, false, false, false},
        {"stopped model: restarts", AnimationType::Model, false, true, false, true, false},
        {"model switched: replaced", AnimationType::Book, false, false, true, false, false},
    };
    AnimationData& idle = Record("Idle");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // The thing has no model to pose: a model record reports that and plays on all the same.
        std::optional<test::AssertRecorder> modelReports;
        // Created for the model case alone, so that an unexpected report in the other cases is not
        // swallowed.
        if (c.mType == AnimationType::Model)
            modelReports.emplace();
        // The one record is altered in place between rounds, which is why the type and flags are
        // set before the animation is made.
        idle.mDef.mType = c.mType;
        idle.mDef.mCancelOnRestart = c.mCancelOnRestart;
        // Makes the thing forget the previous round's animation, so that the first call below
        // creates a new one and does not itself count as a restart.
        mThing.mAnimation = nullptr;
        Animation* const first = mThing.SetAnimationFromData(&idle, false, false, false);
        ASSERT_NE(first, nullptr);
        first->mStopped = c.mStopped;
        // Set in advance as a trace: a restart clears it, while a cancel returns without touching
        // it. That lets mStoppedAfter serve as the expected value of both flags.
        first->mStopLooping = true;

        Animation* const second = mThing.SetAnimationFromData(&idle, false, false, c.mModelSwitched);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second == first, c.mKeepsAnimation);
        if (c.mKeepsAnimation)
        {
            EXPECT_EQ(first->mStopped, c.mStoppedAfter);
            EXPECT_EQ(first->mStopLooping, c.mStoppedAfter) << "a restart plays on; a cancel leaves it as it was";
        }
        else
        {
            EXPECT_FALSE(IsHeld(first));
            EXPECT_FALSE(second->mStopped);
        }
    }
}

TEST_F(ThingAnimationTest, AReplacementKeepingStateTakesOverNameChildrenAndScaleRadius)
{
    AnimationData& idle = Record("Idle");
    // Children are handed over when the record being replaced asks for it, whereas the frame is
    // handed over when the new record does.
    idle.mDef.mTransferChildren = true;
    AnimationData& walk = Record("Walk");
    // Leaves room for the old animation's frame 3, so the frame carried over lies within the new
    // animation's range.
    walk.mDef.mEndFrame = 7;
    walk.mDef.mTransferFrameToThis = true;
    Animation* const old = mThing.SetAnimationFromData(&idle, false, false, false);
    ASSERT_NE(old, nullptr);
    Animation* const child = CreateWorldAnimation("Dust");
    // Linked by hand as the child, so that its fate depends only on how the replacement treats it.
    old->pChildAnimation = child;
    old->SetScaleRadius(12.0f);
    old->mFrame = 3;
    old->mFramePosition = 3.0f;
    // Anything but 1 makes the new animation follow the thing's time, which shows as a component
    // holding a pointer to the thing.
    mThing.mElapsedTimeMultiplier = 0.5f;

    mAnimationCalls.clear();
    // Both the silent change and the keeping of state are asked for in this one call; the model is
    // not switched.
    Animation* const walking = mThing.SetAnimationFromData(&walk, true, true, false);
    ASSERT_NE(walking, nullptr);
    EXPECT_EQ(walking->mChainedFrom, HashGuid("Idle"));
    EXPECT_EQ(walking->pChildAnimation, child);
    EXPECT_TRUE(IsHeld(child)) << "the transferred child outlives its old parent";
    EXPECT_EQ(walking->mScaleRadius, 12.0f);
    EXPECT_EQ(walking->mFrame, 3);
    EXPECT_FALSE(IsHeld(old));
    EXPECT_EQ(walking->mOwner, &mThing);
    EXPECT_TRUE(walking->mMuted) << "a silent change mutes the new animation";
    // The slowed thing's new animation follows its time multiplier.
    const void* follows = EntityManager::ForEntity(walking->mEntity)
                              ->GetComponent(walking->mEntity, ComponentManager::AttachedToTimeMultiplier, nullptr);
    ASSERT_NE(follows, nullptr);
    EXPECT_EQ(LoadComponentValue<AttachedToTimeMultiplier>(follows), &mThing);

    // Without keepState nothing is taken over, and a record that does not transfer keeps its chain.
    mThing.mElapsedTimeMultiplier = 1.0f;
    // Walk does not transfer children, so even the child it took over is not passed on to the new
    // Idle animation.
    Animation* const idling = mThing.SetAnimationFromData(&idle, false, false, false);
    ASSERT_NE(idling, nullptr);
    EXPECT_TRUE(idling->mChainedFrom.empty());
    EXPECT_EQ(idling->pChildAnimation, nullptr);
    // Minus one stands for no radius set; the 12 of the earlier animation is not carried along.
    EXPECT_EQ(idling->mScaleRadius, -1.0f);
}

TEST_F(ThingAnimationTest, AGraftAppliesToThePlayingAnimationAndAFailedCreationKeepsIt)
{
    AnimationData& idle = Record("Idle");
    AnimationData& spark = Record("Spark", AnimationType::Graft);
    spark.mDef.mDuration = 2.0f;
    Animation* const current = mThing.SetAnimationFromData(&idle, false, false, false);
    // A graft creates nothing: it changes the animation already playing and returns that same
    // object, with the graft's duration of 2 as the time remaining.
    EXPECT_EQ(mThing.SetAnimationFromData(&spark, false, false, false), current);
    EXPECT_EQ(current->mTimeRemaining, 2.0f) << "the graft's record is set up on the playing animation";

    // Without the world's animations nothing can be made: the main animation and its children stay.
    idle.mDef.mTransferChildren = true;
    Animation* const child = CreateWorldAnimation("Dust");
    current->pChildAnimation = child;
    AnimationManager* const manager = &WorldAnimations();
    // Taking the manager away is how creation is made to fail. The pointer is put back straight
    // after the call, because the tear-down and WorldAnimations both rely on it.
    AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)] = nullptr;
    EXPECT_EQ(mThing.SetAnimationFromData(&Record("Walk"), false, true, false), current);
    AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)] = manager;
    EXPECT_EQ(current->pChildAnimation, child);
    // A null record changes nothing and returns the current animation, unlike a refused record,
    // which returns null.
    EXPECT_EQ(mThing.SetAnimationFromData(nullptr, false, false, false), current);
}

TEST_F(ThingAnimationTest, SetAnimationFollowsSwapsFallsBackToATextureAndAddsTheDrawOffset)
{
    Record("Run");
    mData.mDef.mOffset = Vector2(3.0f, 4.0f);
    mThing.Thing::mData = &mData;

    // An empty name yields null without any attempt at a record or a texture, and nothing is
    // playing yet that could be returned.
    EXPECT_EQ(mThing.SetAnimation(HashGuid()), nullptr);
    AnimationManager::sSwapTable[HashGuid("Idle")] = HashGuid("Sprint");
    // The swaps form a chain from Idle over Sprint to Run. Only Run has a record, so stopping
    // after the first swap would not find one.
    AnimationManager::sSwapTable[HashGuid("Sprint")] = HashGuid("Run");
    Animation* const running = mThing.SetAnimation(HashGuid("Idle"));
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(mThing.GetAnimationName(), HashGuid("Run"));
    // The offset comes from the thing's data and is added once, when the animation is made.
    EXPECT_EQ(running->mDrawOffset, Vector2(3.0f, 4.0f));
    // A restart is no new animation: the offset is not added twice.
    EXPECT_EQ(mThing.SetAnimation(HashGuid("Run")), running);
    EXPECT_EQ(running->mDrawOffset, Vector2(3.0f, 4.0f));

    // A name without record is a texture; a texture the assets lack is reported, the animation made.
    GameAssetManager assets;
    // Points the shared instance at a local object that knows no textures. It is reset right after
    // the call, before the object goes out of scope.
    GameAssetManager::sInstance = &assets;
    test::AssertRecorder recorder;
    Animation* const poster = mThing.SetAnimation(HashGuid("Poster"), false, false, true);
    GameAssetManager::sInstance = nullptr;
    EXPECT_TRUE(recorder.Saw("Missing AnimationData or Texture: Poster"));
    ASSERT_NE(poster, nullptr);
    // The animation carries the texture's name itself, since the record it plays on is shared and
    // cannot tell one texture from another.
    EXPECT_EQ(poster->mName, HashGuid("Poster"));
    EXPECT_EQ(poster->Data(), DatalessAnimation::SharedData()) << "a texture plays on the shared record";
    EXPECT_EQ(poster->mChainedFrom, HashGuid("Run")) << "keepState names the replaced animation";
    EXPECT_FALSE(IsHeld(running));
}

TEST_F(ThingAnimationTest, SetAnimationSilencesInvisibleBodiesAndSwitchingTheModelStopsOrphanedEffects)
{
    Record("Walk");
    Record("Run");
    // The top byte of the colour is alpha, so this body is white but fully transparent. The flag
    // passed below mutes an animation only while the body cannot be seen.
    mThing.EnsureBody()->SetColor(Color(0x00FFFFFFu));
    mThing.SetAnimation(HashGuid("Walk"), false, true);
    ASSERT_NE(mThing.mAnimation, nullptr);
    EXPECT_TRUE(mThing.mAnimation->mMuted);
    mThing.mBody->SetColor(Color(0xFFFFFFFFu));
    // The same flag with an opaque body leaves the sound on, so the muting depends on visibility
    // and not on the flag alone.
    mThing.SetAnimation(HashGuid("Run"), false, true);
    ASSERT_NE(mThing.mAnimation, nullptr);
    EXPECT_FALSE(mThing.mAnimation->mMuted);

    AnimationData& handFx = Record("HandFx");
    // Ties HandFx to a marker bone, which makes it depend on the model; Walk names no marker and
    // can play on after a switch.
    handFx.mDef.mGrannyAttachedMarkerLocation = HashGuid("Hand");
    Animation* const onBone = CreateWorldAnimationOn("HandFx", &mThing);
    Animation* const free = CreateWorldAnimationOn("Walk", &mThing);
    // Only spawned animations that are listed on the thing are looked at when the model changes,
    // so both have to be added.
    mThing.AddSpawnedAnimation(onBone);
    mThing.AddSpawnedAnimation(free);
    // Bound as if "Knight" had loaded; "Squire" has no file, so the switch leaves the model unbound.
    mThing.mGrannyModel.mModelFileName = HashGuid("Knight");
    test::AssertRecorder reports;
    // The last argument names the new model. The switch itself fails for want of a file, yet the
    // effect bound to the bone is still stopped and the animation is still set.
    Animation* const result = mThing.SetAnimation(HashGuid("Walk"), false, false, false, HashGuid("Squire"));
    EXPECT_TRUE(onBone->mStopped) << "the new model lacks the marker bone";
    EXPECT_FALSE(free->mStopped);
    EXPECT_TRUE(reports.Saw("Unable to get model file for 'Squire'"));
    EXPECT_TRUE(mThing.mGrannyModel.mModelFileName.empty());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Data()->mName, HashGuid("Walk")) << "a switched model replaces even a same-named animation";
}

TEST_F(ThingAnimationTest, AttachedListsHoldEachAnimationOnceAndRemovalClearsEveryList)
{
    Record("Glow");
    Animation* const glow = CreateWorldAnimationOn("Glow", &mThing);
    Animation* const other = CreateWorldAnimationOn("Smoke", &mThing);
    mThing.AttachAnimationFront(glow);
    // Attaching the same animation again or attaching null is ignored, so three calls leave one
    // entry.
    mThing.AttachAnimationFront(glow);
    mThing.AttachAnimationFront(nullptr);
    mThing.AttachAnimationBack(other);
    EXPECT_EQ(mThing.mAttachedAnimsFront, (std::vector<Animation*>{glow}));
    // Attaching also moves the animation into its owner's draw group.
    EXPECT_EQ(glow->GetGroup(), kOwnerDrawGroup);

    other->mChainedFrom = HashGuid("Glow");
    // Glow was never given a predecessor's name here, so a plain comparison of an empty name with
    // that field could match it by accident.
    mThing.StopFrontAttachedAnimationsNamed(HashGuid(), true);
    EXPECT_FALSE(glow->mStopped) << "an empty name stops nothing";
    // Smoke is found through the name it replaced. Glow bears the name itself but sits in the
    // front list, which this call does not search.
    mThing.StopBackAttachedAnimationsNamed(HashGuid("Glow"), true);
    EXPECT_TRUE(other->mStopped) << "matched by the name it replaced";
    EXPECT_FALSE(glow->mStopped) << "only the back list";

    // Pushed in directly to build a state the attach methods would not: glow is now in all three
    // lists and twice among the spawned ones.
    mThing.mAttachedAnimsBack.push_back(glow);
    mThing.mSpawnedAnimations = {glow, other, glow};
    // Every occurrence has to go, not just the first in each list, since a pointer left behind
    // would outlast the animation. The order of the others is kept.
    mThing.RemoveAnimation(glow);
    EXPECT_EQ(mThing.mAttachedAnimsFront, std::vector<Animation*>{});
    EXPECT_EQ(mThing.mAttachedAnimsBack, (std::vector<Animation*>{other}));
    EXPECT_EQ(mThing.mSpawnedAnimations, (std::vector<Animation*>{other}));
}

TEST_F(ThingAnimationTest, SortBoundsSpanTheTallnessAndTheRenderStateReachesEveryAnimation)
{
    mThing.mZLocation = 10.0f;
    mThing.mGeometry = Polygon::FromPoints(Vector2(), {{-5.0f, -5.0f}, {5.0f, -5.0f}, {5.0f, 5.0f}, {-5.0f, 5.0f}}, 0.0f);
    // A negative tallness reaches downwards: from a height of 10 the box spans 6 to 10, with the
    // smaller value still as the minimum. The positive 4 below spans 10 to 14.
    mThing.mTallness = -4.0f;
    mThing.UpdateSortBounds();
    EXPECT_EQ(mThing.mIsoBox.minZ, 6.0f);
    EXPECT_EQ(mThing.mIsoBox.maxZ, 10.0f);
    mThing.mTallness = 4.0f;
    mThing.UpdateSortBounds();
    EXPECT_EQ(mThing.mIsoBox.minZ, 10.0f);
    EXPECT_EQ(mThing.mIsoBox.maxZ, 14.0f);
    // Taken while the thing has no data, so it serves as the unscaled width for the comparison
    // with a scale of 2.
    const float width = mThing.mIsoBox.maxX - mThing.mIsoBox.minX;

    mData.mDef.mSortBoundsScale = 2.0f;
    mThing.Thing::mData = &mData;
    mThing.UpdateSortBounds();
    EXPECT_FLOAT_EQ(mThing.mIsoBox.maxX - mThing.mIsoBox.minX, 2.0f * width);
    // A thing sorted by its bounds compares over the screen rectangle of that box.
    mData.mDef.mUseBoundsForSortDrawArea = true;
    // Bounds far from the box, so the test would fail if the sort area were still taken from them.
    mThing.mBounds = Rectangle(900, 900, 1, 1);
    EXPECT_EQ(mThing.GetSortDrawArea(), ToRectangle(IsoBox::GetScreenBounds(mThing.mIsoBox)));

    Record("Idle");
    Animation* const main = mThing.SetAnimation(HashGuid("Idle"));
    Animation* const front = CreateWorldAnimationOn("Glow", &mThing);
    mThing.AttachAnimationFront(front);
    mThing.mSortKey = 0x1234000;
    // Copies the thing's sort key and box to its animations, here the main one and one attached in
    // front, so that they sort together with their owner.
    mThing.SyncRenderState();
    for (const Animation* animation : {main, front})
    {
        EXPECT_EQ(animation->mSortKey, 0x1234000u);
        EXPECT_EQ(animation->mIsoBox, mThing.mIsoBox);
    }
}

TEST_F(ThingAnimationTest, DrawingPreparesAndSubmitsTheUnfinishedAnimations)
{
    Record("Idle");
    Animation* const main = mThing.SetAnimation(HashGuid("Idle"));
    Animation* const back = CreateWorldAnimationOn("Shadow", &mThing);
    Animation* const finished = CreateWorldAnimationOn("Spent", &mThing);
    // Stopped before it is attached: the thing still lists it but must neither prepare nor submit
    // it.
    finished->mStopped = true;
    mThing.AttachAnimationBack(back);
    mThing.AttachAnimationFront(finished);
    mThing.mSortKey = 77;
    // The frame's drawables live in a frame ring.
    RenderCommandCapacities ring = test::SmallRingCapacities();
    RenderCommands::CreateSyncObjects();
    // The ring has to exist before anything is prepared, because preparing an animation builds its
    // drawable there.
    RenderCommands::Initialize(ring);
    DrawManager::EndFrameRecording();
    std::vector<DrawRequest> drawn;
    // The recorder holds a reference to the local vector, so it must be reset before the test
    // ends.
    DrawManager::sRecorder = [&drawn](const DrawRequest& request) { drawn.push_back(request); };

    // Preparing passes on the sort key and raises mPrepped on the thing's unfinished animations;
    // drawing brings it back to 0. The two calls therefore come in pairs.
    mThing.PrepareDraw();
    EXPECT_EQ(main->mSortKey, 77u);
    EXPECT_EQ(main->mPrepped.load(), 1);
    EXPECT_EQ(back->mPrepped.load(), 1);
    EXPECT_EQ(finished->mPrepped.load(), 0) << "finished animations are not drawn";
    mThing.Draw(0.5f);
    EXPECT_EQ(mThing.mPrepped.load(), 0);
    EXPECT_EQ(main->mPrepped.load(), 0);
    EXPECT_EQ(back->mPrepped.load(), 0);
    // Counts only the requests that are drawables, so other kinds of request would not disturb the
    // number.
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [](const DrawRequest& request) { return request.mKind == DrawRequest::Kind::Drawable; }),
              2)
        << "the main and the back animation each submit their drawable";

    // An animation drawn without its preparation is reported.
    {
        test::AssertRecorder recorder;
        // The main animation was drawn once already and its mPrepped is back at 0, so this second
        // draw has no preparation behind it.
        main->Draw(0.5f);
        EXPECT_TRUE(recorder.Saw(main->GetDebugText() + " not prepped for draw"));
    }
    DrawManager::sRecorder = nullptr;
    DrawManager::EndFrameRecording();
    RenderCommands::Exit();
}

TEST_F(ThingAnimationTest, VisibilityAndScaleQueriesReadBodyAnimationAndMapThing)
{
    EXPECT_TRUE(mThing.IsBodyVisible()) << "no body";
    EXPECT_FALSE(mThing.HasVisibleColor()) << "no main animation";
    // Returns whether the thing has anything to draw; without a main animation it is not handed to
    // the draw systems.
    EXPECT_FALSE(mThing.AddToDrawSystems()) << "nothing to draw";
    Record("Idle");
    Animation* const main = mThing.SetAnimation(HashGuid("Idle"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(mThing.HasVisibleColor());
    SortScoreSystem sorts;
    // A local sort system is lent to the world so that its pending things can be inspected. The
    // pointer is taken back below, before a change to the thing could reach a system that no
    // longer exists.
    mWorld->mSortScoreSystem = &sorts;
    mThing.mUseScreenLocation = true;
    EXPECT_TRUE(mThing.AddToDrawSystems());
    EXPECT_FALSE(sorts.IsPending(&mThing)) << "screen-located things are not sorted";
    EXPECT_FALSE(mThing.IsDrawGridVisible());
    // The same thing placed in the world does get queued for sorting, so the earlier result came
    // from the screen location alone.
    mThing.mUseScreenLocation = false;
    EXPECT_TRUE(mThing.AddToDrawSystems());
    EXPECT_TRUE(sorts.IsPending(&mThing));
    mWorld->mSortScoreSystem = nullptr;

    BodyComponent* body = mThing.EnsureBody();
    // A scale of zero hides the body just as zero alpha does. Each is tried with the other at a
    // visible value.
    body->SetScale(0.0f);
    EXPECT_FALSE(mThing.IsBodyVisible());
    body->SetScale(2.0f);
    body->SetColor(Color(0x00FFFFFFu));
    EXPECT_FALSE(mThing.IsBodyVisible());
    body->SetColor(Color(0xFFFFFFFFu));
    // The body is opaque again here, so the result rests on the animation's own colour and not on
    // its owner's.
    main->mBody.SetColor(Color(0x00FFFFFFu));
    EXPECT_FALSE(mThing.HasVisibleColor()) << "the animation's own colour is transparent";
    main->mBody.SetColor(Color(0xFFFFFFFFu));

    main->SetScale(0.5f);
    // Collects the factors separately: the thing's body 2, the animation's body 0.5 and the map 1.
    // The animation's overall scale is their product, 0.5 * 2 = 1.
    const Thing::ScaleInfo info = mThing.GetScaleInfo();
    EXPECT_EQ(info.mBodyScale, 2.0f);
    EXPECT_EQ(info.mAnimationBodyScale, 0.5f);
    EXPECT_EQ(info.mMapScale, 1.0f);
    EXPECT_EQ(info.mAnimationScale, 1.0f) << "its own 0.5 times the owner body's 2";

    // Searching backwards from position 0 tests for a prefix. The entity number that follows
    // varies and is left out.
    EXPECT_EQ(std::string(mThing.GetDebugName()).rfind("Thing mId: 5, Entity: ", 0), 0u);
}

// The thumbnail is the shade alone, whatever colours the main animation's body has and shows.
TEST_F(ThingAnimationTest, AThumbnailIsDrawnInTheShadeAndTheColoursComeBack)
{
    test::AnimationDrawFrame frame;
    Record("Idle");
    Animation* const main = mThing.SetAnimation(HashGuid("Idle"));
    ASSERT_NE(main, nullptr);
    // Gives the animation something to draw, so that the thumbnail submits one drawable.
    main->mTexture = frame.MakeTexture("Idle", 8, 8);
    // A colour and an alpha that would both show in the result if the thumbnail mixed them in;
    // afterwards they also reveal whether the body was restored.
    main->mBody.SetColor(Color(0xFF0000FFu));
    main->mBody.mAlpha = 0.5f;

    mThing.DrawThumbnail(Color(0xFFFFFFFFu));
    ASSERT_EQ(frame.mSubmitted.size(), 1u);
    // White at 0.8 is 255 * 0.8 = 204, or CC in hex. Alpha is scaled as well, and neither the
    // body's red nor its alpha of 0.5 appears.
    EXPECT_EQ(frame.Submitted()[0]->mColor, Color(0xCCCCCCCCu)) << "each channel at 0.8";
    EXPECT_EQ(main->mBody.GetColor(), Color(0xFF0000FFu));
    EXPECT_EQ(main->mBody.mAlpha, 0.5f);
}

TEST_F(ThingAnimationTest, FlashShakeAndAmbientSoundReachTheirComponentsAndTheAudio)
{
    // Outlives every thing of the test, which may still call the audio as it goes.
    std::vector<std::string> calls;
    Record("Idle");
    Animation* const main = mThing.SetAnimation(HashGuid("Idle"));
    ASSERT_NE(main, nullptr);

    // Cleared first, so that a later true can only come from the call under test.
    main->mDrawDirty = false;
    mThing.FlashFor(Color(0xFFFF0000u), 2.0f, 0.0f);
    EXPECT_EQ(mThing.mFlash, nullptr) << "no duration, no flash";
    mThing.FlashFor(Color(0xFFFF0000u), 2.0f, 1.5f);
    ASSERT_NE(mThing.mFlash, nullptr);
    EXPECT_TRUE(mThing.mFlash->mFlash.mActive);
    EXPECT_EQ(mThing.mFlash->mFlash.mRemaining, 1.5f);
    // The speed is given in cycles and stored as an angular speed, so 2 becomes 2 * pi.
    EXPECT_FLOAT_EQ(mThing.mFlash->mFlash.mSpeed, 2.0f * 3.1415927f);
    EXPECT_EQ(mThing.mFlash->mFlash.mColor, Color(0xFFFF0000u));
    EXPECT_FALSE(main->mFlashSync);
    EXPECT_FALSE(main->mDrawDirty) << "a timed flash leaves the parameters alone";

    // Set by hand, as the timed flash leaves it false; the restart below has to clear it again.
    main->mFlashSync = true;
    mThing.Flash(Color(0xFF00FF00u), 1.0f);
    // Flash takes no duration and runs until stopped, held as the largest float. It reuses the
    // component of the timed flash that is still active.
    EXPECT_EQ(mThing.mFlash->mFlash.mRemaining, FLT_MAX) << "restarted endless";
    EXPECT_TRUE(main->mDrawDirty);
    EXPECT_FALSE(main->mFlashSync);
    mThing.SetFlashRange(0.1f, 0.9f);
    EXPECT_EQ(mThing.mFlash->mFlash.mMinValue, 0.1f);
    EXPECT_EQ(mThing.mFlash->mFlash.mMaxValue, 0.9f);
    mThing.StopFlashing();
    // Stopping removes the component instead of leaving an inactive one, so a null mFlash means
    // that nothing flashes.
    EXPECT_EQ(mThing.mFlash, nullptr);

    Obstacle plain;
    MakeLive(plain, 6);
    plain.StopFlashing();
    EXPECT_TRUE(mWorld->IsDirty(&plain)) << "the systems are re-evaluated without a flash too";

    Thing::sCallRecorder = RecordInto(calls);
    main->mDrawDirty = false;
    mThing.Shake(4.0f, 2.0f, 1.0f, 0.5f);
    ASSERT_NE(mThing.mShake, nullptr);
    EXPECT_TRUE(mThing.mShake->IsShaking());
    // The angle is the last argument; a value of 0.5 would come out as 0 if it passed through an
    // integer.
    EXPECT_EQ(mThing.mShake->mState->mAngle, 0.5f) << "the axis angle keeps its fraction";
    EXPECT_TRUE(main->mDrawDirty);

    // A new ambient sound stops the one playing at once.
    test::AudioSession audio;
    audio.StartReady();
    // Played outside the thing and then given to it as its ambient sound, so there is something to
    // be replaced.
    const int32_t previous = SoundCue(nullptr, HashGuid("/SFX/Engine/Loop")).Play();
    audio.Step(0.01f);
    mData.mDef.mAmbientSound = SoundCue(nullptr, HashGuid("/Ambience/Wind"));
    mThing.Thing::mData = &mData;
    mThing.mAmbientSoundId = previous;
    mThing.StartAmbientSound(46);
    EXPECT_TRUE(calls.empty());
    EXPECT_NE(mThing.mAmbientSoundId, previous);
    EXPECT_NE(AudioManager::FindChannel(mThing.mAmbientSoundId), nullptr);
    // The old channel is gone only after the audio has been stepped, so the check for it has to
    // come after this call, while the new sound must survive the step.
    audio.Step(0.01f);
    EXPECT_EQ(AudioManager::FindChannel(previous), nullptr);
    EXPECT_NE(AudioManager::FindChannel(mThing.mAmbientSoundId), nullptr);
}

TEST_F(ThingAnimationTest, TheExtentsViewDrawsLocationHeightGeometryAndTallnessInTheirColours)
{
    std::vector<DrawRequest> drawn;
    DrawManager::sRecorder = [&drawn](const DrawRequest& request) { drawn.push_back(request); };
    mThing.mUseScreenLocation = true;
    mThing.mLocation = Vector2(10.0f, 20.0f);
    mThing.Thing::mData = &mData;
    // An obstacle shows its extents only when its data gives extent points.
    mData.mDef.mPoints = {{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}};
    mThing.DrawDebug();
    EXPECT_TRUE(drawn.empty()) << "only with DrawExtents";

    // The options are global. They are restored further down, before the first ASSERT, since a
    // failing ASSERT leaves the test at once.
    ConfigOptions::DrawExtents = true;
    ConfigOptions::DrawExtentsForPassable = false;
    mThing.DrawDebug();
    EXPECT_TRUE(drawn.empty()) << "an obstacle stopping neither units nor projectiles is passable";

    // Stopping units is enough to make the obstacle count as not passable, so its extents are now
    // drawn.
    mData.mDef.mStopsUnits = true;
    mThing.mZLocation = 10.0f;
    mThing.mTallness = -3.0f;
    mThing.mGeometry = Polygon::FromPoints(Vector2(), {{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 4.0f}}, 0.0f);
    mThing.DrawDebug();
    DrawManager::sRecorder = nullptr;
    test::RestoreEveryOptionDefault();

    ASSERT_EQ(drawn.size(), 6u) << "marker, height, three edges, tallness";
    EXPECT_EQ(drawn[0].mKind, DrawRequest::Kind::Rectangle);
    // A square of 3 that starts one below the location on both axes: (10, 20) gives (9, 19).
    EXPECT_EQ(drawn[0].mRectangle, RectangleF(9.0f, 19.0f, 3.0f, 3.0f));
    EXPECT_EQ(drawn[0].mColor, Color(0x7FFF69B4u));
    EXPECT_EQ(drawn[1].mColor, Color(0xFF00FFFFu));
    // Height is shortened by the view's tilt, about 0.866: a height of 10 raises the line by 8.66,
    // from 20 to 11.34.
    EXPECT_FLOAT_EQ(drawn[1].mEnd.y, 20.0f - 10.0f * 0.8660254f);
    for (size_t i = 2; i < 5; ++i)
        EXPECT_EQ(drawn[i].mColor, Color(0xFF008000u));
    // The tallness rises from the polygon's leftmost point lifted by the height, downwards when negative.
    EXPECT_EQ(drawn[5].mColor, Color(0xFFFFA500u));
    // The geometry was built around the origin, so its leftmost point is at x 0 and not at the
    // thing's location. Lifted by 8.66 the line starts at -8.66, and the tallness of -3 takes it
    // down to about -6.06.
    EXPECT_EQ(drawn[5].mStart, Vector2(0.0f, -10.0f * 0.8660254f));
    EXPECT_FLOAT_EQ(drawn[5].mEnd.y, drawn[5].mStart.y + 3.0f * 0.8660254f);
}

}  // namespace
}  // namespace vel
