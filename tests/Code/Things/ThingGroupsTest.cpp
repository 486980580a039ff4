/*
 * Checks the answers a thing gives about its groups, its shadows and light, its combat state and
 * its reflection. The tests share one live obstacle from the fixture and change its fields,
 * records and components between questions. Many answers are layered: a map thing's override comes
 * before the thing's data, a global option or death can veto both, and an animation can add to
 * what the life component says. Group changes also have a side effect, a queued re-file in the
 * draw grid, which the fixture reads and resets between steps.
 */
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingTestSupport.h"
#include "Support/AssertRecorder.h"
#include "Platform/Os/Memory.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Gives every test a live obstacle with id 5 and the name Barrel but no groups, no records and no
// life. Tests that need those attach them themselves.
class ThingGroupsTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        MakeLive(mThing, 5);
        mThing.mName = HashGuid("Barrel");
    }
    void TearDown() override
    {
        // The option is static, so a value changed by one test would otherwise carry over into the
        // next.
        ConfigOptions::LightAndShadowEffect = mSavedShadows;
        DrawGridManager::Shutdown();
        ThingFixture::TearDown();
    }

    // True when the thing was queued for a re-file in the draw grid since the last call.
    bool TakeQueuedRefile(Thing& thing)
    {
        const ThingHandle handle(&thing);
        const bool queued = DrawGridManager::IsRemovalPending(handle);
        // Resets the pending state, so each call reports on the steps since the previous one and
        // not on the whole test.
        DrawGridManager::Remove(handle);
        return queued;
    }

    Obstacle mThing;
    // Read when the fixture object is built, before a test body can change the option.
    bool mSavedShadows = ConfigOptions::LightAndShadowEffect;
};

TEST_F(ThingGroupsTest, TheFirstGroupIsTheDrawGroupAndMovingToTheFrontRefiles)
{
    mThing.EnsureText();  // something to draw: the draw grid files it
    const HashGuid a("A");
    const HashGuid b("B");
    // With no groups, the thing's name answers for both the first and the last group.
    EXPECT_EQ(mThing.GetGroup(), HashGuid("Barrel"));
    EXPECT_EQ(mThing.GetLastGroup(), HashGuid("Barrel"));

    mThing.AddToGroup(a, false);
    // The draw group changed from the name Barrel to A. Adding B behind it leaves A in front, so
    // the next step queues nothing.
    EXPECT_TRUE(TakeQueuedRefile(mThing));
    mThing.AddToGroup(b, false);
    EXPECT_EQ(mThing.mGroupNames, (std::vector<HashGuid>{a, b}));
    EXPECT_FALSE(TakeQueuedRefile(mThing));

    // Fills the cached debug name, so that the check for an empty one below has something to
    // detect.
    mThing.GetDebugName();
    mThing.AddToGroup(a, false);  // present: only the debug name is forgotten
    EXPECT_TRUE(mThing.mDebugName.empty());
    EXPECT_FALSE(TakeQueuedRefile(mThing));

    mThing.AddToGroup(b, true);
    // B moves from the back to the front and is not entered a second time.
    EXPECT_EQ(mThing.mGroupNames, (std::vector<HashGuid>{b, a}));
    EXPECT_EQ(mThing.GetGroup(), b);
    EXPECT_EQ(mThing.GetLastGroup(), a);
    EXPECT_TRUE(TakeQueuedRefile(mThing));

    mThing.RemoveFromGroup(b);
    EXPECT_EQ(mThing.GetGroup(), a);
    EXPECT_TRUE(TakeQueuedRefile(mThing));

    // Replaces the whole list, which is why A no longer matches below.
    mThing.SetGroups({HashGuid("X"), HashGuid("Y")});
    EXPECT_EQ(mThing.GetGroup(), HashGuid("X"));
    EXPECT_TRUE(mThing.IsInGroup(HashGuid("Y")));
    EXPECT_TRUE(mThing.IsInGroupNamed("Y"));
    EXPECT_FALSE(mThing.IsInGroupNamed("A"));
    EXPECT_TRUE(mThing.IsInAnyGroup({a, HashGuid("Y")}));
    EXPECT_FALSE(mThing.IsInAnyGroup({a, b}));
}

