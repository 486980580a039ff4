/*
 * Checks the actions that create units, obstacles and projectiles from a Lua table, and the two
 * that give an existing thing new data in place. Spawn turns an action name and a table into a
 * call that answers the new id, or -1 when nothing was made; ThingOf and Fire turn that id back
 * into an object to inspect. Tests add their own things to the fixture's world around a fixed
 * crate and turret. Reports are caught by a recorder that has to exist before the call it watches.
 */
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"

#include "Code/Script/ScriptActionPlacementFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vel
{
namespace
{

// A crate to spawn at, a turret to fire from and a lob projectile record ("Mortar") beside the
// weapon tests' "Bullet".
class ScriptActionSpawningTest : public test::ScriptActionWorldFixture
{
protected:
    void SetUp() override
    {
        test::ScriptActionWorldFixture::SetUp();
        ProjectileData* mortar = VEL_NEW(ProjectileData);
        mortar->mName = HashGuid("Mortar");
        mortar->mDef.mType = ProjectileType::LOB;
        mortar->mDef.mSpeed = 100.0f;
        GameDataManager::sProjectileDataMap[mortar->mName] = mortar;
        mCrate = &SpawnObstacleAt("Crate", Vector2(400, 600));
        mTurret = &SpawnUnitNamed("Turret", Vector2(1000, 1000));
    }

    float Spawn(const std::string& action, const std::string& table)
    {
        // Any text other than the two spawn names falls through to CreateProjectileFromUnit, so a
        // misspelt action would fire instead of failing.
        const ScriptActionType type =
            action == "SpawnUnit" ? ScriptActionType::SpawnUnit
            : action == "SpawnObstacle" ? ScriptActionType::SpawnObstacle
                                        : ScriptActionType::CreateProjectileFromUnit;
        ScriptActionArgs args = Lua(table);
        return ScriptAction::RunNumber(type, args);
    }

    Thing* ThingOf(float id) const { return mWorld->GetThing(static_cast<int32_t>(id)); }

    // A projectile of the turret, fired at the world time.
    Projectile* Fire(const std::string& keys, float worldTime = 0.0f)
    {
        // The clock is set before the shot so that shots can be given different ages; each call
        // sets it again, to 0 unless told otherwise.
        mWorld->mWorldTime = worldTime;
        const float id = Spawn("CreateProjectileFromUnit", "{ Id = " + IdOf(*mTurret) + ", " + keys + " }");
        // Refused shots answer -1, and null stands for them here.
        return id > 0.0f ? ProjectileManager::GetProjectile(static_cast<int32_t>(id)) : nullptr;
    }

    Obstacle* mCrate = nullptr;
    Unit* mTurret = nullptr;
};

TEST_F(ScriptActionSpawningTest, SpawnObstacleTakesTheMeanOfItsListedDestinations)
{
    struct ObstacleCase
    {
        const char* mName;
        std::string mKeys;
        Vector2 mLocation;
        float mScale;
    };
    // The crate stands at (400, 600). With the second id missing the mean is (400 + 0) / 2 = 200
    // and 600 / 2 = 300, then OffsetX adds 10; the scale is averaged likewise, 1 / 2 = 0.5.
    // LocationX and LocationY serve where there is no destination, and with neither the offsets
    // count from (0, 0).
    const ObstacleCase cases[] = {
        // A listed id without a thing still counts in the divisor.
        {"one of two missing", "DestinationIds = { " + IdOf(*mCrate) + ", 99999 }, OffsetX = 10", Vector2(210, 300),
         0.5f},
        {"one destination", "DestinationId = " + IdOf(*mCrate) + ", OffsetY = -5", Vector2(400, 595), 1.0f},
        {"a location", "LocationX = 70, LocationY = 80, OffsetX = 1", Vector2(71, 80), 1.0f},
        {"nothing given", "OffsetX = 3, OffsetY = 4", Vector2(3, 4), 1.0f},
    };
    for (const ObstacleCase& test : cases)
    {
        const float id = Spawn("SpawnObstacle", "{ Name = 'Crate', " + test.mKeys + " }");
        const Thing* obstacle = ThingOf(id);
        ASSERT_NE(obstacle, nullptr) << test.mName;
        EXPECT_EQ(obstacle->GetLocation(), test.mLocation) << test.mName;
        EXPECT_EQ(obstacle->GetScale(), test.mScale) << test.mName;
        EXPECT_TRUE(obstacle->IsInGroup(HashGuid("Default"))) << test.mName;
    }
}

TEST_F(ScriptActionSpawningTest, SpawnObstacleAttachesRaisesAndReportsWhatItCannotDo)
{
    // OffsetX counts from the parent, 400 + 12 = 412, and GetLocation still answers in world terms
    // although the obstacle is attached.
    const float attached = Spawn("SpawnObstacle", "{ Name = 'Crate', DestinationId = " + IdOf(*mCrate) +
                                                      ", Attach = true, OffsetX = 12, SortById = true, "
                                                      "Group = 'Props', AttachedTable = { marker = 1 } }");
    Thing* obstacle = ThingOf(attached);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_EQ(obstacle->mParent.Get(), mCrate);
    EXPECT_EQ(obstacle->GetLocation(), Vector2(412, 600));
    EXPECT_EQ(obstacle->mSortMode, SortMode::Id);
    EXPECT_TRUE(obstacle->IsInGroup(HashGuid("Props")));
    EXPECT_EQ(obstacle->mScriptTable.GetInt("marker", 0), 1);
    const Thing* raised = ThingOf(Spawn("SpawnObstacle", "{ Name = 'Crate', OffsetZ = 30 }"));
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->GetZLocation(), 30.0f);

    test::AssertRecorder asserts;
    // Failing to attach is milder than failing to spawn: without a parent the obstacle is made and
    // the problem reported, whereas an unknown or absent name makes nothing and answers -1.
    const float lonely = Spawn("SpawnObstacle", "{ Name = 'Crate', Attach = true }");
    EXPECT_GT(lonely, 0.0f) << "the obstacle is made all the same";
    EXPECT_TRUE(asserts.Saw("Trying to attach obstacle to nonexisting object. Name = Crate, DestinationIds[0] = -1"));
    EXPECT_EQ(Spawn("SpawnObstacle", "{ Name = 'Nothing' }"), -1.0f);
    EXPECT_TRUE(asserts.Saw("Unable to spawn: Nothing"));
    EXPECT_EQ(Spawn("SpawnObstacle", "{ DestinationId = " + IdOf(*mCrate) + " }"), -1.0f);
    EXPECT_EQ(Spawn("SpawnObstacle", "{ Name = 'Crate', DestinationNames = { 'Things' } }") > 0.0f, true);
    EXPECT_TRUE(asserts.Saw("DestinationNames not supported by ScriptAction::SpawnObstacle"));
}

TEST_F(ScriptActionSpawningTest, ForcedValidLocationsLeaveBlockedGroundOrSkipTheSpawn)
{
    // The fortress is large enough that the search from its middle finds no free point, while the
    // single wall can be left behind.
    AddObstacleData("Fortress", true, true, 2000.0f);
    SpawnObstacleAt("Wall", Vector2(600, 2600));
    SpawnObstacleAt("Fortress", Vector2(2500, 1500));

    const float moved = Spawn("SpawnObstacle", "{ Name = 'Crate', LocationX = 600, LocationY = 2600, "
                                                   "ForceToValidLocation = true }");
    ASSERT_NE(ThingOf(moved), nullptr);
    EXPECT_NE(ThingOf(moved)->GetLocation(), Vector2(600, 2600));
    EXPECT_FALSE(GridManager::IsLocationBlocked(ThingOf(moved)->GetLocation(), false, true, true, true, false, true));

    // Both calls start from the same blocked point and differ in one key: SkipIfBlocked answers
    // -1, while DestroyIfBlocked makes the obstacle and marks it dead.
    const std::string deep = "{ Name = 'Crate', LocationX = 2500, LocationY = 1500, ForceToValidLocation = true";
    EXPECT_EQ(Spawn("SpawnObstacle", deep + ", SkipIfBlocked = true }"), -1.0f);
    const float kept = Spawn("SpawnObstacle", deep + ", DestroyIfBlocked = true }");
    ASSERT_NE(ThingOf(kept), nullptr) << "no free place found: the point is kept";
    EXPECT_EQ(ThingOf(kept)->GetLocation(), Vector2(2500, 1500));
    EXPECT_TRUE(ThingOf(kept)->mDead) << "blocked ground destroys it, and its id is still answered";
}

TEST_F(ScriptActionSpawningTest, SpawnUnitAtADestinationAndItsGroups)
{
    mCrate->AddToGroup(HashGuid("Crates"), false);
    // Group and the inherited groups add up: the unit joins Raiders by the key and Crates from its
    // destination.
    const float id = Spawn("SpawnUnit", "{ Name = 'Walker', DestinationId = " + IdOf(*mCrate) +
                                            ", OffsetX = 50, Group = 'Raiders', InheritGroupNames = true }");
    const Thing* unit = ThingOf(id);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetName(), HashGuid("Walker"));
    EXPECT_EQ(unit->GetLocation(), Vector2(450, 600));
    EXPECT_TRUE(unit->IsInGroup(HashGuid("Raiders")));
    EXPECT_TRUE(unit->IsInGroup(HashGuid("Crates")));

    test::AssertRecorder asserts;
    // SpawnUnit needs a single Name and a destination that exists. A list in Names, an id without
    // a thing and an id that is no number each answer -1.
    EXPECT_EQ(Spawn("SpawnUnit", "{ Names = { 'Walker' }, DestinationId = " + IdOf(*mCrate) + " }"), -1.0f);
    EXPECT_TRUE(asserts.Saw("Unsupported SpawnUnit lookup"));
    EXPECT_EQ(Spawn("SpawnUnit", "{ Name = 'Walker', DestinationId = 99999 }"), -1.0f);
    EXPECT_TRUE(asserts.Saw("No destination trying to spawn a Walker"));
    EXPECT_EQ(Spawn("SpawnUnit", "{ Name = 'Walker', DestinationId = 'x' }"), -1.0f);
}

