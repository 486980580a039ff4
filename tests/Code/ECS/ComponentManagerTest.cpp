/*
 * Pins down the packed words that identify components and entities, and the text shown for
 * component values. A ComponentType word carries an index, a size and a flag; the registry is
 * looked up by that index, and a ComponentMask turns it into a bit. The formatting tests pass the
 * address of a raw value with a buffer length, and some values lead through a pointer or handle to
 * the object whose number or name is printed. The last test uses global animation state, so its
 * setup and teardown have to keep their order.
 */
#include "Code/ECS/ComponentManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/ECS/ComponentMask.h"
#include "Code/ECS/Entity.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{

// The index starts at bit 12, the size at bit 23, and bit 31 is the excluded flag. Index 30 with
// size 16 makes 0x0801E000, or 0x8801E000 when excluded. The size has 8 bits before it would run
// into the flag.
TEST(ComponentTypeTest, WordLayout)
{
    ComponentType word;
    EXPECT_EQ(RegisterComponentType(word, 30, 16, false).mValue, 30u << 12 | 16u << 23);
    EXPECT_EQ(word.mValue, 30u << 12 | 16u << 23);
    ComponentType excluded;
    RegisterComponentType(excluded, 30, 16, true);
    EXPECT_EQ(excluded.mValue, 30u << 12 | 16u << 23 | 1u << 31);
    EXPECT_EQ(excluded.mValue & 0xFFFu, 0u);
    EXPECT_TRUE(excluded.IsExcluded());
    // The same component whatever its size and flag.
    EXPECT_EQ(excluded, ComponentManager::WobbleOffsetZ);
    // Compares whole words, unlike the type comparison above, so the size and the clear flag have
    // to match as well.
    EXPECT_EQ(ComponentManager::WobbleOffsetZ.mValue, word.mValue);
    EXPECT_EQ(ComponentManager::Get<WobbleOffsetZ>().mValue, word.mValue);
}

// The size is held twice, in the type's own word and in the table looked up by index, and the two
// must agree. A changed component layout or registry order means changing these rows.
TEST(ComponentTypeTest, RegistryIndicesSizesAndNames)
{
    struct Case
    {
        ComponentType type;
        int32_t index;
        int32_t size;
        const char* name;
    };
    const Case cases[] = {
        {ComponentManager::Acceleration, 0, 4, "Acceleration"},
        {ComponentManager::AnimFrame, 3, 12, "AnimFrame"},
        {ComponentManager::AttachedToTimeMultiplier, 4, 8, "AttachedToTimeMultiplier"},
        {ComponentManager::DataPlaySpeed, 6, 28, "DataPlaySpeed"},
        {ComponentManager::DistancePerFrame, 7, 24, "DistancePerFrame"},
        {ComponentManager::FlasherComponent, 9, 56, "FlasherComponent"},
        {ComponentManager::Immunities, 13, 24, "Immunities"},
        {ComponentManager::RotateWithGravity, 17, 1, "RotateWithGravity"},
        {ComponentManager::ShakeOffset, 20, 60, "ShakeOffset"},
        {ComponentManager::SkipUpdate, 21, 1, "SkipUpdate"},
        {ComponentManager::WobbleOffsetZ, 30, 16, "WobbleOffsetZ"},
        {ComponentManager::ZLocation, 31, 4, "ZLocation"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<int32_t>(c.type.GetTypeIndex()), c.index);
        EXPECT_EQ(static_cast<int32_t>(c.type.GetTypeSize()), c.size);
        EXPECT_EQ(GetComponentTypeSize(c.index), c.size);
        EXPECT_STREQ(GetComponentTypeName(c.type), c.name);
        EXPECT_FALSE(c.type.IsExcluded());
    }
    // 32 lies just past ZLocation, and -1 cut to its low 8 bits is 255; both miss the table and
    // give 0.
    EXPECT_EQ(GetComponentTypeSize(32), 0);
    EXPECT_EQ(GetComponentTypeSize(-1), 0);
    // Only the low 8 bits count: 256 + 13 reads as Immunities.
    EXPECT_EQ(GetComponentTypeSize(256 + 13), 24);
}

// ZLocation (31) goes in first, but Acceleration (0) comes out first.
TEST(ComponentTypeTest, MaskListsTypesInIndexOrder)
{
    ComponentMask mask;
    const ComponentType types[] = {ComponentManager::ZLocation, ComponentManager::Acceleration};
    mask.Add(types, 2);
    EXPECT_EQ(CountComponentTypes(mask), 2);
    EXPECT_TRUE(mask.HasAll(types, 2));
    ComponentType listed[ComponentMask::kMaxTypes];
    ASSERT_EQ(GetComponentTypes(mask, listed), 2);
    EXPECT_EQ(listed[0].mValue, ComponentManager::Acceleration.mValue);
    EXPECT_EQ(listed[1].mValue, ComponentManager::ZLocation.mValue);

    mask.Remove(ComponentManager::ZLocation);
    EXPECT_FALSE(mask.Has(ComponentManager::ZLocation));
    // Acceleration is still in the mask, but one missing type is enough to make HasAll false.
    EXPECT_FALSE(mask.HasAll(types, 2));
    // An index a one-word mask cannot hold is never in it.
    ComponentType beyond;
    // The bits run from 0 to 63. Wrapping 64 round to 0 would confuse this type with Acceleration,
    // which is still in the mask, so Has must say no all the same.
    RegisterComponentType(beyond, 64, 4, false);
    mask.Add(&beyond, 1);
    EXPECT_FALSE(mask.Has(beyond));
    EXPECT_EQ(CountComponentTypes(mask), 1);
}

