/*
 * Checks that the type in a record decides which class of animation the first manager builds.
 * Records go straight into the registry's static map, and each animation is then made from its
 * record through CreateFromData.
 */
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

class AnimationTest : public testing::Test
{
protected:
    void SetUp() override { AnimationManager::Init(); }
    void TearDown() override
    {
        // The managers go before the records are released, because an animation keeps a pointer to
        // its record.
        AnimationManager::Exit();
        EntityManager::GetManager(ManagerId::World).Update(0.0f);
        GameDataManager::Release();
    }

    static AnimationData& AddRecord(const char* name)
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        GameDataManager::sAnimationDataMap[record->mName] = record;
        return *record;
    }

    static Animation* Make(AnimationData& data, Thing* owner = nullptr)
    {
        return AnimationManager::sManagers[0]->CreateFromData(&data, Vector2(), owner, true, nullptr);
    }
};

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
    // Torch leaves its type unset, so this line rests on the default type of a new record giving a
    // constant animation. It has no model to pose, so it stays outside the recorder's scope.
    EXPECT_EQ(Make(AddRecord("Torch"))->GetType(), ConstantAnimation::kType);
}

}  // namespace
}  // namespace vel
