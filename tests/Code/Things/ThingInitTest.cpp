/*
 * Follows things from their records to a finished state: Init combines a data record with an
 * optional map thing, RefreshLocation places the geometry, and ReloadData or HotLoad apply the
 * records again later. The expected numbers come from both records together, so a value that is
 * skipped, applied twice or taken from the wrong record shows up. The later tests go through the
 * obstacle and unit managers, which give the things they create handles or ids for lookup. Things
 * keep pointers to their records, so the records have to stay in place while a thing uses them.
 */
#include "Code/Audio/SpeechComponent.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/UseableManager.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Holds one data record and one map thing whose values differ, so each result can be traced to its
// source. Tests adjust them before spawning.
class ThingInitTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        test::ThingFixture::SetUp();
        mUnits = std::make_unique<UnitManager>(EntityManager::GetManager(ManagerId::World));
        mData.mDef.mGraphic = HashGuid::Intern("CrateIdle");
        mData.mDef.mOffsetZ = 4.0f;
        mData.mDef.mScale = 2.0f;
        mData.mDef.mColor = Color(0x80FFFFFFu);
        mData.mDef.mHue = 0.25f;
        mData.mDef.mSize = Vector2(20.0f, 10.0f);
        mData.mDef.mMeshType = MeshType::Flat;
        mData.mDef.mAmbient = 0.5f;

        mMapThing.mDef.mId = 42;
        mMapThing.mDef.mGroupNames = {HashGuid::Intern("Props"), HashGuid::Intern("Night")};
        // The records hold degrees while things answer in radians, so this reads back as half of
        // pi.
        mMapThing.mDef.mAngle = 90.0f;
        mMapThing.mDef.mOffsetZ = 1.0f;
        mMapThing.mDef.mScale = 1.5f;
        mMapThing.mDef.mSkewScale = 1.0f;
        mMapThing.mDef.mFlipVertical = true;
    }

    void TearDown() override
    {
        ObstacleManager* obstacles = ObstacleManager::Instance();
        // Both managers are emptied and removed before the base fixture is torn down, because what
        // they hold lives in the world that fixture provides.
        obstacles->Clear();
        VEL_DELETE(obstacles);
        mUnits->Clear();
        mUnits.reset();
        test::ThingFixture::TearDown();
    }

    // What a manager does at spawn: the initialisation, then the first placement.
    void Spawn(Thing& thing, Vector2 location, float angle, ThingData* data, MapThing* mapThing)
    {
        // Init can be called alone, as some tests do; the bounds are compared after the placement
        // step that follows.
        thing.Init(location, angle, data, mapThing);
        thing.RefreshLocation();
    }

    // Spawned things point at these two records. As members they outlast the things a test body
    // keeps on its stack.
    ThingData mData;
    MapThing mMapThing;
    // The world's unit manager, which the world would own.
    std::unique_ptr<UnitManager> mUnits;
};

TEST_F(ThingInitTest, InitAppliesTheDataThenTheMapThing)
{
    std::vector<std::string> calls;
    Thing::sCallRecorder = RecordInto(calls);
    Thing thing;
    // A negative angle leaves the choice to the records.
    Spawn(thing, Vector2(100, 200), -1.0f, &mData, &mMapThing);

    EXPECT_FALSE(thing.mDisposed);
    EXPECT_EQ(thing.mId, 42);
    EXPECT_EQ(thing.mGroupNames, mMapThing.mDef.mGroupNames);
    EXPECT_EQ(thing.mLocation, Vector2(100, 200));
    EXPECT_EQ(thing.mSpawnLocation, Vector2(100, 200));
    // The height offsets add: 4 from the data and 1 from the map thing.
    EXPECT_EQ(thing.mZLocation, 5.0f);
    ASSERT_NE(thing.mBody, nullptr);
    // The scales multiply: 2 from the data times 1.5 from the map thing. This factor also turns
    // the 20 by 10 size into the 60 by 30 bounds checked below.
    EXPECT_EQ(thing.mBody->GetScale(), 3.0f);
    EXPECT_NEAR(thing.GetAngle(), kPi / 2.0f, 1e-6f);
    EXPECT_EQ(thing.mBody->GetHsv().x, 0.25f);
    EXPECT_EQ(thing.mBody->GetAmbient(), 0.5f);
    EXPECT_TRUE(thing.mBody->IsFlippedVertically());
    EXPECT_EQ(thing.mData, &mData);
    EXPECT_EQ(thing.mMapThing, &mMapThing);
    // The data's size scaled by the body: 60 by 30 about the location.
    EXPECT_EQ(thing.mBounds, Rectangle(70, 185, 60, 30));
    // Without a record of that name the graphic is shown as a texture.
    ASSERT_NE(thing.mAnimation, nullptr);
    EXPECT_EQ(thing.mAnimation->mName, HashGuid("CrateIdle"));
}

