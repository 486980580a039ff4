/*
 * Takes entities through creation, changes of type set and destruction, and checks the bookkeeping
 * behind them. An entity's types decide its template, and its values lie in a row of one of that
 * template's chunks; adding or removing a type moves the row to another template. Templates and
 * chunks that become empty stay until Update releases them, so several tests call Update before
 * they look for reuse. The later tests use up ids, chunks and templates or pass in bad ids, and
 * expect a report with the state left as it was.
 */
#include "Code/ECS/EntityManager.h"

#include "Code/ECS/Chunk.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Support/AssertRecorder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vel
{
namespace
{

using test::TestEntityManager;
using test::ValueOf;

// Compared after each move, and nonzero so that a row left at zero would show.
constexpr AnimHandle kHandleOfTest{0x4000002Au};

// The chunk indices of a query result, in order.
std::vector<int32_t> ChunkIndicesOf(EntityManager& manager, ChunkList list)
{
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < list.mCount; ++i)
        indices.push_back(static_cast<int32_t>(list.mChunks[i] - manager.GetChunk(0)));
    return indices;
}

int32_t ChunkOf(EntityManager& manager, Entity e)
{
    return manager.GetComponentIndex(e).mChunkIndex;
}

TEST(EntityManagerTest, TheStaticManagersHaveTheirChunkCounts)
{
    EXPECT_EQ(EntityManager::GetManager(ManagerId::World).GetChunkCount(), 253);
    EXPECT_EQ(EntityManager::GetManager(ManagerId::Gui).GetChunkCount(), 31);
    EXPECT_EQ(EntityManager::GetManager(ManagerId::Launch).GetChunkCount(), 7);
    // The manager bits of an entity id pick its manager, so the Id of each one must equal its
    // ManagerId.
    for (uint32_t id = 0; id < 3; ++id)
        EXPECT_EQ(EntityManager::GetManager(static_cast<ManagerId>(id)).Id, id);
}

TEST(EntityManagerTest, FirstIdsCarryIndexOneAndTheManager)
{
    TestEntityManager world(ManagerId::World);
    TestEntityManager gui(ManagerId::Gui);
    TestEntityManager launch(ManagerId::Launch);
    EXPECT_EQ(world.Create().ToWord(), 1u);
    // The manager sits in the top two bits of the word: Gui is 1, and 1 << 30 plus index 1 gives
    // 0x40000001. World is 0, so its first word is plain 1.
    EXPECT_EQ(gui.Create().ToWord(), 0x40000001u);
    const Entity first = launch.Create();
    EXPECT_EQ(first.mIndex, 1u);
    EXPECT_EQ(first.mGeneration, 0u);
    EXPECT_EQ(first.mManager, 2u);
    EXPECT_EQ(world.Create().mIndex, 2u);
}

TEST(EntityManagerTest, FreedIndicesWaitBehindMoreThan512Others)
{
    TestEntityManager manager;
    std::vector<Entity> entities;
    // Indices 1 to 514, as the first one handed out is 1.
    for (int32_t i = 0; i < 514; ++i)
        entities.push_back(manager.Create());
    for (int32_t i = 0; i < 512; ++i)
        manager->DestroyEntity(entities[i]);
    // 512 waiting: still a fresh index.
    EXPECT_EQ(manager.Create().mIndex, 515u);
    manager->DestroyEntity(entities[512]);
    // 513 waiting: the first freed index comes back, one generation on.
    const Entity reused = manager.Create();
    EXPECT_EQ(reused.mIndex, entities[0].mIndex);
    EXPECT_EQ(reused.mGeneration, entities[0].mGeneration + 1);
    // Index 1 is in use again, but the old id carries the earlier generation and so stays dead.
    EXPECT_FALSE(manager->IsAliveInternal(entities[0]));
    EXPECT_TRUE(manager->IsAliveInternal(reused));
    // Reuse brought the waiting ones back to 512, so a fresh index is taken again: 515 went
    // before, 516 is next.
    EXPECT_EQ(manager.Create().mIndex, 516u);
}

TEST(EntityManagerTest, AStaleIdIsDeadEverywhere)
{
    TestEntityManager manager;
    const Entity e = manager.Create({ComponentManager::Speed});
    test::SetValue<Speed>(*manager, e, 3.0f);
    manager->DestroyEntity(e);
    EXPECT_FALSE(manager->IsAliveInternal(e));
    EXPECT_FALSE(manager->HasComponent(e, ComponentManager::Speed));
    float fallback = -1.0f;
    // The fallback pointer itself comes back, so a caller can read the result without asking first
    // whether the entity lives.
    EXPECT_EQ(manager->GetComponent(e, ComponentManager::Speed, &fallback), &fallback);
    // A second destruction of the stale id changes nothing.
    manager->DestroyEntity(e);
    // Destroying advanced the generation from 0 to 1; had the second call counted too, it would be
    // 2.
    EXPECT_EQ(manager->GetGeneration(e.mIndex), 1u);
    EXPECT_FALSE(manager->IsAliveInternal(Entity::Null()));
}

TEST(EntityManagerTest, TemplateMovesKeepSharedValues)
{
    TestEntityManager manager;
    const Entity e = manager.Create({ComponentManager::AnimHandle});
    manager->SetComponent(e, ComponentManager::AnimHandle, &kHandleOfTest);
    const ComponentIndex before = manager->GetComponentIndex(e);
    // Duration is not in the old template, so the entity moves to a row in another chunk and its
    // AnimHandle must be carried over.
    manager->AddComponents(e, &ComponentManager::Duration, 1);
    const ComponentIndex after = manager->GetComponentIndex(e);
    EXPECT_NE(after.mTemplateIndex, before.mTemplateIndex);
    EXPECT_NE(after.mChunkIndex, before.mChunkIndex);
    EXPECT_EQ(manager->GetTemplateMask(after.mTemplateIndex).mBits,
              1ull << ComponentManager::AnimHandle.GetTypeIndex() | 1ull << ComponentManager::Duration.GetTypeIndex());
    EXPECT_EQ(ValueOf<AnimHandle>(*manager, e).mValue, kHandleOfTest.mValue);
    // The added type starts at zero, not with whatever bytes the row held before.
    EXPECT_EQ(ValueOf<Duration>(*manager, e), 0.0f);

    // Adding a type it has, or removing one it lacks, changes nothing.
    manager->AddComponents(e, &ComponentManager::AnimHandle, 1);
    manager->RemoveComponent(e, ComponentManager::Speed);
    EXPECT_EQ(manager->GetComponentIndex(e).mChunkIndex, after.mChunkIndex);

    manager->RemoveComponent(e, ComponentManager::Duration);
    EXPECT_FALSE(manager->HasComponent(e, ComponentManager::Duration));
    EXPECT_EQ(ValueOf<AnimHandle>(*manager, e).mValue, kHandleOfTest.mValue);
}

TEST(EntityManagerTest, RemovingTheLastTypeLeavesNoLocation)
{
    TestEntityManager manager;
    const Entity e = manager.Create({ComponentManager::Speed});
    const Entity other = manager.Create({ComponentManager::Speed});
    test::SetValue<Speed>(*manager, other, 8.0f);
    // e has row 0 and other row 1 of the same chunk. Rows stay packed, so the last one moves into
    // the gap and its stored location must be corrected with it.
    manager->RemoveComponent(e, ComponentManager::Speed);
    // An entity without types is alive but has no row, template or chunk.
    EXPECT_TRUE(manager->IsAliveInternal(e));
    EXPECT_FALSE(manager->GetComponentIndex(e).HasLocation());
    // The row it left was filled by the other entity, whose location follows.
    EXPECT_EQ(manager->GetComponentIndex(other).mIndex, 0u);
    EXPECT_EQ(ValueOf<Speed>(*manager, other), 8.0f);
    // Without location it can take types again.
    manager->AddComponents(e, &ComponentManager::Gravity, 1);
    EXPECT_TRUE(manager->HasComponent(e, ComponentManager::Gravity));
}

TEST(EntityManagerTest, EmptyTemplatesAndChunksGoAtTheNextUpdate)
{
    TestEntityManager manager;
    const ComponentType both[] = {ComponentManager::Speed, ComponentManager::Gravity};
    const Entity e = manager.Create();
    manager->AddComponents(e, both, 2);
    const ComponentIndex location = manager->GetComponentIndex(e);
    manager->RemoveAllComponents(e);
    // Within the step the template and chunk stay and are found again.
    manager->AddComponents(e, both, 2);
    EXPECT_EQ(manager->GetComponentIndex(e).mTemplateIndex, location.mTemplateIndex);
    EXPECT_EQ(manager->GetComponentIndex(e).mChunkIndex, location.mChunkIndex);

    manager->RemoveAllComponents(e);
    manager->Update(0.0f);
    // An empty mask marks a template as unused, and a capacity of 0 a chunk as free.
    EXPECT_TRUE(manager->GetTemplateMask(location.mTemplateIndex).IsEmpty());
    EXPECT_EQ(manager->GetChunk(location.mChunkIndex)->mCapacity, 0);
    // The next new set of types reuses the released template and chunk.
    manager->AddComponents(e, &ComponentManager::Rotation, 1);
    EXPECT_EQ(manager->GetComponentIndex(e).mTemplateIndex, location.mTemplateIndex);
    EXPECT_EQ(manager->GetComponentIndex(e).mChunkIndex, location.mChunkIndex);
}

TEST(EntityManagerTest, AReleasedTemplateIsNoLongerReachedByAddingOrRemovingOneType)
{
    TestEntityManager manager;
    const Entity e = manager.Create({ComponentManager::Speed});
    const Entity f = manager.Create({ComponentManager::Speed});
    const Entity other = manager.Create({ComponentManager::Speed});
    manager->AddComponents(e, &ComponentManager::Gravity, 1);
    const int32_t withGravity = manager->GetComponentIndex(e).mTemplateIndex;
    manager->RemoveComponent(e, ComponentManager::Gravity);
    // The last move adds Gravity to an entity of Speed alone, as the next one will.
    manager->AddComponents(f, &ComponentManager::Gravity, 1);
    manager->RemoveAllComponents(f);
    // Nobody is left in that template, so its index is released here.
    manager->Update(0.0f);
    ASSERT_TRUE(manager->GetTemplateMask(withGravity).IsEmpty());

    // The released index now holds another set of types.
    manager->AddComponents(other, &ComponentManager::Rotation, 1);
    ASSERT_EQ(manager->GetComponentIndex(other).mTemplateIndex, withGravity);
    // The same step that led to withGravity before. Should the manager still follow that old
    // result, e would end up with Speed and Rotation instead of Speed and Gravity.
    manager->AddComponents(e, &ComponentManager::Gravity, 1);
    const ComponentIndex location = manager->GetComponentIndex(e);
    EXPECT_NE(location.mTemplateIndex, withGravity);
    EXPECT_EQ(manager->GetTemplateMask(location.mTemplateIndex).mBits,
              1ull << ComponentManager::Speed.GetTypeIndex() | 1ull << ComponentManager::Gravity.GetTypeIndex());
    EXPECT_FALSE(manager->HasComponent(e, ComponentManager::Rotation));
    // The way back must be right as well: taking Rotation away has to lead to Speed alone.
    manager->RemoveComponent(other, ComponentManager::Rotation);
    EXPECT_EQ(manager->GetTemplateMask(manager->GetComponentIndex(other).mTemplateIndex).mBits,
              1ull << ComponentManager::Speed.GetTypeIndex());
}

TEST(EntityManagerTest, AChunkEmptiedByAMoveGoesAtTheNextUpdateAfterQuietOnes)
{
    TestEntityManager manager;
    const Entity e = manager.Create({ComponentManager::Speed});
    const ComponentIndex before = manager->GetComponentIndex(e);
    manager->Update(0.0f);
    // Two updates without changes between them must not release a template in use, nor keep the
    // next one from noticing a change.
    manager->Update(0.0f);  // nothing changed since the last one
    EXPECT_TRUE(manager->GetTemplateMask(before.mTemplateIndex).Has(ComponentManager::Speed));
    EXPECT_EQ(manager->GetChunk(before.mChunkIndex)->mCount, 1);

    manager->AddComponents(e, &ComponentManager::Gravity, 1);
    manager->Update(0.0f);
    EXPECT_TRUE(manager->GetTemplateMask(before.mTemplateIndex).IsEmpty());
    EXPECT_EQ(manager->GetChunk(before.mChunkIndex)->mCapacity, 0);
    EXPECT_TRUE(manager->HasComponent(e, ComponentManager::Speed));
    EXPECT_TRUE(manager->HasComponent(e, ComponentManager::Gravity));
}

TEST(EntityManagerTest, AFullChunkOpensTheNextOneAndEmptyOnesAreUnlinked)
{
    TestEntityManager manager;
    std::vector<Entity> entities;
    // 67 rows fit a chunk, so 135 entities take 67 + 67 + 1, and entities 0, 67 and 134 are the
    // first in their chunks.
    for (int32_t i = 0; i < 67 * 2 + 1; ++i)
        entities.push_back(manager.Create({ComponentManager::FlasherComponent}));
    const int32_t first = ChunkOf(*manager, entities[0]);
    const int32_t second = ChunkOf(*manager, entities[67]);
    const int32_t third = ChunkOf(*manager, entities[134]);
    EXPECT_EQ(ChunkOf(*manager, entities[66]), first);
    EXPECT_NE(second, first);
    // Chunks of one template form a chain through mNextChunkIndex, where -1 marks the end.
    EXPECT_EQ(manager->GetChunk(first)->mNextChunkIndex, second);
    EXPECT_EQ(manager->GetChunk(second)->mNextChunkIndex, third);
    EXPECT_EQ(manager->GetChunk(third)->mNextChunkIndex, -1);

    // Emptying the first and middle chunks: the last one becomes the template's only chunk.
    for (int32_t i = 0; i < 134; ++i)
        manager->DestroyEntity(entities[i]);
    manager->Update(0.0f);
    const ChunkList chunks = manager->Query(nullptr, &ComponentManager::FlasherComponent, 1);
    // The last chunk keeps its index and its entity; just the links to it change, and it now heads
    // the chain.
    EXPECT_EQ(ChunkIndicesOf(*manager, chunks), std::vector<int32_t>{third});
    EXPECT_EQ(manager->GetChunk(third)->mNextChunkIndex, -1);
    EXPECT_EQ(manager->GetChunk(first)->mCapacity, 0);
    EXPECT_EQ(manager->GetChunk(second)->mCapacity, 0);
}

TEST(EntityManagerTest, AFlashKeepsRunningAcrossMovesAndRestartsOnASet)
{
    TestEntityManager manager;
    const Entity e = manager.Create({ComponentManager::FlasherComponent});
    FlasherComponent flasher = ValueOf<FlasherComponent>(*manager, e);
    flasher.mFlashState.mExpireAfterCycle = true;
    flasher.mFlashState.mPhase = 1.0f;
    // Writes straight into the row. SetComponent would restart the flash and lose the two values
    // under test.
    StoreComponentValue<FlasherComponent>(manager->GetComponent(e, ComponentManager::FlasherComponent, nullptr),
                                          flasher);
    manager->AddComponents(e, &ComponentManager::Speed, 1);
    manager->RemoveComponent(e, ComponentManager::Speed);
    EXPECT_TRUE(ValueOf<FlasherComponent>(*manager, e).mFlashState.mExpireAfterCycle);
    EXPECT_EQ(ValueOf<FlasherComponent>(*manager, e).mFlashState.mPhase, 1.0f);

    // Passes the running state in, yet the stored one starts afresh: mExpireAfterCycle is cleared
    // and mPhase is set back to its starting value.
    manager->SetComponent(e, ComponentManager::FlasherComponent, &flasher);
    EXPECT_FALSE(ValueOf<FlasherComponent>(*manager, e).mFlashState.mExpireAfterCycle);
    EXPECT_EQ(ValueOf<FlasherComponent>(*manager, e).mFlashState.mPhase, -0.7853982f);
}

TEST(EntityManagerTest, CopyComponentGivesTheDestinationTheSourceValue)
{
    TestEntityManager manager;
    const Entity source = manager.Create({ComponentManager::Speed, ComponentManager::Rotation});
    const Entity destination = manager.Create({ComponentManager::Speed});
    test::SetValue<Rotation>(*manager, source, 1.25f);
    // The destination has no Rotation yet, so the copy also adds the type to it.
    manager->CopyComponent(ComponentManager::Rotation, source, destination);
    EXPECT_EQ(ValueOf<Rotation>(*manager, destination), 1.25f);
    EXPECT_EQ(ValueOf<Rotation>(*manager, source), 1.25f);
    // A type the source lacks changes nothing.
    manager->CopyComponent(ComponentManager::Gravity, source, destination);
    EXPECT_FALSE(manager->HasComponent(destination, ComponentManager::Gravity));
}

TEST(EntityManagerTest, MisuseIsReportedAndChangesNothing)
{
    TestEntityManager manager;
    const Entity e = manager.Create({ComponentManager::Speed});
    const Entity bare = manager.Create();
    const Entity dead = manager.Create();
    manager->DestroyEntity(dead);
    test::AssertRecorder recorder;

    const float value = 2.0f;
    // A set on the manager does not add a missing type, unlike a set queued in the command buffer,
    // which does.
    manager->SetComponent(e, ComponentManager::Duration, &value);
    EXPECT_TRUE(recorder.Saw("EntityManager Error"));
    EXPECT_FALSE(manager->HasComponent(e, ComponentManager::Duration));

    recorder.Clear();
    float fallback = 0.0f;
    // bare is alive but has no location, which is reported; the caller still gets its fallback.
    EXPECT_EQ(manager->GetComponent(bare, ComponentManager::Speed, &fallback), &fallback);
    EXPECT_TRUE(recorder.Saw("Invalid component index!"));

    // A dead entity gets no location, so its slot's next owner finds none.
    recorder.Clear();
    manager->AddComponents(dead, &ComponentManager::Speed, 1);
    manager->RemoveComponent(dead, ComponentManager::Speed);
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(recorder.Saw("IsAliveInternal( e )"));
    EXPECT_EQ(manager->Query(nullptr, &ComponentManager::Speed, 1).mChunks[0]->mCount, 1);
}

TEST(EntityManagerTest, IdsOfNoManagerAreNeverAlive)
{
    test::AssertRecorder recorder;
    // Manager ids run from 0 to 2, and the two bits can also hold 3, which belongs to none.
    const Entity invalid = Entity::FromWord(1u | 3u << 30);
    EXPECT_EQ(EntityManager::ForEntity(invalid), nullptr);
    EXPECT_TRUE(recorder.Saw("entity.mManager < (int)ManagerId::Count"));
    EXPECT_FALSE(EntityManager::IsAlive(invalid));
    EXPECT_FALSE(IsEntityIdAlive(invalid));
    recorder.Clear();
    // The manager bits are 0 here, so the lookup gets as far as the index, which is beyond the
    // entity range.
    EXPECT_FALSE(EntityManager::IsAlive(Entity::FromWord(40000)));
    EXPECT_TRUE(recorder.Saw("40000 index out of bounds"));
    EXPECT_FALSE(EntityManager::IsAlive(Entity::Null()));
}

TEST(EntityManagerTest, ExhaustedIdsGiveTheNullEntity)
{
    TestEntityManager manager;
    // Starts at 1 because index 0 is not handed out, so kMaxEntities - 1 creations use up the ids.
    for (int32_t i = 1; i < EntityManager::kMaxEntities; ++i)
        ASSERT_FALSE(manager->CreateEntity().IsNull());
    test::AssertRecorder recorder;
    EXPECT_TRUE(manager->CreateEntity().IsNull());
    EXPECT_TRUE(recorder.Saw("Out of memory for creating new Entity objects!"));
}

TEST(EntityManagerTest, ExhaustedChunksLeaveTheEntityWhereItWas)
{
    // Chunk 0 heads the free list: two chunks can hold entities.
    TestEntityManager manager(ManagerId::World, 3);
    const Entity a = manager.Create({ComponentManager::Speed});
    // Takes the second and last chunk that can hold entities.
    manager.Create({ComponentManager::Gravity});
    test::SetValue<Speed>(*manager, a, 5.0f);
    const ComponentIndex before = manager->GetComponentIndex(a);
    // Doubles as the index of the slot that a new template would take.
    const int32_t templates = manager->GetTemplateCount();
    test::AssertRecorder recorder;
    // Speed with Rotation needs a new template and a chunk for it. With no chunk to be had, the
    // move is given up and the entity keeps its old row and value.
    manager->AddComponents(a, &ComponentManager::Rotation, 1);
    EXPECT_TRUE(recorder.Saw("Out of chunk memory"));
    EXPECT_TRUE(recorder.Saw("Invalid component index!"));
    EXPECT_EQ(manager->GetComponentIndex(a).mChunkIndex, before.mChunkIndex);
    EXPECT_EQ(ValueOf<Speed>(*manager, a), 5.0f);
    // The template it would have made was given back: only the two in use are found.
    EXPECT_TRUE(manager->GetTemplateMask(templates).IsEmpty());
    EXPECT_EQ(manager->Query(nullptr, nullptr, 0).mCount, 2);
}

TEST(EntityManagerTest, AChunkBufferOffItsAlignmentIsUsedFromItsFirstAlignedByte)
{
    constexpr int32_t kChunks = 4;
    // Half the alignment puts the start 8 bytes past an aligned address, as the alignment is 16.
    constexpr size_t kOff = alignof(Chunk) / 2;
    // One chunk more than is used, since finding an aligned address and then moving off it shifts
    // the start.
    auto chunkBytes = std::make_unique<uint8_t[]>(sizeof(Chunk) * (kChunks + 1));
    std::vector<Chunk*> queries(64);
    const uintptr_t start = reinterpret_cast<uintptr_t>(chunkBytes.get());
    // Rounds the address up. With alignment 16, a remainder of 4 adds 12; a remainder of 0 gives
    // 16, which the outer % turns into 0.
    uint8_t* aligned = chunkBytes.get() + (alignof(Chunk) - start % alignof(Chunk)) % alignof(Chunk);
    auto manager = std::make_unique<EntityManager>();
    test::AssertRecorder recorder;
    // The size passed is that of four chunks, but after the 8 skipped bytes three whole ones fit.
    manager->Init(ManagerId::World, aligned + kOff, static_cast<int32_t>(sizeof(Chunk) * kChunks), queries.data(),
                  static_cast<int32_t>(sizeof(Chunk*) * queries.size()));
    EXPECT_TRUE(recorder.Saw("Entity manager 0: chunk buffer not aligned for chunks, 8 bytes skipped"));
    EXPECT_EQ(manager->GetChunkCount(), kChunks - 1);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(manager->GetChunk(0)), aligned + alignof(Chunk));

    const Entity e = manager->CreateEntity();
    manager->AddComponents(e, &ComponentManager::Speed, 1);
    EXPECT_TRUE(manager->HasComponent(e, ComponentManager::Speed));
    manager->DestroyEntity(e);
}

