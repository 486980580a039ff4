#include "Code/ECS/EntityManager.h"

#include "Code/ECS/Chunk.h"
#include "Code/ECS/EntityTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace vel
{
namespace
{

using test::TestEntityManager;

// Large values, so that chains grow several chunks long with a few thousand entities.
const ComponentType kPlacementTypes[] = {ComponentManager::ShakeOffset, ComponentManager::DataPlaySpeed,
                                         ComponentManager::Speed};

// The chain of the template with exactly the mask's types, from its first chunk: the query for
// those types that excludes every other registered one.
std::vector<int32_t> ChainOf(EntityManager& manager, ComponentMask mask)
{
    std::vector<ComponentType> types;
    for (int32_t index = 0; index < ComponentManager::kTypeCount; ++index)
    {
        const ComponentType type = ComponentManager::MakeType(index, GetComponentTypeSize(index));
        types.push_back(mask.Has(type) ? type : ExcludeComponent(type));
    }
    const ChunkList list = manager.Query(nullptr, types.data(), static_cast<int32_t>(types.size()));
    std::vector<int32_t> chain;
    for (int32_t i = 0; i < list.mCount; ++i)
        chain.push_back(static_cast<int32_t>(list.mChunks[i] - manager.GetChunk(0)));
    return chain;
}

// Where the walk along the chain puts an entity of the mask: its first chunk with a free row, else
// the head of the free-chunk list, linked at the end.
int32_t ChunkByWalk(EntityManager& manager, ComponentMask mask)
{
    for (int32_t c : ChainOf(manager, mask))
    {
        if (manager.GetChunk(c)->mCount < manager.GetChunk(c)->mCapacity)
            return c;
    }
    return manager.GetChunk(0)->mNextChunkIndex;
}

ComponentMask MaskOf(EntityManager& manager, Entity e)
{
    return manager.GetTemplateMask(manager.GetComponentIndex(e).mTemplateIndex);
}

// Creation, destruction, adding and removing types and the step's Update in a seeded random order;
// every structural change puts the entity where the chain walk would.
TEST(EntityPlacementTest, AnEntityLandsInTheFirstChunkOfItsChainWithRoom)
{
    TestEntityManager manager;
    std::mt19937 random(49);
    std::vector<Entity> live;
    auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    int32_t intoEarlierChunks = 0;
    int32_t intoNewChunks = 0;
    // `chainBefore` is the chain of the entity's new template before the change.
    auto expectPlacedByWalk = [&](Entity e, int32_t expected, const std::vector<int32_t>& chainBefore) {
        const ComponentIndex location = manager->GetComponentIndex(e);
        ASSERT_EQ(location.mChunkIndex, expected);
        EXPECT_EQ(manager->GetChunk(expected)->pEntities[location.mIndex], e);
        const std::vector<int32_t> chain = ChainOf(*manager, MaskOf(*manager, e));
        if (std::find(chainBefore.begin(), chainBefore.end(), expected) == chainBefore.end())
        {
            ++intoNewChunks;
            EXPECT_EQ(chain.back(), expected);
        }
        else if (expected != chainBefore.back())
        {
            ++intoEarlierChunks;
        }
    };

    int32_t newTemplates = 0;
    for (int32_t step = 0; step < 12000; ++step)
    {
        // Phases of growth and of decline, so that chains grow, thin out and go.
        const bool growing = step / 3000 % 2 == 0;
        const uint32_t action = std::uniform_int_distribution<uint32_t>(0, 99)(random);
        const uint32_t createBelow = growing ? 55 : 10;
        if (step % 100 == 99)
        {
            manager->Update(0.0f);
        }
        else if (action < createBelow || live.empty())
        {
            const uint32_t choice = std::uniform_int_distribution<uint32_t>(1, 7)(random);
            std::vector<ComponentType> types;
            for (uint32_t i = 0; i < 3; ++i)
            {
                if ((choice >> i & 1u) != 0)
                    types.push_back(kPlacementTypes[i]);
            }
            ComponentMask typeMask;
            typeMask.Add(types.data(), static_cast<int32_t>(types.size()));
            const int32_t expected = ChunkByWalk(*manager, typeMask);
            const std::vector<int32_t> chainBefore = ChainOf(*manager, typeMask);
            newTemplates += chainBefore.empty() ? 1 : 0;
            const Entity e = manager.Create();
            manager->AddComponents(e, types.data(), static_cast<int32_t>(types.size()));
            live.push_back(e);
            expectPlacedByWalk(e, expected, chainBefore);
        }
        else if (action < 70 || live.size() < 2)
        {
            const size_t victim = pick(live.size());
            manager->DestroyEntity(live[victim]);
            live[victim] = live.back();
            live.pop_back();
        }
        else
        {
            const Entity e = live[pick(live.size())];
            const ComponentType type = kPlacementTypes[pick(3)];
            ComponentMask mask = MaskOf(*manager, e);
            if (mask.Has(type))
                mask.Remove(type);
            else
                mask.Add(&type, 1);
            if (mask.IsEmpty())
                continue;
            const int32_t expected = ChunkByWalk(*manager, mask);
            const std::vector<int32_t> chainBefore = ChainOf(*manager, mask);
            if (MaskOf(*manager, e).Has(type))
                manager->RemoveComponent(e, type);
            else
                manager->AddComponents(e, &type, 1);
            expectPlacedByWalk(e, expected, chainBefore);
        }
        if (testing::Test::HasFatalFailure())
            return;
    }
    // The walk was put to work: templates came and went, chains grew, and holes in their earlier
    // chunks were filled; every live entity is in its row.
    EXPECT_GT(newTemplates, 7);
    EXPECT_GT(intoNewChunks, newTemplates);
    EXPECT_GT(intoEarlierChunks, 100);
    for (Entity e : live)
    {
        const ComponentIndex location = manager->GetComponentIndex(e);
        EXPECT_EQ(manager->GetChunk(location.mChunkIndex)->pEntities[location.mIndex], e);
    }
}

}  // namespace
}  // namespace vel
