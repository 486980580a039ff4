/*
 * Runs the script actions that move, parent, attach, activate and adjust things in a live test
 * world, then reads the changed state straight from the things. The fixture places three crates at
 * (100, 100), (200, 100) and (100, 400) and a destination at (1000, 1000) before each test.
 * Argument tables are built as Lua text with the ids spliced in, then passed to the action
 * directly or through its action type. Refused input is checked twice: an AssertRecorder that is
 * alive during the call must have seen the report, and the things must have kept their state.
 */
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/FlashComponent.h"
#include "Code/Things/Components/ShakeComponent.h"
#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/Script/ScriptActionPlacementFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace vel
{
namespace
{

using ScriptActionPlacementTest = test::CratesInAnLFixture;

// Covers the order in which the flags are consulted: UseCurrentLocation beats KeepRelativeOffsets,
// and with neither flag every mover lands on the destination plus the offset. Without a
// destination the offset itself is the target point, unless OnlyIfDestinationExits stops the move.
TEST_F(ScriptActionPlacementTest, TeleportPlacesThingsByItsFirstTrueFlag)
{
    struct TeleportCase
    {
        const char* mName;
        std::string mKeys;
        // The expected locations of the first two crates. They share the names of the fixture's
        // crate pointers, so test.mA is a point while plain mA is the crate.
        Vector2 mA;
        Vector2 mB;
    };
    // With relative offsets, crate a sits at (100 - 133.3, 100 - 200) = (-33.3, -100) from the
    // mean and so lands at (966.7, 900). Anchored on a, its own offset is zero and b keeps its
    // distance of 100 to the right, which gives (1100, 1000).
    const std::string destination = "DestinationId = " + IdOf(*mDestination);
    // The L's mean is (133.3, 200): its layout lands around the destination.
    const TeleportCase cases[] = {
        {"relative offsets", destination + ", KeepRelativeOffsets = true", Vector2(966.6667f, 900.0f),
         Vector2(1066.6667f, 900.0f)},
        {"anchored on a", destination + ", KeepRelativeOffsets = true, RelativeOffsetId = " + IdOf(*mA),
         Vector2(1000, 1000), Vector2(1100, 1000)},
        {"current location wins", destination + ", UseCurrentLocation = true, KeepRelativeOffsets = true, OffsetX = 5",
         Vector2(105, 100), Vector2(205, 100)},
        {"all on one point", destination + ", OffsetY = 10", Vector2(1000, 1010), Vector2(1000, 1010)},
        {"no destination", "OffsetX = 30, OffsetY = 40", Vector2(30, 40), Vector2(30, 40)},
        {"only if it exists", "OnlyIfDestinationExits = true, OffsetX = 30", Vector2(100, 100), Vector2(200, 100)},
    };
    for (const TeleportCase& test : cases)
    {
        // The cases share the crates, so each starts from the original L. The third crate is put
        // back too, although its location is never checked, because it counts in the mean that
        // places the other two.
        mA->Teleport(Vector2(100, 100));
        mB->Teleport(Vector2(200, 100));
        mC->Teleport(Vector2(100, 400));
        ScriptActionArgs args = Lua("{ " + Movers() + ", " + test.mKeys + " }");
        ScriptAction::Teleport(args);
        // The mean holds thirds, so the results are compared with a tolerance instead of exactly.
        EXPECT_NEAR(mA->GetLocation().x, test.mA.x, 0.01f) << test.mName;
        EXPECT_NEAR(mA->GetLocation().y, test.mA.y, 0.01f) << test.mName;
        EXPECT_NEAR(mB->GetLocation().x, test.mB.x, 0.01f) << test.mName;
        EXPECT_NEAR(mB->GetLocation().y, test.mB.y, 0.01f) << test.mName;
    }
}

TEST_F(ScriptActionPlacementTest, TeleportToAPointThatIsNotFiniteLeavesTheThingsWhereTheyAre)
{
    test::AssertRecorder asserts;
    // In Lua 0 / 0 gives NaN without raising an error, so the bad number reaches the action. With
    // no destination given, the offset is the target point.
    ScriptActionArgs args = Lua("{ " + Movers() + ", OffsetX = 0 / 0 }");
    ScriptAction::Teleport(args);
    EXPECT_EQ(mA->GetLocation(), Vector2(100, 100));
    EXPECT_EQ(mC->GetLocation(), Vector2(100, 400));
    EXPECT_TRUE(asserts.Saw("is not a finite point"));
}

// Each refused destination has its own report: none at all, more than one, and a unit where an
// obstacle is needed.
TEST_F(ScriptActionPlacementTest, AddChildNeedsExactlyOneObstacleDestination)
{
    Unit& walker = SpawnUnitNamed("Walker", Vector2(600, 600));
    struct AddChildCase
    {
        std::string mDestinations;
        const char* mReport;
    };
    const AddChildCase cases[] = {
        {"", "No addChild destination"},
        {"DestinationIds = { " + IdOf(*mDestination) + ", " + IdOf(*mC) + " }", "Too many addChild destination"},
        {"DestinationId = " + IdOf(walker), "Destination not an obstacle"},
    };
    for (const AddChildCase& test : cases)
    {
        // A new recorder for each case keeps the report of an earlier case from satisfying this
        // one.
        test::AssertRecorder asserts;
        ScriptActionArgs args = Lua("{ Id = " + IdOf(*mA) + ", " + test.mDestinations + " }");
        ScriptAction::AddChild(args);
        EXPECT_TRUE(asserts.Saw(test.mReport)) << test.mReport;
        // The link is stored on both sides, as the child's parent handle and the parent's list of
        // children, so a refusal must leave both untouched.
        EXPECT_EQ(mA->mParentHandle, Obstacle::kInvalidHandle) << test.mReport;
        EXPECT_TRUE(mDestination->mChildren.empty()) << test.mReport;
    }
}

TEST_F(ScriptActionPlacementTest, AddChildHangsObstaclesBelowTheDestinationButNeverInALoop)
{
    // Both crates go below the destination in one call. The loop checks that follow depend on this
    // link, since the first of them tries to put the destination below crate a.
    ScriptActionArgs add = Lua("{ Ids = { " + IdOf(*mA) + ", " + IdOf(*mB) + " }, DestinationId = " +
                               IdOf(*mDestination) + " }");
    ScriptAction::AddChild(add);
    EXPECT_EQ(mA->mParentHandle, mDestination->mHandle);
    EXPECT_EQ(mB->mParentHandle, mDestination->mHandle);
    EXPECT_EQ(mDestination->mChildren.size(), 2u);

    // The destination below its own child, or below itself, would close a loop.
    for (const Obstacle* parent : {mA, mDestination})
    {
        test::AssertRecorder asserts;
        ScriptActionArgs loop = Lua("{ Id = " + IdOf(*mDestination) + ", DestinationId = " + IdOf(*parent) + " }");
        ScriptAction::AddChild(loop);
        EXPECT_TRUE(asserts.Saw("its own ancestor"));
        EXPECT_EQ(mDestination->mParentHandle, Obstacle::kInvalidHandle);
    }

    // Moving a child to another parent takes it off the first parent's list.
    ScriptActionArgs move = Lua("{ Id = " + IdOf(*mA) + ", DestinationId = " + IdOf(*mC) + " }");
    ScriptAction::AddChild(move);
    EXPECT_EQ(mA->mParentHandle, mC->mHandle);
    // Comparing the whole list shows that a is gone and that b, which was not moved, kept its
    // place.
    EXPECT_EQ(mDestination->mChildren, std::vector<uint32_t>{mB->mHandle});
}

// Attaching again to the same parent only replaces the offset, while attaching to another parent
// also removes the thing from the first parent's list.
TEST_F(ScriptActionPlacementTest, AttachMovesTheOffsetOfAnAttachedThingAndReattachesToAnother)
{
    Unit& walker = SpawnUnitNamed("Walker", Vector2(600, 600));
    const std::string thing = "Id = " + IdOf(walker);
    // OffsetY is left out and counts as 0, so the walker moves from (600, 600) to (1000 + 10, 1000
    // + 0).
    ScriptActionArgs attach = Lua("{ " + thing + ", DestinationId = " + IdOf(*mDestination) + ", OffsetX = 10, OffsetZ = 4 }");
    ScriptAction::Attach(attach);
    ASSERT_EQ(walker.mParent.Get(), mDestination);
    EXPECT_EQ(walker.GetLocation(), Vector2(1010, 1000));
    EXPECT_EQ(walker.mAttachOffsetZ, 4.0f);

    // Doubling the parent's scale makes DynamicScaleOffset visible: the OffsetY of 5 below is
    // stored as 5 * 2 = 10. The old OffsetX of 10 does not survive, because the second call leaves
    // it out.
    mDestination->EnsureBody()->SetScale(2.0f);
    ScriptActionArgs offset = Lua("{ " + thing + ", DestinationId = " + IdOf(*mDestination) +
                                  ", OffsetY = 5, DynamicScaleOffset = true }");
    ScriptAction::Attach(offset);
    EXPECT_EQ(walker.mParent.Get(), mDestination);
    EXPECT_EQ(walker.mAttachOffset, Vector2(0, 10));
    // Exactly one entry: the second attach to the same parent must not list the walker twice.
    EXPECT_EQ(mDestination->mChildIds, std::vector<int32_t>{walker.mId});

    ScriptActionArgs other = Lua("{ " + thing + ", DestinationId = " + IdOf(*mA) + " }");
    ScriptAction::Attach(other);
    EXPECT_EQ(walker.mParent.Get(), mA);
    EXPECT_TRUE(mDestination->mChildIds.empty());
}

TEST_F(ScriptActionPlacementTest, AttachRefusesALoopOfParentsAndReportsListLookups)
{
    ScriptActionArgs first = Lua("{ Id = " + IdOf(*mA) + ", DestinationId = " + IdOf(*mB) + " }");
    ScriptAction::Attach(first);
    ASSERT_EQ(mA->mParent.Get(), mB);
    // With a attached to b, the first round tries b below a, which would close a loop of two, and
    // the second tries a below itself.
    for (const Obstacle* thing : {mB, mA})
    {
        test::AssertRecorder asserts;
        ScriptActionArgs loop = Lua("{ Id = " + IdOf(*thing) + ", DestinationId = " + IdOf(*mA) + " }");
        ScriptAction::Attach(loop);
        EXPECT_TRUE(asserts.Saw("its own parent"));
    }
    EXPECT_EQ(mB->mParent.Get(), nullptr);
    // The first attach had no offset and put a on b's location. The refused calls leave it there.
    EXPECT_EQ(mA->GetLocation(), Vector2(200, 100));
    {
        test::AssertRecorder asserts;
        // A single offset that is not finite refuses the whole call, so neither the location nor
        // the stored Z offset changes.
        ScriptActionArgs nan = Lua("{ Id = " + IdOf(*mA) + ", DestinationId = " + IdOf(*mB) + ", OffsetZ = 0 / 0 }");
        ScriptAction::Attach(nan);
        EXPECT_TRUE(asserts.Saw("Attach offset of"));
        EXPECT_EQ(mA->GetLocation(), Vector2(200, 100));
        EXPECT_EQ(mA->mAttachOffsetZ, 0.0f);
    }

    test::AssertRecorder asserts;
    // Attach takes its thing by Id. A list is refused even when it holds a single id.
    ScriptActionArgs lists = Lua("{ Ids = { " + IdOf(*mC) + " }, DestinationId = " + IdOf(*mB) + " }");
    ScriptAction::Attach(lists);
    EXPECT_TRUE(asserts.Saw("Unsupported Attach lookups"));
    EXPECT_EQ(mC->mParent.Get(), nullptr);
}

// Id and Name add up in one call: 501 is picked by its id and 503 by its group, while 502 matches
// neither and stays pending.
TEST_F(ScriptActionPlacementTest, ActivateCreatesPendingMapThingsByIdOrGroup)
{
    mWorld->GetGroupManager()->GetOrCreateGroup(HashGuid("Gate"));
    // The fixture's map things outlive the world's exit.
    std::vector<MapThing*> placed;
    for (int32_t id : {501, 502, 503})
    {
        // The locations are 50 pixels apart (x = 25050, 25100, 25150), so the 32 pixel crates do
        // not overlap. Pointers to these elements are kept while more are added, so mUnitMapThings
        // must keep its elements in place as it grows.
        MapThing& mapThing = mUnitMapThings.emplace_back(GameDataType::Obstacle, HashGuid("Crate"), Vector2(50.0f * id, 700),
                                                 id == 503 ? HashGuid("Gate") : kGroup, id);
        mWorld->GetInactiveMapThings()[id] = &mapThing;
        placed.push_back(&mapThing);
    }
    ScriptActionArgs args = Lua("{ Id = 501, Name = 'Gate', TriggerOnSpawn = false }");
    ScriptAction::Activate(args);
    EXPECT_NE(mWorld->GetThing(501), nullptr);
    EXPECT_EQ(mWorld->GetThing(502), nullptr);
    EXPECT_NE(mWorld->GetThing(503), nullptr);
    // A created thing leaves the pending list, so only 502 remains there.
    EXPECT_EQ(mWorld->GetInactiveMapThings().size(), 1u);
    EXPECT_EQ(mWorld->GetInactiveMapThing(502), placed[1]);
}

TEST_F(ScriptActionPlacementTest, TheThinActionsReachTheThingOfIdOrEachOfIds)
{
    Unit& walker = SpawnUnitNamed("Walker", Vector2(600, 600));
    struct ThinCase
    {
        ScriptActionType mAction;
        const char* mKeys;
        // Tells whether the action has reached a thing. Each case looks at a different piece of
        // state, so marks left by earlier cases do not matter.
        std::function<bool(Thing&)> mDone;
    };
    const ThinCase cases[] = {
        {ScriptActionType::Flash, "Speed = 2", [](Thing& thing) { return thing.mFlash != nullptr; }},
        {ScriptActionType::Shake, "Speed = 2, Distance = 3, Duration = 1",
         [](Thing& thing) { return thing.mShake != nullptr; }},
        {ScriptActionType::FlipHorizontal, "",
         [](Thing& thing) { return thing.mBody != nullptr && thing.mBody->IsFlippedHorizontally(); }},
        {ScriptActionType::FlipVertical, "",
         [](Thing& thing) { return thing.mBody != nullptr && thing.mBody->IsFlippedVertically(); }},
        {ScriptActionType::AdjustZLocation, "Distance = 20", [](Thing& thing) { return thing.GetZLocation() == 20.0f; }},
        {ScriptActionType::SetAngle, "Angle = 90",
         [](Thing& thing) { return std::fabs(thing.GetAngle() - 1.5707964f) < 1e-5f; }},
        {ScriptActionType::SetParallax, "Parallax = 0.5", [](Thing& thing) { return thing.mParallax == 0.5f; }},
    };
    for (const ThinCase& test : cases)
    {
        const char* name = ScriptAction::GetName(test.mAction);
        ScriptActionArgs one = Lua("{ Id = " + IdOf(*mA) + ", Ids = { " + IdOf(*mB) + " }, " + test.mKeys + " }");
        ScriptAction::RunNoResult(test.mAction, one);
        EXPECT_TRUE(test.mDone(*mA)) << name;
        // This also proves that b was unmarked before the second call, so the success checked
        // below comes from Ids.
        EXPECT_FALSE(test.mDone(*mB)) << name << ": Id wins over Ids";
        ScriptActionArgs each = Lua("{ Ids = { " + IdOf(*mB) + ", " + IdOf(*mC) + " }, " + test.mKeys + " }");
        ScriptAction::RunNoResult(test.mAction, each);
        EXPECT_TRUE(test.mDone(*mB)) << name;
        EXPECT_TRUE(test.mDone(*mC)) << name;
    }
    // SetGoalAngle takes degrees and stores radians: 180 becomes pi.
    ScriptActionArgs goal = Lua("{ Id = " + IdOf(walker) + ", Angle = 180 }");
    ScriptAction::SetGoalAngle(goal);
    EXPECT_NEAR(walker.mGoalAngle, 3.1415927f, 1e-5f);
}

TEST_F(ScriptActionPlacementTest, SetAngleTurnsTheNamedProjectileByTheRawAngle)
{
    Unit& turret = SpawnUnitNamed("Turret", Vector2(900, 900));
    ScriptActionArgs fire = Lua("{ Id = " + IdOf(turret) + ", Name = 'Bullet', Angle = 0 }");
    // The action returns the new projectile's id as a number, hence the cast back to an integer
    // for the lookup.
    const float id = ScriptAction::RunNumber(ScriptActionType::CreateProjectileFromUnit, fire);
    Projectile* projectile = ProjectileManager::GetProjectile(static_cast<int32_t>(id));
    ASSERT_NE(projectile, nullptr);
    // One call turns both targets with different units: the projectile gets 1.5 radians, the crate
    // 1.5 degrees, which is about 0.026 radians.
    ScriptActionArgs turn = Lua("{ ProjectileId = " + std::to_string(projectile->mId) + ", Angle = 1.5, Id = " +
                                IdOf(*mA) + " }");
    ScriptAction::SetAngle(turn);
    EXPECT_NEAR(projectile->GetAngle(), 1.5f, 1e-5f) << "radians as given";
    EXPECT_NEAR(mA->GetAngle(), 1.5f * 0.017453292f, 1e-5f) << "the thing takes degrees";
}

TEST_F(ScriptActionPlacementTest, SetParallaxSetsOrAddsToTheParallaxOfTheGroupsAnimations)
{
    AddAnimationData("Glow");
    AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    Animation* inGroup = animations->CreateAnimationAtLocation(HashGuid("Glow"), Vector2(10, 10));
    Animation* elsewhere = animations->CreateAnimationAtLocation(HashGuid("Glow"), Vector2(20, 20));
    ASSERT_NE(inGroup, nullptr);
    ASSERT_NE(elsewhere, nullptr);
    inGroup->mGroup = kGroup;
    // The animation carries this group id, but no such group is created in the world, so the name
    // leads nowhere.
    elsewhere->mGroup = HashGuid("Elsewhere");
    inGroup->SetParallax(1.0f);
    elsewhere->SetParallax(1.0f);

    test::AssertRecorder asserts;
    // The list is reported as unsupported, yet its first name still takes effect: 1.0 + 0.25 =
    // 1.25.
    ScriptActionArgs add = Lua("{ Names = { 'Things', 'Elsewhere' }, Parallax = 0.25, Additive = true }");
    ScriptAction::SetParallax(add);
    EXPECT_EQ(inGroup->GetParallax(), 1.25f);
    EXPECT_EQ(elsewhere->GetParallax(), 1.0f) << "no group of that name";
    EXPECT_TRUE(asserts.Saw("Names not supported by ScriptAction::SetParallax"));
    // Without Additive the value replaces the current one, so 1.25 becomes 0.5 and not 1.75.
    ScriptActionArgs set = Lua("{ Name = 'Things', Parallax = 0.5 }");
    ScriptAction::SetParallax(set);
    EXPECT_EQ(inGroup->GetParallax(), 0.5f);
}

}  // namespace
}  // namespace vel
