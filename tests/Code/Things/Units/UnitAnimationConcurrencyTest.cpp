#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Support/AssertRecorder.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr int32_t kUnitCount = 100;
constexpr int32_t kSteps = 40;
constexpr float kStep = 1.0f / 60.0f;

// What a unit's animation step left behind.
struct AnimationResult
{
    std::string mPlaying;
    int32_t mFrame = 0;
    float mFramePosition = 0.0f;
    bool operator==(const AnimationResult&) const = default;
};

// Runs the job system with another number of workers for a while (0: none), then gives the
// fixture back its single worker.
class WorkerCount
{
public:
    explicit WorkerCount(uint32_t workers)
    {
        JobSystem::Cleanup();
        if (workers > 0)
            JobSystem::Initialize(workers, workers + 2);
    }
    ~WorkerCount()
    {
        JobSystem::Cleanup();
        JobSystem::Initialize(1, 3);
    }
    WorkerCount(const WorkerCount&) = delete;
    WorkerCount& operator=(const WorkerCount&) = delete;
};

class UnitAnimationConcurrencyTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Units do without script tables.
        LiveEditor::INITIALIZED = true;
    }

    void TearDown() override
    {
        LiveEditor::INITIALIZED = false;
        WorldFixture::TearDown();
    }

    static void AddAnimation(const char* name, int32_t frames, bool loop, const char* chainTo = "")
    {
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        // The kind and frame range as loading leaves them, so the animation ends after its frames.
        record->mDef.mNumFrames = frames;
        record->mDef.mEndFrame = record->mDef.mStartFrame + frames - 1;
        record->mDef.mType = AnimationType::Book;
        record->mDef.mLoop = loop;
        record->mDef.mChainTo = HashGuid(chainTo);
        GameDataManager::sAnimationDataMap[record->mName] = record;
    }

    // Units that start, walk, stop and idle at different moments and time multipliers, stepped
    // by the manager (without any job system when `withoutWorkers`; the systems that drive the
    // frames still run on the fixture's worker); the result of each unit in creation order.
    std::vector<AnimationResult> RunUnits(bool withoutWorkers = false)
    {
        std::vector<Unit*> units;
        for (int32_t i = 0; i < kUnitCount; ++i)
        {
            Unit* unit = UnitManager::CreateEnemyUnitByName(HashGuid("Strider"), Vector2(100.0f + 30.0f * i, 500.0f),
                                                            {}, kGroup, false, nullptr);
            unit->mElapsedTimeMultiplier = 0.5f + 0.25f * static_cast<float>(i % 4);
            units.push_back(unit);
        }
        for (int32_t step = 0; step < kSteps; ++step)
        {
            for (int32_t i = 0; i < kUnitCount; ++i)
            {
                if (step == i % 7)
                {
                    units[i]->mIsMoving = true;
                    units[i]->EnsurePhysics()->mVelocity = Vector2(40.0f, 0.0f);
                    units[i]->EnsurePhysics()->mForced = true;
                    units[i]->StartMoveAnimation(false);
                }
                if (step == 20 + i % 11)
                    units[i]->mIsMoving = false;
            }
            // As the world step does, the systems drive the animations' frames first.
            mWorld->mEntityManager->mQueryRecordCount = 0;
            mWorld->mEntityManager->GetSystemsManager()->RunSystems(kStep);
            if (withoutWorkers)
            {
                WorkerCount none(0);
                mWorld->mUnitManager->Update(kStep);
            }
            else
            {
                mWorld->mUnitManager->Update(kStep);
            }
            mWorld->mEntityManager->GetSystemsManager()->PostUpdate();
        }
        std::vector<AnimationResult> results;
        for (Unit* unit : units)
            results.push_back({unit->GetAnimationName().c_str(), unit->mAnimation->GetFrame(),
                               unit->mAnimation->mFramePosition});
        mWorld->mUnitManager->Clear();
        return results;
    }
};

TEST_F(UnitAnimationConcurrencyTest, TheAnimationStepGivesTheSameResultsOnAnyNumberOfWorkers)
{
    AddAnimation("StriderIdle", 45, true);
    AddAnimation("StriderStart", 9, false, "StriderWalk");
    AddAnimation("StriderWalk", 16, true);
    UnitData& data = AddUnitData("Strider");
    data.GetThingData()->mDef.mGraphic = HashGuid("StriderIdle");
    data.mDef.mStartGraphic = HashGuid("StriderStart");
    data.mDef.mMoveGraphic = HashGuid("StriderWalk");
    data.mDef.mSpeed = 100.0f;

    std::vector<AnimationResult> onMainThread;
    {
        test::AssertRecorder asserts;
        onMainThread = RunUnits(true);
        EXPECT_TRUE(asserts.Saw("workerCount > 0"));
    }
    ASSERT_EQ(onMainThread.size(), static_cast<size_t>(kUnitCount));
    // The units end in different states, so the comparison sees the choices as well as the frames.
    std::set<std::string> playing;
    for (const AnimationResult& result : onMainThread)
        playing.insert(result.mPlaying);
    EXPECT_EQ(playing, (std::set<std::string>{"StriderIdle", "StriderWalk"}));
    for (uint32_t workers = 1; workers <= 8; ++workers)
    {
        SCOPED_TRACE(workers);
        WorkerCount count(workers);
        EXPECT_EQ(RunUnits(), onMainThread);
    }
}

}  // namespace
}  // namespace vel