TEST_F(ThingGroupsTest, AnEmptyGroupNameIsReportedAndStored)
{
    // Must exist before the call so it catches the report. Reporting does not stop the empty name
    // from being stored.
    test::AssertRecorder asserts;
    mThing.AddToGroup(HashGuid(), false);
    EXPECT_TRUE(asserts.Saw("invalid group"));
    EXPECT_EQ(mThing.mGroupNames, (std::vector<HashGuid>{HashGuid()}));
}

TEST_F(ThingGroupsTest, ProjectilesAreNotRefiled)
{
    // Visible and of no filed kind: a queue call would be reported.
    Thing projectile(0x211);
    MakeLive(projectile, 6);
    // Gives the projectile something to draw, so the missing re-file comes from its kind and not
    // from being empty.
    projectile.EnsureText();
    projectile.AddToGroup(HashGuid("A"), true);
    projectile.RemoveFromGroup(HashGuid("A"));
    EXPECT_FALSE(TakeQueuedRefile(projectile));
}

TEST_F(ThingGroupsTest, MapThingOverridesDecideOverTheData)
{
    // Has to be on for the cases below, since the option switched off beats even an override of
    // True.
    ConfigOptions::LightAndShadowEffect = true;
    ThingData data;
    data.mDef.mCreatesShadows = true;
    data.mDef.mDrawVfxOnTop = true;
    MapThing mapThing;
    // The qualified name picks the field of the Thing base class.
    mThing.Thing::mData = &data;
    mThing.mMapThing = &mapThing;

    struct Case
    {
        OverrideBool mOverride;
        bool mExpected;
    };
    // Undefined falls through to the data, which says true. The value 7 is none of the other three
    // and comes out as false, so an unexpected value does not fall back to the data.
    for (const Case& c : {Case{OverrideBool::Undefined, true}, Case{OverrideBool::False, false},
                          Case{OverrideBool::True, true}, Case{static_cast<OverrideBool>(7), false}})
    {
        mapThing.mDef.mCreatesShadows = c.mOverride;
        mapThing.mDef.mDrawVfxOnTop = c.mOverride;
        EXPECT_EQ(mThing.CreatesShadows(), c.mExpected) << static_cast<int>(c.mOverride);
        EXPECT_EQ(mThing.DrawVfxOnTop(), c.mExpected) << static_cast<int>(c.mOverride);
    }
    // The data leaves this one alone, so the override by itself turns it on.
    mapThing.mDef.mUseBoundsForSortDrawArea = OverrideBool::True;
    EXPECT_TRUE(mThing.UsesBoundsForSortDrawArea());

    mapThing.mDef.mCreatesShadows = OverrideBool::True;
    ConfigOptions::LightAndShadowEffect = false;
    EXPECT_FALSE(mThing.CreatesShadows());

    EXPECT_FALSE(mThing.CausesOcclusion());
    mapThing.mDef.mCausesOcclusion = true;
    EXPECT_TRUE(mThing.CausesOcclusion());

    // Covers the case without any record. It also drops the pointers to two locals, which end
    // before the fixture's thing does.
    mThing.Thing::mData = nullptr;
    mThing.mMapThing = nullptr;
    EXPECT_FALSE(mThing.DrawVfxOnTop());
    EXPECT_FALSE(mThing.UsesBoundsForSortDrawArea());
}

TEST_F(ThingGroupsTest, OnlyAThingOnTheGroundStopsLight)
{
    ThingData data;
    data.mDef.mStopsLight = true;
    MapThing mapThing;
    EXPECT_TRUE(mThing.StopsLight(&data, nullptr));
    EXPECT_TRUE(mThing.StopsLight(&data, &mapThing));
    mapThing.mDef.mStopsLight = OverrideBool::False;
    EXPECT_FALSE(mThing.StopsLight(&data, &mapThing));
    mapThing.mDef.mStopsLight = OverrideBool::True;
    // An override of True is enough even without data.
    EXPECT_TRUE(mThing.StopsLight(nullptr, &mapThing));

    // Any height above the ground counts, however small.
    mThing.mZLocation = 0.001f;
    EXPECT_FALSE(mThing.StopsLight(&data, nullptr));
    mThing.mZLocation = 0.0f;

    MapThing attached;
    attached.mDef.mAttachToID = 3;
    // The attachment is read from the thing's own map thing, not from the argument, which is null
    // here.
    mThing.mMapThing = &attached;
    EXPECT_FALSE(mThing.StopsLight(&data, nullptr));
    mThing.mMapThing = nullptr;

    // The occluder follows the answer.
    mThing.InitLightOccluder(&data, nullptr);
    ASSERT_NE(mThing.mLightOccluder, nullptr);
    EXPECT_EQ(mThing.mComponents.size(), 1u);
    mThing.mZLocation = 5.0f;
    // A repeated call re-evaluates the answer: at height 5 the occluder made before is removed,
    // from the field and from the component list.
    mThing.InitLightOccluder(&data, nullptr);
    EXPECT_EQ(mThing.mLightOccluder, nullptr);
    EXPECT_TRUE(mThing.mComponents.empty());
}

