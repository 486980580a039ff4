/*
 * Checks the per-type operations on component values in raw memory: construct, copy, carry and
 * destroy. CopyComponentValue builds a value in memory not yet constructed, CopyComponentValues
 * assigns over existing values, and CarryComponentValue brings the running state along unchanged.
 * Types differ too: plain values go as bytes, a flasher restarts when copied, and an Immunities
 * list owns storage that must be destroyed. Several tests first fill the memory with a known byte,
 * so that missing and stray writes show.
 */
#include "Code/ECS/ComponentValues.h"

#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/Helpers/ShakeState.h"

#include <cfloat>
#include <cstring>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Raw storage at an odd address, as a packed chunk would give it.
struct UnalignedSlot
{
    // The alignment fixes the base, so base + 3 is odd on every run. The offset leaves 69 bytes,
    // enough for the 60 of ShakeOffset.
    alignas(8) uint8_t mBytes[72];
    void* At() { return mBytes + 3; }
};

// The speed of 3 and remaining time of 2 differ from the 1 and FLT_MAX that construction gives, so
// a copied field can be told from a reset one. Init runs first because it sets the start values.
// The animation address is made up: the tests compare it but never follow it.
FlasherComponent RunningFlash()
{
    FlasherComponent flasher;
    flasher.mAnimation = reinterpret_cast<Animation*>(uintptr_t{0x1234});
    flasher.mFlashState.Init();
    flasher.mFlashState.mActive = true;
    flasher.mFlashState.mExpireAfterCycle = true;
    flasher.mFlashState.mSpeed = 3.0f;
    flasher.mFlashState.mRemaining = 2.0f;
    flasher.mFlashState.mFixedValue = 0.5f;
    flasher.mFlashState.mFixedTarget = 0.7f;
    flasher.mFlashState.mPhase = 1.0f;
    return flasher;
}

ImmunityList ListOf(std::initializer_list<ImmunityEntry> entries)
{
    ImmunityList list{};
    for (const ImmunityEntry& entry : entries)
        list.PushBack(entry);
    return list;
}

TEST(ComponentValuesTest, ConstructionGivesEachKindItsStartValue)
{
    UnalignedSlot slot;
    // The filler stands for whatever the memory held before, so a field that construction forgets
    // does not read as 0 or false by luck.
    std::memset(slot.mBytes, 0xAB, sizeof(slot.mBytes));
    ConstructComponentValue(ComponentManager::ShakeOffset, slot.At());
    const ShakeState shake = LoadComponentValue<ShakeOffset>(slot.At());
    EXPECT_FALSE(shake.mFixedAxis || shake.mStarted || shake.mEnding);
    EXPECT_TRUE(shake.mResetFlag);
    EXPECT_EQ(shake.mRemaining, FLT_MAX);
    EXPECT_EQ(shake.mAmplitude, 0.0f);
    EXPECT_EQ(shake.mOffset, Vector2{});

    ConstructComponentValue(ComponentManager::FlasherComponent, slot.At());
    const FlasherComponent flasher = LoadComponentValue<FlasherComponent>(slot.At());
    EXPECT_EQ(flasher.mAnimation, nullptr);
    EXPECT_FALSE(flasher.mFlashState.mActive);
    EXPECT_TRUE(flasher.mFlashState.mWasRising);
    EXPECT_EQ(flasher.mFlashState.mSpeed, 1.0f);
    EXPECT_EQ(flasher.mFlashState.mRemaining, FLT_MAX);
    EXPECT_EQ(flasher.mFlashState.mPhase, -0.7853982f);
    EXPECT_TRUE(flasher.mFlashState.mInitFlag);

    // Tags are zeroed, not left as whatever the memory held.
    std::memset(slot.mBytes, 0xAB, sizeof(slot.mBytes));
    // This tag is one byte wide. The byte after it must keep its 0xAB, since in a packed array it
    // would belong to the next row.
    ConstructComponentValue(ComponentManager::TimeFreeze, slot.At());
    EXPECT_EQ(static_cast<uint8_t*>(slot.At())[0], 0);
    EXPECT_EQ(static_cast<uint8_t*>(slot.At())[1], 0xAB);

    // The slot holds leftover bytes, not a list, so construction must not try to free anything.
    ConstructComponentValue(ComponentManager::Immunities, slot.At());
    EXPECT_TRUE(reinterpret_cast<const Immunities*>(slot.At())->mValue.IsEmpty());

    // Outside the registry nothing is written.
    std::memset(slot.mBytes, 0xAB, sizeof(slot.mBytes));
    // Index 33 has no entry, and the size of 4 in the word does not lead to a write either.
    ComponentType unknown;
    RegisterComponentType(unknown, 33, 4, false);
    ConstructComponentValue(unknown, slot.At());
    EXPECT_EQ(static_cast<uint8_t*>(slot.At())[0], 0xAB);
}