// The index sits in the low bits, the generation starts at bit 22 and the manager at bit 30. Index
// 1, generation 5 and manager 2 make 0x81400001.
TEST(EntityIdTest, WordLayout)
{
    Entity e;
    e.mIndex = 1;
    EXPECT_EQ(e.ToWord(), 1u);
    e.mManager = 2;
    e.mGeneration = 5;
    EXPECT_EQ(e.ToWord(), 1u | 5u << 22 | 2u << 30);
    EXPECT_EQ(Entity::FromWord(e.ToWord()), e);
    EXPECT_TRUE(Entity::Null().IsNull());
    // An index of 0 does not make an entity null by itself: here the manager bits are set.
    EXPECT_FALSE(Entity::FromWord(1u << 30).IsNull());
}

// Writes with a canary after the buffer, to see what a formatter writes and where it stops.
std::string FormatWithBuffer(ComponentType type, const void* value, int32_t length, bool* terminated = nullptr)
{
    // length must stay below 40, because buffer[length] is read as the canary. Without a
    // terminator the whole length is returned, so untouched bytes appear as '#' in the result.
    char buffer[40];
    std::memset(buffer, '#', sizeof(buffer));
    FormatComponentValue(type, value, buffer, length);
    EXPECT_EQ(buffer[length], '#') << "wrote past the buffer";
    const void* end = std::memchr(buffer, '\0', static_cast<size_t>(length));
    if (terminated != nullptr)
        *terminated = end != nullptr;
    return std::string(buffer, end != nullptr ? static_cast<const char*>(end) - buffer : length);
}

// The formatters differ at the end of the buffer. A number gives up a character for the
// terminator, so length 4 yields "1.5". The fixed text may fill the buffer: "TBD" in 3 bytes has
// no terminator, and a reader has to go by the length.
TEST(ComponentFormatTest, NumbersAndUnbuiltDisplays)
{
    const float rotation = 1.5f;
    EXPECT_EQ(FormatWithBuffer(ComponentManager::Rotation, &rotation, 32), "1.5000");
    // Truncated to the buffer and terminated.
    EXPECT_EQ(FormatWithBuffer(ComponentManager::Rotation, &rotation, 4), "1.5");
    const uint8_t tag = 0;
    EXPECT_EQ(FormatWithBuffer(ComponentManager::SkipUpdate, &tag, 32), "TBD");
    bool terminated = true;
    EXPECT_EQ(FormatWithBuffer(ComponentManager::SkipUpdate, &tag, 3, &terminated), "TBD");
    EXPECT_FALSE(terminated);
    // Index 40 is not registered, so not even a terminator is written and all eight '#' remain.
    ComponentType unknown;
    RegisterComponentType(unknown, 40, 4, false);
    EXPECT_EQ(FormatWithBuffer(unknown, &rotation, 8, &terminated), "########");
}

TEST(ComponentFormatTest, ThingAndAnimationDisplays)
{
    Thing thing;
    thing.mElapsedTimeMultiplier = 0.25f;
    // This component's value is a pointer, so the formatter gets the address of a pointer variable
    // and follows it to the multiplier. A null pointer prints as empty text.
    const Thing* thingPointer = &thing;
    EXPECT_EQ(FormatWithBuffer(ComponentManager::AttachedToTimeMultiplier, &thingPointer, 32), "0.2500");
    const Thing* noThing = nullptr;
    EXPECT_EQ(FormatWithBuffer(ComponentManager::AttachedToTimeMultiplier, &noThing, 32), "");

    test::TestAnimation spawner(HashGuid("SparkTrail"), Vector2{});
    const Animation* animationPointer = &spawner;
    EXPECT_EQ(FormatWithBuffer(ComponentManager::VfxTimeSpawner, &animationPointer, 32), "SparkTrail");
    bool terminated = true;
    // A name cut to five characters fills the buffer without a terminator, as "TBD" does.
    EXPECT_EQ(FormatWithBuffer(ComponentManager::VfxDistanceSpawner, &animationPointer, 5, &terminated), "Spark");
    EXPECT_FALSE(terminated);

    // Init comes before sManagers is used, and the record goes into the map before an animation is
    // created by its name.
    AnimationManager::Init();
    AnimationData markerRecord;
    markerRecord.mName = HashGuid("Marker");
    markerRecord.mDef.mType = AnimationType::Book;
    GameDataManager::sAnimationDataMap[markerRecord.mName] = &markerRecord;
    Animation* marker = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::GUI)]
                            ->CreateAnimationAtLocation(HashGuid("Marker"), Vector2{});
    const AnimHandle handle = AnimHandle::Make(0, 0, static_cast<uint32_t>(AnimationLayer::GUI));
    EXPECT_EQ(ResolveAnimHandle(handle), marker);
    EXPECT_EQ(FormatWithBuffer(ComponentManager::AnimHandle, &handle, 32), "Marker");
    // Nothing was created under 7. The empty result means that a terminator was written at the
    // first byte, since untouched memory would read as '#'.
    const AnimHandle missing = AnimHandle::Make(7, 0, static_cast<uint32_t>(AnimationLayer::GUI));
    EXPECT_EQ(FormatWithBuffer(ComponentManager::AnimHandle, &missing, 32), "");
    AnimationManager::Exit();
    // The map holds the address of a local record, so the entry has to go before the test returns.
    // It goes after Exit, because the marker was created from that record.
    GameDataManager::sAnimationDataMap.erase(markerRecord.mName);
    EntityManager::GetManager(ManagerId::Gui).Update(0.0f);
}

}  // namespace
}  // namespace vel
