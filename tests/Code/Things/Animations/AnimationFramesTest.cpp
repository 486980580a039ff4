#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

namespace vel
{
namespace
{

class AnimationFramesTest : public test::AnimationFixture
{
protected:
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
    EXPECT_EQ(LoadComponentValue<AnimFrame>(Entities().GetComponent(animation->mEntity, frameType, nullptr)).mEndFrame, 0)
        << "written only when the command buffer plays back";
    // The wrap happens once: 25 stays outside the range.
    for (const Case c : {Case{12.0f, 3}, Case{0.0f, 9}, Case{25.0f, 16}, Case{4.5f, 4}})
    {
        animation->SetFrame(c.position);
        EXPECT_EQ(animation->mFrame, c.frame) << c.position;
        Entities().mCommandBuffer.Playback(Entities());
        const AnimFrame written =
            LoadComponentValue<AnimFrame>(Entities().GetComponent(animation->mEntity, frameType, nullptr));
        EXPECT_EQ(written.mStartFrame, 1);
        EXPECT_EQ(written.mEndFrame, 10);
        EXPECT_EQ(written.mCurrentFrame, animation->mFramePosition);
    }
}

TEST_F(AnimationFramesTest, FractionToFrameStaysInTheRecordsRange)
{
    Animation* animation = Make(OneToTen());
    EXPECT_EQ(animation->FractionToFrame(0.0f), 1.0f);
    EXPECT_EQ(animation->FractionToFrame(0.5f), 6.0f);
    EXPECT_EQ(animation->FractionToFrame(1.0f), 10.0f);
    EXPECT_EQ(animation->FractionToFrame(-1.0f), 1.0f);
}

TEST_F(AnimationFramesTest, AddFramesMovesEachAnimationOfTheChainOnce)
{
    Animation* head = MakeChainOfThree(OneToTen());
    for (Animation* a = head; a != nullptr; a = a->mChild)
        a->SetFrame(2.0f);
    head->AddFrames(13);
    for (Animation* a = head; a != nullptr; a = a->mChild)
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
        record.mDef.mStartOffsetX = c.start;
        record.mDef.mEndOffsetX = c.end;
        record.mDef.mStartOffsetZ = c.start;
        record.mDef.mEndOffsetZ = c.end;
        record.mDef.mPingPongShiftOverDuration = c.pingPong;
        record.mDef.mPhaseOffsetShiftOverDuration = c.phaseDegrees;
        Animation* animation = Make(record);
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
    EXPECT_FLOAT_EQ(child->GetShiftOffsetY(), 5.0f);
    parent->DetachChild();
    EXPECT_FLOAT_EQ(child->GetShiftOffsetY(), 1.0f);
}

TEST_F(AnimationFramesTest, TheLastChildsWobbleIsTheChains)
{
    Animation* head = MakeChainOfThree(OneToTen());
    EXPECT_EQ(head->mChild->mChild->GetLastChildWobble(), 0.0f);
    head->mChild->mWobbleZ = 1.0f;
    head->mChild->mChild->mWobbleZ = 2.5f;
    EXPECT_EQ(head->GetLastChildWobble(), 2.5f);
}

}  // namespace
}  // namespace vel