TEST(EntityManagerTest, NoTemplateIsMadePastTheLimit)
{
    // A chunk for each template and to spare, so that templates run out before chunks do.
    TestEntityManager manager(ManagerId::World, EntityManager::kMaxTemplates + 2);
    const Entity e = manager.Create({ComponentManager::Speed});
    // With the masks 1 to 1022 over the first ten types, 1023 templates are in use.
    for (uint32_t bits = 1; bits < EntityManager::kMaxTemplates - 1; ++bits)
    {
        std::vector<ComponentType> types;
        for (int32_t index = 0; index < 10; ++index)
        {
            // Bit i of the mask picks type i: bits = 5 gives types 0 and 2, so each value makes a
            // different set.
            if ((bits >> index & 1u) != 0)
                types.push_back(ComponentManager::MakeType(index, GetComponentTypeSize(index)));
        }
        const Entity filler = manager.Create();
        manager->AddComponents(filler, types.data(), static_cast<int32_t>(types.size()));
    }
    EXPECT_EQ(manager->GetTemplateCount(), EntityManager::kMaxTemplates);
    test::AssertRecorder recorder;
    // Speed with Gravity is a set not made so far, so it needs a template beyond the limit; e
    // stays in its old one.
    manager->AddComponents(e, &ComponentManager::Gravity, 1);
    EXPECT_TRUE(recorder.Saw("Exceeded kMaxTemplates"));
    EXPECT_EQ(manager->GetTemplateCount(), EntityManager::kMaxTemplates);
    EXPECT_FALSE(manager->HasComponent(e, ComponentManager::Gravity));
    EXPECT_TRUE(manager->HasComponent(e, ComponentManager::Speed));
}

TEST(EntityManagerTest, GetComponentOrEmptyReadsTheListOrAnEmptyOne)
{
    test::EntityScope scope;
    const Entity target = scope.Create({ComponentManager::Immunities});
    const Entity other = scope.Create({ComponentManager::Speed});
    Immunities immunities{};
    immunities.mValue.PushBack({HashGuid("Spark"), 0.5f});
    scope.Manager().SetComponent(target, ComponentManager::Immunities, &immunities);
    // Freed before the read, so the stored list must be a copy with its own storage.
    immunities.mValue.Free();

    const Immunities& found = GetComponentOrEmpty<Immunities>(target);
    ASSERT_EQ(found.mValue.Size(), 1u);
    EXPECT_EQ(found.mValue[0].mKey, HashGuid("Spark"));
    // The entity lacks the type, yet the caller gets a list it can read without a null check.
    EXPECT_TRUE(GetComponentOrEmpty<Immunities>(other).mValue.IsEmpty());
}

}  // namespace
}  // namespace vel