TEST_F(ScriptActionSpawningTest, SpawnUnitRequiringAValidLocationRefusesABlockedDestination)
{
    SpawnObstacleAt("Wall", Vector2(2000, 2000));
    Obstacle& inside = SpawnObstacleAt("Crate", Vector2(2000, 2000));
    // The offset would put the unit 500 to the side, at (2500, 2000). The same table without
    // RequireValidLocation spawns, which shows that this key alone causes the refusal.
    const std::string spawn = "{ Name = 'Walker', Group = 'Raiders', DestinationId = " + IdOf(inside) + ", OffsetX = 500";
    EXPECT_EQ(Spawn("SpawnUnit", spawn + ", RequireValidLocation = true }"), -1.0f)
        << "the destination's own point decides, not the offset one";
    EXPECT_GT(Spawn("SpawnUnit", spawn + " }"), 0.0f);

    // The grid has to know that the turret stands there before the next call asks, so the unit
    // manager is updated first and the grid after it.
    mWorld->mUnitManager->Update(0.0f);
    GridManager::Update();
    EXPECT_EQ(Spawn("SpawnUnit", "{ Name = 'Walker', DestinationId = " + IdOf(*mTurret) +
                                     ", RequireValidLocation = true }"),
              -1.0f)
        << "a unit stands there";
}

