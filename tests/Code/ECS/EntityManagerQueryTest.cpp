// Queries, the query buffer and the query records of the entity manager.
#include "Code/ECS/EntityManager.h"

#include "Code/ECS/Chunk.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using test::TestEntityManager;

// Turns chunk pointers into indices by subtracting the address of chunk 0, which works because the
// chunks lie in one array.
std::vector<int32_t> QueriedChunks(EntityManager& manager, ChunkList list)
{
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < list.mCount; ++i)
        indices.push_back(static_cast<int32_t>(list.mChunks[i] - manager.GetChunk(0)));
    return indices;
}

// Holds until the entity next changes its set of types, since that moves it to another chunk.
int32_t LocationChunk(EntityManager& manager, Entity e)
{
    return manager.GetComponentIndex(e).mChunkIndex;
}

ComponentType Excluded(ComponentType type)
{
    // A local word takes the registration, so the constant it is built from stays as it is. Index
    // and size are the same; the last argument marks the type as one that a template must lack.
    ComponentType word;
    return RegisterComponentType(word, static_cast<int32_t>(type.GetTypeIndex()),
                                 static_cast<int32_t>(type.GetTypeSize()), true);
}

TEST(EntityQueryTest, TemplatesInAscendingOrderNeverWithSkipUpdate)
{
    TestEntityManager manager;
    const ComponentType pair[] = {ComponentManager::AnimHandle, ComponentManager::ZLocation};
    // Templates made in this order: {AnimHandle, ZLocation, Speed}, {AnimHandle}, {AnimHandle,
    // ZLocation}, {AnimHandle, ZLocation, SkipUpdate}.
    const Entity withSpeed =
        manager.Create({ComponentManager::AnimHandle, ComponentManager::ZLocation, ComponentManager::Speed});
    manager.Create({ComponentManager::AnimHandle});
    std::vector<Entity> plain;
    for (int32_t i = 0; i < 338; ++i)  // one more than a chunk holds
        plain.push_back(manager.Create({ComponentManager::AnimHandle, ComponentManager::ZLocation}));
    // Has both types of the pair, so SkipUpdate alone keeps its chunk out of the result.
    const Entity skipped =
        manager.Create({ComponentManager::AnimHandle, ComponentManager::ZLocation, ComponentManager::SkipUpdate});

    const ChunkList found = manager->Query("Pair", pair, 2);
    // Order follows the templates, not the closeness of the match: the one with the extra Speed
    // was made first and comes first. The 338 plain entities span two chunks, 337 rows and 1.
    EXPECT_EQ(QueriedChunks(*manager, found),
              (std::vector<int32_t>{LocationChunk(*manager, withSpeed), LocationChunk(*manager, plain.front()),
                                    LocationChunk(*manager, plain.back())}));
    for (int32_t i = 0; i < found.mCount; ++i)
        EXPECT_NE(found.mChunks[i], manager->GetChunk(LocationChunk(*manager, skipped)));

    // The null list matches every template in use, still without SkipUpdate.
    EXPECT_EQ(manager->Query(nullptr, nullptr, 0).mCount, 4);

    // After the step's Update (the chains ranked afresh) a query finds the same chunks in the same
    // order.
    const std::vector<int32_t> before = QueriedChunks(*manager, manager->Query(nullptr, nullptr, 0));
    // The indices were copied out before this, as Update starts the query buffer over.
    manager->Update(0.0f);
    EXPECT_EQ(QueriedChunks(*manager, manager->Query(nullptr, nullptr, 0)), before);
}

TEST(EntityQueryTest, ExcludedTypesSelectTemplatesThatLackThem)
{
    TestEntityManager manager;
    const Entity plain = manager.Create({ComponentManager::Duration});
    manager.Create({ComponentManager::Duration, ComponentManager::ModifiedTime});
    const Entity other = manager.Create({ComponentManager::Duration, ComponentManager::Speed});
    const ComponentType types[] = {ComponentManager::Duration, Excluded(ComponentManager::ModifiedTime)};
    // Extra types such as Speed do not matter; ModifiedTime does, and rules out the second
    // template.
    EXPECT_EQ(QueriedChunks(*manager, manager->Query(nullptr, types, 2)),
              (std::vector<int32_t>{LocationChunk(*manager, plain), LocationChunk(*manager, other)}));
}

TEST(EntityQueryTest, ResultsShareTheBufferUntilTheNextUpdate)
{
    TestEntityManager manager;
    manager.Create({ComponentManager::Speed});
    const ChunkList first = manager->Query(nullptr, &ComponentManager::Speed, 1);
    const ChunkList second = manager->Query(nullptr, &ComponentManager::Speed, 1);
    // Ranges are handed out one after another: the first query found one chunk, so the second
    // starts one pointer on.
    EXPECT_EQ(second.mChunks, first.mChunks + 1);
    EXPECT_EQ(manager->GetQueryBufferUsed(), 2 * static_cast<int32_t>(sizeof(Chunk*)));
    manager->Update(0.0f);
    // The same address comes back, so a list from before an Update must not be read after it: a
    // later query writes over it.
    EXPECT_EQ(manager->Query(nullptr, &ComponentManager::Speed, 1).mChunks, first.mChunks);
}