TEST_F(ThingGroupsTest, CombatQueriesMixTheMainAnimationAndTheLifeComponent)
{
    // With neither a life nor an animation, each of these questions answers false.
    EXPECT_FALSE(mThing.IsInvulnerable());
    EXPECT_FALSE(mThing.IsTargetable());
    EXPECT_FALSE(mThing.GetLifeFlag());

    LifeData lifeData;
    lifeData.mHomingEligible = true;
    mThing.mLife = VEL_NEW(LifeComponent, &mThing);
    mThing.mLife->Init(&lifeData);
    EXPECT_TRUE(mThing.IsTargetable());
    EXPECT_TRUE(mThing.GetLifeFlag());

    mThing.mLife->SetInvulnerable();
    EXPECT_TRUE(mThing.IsInvulnerable());
    EXPECT_TRUE(mThing.IsTemporarilyInvulnerable());
    // Temporary means invulnerable without the data saying so. The component reads the record
    // live, so this change takes effect without another Init.
    lifeData.mInvulnerable = true;
    EXPECT_FALSE(mThing.IsTemporarilyInvulnerable());
    mThing.mLife->ClearInvulnerable();

    AnimationData animationData;
    test::TestAnimation animation(HashGuid("Roll"), Vector2());
    animation.pData = &animationData;
    mThing.mAnimation = &animation;
    animationData.mDef.mOwnerInvulnerable = true;
    animationData.mDef.mOwnerUntargetable = true;
    animationData.mDef.mOwnerImmobile = true;
    EXPECT_TRUE(mThing.IsInvulnerable());
    // The life is still eligible for homing, but the animation's flag wins.
    EXPECT_FALSE(mThing.IsTargetable());
    EXPECT_TRUE(mThing.AreForcesBlocked());
    // The animation is a local, so the thing must let go of it before the test ends.
    mThing.mAnimation = nullptr;

    mThing.mDead = true;
    // The animation is gone and the life is still eligible, so death alone makes this false.
    EXPECT_FALSE(mThing.IsTargetable());
}

TEST_F(ThingGroupsTest, ReflectionCoversHalfTheArmourArcEachSide)
{
    LifeData lifeData;
    lifeData.mReflectionChance = 1.0f;
    lifeData.mReflection = 1.0f;
    // Half a turn of coverage gives a quarter turn, 90 degrees, to each side of the facing. The
    // source at (100, 60) is about 31 degrees off and reflects, while (-10, 100) is about 96
    // degrees off and just misses.
    lifeData.mArmorCoverage = 3.1415927f;
    mThing.mLife = VEL_NEW(LifeComponent, &mThing);
    mThing.mLife->Init(&lifeData);
    mThing.EnsureBody()->SetAngle(0.0f);

    struct Case
    {
        Vector2 mSource;
        bool mReflects;
    };
    for (const Case& c : {Case{{100.0f, 0.0f}, true}, Case{{100.0f, 60.0f}, true}, Case{{100.0f, -60.0f}, true},
                          Case{{-100.0f, 0.0f}, false}, Case{{-10.0f, 100.0f}, false}})
    {
        Thing source;
        source.mLocation = c.mSource;
        EXPECT_EQ(mThing.ShouldReflect(0.0f, &source), c.mReflects) << c.mSource.x << "," << c.mSource.y;
    }

    // Changes the component's own value. The source straight ahead would reflect otherwise, so the
    // zero alone decides.
    mThing.mLife->mReflection = 0.0f;
    Thing ahead;
    ahead.mLocation = Vector2(100.0f, 0.0f);
    EXPECT_FALSE(mThing.ShouldReflect(0.0f, &ahead));
}

}  // namespace
}  // namespace vel
