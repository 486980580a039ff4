/*
 * Exercises a chunk of component rows: how its fixed buffer is split into arrays, how rows are
 * added and removed, and how a row travels to another chunk. The tests build chunks from lists of
 * types, fill rows with recognisable bytes and compare them with literal values or a second chunk.
 * The moves are checked as a ladder: AddMovedEntity against AddEntity plus CopyCommonComponents,
 * MoveEntityRow against AddMovedEntity plus RemoveEntity, and MoveWordRow against MoveEntityRow.
 * Immunities lists own storage, so tests that fill them also remove those rows before they end.
 */
#include "Code/ECS/Chunk.h"

#include "Code/ECS/ChunkWordMove.h"
#include "Code/ECS/ComponentMask.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Support/AssertRecorder.h"

#include <bit>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace vel
{
namespace
{

// A mask keeps one bit per type, so the order of the list is lost here; the chunk lays its arrays
// out in type index order whatever the caller wrote.
ComponentMask MaskOf(const std::vector<ComponentType>& types)
{
    ComponentMask mask;
    mask.Add(types.data(), static_cast<int32_t>(types.size()));
    return mask;
}

// Only the index is set. The other fields keep their defaults, so two calls with the same index
// compare equal, which the pEntities checks rely on.
Entity EntityAt(uint32_t index)
{
    Entity e;
    e.mIndex = index;
    return e;
}

class ChunkTest : public testing::Test
{
protected:
    // Each call replaces mChunk and so destroys the chunk of the call before: a reference returned
    // earlier dangles from then on. A test that needs two chunks at once has to own the second one
    // itself.
    Chunk& Fresh(const std::vector<ComponentType>& types)
    {
        mChunk = std::make_unique<Chunk>();
        InitChunk(*mChunk, MaskOf(types));
        return *mChunk;
    }

    std::unique_ptr<Chunk> mChunk;
};

// A row costs the sizes of its components plus 4 bytes for the entity, and each type takes a
// 24-byte descriptor from the buffer. AnimHandle with ZLocation: the descriptors take 48 bytes, a
// row takes 4 + 4 + 4 = 12, and 4048 / 12 = 337.3 rounds down to 337. SkipUpdate with ShakeOffset:
// a row takes 1 + 60 + 4 = 65 bytes, which gives 62 rows.
TEST_F(ChunkTest, CapacityFollowsTheRowSize)
{
    struct Case
    {
        std::vector<ComponentType> types;
        int32_t capacity;
    };
    // Duration is the tight case: 24 + 509 * 8 = 4096 leaves no spare byte. FlasherComponent ends
    // at 24 + 67 * 60 = 4044, and the 52 bytes left are too few for another row.
    const Case cases[] = {
        {{ComponentManager::AnimHandle, ComponentManager::ZLocation}, 337},  // (4096 - 48) / 12
        {{ComponentManager::FlasherComponent}, 67},                          // 4072 / 60
        {{ComponentManager::Duration}, 509},                                 // fills all 4096 bytes
        {{ComponentManager::SkipUpdate, ComponentManager::ShakeOffset}, 62}, // (4096 - 48) / 65
    };
    for (const Case& c : cases)
    {
        Chunk& chunk = Fresh(c.types);
        EXPECT_EQ(chunk.mCapacity, c.capacity);
        EXPECT_EQ(chunk.mCount, 0);
        EXPECT_EQ(chunk.mNextChunkIndex, -1);
        // An ASSERT, because with an empty list the index Size() - 1 below would fall outside it.
        ASSERT_EQ(chunk.mComponents.Size(), c.types.size());
        // The arrays follow each other in index order, and the last one ends inside the buffer.
        const ComponentInfo& last = chunk.mComponents[chunk.mComponents.Size() - 1];
        // Less or equal, since the Duration array ends exactly at the end of the buffer.
        EXPECT_LE(last.mData + last.mTotalSize, chunk.mBuffer + Chunk::kChunkSize);
        // The entity array starts right where the descriptor list ends, ahead of the component
        // arrays.
        EXPECT_EQ(reinterpret_cast<uint8_t*>(chunk.pEntities),
                  reinterpret_cast<uint8_t*>(chunk.mComponents.Data() + chunk.mComponents.Size()));
        // mTotalSize is the space reserved for a full chunk, not the bytes in use: ZLocation has 4
        // * 337 = 1348 although the chunk holds no row yet.
        for (const ComponentInfo& info : chunk.mComponents)
            EXPECT_EQ(info.mTotalSize, static_cast<int32_t>(info.mComponentType.GetTypeSize()) * c.capacity);
    }
    // The types are listed in reverse here, yet AnimHandle comes first because its index is below
    // that of ZLocation.
    EXPECT_EQ(Fresh({ComponentManager::ZLocation, ComponentManager::AnimHandle}).mComponents[0].mComponentType.mValue,
              ComponentManager::AnimHandle.mValue);
}

// Removal keeps the rows dense by filling the gap from the end, so row order is not kept. Rows 0
// to 4 hold entities 1 to 5 and speeds 0 to 40; once row 2 is removed it holds entity 5 and speed
// 40, while row 3 keeps its 30. Code that removes rows while walking forward has to look at the
// same index again.
TEST_F(ChunkTest, RemovingARowMovesTheLastRowIntoIt)
{
    Chunk& chunk = Fresh({ComponentManager::Speed, ComponentManager::TimeRemaining});
    ComponentInfo* speeds = chunk.GetComponentInfo(ComponentManager::Speed);
    ASSERT_NE(speeds, nullptr);
    // A type the chunk does not have gives null, so a caller unsure of the types has to check
    // before use.
    EXPECT_EQ(chunk.GetComponentInfo(ComponentManager::Duration), nullptr);
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(chunk.AddEntity(EntityAt(i + 1)), static_cast<int32_t>(i));
        // Read before anything is stored: AddEntity constructs the values of the new row and does
        // not merely count it.
        EXPECT_EQ(LoadComponentValue<Speed>(speeds->Get(static_cast<int32_t>(i))), 0.0f);
        StoreComponentValue<Speed>(speeds->Get(static_cast<int32_t>(i)), 10.0f * i);
    }
    chunk.RemoveEntity(2);
    EXPECT_EQ(chunk.mCount, 4);
    // Each array keeps a fill size of its own, which has to go down together with mCount.
    EXPECT_EQ(speeds->Count(), 4);
    EXPECT_EQ(chunk.GetComponentInfo(ComponentManager::TimeRemaining)->Count(), 4);
    EXPECT_EQ(chunk.pEntities[2], EntityAt(5));
    EXPECT_EQ(LoadComponentValue<Speed>(speeds->Get(2)), 40.0f);
    EXPECT_EQ(LoadComponentValue<Speed>(speeds->Get(3)), 30.0f);
}

// The removed row is also the last one, so nothing moves into it, but the fill sizes must still
// drop to 0.
TEST_F(ChunkTest, RemovingTheOnlyRowEmptiesTheChunk)
{
    Chunk& chunk = Fresh({ComponentManager::Speed});
    chunk.AddEntity(EntityAt(1));
    chunk.RemoveEntity(0);
    EXPECT_EQ(chunk.mCount, 0);
    EXPECT_EQ(chunk.mComponents[0].mCurrentSize, 0);
    chunk.RemoveEntity(0);  // an empty chunk stays as it is
    EXPECT_EQ(chunk.mCount, 0);
}

// Filling the gap has to hand the last row's list over, neither copying nor freeing it. Row 0
// holds an entry with 0 remaining and row 1 one with 1; after the removal row 0 must show the 1,
// at the same entry address as before.
TEST_F(ChunkTest, RemovingImmunitiesFreesOnlyTheRemovedList)
{
    Chunk& chunk = Fresh({ComponentManager::Immunities, ComponentManager::SkipUpdate});
    ComponentInfo* lists = chunk.GetComponentInfo(ComponentManager::Immunities);
    for (uint32_t i = 0; i < 2; ++i)
    {
        chunk.AddEntity(EntityAt(i + 1));
        auto* value = reinterpret_cast<Immunities*>(lists->Get(static_cast<int32_t>(i)));
        value->mValue.PushBack({HashGuid::FromId(0), static_cast<float>(i)});
    }
    // Taken before the removal, since row 1 is no longer in use afterwards.
    const ImmunityEntry* survivor = reinterpret_cast<Immunities*>(lists->Get(1))->mValue.begin();
    chunk.RemoveEntity(0);  // frees row 0's storage (the leak check would see it otherwise)
    const auto* moved = reinterpret_cast<Immunities*>(lists->Get(0));
    EXPECT_EQ(moved->mValue.begin(), survivor);
    EXPECT_EQ(moved->mValue[0].mRemaining, 1.0f);
    // The surviving list now sits in row 0, and this call frees it.
    chunk.RemoveEntity(0);
}

// The destination row has to be added before the copy: AddEntity constructs all three values, then
// CopyCommonComponents overwrites the two that both chunks have. TimeRemaining is missing from the
// source and keeps the 0 it was constructed with.
TEST_F(ChunkTest, CommonComponentsAreCarriedAndNewOnesConstructed)
{
    Chunk& source = Fresh({ComponentManager::AnimHandle, ComponentManager::Duration});
    auto destination = std::make_unique<Chunk>();
    InitChunk(*destination, MaskOf({ComponentManager::AnimHandle, ComponentManager::Duration,
                                    ComponentManager::TimeRemaining}));
    source.AddEntity(EntityAt(1));
    StoreComponentValue<AnimHandle>(source.GetComponentInfo(ComponentManager::AnimHandle)->Get(0), AnimHandle{77});
    StoreComponentValue<Duration>(source.GetComponentInfo(ComponentManager::Duration)->Get(0), 2.5f);
    destination->AddEntity(EntityAt(1));
    CopyCommonComponents(*destination, 0, source, 0);
    const auto valueOf = [&](ComponentType type) { return destination->GetComponentInfo(type)->Get(0); };
    EXPECT_EQ(LoadComponentValue<AnimHandle>(valueOf(ComponentManager::AnimHandle)).mValue, 77u);
    EXPECT_EQ(LoadComponentValue<Duration>(valueOf(ComponentManager::Duration)), 2.5f);
    EXPECT_EQ(LoadComponentValue<TimeRemaining>(valueOf(ComponentManager::TimeRemaining)), 0.0f);
}

// Every row of the chunk removed, so Immunities storage is freed.
void EmptyChunk(Chunk& chunk)
{
    // Each removal brings the last row down, so row 0 exists for as long as the count is above 0:
    // three rows go 3, 2, 1, 0.
    while (chunk.mCount > 0)
        chunk.RemoveEntity(0);
}

// AddMovedEntity does in one call what AddEntity and CopyCommonComponents do in two, and the
// longer route supplies the expected chunk. Both leave the source row in place, so one source
// serves them in turn.
TEST_F(ChunkTest, AddingAMovedRowGivesWhatAddingThenCarryingGives)
{
    namespace CM = ComponentManager;
    struct Case
    {
        std::vector<ComponentType> source;
        std::vector<ComponentType> destination;
    };
    // A type gained, a type lost, a wide type gained between two others, a type that owns storage,
    // and finally two chunks with nothing in common, where the new row holds constructed values
    // alone.
    const Case cases[] = {
        {{CM::ZLocation, CM::UpwardVelocity}, {CM::ZLocation, CM::UpwardVelocity, CM::Gravity}},
        {{CM::ZLocation, CM::UpwardVelocity, CM::Gravity}, {CM::ZLocation, CM::UpwardVelocity}},
        {{CM::FlasherComponent, CM::SkipUpdate}, {CM::FlasherComponent, CM::ShakeOffset, CM::SkipUpdate}},
        {{CM::Immunities, CM::Speed}, {CM::Immunities, CM::Duration, CM::Speed}},
        {{CM::AnimHandle}, {CM::Duration}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.source.size() << " to " << c.destination.size() << " types");
        Chunk& source = Fresh(c.source);
        source.AddEntity(EntityAt(1));
        source.AddEntity(EntityAt(2));
        for (ComponentInfo& info : source.mComponents)
        {
            // Row 1 is the one that travels. Row 0 keeps its constructed values, so reading the
            // wrong source row shows.
            uint8_t* value = info.Get(1);
            if (info.mComponentType == CM::Immunities)
                reinterpret_cast<Immunities*>(value)->mValue.PushBack({HashGuid::FromId(9), 3.0f});
            else
            {
                // The bytes run 1, 8, 15 and on, modulo 256. Within the 60 bytes of the widest
                // type none is zero and none repeats, so a lost or shifted byte cannot pass for a
                // constructed zero.
                for (uint32_t b = 0; b < info.mComponentType.GetTypeSize(); ++b)
                    value[b] = static_cast<uint8_t>(b * 7 + 1);
            }
        }
        auto expected = std::make_unique<Chunk>();
        auto actual = std::make_unique<Chunk>();
        for (Chunk* chunk : {expected.get(), actual.get()})
        {
            InitChunk(*chunk, MaskOf(c.destination));
            // With one row already there, the row under test has to land at index 1.
            chunk->AddEntity(EntityAt(3));
        }
        expected->AddEntity(EntityAt(2));
        CopyCommonComponents(*expected, 1, source, 1);

        EXPECT_EQ(AddMovedEntity(*actual, EntityAt(2), source, 1), 1);
        EXPECT_EQ(actual->mCount, 2);
        EXPECT_EQ(actual->pEntities[1], EntityAt(2));
        for (size_t i = 0; i < actual->mComponents.Size(); ++i)
        {
            const ComponentInfo& got = actual->mComponents[i];
            const ComponentInfo& want = expected->mComponents[i];
            ASSERT_EQ(got.mCurrentSize, want.mCurrentSize);
            if (got.mComponentType == CM::Immunities)
            {
                const ImmunityList& list = reinterpret_cast<const Immunities*>(got.Get(1))->mValue;
                ASSERT_EQ(list.Size(), 1u);
                EXPECT_EQ(list[0].mRemaining, 3.0f);
                // The carried list has storage of its own: the source row still frees its list.
                const uint8_t* original = source.GetComponentInfo(CM::Immunities)->Get(1);
                EXPECT_NE(list.begin(), reinterpret_cast<const Immunities*>(original)->mValue.begin());
            }
            else
            {
                EXPECT_EQ(std::memcmp(got.Get(1), want.Get(1), got.mComponentType.GetTypeSize()), 0);
            }
        }
        // In the Immunities case all three chunks own lists. The source has to be emptied here,
        // before Fresh replaces it on the next pass.
        EmptyChunk(*expected);
        EmptyChunk(*actual);
        EmptyChunk(source);
    }
}

// Row r of every array of the chunk holds bytes made from r (an Immunities list one entry r).
void FillRows(Chunk& chunk, int32_t rows)
{
    // The chunk must be empty on entry: AddEntity appends, while the values are written at r
    // counted from 0.
    for (int32_t r = 0; r < rows; ++r)
    {
        chunk.AddEntity(EntityAt(static_cast<uint32_t>(r + 1)));
        for (ComponentInfo& info : chunk.mComponents)
        {
            uint8_t* value = info.Get(r);
            if (info.mComponentType == ComponentManager::Immunities)
                reinterpret_cast<Immunities*>(value)->mValue.PushBack({HashGuid::FromId(9), static_cast<float>(r)});
            else
            {
                // Row and byte number both enter the value: byte 3 is 31 + 21 + 1 = 53 in row 1
                // and 62 + 21 + 1 = 84 in row 2, so a value taken from the wrong row differs.
                for (uint32_t b = 0; b < info.mComponentType.GetTypeSize(); ++b)
                    value[b] = static_cast<uint8_t>(r * 31 + static_cast<int32_t>(b) * 7 + 1);
            }
        }
    }
}

// Both chunks must come from the same mask, since want's arrays are looked up by got's positions.
// Rows past the count are not compared. A failed ASSERT ends this helper but not the calling test,
// which goes on with its next check.
void ExpectSameRows(const Chunk& got, const Chunk& want)
{
    ASSERT_EQ(got.mCount, want.mCount);
    for (int32_t r = 0; r < got.mCount; ++r)
        EXPECT_EQ(got.pEntities[r], want.pEntities[r]) << "row " << r;
    for (size_t i = 0; i < got.mComponents.Size(); ++i)
    {
        const ComponentInfo& gotArray = got.mComponents[i];
        const ComponentInfo& wantArray = want.mComponents[i];
        ASSERT_EQ(gotArray.mCurrentSize, wantArray.mCurrentSize);
        for (int32_t r = 0; r < got.mCount; ++r)
        {
            // Lists are compared entry by entry: equal lists in two chunks have different storage,
            // so their bytes need not match.
            if (gotArray.mComponentType == ComponentManager::Immunities)
            {
                const ImmunityList& list = reinterpret_cast<const Immunities*>(gotArray.Get(r))->mValue;
                const ImmunityList& wanted = reinterpret_cast<const Immunities*>(wantArray.Get(r))->mValue;
                ASSERT_EQ(list.Size(), wanted.Size()) << "row " << r;
                for (size_t k = 0; k < list.Size(); ++k)
                    EXPECT_EQ(list[k].mRemaining, wanted[k].mRemaining) << "row " << r;
            }
            else
            {
                EXPECT_EQ(std::memcmp(gotArray.Get(r), wantArray.Get(r), gotArray.mComponentType.GetTypeSize()), 0)
                    << "row " << r;
            }
        }
    }
}

// Two identical pairs of chunks are built for each case. Pair 0 goes through AddMovedEntity and
// then RemoveEntity, pair 1 through the single MoveEntityRow call. The sources are compared as
// well as the destinations, because the move also has to close the gap it leaves.
TEST_F(ChunkTest, MovingARowGivesWhatAddingItThenRemovingItGives)
{
    namespace CM = ComponentManager;
    struct Case
    {
        std::vector<ComponentType> source;
        std::vector<ComponentType> destination;
    };
    // Going from Immunities and Duration to Duration alone drops the list: the destination has no
    // array for it, so the move has to free it.
    const Case cases[] = {
        {{CM::ZLocation, CM::UpwardVelocity}, {CM::ZLocation, CM::UpwardVelocity, CM::Gravity}},
        {{CM::ZLocation, CM::UpwardVelocity, CM::Gravity}, {CM::ZLocation, CM::UpwardVelocity}},
        {{CM::FlasherComponent, CM::SkipUpdate}, {CM::FlasherComponent, CM::ShakeOffset, CM::SkipUpdate}},
        {{CM::Immunities, CM::Speed}, {CM::Immunities, CM::Duration, CM::Speed}},
        {{CM::Immunities, CM::Duration}, {CM::Duration}},
        {{CM::AnimHandle}, {CM::Duration}},
    };
    // Three rows tell the two gaps apart: moving row 0 leaves entities 3 and 2 in the source,
    // moving row 2 leaves 1 and 2.
    constexpr int32_t kRows = 3;
    for (const Case& c : cases)
    {
        // The first row (the last one fills its place) and the last row (nothing fills it).
        for (const int32_t row : {0, kRows - 1})
        {
            SCOPED_TRACE(testing::Message() << c.source.size() << " to " << c.destination.size() << " types, row "
                                            << row);
            std::unique_ptr<Chunk> sources[2];
            std::unique_ptr<Chunk> destinations[2];
            for (int32_t k = 0; k < 2; ++k)
            {
                sources[k] = std::make_unique<Chunk>();
                InitChunk(*sources[k], MaskOf(c.source));
                FillRows(*sources[k], kRows);
                destinations[k] = std::make_unique<Chunk>();
                InitChunk(*destinations[k], MaskOf(c.destination));
                // Entity 40 takes row 0 of each destination, which is why both moves must return
                // 1.
                destinations[k]->AddEntity(EntityAt(40));
            }
            // Read before the removal, which writes the last row's entity into this slot when row
            // is 0.
            const Entity moved = sources[0]->pEntities[row];
            EXPECT_EQ(AddMovedEntity(*destinations[0], moved, *sources[0], row), 1);
            sources[0]->RemoveEntity(row);

            EXPECT_EQ(MoveEntityRow(*destinations[1], moved, *sources[1], row), 1);
            ExpectSameRows(*sources[1], *sources[0]);
            ExpectSameRows(*destinations[1], *destinations[0]);
            for (int32_t k = 0; k < 2; ++k)
            {
                EmptyChunk(*sources[k]);
                EmptyChunk(*destinations[k]);
            }
        }
    }
}

// MoveWordRow is told how the two chunks differ through a ChunkWordMove, worked out here from the
// masks. In each case the type sets differ by exactly one type, gained or lost.
TEST_F(ChunkTest, MovingARowOfWordsGivesWhatTheGeneralMoveGives)
{
    namespace CM = ComponentManager;
    // One type apart, the lone array first, between the others and last.
    struct Case
    {
        std::vector<ComponentType> source;
        std::vector<ComponentType> destination;
    };
    const Case cases[] = {
        {{CM::UpwardVelocity, CM::ZLocation}, {CM::Gravity, CM::UpwardVelocity, CM::ZLocation}},
        {{CM::Gravity, CM::UpwardVelocity, CM::ZLocation}, {CM::UpwardVelocity, CM::ZLocation}},
        {{CM::Acceleration, CM::ZLocation}, {CM::Acceleration, CM::Speed, CM::ZLocation}},
        {{CM::Acceleration, CM::Speed, CM::ZLocation}, {CM::Acceleration, CM::ZLocation}},
        {{CM::Duration}, {CM::Duration, CM::TimeRemaining}},
        {{CM::Duration, CM::TimeRemaining}, {CM::Duration}},
    };
    constexpr int32_t kRows = 3;
    for (const Case& c : cases)
    {
        const ComponentMask from = MaskOf(c.source);
        const ComponentMask to = MaskOf(c.destination);
        // The XOR leaves the bit of the one type the masks do not share. The lines below need it
        // to be a single bit: changed - 1 then covers exactly the lower bits.
        const uint64_t changed = from.mBits ^ to.mBits;
        ChunkWordMove move;
        // Example: Acceleration and ZLocation gain Speed. Speed's bit is in the destination, so
        // mAdding is true; two types are shared, so mShared is 2; Acceleration alone lies below
        // Speed, so mApart is 1, the position of the lone array. The reverse move changes mAdding
        // and nothing else.
        move.mAdding = (to.mBits & changed) != 0;
        move.mShared = std::popcount(from.mBits & to.mBits);
        move.mApart = std::popcount((from.mBits | to.mBits) & (changed - 1));
        for (const int32_t row : {0, kRows - 1})
        {
            SCOPED_TRACE(testing::Message() << c.source.size() << " to " << c.destination.size() << " types, row "
                                            << row);
            std::unique_ptr<Chunk> sources[2];
            std::unique_ptr<Chunk> destinations[2];
            for (int32_t k = 0; k < 2; ++k)
            {
                sources[k] = std::make_unique<Chunk>();
                InitChunk(*sources[k], from);
                FillRows(*sources[k], kRows);
                destinations[k] = std::make_unique<Chunk>();
                InitChunk(*destinations[k], to);
                destinations[k]->AddEntity(EntityAt(40));
            }
            const Entity moved = sources[0]->pEntities[row];
            EXPECT_EQ(MoveEntityRow(*destinations[0], moved, *sources[0], row), 1);
            EXPECT_EQ(MoveWordRow(*destinations[1], moved, *sources[1], row, move), 1);
            ExpectSameRows(*sources[1], *sources[0]);
            ExpectSameRows(*destinations[1], *destinations[0]);
            // Not a byte after the descriptors (whose pointers name their own chunk) differs either:
            // nothing is written past a descriptor list or into rows not in use.
            for (const std::unique_ptr<Chunk>* pair : {sources, destinations})
            {
                // The compared part runs from the entity array to the end of the buffer. It takes
                // in the row the source has just given up, so both moves must leave the same bytes
                // there too.
                const size_t descriptors = Chunk::kDescriptorSize * pair[0]->mComponents.Size();
                EXPECT_EQ(std::memcmp(pair[1]->mBuffer + descriptors, pair[0]->mBuffer + descriptors,
                                      Chunk::kChunkSize - descriptors),
                          0);
            }
        }
    }
}

// Row 1 is just past the one row in use. The bad index is reported, yet the entity is still added:
// the 0 returned is the index of its new row, not an error code, and the destination ends up with
// one row.
TEST_F(ChunkTest, MovingARowPastTheSourceTakesNothingFromIt)
{
    Chunk& source = Fresh({ComponentManager::Speed});
    FillRows(source, 1);
    auto destination = std::make_unique<Chunk>();
    InitChunk(*destination, MaskOf({ComponentManager::Speed, ComponentManager::Duration}));

    // The recorder has to exist before the bad call. Saw is given the text of the failed
    // condition, so rewording that condition means changing the string here too.
    test::AssertRecorder recorder;
    EXPECT_EQ(MoveEntityRow(*destination, EntityAt(5), source, 1), 0);
    EXPECT_TRUE(recorder.Saw("originalIndex >= 0 && originalIndex < original.Count()"));
    EXPECT_EQ(source.mCount, 1);
    EXPECT_EQ(source.mComponents[0].mCurrentSize, static_cast<int32_t>(sizeof(float)));
    EXPECT_EQ(destination->mCount, 1);
}

// Two bad calls are refused, one for a source row out of range and one for a size of 2 on a 4-byte
// type. The valid copy at the end shows that the checks let a good call through.
TEST_F(ChunkTest, DescriptorChecksReportAndWriteNothing)
{
    Chunk& chunk = Fresh({ComponentManager::Speed});
    chunk.AddEntity(EntityAt(1));
    ComponentInfo& speeds = chunk.mComponents[0];
    StoreComponentValue<Speed>(speeds.Get(0), 4.0f);
    auto other = std::make_unique<Chunk>();
    InitChunk(*other, MaskOf({ComponentManager::Speed}));
    other->AddEntity(EntityAt(2));
    StoreComponentValue<Speed>(other->mComponents[0].Get(0), 9.0f);

    test::AssertRecorder recorder;
    // The source row must be in use: the row just past the end is refused.
    speeds.CopyFrom(0, other->mComponents[0], 1);
    EXPECT_TRUE(recorder.Saw("originalIndex >= 0 && originalIndex < original.Count()"));
    const float value = 1.0f;
    speeds.Set(0, &value, 2);
    EXPECT_TRUE(recorder.Saw("size == (int32_t)mComponentType.GetTypeSize()"));
    // Covers both refusals: 9 here would mean that the copy ran, 1 that Set did.
    EXPECT_EQ(LoadComponentValue<Speed>(speeds.Get(0)), 4.0f);
    speeds.CopyFrom(0, other->mComponents[0], 0);
    EXPECT_EQ(LoadComponentValue<Speed>(speeds.Get(0)), 9.0f);
}

}  // namespace
}  // namespace vel
