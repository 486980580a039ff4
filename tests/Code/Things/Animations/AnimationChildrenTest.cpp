/*
 * Exercises the two ways animations hold on to each other: the chain of children, linked by
 * pChildAnimation and mParentAnimation, and the created animations listed in mCreatedAnims.
 * Records are registered by name first, then live animations are built from them through the world
 * layer's manager, and each test runs one operation and looks at the links, the disposed flags and
 * the entities it leaves. Reports are caught by an AssertRecorder, which has to exist before the
 * call that raises them. The manager is shared static state, so a flag changed on it is put back
 * within the same test.
 */
#include "Code/Things/Animations/Animation.h"

#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Platform/Os/Log.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// Gathers the log text written during its lifetime. The sink holds a pointer to this object, so
// the destructor has to remove it before the text goes. mText is declared ahead of mSlot and is
// therefore constructed before the sink is registered; swapping the two would let a line arrive at
// a string that does not exist yet.
struct CreatedLoopLog
{
    // Pieces are appended by their length with nothing put between them, so callers search the
    // whole text rather than single lines.
    static void Take(void* user, uint32_t, const char* line, size_t length)
    {
        static_cast<CreatedLoopLog*>(user)->mText.append(line, length);
    }
    CreatedLoopLog() : mSlot(Log::AddSink(&Take, this)) {}
    ~CreatedLoopLog() { Log::RemoveSink(mSlot); }
    std::string mText;
    int mSlot;
};

class AnimationChildrenTest : public test::AnimationFixture
{
protected:
    static AnimationManager& World()
    {
        return *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    }
    static Animation* Named(const char* name)
    {
        return World().NewAnimation(HashGuid(name), Vector2(), nullptr, false, nullptr);
    }
    // The entity is passed in because a cleaned-up animation no longer holds its own. Callers save
    // it before the operation that disposes of the animation.
    static bool IsGone(const Animation* animation, Entity entity)
    {
        return animation->IsDisposed() && !EntityManager::IsAlive(entity);
    }
};

TEST_F(AnimationChildrenTest, AChildIsAddedAtTheEndOfTheChain)
{
    AddRecord("Head");
    AddRecord("Link");
    Animation* head = Named("Head");
    Animation* second = head->AddChildAnimation(HashGuid("Link"));
    // The call goes to the head again, but the new child lands beneath the previous one, giving
    // head, second, third. Its parent is therefore second and not the head it was asked of.
    Animation* third = head->AddChildAnimation(HashGuid("Link"));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(head->pChildAnimation, second);
    EXPECT_EQ(second->pChildAnimation, third);
    EXPECT_EQ(third->mParentAnimation, second);
    // A default name returns null, and so does the unknown name below, which also reports the name
    // it could not find.
    EXPECT_EQ(head->AddChildAnimation(HashGuid()), nullptr);

    test::AssertRecorder reports;
    EXPECT_EQ(head->AddChildAnimation(HashGuid("Nowhere")), nullptr);
    EXPECT_TRUE(reports.Saw("Unable to find animation data: Nowhere"));
    // The failed additions leave the end of the chain as it was, with no half-made link.
    EXPECT_EQ(third->pChildAnimation, nullptr);
}

TEST_F(AnimationChildrenTest, AChildMixingModelAndSpriteIsReportedAndStillLinked)
{
    AddRecord("Sprite");
    AddRecord("Figure", AnimationType::Model);
    Animation* sprite = Named("Sprite");
    test::AssertRecorder reports;
    // A model under a sprite is reported with both names, but the child is still created and
    // linked, so callers get a usable pointer back.
    Animation* figure = sprite->AddChildAnimation(HashGuid("Figure"));
    EXPECT_TRUE(reports.Saw("Please make sure all children of animation type model are model animations as well. "
                            "Parent Sprite Child Figure"));
    EXPECT_EQ(sprite->pChildAnimation, figure);
}

TEST_F(AnimationChildrenTest, AFinishedChildIsReplacedByItsSuccessor)
{
    AddRecord("Third");
    AddRecord("Grand");
    AddRecord("Head");
    // Both passes build head, second, grand, where second's record chains to Third. Without the
    // transfer grand is disposed of together with second; with it grand is hung beneath third.
    // Each pass registers second's record under a name of its own, so the flag of one pass cannot
    // leak into the other.
    for (const bool transfer : {false, true})
    {
        AnimationData& secondRecord = AddRecord(transfer ? "HandsOn" : "LetsGo");
        secondRecord.mDef.mChainTo = HashGuid("Third");
        secondRecord.mDef.mTransferChildren = transfer;
        Animation* head = Named("Head");
        // The offset and parallax are set on the head before the child is replaced, and the
        // successor is expected to carry the same values.
        head->mOffset = Vector2(4.0f, -2.0f);
        head->SetParallax(0.5f);
        Animation* second = head->AddChildAnimation(secondRecord.mName);
        const Entity secondEntity = second->mEntity;
        // Asked of the head, yet it becomes second's child, because second is the end of the chain
        // at this point.
        Animation* grand = head->AddChildAnimation(HashGuid("Grand"));
        const Entity grandEntity = grand->mEntity;

        head->ReplaceFinishedChild();
        EXPECT_TRUE(IsGone(second, secondEntity)) << transfer;
        Animation* third = head->pChildAnimation;
        ASSERT_NE(third, nullptr) << transfer;
        EXPECT_EQ(third->mName, HashGuid("Third"));
        EXPECT_EQ(third->mOffset, Vector2(4.0f, -2.0f));
        EXPECT_EQ(third->GetParallax(), 0.5f);
        if (transfer)
            EXPECT_EQ(third->pChildAnimation, grand);
        else
            EXPECT_TRUE(IsGone(grand, grandEntity));
        World().DestroyAnimation(head);
    }
}

