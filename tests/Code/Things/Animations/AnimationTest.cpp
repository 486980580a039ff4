#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Animations/ConstantAnimation.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

constexpr float kSixtieth = 1.0f / 60.0f;

class AnimationTest : public testing::Test
{
protected:
    void SetUp() override { AnimationManager::Init(); }
    void TearDown() override
    {
        AnimationManager::Exit();
        EntityManager::GetManager(ManagerId::World).Update(0.0f);
        GameDataManager::Release();
    }

    static AnimationData& AddRecord(const char* name, int32_t frames = 0)
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        record->mDef.mNumFrames = frames;
        GameDataManager::sAnimationDataMap[record->mName] = record;
        return *record;
    }

    static Animation* Make(AnimationData& data, Thing* owner = nullptr)
    {
        return AnimationManager::sManagers[0]->CreateFromData(&data, Vector2(), owner, true, nullptr);
    }
};

TEST_F(AnimationTest, AnAnimationEndsAfterItsFramesUnlessItLoopsOnWithoutTheFinishFlag)
{
    struct Case
    {
        const char* name;
        int32_t frames;
        bool loop;
        bool finish;
        int32_t endsAfter;  // steps; 0: never within the watch
    };
    const Case cases[] = {
        {"six frames", 6, false, false, 6},
        {"a looping run", 6, true, false, 0},
        {"a looping run asked to finish", 6, true, true, 6},
        {"no frames", 0, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationData& data = AddRecord(c.name, c.frames);
        // The model kind still keeps the shared time of the frames.
        data.mDef.mType = AnimationType::Model;
        data.mDef.mLoop = c.loop;
        Animation* animation = Make(data);
        if (c.finish)
            animation->FinishCurrentRun();
        int32_t endedAt = 0;
        for (int32_t step = 1; step <= 20 && endedAt == 0; ++step)
        {
            animation->Update(kSixtieth);
            if (animation->UpdateChain(kSixtieth) == Animation::kChainFinished)
                endedAt = step;
        }
        EXPECT_EQ(endedAt, c.endsAfter);
    }
}

TEST_F(AnimationTest, TheCompletingUpdateAdvancesTimeOnlyWhenNoUpdateDid)
{
    AnimationData& data = AddRecord("Blink", 60);
    data.mDef.mType = AnimationType::Model;
    Animation* animation = Make(data);
    animation->Update(0.25f);
    animation->UpdateChain(0.25f);
    EXPECT_FLOAT_EQ(animation->GetTimeRun(), 0.25f);
    animation->UpdateChain(0.25f);
    EXPECT_FLOAT_EQ(animation->GetTimeRun(), 0.5f);
}

TEST_F(AnimationTest, AModelRecordMakesAModelAnimation)
{
    AnimationData& knight = AddRecord("Knight");
    knight.mDef.mType = AnimationType::Model;
    Thing owner;
    {
        // The owner has no model to pose: that is reported, and the kind is still the model's.
        test::AssertRecorder reports;
        EXPECT_EQ(Make(knight, &owner)->GetType(), ModelAnimation::kType);
        EXPECT_TRUE(reports.Saw("without a valid model"));
    }
    EXPECT_EQ(Make(AddRecord("Torch"))->GetType(), ConstantAnimation::kType);
}

}  // namespace
}  // namespace vel
