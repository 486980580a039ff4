// A thing's values by name: its reflected fields and its kind's, the map record's fields, its data
// values with what depends on them, its interaction's data, its model's textures and attachments.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Memory.h"

#include "Support/AssertRecorder.h"
#include "Support/WorldFixture.h"
#include "Code/Things/ThingTestSupport.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Drives a thing's name-based setters and then checks the memory they should have reached: the
// thing's fields, its data block, its map record, its interaction and its model. A test that needs
// data calls MakeUnit first, which registers a record and gives the unit a separate copy of its
// data; PlaceFromMap can then link a map record to that unit. The unit holds raw pointers into the
// fixture, so it has to be destroyed before what it points at. Refused names are caught with an
// AssertRecorder, because they are reported by an assert. Obstacles have a second fixture, since
// their setters must also reach the manager that spawned them.
class ThingPropertiesTest : public test::ThingFixture
{
protected:
    void TearDown() override
    {
        // The unit's animations live in the managers the fixture ends: it goes first.
        mUnit.reset();
        // The record map is static and outlives the fixture object, so the records a test
        // registered are released here, once the unit is gone.
        GameDataManager::Release();
        test::ThingFixture::TearDown();
    }

    // A live unit of a registered record, holding a data block of its own.
    Unit& MakeUnit(const char* recordName)
    {
        // The static map takes over this pointer; the fixture keeps no owner of its own. The key
        // must equal the record's mName, because defaults are looked up by name.
        UnitData* record = VEL_NEW(UnitData);
        record->mName = HashGuid(recordName);
        GameDataManager::sUnitDataMap[record->mName] = record;
        // This is a copy, so a later change to the registered record leaves the unit's block alone
        // and the other way round. The tests of "default" depend on the two being able to differ.
        mUnitData = *record->GetThingData();
        Unit& unit = mUnit.emplace();
        unit.mName = record->mName;
        // The lookup of a registered default follows the name in the unit's mUnitData. Renaming
        // just that one is enough to cut the unit off from its record.
        unit.mUnitData->mName = record->mName;
        unit.mData = &mUnitData;
        unit.EnsureBody();
        MakeLive(unit, 21);
        return unit;
    }

    // The unit placed from a map record that the fixture keeps until the unit has gone.
    MapThing& PlaceFromMap(Unit& unit)
    {
        // The unit stores the address of this record, and a second emplace would destroy the first
        // one, so a test can place one unit at most.
        MapThing& mapThing =
            mMapThing.emplace(GameDataType::Unit, HashGuid("Guard"), Vector2(640.0f, 360.0f), HashGuid("Things"), 5);
        unit.mMapThing = &mapThing;
        return mapThing;
    }

    // Declared ahead of mUnit. Members are destroyed in reverse order, so the data block and the
    // map record outlast the unit that points at them.
    ThingData mUnitData;
    std::optional<MapThing> mMapThing;
    // Held in an optional so that TearDown can destroy the unit at a chosen moment, ahead of the
    // managers, instead of with the fixture.
    std::optional<Unit> mUnit;
};

TEST_F(ThingPropertiesTest, TheThingsOwnFieldsAreFoundByTheirExactNames)
{
    Thing thing;
    // The address is kept as void* so that bool and float fields fit one table. Comparing
    // addresses proves that the lookup gives the live field of this very instance and not a copy
    // of its value.
    struct FieldCase
    {
        const char* mName;
        TypeId mType;
        void* mAddress;
    };
    // The last four rows are misses: wrong case, a trailing space, an empty name and a null name.
    // They must come back as type None with a null address, so a null name is answered like an
    // unknown one.
    const FieldCase cases[] = {
        {"Visible", TypeId::Bool, &thing.mVisible},
        {"AnimFreeze", TypeId::Bool, &thing.mAnimFreeze},
        {"SuppressSounds", TypeId::Bool, &thing.mSuppressSounds},
        {"AttachOffsetZ", TypeId::Float, &thing.mAttachOffsetZ},
        {"ZLocation", TypeId::Float, &thing.mZLocation},
        {"TimeModifierFraction", TypeId::Float, &thing.mTimeModifierFraction},
        {"ElapsedTimeMultiplier", TypeId::Float, &thing.mElapsedTimeMultiplier},
        {"Parallax", TypeId::Float, &thing.mParallax},
        {"visible", TypeId::None, nullptr},
        {"Parallax ", TypeId::None, nullptr},
        {"", TypeId::None, nullptr},
        {nullptr, TypeId::None, nullptr},
    };
    for (const FieldCase& item : cases)
    {
        const PropertyInfo info = thing.GetFieldByName(item.mName);
        const char* label = item.mName != nullptr ? item.mName : "(null)";
        EXPECT_EQ(info.mType, item.mType) << label;
        EXPECT_EQ(info.mAddress, item.mAddress) << label;
    }
}

