#include "Code/ECS/Systems/SystemJobs.h"

#include "Code/ECS/EntityTestSupport.h"

#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{

using test::TestEntityManager;

// Row counts taking every part of the walk, each with and without the tag: 20 (the rows before the
// vector boundary, two blocks and a rest), 15 (a block and a half block), 7 (a half block alone).
struct RowWalkCase
{
    int32_t mRows;
    bool mTagged;
};
constexpr RowWalkCase kRowWalkCases[] = {{20, false}, {20, true}, {15, false}, {15, true}, {7, false}, {7, true}};

// A one-byte tag before them moves the float arrays of its template off their alignment; without it
// they are aligned. The row walk gives the same rows, values and writes either way, pointing into
// the chunk where it can and through copies where it cannot.
TEST(ChunkRowWalkTest, RowsAreWalkedInPlaceWhereAlignedAndThroughCopiesElsewhere)
{
    for (const RowWalkCase& walk : kRowWalkCases)
    {
        const int32_t walkRows = walk.mRows;
        const bool tagged = walk.mTagged;
        SCOPED_TRACE(testing::Message() << (tagged ? "after a tag, " : "aligned, ") << walkRows << " rows");
        TestEntityManager manager;
        std::vector<ComponentType> types = {ComponentManager::Rotation, ComponentManager::ZLocation};
        if (tagged)
            types.push_back(ComponentManager::RotateWithGravity);
        std::vector<Entity> entities;
        for (int32_t i = 0; i < walkRows; ++i)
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
        ASSERT_EQ(chunk.mCount, walkRows);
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

        EXPECT_EQ(row, walkRows);
        EXPECT_EQ(inPlace, tagged ? 0 : walkRows);
        for (int32_t i = 0; i < walkRows; ++i)
        {
            EXPECT_EQ(test::ValueOf<ZLocation>(*manager, entities[i]), 100.0f + 2.0f * static_cast<float>(i));
            EXPECT_EQ(test::ValueOf<Rotation>(*manager, entities[i]), static_cast<float>(i));
        }
    }
}

}  // namespace
}  // namespace vel
