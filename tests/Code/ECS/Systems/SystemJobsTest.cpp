#include "Code/ECS/Systems/SystemJobs.h"

#include "Code/ECS/EntityTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{

using test::TestEntityManager;

// 20 rows: two blocks of the walk and a rest.
constexpr int32_t kWalkRows = 20;

// A one-byte tag before them moves the float arrays of its template off their alignment; without it
// they are aligned. The row walk gives the same rows, values and writes either way, pointing into
// the chunk where it can and through copies where it cannot.
TEST(ChunkRowWalkTest, RowsAreWalkedInPlaceWhereAlignedAndThroughCopiesElsewhere)
{
    for (bool tagged : {false, true})
    {
        SCOPED_TRACE(tagged ? "after a tag" : "aligned");
        TestEntityManager manager;
        std::vector<ComponentType> types = {ComponentManager::Rotation, ComponentManager::ZLocation};
        if (tagged)
            types.push_back(ComponentManager::RotateWithGravity);
        std::vector<Entity> entities;
        for (int32_t i = 0; i < kWalkRows; ++i)
        {
            const Entity e = manager.Create();
            manager->AddComponents(e, types.data(), static_cast<int32_t>(types.size()));
            const float rotation = static_cast<float>(i);
            const float height = 100.0f + static_cast<float>(i);
            manager->SetComponent(e, ComponentManager::Rotation, &rotation);
            manager->SetComponent(e, ComponentManager::ZLocation, &height);
            entities.push_back(e);
        }
        Chunk& chunk = *manager->GetChunk(manager->GetComponentIndex(entities[0]).mChunkIndex);
        ASSERT_EQ(chunk.mCount, kWalkRows);
        const uint8_t* rotations = GetChunkArray<Rotation>(chunk);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(rotations) % alignof(float) == 0, !tagged);

        int32_t row = 0;
        int32_t inPlace = 0;
        ForEachChunkRow<Rotation, ZLocation>(chunk, [&](float* rotation, float* height) {
            inPlace += reinterpret_cast<const uint8_t*>(rotation) == rotations + row * sizeof(float) ? 1 : 0;
            EXPECT_EQ(*rotation, static_cast<float>(row));
            EXPECT_EQ(*height, 100.0f + static_cast<float>(row));
            *height += *rotation;
            ++row;
        });

        EXPECT_EQ(row, kWalkRows);
        EXPECT_EQ(inPlace, tagged ? 0 : kWalkRows);
        for (int32_t i = 0; i < kWalkRows; ++i)
        {
            EXPECT_EQ(test::ValueOf<ZLocation>(*manager, entities[i]), 100.0f + 2.0f * static_cast<float>(i));
            EXPECT_EQ(test::ValueOf<Rotation>(*manager, entities[i]), static_cast<float>(i));
        }
    }
}

}  // namespace
}  // namespace vel
