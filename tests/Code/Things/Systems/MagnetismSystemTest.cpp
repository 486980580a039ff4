/*
 * Checks how a magnet picks a unit, how far that unit reaches and how fast the magnet drifts to
 * it. UpdateThing takes the active unit of the player, asks the magnet's component whether it can
 * be attracted, and moves it. The component remembers its target by id, so units must be
 * registered in the global lists for it to be found. The last test leaves the system aside and
 * covers a vacuum capturing the same magnet.
 */
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/MagnetismComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Components/VacuumComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Systems/MagnetismSystem.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/Things/Units/UnitManagerState.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vel
{
namespace
{

// A magnet at (0, 0) drawn by units of magnetism radius 200; the first player steers mHero.
class MagnetismSystemTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        test::ThingFixture::SetUp();
        mObstacleData.mDef.mMagnetism = 1.0f;
        mHero.mUnitData->mDef.mMagnetism = 200.0f;
        mHero.mUnitData->mDef.mMagnetismFx = AddAnimationRecord("MagnetPull").mName;
        MakeLive(mMagnet, 1);
        mMagnet.mData = mObstacleData;
        mMagnet.mMagnetism = VEL_NEW(MagnetismComponent, &mMagnet);
        mMagnet.AddComponent(mMagnet.mMagnetism);
        int32_t id = 10;
        for (Unit* unit : {&mHero, &mOtherUnit})
        {
            MakeLive(*unit, id++);
            // Gives the second unit the hero's radius and effect. For the hero itself, the first
            // in the loop, this copies its data onto itself.
            unit->mUnitData->CopyFrom(*mHero.mUnitData);
            UNITS.push_back(unit);
            // A target is looked up by id, so an unregistered unit would count as gone.
            ALL_UNITS[unit->mId] = unit;
        }
        PlayerManager::Instance().AddPlayer(0)->mActiveUnit = &mHero;
    }

    // The player and the global lists hold plain pointers to the units, so they are emptied before
    // the units are destroyed. The units in turn go before the base fixture's teardown.
    void TearDown() override
    {
        PlayerManager::Instance().ShutDown();
        std::erase_if(UNITS, [this](const Unit* unit) { return unit == &mHero || unit == &mOtherUnit; });
        ALL_UNITS.clear();
        mOwned.reset();
        test::ThingFixture::TearDown();
    }

    MagnetismComponent& Magnetism() { return *mMagnet.mMagnetism; }

    ObstacleData mObstacleData;
    struct Things
    {
        Obstacle mMagnet;
        Unit mHero;
        Unit mOtherUnit;
    };
    // Declared ahead of the references below, which bind through it: members are initialised in
    // the order of declaration. Holding the things on the heap lets TearDown destroy them early;
    // after that the references must not be used.
    std::unique_ptr<Things> mOwned = std::make_unique<Things>();
    Obstacle& mMagnet = mOwned->mMagnet;
    Unit& mHero = mOwned->mHero;
    Unit& mOtherUnit = mOwned->mOtherUnit;
    MagnetismSystem mSystem;
};

TEST_F(MagnetismSystemTest, MagnetsDriftFasterWhenNearAndLandOnTheUnit)
{
    EXPECT_EQ(Magnetism().mMaxHeight, 20.0f);
    mHero.SetLocation(Vector2(100.0f, 0.0f));
    // At distance 100 and radius 200 the ratio is 10000 / 40000 = 0.25. Smoothstep of 0.75 is 3 ×
    // 0.5625 - 2 × 0.421875 = 0.84375, and 0.1 seconds at the resulting speed gives 60.23 pixels.
    EXPECT_TRUE(mSystem.UpdateThing(&mMagnet, 0.1f));
    // d²/r² = 0.25: speed 75 + 625 × smoothstep(0.75) = 602.34375.
    EXPECT_NEAR(mMagnet.GetLocation().x, 60.234375f, 1e-3f);
    EXPECT_EQ(mMagnet.GetLocation().y, 0.0f);
    EXPECT_EQ(Magnetism().mTargetId, 10);
    const AnimationManager& world = *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    ASSERT_EQ(world.GetAnimationCount(), 1u);
    EXPECT_EQ(world.GetAnimations().front()->mName, HashGuid::Intern("MagnetPull"));

    // Within one step of the unit the magnet lands on its location exactly; the effect plays only
    // for a new target.
    EXPECT_TRUE(mSystem.UpdateThing(&mMagnet, 0.1f));
    EXPECT_EQ(mMagnet.GetLocation(), Vector2(100.0f, 0.0f));
    EXPECT_EQ(world.GetAnimationCount(), 1u);
}

