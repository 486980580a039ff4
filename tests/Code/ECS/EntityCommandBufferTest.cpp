/*
 * Records commands into an entity manager's own buffer and plays them back, checking what was
 * applied and how many bytes are queued. Commands take effect at Playback in recorded order, and
 * callbacks queued between them log the Speed they see, which turns the order into text that can
 * be compared. The callbacks are plain functions, so they reach the manager and the log through
 * file statics that the fixture sets before a test and resets after it.
 */
#include "Code/ECS/EntityCommandBuffer.h"

#include "Code/ECS/EntityManager.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using test::TestEntityManager;
using test::ValueOf;

// What the callbacks of a playback saw, in order: "<entity index> <Speed value or -1>".
std::vector<std::string> sCallbackLog;
// Must be set before a playback that runs these callbacks, since they receive just an Entity.
EntityManager* sCallbackManager = nullptr;

// Asking HasComponent first lets this run for an entity that lacks Speed or is already destroyed;
// both log -1.
void LogSpeed(Entity e)
{
    const float speed = sCallbackManager->HasComponent(e, ComponentManager::Speed)
                            ? ValueOf<Speed>(*sCallbackManager, e)
                            : -1.0f;
    sCallbackLog.push_back(std::to_string(e.mIndex) + " " + std::to_string(static_cast<int32_t>(speed)));
}

// Records a set of Speed 9 on the same buffer while it is played back.
void RecordFromPlayback(Entity e)
{
    const float speed = 9.0f;
    sCallbackManager->mCommandBuffer.SetComponent(e, ComponentManager::Speed, &speed);
    // Queued behind the set, so in the same playback it logs 9.
    sCallbackManager->mCommandBuffer.AddCallback(e, &LogSpeed);
}

class EntityCommandBufferTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sCallbackLog.clear();
        sCallbackManager = &*mManager;
    }
    void TearDown() override
    {
        sCallbackManager = nullptr;
        sCallbackLog.clear();
    }

    EntityCommandBuffer& Buffer() { return mManager->mCommandBuffer; }

    TestEntityManager mManager;
};

TEST_F(EntityCommandBufferTest, CommandsApplyInRecordedOrder)
{
    const Entity e = mManager.Create({ComponentManager::Speed, ComponentManager::Gravity});
    const float speed = 4.0f;
    Buffer().RemoveComponent(e, ComponentManager::Speed);
    Buffer().AddCallback(e, &LogSpeed);
    Buffer().SetComponent(e, ComponentManager::Speed, &speed);  // adds it back
    Buffer().AddCallback(e, &LogSpeed);
    const float faster = 6.0f;
    Buffer().SetComponent(e, ComponentManager::Speed, &faster);  // overwrites
    Buffer().AddCallback(e, &LogSpeed);
    Buffer().RemoveComponent(e, ComponentManager::Rotation);  // lacks it: nothing
    // A removal takes 9 bytes, a set of a 4-byte value 13 and a callback 17, 95 in all. The
    // removal of Rotation is queued too, as whether the entity has the type matters first at
    // playback.
    EXPECT_EQ(Buffer().GetSize(), 9u + 17u + 13u + 17u + 13u + 17u + 9u);

    Buffer().Playback(*mManager);
    const std::string index = std::to_string(e.mIndex);
    EXPECT_EQ(sCallbackLog, (std::vector<std::string>{index + " -1", index + " 4", index + " 6"}));
    EXPECT_EQ(Buffer().GetSize(), 0u);
    EXPECT_TRUE(mManager->HasComponent(e, ComponentManager::Gravity));
}

TEST_F(EntityCommandBufferTest, ADestroyedEntityIsSkippedButItsCallbackRuns)
{
    const Entity e = mManager.Create({ComponentManager::Speed});
    const float speed = 2.0f;
    Buffer().SetComponent(e, ComponentManager::Gravity, &speed);
    Buffer().RemoveComponent(e, ComponentManager::Speed);
    Buffer().AddCallback(e, &LogSpeed);
    // Destroyed between recording and playback, so the queued id is stale when its commands come
    // up.
    mManager->DestroyEntity(e);
    Buffer().Playback(*mManager);
    EXPECT_EQ(sCallbackLog, std::vector<std::string>{std::to_string(e.mIndex) + " -1"});
    // Setting Gravity on the stale id must not have made a chunk with that type.
    EXPECT_EQ(mManager->Query(nullptr, &ComponentManager::Gravity, 1).mCount, 0);
}