TEST_F(ThingInitTest, TheAngleArgumentOverridesTheRecordsOnlyWhenNotNegative)
{
    Thing kept;
    Spawn(kept, Vector2(10, 10), -1.0f, &mData, &mMapThing);
    EXPECT_NEAR(kept.GetAngle(), kPi / 2.0f, 1e-6f);

    Thing zeroed;
    // Zero is a real angle and not a missing one, so it replaces the map thing's 90 degrees.
    Spawn(zeroed, Vector2(10, 10), 0.0f, &mData, &mMapThing);
    EXPECT_EQ(zeroed.GetAngle(), 0.0f);
    // The direction is (cos, -sin) of the angle. The negative zero compares equal to zero.
    EXPECT_EQ(zeroed.mDirection, Vector2(1.0f, -0.0f));
}

TEST_F(ThingInitTest, PhysicsAndSpeechFollowTheRecords)
{
    struct Case
    {
        const char* mName;
        float mGrip;
        int32_t mAttachToId;
        bool mPhysics;
    };
    // The limit itself already means no physics, and the value just below is still a distinct
    // float. The third row has an ordinary grip, so the attachment alone is what rules physics out
    // there.
    const Case cases[] = {
        {"grip at the limit", 99999.0f, 0, false},
        {"grip just below", 99998.9f, 0, true},
        {"attached map thing", 10.0f, 7, false},
    };
    for (const Case& c : cases)
    {
        ThingData data;
        data.mDef.mGrip = c.mGrip;
        data.mDef.mSpeechCapable = true;
        MapThing mapThing;
        mapThing.mDef.mAttachToID = c.mAttachToId;
        Thing thing;
        thing.Init(Vector2(1, 1), -1.0f, &data, &mapThing);
        EXPECT_EQ(thing.mPhysics != nullptr, c.mPhysics) << c.mName;
        // Speech depends on its own flag, so it is expected in every row, with physics or without.
        ASSERT_NE(thing.mSpeech, nullptr) << c.mName;
        EXPECT_TRUE(thing.HasComponentOfType(ThingComponentType::Speech)) << c.mName;
        thing.Dispose();
    }
}

TEST_F(ThingInitTest, MapAmbientOverridesOnlyWhenSet)
{
    Thing unset;
    // A negative ambient means not set, so the data's 0.5 stays. Zero further down is a valid
    // setting and replaces it.
    mMapThing.mDef.mAmbient = -1.0f;
    Spawn(unset, Vector2(5, 5), -1.0f, &mData, &mMapThing);
    EXPECT_EQ(unset.mBody->GetAmbient(), 0.5f);

    Thing overridden;
    mMapThing.mDef.mAmbient = 0.0f;
    Spawn(overridden, Vector2(5, 5), -1.0f, &mData, &mMapThing);
    EXPECT_EQ(overridden.mBody->GetAmbient(), 0.0f);
}