TEST_F(MagnetismSystemTest, MagnetsStayOutsideTheirRangeOrHeightBand)
{
    struct Case
    {
        const char* name;
        Vector2 unitLocation;
        float magnetZ;
        float radius;
    };
    // Each case breaks one condition and keeps the others valid. The magnet never moves, so all of
    // them start from the origin.
    const Case cases[] = {
        {"out of range", Vector2(300.0f, 0.0f), 0.0f, 200.0f},
        {"above the band", Vector2(100.0f, 0.0f), 30.0f, 200.0f},
        {"below the band", Vector2(100.0f, 0.0f), -11.0f, 200.0f},
        {"a unit without magnetism", Vector2(100.0f, 0.0f), 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        mHero.SetLocation(c.unitLocation);
        mMagnet.SetZLocation(c.magnetZ);
        mHero.mUnitData->mDef.mMagnetism = c.radius;
        EXPECT_FALSE(Magnetism().CanAttract(&mHero)) << c.name;
        // True means the system keeps the magnet, not that it moved.
        EXPECT_TRUE(mSystem.UpdateThing(&mMagnet, 0.1f)) << c.name;
        EXPECT_EQ(mMagnet.GetLocation(), Vector2()) << c.name;
    }

    // Without a player unit the system keeps the magnet and leaves it alone.
    PlayerManager::Instance().ShutDown();
    // The last case left the radius at zero. Height, radius and location are made valid again, so
    // that only the missing player can hold the magnet still.
    mMagnet.SetZLocation(0.0f);
    mHero.mUnitData->mDef.mMagnetism = 200.0f;
    mHero.SetLocation(Vector2(100.0f, 0.0f));
    EXPECT_TRUE(mSystem.UpdateThing(&mMagnet, 0.1f));
    EXPECT_EQ(mMagnet.GetLocation(), Vector2());
}

TEST_F(MagnetismSystemTest, AnEquallyNearCandidateTakesTheTargetOver)
{
    // Both units stand 100 away, and a tie goes to the candidate. At 101 the hero is farther than
    // the current target and is refused.
    mHero.SetLocation(Vector2(100.0f, 0.0f));
    mOtherUnit.SetLocation(Vector2(0.0f, 100.0f));
    Magnetism().SetTarget(&mOtherUnit);
    EXPECT_TRUE(Magnetism().CanAttract(&mHero));
    mHero.SetLocation(Vector2(101.0f, 0.0f));
    EXPECT_FALSE(Magnetism().CanAttract(&mHero));

    // A target that is gone is no target.
    std::erase(UNITS, &mOtherUnit);
    ALL_UNITS.erase(mOtherUnit.mId);
    EXPECT_EQ(Magnetism().GetTarget(), nullptr);
    EXPECT_EQ(Magnetism().GetTargetLocation(), Vector2());
    EXPECT_TRUE(Magnetism().CanAttract(&mHero));
}

TEST_F(MagnetismSystemTest, BlockedMagnetismWidensTheRangeBeyondItsDistances)
{
    mMagnet.mData.mDef.mMagnetismWhileBlocked = 2.0f;
    mMagnet.mData.mDef.mMagnetismWhileBlockedDistanceMin = 100.0f;
    mMagnet.mData.mDef.mMagnetismWhileBlockedDistance = 2000.0f;
    struct Case
    {
        float distance;
        float range;
    };
    // Nearer than the minimum, or free to move and within the distance: Magnetism; farther than
    // the distance: MagnetismWhileBlocked.
    const Case cases[] = {{50.0f, 200.0f}, {150.0f, 200.0f}, {2500.0f, 400.0f}};
    for (const Case& c : cases)
    {
        mHero.SetLocation(Vector2(c.distance, 0.0f));
        EXPECT_EQ(Magnetism().GetRange(&mHero), c.range) << c.distance;
    }
}

TEST_F(MagnetismSystemTest, AMagnetThatIsNotAnObstacleNeverMoves)
{
    Thing plain;
    MakeLive(plain, 3);
    MagnetismComponent magnetism(&plain);
    test::AssertRecorder asserts;
    // The component reports an assertion and answers with a range of zero, so no unit can draw
    // such a thing.
    EXPECT_EQ(magnetism.GetRange(&mHero), 0.0f);
    EXPECT_TRUE(asserts.Saw("false"));
}

TEST_F(MagnetismSystemTest, AUnitsVacuumCaptureAdvancesItsStatus)
{
    mHero.mVacuum = VEL_NEW(VacuumComponent, &mHero);
    mHero.AddComponent(mHero.mVacuum);
    ThingData movable;
    movable.mDef.mGrip = 100.0f;
    // Obstacle has an mData of its own that hides this one, hence the qualified name. It is set
    // before EnsurePhysics, so the grip is in place by then.
    mMagnet.Thing::mData = &movable;
    mMagnet.EnsurePhysics();
    mHero.mStatus.DisableMove(1.0f, false);
    mHero.mVacuum->AddTarget(&mMagnet);
    ASSERT_EQ(mHero.mVacuum->mTargets.size(), 1u);
    // No update is called here: adding the target alone takes 0.02 seconds off the one-second
    // block.
    EXPECT_FLOAT_EQ(mHero.mStatus.mMoveDisableTime, 0.98f) << "the capture advances the status by its step";
    EXPECT_EQ(mHero.mVacuum->mActiveTime, VacuumComponent::kCaptureActiveTime);
    // Ends the capture while the magnet and its local data still exist.
    mHero.mVacuum->Reset();
}

}  // namespace
}  // namespace vel
