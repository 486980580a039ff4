#pragma once
// Support for tests of animations: TestAnimation, a kind of the bare animation mask for tests that
// build an animation by hand, and a fixture for tests of one animation's own behaviour (the
// animation managers on the World entity manager, and records made by the test, released with the
// registry).
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Animations/AnimationPool.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

namespace vel::test
{

// An animation of no particular kind (the bare mask 0x21), drawn and timed as every kind is until
// the kinds are built. Made as the test says, not by a pool: it counts as disposed until Init.
class TestAnimation final : public Animation
{
public:
    TestAnimation() : Animation(kType) {}
    TestAnimation(HashGuid name, Vector2 location) : Animation(kType)
    {
        mName = name;
        mLocation = location;
    }

    void PrepareDraw() override { PrepareLeastDrawable(); }
    void Draw(float depth) override { SubmitLeastDrawable(mDrawable, depth); }
    void Update(float dt) override { RunLeastTime(dt); }
    int32_t UpdateChain(float dt) override { return FinishLeastTime(dt); }
    void SubmitDrawable(uint32_t index) override { SubmitLeastDrawable(index, mDrawDepth); }
    Rectangle GetLocalBounds(Vector2 location, float zLocation, float scale) const override
    {
        return LeastBoundsAt(location);
    }
};

class AnimationFixture : public testing::Test
{
protected:
    void SetUp() override { AnimationManager::Init(); }
    void TearDown() override
    {
        // Every animation still taken gives its entity back, so no later test's systems step an
        // entity whose animation (or stack owner) is gone.
        for (AnimationManager* manager : AnimationManager::sManagers)
            DestroyTaken(manager);
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        entities.Update(0.0f);
        AnimationManager::Exit();
        entities.mCommandBuffer.Clear();
        entities.Update(0.0f);
        GameDataManager::Release();
    }

    static void DestroyTaken(AnimationManager* manager)
    {
        if (manager == nullptr)
            return;
        // Above every pool type: GetPool answers null past the last and for unused types.
        constexpr uint32_t kPoolTypesTried = 16;
        for (uint32_t type = 0; type < kPoolTypesTried; ++type)
        {
            IAnimationPool* pool = manager->GetPool(type);
            if (pool == nullptr)
                continue;
            for (uint32_t i = 0; i < pool->GetSlotCount(); ++i)
            {
                Animation* animation = pool->Get(i);
                if (animation != nullptr && !animation->IsDisposed())
                    manager->DestroyAnimation(animation);
            }
        }
    }

    static AnimationData& AddRecord(const char* name, AnimationType type = AnimationType::Book)
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        record->mDef.mType = type;
        GameDataManager::sAnimationDataMap[record->mName] = record;
        return *record;
    }

    static Animation* Make(AnimationData& record)
    {
        return AnimationManager::sManagers[0]->CreateFromData(&record, Vector2(), nullptr, true, nullptr);
    }

    // Three animations of the record, chained in order.
    static Animation* MakeChainOfThree(AnimationData& record)
    {
        Animation* head = Make(record);
        head->AppendChild(Make(record));
        head->AppendChild(Make(record));
        return head;
    }

    static EntityManager& Entities() { return EntityManager::GetManager(ManagerId::World); }
};

}  // namespace vel::test
