#pragma once
// Support for tests of animations: TestAnimation, a kind of the bare animation mask for tests that
// build an animation by hand, and a fixture for tests of one animation's own behaviour (the
// animation managers on the World entity manager, and records made by the test, released with the
// registry).
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Animations/AnimationPool.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vel::test
{

// An animation of no particular kind (the bare mask 0x21) for tests that need only the base: it
// draws a plain record of mTexture at its location with the body's colour and scale and the
// parallax, ends once its record's frames would have played at 60 a second (a looping one starts
// its next run then, unless asked to finish), and its bounds are the empty rectangle at the
// location. Made as the test says, not by a pool: it counts as disposed until Init.
class TestAnimation final : public Animation
{
public:
    static constexpr float kFramesPerSecond = 60.0f;

    TestAnimation() : Animation(kType) {}
    TestAnimation(HashGuid name, Vector2 location) : Animation(kType)
    {
        mName = name;
        mLocation = location;
    }

    void PrepareDraw() override
    {
        mPrepped.fetch_add(1, std::memory_order_relaxed);
        mDrawableExtIndex = 0;
        Drawable* drawable = DrawManager::AllocDrawable(mDrawable);
        *drawable = DrawManager::kDefaultDrawable;
        drawable->mTexture = mTexture;
        const float scale = GetDrawScale();
        const Vector2 at = GetDrawLocation(GetLocation(), scale);
        drawable->mPosition = Vector4{at.x, at.y, GetZLocation(), 0.0f};
        drawable->mColor = GetDrawColor();
        drawable->mAddColor = GetDrawAddColor();
        drawable->mScale = GetDrawScaleVector() * scale;
        drawable->mRotation = GetAngle();
        drawable->mFlip = GetSpriteEffects();
        drawable->mParallax = mScreenSpace ? 1.0f : GetParallax();
    }
    void Draw(float depth) override { Submit(mDrawable, depth); }
    void Update(float dt) override
    {
        mTimeRun += dt;
        mAdvanced = true;
    }
    int32_t UpdateChain(float dt) override
    {
        if (!mAdvanced)
            mTimeRun += dt;
        mAdvanced = false;
        const int32_t frames = pData != nullptr ? pData->mDef.mNumFrames : 0;
        if (frames <= 0)
            return 0;
        const float duration = static_cast<float>(frames) / kFramesPerSecond;
        if (mTimeRun < duration)
            return 0;
        if (pData->mDef.mLoop && !mStopLooping)
        {
            mTimeRun = std::fmod(mTimeRun, duration);
            return 0;
        }
        return kChainFinished;
    }
    void SubmitDrawable(uint32_t index) override { Submit(index, mDrawDepth); }
    Rectangle GetLocalBounds(Vector2 location, float, float) const override
    {
        return Rectangle(TruncateToInt32(location.x), TruncateToInt32(location.y), 0, 0);
    }

private:
    void Submit(uint32_t index, float depth)
    {
        ConsumePrepared();
        mDrawDepth = depth;
        if (index != 0)
            DrawManager::SubmitDrawableWithDepth(index, depth);
        if (index == mDrawable)
            mDrawable = 0;
    }

    float mTimeRun = 0.0f;
    // Update advanced the time since the last completing update.
    bool mAdvanced = false;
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