TEST_F(ThingPropertiesTest, OtherNamesFallToTheUnitsAndProjectilesOwnTablesButNotToObstacles)
{
    // The recorder has to be empty at the end: finding a field by name must not trigger a recorded
    // call on the unit or the projectile.
    std::vector<std::string> calls;
    Thing::sCallRecorder = RecordInto(calls);
    Unit unit;
    unit.mId = 3;
    Projectile projectile;
    projectile.mId = 4;
    Obstacle obstacle;
    EXPECT_EQ(unit.GetFieldByName("Parallax").mAddress, &unit.mParallax);
    EXPECT_EQ(unit.GetFieldByName("AllowAnyFire").mAddress, &unit.mAllowAnyFire);
    EXPECT_EQ(unit.GetFieldByName("Speed").mType, TypeId::None) << "data fields are not the unit's own";
    // The qualified call bypasses any override in Projectile, so it is Thing's own lookup that has
    // to find the projectile's field.
    EXPECT_EQ(projectile.Thing::GetFieldByName("Detonated").mAddress, &projectile.mDetonated);
    EXPECT_EQ(projectile.Thing::GetFieldByName("Damage").mType, TypeId::None) << "data fields are not the projectile's own";
    EXPECT_EQ(obstacle.GetFieldByName("Health").mType, TypeId::None);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ThingPropertiesTest, SetPropertyByNameWritesThingFieldsByEachChangeType)
{
    Thing thing;
    // The height is carried through the change types in turn: 10 plus 2.5 gives 12.5, and 12.5
    // times 2 gives 25. Each check relies on the write before it.
    thing.mZLocation = 10.0f;
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&thing, "Visible", Value(false), ValueChangeType::Absolute, true));
    EXPECT_FALSE(thing.mVisible);
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&thing, "ZLocation", Value(2.5f), ValueChangeType::Add, true));
    EXPECT_FLOAT_EQ(thing.mZLocation, 12.5f);
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&thing, "ZLocation", Value(2.0f), ValueChangeType::Multiply, true));
    EXPECT_FLOAT_EQ(thing.mZLocation, 25.0f);
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&thing, "AnimFreeze", Value(true), ValueChangeType::Add, true));
    EXPECT_TRUE(thing.mAnimFreeze);
    {
        // The last argument decides whether an unknown name is reported. "visible" passes true and
        // asserts, while "Scale" passes false and just returns false, so the count stays at 1.
        test::AssertRecorder asserts;
        EXPECT_FALSE(ReflectionHelper::SetPropertyByName(&thing, "visible", Value(true), ValueChangeType::Absolute, true));
        EXPECT_TRUE(asserts.Saw("Property does not exist: visible"));
        EXPECT_FALSE(ReflectionHelper::SetPropertyByName(&thing, "Scale", Value(1.0f), ValueChangeType::Absolute, false));
        EXPECT_EQ(asserts.Count(), 1u);
    }
    EXPECT_FALSE(thing.mVisible);
    // Visible is a bool field, so the enum setter turns it down even though the text reads like a
    // bool.
    EXPECT_FALSE(thing.SetEnumProperty("Visible", "true"));
}