TEST(EntityQueryTest, AFullQueryBufferReturnsWhatFits)
{
    // Room for three chunk pointers. Two chunks hold Speed, so one unnamed query leaves a single
    // free place.
    TestEntityManager manager(ManagerId::World, 253, 3);
    manager.Create({ComponentManager::Speed});
    manager.Create({ComponentManager::Speed, ComponentManager::Gravity});
    manager->Query(nullptr, &ComponentManager::Speed, 1);
    test::AssertRecorder recorder;
    const ChunkList cut = manager->Query("Cut", &ComponentManager::Speed, 1);
    EXPECT_EQ(cut.mCount, 1);
    EXPECT_TRUE(recorder.Saw("Query buffer full: Cut gets 1 of 2 chunks"));
    // With the buffer full, a query returns an empty list and the used size stays at three
    // pointers.
    EXPECT_EQ(manager->Query(nullptr, &ComponentManager::Speed, 1).mCount, 0);
    EXPECT_EQ(manager->GetQueryBufferUsed(), 3 * static_cast<int32_t>(sizeof(Chunk*)));
    // The record holds what was returned.
    ASSERT_EQ(manager->mQueryRecordCount.load(), 1);
    EXPECT_EQ(manager->mQueryRecords[0].mChunkCount, 1);

    // After an Update, with the chains ranked, a cut list is the same.
    manager->Update(0.0f);
    const std::vector<int32_t> both = QueriedChunks(*manager, manager->Query(nullptr, &ComponentManager::Speed, 1));
    ASSERT_EQ(both.size(), 2u);
    const ChunkList again = manager->Query(nullptr, &ComponentManager::Speed, 1);
    // The two queries since the Update took 2 + 1 places, so the second is cut again, and it keeps
    // the front of the order.
    EXPECT_EQ(QueriedChunks(*manager, again), std::vector<int32_t>{both.front()});
}

TEST(EntityQueryTest, NamedQueriesThatFindChunksAreRecorded)
{
    TestEntityManager manager;
    const Entity e = manager.Create({ComponentManager::Speed});
    manager->Query("SpeedSystem", &ComponentManager::Speed, 1);
    manager->Query(nullptr, &ComponentManager::Speed, 1);
    // Named, but no template has Gravity, so it gets no record; the unnamed one before it gets
    // none either.
    manager->Query("NothingFound", &ComponentManager::Gravity, 1);
    ASSERT_EQ(manager->mQueryRecordCount.load(), 1);
    const QueryRecord& record = manager->mQueryRecords[0];
    EXPECT_STREQ(record.mName, "SpeedSystem");
    ASSERT_EQ(record.mChunkCount, 1);
    EXPECT_EQ(record.mChunkIndices[0], LocationChunk(*manager, e));

    // Past the 128 records of a step, a named query still returns its chunks, unrecorded.
    for (int32_t i = 1; i < EntityManager::kMaxQueryRecords; ++i)
        manager->Query("Filler", &ComponentManager::Speed, 1);
    // One record from above and 127 from the loop make 128, so the table is full.
    test::AssertRecorder recorder;
    EXPECT_EQ(manager->Query("OneTooMany", &ComponentManager::Speed, 1).mCount, 1);
    EXPECT_TRUE(recorder.Saw("queryRecordIndex < kMaxQueryRecords"));
    // The count stays at the limit, so it can bound a loop over the records.
    EXPECT_EQ(manager->mQueryRecordCount.load(), EntityManager::kMaxQueryRecords);
}

TEST(EntityQueryTest, ARecordKeepsAtMost129ChunkIndices)
{
    TestEntityManager manager;
    const ComponentType big[] = {ComponentManager::ShakeOffset, ComponentManager::FlasherComponent,
                                 ComponentManager::DataPlaySpeed, ComponentManager::DistancePerFrame,
                                 ComponentManager::WobbleOffsetZ};
    // 21 rows a chunk: 130 chunks.
    for (int32_t i = 0; i < 21 * 130; ++i)
    {
        const Entity e = manager.Create();
        manager->AddComponents(e, big, 5);
    }
    test::AssertRecorder recorder;
    const ChunkList found = manager->Query("Big", big, 5);
    // 130 chunks of 21 rows. The caller gets the whole list; just the record is cut, to 129.
    EXPECT_EQ(found.mCount, 130);
    EXPECT_TRUE(recorder.Saw("Query record Big keeps 129 of 130 chunks"));
    EXPECT_EQ(manager->mQueryRecords[0].mChunkCount, QueryRecord::kMaxChunks);
    // Index 128 is the last one kept, and it matches the same place in the list.
    EXPECT_EQ(manager->mQueryRecords[0].mChunkIndices[128], QueriedChunks(*manager, found)[128]);
}

}  // namespace
}  // namespace vel
