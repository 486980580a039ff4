#pragma once
// Test support for things: a fixture that gives each test a world, the animation managers and
// entities of the world's entity manager, and restores every least-form recorder it may set.
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vel::test
{

class ThingFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        mWorld = std::make_unique<World>();
        AnimationManager::Init();
        mEntities = std::make_unique<EntityScope>();
    }

    void TearDown() override
    {
        AudioManager::sCallRecorder = nullptr;
        AudioManager::CleanUp();
        UseableManager::Clear();
        DrawGridManager::Clear();
        Thing::sCallRecorder = nullptr;
        ThingEntityMap::Clear();
        AnimationManager::sCallRecorder = nullptr;
        AnimationManager::sSwapTable.clear();
        AnimationManager::Exit();
        for (const std::unique_ptr<AnimationData>& record : mAnimationRecords)
            GameDataManager::sAnimationDataMap.erase(record->mName);
        mAnimationRecords.clear();
        mEntities.reset();
        mWorld.reset();
    }

    // Gives the thing a live entity of the world's entity manager.
    void GiveEntity(Thing& thing) { thing.mEntity = mEntities->Create(); }

    // A live thing with an id and an entity.
    void MakeLive(Thing& thing, int32_t id)
    {
        thing.mDisposed = false;
        thing.mId = id;
        GiveEntity(thing);
    }

    // Records every call of a least-form recorder into `calls`.
    static LeastFormCallRecorder RecordInto(std::vector<std::string>& calls)
    {
        return [&calls](const std::string& call) { calls.push_back(call); };
    }

    // An animation record that creation by name finds, until the test ends.
    AnimationData& AddAnimationRecord(const char* name, AnimationType type = AnimationType::Constant)
    {
        AnimationData& record = *mAnimationRecords.emplace_back(std::make_unique<AnimationData>());
        record.mName = HashGuid(name);
        record.mDef.mType = type;
        GameDataManager::sAnimationDataMap[record.mName] = &record;
        return record;
    }

    // A registered World animation of the named record (made when missing) at the location, or on
    // the thing.
    Animation* CreateWorldAnimation(const char* name, Vector2 location = Vector2())
    {
        if (GameDataManager::GetAnimationData(HashGuid(name)) == nullptr)
            AddAnimationRecord(name);
        return AnimationManager::sManagers[0]->CreateAnimationAtLocation(HashGuid(name), location);
    }
    Animation* CreateWorldAnimationOn(const char* name, Thing* thing)
    {
        if (GameDataManager::GetAnimationData(HashGuid(name)) == nullptr)
            AddAnimationRecord(name);
        return AnimationManager::sManagers[0]->CreateAnimationOnThing(HashGuid(name), thing);
    }

    std::unique_ptr<World> mWorld;
    std::unique_ptr<EntityScope> mEntities;
    std::vector<std::unique_ptr<AnimationData>> mAnimationRecords;
};

}  // namespace vel::test
