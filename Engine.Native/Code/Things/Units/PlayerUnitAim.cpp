// The player's aiming: auto-lock targets, fire angles and target locations, the gamepad reticle of
// manually aimed weapons with its magnetism, and the attack turbo.
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/World/Camera.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>

namespace vel
{

namespace
{

// The square of this overflows to infinity, so FindAutoLockTarget's range test excludes nothing
// when given it.
constexpr float kAimLargestFloat = 3.4028235e38f;
// A stick pushed further than this (squared length) asks for a new lock target every step.
constexpr float kReLockStickSquared = 0.15f;
// The reticle magnetises only while the stick rests within this (squared length).
constexpr float kReticleRestStickSquared = 0.1f;
// The reticle's speed ramp per second.
constexpr float kReticleRampRate = 4.0f;
// A push-out meeting the reticle's step this head-on (cosine) stops the reticle.
constexpr float kReticleHeadOnDot = -0.8f;
// The points tried from an unfit manual aim toward its base, in tenths of the way.
constexpr int32_t kAimLocationSteps = 10;
// The turbo presses on every third world frame.
constexpr int32_t kTurboFramePeriod = 3;

Vector2 StickAndMoveVector(const InputHandler& input)
{
    return input.GetLeftStick() + input.GetMoveVector();
}

float SquaredDistanceBetween(Vector2 a, Vector2 b)
{
    return Vector2LengthSquared(b - a);
}

// A non-finite aim angle is reported with the unit's name and replaced by `fallback`, so it never
// reaches a fire request or the unit's facing.
float ValidatedAimAngle(float angle, float fallback, const Unit& unit, int32_t line)
{
    if (std::isfinite(angle))
        return angle;
    VEL_REPORT("IsValid( targetAngle )", nullptr, "%s is invalid (%s:%d)", unit.mUnitData->mName.c_str(), __FILE__,
               line);
    // The fallback is returned unchecked, so the caller must pass a finite one.
    return fallback;
}

}  // namespace

// A mouse player still aims by stick and move keys with a BLINK weapon whose data allows keyboard
// aim.
bool PlayerUnitInput::UsesStickAim(const Weapon* weapon) const
{
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    return !mUsingMouse || (def.mCanUseKeyboardAim && def.mType == WeaponType::BLINK);
}

bool PlayerUnitInput::UsesReticle(const Weapon* weapon) const
{
    if (weapon->GetWeaponData().mDef.mType == WeaponType::BLINK)
        return true;
    // Weapons other than BLINK need both projectile data and a positive reticle speed; a speed of
    // 0 turns their reticle off.
    return weapon->GetProjectileData() != nullptr && ConfigOptions::ReticleMoveSpeed > 0.0f;
}

bool PlayerUnitInput::GetAutoLockSettings(const Weapon* weapon, float& range, float& arc) const
{
    // The unbounded values are written before the test, so both outputs are set even when the
    // result is false.
    range = kAimLargestFloat;
    arc = kTwoPi;
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    if (!ConfigOptions::AllowAutoLock || !def.mAutoLock)
        return false;
    range = def.mAutoLockRange;
    arc = def.mAutoLockArcDistance;
    return true;
}

Thing* PlayerUnitInput::FindAutoLockTarget(float range, float arc, float aimAngle, bool allowFriends,
                                           bool requireLineOfSight, HashGuid ignoredName) const
{
    const PlayerUnit& unit = *mOwner;
    const Vector2 origin = unit.GetLocation();
    // The reference angle is chosen in order: the caller's angle, then the direction to the mouse
    // cursor, then the unit's facing, which also serves when the cursor has no world point.
    float reference = unit.GetAngle();
    Vector2 cursor;
    // The sentinel is compared exactly. Zero could not take its place, because 0 is a real aim
    // angle.
    if (aimAngle != kNoAimAngle)
        reference = aimAngle;
    else if (mUsingMouse && GetCursorWorldPoint(cursor))
        reference = AngleTo(origin, cursor);

    const Rectangle& view = Camera::Instance().GetViewRect();
    Thing* best = nullptr;
    float bestDifference = 0.0f;
    for (Thing* candidate : ThingEntityMap::sAutoLockables)
    {
        // This skips the unit itself, which shares its own location, and anything standing exactly
        // on it, for which no direction exists.
        const Vector2 location = candidate->GetLocation();
        if (location == origin)
            continue;
        const int32_t x = TruncateToInt32(location.x);
        const int32_t y = TruncateToInt32(location.y);
        // The right and bottom edges are exclusive: with view.x 0 and width 1920, x 1919 passes
        // and 1920 does not.
        if (x < view.x || x >= view.x + view.width || y < view.y || y >= view.y + view.height)
            continue;
        if (!candidate->IsTargetable() || candidate->IsInvulnerable())
            continue;
        if (!allowFriends)
        {
            // Player units are compared by their player directly, other units through
            // IsSameAllegiance. A thing that is no unit passes both tests and stays a candidate.
            if (const PlayerUnit* player = candidate->cast<PlayerUnit>())
            {
                if (player->mAllegiance == unit.mAllegiance)
                    continue;
            }
            else if (const Unit* other = candidate->cast<Unit>(); other != nullptr && unit.IsSameAllegiance(other))
            {
                continue;
            }
        }
        if (!ignoredName.empty() && candidate->GetName() == ignoredName)
            continue;
        if (SquaredDistanceBetween(origin, location) > range * range)
            continue;
        if (candidate->GetZLocation() > kMaxAutoLockHeight)
            continue;
        // The difference is measured from the reference angle, so arc is the reach to either side
        // of it rather than the full width of the cone. An arc of a full circle or more skips the
        // test.
        const float difference = AngleDifference(reference, AngleTo(origin, location));
        if (arc < kTwoPi && difference > arc)
            continue;
        // The sight test comes last so that it runs only for candidates that passed everything
        // else.
        if (requireLineOfSight && !unit.HasLineOfSightTo(location))
            continue;
        if (best == nullptr || difference < bestDifference)
        {
            best = candidate;
            bestDifference = difference;
        }
    }
    return best;
}

// Chooses the lock in one of three ways: none for a weapon without auto-lock, an angle search for
// stick aim or weapons that ignore mouse-over, and otherwise the thing under the cursor. Call it
// before ComputeAim, which reads mLockTarget.
void PlayerUnitInput::UpdateLockTarget(InputHandler& input, Weapon* weapon, bool freshInput)
{
    PlayerUnit& unit = *mOwner;
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    float range = 0.0f;
    float arc = 0.0f;
    if (!GetAutoLockSettings(weapon, range, arc))
    {
        mLockTarget.Clear();
    }
    else if (!mUsingMouse || !def.mAutoLockUseMouseOver)
    {
        const Vector2 v = StickAndMoveVector(input);
        const float aimAngle = v != Vector2() ? WrappedAtan2(v.y, v.x) : unit.GetAngle();
        // With mAutoLockReLockOnFreshInput only a new press changes a valid lock. Otherwise the
        // push of the stick decides: (0.3, 0.2) has squared length 0.13 and keeps the lock, (0.4,
        // 0) has 0.16 and searches again.
        const bool reLock = def.mAutoLockReLockOnFreshInput ? freshInput : Vector2LengthSquared(v) > kReLockStickSquared;
        Thing* current = mLockTarget.Get();
        const bool keep =
            !reLock && current != nullptr && !current->mDisposed && current->IsOnScreen() && current->IsTargetable();
        if (!keep)
        {
            // A piercing projectile needs no line of sight to its target, so the sight test is
            // dropped for it.
            Thing* target = FindAutoLockTarget(range, arc, aimAngle, def.mCanAutoLockFriends,
                                               !weapon->HasPiercingProjectile(), def.mAutoLockIgnore);
            // A search that finds nothing clears the old lock, so a target that failed the keep
            // test is not aimed at any longer.
            mLockTarget = target != nullptr ? ThingHandle(target) : ThingHandle();
        }
    }
    else
    {
        const float mouseRangeSquared = def.mAutoLockMouseRange * def.mAutoLockMouseRange;
        Thing* focus = unit.GetInputFocusThing();
        if (focus == nullptr || SquaredDistanceBetween(unit.GetLocation(), focus->GetLocation()) > mouseRangeSquared)
        {
            // With no focus in range, the earlier lock survives the cursor leaving it, as long as
            // it is still within mouse range of the unit.
            const Thing* current = mLockTarget.Get();
            if (current == nullptr || current->mDisposed ||
                SquaredDistanceBetween(unit.GetLocation(), current->GetLocation()) > mouseRangeSquared)
                mLockTarget.Clear();
        }
        else
        {
            mLockTarget = ThingHandle(focus);
        }
    }
    // Whichever way the lock was chosen, the unit turns to face it; without a lock its target
    // angle is left alone.
    if (const Thing* locked = mLockTarget.Get(); locked != nullptr && !locked->mDisposed)
        unit.SetTargetAngle(AngleTo(unit.GetLocation(), locked->GetLocation()));
}

// Builds the aim in layers, each able to replace the angle before it: facing, direction to the aim
// point, stick direction, then snapping to animation angles. A lock target bypasses them all and
// leaves mAimPoint untouched.
PlayerAim PlayerUnitInput::ComputeAim(InputHandler& input, Weapon* weapon)
{
    PlayerUnit& unit = *mOwner;
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    PlayerAim aim;
    if (Thing* locked = mLockTarget.Get(); locked != nullptr && def.mAutoLock)
    {
        aim.mAngle = AngleTo(unit.GetLocation(), locked->GetLocation());
        aim.mTargetLocation = locked->GetLocation();
        aim.mTarget = locked;
        return aim;
    }

    // Checked first with 0 as fallback, which makes facing finite and therefore usable as the
    // fallback for the later angles.
    const float facing = ValidatedAimAngle(unit.GetAngle(), 0.0f, unit, __LINE__);
    aim.mAngle = facing;
    if (mUsingMouse && input.IsControlDown(weapon->mControl))
    {
        mAimPoint = TargetPoint(Camera::Instance().ScreenToWorld(input.GetCursorPosition()), 0);
        if (def.mManualAiming)
        {
            // The range limit must come before the location test, since it can move the point.
            KeepAimInRange(weapon);
            if (def.mManualAimingRequireValidLocation && !AcceptsAimLocation(mAimPoint.mLocation))
            {
                const Vector2 from = mAimPoint.mLocation;
                // Walks from the aim point toward the unit and takes the first fitting point, the
                // one nearest the cursor. With the unit at (0, 0) and the aim at (100, 0) it tries
                // x 90, 80 and so on down to 0. If none fits, the aim point stays as it was.
                for (int32_t i = 1; i <= kAimLocationSteps; ++i)
                {
                    const Vector2 point = Vector2Lerp(from, unit.GetLocation(), static_cast<float>(i) / kAimLocationSteps);
                    if (AcceptsAimLocation(point))
                    {
                        mAimPoint.mLocation = point;
                        break;
                    }
                }
            }
        }
    }

    // This may come from a thing the reticle latched onto, so a moving magnet target is aimed at
    // where it is now. A result of (0, 0) counts as no aim point.
    aim.mTargetLocation = mAimPoint.GetLocation();
    if (aim.mTargetLocation != Vector2() && def.mUseTargetAngle)
        aim.mAngle = ValidatedAimAngle(AngleTo(unit.GetLocation(), aim.mTargetLocation), aim.mAngle, unit, __LINE__);
    if (!def.mManualAiming && UsesStickAim(weapon))
    {
        const Vector2 v = StickAndMoveVector(input);
        // Only the angle follows the stick; mTargetLocation keeps the aim point. A centred stick
        // returns to the facing angle, even if the aim point had set another above.
        aim.mAngle = v != Vector2() ? ValidatedAimAngle(WrappedAtan2(v.y, v.x), aim.mAngle, unit, __LINE__) : facing;
    }

    const AnimationData* animationData = unit.mAnimation != nullptr ? unit.mAnimation->Data() : nullptr;
    // A record without angles has no step to snap to.
    if (def.mSnapAimToAnimationAngles && animationData != nullptr && animationData->mDef.mNumAngles >= 1)
    {
        const int32_t count = animationData->mDef.mNumAngles;
        const float step = kTwoPi / static_cast<float>(count);
        // Adding half a step before truncating rounds to the nearest index. With 16 angles the
        // step is about 0.393, so an angle of 1.0 gives 3.05, index 3, and snaps to about 1.178
        // before the isometric projection.
        const int32_t index = std::clamp(TruncateToInt32((aim.mAngle + step / 2.0f) / step), 0, count - 1);
        aim.mAngle = IsoProjectAngle(static_cast<float>(index) * step);
    }

    // Without a lock the target is whatever lies under the cursor, which can be null and need not
    // match the angle.
    aim.mTarget = mInputFocus.Get();
    return aim;
}

// Picks the starting point in order: an auto-lock target, the location the weapon retained, then a
// point in front of the unit.
void PlayerUnitInput::StartReticle(InputHandler& input, Weapon* weapon)
{
    const PlayerUnit& unit = *mOwner;
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    const Vector2 stick = input.GetLeftStick();
    const float angle = stick != Vector2() ? WrappedAtan2(stick.y, stick.x) : unit.GetAngle();

    const Thing* target = nullptr;
    // Weapons that need a valid location skip the target search, because a target's own spot is
    // taken without testing whether the unit fits there.
    if (ConfigOptions::AllowAutoLock && !def.mManualAimingRequireValidLocation)
        target = FindAutoLockTarget(def.mAutoLockRange, def.mAutoLockArcDistance, angle, def.mCanAutoLockFriends, false,
                                    def.mAutoLockIgnore);

    Vector2 aim;
    if (target != nullptr)
    {
        aim = target->GetLocation();
    }
    else if (weapon->mRetainedAimLocation != Vector2())
    {
        aim = weapon->mRetainedAimLocation;
    }
    else
    {
        const Vector2 base = unit.GetLocation() + weapon->GetFireOffset(0.0f);
        aim = base + DirectionFromAngle(unit.GetAngle()) * def.mManualAimingInitialOffset;
        if (def.mManualAimingRequireValidLocation && !AcceptsAimLocation(aim))
        {
            const Vector2 from = aim;
            // The unit's own location is the result if no tried point fits. With an initial offset
            // of 200 the tries lie 180, 160 and so on down to 20 from the fire base.
            aim = unit.GetLocation();
            for (int32_t i = 1; i < kAimLocationSteps; ++i)
            {
                const Vector2 point = Vector2Lerp(from, base, static_cast<float>(i) / kAimLocationSteps);
                if (AcceptsAimLocation(point))
                {
                    aim = point;
                    break;
                }
            }
        }
    }
    // The point is stored without a thing id, so the reticle starts where the target stood and
    // does not follow it.
    mAimPoint = TargetPoint(aim, 0);
    mReticleDelay = ConfigOptions::ReticleMoveDelay;
}

void PlayerUnitInput::UpdateReticle(InputHandler& input, float dt, Weapon* weapon)
{
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    // The magnet target is forgotten unless the end of this method keeps renewing the timer.
    mMagnetizeTimer -= dt;
    if (!(mMagnetizeTimer > 0.0f))
        mMagnetTarget.Clear();
    mReticleDelay -= dt;
    const Player* player = GetPlayer();
    if (mReticleDelay > 0.0f && !mUsingMouse && player != nullptr && player->mPlayerAI != nullptr)
    {
        mReticleSpeedRamp = 0.0f;
        return;
    }
    if (!UsesReticle(weapon))
        return;

    const Vector2 v = mUsingMouse ? Vector2() : StickAndMoveVector(input);
    if (v != Vector2() || mUsingMouse)
    {
        // At 4 per second the ramp reaches full speed after 0.25 seconds of steady movement;
        // letting go resets it to 0.
        mReticleSpeedRamp = std::clamp(mReticleSpeedRamp + kReticleRampRate * dt, 0.0f, 1.0f);
        if (mUsingMouse)
        {
            mAimPoint.mLocation = Camera::Instance().ScreenToWorld(input.GetCursorPosition());
        }
        else
        {
            Vector2 direction = SignedSquare(v);
            // Stick y points up while world y grows downward.
            direction.y = -direction.y;
            const Vector2 step = direction * (ConfigOptions::ReticleMoveSpeed * mReticleSpeedRamp * dt);
            Vector2 point = mAimPoint.GetLocation() + step;
            if (def.mManualAimingRequireValidLocation)
            {
                const Vector2 pushOut = ReticlePushOut(point, step);
                if (pushOut != Vector2())
                {
                    // A push-out longer than the step and pointing almost straight against it,
                    // more than about 143 degrees apart, would throw the reticle backwards, so it
                    // stays put. Other push-outs are added to the point and let it slide along the
                    // obstacle.
                    if (Vector2LengthSquared(pushOut) > Vector2LengthSquared(step) &&
                        Vector2Dot(Vector2Normalize(pushOut), Vector2Normalize(step)) < kReticleHeadOnDot)
                        return;
                    point = point + pushOut;
                }
                if (!AcceptsAimLocation(point))
                    return;
            }
            const Rectangle& view = Camera::Instance().GetViewRect();
            point.x = std::clamp(point.x, static_cast<float>(view.x), static_cast<float>(view.x + view.width));
            point.y = std::clamp(point.y, static_cast<float>(view.y), static_cast<float>(view.y + view.height));
            mAimPoint.mLocation = point;
        }
        // Manual movement detaches the reticle from a latched thing. While an id is set,
        // TargetPoint answers the thing's location and the one just written would be ignored; the
        // step above therefore reads GetLocation before this.
        mAimPoint.mThingId = 0;
        KeepAimInRange(weapon);
    }
    else
    {
        mReticleSpeedRamp = 0.0f;
    }

    // Magnetism acts up to a stick length of about 0.32, so a slight push can still be pulled
    // toward a target in the same step.
    if (Vector2LengthSquared(v) > kReticleRestStickSquared || mUsingMouse || def.mManualAimingRequireValidLocation)
        return;
    Thing* magnet = FindMagnetismTarget();
    if (magnet == nullptr)
        return;
    if (magnet != mMagnetTarget.Get())
    {
        const Vector2 aim = mAimPoint.GetLocation();
        const Vector2 target = magnet->GetLocation();
        if (aim != target)
        {
            const Vector2 pull = Vector2Normalize(target - aim) * (ConfigOptions::ReticleMagnetismSpeed * dt);
            // The reticle moves by one pull until the rest is shorter than a pull, then latches
            // on. With a pull of 10 and a distance of 25 it goes to 15, then 5, and latches in the
            // third step without overshooting.
            if (!(SquaredDistanceBetween(aim, target) < Vector2LengthSquared(pull)))
            {
                mAimPoint = TargetPoint(aim + pull, 0);
                return;
            }
        }
        mAimPoint = TargetPoint(target, 0);
        // SetThing follows the assignment because that assignment resets the id to 0. From here on
        // the aim point moves with the thing.
        mAimPoint.SetThing(magnet);
        mMagnetTarget = ThingHandle(magnet);
    }
    // Reached only when latched, now or earlier; a reticle still being pulled returns before this.
    mMagnetizeTimer = ConfigOptions::ReticleReMagnetizeTimeout;
}

// Distance is measured from the aim point, not the unit, and compared squared to avoid a root.
// Neither hostility nor visibility is tested here.
Thing* PlayerUnitInput::FindMagnetismTarget() const
{
    const Vector2 origin = mOwner->GetLocation();
    const Vector2 aim = mAimPoint.GetLocation();
    const float reach = ConfigOptions::ReticleMagnetismDistance;
    Thing* best = nullptr;
    float bestDistance = 0.0f;
    for (Thing* candidate : ThingEntityMap::sAutoLockables)
    {
        if (candidate == mOwner || candidate->GetLocation() == origin)
            continue;
        const float distance = SquaredDistanceBetween(aim, candidate->GetLocation());
        if (distance <= reach * reach && (best == nullptr || distance < bestDistance))
        {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// Rewrites the state of a control the player is holding so that the weapon sees repeated presses
// and releases. It must run before the weapon's control is read for firing, or the change comes
// too late for that step.
void PlayerUnitInput::UpdateAttackTurbo(InputHandler& input, float dt, Weapon* weapon)
{
    if (weapon == nullptr)
        return;
    const World* world = World::Instance();
    // The turbo runs on unscaled time; a stopped world (factor 0) leaves the step as it is.
    if (world != nullptr && world->mSpeedModifier != 1.0f && world->mSpeedModifier > 0.0f)
        dt /= world->mSpeedModifier;
    const Control* control = weapon->mControl;
    if (!input.IsControlDown(control))
        return;
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    // Without a world there is no press frame, so no presses are made.
    const bool pressFrame = world != nullptr && world->mFrameCount % kTurboFramePeriod == 0;
    const float distance = def.mTurboLockTargetDistance;

    // Without a turbo distance the rhythm depends only on the weapon's mana, charge and release
    // state; with one, the nearest target in angle decides.
    if (!(distance > 0.0f))
    {
        // Out of mana, the control is let go after the release time; weapons set to wait for
        // charge do so only at full charge.
        if (weapon->mOutOfManaHintCache && def.mTurboReleaseOOM &&
            (!def.mTurboReleaseOOMWaitForCharge || weapon->GetChargeFraction() >= 1.0f))
        {
            TurboRelease(input, weapon, def.mTurboReleaseTime, dt);
        }
        else if (!weapon->mRequireControlRelease)
        {
            if (def.mChargeTime > 0.0f && weapon->GetChargeFraction() >= 1.0f && weapon->mMaxChargeStageCache &&
                def.mTurboReleaseMaxCharge)
            {
                TurboRelease(input, weapon, def.mTurboReleaseTime, dt);
                return;
            }
            // Fully automatic weapons fire from the held control and a charging one must not be
            // interrupted, so neither gets extra presses.
            if (def.mFullyAutomatic || weapon->mCharging || !pressFrame)
                return;
            // Setting the state first wipes the old flags; adding the pressed flag then makes the
            // held control look newly pressed.
            input.SetControlState(control, InputHandler::kControlDown);
            input.AddControlState(control, InputHandler::kControlPressed);
        }
        else
        {
            TurboRelease(input, weapon, def.mTurboReleaseTimeRequireRelease, dt);
        }
        return;
    }

    // The search reaches four times the turbo distance, so targets too far to attack yet are still
    // seen and can hold the attack back. A distance of 100 searches 400.
    const Thing* target = FindAutoLockTarget(4.0f * distance, kPi, kNoAimAngle, false, false, HashGuid());
    const float targetDistance =
        target != nullptr ? std::sqrt(SquaredDistanceBetween(target->GetLocation(), mOwner->GetLocation())) : 0.0f;
    if (weapon->GetName() == HashGuid("WeaponDagger5"))
    {
        if (target != nullptr && targetDistance > distance && !weapon->mOutOfManaHintCache)
        {
            // This weapon holds its charge for a target beyond the turbo distance. With a distance
            // of 100, a target at 150 gets the timed release once the charge is full, while one at
            // 250 keeps the control held. A nearer target, no target or lack of mana drops through
            // to the immediate release below.
            if (weapon->GetChargeFraction() < 1.0f || targetDistance >= 2.0f * distance)
                return;
            TurboRelease(input, weapon, def.mTurboReleaseTime, dt);
            return;
        }
    }
    else
    {
        // A target at or beyond the distance leaves the control as the player holds it; a nearer
        // one, or none at all, starts the press rhythm.
        if (target != nullptr && targetDistance >= distance)
            return;
        if (pressFrame)
        {
            input.SetControlState(control, InputHandler::kControlDown);
            input.AddControlState(control, InputHandler::kControlPressed);
            return;
        }
    }
    // Clearing the control between press frames lets the next press count as a new one.
    input.SetControlState(control, 0);
}

// The first call starts the countdown and already takes dt off it; later calls ignore releaseTime
// until the release happens. With 0.1 seconds and steps of 0.04 the control is let go in the third
// call, and with 0 in the first.
void PlayerUnitInput::TurboRelease(InputHandler& input, Weapon* weapon, float releaseTime, float dt)
{
    if (!weapon->mTurboReleasePending)
    {
        weapon->mTurboReleasePending = true;
        weapon->mTurboReleaseTimeRemaining = releaseTime;
    }
    weapon->mTurboReleaseTimeRemaining -= dt;
    if (!(weapon->mTurboReleaseTimeRemaining > 0.0f))
    {
        input.SetControlState(weapon->mControl, 0);
        weapon->mTurboReleasePending = false;
    }
}

void PlayerUnitInput::KeepAimInRange(const Weapon* weapon)
{
    const float range = weapon->GetRange(false, false, true);
    const Vector2 origin = mOwner->GetLocation();
    const Vector2 offset = mAimPoint.GetLocation() - origin;
    // A point beyond range is scaled back along its direction: range 300 and offset (400, 300),
    // length 500, give (240, 180). This also drops a latched thing. The strict comparison keeps a
    // zero offset away from the division.
    if (Vector2LengthSquared(offset) > range * range)
        mAimPoint = TargetPoint(origin + offset * (range / Vector2Length(offset)), 0);
}

bool PlayerUnitInput::AcceptsAimLocation(Vector2 point) const
{
    return mOwner->MoveTo(point, CollisionCheckType::PolygonContainsPoint, CollisionCheckType::PolygonContainsPoint,
                          false, true, true);
}

Vector2 PlayerUnitInput::ReticlePushOut(Vector2 point, Vector2 step) const
{
    const PlayerUnit& unit = *mOwner;
    CollisionParameters parameters;
    // The unit's shape is copied and the copy moved to the tested point, so the unit's own
    // geometry stays in place. Without a shape only the bounds and point are filled in.
    if (unit.mGeometry.has_value())
    {
        parameters.mPolygon = *unit.mGeometry;
        parameters.mPolygon.Move(unit.GetLocation(), point, 0.0f);
    }
    parameters.mBounds = unit.GetExtentsAt(point);
    parameters.mPoint = point;
    parameters.mMotion = step;
    // Other units do not push the reticle; only obstacles that stop units do.
    parameters.mCheckUnits = false;
    parameters.mRequireStopsUnits = true;
    parameters.mObstacleCheck = CollisionCheckType::Polygon;
    parameters.mSource = mOwner;
    return GridManager::DetectCollisions(parameters).mTranslation;
}

}  // namespace vel