TEST_F(EntityCommandBufferTest, ACallbackMayRecordIntoTheSamePass)
{
    const Entity e = mManager.Create({ComponentManager::Gravity});
    Buffer().AddCallback(e, &RecordFromPlayback);
    Buffer().Playback(*mManager);
    EXPECT_EQ(sCallbackLog, std::vector<std::string>{std::to_string(e.mIndex) + " 9"});
    // The two commands appended during the playback were consumed by it as well.
    EXPECT_EQ(Buffer().GetSize(), 0u);
}

TEST_F(EntityCommandBufferTest, AFullBufferRefusesUntilPlaybackOrClear)
{
    const Entity e = mManager.Create({ComponentManager::Speed});
    // 14552 removals (9 bytes each) and 8 sets of Speed (13 bytes each) fill exactly 131072 bytes.
    const float speed = 1.0f;
    for (int32_t i = 0; i < 14552; ++i)
        Buffer().RemoveComponent(e, ComponentManager::Rotation);
    for (int32_t i = 0; i < 8; ++i)
        Buffer().SetComponent(e, ComponentManager::Speed, &speed);
    ASSERT_EQ(Buffer().GetSize(), uint64_t{EntityCommandBuffer::kCapacity});

    {
        test::AssertRecorder recorder;
        LogCapture errors(kLogError);
        // Both commands are refused whole: 131072 + 9 = 131081 and 131072 + 17 = 131089 would pass
        // the capacity, so the size stays.
        Buffer().RemoveComponent(e, ComponentManager::Speed);
        Buffer().AddCallback(e, &LogSpeed);
        EXPECT_EQ(Buffer().GetSize(), uint64_t{EntityCommandBuffer::kCapacity});
        EXPECT_TRUE(recorder.Saw("EntityCommandBuffer capacity reached (131081 > 131072)"));
        EXPECT_TRUE(recorder.Saw("EntityCommandBuffer capacity reached (131089 > 131072)"));
        EXPECT_EQ(errors.Count("EntityCommandBuffer capacity reached"), 2u);
    }

    Buffer().Playback(*mManager);
    EXPECT_EQ(ValueOf<Speed>(*mManager, e), 1.0f);  // the refused removal never came
    EXPECT_TRUE(sCallbackLog.empty());
    Buffer().AddCallback(e, &LogSpeed);
    EXPECT_EQ(Buffer().GetSize(), 17u);
    // Clear drops the callback without running it, so the next playback finds nothing.
    Buffer().Clear();
    Buffer().Playback(*mManager);
    EXPECT_TRUE(sCallbackLog.empty());
}

TEST_F(EntityCommandBufferTest, ForeignAndUnknownCommandsAreReportedAndNotApplied)
{
    const Entity e = mManager.Create({ComponentManager::Speed});
    Entity foreign = e;
    // Same index and generation as e, but the manager is 1 where the buffer's is 0.
    foreign.mManager = static_cast<uint32_t>(ManagerId::Gui);
    test::AssertRecorder recorder;
    Buffer().RemoveComponent(foreign, ComponentManager::Speed);
    // The foreign removal before it is skipped without ending the playback, so this callback still
    // runs.
    Buffer().AddCallback(e, &LogSpeed);
    // Allocate writes the tag and returns the payload, which lets the test queue a command of a
    // kind playback does not know.
    uint8_t* unknown = Buffer().Allocate(static_cast<EntityCommandBuffer::CommandType>(7), 8);
    ASSERT_NE(unknown, nullptr);
    std::memset(unknown, 0, 8);
    Buffer().RemoveComponent(e, ComponentManager::Speed);  // after the unknown tag: discarded
    Buffer().Playback(*mManager);

    EXPECT_TRUE(recorder.Saw("Entity manager mismatch: 1 != 0"));
    EXPECT_TRUE(recorder.Saw("Unhandled or unknown command type: 7"));
    EXPECT_TRUE(mManager->HasComponent(e, ComponentManager::Speed));
    EXPECT_EQ(sCallbackLog.size(), 1u);
    // The commands after the unknown one are dropped, not kept for a later playback.
    EXPECT_EQ(Buffer().GetSize(), 0u);
}

TEST_F(EntityCommandBufferTest, ImmunitiesAreNeverQueued)
{
    const Entity e = mManager.Create();
    const uint8_t list[24] = {};
    test::AssertRecorder recorder;
    // Refused when recorded, before any playback: one assert and no bytes queued.
    Buffer().SetComponent(e, ComponentManager::Immunities, list);
    EXPECT_EQ(Buffer().GetSize(), 0u);
    EXPECT_EQ(recorder.Count(), 1u);
}

}  // namespace
}  // namespace vel
