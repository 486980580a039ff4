/*
 * Tests how things enter, stay in and leave a thing system through their components, and how the
 * entity map finds things and loads useable states. The system tests mostly follow one cycle: a
 * component change puts the thing in the world's dirty list, the fixture passes the marked things
 * to the system, and the test reads the resulting list. What happens to a listed thing during an
 * update is decided by a predicate that each test can replace. The later tests cover switching
 * components by name, lookups by entity word, and a byte stream that turns interactions on or off.
 */
#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/FlashComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Components/ShakeComponent.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Systems/ThingSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/ThingTestSupport.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/MemoryStream.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace vel
{
namespace
{

// A system of flashing things whose per-thing step the test decides.
class ScriptedFlashSystem : public ThingSystem
{
public:
    // Flash is the kind this system collects, so a thing belongs here while its component list
    // holds a flash component.
    ScriptedFlashSystem() : ThingSystem(ThingComponentType::Flash, "FlashSystem") {}
    // A false result makes Update drop the thing from the list. The elapsed time is ignored, which
    // is why tests may pass 0.0f.
    bool UpdateThing(Thing* thing, float) override { return mKeep(thing); }
    // Lets a test put an entry in the list that Refresh would never add.
    void AddRaw(Thing* thing) { mThings.push_back(thing); }

    // Keeps all things until a test assigns another predicate.
    std::function<bool(Thing*)> mKeep = [](Thing*) { return true; };
};

class ThingComponentsTest : public test::ThingFixture
{
protected:
    // What the world step does for the things whose components changed.
    void RefreshChanged()
    {
        for (Thing* thing : mWorld->mDirtyThings)
            mSystem.Refresh(thing);
        // Refresh leaves the marks in place, so they are cleared here, after the loop has finished
        // walking the same list. A second call without new marks then does nothing.
        mWorld->mDirtyThings.clear();
    }

    ScriptedFlashSystem mSystem;
};

TEST_F(ThingComponentsTest, AThingJoinsOnlyThroughItsListedComponents)
{
    Thing thing;
    thing.mFlash = VEL_NEW(FlashComponent, &thing);  // set, but not listed
    mSystem.Refresh(&thing);
    EXPECT_TRUE(mSystem.GetThings().empty());

    // Adding the same component twice must leave one entry in the component list.
    thing.AddComponent(thing.mFlash);
    thing.AddComponent(thing.mFlash);
    EXPECT_EQ(thing.mComponents.size(), 1u);
    EXPECT_TRUE(mWorld->IsDirty(&thing));
    RefreshChanged();
    // The dirty list is already empty here, so the thing stays listed once.
    RefreshChanged();
    EXPECT_EQ(mSystem.GetThings(), (std::vector<Thing*>{&thing}));
}

TEST_F(ThingComponentsTest, ADroppedThingRejoinsOnlyWhenMarkedAgain)
{
    Thing a;
    Thing b;
    a.EnsureFlash();
    b.EnsureFlash();
    RefreshChanged();
    ASSERT_EQ(mSystem.GetThings().size(), 2u);

    mSystem.mKeep = [](Thing*) { return false; };
    mSystem.Update(1.0f / 60.0f);
    EXPECT_TRUE(mSystem.GetThings().empty());
    // Being dropped does not mark a thing, and the earlier refresh used up the marks, so neither
    // thing comes back although both still hold a flash component.
    RefreshChanged();
    EXPECT_TRUE(mSystem.GetThings().empty());

    // EnsureFlash on a flashing thing re-sorts it; EnsureText on a thing with text does not.
    mSystem.mKeep = [](Thing*) { return true; };
    FlashComponent* flash = a.mFlash;
    EXPECT_EQ(a.EnsureFlash(), flash);
    // This first call creates the text component and marks the thing. The marks are then cleared
    // so that the second call can be judged alone.
    a.EnsureText();
    mWorld->mDirtyThings.clear();
    a.EnsureText();
    EXPECT_FALSE(mWorld->IsDirty(&a));
    // Only a is marked again, so b stays out of the system.
    a.EnsureFlash();
    RefreshChanged();
    EXPECT_EQ(mSystem.GetThings(), (std::vector<Thing*>{&a}));
}

TEST_F(ThingComponentsTest, UpdateKeepsTheOrderOfTheThingsItKeeps)
{
    Thing things[4];
    for (Thing& thing : things)
    {
        thing.EnsureFlash();
        mSystem.Refresh(&thing);
    }
    // Dropping index 1 of four tells a stable removal from one that fills the gap with the last
    // entry, which would give 0, 3, 2.
    mSystem.mKeep = [&things](Thing* thing) { return thing != &things[1]; };
    mSystem.Update(0.0f);
    EXPECT_EQ(mSystem.GetThings(), (std::vector<Thing*>{&things[0], &things[2], &things[3]}));
}

TEST_F(ThingComponentsTest, AReplacedThingTakesTheOldPlaceUnlessAlreadyListed)
{
    Thing things[3];
    // These things have no flash component, so Refresh would not list them.
    for (Thing& thing : things)
        mSystem.AddRaw(&thing);
    Thing heir;
    mSystem.Replace(&things[1], &heir);
    EXPECT_EQ(mSystem.GetThings(), (std::vector<Thing*>{&things[0], &heir, &things[2]}));
    // The heir is already listed, so the replaced entry goes away instead of becoming a duplicate:
    // 0, heir, 2 turns into heir, 2.
    mSystem.Replace(&things[0], &heir);
    EXPECT_EQ(mSystem.GetThings(), (std::vector<Thing*>{&heir, &things[2]}));
}

TEST_F(ThingComponentsTest, LosingTheLastComponentOfTheKindLeavesTheSystem)
{
    Thing thing;
    thing.EnsureFlash();
    // The thing now holds two flash components, so losing one of them must not end its membership.
    FlashComponent* second = VEL_NEW(FlashComponent, &thing);
    thing.AddComponent(second);
    thing.EnsureShake();
    RefreshChanged();

    // The component is taken out of the list before it is deleted, so the list never holds a
    // pointer to freed memory.
    thing.RemoveComponent(second);
    VEL_DELETE(second);
    RefreshChanged();
    EXPECT_TRUE(mSystem.Contains(&thing));

    thing.StopFlashing();
    RefreshChanged();
    EXPECT_FALSE(mSystem.Contains(&thing));
    EXPECT_EQ(thing.mFlash, nullptr);
    EXPECT_EQ(thing.mComponents.size(), 1u);  // the shake
}

TEST_F(ThingComponentsTest, NullThingsAreReportedAndSkipped)
{
    test::AssertRecorder asserts;
    mSystem.Refresh(nullptr);
    EXPECT_TRUE(asserts.Saw("Thing must not be null"));

    Thing thing;
    thing.EnsureFlash();
    RefreshChanged();
    // The system's list is now the thing followed by a null entry.
    mSystem.AddRaw(nullptr);
    int stepped = 0;
    // The count is above zero after the increment, so this both counts the steps and keeps the
    // thing.
    mSystem.mKeep = [&stepped](Thing*) { return ++stepped > 0; };
    mSystem.Update(0.0f);
    EXPECT_EQ(stepped, 1);
    // One report comes from Refresh(nullptr) and one from the null entry met by Update, which also
    // removes that entry.
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_EQ(mSystem.GetThings(), (std::vector<Thing*>{&thing}));
}

TEST_F(ThingComponentsTest, ComponentsAreEnabledAndDisabledByName)
{
    Thing thing;
    ShakeComponent* shake = thing.EnsureShake();
    shake->mName = "Wobble";
    EXPECT_TRUE(shake->mEnabled);
    // A name that matches no component changes nothing.
    thing.DisableComponentsNamed("Other");
    EXPECT_TRUE(shake->mEnabled);
    thing.DisableComponentsNamed("Wobble");
    EXPECT_FALSE(shake->mEnabled);
    thing.EnableComponentsNamed("Wobble");
    EXPECT_TRUE(shake->mEnabled);
    EXPECT_TRUE(thing.HasComponentOfType(ThingComponentType::Shake));
    EXPECT_FALSE(thing.HasComponentOfType(ThingComponentType::Body));

    // The new physics component takes its gravity from the definition in the thing's data, so the
    // data is set before EnsurePhysics.
    ThingData data;
    data.mDef.mGravity = 1234.0f;
    thing.mData = &data;
    EXPECT_EQ(thing.EnsurePhysics()->GetGravity(), 1234.0f);
}

TEST_F(ThingComponentsTest, FindNeverYieldsAThingWhoseEntityDied)
{
    Thing first;
    Thing second;
    GiveEntity(first);
    // Both things carry one entity, so they compete for a single map entry and the one added last
    // wins.
    second.mEntity = first.mEntity;
    const uint32_t word = first.mEntity.ToWord();
    ThingEntityMap::Add(&first);
    EXPECT_EQ(ThingEntityMap::Find(word), &first);
    ThingEntityMap::Add(&second);
    EXPECT_EQ(ThingEntityMap::Find(word), &second);
    EXPECT_EQ(ThingEntityMap::Size(), 1u);

    EntityManager& entities = mEntities->Manager();
    const Entity dead = entities.CreateEntity();
    Thing gone;
    gone.mEntity = dead;
    ThingEntityMap::Add(&gone);
    // The entry is not removed from the map, so Find itself has to notice that the entity is no
    // longer alive.
    entities.DestroyEntity(dead);
    EXPECT_EQ(ThingEntityMap::Find(dead.ToWord()), nullptr);

    ThingEntityMap::Remove(word);
    EXPECT_EQ(ThingEntityMap::Find(word), nullptr);
    EXPECT_EQ(ThingEntityMap::Find(Entity::Null().ToWord()), nullptr);
}

// Builds the stream that LoadUseableStates reads: a 4-byte count, then a 4-byte id and a 1-byte
// flag per entry. The count is passed separately from the entries so that a test can make them
// disagree. One entry {40, 0} with count 1 gives 01 00 00 00, 28 00 00 00, 00.
std::vector<uint8_t> UseableStates(uint32_t count, const std::vector<std::pair<int32_t, uint8_t>>& entries)
{
    std::vector<uint8_t> bytes;
    // Writes the low byte first, whatever the byte order of the machine.
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    put(count, 4);
    for (const auto& [id, flag] : entries)
    {
        put(static_cast<uint32_t>(id), 4);
        put(flag, 1);
    }
    return bytes;
}

TEST_F(ThingComponentsTest, UseableStatesSwitchInteractionsAndABadCountReadsNothing)
{
    Thing lever;
    // The id 40 is the one the entries below refer to.
    MakeLive(lever, 40);
    lever.mGroupNames = {HashGuid("Default")};
    lever.mInteract = VEL_NEW(Interact, &lever, nullptr);
    mWorld->ActivateThing(&lever);

    struct Case
    {
        std::vector<uint8_t> mBytes;
        bool mUseable;
        bool mMarked;
    };
    // The cases depend on their order, since the lever keeps its state between them. The first
    // switches it off and the second on; the third claims 1000 entries but carries 5 bytes after
    // the count, so the lever stays on although its entry says off. Id 77 belongs to no thing set
    // up here and is passed over without a report.
    const Case cases[] = {
        {UseableStates(2, {{40, 0}, {77, 1}}), false, true},
        {UseableStates(1, {{40, 1}}), true, true},
        // A count beyond the bytes left reads nothing.
        {UseableStates(1000, {{40, 0}}), true, false},
    };
    for (const Case& c : cases)
    {
        // Removes the mark left by the previous case, so that IsDirty below speaks for this load
        // alone.
        UseableManager::Clear();
        MemoryStream source;
        source.Open(c.mBytes.data(), c.mBytes.size());
        BinaryLoadData data(false);
        ASSERT_TRUE(data.Load(source));
        test::AssertRecorder asserts;
        ThingEntityMap::LoadUseableStates(data);
        EXPECT_EQ(lever.mInteract->IsUseable(), c.mUseable);
        EXPECT_EQ(UseableManager::IsDirty(&lever), c.mMarked);
        // The rejected count is reported once; the loads that succeed report nothing, even with
        // the unknown id.
        EXPECT_EQ(asserts.Count(), c.mMarked ? 0u : 1u);
    }
    // The teardown releases the interaction.
}

}  // namespace
}  // namespace vel