TEST_F(ScriptActionSpawningTest, SpawnPointsThatAreNotFiniteCreateNothing)
{
    // The counts are taken first so that the refused calls can be shown to leave nothing behind.
    // New projectiles are looked for in the pending list.
    const size_t obstacles = mObstacles->GetList(ObstacleListKey::All).size();
    const size_t projectiles = ProjectileManager::sPendingProjectiles.size();
    test::AssertRecorder asserts;
    // In Lua 0 / 0 is not a number and 1 / 0 is infinite. Either has to be refused, whether it
    // turns up in a position, a height or an angle.
    EXPECT_EQ(Spawn("SpawnUnit", "{ Name = 'Walker', DestinationId = " + IdOf(*mCrate) + ", OffsetX = 0 / 0 }"), -1.0f);
    EXPECT_EQ(Spawn("SpawnObstacle", "{ Name = 'Crate', LocationY = 1 / 0 }"), -1.0f);
    EXPECT_EQ(Spawn("SpawnObstacle", "{ Name = 'Crate', OffsetZ = 0 / 0 }"), -1.0f);
    EXPECT_EQ(Spawn("CreateProjectileFromUnit", "{ Id = " + IdOf(*mTurret) + ", Name = 'Bullet', OffsetX = 0 / 0 }"),
              -1.0f);
    EXPECT_EQ(Spawn("CreateProjectileFromUnit", "{ Id = " + IdOf(*mTurret) + ", Name = 'Bullet', Angle = 1 / 0 }"),
              -1.0f);
    EXPECT_TRUE(asserts.Saw("invalid value at"));
    EXPECT_EQ(mObstacles->GetList(ObstacleListKey::All).size(), obstacles);
    EXPECT_EQ(ProjectileManager::sPendingProjectiles.size(), projectiles);
}