TEST_F(ThingInitTest, ReloadDataAppliesTheRecordsOnceHoweverOftenItRuns)
{
    // Gives the thing an interaction, so the test can tell whether a reload keeps it or builds
    // another.
    mData.mDef.mInteract = VEL_NEW(InteractData);
    mMapThing.mDef.mFlipHorizontal = true;
    mMapThing.mDef.mColor = Color(0xFF808080u);
    Thing thing;
    Spawn(thing, Vector2(100, 200), -1.0f, &mData, &mMapThing);
    Interact* const interact = thing.mInteract;
    ASSERT_NE(interact, nullptr);
    // Taken after the first full application. The reloads below must come back to exactly these
    // values.
    const float z = thing.mZLocation;
    const Color colour = thing.mBody->GetColor();
    const float scale = thing.mBody->GetScale();
    const float angle = thing.GetAngle();
    const uint8_t flips = thing.mBody->GetFlipFlags();
    const Rectangle bounds = thing.mBounds;

    // Repeated because the records are combined by adding and multiplying. A height that added its
    // offsets to itself would read 15 after two rounds and not 5.
    for (int i = 0; i < 2; ++i)
    {
        thing.ReloadData();
        thing.RefreshLocation();
    }
    EXPECT_EQ(thing.mZLocation, z);
    EXPECT_EQ(thing.mBody->GetColor(), colour);
    EXPECT_EQ(thing.mBody->GetScale(), scale);
    EXPECT_NEAR(thing.GetAngle(), angle, 1e-6f);
    EXPECT_EQ(thing.mBody->GetFlipFlags(), flips);
    EXPECT_EQ(thing.mBody->GetHsv().x, 0.25f);
    EXPECT_EQ(thing.mBounds, bounds);
    EXPECT_EQ(thing.mGroupNames.size(), 2u);
    // The same object must survive, since a rebuilt one would leave older pointers to it dangling.
    EXPECT_EQ(thing.mInteract, interact);
    // Each reload keeps the interaction queued for the useable grid.
    EXPECT_TRUE(UseableManager::IsDirty(&thing));

    // Changed data takes effect on the reload, still without compounding.
    mData.mDef.mOffsetZ = 10.0f;
    thing.ReloadData();
    // The new 10 plus the map thing's 1, with nothing left over from the earlier height of 5.
    EXPECT_EQ(thing.mZLocation, 11.0f);
}

TEST_F(ThingInitTest, InitOfAReusedThingStartsFromTheDefaults)
{
    mData.mDef.mInteract = VEL_NEW(InteractData);
    Thing thing;
    Spawn(thing, Vector2(100, 200), -1.0f, &mData, &mMapThing);
    // Neither record sets these two values, so only a return to the defaults can undo them.
    thing.mParallax = 3.0f;
    thing.mVisible = false;

    // Called on a thing that is still in use, without a Dispose in between. Everything from the
    // earlier records has to go, including the group names, which Dispose by itself keeps.
    thing.Init(Vector2(1, 2), -1.0f, nullptr, nullptr);
    EXPECT_EQ(thing.mId, -1);
    EXPECT_TRUE(thing.mGroupNames.empty());
    EXPECT_EQ(thing.mData, nullptr);
    EXPECT_EQ(thing.mMapThing, nullptr);
    EXPECT_EQ(thing.mBody, nullptr);
    EXPECT_TRUE(thing.mComponents.empty());
    EXPECT_EQ(thing.mInteract, nullptr);
    EXPECT_EQ(thing.mZLocation, 0.0f);
    EXPECT_EQ(thing.mParallax, 1.0f);
    EXPECT_TRUE(thing.mVisible);
    EXPECT_EQ(thing.mLocation, Vector2(1, 2));

    // Without records and geometry source the thing stands on a 2 by 2 square.
    thing.RefreshLocation();
    // The square is centred on (1, 2), so it starts one unit to the left of and above that point.
    EXPECT_EQ(thing.mBounds, Rectangle(0, 1, 2, 2));
}

TEST_F(ThingInitTest, HotLoadRebuildsTheGeometryAndCopiesTheModelShading)
{
    mData.mDef.mGrannyModel = HashGuid::Intern("CrateModel");
    mData.mDef.mGrannyMaskAlpha = 0.5f;
    Thing thing;
    {
        // No model module runs here: the model is reported missing, its shading is still the data's.
        test::AssertRecorder reports;
        Spawn(thing, Vector2(100, 200), -1.0f, &mData, nullptr);
        EXPECT_TRUE(reports.Saw("Unable to get model file for 'CrateModel'"));
    }
    EXPECT_EQ(thing.mGrannyModel.mMaskAlpha, 0.5f);
    // There is no map thing here, so the data's scale of 2 applies alone: 20 by 10 becomes 40 by
    // 20 about (100, 200).
    EXPECT_EQ(thing.mBounds, Rectangle(80, 190, 40, 20));

    mData.mDef.mSize = Vector2(10.0f, 10.0f);
    mData.mDef.mGrannyMaskAlpha = 0.75f;
    // The name given is that of the size, yet the mask alpha changed above is applied as well. The
    // new size of 10 by 10 doubles to 20 by 20.
    thing.HotLoad("Size");
    EXPECT_EQ(thing.mBounds, Rectangle(90, 190, 20, 20));
    EXPECT_EQ(thing.mGrannyModel.mMaskAlpha, 0.75f);
}

