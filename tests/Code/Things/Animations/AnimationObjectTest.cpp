/*
 * Tests single animation objects: their set-up and disposal, the queries that decide whether they
 * run on, their tie to an owner, and copying or reloading their state. The fixture makes
 * animations from records, and the tests then set fields directly to reach the state a query
 * depends on. Owners are Things on the test's stack, while the animations belong to the fixture
 * and live longer. For that reason tests clear or detach the links between the two before they
 * end.
 */
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Animations/BookAnimation.h"
#include "Code/Things/Animations/ConstantAnimation.h"
#include "Code/Things/Animations/DatalessAnimation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Animations/SlideAnimation.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <memory>
#include <vector>

namespace vel
{
namespace
{

class AnimationObjectTest : public test::AnimationFixture
{
protected:
    // A free-standing owner thing with a body at the location.
    static void MakeOwner(Thing& owner, Vector2 location)
    {
        owner.mLocation = location;
        owner.EnsureBody();
    }

    // Turns a component's type into its id and asks the entity manager about the animation's
    // entity.
    template <typename Tag>
    static bool Has(const Animation& animation)
    {
        return Entities().HasComponent(animation.mEntity, ComponentManager::Get<Tag>());
    }
};

TEST_F(AnimationObjectTest, EachKindCarriesItsMaskAndANewObjectCountsAsDisposed)
{
    const std::unique_ptr<Animation> kinds[] = {std::make_unique<BookAnimation>(), std::make_unique<SlideAnimation>(),
                                                std::make_unique<ConstantAnimation>(),
                                                std::make_unique<DatalessAnimation>(), std::make_unique<ModelAnimation>()};
    // In the order of the kinds above. The slide mask 0x18021 contains every bit of the book mask
    // 0x8021 plus one more, which matches a slide counting as a book but not the reverse.
    const uint32_t masks[] = {0x8021u, 0x18021u, 0x20021u, 0x40021u, 0x80021u};
    for (size_t i = 0; i < std::size(kinds); ++i)
    {
        const Animation& animation = *kinds[i];
        EXPECT_EQ(animation.GetType(), masks[i]);
        // A constructed object has had no Init yet, and until then it reports itself as disposed.
        // That lets pooled slots start out free.
        EXPECT_TRUE(animation.IsDisposed());
        EXPECT_TRUE(animation.mDrawDirty);
        EXPECT_EQ(animation.mParallax, 0.0f) << "the constructor's parallax; Defaults makes it 1";
        EXPECT_EQ(animation.mScaleRadius, -1.0f);
    }
    EXPECT_TRUE(kinds[1]->is<BookAnimation>()) << "a slide animation is a book animation";
    EXPECT_FALSE(kinds[0]->is<SlideAnimation>());
}

TEST_F(AnimationObjectTest, InitWithoutOwnerUsesTheLocationAndASecondInitIsReportedAndStillWorks)
{
    AnimationData& record = AddRecord("Spark");
    test::TestAnimation animation;
    {
        test::AssertRecorder asserts;
        // The scope ends the first recorder, so the clean first Init and the reported second one
        // are judged separately.
        animation.Init(&record, HashGuid("Sky"), Vector2(4.0f, 5.0f), nullptr, true, nullptr);
        EXPECT_EQ(asserts.Count(), 0u);
    }
    EXPECT_FALSE(animation.IsDisposed());
    EXPECT_EQ(animation.pData, &record);
    EXPECT_EQ(animation.mLocation, Vector2(4.0f, 5.0f));
    EXPECT_EQ(animation.mOwner, nullptr);
    EXPECT_EQ(animation.mOwnerBody, nullptr);
    EXPECT_EQ(animation.GetOwnerUnit(), nullptr);
    EXPECT_TRUE(animation.mMuted);
    EXPECT_EQ(animation.mGroup, HashGuid("Sky"));
    EXPECT_EQ(animation.mParallax, 1.0f);
    const uint32_t firstId = animation.mId;

    test::AssertRecorder asserts;
    // Init reports the live object but goes on regardless: location, mute state and id are all
    // replaced, so the result is the same as for a fresh set-up.
    animation.Init(&record, HashGuid(), Vector2(1.0f, 1.0f), nullptr, false, nullptr);
    EXPECT_TRUE(asserts.Saw("initializing an existing animation, dispose first"));
    EXPECT_EQ(animation.mLocation, Vector2(1.0f, 1.0f));
    EXPECT_FALSE(animation.mMuted);
    EXPECT_GT(animation.mId, firstId) << "every set-up takes a new id";
}

TEST_F(AnimationObjectTest, DefaultsWithALightStillHeldReportsAndLetsItGo)
{
    test::TestAnimation animation;
    // No Light is ever constructed here. A non-null pointer is enough, because Defaults is
    // expected to report it and drop it without using what it points to.
    alignas(16) unsigned char notALight[16] = {};
    animation.pLight = reinterpret_cast<Light*>(notALight);
    test::AssertRecorder asserts;
    animation.Defaults();
    EXPECT_TRUE(asserts.Saw("Leaking light"));
    EXPECT_EQ(animation.pLight, nullptr) << "a reused slot never carries the old light into its next life";
}

TEST_F(AnimationObjectTest, DisposeReleasesOnceAndMarksTheCachedDrawInvalid)
{
    Thing owner;
    MakeOwner(owner, Vector2(7.0f, 8.0f));
    AnimationData& source = AddRecord("Source");
    AnimationData& copying = AddRecord("Copying");
    // With this flag on the receiving record, CopyState gives the animation its own copy of the
    // owner body, which it must then release itself.
    copying.mDef.mTransferCopyBody = true;
    Animation* from = Make(source);
    // The source merely borrows the owner's body, so the copy can be told apart from it by
    // address.
    from->mOwnerBody = owner.mBody;
    Animation* animation = Make(copying);
    animation->CopyState(from, true);
    ASSERT_TRUE(animation->mOwnsOwnerBody);
    EXPECT_NE(animation->mOwnerBody, owner.mBody) << "a private copy, not the owner's body";
    // Marks the cached draw as valid, so that the change to the rebuild key can be traced to
    // Dispose.
    animation->mCachedDrawable.mMeshCacheKey = Animation::kCachedDrawableValid;

    animation->Dispose();
    EXPECT_TRUE(animation->IsDisposed());
    EXPECT_EQ(animation->mOwnerBody, nullptr);
    EXPECT_FALSE(animation->mOwnsOwnerBody);
    EXPECT_EQ(animation->mEntity, Entity::Null());
    EXPECT_EQ(animation->mCachedDrawable.mMeshCacheKey, Animation::kCachedDrawableRebuild);

    // A changed location works as a probe: if the second Dispose ran the reset again, this value
    // would be lost.
    animation->mLocation = Vector2(3.0f, 3.0f);
    animation->Dispose();
    EXPECT_EQ(animation->mLocation, Vector2(3.0f, 3.0f)) << "a second dispose does nothing";
    // The borrowed body belongs to the local owner, which is gone before the fixture cleans up its
    // animations.
    from->mOwnerBody = nullptr;
}

TEST_F(AnimationObjectTest, FinishingFollowsStopThenHoldThenTheCycle)
{
    AnimationData& plain = AddRecord("Plain");
    AnimationData& holding = AddRecord("Holding");
    holding.mDef.mHoldLastFrame = true;
    struct Case
    {
        AnimationData* record;
        bool stopped;
        float timeRemaining;
        bool finished;
    };
    // A stop wins over everything, so the stopped holder is finished with 0.5 left. Without a
    // stop, holding the last frame prevents an end even at -100. Only then does the time decide:
    // 0.5 left runs on, -0.1 is finished.
    const Case cases[] = {
        {&plain, false, 0.5f, false}, {&plain, false, -0.1f, true},     {&holding, false, -100.0f, false},
        {&holding, true, 0.5f, true}, {&plain, true, 0.5f, true},
    };
    for (const Case& c : cases)
    {
        Animation* animation = Make(*c.record);
        animation->mStopped = c.stopped;
        animation->mTimeRemaining = c.timeRemaining;
        EXPECT_EQ(animation->IsFinished(), c.finished) << c.record->mName.c_str() << " " << c.timeRemaining;
    }
}

TEST_F(AnimationObjectTest, UpdateQueriesFollowTheRecordsTypeFlagsAndTheChain)
{
    AnimationData& still = AddRecord("Still", AnimationType::ConstantNoUpdate);
    AnimationData& visibleLoop = AddRecord("VisibleLoop");
    visibleLoop.mDef.mOnlyWhenVisible = true;
    visibleLoop.mDef.mLoop = true;
    AnimationData& held = AddRecord("Held");
    held.mDef.mHoldLastFrame = true;
    held.mDef.mEndFrame = 4;

    Animation* constant = Make(still);
    constant->mScreenSpace = true;
    // AlwaysUpdate is asked at registration time and NeedsUpdate concerns a running animation; the
    // no-update type answers no to both, whatever its other state.
    EXPECT_FALSE(constant->AlwaysUpdate()) << "even in screen space";
    EXPECT_FALSE(constant->NeedsUpdate());
    Animation* looping = Make(visibleLoop);
    EXPECT_FALSE(looping->AlwaysUpdate());
    // Screen space lifts the wait for visibility, so the same loop now updates without being seen.
    looping->mScreenSpace = true;
    EXPECT_TRUE(looping->AlwaysUpdate());
    EXPECT_TRUE(looping->NeedsUpdate()) << "it does not hold its last frame";
    EXPECT_TRUE(looping->IsLooping());
    // The record still says it loops; the object's own state overrides it, so other animations of
    // that record are unaffected.
    looping->FinishCurrentRun();
    EXPECT_FALSE(looping->IsLooping());

    Animation* holder = Make(held);
    holder->mFramePosition = 4.5f;
    EXPECT_TRUE(holder->NeedsUpdate()) << "below EndFrame + 1";
    // The last frame is 4 and is shown from 4.0 up to 5.0. At 4.5 it is still playing; at 5.0 the
    // held frame has nothing more to change.
    holder->mFramePosition = 5.0f;
    EXPECT_FALSE(holder->NeedsUpdate());
    holder->AppendChild(Make(visibleLoop));
    EXPECT_TRUE(holder->NeedsUpdate()) << "its child still plays";
    holder->DetachChild();
    holder->mTimeRemaining = -1.0f;
    // The position is put back to the start so that the expired time is the sole reason for the
    // answer.
    holder->mFramePosition = 0.0f;
    EXPECT_FALSE(holder->NeedsUpdate()) << "its time is out";
    // Same expired state as above, but a stop forces one more update; without it a resting holder
    // would stay in its manager's list after being stopped.
    Animation::Stop(holder, false, false);
    EXPECT_TRUE(holder->NeedsUpdate()) << "a stop must still be played out";
}

TEST_F(AnimationObjectTest, ASubmissionWithoutPreparationIsReportedAndKeepsTheCountAtZero)
{
    Animation* animation = Make(AddRecord("Glow"));
    // One preparation pays for one submission: the first consume takes the count from 1 to 0, and
    // the second finds nothing to take and must not push it to -1.
    animation->mPrepped.store(1);
    animation->ConsumePrepared();
    EXPECT_EQ(animation->mPrepped.load(), 0);
    test::AssertRecorder asserts;
    animation->ConsumePrepared();
    EXPECT_TRUE(asserts.Saw(animation->GetDebugText() + " not prepped for draw"));
    EXPECT_EQ(animation->mPrepped.load(), 0);
}

TEST_F(AnimationObjectTest, TheDebugTextNamesTheRecordIdTypeAndOwner)
{
    AnimationData& record = AddRecord("Flame", AnimationType::Constant);
    Animation* animation = Make(record);
    animation->mId = 12;
    EXPECT_EQ(animation->GetDebugText(), "Animation Name = Flame, Id = 12, Type = Constant");
    // 40 matches no named type, so the text falls back to Unknown. The record is read at each
    // call, which is why the change shows on an existing animation.
    record.mDef.mType = static_cast<AnimationType>(40);
    EXPECT_EQ(animation->GetDebugText(), "Animation Name = Flame, Id = 12, Type = Unknown");

    Thing owner;
    animation->mOwner = &owner;
    EXPECT_EQ(animation->GetDebugText(),
              std::string("Animation Name = Flame, Id = 12, Type = Unknown, ") + owner.GetDebugName());
    // The owner is a local and dies before the animation, so the pointer is cleared first.
    animation->mOwner = nullptr;
}

TEST_F(AnimationObjectTest, AttachFollowsTheOwnersTakeSettingsAndJoinsItsList)
{
    Thing owner;
    MakeOwner(owner, Vector2(50.0f, 60.0f));
    owner.mBody->SetScale(2.0f);
    owner.mBody->SetAngle(0.5f);
    owner.mBody->SetColor(Color(255, 128, 0, 255));
    owner.mBody->SetAddColor(Vector4{0.25f, 0.0f, 0.5f, 0.0f});
    AnimationData& taking = AddRecord("Taking");
    taking.mDef.mLocationFromOwner = OwnerInheritMode::Take;
    taking.mDef.mScaleFromOwner = OwnerInheritMode::Take;
    taking.mDef.mAngleFromOwner = OwnerInheritMode::Take;
    taking.mDef.mColorFromOwner = OwnerInheritMode::Take;
    Animation* main = Make(AddRecord("Main"));
    // Attach tells the main animation from the others through this pointer, although both are in
    // the spawned list.
    owner.mAnimation = main;
    Animation* other = Make(AddRecord("Other"));
    owner.mSpawnedAnimations = {main, other};

    Animation* animation = Make(taking);
    animation->mBody.SetColor(Color(255, 255, 255, 128));
    animation->mBody.SetAddColor(Vector4{0.5f, 0.0f, 0.0f, 0.0f});
    // Set just before Attach, which reads the record at that moment and cancels the others already
    // in the owner's list.
    taking.mDef.mCancelAllAttached = true;
    animation->Attach(&owner);
    EXPECT_EQ(animation->mOwner, &owner);
    EXPECT_EQ(animation->mOwnerBody, owner.mBody);
    EXPECT_EQ(owner.mSpawnedAnimations.back(), animation);
    EXPECT_TRUE(other->mStopped) << "CancelAllAttached stops the owner's other animations";
    EXPECT_FALSE(main->mStopped) << "but not its main animation";
    EXPECT_EQ(animation->mLocation, Vector2(50.0f, 60.0f));
    EXPECT_FLOAT_EQ(animation->mBody.GetScale(), 2.0f);
    EXPECT_FLOAT_EQ(animation->mBody.GetAngle(), 0.5f);
    // Red, green and blue come from the owner, (255, 128, 0), while the animation's own alpha of
    // 128 survives.
    EXPECT_EQ(animation->mBody.GetColor(), Color(255, 128, 0, 128));
    // Additive colours are summed by channel: 0.5 + 0.25 gives 0.75 in x, and 0 + 0.5 gives 0.5 in
    // z.
    const Vector4 added = animation->mBody.GetAddColor();
    EXPECT_EQ(std::vector<float>({added.x, added.y, added.z, added.w}), std::vector<float>({0.75f, 0.0f, 0.5f, 0.0f}));

    // Detaches the animation from the owner before the owner is destroyed. The list and main
    // pointer are cleared too, since they refer to animations that the fixture manages.
    Animation::OnAttachedToPreDispose(animation);
    owner.mSpawnedAnimations.clear();
    owner.mAnimation = nullptr;
}

TEST_F(AnimationObjectTest, AnOwnersDisposalStopsWhatDiesWithItAndLeavesTheRestWhereItWas)
{
    Thing owner;
    MakeOwner(owner, Vector2(30.0f, 40.0f));
    owner.mBody->SetScale(3.0f);
    AnimationData& dying = AddRecord("Dying");
    dying.mDef.mDieWithOwner = true;
    AnimationData& staying = AddRecord("Staying");
    staying.mDef.mUseAttachedGroup = true;
    owner.mGroupNames = {HashGuid("Yard")};

    Animation* dies = Make(dying);
    dies->mOwner = &owner;
    // Starts with result bits set to show that the stop also wipes them; a leftover alive bit
    // would contradict the stopped state.
    dies->mUpdateResult = Animation::kUpdateAlive | Animation::kUpdateLooped;
    Animation::OnAttachedToPreDispose(dies);
    EXPECT_TRUE(dies->mStopped);
    EXPECT_EQ(dies->mUpdateResult, 0);
    EXPECT_EQ(dies->mOwner, nullptr);

    Animation* stays = Make(staying);
    stays->mOwner = &owner;
    stays->mOwnerBody = owner.mBody;
    // The offset is there to show it is not added: the animation ends at (30, 40), not (31, 41).
    stays->mOffset = Vector2(1.0f, 1.0f);
    Animation::OnAttachedToPreDispose(stays);
    EXPECT_FALSE(stays->mStopped);
    EXPECT_EQ(stays->mOwner, nullptr);
    EXPECT_EQ(stays->mOwnerBody, nullptr);
    EXPECT_EQ(stays->GetLocation(), Vector2(30.0f, 40.0f)) << "where the owner was";
    EXPECT_FLOAT_EQ(stays->mBody.GetScale(), 3.0f);
    // With mUseAttachedGroup set, the group is taken from the owner's group names, since it can't
    // be looked up once the link is gone.
    EXPECT_EQ(stays->mGroup, HashGuid("Yard"));

    LogCapture log;
    Animation* orphan = Make(staying);
    // Without a record the call cannot tell whether to stop or stay, so it logs the problem
    // together with the state of the entity.
    orphan->pData = nullptr;
    Animation::OnAttachedToPreDispose(orphan);
    EXPECT_TRUE(log.Contains("AnimationData invalid! Entity IsAlive: True"));
}

TEST_F(AnimationObjectTest, OwnerConditionsStopTheAnimation)
{
    Thing owner;
    AnimationData& dying = AddRecord("DiesWithOwner");
    dying.mDef.mDieWithOwner = true;
    AnimationData& needsMain = AddRecord("NeedsMain");
    needsMain.mDef.mDieWithoutOwnerAnimation = HashGuid("Casting");
    Animation* casting = Make(AddRecord("Casting"));
    owner.mAnimation = casting;

    // Having no owner is different from having a dead one: an animation that never had an owner is
    // not stopped by the condition.
    Animation* loose = Make(dying);
    EXPECT_FALSE(loose->CheckOwnerConditions()) << "without owner";
    Animation* dies = Make(dying);
    dies->mOwner = &owner;
    EXPECT_FALSE(dies->CheckOwnerConditions());
    // The same animation passes with a living owner and fails once the owner is dead. A true
    // return means that a stop has been issued and the result bits cleared.
    owner.mDead = true;
    dies->mUpdateResult = Animation::kUpdateAlive;
    EXPECT_TRUE(dies->CheckOwnerConditions());
    EXPECT_TRUE(dies->mStopped);
    EXPECT_EQ(dies->mUpdateResult, 0);

    owner.mDead = false;
    Animation* follower = Make(needsMain);
    follower->mOwner = &owner;
    EXPECT_FALSE(follower->CheckOwnerConditions());
    // The follower depends on the name of the owner's main animation, so replacing "Casting" with
    // "Idle" is enough to end it while the owner lives.
    owner.mAnimation = Make(AddRecord("Idle"));
    EXPECT_TRUE(follower->CheckOwnerConditions());
    for (Animation* animation : {dies, follower})
        animation->mOwner = nullptr;
    owner.mAnimation = nullptr;
}

TEST_F(AnimationObjectTest, CopyStateTakesPlacementAndMovesTheChildChainAsTheRecordsSay)
{
    AnimationData& from = AddRecord("From");
    // Moving the children is decided by the record being copied from, not by the one that receives
    // them.
    from.mDef.mTransferChildren = true;
    AnimationData& to = AddRecord("To");
    to.mDef.mTransferDrawLayer = true;
    Animation* source = Make(from);
    source->mLocation = Vector2(9.0f, 10.0f);
    source->mZLocation = 4.0f;
    source->mParallax = 0.5f;
    source->mOffset = Vector2(2.0f, 2.0f);
    source->SetScaleRadius(30.0f);
    source->mBody.SetScale(1.5f);
    source->mGroup = HashGuid("Roof");
    Animation* chainHead = Make(AddRecord("Child"));
    chainHead->AppendChild(Make(AddRecord("Grandchild")));
    source->AppendChild(chainHead);

    Animation* target = Make(to);
    // The target has a child already, so the moved chain must go behind it: Own, then Child, then
    // Grandchild. Replacing the first link would lose Own.
    target->AppendChild(Make(AddRecord("Own")));
    target->CopyState(source, false);
    EXPECT_EQ(target->mLocation, Vector2(9.0f, 10.0f));
    EXPECT_EQ(target->mZLocation, 4.0f);
    // The target starts with a parallax of 1, so adding would have given 1.5.
    EXPECT_EQ(target->mParallax, 0.5f) << "replaced, not added";
    EXPECT_EQ(target->mOffset, Vector2(2.0f, 2.0f));
    EXPECT_EQ(target->mScaleRadius, 30.0f);
    EXPECT_FLOAT_EQ(target->mBody.GetScale(), 1.5f);
    EXPECT_EQ(target->mGroup, HashGuid("Roof"));
    EXPECT_EQ(source->pChildAnimation, nullptr);
    EXPECT_EQ(target->pChildAnimation->pChildAnimation, chainHead) << "appended at the end of this chain";
    EXPECT_EQ(chainHead->mParentAnimation, target->pChildAnimation);
    EXPECT_NE(chainHead->pChildAnimation, nullptr) << "the rest of its chain comes along";

    // A disposed child is dropped.
    Animation* second = Make(from);
    Animation* disposed = Make(AddRecord("Gone"));
    second->AppendChild(disposed);
    disposed->Dispose();
    Animation* other = Make(to);
    other->CopyState(second, false);
    EXPECT_EQ(other->pChildAnimation, nullptr);
    // The source lets go of the disposed child as well, so neither side keeps a link to a slot
    // that may be used again.
    EXPECT_EQ(second->pChildAnimation, nullptr);

    target->CopyState(nullptr, true);
    EXPECT_EQ(target->mLocation, Vector2(9.0f, 10.0f)) << "nothing for null";
}

TEST_F(AnimationObjectTest, HotLoadRebuildsTheComponentsInOneTransactionAndRefetchesTheRecord)
{
    AnimationData& record = AddRecord("Torch");
    Animation* animation = Make(record);
    const Entity entity = animation->mEntity;
    AnimHandle handle{};
    ASSERT_TRUE(EntityManager::IsAlive(entity));
    // The components added here cover each outcome of the rebuild: frame and speed multiplier are
    // carried over, a zero camera distance is dropped, and Rotation is left for the record's own
    // set-up to add.
    const AnimFrame frame{1, 8, 3.5f};
    Entities().AddComponent(entity, ComponentManager::AnimFrame, &frame);
    const float half = 0.5f;
    Entities().AddComponent(entity, ComponentManager::PlaySpeedMultiplier, &half);
    const float none = 0.0f;
    Entities().AddComponent(entity, ComponentManager::CameraDistancePerFrame, &none);
    const float turn = 1.0f;
    Entities().AddComponent(entity, ComponentManager::Rotation, &turn);
    handle = LoadComponentValue<AnimHandle>(Entities().GetComponent(entity, ComponentManager::AnimHandle, nullptr));

    // Replaces the map entry under the same name. The first record stays allocated, because the
    // animation points to it until HotLoad fetches the new one.
    AnimationData& reloaded = AddRecord("Torch");
    animation->HotLoad("Torch");
    EXPECT_EQ(animation->pData, &reloaded);
    EXPECT_TRUE(Has<AnimHandle>(*animation));
    // The handle must keep its slot index, as it is the way from the entity back to this object.
    EXPECT_EQ(LoadComponentValue<AnimHandle>(Entities().GetComponent(entity, ComponentManager::AnimHandle, nullptr))
                  .GetIndex(),
              handle.GetIndex());
    EXPECT_TRUE(Has<ZLocation>(*animation));
    EXPECT_TRUE(Has<AnimFrame>(*animation));
    EXPECT_FLOAT_EQ(
        LoadComponentValue<AnimFrame>(Entities().GetComponent(entity, ComponentManager::AnimFrame, nullptr))
            .mCurrentFrame,
        3.5f);
    EXPECT_TRUE(Has<PlaySpeedMultiplier>(*animation));
    EXPECT_FALSE(Has<CameraDistancePerFrame>(*animation)) << "a distance of 0 is not kept";
    EXPECT_FALSE(Has<Rotation>(*animation)) << "the record's set-up adds what it needs again";
    EXPECT_FALSE(Has<DataPlaySpeed>(*animation)) << "a missing component is not made up";

    // With no entry to fetch, HotLoad must keep the current record rather than store null.
    GameDataManager::sAnimationDataMap.erase(HashGuid("Torch"));
    animation->HotLoad("Torch");
    EXPECT_EQ(animation->pData, &reloaded) << "a record that is gone leaves the animation as it was";
    // Puts the entry back, so the map again holds the record that the animation points to.
    GameDataManager::sAnimationDataMap[HashGuid("Torch")] = &reloaded;
    // The first record is neither in the map nor used by the animation any more, so the test frees
    // it itself.
    VEL_DELETE(&record);
}

}  // namespace
}  // namespace vel