TEST_F(ScriptActionSpawningTest, InitUnitAndInitObstacleKeepIdGroupsAndAttachment)
{
    AddObstacleData("Barrel", false, false, 16.0f);
    Unit& walker = SpawnUnitNamed("Walker", Vector2(300, 300));
    const int32_t walkerId = walker.mId;
    walker.AddToGroup(HashGuid("Patrol"), false);
    Obstacle& child = SpawnObstacleAt("Crate", Vector2(420, 600));
    mCrate->AddChild(child.mHandle);

    ScriptActionArgs nameless = Lua("{ DestinationId = " + IdOf(walker) + " }");
    EXPECT_EQ(ScriptAction::InitUnit(nameless), -1);
    EXPECT_EQ(walker.GetName(), HashGuid("Walker")) << "without a name nothing changes";

    // The list mixes a unit and an obstacle: the unit takes the new name and keeps its id and
    // groups, and the crate is passed over.
    ScriptActionArgs unitArgs = Lua("{ Name = 'Ragdoll', DestinationIds = { " + IdOf(walker) + ", " + IdOf(*mCrate) + " } }");
    // InitUnit answers -1 when it has worked as well as when it has not, so the outcome has to be
    // read from the unit itself.
    EXPECT_EQ(ScriptAction::InitUnit(unitArgs), -1);
    EXPECT_EQ(walker.GetName(), HashGuid("Ragdoll"));
    EXPECT_EQ(walker.mId, walkerId);
    EXPECT_EQ(mWorld->GetThing(walkerId), &walker);
    EXPECT_TRUE(walker.IsInGroup(HashGuid("Patrol")));
    EXPECT_EQ(mCrate->GetName(), HashGuid("Crate")) << "an obstacle is no unit";

    // InitObstacle accepts the name as a list in Names, which SpawnUnit refuses.
    ScriptActionArgs obstacleArgs = Lua("{ Names = { 'Barrel' }, DestinationId = " + IdOf(*mCrate) + " }");
    const int32_t crateId = mCrate->mId;
    EXPECT_EQ(ScriptAction::InitObstacle(obstacleArgs), -1);
    EXPECT_EQ(mCrate->GetName(), HashGuid("Barrel"));
    EXPECT_EQ(mCrate->mId, crateId);
    EXPECT_EQ(mCrate->mChildren, std::vector<uint32_t>{child.mHandle});
    EXPECT_EQ(mCrate->GetLocation(), Vector2(400, 600));
}

TEST_F(ScriptActionSpawningTest, FizzlingTheOldestLeavesRoomForTheNewProjectile)
{
    std::vector<Projectile*> fired;
    // The shots are dated 0 to 4, so a lower index means an older projectile.
    for (int32_t i = 0; i < 5; ++i)
        fired.push_back(Fire("Name = 'Bullet'", static_cast<float>(i)));
    for (Projectile* projectile : fired)
        ASSERT_NE(projectile, nullptr);

    // The count includes the shot being fired: with five live ones and a count of 3, the three
    // oldest go, two stay and the new one makes three.
    Projectile* newest = Fire("Name = 'Bullet', FizzleOldestProjectileCount = 3", 10.0f);
    ASSERT_NE(newest, nullptr);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(fired[i]->mDeathRequested, i < 3) << i;
    EXPECT_FALSE(newest->mDeathRequested);

    // Asking to keep none fizzles every live one, however many passes that asks for.
    EXPECT_NE(Fire("Name = 'Bullet', FizzleOldestProjectileCount = -10", 11.0f), nullptr);
    EXPECT_TRUE(newest->mDeathRequested);
    EXPECT_TRUE(fired[4]->mDeathRequested);
}

