/*
 * Checks how the player's input turns a stick, a mouse or a held button into aim, lock and fire
 * requests. The tests cover the choice of a lock target, the angle and point a weapon request
 * carries, the reticle that is moved by hand, and the turbo that presses and releases a held
 * control. They set the input state and a weapon record by hand, call one step of the input code
 * and read back the player, the weapon or the control state. The aim point and the magnet target
 * last from step to step, so the order of the calls within a test matters.
 */
#include "Code/Things/Units/PlayerUnit.h"

#include "Code/Things/Components/LifeComponent.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Units/PlayerUnitTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace vel
{
namespace
{

// The largest finite float: as a range it rules no candidate out by distance.
constexpr float kAnyRange = 3.4028235e38f;

// The helper for blocking sight is public because the functions in the case table below call it
// from outside the class.
class PlayerUnitAimTest : public test::PlayerUnitFixture
{
public:
    // A small wall that stops projectiles halfway between the two things.
    void BlockSightBetween(const Thing& a, const Thing& b)
    {
        // The record is added on each call, right before the spawn that needs it. The wall is 32
        // wide and stands on the midpoint, so it covers the straight line between the two.
        AddObstacleData("Screen", true, true, 32.0f);
        Spawn("Screen", (a.GetLocation() + b.GetLocation()) * 0.5f);
    }

protected:
    PlayerUnitInput& Input() { return mPlayer->mInput; }

    // A turret at `distance` from the player in the screen direction `degrees`.
    Unit& TurretAt(float degrees, float distance, const char* record = "Turret")
    {
        return SpawnUnitNamed(record, PointAtAngle(mPlayer->GetLocation(), degrees * kDegree, distance));
    }

    // A weapon record on "Attack1" (or `control`) aimed by hand with a reticle: it fires "Bullet",
    // whose range becomes the weapon's.
    static WeaponData& ReticleWeaponData(const char* name, float range)
    {
        ProjectileData* shot = VEL_NEW(ProjectileData);
        // The name is both the key in the map and the value the weapon record refers to, so the
        // two have to be the same for the weapon to find its shot.
        shot->mName = HashGuid((std::string(name) + "Shot").c_str());
        shot->mDef.mRange = range;
        GameDataManager::sProjectileDataMap[shot->mName] = shot;
        WeaponData& data = AddWeaponData(name);
        data.mDef.mControl = HashGuid("Attack1");
        // Manual aiming is what makes this a reticle weapon; the range comes from the shot, not
        // from the weapon record.
        data.mDef.mManualAiming = true;
        data.mDef.mProjectile = shot->mName;
        data.mDef.mReloadOnCreation = false;
        return data;
    }

    // One reticle step of the weapon with the stick as given.
    void ReticleStep(Weapon& weapon, Vector2 stick, int32_t steps = 1)
    {
        // The stick keeps this value after the call, so a later step without an explicit stick
        // would still use it.
        mInput->mLeftStick = stick;
        for (int32_t i = 0; i < steps; ++i)
            Input().UpdateReticle(*mInput, kStep, &weapon);
    }
};

// --- Auto-lock ---

struct LockCase
{
    // Also used as the generated test's name, so it has to be unique and made of letters and
    // digits only.
    const char* mName;
    // Makes the decoy, which stands straight ahead of the player, unfit (or leaves it fit).
    void (*mSpoil)(Unit& decoy, PlayerUnit& player, PlayerUnitAimTest& test);
    bool mDecoyWins;
    // Without limits by default, so a row gives a range or an arc only when that is what it tests.
    float mRange = kAnyRange;
    float mArc = kTwoPi;
    const char* mIgnored = "";
};

// A case prints as its name: printing its bytes would read the struct's padding.
void PrintTo(const LockCase& c, std::ostream* out)
{
    *out << c.mName;
}

// Adds the case parameter to the aim fixture, so the tests have both the player's helpers and
// GetParam.
class PlayerAutoLockTest : public PlayerUnitAimTest, public testing::WithParamInterface<LockCase>
{
};

TEST_P(PlayerAutoLockTest, TheSmallestAngleWinsAmongTheFit)
{
    const LockCase& c = GetParam();
    // The decoy is further away (300 against 200) but at the smaller angle (0 against 40 degrees).
    // It wins while it is fit, which shows that angle counts before distance.
    Unit& decoy = TurretAt(0.0f, 300.0f, "Walker");
    Unit& fit = TurretAt(40.0f, 200.0f);
    // Runs after both units are placed, since some cases move the decoy or put a wall in front of
    // it.
    c.mSpoil(decoy, *mPlayer, *this);
    const Thing* found = Input().FindAutoLockTarget(c.mRange, c.mArc, PlayerUnitInput::kNoAimAngle, false, true,
                                                    HashGuid(c.mIgnored));
    EXPECT_EQ(found, c.mDecoyWins ? static_cast<Thing*>(&decoy) : &fit);
}

// Each row breaks one condition of the decoy, so the unit at 40 degrees is found instead. The
// range of 250 lies between the two distances, 200 and 300. The 20 degree arc works the other way
// round: it shuts out the unit at 40 degrees and the decoy still wins.
INSTANTIATE_TEST_SUITE_P(
    , PlayerAutoLockTest,
    testing::Values(
        LockCase{"Nearest", [](Unit&, PlayerUnit&, PlayerUnitAimTest&) {}, true},
        LockCase{"OffScreen", [](Unit& d, PlayerUnit&, PlayerUnitAimTest&) { d.SetLocation(d.GetLocation() + Vector2(700, 0)); },
                 false},
        LockCase{"Untargetable", [](Unit& d, PlayerUnit&, PlayerUnitAimTest&) { d.mLife->mTargetable = false; }, false},
        LockCase{"Invulnerable", [](Unit& d, PlayerUnit&, PlayerUnitAimTest&) { d.mLife->mIsInvulnerable = true; }, false},
        LockCase{"Friendly", [](Unit& d, PlayerUnit& p, PlayerUnitAimTest&) { d.mAllegiance = p.mAllegiance; }, false},
        LockCase{"TooHigh", [](Unit& d, PlayerUnit&, PlayerUnitAimTest&) { d.OffsetZLocation(250.0f, false); }, false},
        LockCase{"OutOfSight",
                 [](Unit& d, PlayerUnit& p, PlayerUnitAimTest& t) { t.BlockSightBetween(d, p); },
                 false},
        LockCase{"OutOfRange", [](Unit&, PlayerUnit&, PlayerUnitAimTest&) {}, false, 250.0f},
        LockCase{"OutsideTheArc", [](Unit&, PlayerUnit&, PlayerUnitAimTest&) {}, true, kAnyRange, 20.0f * 0.017453292f},
        LockCase{"IgnoredByName", [](Unit&, PlayerUnit&, PlayerUnitAimTest&) {}, false, kAnyRange, kTwoPi, "Walker"}),
    [](const testing::TestParamInfo<LockCase>& info) { return info.param.mName; });

TEST_F(PlayerUnitAimTest, AnEqualAngleKeepsTheEarlierCandidate)
{
    // Both turrets stand at 30 degrees, so the angle cannot decide and the one found first is
    // kept.
    const Unit& first = TurretAt(30.0f, 200.0f);
    TurretAt(30.0f, 400.0f);
    EXPECT_EQ(Input().FindAutoLockTarget(kAnyRange, kTwoPi, 0.0f, false, false, HashGuid()), &first);
    // The ignored name is that of the record, so it takes out both turrets and nothing is left to
    // lock.
    EXPECT_EQ(Input().FindAutoLockTarget(kAnyRange, kTwoPi, 0.0f, false, false, HashGuid("Turret")), nullptr);
}

TEST_F(PlayerUnitAimTest, AStickDeflectionReLocksUnlessTheWeaponWaitsForAFreshPress)
{
    WeaponData& data = AddWeaponData("Locker");
    data.mDef.mControl = HashGuid("Attack1");
    // The weapon has to ask for auto-lock, and its control has to be set, before it is armed.
    data.mDef.mAutoLock = true;
    data.mDef.mReloadOnCreation = false;
    Weapon& weapon = Arm("Locker");
    // Drawn, so that it can be seen on screen: a lock is kept only on a thing in view.
    GameDataManager::GetUnitData(HashGuid("Turret"))->GetThingData()->mDef.mGraphic = HashGuid("HeroIdle");
    const Unit& right = TurretAt(0.0f, 200.0f);
    const Unit& up = TurretAt(90.0f, 200.0f);

    mInput->mLeftStick = Vector2(1, 0);
    // The last argument tells whether the press is fresh. This first call picks the turret in the
    // stick's direction.
    Input().UpdateLockTarget(*mInput, &weapon, true);
    ASSERT_EQ(Input().mLockTarget.Get(), &right);
    // Stick y points up, so (0, 1) selects the turret at 90 degrees.
    mInput->mLeftStick = Vector2(0, 1);
    Input().UpdateLockTarget(*mInput, &weapon, false);
    EXPECT_EQ(Input().mLockTarget.Get(), &up) << "a deflection beyond 0.15 re-selects";
    EXPECT_FLOAT_EQ(mPlayer->mGoalAngle, AngleTo(mPlayer->GetLocation(), up.GetLocation())) << "it turns to the lock";

    // From here a deflection alone is not enough: the same stick keeps the old lock without a
    // fresh press and takes the new target with one.
    weapon.GetWeaponData().mDef.mAutoLockReLockOnFreshInput = true;
    mInput->mLeftStick = Vector2(1, 0);
    Input().UpdateLockTarget(*mInput, &weapon, false);
    EXPECT_EQ(Input().mLockTarget.Get(), &up) << "no fresh press, no new target";
    Input().UpdateLockTarget(*mInput, &weapon, true);
    EXPECT_EQ(Input().mLockTarget.Get(), &right);
}

TEST_F(PlayerUnitAimTest, TheMouseFocusesTheThingUnderTheCursorLocksItAndAimsThere)
{
    WeaponData& data = AddWeaponData("Pointer");
    data.mDef.mControl = HashGuid("Attack1");
    data.mDef.mAutoLock = true;
    // The target stands 300 away, inside this range; the last part of the test lowers it to 100 to
    // lose the lock.
    data.mDef.mAutoLockMouseRange = 500.0f;
    data.mDef.mReloadOnCreation = false;
    Weapon& weapon = Arm("Pointer");
    const Unit& target = TurretAt(-30.0f, 300.0f);
    mInput->mIsMousePlayer = true;
    // The cursor is 5 units off the target's location on both axes, so the tests below can tell
    // the cursor's point from the thing's own.
    mInput->mCursor.mPosition = Camera::Instance().WorldToScreen(target.GetLocation() + Vector2(5, 5));

    // No button is held yet: this step only finds the focus and sets the aim point.
    mPlayer->HandleInput(kStep, *mInput);
    EXPECT_EQ(mPlayer->GetInputFocusThing(), &target);
    EXPECT_EQ(mPlayer->GetAimPoint().GetLocation(), target.GetLocation() + Vector2(5, 5));

    Hold("Attack1");
    mPlayer->HandleInput(kStep, *mInput);
    EXPECT_EQ(Input().mLockTarget.Get(), &target) << "the thing under the cursor, within the mouse range";
    // The request has to exist before the next lines read its fields, hence an ASSERT and not an
    // EXPECT.
    ASSERT_TRUE(weapon.mPendingRequest);
    // The angle leads to the locked thing's location, not to the cursor 5 units beside it.
    EXPECT_FLOAT_EQ(weapon.mPendingRequest->Angle, AngleTo(mPlayer->GetLocation(), target.GetLocation()));
    EXPECT_EQ(weapon.mPendingRequest->Target.Get(), &target);

    weapon.GetWeaponData().mDef.mAutoLockMouseRange = 100.0f;
    mPlayer->HandleInput(kStep, *mInput);
    EXPECT_EQ(Input().mLockTarget.Get(), nullptr) << "out of the mouse range";
}

// A pad that takes over from the mouse aims from the hero: the first request made without the
// mouse targets the hero's own fire point, not the pointer's last aim point.
TEST_F(PlayerUnitAimTest, ThePointersAimPointGoesWithTheMouse)
{
    WeaponData& data = AddWeaponData("Longbow");
    data.mDef.mControl = HashGuid("Attack1");
    data.mDef.mReloadOnCreation = false;
    Weapon& weapon = Arm("Longbow");
    // Up and to the left, away from where the hero would aim by himself, so that a leftover
    // pointer aim would show.
    const Vector2 pointer = mPlayer->GetLocation() + Vector2(-300, -200);
    mInput->mIsMousePlayer = true;
    mInput->mCursor.mPosition = Camera::Instance().WorldToScreen(pointer);
    mPlayer->HandleInput(kStep, *mInput);
    ASSERT_EQ(mPlayer->GetAimPoint().GetLocation(), pointer);

    // Only the device flag changes. The cursor keeps its position, so a request that still read
    // it, or the old aim point, would go to the pointer.
    mInput->mIsMousePlayer = false;
    Press("Attack1");
    mPlayer->HandleInput(kStep, *mInput);
    ASSERT_TRUE(weapon.mPendingRequest);
    // The expected target is worked out from the request's own angle, because the fire offset
    // depends on it.
    EXPECT_EQ(weapon.mPendingRequest->TargetLocation,
              mPlayer->GetLocation() + weapon.GetFireOffset(weapon.mPendingRequest->Angle));
    EXPECT_FLOAT_EQ(weapon.mPendingRequest->Angle, mPlayer->GetAngle()) << "his facing";
}

// --- Aim angles ---

TEST_F(PlayerUnitAimTest, AimSnapsToTheAnimationsAngles)
{
    WeaponData& data = AddWeaponData("Snapper");
    data.mDef.mControl = HashGuid("Attack1");
    data.mDef.mSnapAimToAnimationAngles = true;
    data.mDef.mReloadOnCreation = false;
    Weapon& weapon = Arm("Snapper");
    // This is the record itself and not a copy, so changing the number of angles takes effect in
    // the next call.
    AnimationData& idle = *mPlayer->mAnimation->Data();
    mInput->mLeftStick = Vector2(std::cos(50.0f * kDegree), std::sin(50.0f * kDegree));

    // Eight angles lie 45 degrees apart, so 50 snaps to 45. The snapped angle is then projected,
    // which is why the plain 45 degrees is not expected.
    idle.mDef.mNumAngles = 8;
    EXPECT_FLOAT_EQ(Input().ComputeAim(*mInput, &weapon).mAngle, IsoProjectAngle(45.0f * kDegree));
    // With no angles there is no step to snap to (a full turn divided by 0), so the stick's 50
    // degrees come back neither snapped nor projected.
    idle.mDef.mNumAngles = 0;
    EXPECT_NEAR(Input().ComputeAim(*mInput, &weapon).mAngle, 50.0f * kDegree, 1e-5f)
        << "a record without angles leaves the aim as it is";
}

TEST_F(PlayerUnitAimTest, ANonFiniteAimAngleIsReportedAndTheFacingKept)
{
    Weapon& pistol = Arm("Pistol");
    // A facing of 1.0 makes the fallback recognisable in the result.
    mPlayer->SnapToAngle(1.0f);
    // One NaN coordinate is enough to make the angle to the point NaN.
    Input().mAimPoint = TargetPoint(Vector2(std::numeric_limits<float>::quiet_NaN(), 5.0f), 0);
    // Has to exist before the call whose report it is to catch.
    test::AssertRecorder asserts;
    const PlayerAim aim = Input().ComputeAim(*mInput, &pistol);
    EXPECT_TRUE(asserts.Saw("Hero is invalid"));
    EXPECT_EQ(aim.mAngle, mPlayer->GetAngle());
}

// --- The reticle ---

TEST_F(PlayerUnitAimTest, TheReticleStaysInViewAndInRange)
{
    Weapon& shortShot = *mPlayer->mWeapons.AddWeaponByName(ReticleWeaponData("ShortReticle", 300.0f).mName);
    Input().StartReticle(*mInput, &shortShot);
    // 120 steps are two seconds of full deflection, enough to reach the limit of 300 and be held
    // there.
    ReticleStep(shortShot, Vector2(1, 0), 120);
    EXPECT_NEAR(Vector2Length(Input().mAimPoint.GetLocation() - mPlayer->GetLocation()), 300.0f, 0.5f);

    // A range of 5000 reaches past the screen, so here the edge of the view is what stops the
    // reticle.
    Weapon& longShot = *mPlayer->mWeapons.AddWeaponByName(ReticleWeaponData("LongReticle", 5000.0f).mName);
    Input().StartReticle(*mInput, &longShot);
    // Stick y points up and world y grows downwards, so -1 drives the reticle to the bottom edge,
    // view.y + view.height.
    ReticleStep(longShot, Vector2(0, -1), 120);
    const Rectangle& view = Camera::Instance().GetViewRect();
    EXPECT_FLOAT_EQ(Input().mAimPoint.GetLocation().y, static_cast<float>(view.y + view.height))
        << "held at the bottom of the view";
}

TEST_F(PlayerUnitAimTest, AReticleStepBlockedHeadOnLeavesTheReticleInPlace)
{
    WeaponData& data = ReticleWeaponData("Careful", 2000.0f);
    // Turns on the check that pushes the reticle out of walls; without it the reticle could pass
    // over them.
    data.mDef.mManualAimingRequireValidLocation = true;
    Weapon& weapon = *mPlayer->mWeapons.AddWeaponByName(data.mName);
    const Vector2 aim = mPlayer->GetLocation() + Vector2(-300, 0);
    AddObstacleData("Wall", true, true, 64.0f);
    // The wall is 64 wide with its centre 30 to the right, so its left edge lies 2 units left of
    // the aim point. A step to the right goes deeper in, and the push back out is longer than the
    // step.
    Spawn("Wall", aim + Vector2(30, 0));

    Input().mAimPoint = TargetPoint(aim, 0);
    ReticleStep(weapon, Vector2(1, 0));
    EXPECT_EQ(Input().mAimPoint.GetLocation(), aim) << "pushed straight back by more than the step";

    // The same step 300 units further down, clear of the wall, shows that it was the wall that
    // held the reticle.
    const Vector2 open = aim + Vector2(0, 300);
    Input().mAimPoint = TargetPoint(open, 0);
    ReticleStep(weapon, Vector2(1, 0));
    EXPECT_GT(Input().mAimPoint.GetLocation().x, open.x) << "in the open the same step moves it";
}

TEST_F(PlayerUnitAimTest, TheReticleMagnetisesLatchesAndPullsAgainOnlyAfterTheTimeOut)
{
    Weapon& weapon = *mPlayer->mWeapons.AddWeaponByName(ReticleWeaponData("Magnetic", 2000.0f).mName);
    Input().mAimPoint = TargetPoint(mPlayer->GetLocation() + Vector2(300, 0), 0);
    Unit& target = SpawnUnitNamed("Turret", Input().mAimPoint.mLocation + Vector2(40, 0));

    // 1000 units a second pull 16.7 a step: two steps pull, the third latches.
    ReticleStep(weapon, Vector2(), 2);
    // Two steps take 33.3 off the 40 and leave 6.7. That is less than one more step of 16.7, so
    // the third step reaches the target and latches.
    EXPECT_NEAR(target.GetLocation().x - Input().mAimPoint.GetLocation().x, 40.0f - 2.0f * 1000.0f * kStep, 1e-3f);
    EXPECT_EQ(Input().mAimPoint.GetThing(), nullptr);
    ReticleStep(weapon, Vector2());
    EXPECT_EQ(Input().mAimPoint.GetThing(), &target);
    EXPECT_EQ(Input().mMagnetTarget.Get(), &target);
    // A latched aim point refers to the thing, so its location changes with the thing's and needs
    // no further step.
    target.SetLocation(target.GetLocation() + Vector2(0, 30));
    EXPECT_EQ(Input().mAimPoint.GetLocation(), target.GetLocation()) << "latched, it follows";

    // Moved near it, it is not pulled again while the magnet target is remembered...
    const Vector2 near = target.GetLocation() + Vector2(0, 60);
    // A point without a thing undoes the latch, while the magnet target stays remembered.
    Input().mAimPoint = TargetPoint(near, 0);
    // 90 steps are one and a half seconds. Even so the target is not forgotten, because each
    // resting step with it as the nearest starts the second anew.
    ReticleStep(weapon, Vector2(), 90);
    EXPECT_EQ(Input().mAimPoint.GetLocation(), near);
    // ...and forgotten a second after the last resting step on which it was the nearest.
    Input().mAimPoint = TargetPoint(target.GetLocation() + Vector2(0, 150), 0);
    // From 150 away it no longer counts as the nearest. After 59 steps slightly less than a second
    // has passed and it is still remembered; two more go past the 60 steps of a full second.
    ReticleStep(weapon, Vector2(), 59);
    EXPECT_EQ(Input().mMagnetTarget.Get(), &target);
    ReticleStep(weapon, Vector2(), 2);
    EXPECT_EQ(Input().mMagnetTarget.Get(), nullptr);
    // Back at the spot where it was left alone before; with the memory gone the pull works again.
    Input().mAimPoint = TargetPoint(near, 0);
    ReticleStep(weapon, Vector2());
    EXPECT_NE(Input().mAimPoint.GetLocation(), near) << "pulled in again";
}

// --- The turbo ---

TEST_F(PlayerUnitAimTest, TheTurboPressesOnEveryThirdWorldFrame)
{
    WeaponData& data = AddWeaponData("Tapper");
    data.mDef.mControl = HashGuid("Attack2");
    // The turbo is there for weapons that need a new press for each shot.
    data.mDef.mFullyAutomatic = false;
    data.mDef.mReloadOnCreation = false;
    Weapon& weapon = Arm("Tapper");
    std::string presses;
    for (int32_t frame = 1; frame <= 9; ++frame)
    {
        // The frame counter is set by hand because no world update runs here. Presses fall on the
        // frames that divide by three: 3, 6 and 9.
        mWorld->mFrameCount = frame;
        // Held anew for each frame, since the turbo rewrites the control's state.
        Hold("Attack2");
        // A step seven times as long would shift the pattern if the turbo counted time.
        Input().UpdateAttackTurbo(*mInput, kStep * 7.0f, &weapon);
        presses += mInput->IsControlPressed(weapon.mControl) ? 'P' : '.';
    }
    EXPECT_EQ(presses, "..P..P..P") << "frames, not time";
}

struct DaggerCase
{
    const char* mName;
    float mTargetDistance;
    float mChargeTimeRemaining;
    bool mReleasePending;
    // The whole state word expected for the control, so an extra pressed or released bit would
    // fail the test too; 0 is a control that is simply up.
    uint32_t mWord;
};

void PrintTo(const DaggerCase& c, std::ostream* out)
{
    *out << c.mName;
}

class PlayerDaggerTurboTest : public PlayerUnitAimTest, public testing::WithParamInterface<DaggerCase>
{
};

TEST_P(PlayerDaggerTurboTest, TheDaggerReleasesByItsTargetsDistance)
{
    const DaggerCase& c = GetParam();
    WeaponData& data = AddWeaponData("WeaponDagger5");
    data.mDef.mControl = HashGuid("Attack2");
    // With D = 100 the dagger releases between 100 and 200. The cases stand at 50, 150 and 250,
    // one on each side of the window and one in it.
    data.mDef.mTurboLockTargetDistance = 100.0f;
    data.mDef.mChargeTime = 0.5f;
    data.mDef.mTurboReleaseTime = 0.2f;
    data.mDef.mReloadOnCreation = false;
    Weapon& dagger = Arm("WeaponDagger5");
    // Set after arming, so that the case and not the weapon's own start value decides whether it
    // is charged.
    dagger.mChargeTimeRemaining = c.mChargeTimeRemaining;
    TurretAt(0.0f, c.mTargetDistance);
    // Not a multiple of three, so the turbo's regular press stays out of the result.
    mWorld->mFrameCount = 1;
    Hold("Attack2");
    Input().UpdateAttackTurbo(*mInput, kStep, &dagger);
    // In the charged case the release is only marked as pending: the control word still reads down
    // after this step.
    EXPECT_EQ(dagger.mTurboReleasePending, c.mReleasePending);
    EXPECT_EQ(mInput->mControlStates[dagger.mControl->mIndex], c.mWord);
}

// The rows change one thing at a time: the same distance of 150 with and without a full charge,
// then a full charge too far away and too near.
INSTANTIATE_TEST_SUITE_P(, PlayerDaggerTurboTest,
                         testing::Values(DaggerCase{"ChargedBetweenDAnd2DReleases", 150.0f, 0.0f, true,
                                                    InputHandler::kControlDown},
                                         DaggerCase{"UnchargedWaits", 150.0f, 0.5f, false, InputHandler::kControlDown},
                                         DaggerCase{"BeyondTwoDWaits", 250.0f, 0.0f, false, InputHandler::kControlDown},
                                         DaggerCase{"NearerThanDIsForcedUp", 50.0f, 0.0f, false, 0u}),
                         [](const testing::TestParamInfo<DaggerCase>& info) { return info.param.mName; });

struct TurboReleaseCase
{
    const char* mName;
    float mSpeedModifier;
    // Counts the step that lets go, so the control stays down for one step fewer.
    int32_t mStepsToRelease;
};

void PrintTo(const TurboReleaseCase& c, std::ostream* out)
{
    *out << c.mName;
}

class PlayerTurboReleaseTest : public PlayerUnitAimTest, public testing::WithParamInterface<TurboReleaseCase>
{
};

TEST_P(PlayerTurboReleaseTest, ATimedReleaseLetsGoOnUnscaledTime)
{
    const TurboReleaseCase& c = GetParam();
    WeaponData& data = AddWeaponData("Holder");
    data.mDef.mControl = HashGuid("Attack2");
    // 0.05 seconds are three steps of 1/60.
    data.mDef.mTurboReleaseTimeRequireRelease = 0.05f;
    data.mDef.mReloadOnCreation = false;
    Weapon& weapon = Arm("Holder");
    weapon.mRequireControlRelease = true;
    mWorld->mSpeedModifier = c.mSpeedModifier;
    // Held only once: the control has to stay down by itself until the turbo lets go.
    Hold("Attack2");
    // The world hands the players its scaled step.
    const float scaledStep = kStep * c.mSpeedModifier;
    // Runs one step fewer than the release takes, two for a count of three, so the check after it
    // sees the last moment at which the control is still down.
    for (int32_t i = 1; i < c.mStepsToRelease; ++i)
        Input().UpdateAttackTurbo(*mInput, scaledStep, &weapon);
    EXPECT_TRUE(mInput->IsControlDown(weapon.mControl));
    Input().UpdateAttackTurbo(*mInput, scaledStep, &weapon);
    EXPECT_FALSE(mInput->IsControlDown(weapon.mControl));
    EXPECT_FALSE(weapon.mTurboReleasePending);
    mWorld->mSpeedModifier = 1.0f;
}

// Both speeds take three steps. At half speed the step handed in is 1/120, and counting it as it
// is would take six; dividing by the factor gives 1/60 again.
INSTANTIATE_TEST_SUITE_P(, PlayerTurboReleaseTest,
                         testing::Values(TurboReleaseCase{"FullSpeed", 1.0f, 3}, TurboReleaseCase{"HalfSpeed", 0.5f, 3}),
                         [](const testing::TestParamInfo<TurboReleaseCase>& info) { return info.param.mName; });

// A stopped world (factor 0) hands a step of 0: the release waits rather than dividing by 0.
TEST_F(PlayerUnitAimTest, AStoppedWorldHoldsTheTurboRelease)
{
    WeaponData& data = AddWeaponData("Holder");
    data.mDef.mControl = HashGuid("Attack2");
    data.mDef.mTurboReleaseTimeRequireRelease = 0.05f;
    data.mDef.mReloadOnCreation = false;
    Weapon& weapon = Arm("Holder");
    // The timed release applies to a weapon that waits for its control to be let go.
    weapon.mRequireControlRelease = true;
    mWorld->mSpeedModifier = 0.0f;
    Hold("Attack2");
    // Ten steps are far more than the three a running world needs, so a countdown that still moved
    // would have let go by now.
    for (int32_t i = 0; i < 10; ++i)
        Input().UpdateAttackTurbo(*mInput, 0.0f, &weapon);
    EXPECT_TRUE(mInput->IsControlDown(weapon.mControl));
    // The countdown has started at its full length and not one of the ten steps has taken anything
    // off it.
    EXPECT_FLOAT_EQ(weapon.mTurboReleaseTimeRemaining, 0.05f);
    mWorld->mSpeedModifier = 1.0f;
}

}  // namespace
}  // namespace vel