TEST_F(ThingPropertiesTest, SetPropertyByNameWritesMapThingFieldsAndEnumsByText)
{
    MapThing mapThing;
    // The second number is the stored enum value: 0 undefined, 1 false, 2 true. The value's text
    // may be in capitals, unlike the property name, which must match exactly as the last check
    // shows.
    const std::pair<const char*, int> cases[] = {{"TRUE", 2}, {"false", 1}, {"Undefined", 0}};
    for (const auto& [text, stored] : cases)
    {
        // Multiply is passed on purpose: an enum set by text is replaced whatever the change type.
        // After "TRUE" has stored 2, "false" stores a plain 1.
        EXPECT_TRUE(
            ReflectionHelper::SetPropertyByName(&mapThing, "CreatesShadows", Value(text), ValueChangeType::Multiply, true));
        EXPECT_EQ(static_cast<int>(mapThing.mDef.mCreatesShadows), stored) << text;
    }
    EXPECT_TRUE(
        ReflectionHelper::SetPropertyByName(&mapThing, "ParallaxAmount", Value(3.0f), ValueChangeType::Absolute, true));
    EXPECT_FLOAT_EQ(mapThing.GetParallaxAmount(), 3.0f);
    test::AssertRecorder asserts;
    EXPECT_FALSE(
        ReflectionHelper::SetPropertyByName(&mapThing, "parallaxAmount", Value(1.0f), ValueChangeType::Absolute, true));
    EXPECT_TRUE(asserts.Saw("Property does not exist: parallaxAmount"));
}

TEST_F(ThingPropertiesTest, DataValuesTakeTheRegisteredDefaultAndReapplyWhatDependsOnThem)
{
    Unit& unit = MakeUnit("Guard");
    // Set on the registered record after MakeUnit took its copy, so GuardIdle can get into the
    // unit's block only through the default lookup.
    GameDataManager::sUnitDataMap[HashGuid("Guard")]->GetThingData()->mDef.mGraphic = HashGuid("GuardIdle");
    // Writing the graphic must also start the animation of that name; the checks below cover both
    // the stored value and the animation made from it.
    unit.SetDataValue("Graphic", Value("default"), ValueChangeType::Absolute);
    EXPECT_EQ(mUnitData.mDef.mGraphic, HashGuid("GuardIdle"));
    ASSERT_NE(unit.mAnimation, nullptr);
    EXPECT_EQ(unit.mAnimation->mName, HashGuid("GuardIdle"));

    // The physics component has to exist before the write, or there would be nothing for the new
    // gravity to reach.
    unit.EnsurePhysics();
    unit.SetDataValue("Gravity", Value(2.0f), ValueChangeType::Multiply);
    // Compared with the data block instead of a fixed number, so the check holds whatever gravity
    // the record starts with.
    EXPECT_FLOAT_EQ(unit.mPhysics->GetGravity(), mUnitData.mDef.mGravity);
    unit.SetDataValue("GrannyMaskAlpha", Value(0.25f), ValueChangeType::Absolute);
    EXPECT_FLOAT_EQ(unit.mGrannyModel.mMaskAlpha, 0.25f);

    // A unit that takes its sort mode from its parent keeps doing so: the data block gets Id, but
    // the live mode is left alone. From Isometric, below, the live mode does follow the data.
    unit.mSortMode = SortMode::FromParent;
    unit.SetDataValue("SortMode", Value("Id"), ValueChangeType::Absolute);
    EXPECT_EQ(mUnitData.mDef.mSortMode, SortMode::Id);
    EXPECT_EQ(unit.mSortMode, SortMode::FromParent);
    unit.mSortMode = SortMode::Isometric;
    unit.SetDataValue("SortMode", Value("Secondary"), ValueChangeType::Absolute);
    EXPECT_EQ(unit.mSortMode, SortMode::Secondary);

    test::AssertRecorder asserts;
    unit.SetDataValue("Nonsense", Value(1.0f), ValueChangeType::Absolute);
    EXPECT_TRUE(asserts.Saw("Property does not exist: Nonsense"));
}

TEST_F(ThingPropertiesTest, ADefaultWithoutARegisteredRecordWritesNothing)
{
    Unit& unit = MakeUnit("Guard");
    // No record is registered under this name, so the default cannot be resolved. The gravity of 5
    // must survive, neither cleared nor overwritten by a conversion of the text.
    unit.mUnitData->mName = HashGuid("Unregistered");
    mUnitData.mDef.mGravity = 5.0f;
    unit.SetDataValue("Gravity", Value("Default"), ValueChangeType::Absolute);
    EXPECT_EQ(mUnitData.mDef.mGravity, 5.0f);
}