TEST_F(ScriptActionSpawningTest, ProjectileCapAndMissingDataRefuseTheShot)
{
    ASSERT_NE(Fire("Name = 'Bullet'"), nullptr);
    mWorld->mProjectileManager->Update(0.0f);
    ASSERT_NE(Fire("Name = 'Bullet'"), nullptr);
    mWorld->mProjectileManager->Update(0.0f);
    // The cap is compared with the projectiles already out: two of them meet a cap of 2, so the
    // shot is refused, while a cap of 3 leaves room for one.
    EXPECT_EQ(Fire("Name = 'Bullet', ProjectileCap = 2"), nullptr);
    EXPECT_NE(Fire("Name = 'Bullet', ProjectileCap = 3"), nullptr);

    test::AssertRecorder asserts;
    EXPECT_EQ(Fire("Name = 'Nothing'"), nullptr);
    EXPECT_TRUE(asserts.Saw("Projectile does not exist: Nothing"));
    EXPECT_EQ(Spawn("CreateProjectileFromUnit", "{ Id = " + IdOf(*mCrate) + ", Name = 'Bullet' }"), -1.0f)
        << "only a unit fires";
    EXPECT_EQ(Spawn("CreateProjectileFromUnit", "{ Name = 'Bullet' }"), -1.0f);
    EXPECT_TRUE(asserts.Saw("Unsupported CreateProjectileFromUnit lookups"));
}

TEST_F(ScriptActionSpawningTest, LaunchAnglesComeFromTheCallTheTargetOrTheOwner)
{
    // Angle is given in degrees and kept in radians: 90 * pi / 180 = 1.5707964.
    const Projectile* up = Fire("Name = 'Bullet', Angle = 90");
    ASSERT_NE(up, nullptr);
    EXPECT_NEAR(up->GetAngle(), 1.5707964f, 1e-5f) << "up the screen";

    const Projectile* toCrate = Fire("Name = 'Bullet', DestinationId = " + IdOf(*mCrate));
    ASSERT_NE(toCrate, nullptr);
    EXPECT_NEAR(toCrate->GetAngle(), AngleTo(Vector2(1000, 1000), Vector2(400, 600)), 1e-5f);

    // With neither an angle nor a destination the shot takes the owner's facing. OffsetX shifts
    // the start, 1000 + 20 = 1020, and does not turn the shot.
    mTurret->SnapToAngle(1.0f);
    const Projectile* facing = Fire("Name = 'Bullet', OffsetX = 20");
    ASSERT_NE(facing, nullptr);
    EXPECT_NEAR(facing->GetAngle(), 1.0f, 1e-5f);
    EXPECT_EQ(facing->GetLocation(), Vector2(1020, 1000));
}

TEST_F(ScriptActionSpawningTest, ALobWithoutTargetLandsItsRangeAheadAndCallMultipliersApply)
{
    mTurret->SnapToAngle(0.0f);
    // The outer Range sets where the lob lands, 1000 + 250 = 1250 along the facing of 0, while the
    // Range inside DataProperties overwrites the projectile's own data with 321. SpeedMultiplier
    // gives 100 * 2 = 200, again on the projectile's copy.
    Projectile* lob = Fire("Name = 'Mortar', Range = 250, SpeedMultiplier = 2, ScaleMultiplier = 3, "
                           "BlastRadiusModifier = 0.5, DamageMultiplier = 4, FiredByTraitor = true, "
                           "DataProperties = { Range = 321, Nonsense = 1 }, HitByImpactId = " + IdOf(*mTurret));
    ASSERT_NE(lob, nullptr);
    EXPECT_NEAR(lob->mTargetLocation.x, 1250.0f, 1e-3f);
    EXPECT_NEAR(lob->mTargetLocation.y, 1000.0f, 1e-3f);
    EXPECT_EQ(lob->mProjectileData.mDef.mSpeed, 200.0f);
    EXPECT_EQ(lob->mProjectileData.mDef.mRange, 321.0f);
    EXPECT_EQ(GameDataManager::GetProjectileData(HashGuid("Mortar"))->mDef.mSpeed, 100.0f) << "the record is untouched";
    EXPECT_EQ(lob->mBlastRadiusModifier, 0.5f);
    EXPECT_EQ(lob->mDamageScale, 4.0f);
    EXPECT_TRUE(lob->mOwnerIsTraitor);
    // The thing of HitByImpactId starts out on the projectile's list of hit things.
    EXPECT_EQ(lob->mHitThings, std::vector<uint32_t>{mTurret->mEntity.ToWord()});
}