// An explicit copy keeps the animation, active flag, speed and remaining time, but clears
// mExpireAfterCycle, puts both fixed values back to -1 and starts the phase over. A carry brings
// the bytes over as they are, so the phase stays at 1.
TEST(ComponentValuesTest, AnExplicitCopyRestartsAFlashAndACarryKeepsIt)
{
    const FlasherComponent running = RunningFlash();
    UnalignedSlot source;
    UnalignedSlot destination;
    StoreComponentValue<FlasherComponent>(source.At(), running);

    // CopyComponentValues assigns, so the destination has to hold a constructed value first.
    ConstructComponentValue(ComponentManager::FlasherComponent, destination.At());
    CopyComponentValues(ComponentManager::FlasherComponent, destination.At(), source.At(), 1);
    const FlasherComponent copied = LoadComponentValue<FlasherComponent>(destination.At());
    EXPECT_EQ(copied.mAnimation, running.mAnimation);
    EXPECT_TRUE(copied.mFlashState.mActive);
    EXPECT_EQ(copied.mFlashState.mSpeed, 3.0f);
    EXPECT_EQ(copied.mFlashState.mRemaining, 2.0f);
    EXPECT_FALSE(copied.mFlashState.mExpireAfterCycle);
    EXPECT_EQ(copied.mFlashState.mFixedValue, -1.0f);
    EXPECT_EQ(copied.mFlashState.mFixedTarget, -1.0f);
    EXPECT_EQ(copied.mFlashState.mPhase, -0.7853982f);

    CopyComponentValue(ComponentManager::FlasherComponent, destination.At(), source.At());
    EXPECT_EQ(LoadComponentValue<FlasherComponent>(destination.At()).mFlashState.mPhase, -0.7853982f);

    CarryComponentValue(ComponentManager::FlasherComponent, destination.At(), source.At());
    EXPECT_EQ(std::memcmp(destination.At(), source.At(), sizeof(FlasherComponent)), 0);
}