TEST_F(ThingInitTest, ManagersCreatePlainThingsThroughInit)
{
    ObstacleData crate(HashGuid::Intern("Props"));
    crate.mName = HashGuid::Intern("Crate");
    crate.mDef.mThing->mDef.mSize = Vector2(8, 6);
    // Filled in by the manager. Zero serves as no handle, and looking it up gives null.
    uint32_t parentHandle = 0;
    uint32_t childHandle = 0;
    ObstacleManager* obstacles = ObstacleManager::Instance();
    obstacles->CreateFromData(parentHandle, &crate, Vector2(50, 60), {HashGuid::Intern("Props")}, HashGuid(), false);
    // With an empty list, the single group name that follows becomes the only group. The record's
    // own Props does not appear on the child.
    obstacles->CreateFromData(childHandle, &crate, Vector2(70, 60), {}, HashGuid::Intern("Night"), false);
    Obstacle* parent = obstacles->GetObstacle(parentHandle);
    Obstacle* child = obstacles->GetObstacle(childHandle);
    ASSERT_NE(parent, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(ObstacleManager::Instance()->GetObstacle(parentHandle), parent);
    EXPECT_EQ(ObstacleManager::Instance()->GetObstacle(0), nullptr);
    EXPECT_EQ(parent->GetName(), HashGuid::Intern("Crate"));
    EXPECT_EQ(parent->mGroupNames, (std::vector<HashGuid>{HashGuid::Intern("Props")}));
    EXPECT_EQ(child->mGroupNames, (std::vector<HashGuid>{HashGuid::Intern("Night")}));
    // Centred on (50, 60): half of 8 and half of 6 are taken off.
    EXPECT_EQ(parent->mBounds, Rectangle(46, 57, 8, 6));
    // Children are kept by handle and not by pointer, and the child's refresh leaves the entry in
    // place.
    parent->AddChild(childHandle);
    child->Refresh();
    EXPECT_EQ(parent->mChildren, (std::vector<uint32_t>{childHandle}));

    // A unit without unit data is not made.
    EXPECT_EQ(UnitManager::CreateEnemyUnit(nullptr, Vector2(1, 1), &mMapThing, {}, HashGuid(), false, nullptr), nullptr);
    // The refused unit must not have left the map thing's id 42 behind in the lookup.
    EXPECT_EQ(UnitManager::GetUnit(mMapThing.mDef.mId), nullptr);
}

TEST_F(ThingInitTest, UnitsTakeALifeFromTheirDataAndAreFoundById)
{
    UnitData grunt(HashGuid::Intern("Enemies"));
    grunt.mName = HashGuid::Intern("Grunt");
    grunt.mDef.mLife->mInvulnerable = true;
    grunt.mDef.mLife->mArmorCoverage = 1.5f;
    // The map thing is what gives the unit its id, 42, used for the lookups below.
    Thing* created = UnitManager::CreateEnemyUnit(&grunt, Vector2(5, 5), &mMapThing, {}, HashGuid(), false, nullptr);
    ASSERT_NE(created, nullptr);
    ASSERT_NE(created->mLife, nullptr);
    EXPECT_EQ(created->mLife->GetData(), static_cast<Unit*>(created)->mUnitData->GetLifeData())
        << "the life reads the unit's own copy of its data";
    EXPECT_EQ(created->mLife->mArmorCoverage, 1.5f);
    // This comes from the flag in the life data; nothing in the test switches it on at the
    // component.
    EXPECT_TRUE(created->IsInvulnerable());
    EXPECT_EQ(UnitManager::GetUnit(42), created);
    // A thing set up without a map thing carries the id -1, so that value must not find a unit.
    EXPECT_EQ(UnitManager::GetUnit(-1), nullptr);
    EXPECT_EQ(UnitManager::GetUnit(43), nullptr);
    // The units go before their data.
    mUnits->Clear();
}

}  // namespace
}  // namespace vel