TEST_F(ScriptActionSpawningTest, AProjectileAttachedToItsOwnerSitsAtTheBarrelWithTheThingsHeight)
{
    mTurret->SnapToAngle(0.0f);
    test::AssertRecorder asserts;
    // At facing 0 the barrel of 50 becomes an attach offset of (50, 0) from the owner, and OffsetZ
    // from ThingProperties becomes the height of that offset.
    const Projectile* attached = Fire("Name = 'Bullet', BarrelLength = 50, DataProperties = { AttachToOwner = true }, "
                                      "ThingProperties = { OffsetZ = 12, Nonsense = 1 }");
    ASSERT_NE(attached, nullptr);
    EXPECT_EQ(attached->mParent.Get(), mTurret);
    EXPECT_NEAR(attached->mAttachOffset.x, 50.0f, 1e-4f);
    EXPECT_NEAR(attached->mAttachOffset.y, 0.0f, 1e-4f);
    EXPECT_EQ(attached->mAttachOffsetZ, 12.0f);
    EXPECT_TRUE(asserts.Saw("Nonsense")) << "a thing property no field has is reported";
}

TEST_F(ScriptActionSpawningTest, AMarkerReplacesTheOffsetLaunchPointAndAWeaponLendsItsVolley)
{
    Weapon& pistol = *mTurret->mWeapons.AddWeaponByName(HashGuid("Pistol"));
    // An arbitrary mark: finding 7 on the projectile shows that it came from the weapon named in
    // WeaponName.
    pistol.mVolley = 7;
    // OffsetX and BarrelLength would each move the start away from the turret; SpawnFromMarker
    // overrides both.
    const Projectile* fromMarker =
        Fire("Name = 'Bullet', OffsetX = 40, BarrelLength = 30, SpawnFromMarker = 'Muzzle', WeaponName = 'Pistol'");
    ASSERT_NE(fromMarker, nullptr);
    EXPECT_EQ(fromMarker->GetLocation(), mTurret->GetLocation()) << "without a main animation the marker is the owner";
    EXPECT_EQ(fromMarker->mVolley, 7);
    EXPECT_EQ(fromMarker->mWeapon, &pistol);
}

TEST_F(ScriptActionSpawningTest, ScreenPlacedObstaclesAndTheCallLogOfSpawns)
{
    // The location stored is the screen point of the crate, not its world point (400, 600).
    const float screen = Spawn("SpawnObstacle", "{ Name = 'Crate', DestinationId = " + IdOf(*mCrate) +
                                                    ", UseScreenLocation = true }");
    const Thing* obstacle = ThingOf(screen);
    ASSERT_NE(obstacle, nullptr);
    EXPECT_TRUE(obstacle->mUseScreenLocation);
    EXPECT_EQ(obstacle->GetLocation(), Camera::Instance().WorldToScreen(Vector2(400, 600)));

    // The flag is static, so it is on just for the one call that should leave a spawn site behind
    // under the new id.
    ConfigOptions::VerboseScriptLogging = true;
    const float logged = Spawn("SpawnObstacle", "{ Name = 'Crate', LocationX = 5 }");
    ConfigOptions::VerboseScriptLogging = false;
    EXPECT_EQ(ScriptAction::sSpawnCallSites.count(static_cast<int32_t>(logged)), 1u);
    ScriptAction::Shutdown();
}

}  // namespace
}  // namespace vel