TEST(ComponentValuesTest, PlainValuesAndTagsCopyAsBytes)
{
    const float values[3] = {1.0f, 2.0f, 3.0f};
    float copies[3] = {};
    CopyComponentValues(ComponentManager::Speed, copies, values, 3);
    EXPECT_EQ(std::memcmp(copies, values, sizeof(values)), 0);
    // Overlapping ranges copy as one move.
    float shifted[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    // Moving three floats up one place turns 1, 2, 3, 4 into 1, 1, 2, 3. A plain loop from the
    // front would read what it had just overwritten and end with 1, 1, 1, 1.
    CopyComponentValues(ComponentManager::Speed, shifted + 1, shifted, 3);
    EXPECT_EQ(shifted[3], 3.0f);
    EXPECT_EQ(shifted[1], 1.0f);

    const uint8_t tag = 7;
    uint8_t set = 0;
    CopyComponentValues(ComponentManager::SkipUpdate, &set, &tag, 1);
    EXPECT_EQ(set, 7);  // an explicit set keeps the caller's byte
    // Starting at 9 with a source of 7, the 0 can be neither a byte left alone nor a copied one.
    uint8_t constructed = 9;
    CopyComponentValue(ComponentManager::SkipUpdate, &constructed, &tag);
    EXPECT_EQ(constructed, 0);
}

// The byte shortcuts of the hot paths agree with the full operations for every registered type:
// a type said to be constructed as zero bytes is, and a carry over a constructed value is a byte
// copy for every type that owns no storage.
TEST(ComponentValuesTest, TheByteShortcutsAgreeWithTheFullOperations)
{
    // Walks the registry, so a newly registered type is covered without a change here. A type of
    // more than 69 bytes would need a larger slot.
    for (int32_t index = 0; index < ComponentManager::kTypeCount; ++index)
    {
        const ComponentType type = ComponentManager::MakeType(index, GetComponentTypeSize(index));
        SCOPED_TRACE(GetComponentTypeName(type));
        const size_t size = type.GetTypeSize();
        UnalignedSlot constructed;
        std::memset(constructed.mBytes, 0xAB, sizeof(constructed.mBytes));
        ConstructComponentValue(type, constructed.At());
        const uint8_t zeros[72] = {};
        // Checked one way only: a type that answers no may still be constructed as zeros.
        if (IsConstructedAsZeroBytes(type))
        {
            EXPECT_EQ(std::memcmp(constructed.At(), zeros, size), 0);
        }
        EXPECT_EQ(OwnsStorage(type), type == ComponentManager::Immunities);
        // The pattern below would be taken for a list with storage, so the list is destroyed and
        // its turn ends here.
        if (OwnsStorage(type))
        {
            DestroyComponentValue(type, constructed.At());
            continue;
        }
        UnalignedSlot source;
        // The bytes run 11, 48, 85 and on, modulo 256. No two of the 72 are alike, so a short or
        // shifted carry shows.
        for (size_t i = 0; i < sizeof(source.mBytes); ++i)
            source.mBytes[i] = static_cast<uint8_t>(i * 37 + 11);
        CarryComponentValue(type, constructed.At(), source.At());
        EXPECT_EQ(std::memcmp(constructed.At(), source.At(), size), 0);
    }
}

TEST(ComponentValuesTest, ImmunitiesCopiesOwnTheirStorage)
{
    const HashGuid spark("Spark");
    const HashGuid flame("Flame");
    Immunities original{ListOf({{spark, 1.0f}, {flame, 2.0f}})};
    UnalignedSlot slot;
    // The slot is uninitialised, so this has to construct a new list and not treat the old bytes
    // as one.
    CopyComponentValue(ComponentManager::Immunities, slot.At(), &original);
    auto* copy = reinterpret_cast<Immunities*>(slot.At());
    ASSERT_EQ(copy->mValue.Size(), 2u);
    EXPECT_NE(copy->mValue.begin(), original.mValue.begin());
    EXPECT_EQ(copy->mValue[1].mKey, flame);

    // Assigning over a constructed list, then destroying one leaves the other intact.
    Immunities assigned{ListOf({{flame, 5.0f}})};
    // The target holds one entry, flame with 5, and must end up with the two of the copy: its
    // content is replaced, not added to.
    CopyComponentValues(ComponentManager::Immunities, &assigned, copy, 1);
    // Destroying leaves an empty list behind, which the next line reads. The entries then read
    // from assigned show that it shares no storage with the copy.
    DestroyComponentValue(ComponentManager::Immunities, copy);
    EXPECT_TRUE(copy->mValue.IsEmpty());
    ASSERT_EQ(assigned.mValue.Size(), 2u);
    EXPECT_EQ(assigned.mValue[0].mKey, spark);
    EXPECT_EQ(assigned.mValue[0].mRemaining, 1.0f);
    // These two lists still own storage; the one in the slot was released above.
    DestroyComponentValue(ComponentManager::Immunities, &assigned);
    DestroyComponentValue(ComponentManager::Immunities, &original);
}

}  // namespace
}  // namespace vel