TEST_F(ThingPropertiesTest, AChangedParallaxAmountKeepsAPlacedThingOnItsScreenPoint)
{
    Unit& unit = MakeUnit("Guard");
    MapThing& mapThing = PlaceFromMap(unit);
    unit.SetLocation(Vector2(900.0f, 500.0f));
    Camera& camera = Camera::Instance();
    // The screen point depends on the unit's scale, which the parallax change sets to 2. The
    // location therefore has to move to compensate, and the same formula is used before and after
    // to show that the point held.
    const Vector2 before = camera.WorldToScreenParallax(unit.GetOffsetLocationOfSelf(unit.GetScale()), unit.GetScale());
    // Multiply works on the map record's amount, which goes from 1 to 2, and the unit's scale
    // takes the same value.
    unit.SetDataValue("ParallaxAmount", Value(2.0f), ValueChangeType::Multiply);
    EXPECT_FLOAT_EQ(mapThing.GetParallaxAmount(), 2.0f);
    EXPECT_FLOAT_EQ(unit.GetScale(), 2.0f);
    const Vector2 after = camera.WorldToScreenParallax(unit.GetOffsetLocationOfSelf(unit.GetScale()), unit.GetScale());
    // The location is worked out through floating-point camera math, hence a tolerance and not
    // equality.
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
}

TEST_F(ThingPropertiesTest, AParallaxAmountWithoutAScreenPointLeavesTheThingWhereItIs)
{
    Unit& unit = MakeUnit("Guard");
    MapThing& mapThing = PlaceFromMap(unit);
    unit.SetLocation(Vector2(900.0f, 500.0f));
    // With an amount of 0 there is no screen point to hold, so the value is stored and the
    // location is left as it was.
    unit.SetDataValue("ParallaxAmount", Value(0.0f), ValueChangeType::Absolute);
    EXPECT_EQ(mapThing.GetParallaxAmount(), 0.0f);
    EXPECT_EQ(unit.GetLocation(), Vector2(900.0f, 500.0f));
    // Coming back from 0 is the other half of the case: the old amount gives no screen point
    // either, so the unit again stays put.
    unit.SetDataValue("ParallaxAmount", Value(1.0f), ValueChangeType::Absolute);
    EXPECT_EQ(unit.GetLocation(), Vector2(900.0f, 500.0f));
}

TEST_F(ThingPropertiesTest, HeightOfAnAttachedThingIsKeptAsItsOffsetFromTheParent)
{
    Thing parent(Vector2(10.0f, 10.0f));
    Thing child(Vector2(10.0f, 10.0f));
    MakeLive(parent, 1);
    MakeLive(child, 2);
    parent.mZLocation = 4.0f;
    // Attaching must come before the height is set, since it is the attachment that turns a height
    // into an offset: 10 asked for, less the parent's 4, gives 6, and the child's own mZLocation
    // stays 0.
    child.AttachTo(&parent, Vector2());
    child.SetZLocation(10.0f);
    EXPECT_FLOAT_EQ(child.mAttachOffsetZ, 6.0f);
    EXPECT_EQ(child.mZLocation, 0.0f);
}

TEST_F(ThingPropertiesTest, InteractValuesGiveTheThingAnInteractionFirst)
{
    Thing thing(Vector2(10.0f, 10.0f));
    MakeLive(thing, 4);
    thing.SetInteractProperty("Cooldown", Value(2.0f), ValueChangeType::Absolute);
    ASSERT_NE(thing.mInteract, nullptr);
    EXPECT_FLOAT_EQ(thing.mInteract->mData->mCooldown, 2.0f);
    // The sum of 2 and 3 shows that the second call reuses the interaction made by the first; a
    // fresh one would not hold the 2.
    thing.SetInteractProperty("Cooldown", Value(3.0f), ValueChangeType::Add);
    EXPECT_FLOAT_EQ(thing.mInteract->mData->mCooldown, 5.0f);
    test::AssertRecorder asserts;
    thing.SetInteractProperty("cooldown", Value(1.0f), ValueChangeType::Absolute);
    EXPECT_TRUE(asserts.Saw("Property does not exist: cooldown"));
}

