/*
 * Checks that animations made through the per-layer managers own an ECS entity whose AnimHandle
 * component leads back to them. The fixture starts the managers and publishes three Book records
 * in the global data map, from which creation by name finds them. Each test then makes animations,
 * resolves handles, and calls Exit itself to see entities and handles go dead. TearDown calls Exit
 * again, so Exit has to tolerate a second call.
 */
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/Animation.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

class AnimationManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AnimationManager::Init();
        for (AnimationData& record : mRecords)
        {
            record.mDef.mType = AnimationType::Book;
            GameDataManager::sAnimationDataMap[record.mName] = &record;
        }
    }
    void TearDown() override
    {
        AnimationManager::Exit();
        // The map holds raw pointers into mRecords, so the entries must go before the fixture
        // object and its array are destroyed.
        for (const AnimationData& record : mRecords)
            GameDataManager::sAnimationDataMap.erase(record.mName);
        for (ManagerId id : {ManagerId::World, ManagerId::Gui, ManagerId::Launch})
            EntityManager::GetManager(id).Update(0.0f);
    }

    AnimationData mRecords[3] = {Named("First"), Named("Second"), Named("Only")};

private:
    static AnimationData Named(const char* name)
    {
        AnimationData record;
        record.mName = HashGuid(name);
        return record;
    }
};

TEST_F(AnimationManagerTest, EachAnimationHasAnEntityOfItsLayerNamingIt)
{
    struct Case
    {
        AnimationLayer layer;
        ManagerId entities;
    };
    // Debug has no entity manager of its own here: its entities live in the World one, while the
    // handle still carries the Debug layer as its manager.
    const Case cases[] = {
        {AnimationLayer::World, ManagerId::World},
        {AnimationLayer::GUI, ManagerId::Gui},
        {AnimationLayer::Launch, ManagerId::Launch},
        {AnimationLayer::Debug, ManagerId::World},
    };
    std::vector<Entity> made;
    for (const Case& c : cases)
    {
        AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(c.layer)];
        manager->CreateAnimationAtLocation(HashGuid("First"), Vector2{});
        Animation* animation = manager->CreateAnimationAtLocation(HashGuid("Second"), Vector2{});
        const Entity e = animation->mEntity;
        ASSERT_TRUE(EntityManager::IsAlive(e));
        EXPECT_EQ(e.mManager, static_cast<uint32_t>(c.entities));
        AnimHandle none{};
        const AnimHandle handle = LoadComponentValue<AnimHandle>(
            EntityManager::GetManager(c.entities).GetComponent(e, ComponentManager::AnimHandle, &none));
        EXPECT_EQ(handle.GetManager(), static_cast<uint32_t>(c.layer));
        // "First" took slot 0 of the pool, so "Second" must report 1; a handle left at zero would
        // be caught.
        EXPECT_EQ(handle.GetIndex(), 1u);
        EXPECT_EQ(ResolveAnimHandle(handle), animation);
        made.push_back(e);
    }
    AnimationManager::Exit();
    for (const Entity e : made)
        EXPECT_FALSE(EntityManager::IsAlive(e));
}

// Make takes slot, type and manager. A Book lands in type 0, so type 4 of the same manager stays
// empty. The packed value 1207959557 is 0x48000005, with slot 5 in the low bits.
TEST_F(AnimationManagerTest, AHandleOfNoAnimationResolvesToNone)
{
    EXPECT_EQ(ResolveAnimHandle(AnimHandle::Make(0, 0, 1)), nullptr);
    AnimationManager::sManagers[1]->CreateAnimationAtLocation(HashGuid("Only"), Vector2{});
    EXPECT_EQ(ResolveAnimHandle(AnimHandle::Make(0, 4, 1)), nullptr);
    EXPECT_NE(ResolveAnimHandle(AnimHandle::Make(0, 0, 1)), nullptr);
    // Slot 5 of the Dataless pool (type 4) of the GUI manager.
    EXPECT_EQ(AnimHandle::Make(5, 4, 1).mValue, 1207959557u);
    AnimationManager::Exit();
    EXPECT_EQ(ResolveAnimHandle(AnimHandle::Make(0, 0, 1)), nullptr);
}

}  // namespace
}  // namespace vel