TEST_F(AnimationChildrenTest, TheEndAnimationIsCreatedWhereTheAnimationEndsUnlessClearing)
{
    AddRecord("Crater");
    AnimationData& fall = AddRecord("Fall");
    fall.mDef.mCreateAnimationOnEnd = HashGuid("Crater");
    Animation* falling = World().NewAnimation(HashGuid("Fall"), Vector2(30.0f, 40.0f), nullptr, false, nullptr);
    falling->CreateAnimationOnEnd();
    // The falling animation came from NewAnimation and is not in the manager's list, so the single
    // entry is the crater, placed at the faller's 30, 40.
    ASSERT_EQ(World().GetAnimationCount(), 1u);
    EXPECT_EQ(World().GetAnimations()[0]->mName, HashGuid("Crater"));
    EXPECT_EQ(World().GetAnimations()[0]->mLocation, Vector2(30.0f, 40.0f));
    // While the manager is clearing, ending an animation creates nothing, so the count stays at 1.
    // The flag is lowered before the expectation, so that a failure cannot leave the shared
    // manager in its clearing state.
    World().mIsClearing = true;
    falling->CreateAnimationOnEnd();
    World().mIsClearing = false;
    EXPECT_EQ(World().GetAnimationCount(), 1u);
}

TEST_F(AnimationChildrenTest, TheTipIsTheChildChainsAndNoneWithoutAChild)
{
    AddRecord("Link");
    test::TestAnimation head(HashGuid("Head"), Vector2(5.0f, 6.0f));
    EXPECT_EQ(head.GetTipLocation(), Vector2()) << "not the animation's own location";
    Animation* link = World().NewAnimation(HashGuid("Link"), Vector2(30.0f, 40.0f), nullptr, false, nullptr);
    head.AppendChild(link);
    EXPECT_EQ(head.GetTipLocation(), link->GetLocation()) << "a book with a record answers its own location";
    // The head lives on the stack and the link does not, so they are parted before the head goes
    // out of scope and leaves the link with a parent that is gone.
    head.DetachChild();
}

TEST_F(AnimationChildrenTest, ReleasingCreatedAnimationsStopsMarkerOnesAndReportsALoopOnce)
{
    AnimationData& markerRecord = AddRecord("OnMarker");
    // The marker location is what separates the two created animations: the one with a marker is
    // stopped and hidden on release, the free one only loses its place in the list.
    markerRecord.mDef.mGrannyAttachedMarkerLocation = HashGuid("Hand");
    AnimationData& source = AddRecord("Source");
    source.mDef.mCreateAnimations = {HashGuid("OnMarker"), HashGuid("Free")};
    AddRecord("Free");
    Animation* creator = World().CreateAnimation(HashGuid("Source"), nullptr, Vector2(), nullptr);
    ASSERT_NE(creator, nullptr);
    // CreateAnimation has already spawned the record's created animations, in the record's order:
    // index 0 is OnMarker and index 1 is Free.
    const std::vector<Animation*> created = creator->GetLiveCreatedAnimations();
    ASSERT_EQ(created.size(), 2u);
    // The free one lists its creator back: a loop in the created graph.
    created[1]->mCreatedAnims.push_back(CreatedAnimation{creator, creator->mEntity});
    for (Animation* animation : created)
        animation->mUpdateResult = Animation::kUpdateAlive | Animation::kUpdateUpdated;

    test::AssertRecorder reports;
    CreatedLoopLog log;
    // The walk goes from the creator to both created animations and from Free back to the creator.
    // Meeting the creator a second time closes the loop, which gives one report and ends the walk
    // there. Both lists are emptied all the same, and only the stopped animation has its update
    // result set to 0.
    creator->StopCreatedAnims();
    EXPECT_EQ(reports.Count(), 1u);
    EXPECT_TRUE(reports.Saw("loop detected in CreatedAnims chain, check log for details"));
    EXPECT_TRUE(creator->mCreatedAnims.empty());
    EXPECT_TRUE(created[1]->mCreatedAnims.empty());
    EXPECT_TRUE(created[0]->mStopped);
    EXPECT_TRUE(created[0]->mStopHidden);
    EXPECT_EQ(created[0]->mUpdateResult, 0);
    EXPECT_FALSE(created[1]->mStopped);
    EXPECT_EQ(created[1]->mUpdateResult, Animation::kUpdateAlive | Animation::kUpdateUpdated);
    // The log names every animation visited before the loop closed.
    for (const Animation* animation : created)
        EXPECT_NE(log.mText.find(animation->GetDebugText()), std::string::npos) << animation->GetDebugText();
}

TEST_F(AnimationChildrenTest, AnyNumberOfCreatedAnimationsIsReleased)
{
    AddRecord("Mote", AnimationType::Constant);
    AnimationData& cloud = AddRecord("Cloud");
    // Repeated names are not merged: 600 equal entries make 600 live animations, and the release
    // has to cope with a list of that length.
    cloud.mDef.mCreateAnimations.assign(600, HashGuid("Mote"));
    Animation* creator = World().CreateAnimation(HashGuid("Cloud"), nullptr, Vector2(), nullptr);
    ASSERT_NE(creator, nullptr);
    ASSERT_EQ(creator->GetLiveCreatedAnimations().size(), 600u);
    creator->StopCreatedAnims();
    EXPECT_TRUE(creator->mCreatedAnims.empty());
}

}  // namespace
}  // namespace vel