TEST_F(ThingPropertiesTest, TexturesAndAttachmentsGoToTheModelOrItsNamedChild)
{
    Thing thing;
    {
        test::AssertRecorder asserts;  // the hat's model file is not loaded; the child stays, unbound
        thing.mGrannyModel.AddChildModel(HashGuid("Hat"), HashGuid("HatModel"));
    }
    // With a default HashGuid as the child name the texture goes to the model itself; "Hat" goes
    // to that child. "Boots" names no child, so its texture is dropped and no child is made for
    // it.
    thing.SetGrannyTexture(HashGuid("Rust"), HashGuid());
    thing.SetGrannyTexture(HashGuid("Gold"), HashGuid("Hat"));
    thing.SetGrannyTexture(HashGuid("Lost"), HashGuid("Boots"));
    EXPECT_EQ(thing.mGrannyModel.mTextureOverride, HashGuid("Rust"));
    ASSERT_EQ(thing.mGrannyModel.mChildModels.size(), 1u);
    EXPECT_EQ(thing.mGrannyModel.mChildModels.at(HashGuid("Hat"))->mTextureOverride, HashGuid("Gold"));

    // Overrides are keyed by the attachment being replaced, so Mace takes the place of Axe under
    // Sword. An empty replacement for Shield adds no entry, which leaves a single one.
    thing.SetAlternateModelAttachment(HashGuid("Axe"), HashGuid("Sword"));
    thing.SetAlternateModelAttachment(HashGuid("Mace"), HashGuid("Sword"));
    thing.SetAlternateModelAttachment(HashGuid(), HashGuid("Shield"));
    ASSERT_EQ(thing.mGrannyModel.mActiveAttachments.size(), 1u);
    EXPECT_EQ(thing.mGrannyModel.mActiveAttachments.at(HashGuid("Sword")), HashGuid("Mace"));
}

TEST_F(ThingPropertiesTest, ElapsedTimeMultipliersReportButKeepNonFiniteValues)
{
    Thing thing;
    thing.SetElapsedTimeMultiplier(2.0f);
    thing.MultiplyElapsedTimeMultiplier(1.5f);
    EXPECT_FLOAT_EQ(thing.mElapsedTimeMultiplier, 3.0f);
    test::AssertRecorder asserts;
    // The infinite result is reported but still stored, so code that reads the multiplier can meet
    // a non-finite value after this assert.
    thing.MultiplyElapsedTimeMultiplier(INFINITY);
    EXPECT_TRUE(asserts.Saw("invalid value at"));
    EXPECT_TRUE(std::isinf(thing.mElapsedTimeMultiplier));
}

// These tests need a world in which obstacles are spawned by data name and addressed by handle,
// since what they check is the manager's lists.
class ThingPropertiesObstacleTest : public test::WorldFixture
{
};

TEST_F(ThingPropertiesObstacleTest, OcclusionAndGraphicsOfAnObstacleReachItsManager)
{
    AddObstacleData("Crate", false, false);
    const uint32_t root = Spawn("Crate", Vector2(400.0f, 400.0f));
    const uint32_t lid = Spawn("Crate", Vector2(400.0f, 340.0f));
    // The link is made in both directions: the lid is attached to the root, and the root lists the
    // lid's handle. The ASSERT below stops the test if the manager does not resolve the lid to its
    // root.
    ObstacleOf(lid).AttachTo(&ObstacleOf(root), Vector2(0.0f, -60.0f));
    ObstacleOf(root).AddChild(lid);
    ASSERT_EQ(mObstacles->GetRootHandle(lid), root);

    // The flag is set on the lid, yet the list must hold the root's handle, because occluders are
    // listed by the root of their attachment.
    ObstacleOf(lid).SetDataValue("CausesOcclusion", Value(true), ValueChangeType::Absolute);
    EXPECT_EQ(mObstacles->GetList(ObstacleListKey::OccluderRoots), std::vector<uint32_t>{root});

    ObstacleOf(root).SetDataValue("Graphic", Value("CrateOpen"), ValueChangeType::Absolute);
    ASSERT_NE(ObstacleOf(root).mAnimation, nullptr);
    EXPECT_EQ(ObstacleOf(root).mAnimation->mName, HashGuid("CrateOpen"));
    EXPECT_EQ(GameDataManager::sObstacleDataMap[HashGuid("Crate")]->GetThingData()->mDef.mGraphic, ThingData::kBlankGraphic)
        << "each obstacle writes its own copy";
}

}  // namespace
}  // namespace vel
