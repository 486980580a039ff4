#include "Code/ECS/Systems/SystemsManager.h"

#include "Code/ECS/EntityManager.h"
#include "Code/ECS/EntityTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class SystemsManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SystemsManager::sCallRecorder = [this](const std::string& call) { mCalls.push_back(call); };
        EntityManager::InitializeSystems();
    }
    void TearDown() override
    {
        EntityManager::CleanUpAll();
        SystemsManager::sCallRecorder = nullptr;
    }

    std::vector<std::string> mCalls;
};

TEST_F(SystemsManagerTest, EachManagerGetsItsSystemsInOrderAndLosesThemAtCleanUp)
{
    EXPECT_EQ(mCalls, (std::vector<std::string>{"Initialize 0", "Initialize 1", "Initialize 2"}));
    for (uint32_t id = 0; id < 3; ++id)
        EXPECT_NE(EntityManager::GetManager(static_cast<ManagerId>(id)).GetSystemsManager(), nullptr);

    test::EntityScope scope(ManagerId::Launch);
    const Entity e = scope.Create({ComponentManager::Speed});
    scope.Manager().mCommandBuffer.RemoveComponent(e, ComponentManager::Speed);
    EntityManager::CleanUpAll();
    for (uint32_t id = 0; id < 3; ++id)
        EXPECT_EQ(EntityManager::GetManager(static_cast<ManagerId>(id)).GetSystemsManager(), nullptr);
    // The pending command was discarded, not played back.
    EXPECT_EQ(scope.Manager().mCommandBuffer.GetSize(), 0u);
    EXPECT_TRUE(scope.Manager().HasComponent(e, ComponentManager::Speed));
    EntityManager::CleanUpAll();  // nothing left to release
}

TEST_F(SystemsManagerTest, PostUpdateAndPostDrawPlayBackTheCommandBuffer)
{
    test::EntityScope scope(ManagerId::Gui);
    EntityManager& manager = scope.Manager();
    const Entity e = scope.Create({ComponentManager::Speed});
    const float speed = 2.0f;
    manager.mCommandBuffer.SetComponent(e, ComponentManager::Speed, &speed);
    manager.GetSystemsManager()->PostUpdate();
    EXPECT_EQ(test::ValueOf<Speed>(manager, e), 2.0f);

    manager.mCommandBuffer.SetComponent(e, ComponentManager::Rotation, &speed);
    manager.GetSystemsManager()->PostDraw();
    EXPECT_EQ(test::ValueOf<Rotation>(manager, e), 2.0f);
    EXPECT_EQ(manager.mCommandBuffer.GetSize(), 0u);
}

}  // namespace
}  // namespace vel
