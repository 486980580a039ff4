// The in-game UI's aim lines, fan lines and target reticles, laid out by the weapon that aims.
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentLine.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vel
{

namespace
{
constexpr float kHalfPi = 1.5707964f;
constexpr int32_t kBlinkPullBackTries = 3;
// A penetration count at or above this is read as passing through everything, so UpdateAimLine
// does not look for obstacles at all.
constexpr int32_t kUnlimitedPenetrations = 99;
constexpr float kMinAimWidth = 0.0001f;
constexpr float kMaxAimWidth = 999.0f;

// -1 marks a setting as absent, so 0 and other negative values still count as overrides. The exact
// float comparison holds because -1 has an exact binary form.
bool IsOverride(float value)
{
    return value != -1.0f;
}

// The width of the projectile's hit shape times the weapon's blast multiplier; 0 without valid
// projectile data.
float AimWidth(const Weapon& weapon)
{
    const ProjectileData* projectile = weapon.GetProjectileData();
    if (projectile == nullptr)
        return 0.0f;
    return projectile->GetHitWidth() * weapon.GetWeaponData().mDef.mBlastRadiusMultiplier;
}

// The nearest point at which a probe from `from` to `to` stops at an obstacle; (0, 0) for none.
Vector2 ProbeObstacles(Vector2 from, Vector2 to, Unit* owner, const ProjectileData& projectile, Weapon* weapon)
{
    const ProjectileData::Def& def = projectile.mDef;
    return GridManager::GetClosestStopsProjectilesIntersection(from, to, owner, def.mMinVictimZ, def.mMaxVictimZ, 0.0f,
                                                               def.mNumPenetrations, !def.mUnlimitedUnitPenetration,
                                                               weapon);
}

// The weapon's aim-line animation on the line. The weapon lays its lines out every step: an
// animation that already plays goes on rather than restarting at its first frame each step.
void PlayAimLineAnimation(GUIComponentLine& line, HashGuid animation)
{
    if (line.mAnimation != nullptr && line.mAnimation->HasAnimation() &&
        line.mAnimation->GetAnimationName() == animation.c_str())
        return;
    line.SetAnimation(animation);
}

}  // namespace

// Works out the origin and target once, picks one of three layouts (dash line, single line, fan),
// then places the reticles. It returns early without touching any component, so clearing the
// previous step's lines is left to the update that runs before it.
void InGameUI::ShowAimLine(Unit* owner, Vector2 target, const FireRequest& request, Weapon* weapon, float charge)
{
    if (!ConfigOptions::ShowUIAnimations || weapon == nullptr || owner == nullptr)
        return;
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    const float facing = owner->GetAngle();
    const Vector2 origin = owner->GetLocation() + weapon->GetFireOffset(facing);
    float distance = Vector2Length(target - origin);
    // A positive offset pins the reticle at a fixed distance from the origin, however far away the
    // target is.
    if (def.mTargetReticleOffset > 0.0f)
        distance = def.mTargetReticleOffset;

    if (def.mType == WeaponType::BLINK)
    {
        // A blink that cannot land at the target lands at the farthest tried midpoint that fits.
        const Vector2 start = owner->GetLocation();
        auto fits = [owner](Vector2 point) {
            return owner->MoveTo(point, CollisionCheckType::Polygon, CollisionCheckType::Polygon, false, true, false);
        };
        if (!fits(target))
        {
            // Bisection between the owner and the target: low only moves to midpoints that fit,
            // high only to points that failed. For a target 800 away, the first try is at 400; if
            // that fits, 600 is next; if that fails, 500. When no try fits, low is still the
            // owner's own location. Three tries narrow the gap to an eighth of the distance.
            Vector2 low = start;
            Vector2 high = target;
            for (int32_t i = 0; i < kBlinkPullBackTries; ++i)
            {
                const Vector2 middle = Vector2Lerp(low, high, 0.5f);
                if (fits(middle))
                    low = middle;
                else
                    high = middle;
            }
            target = low;
        }
    }

    if (!def.mAimLineAnimation.empty())
    {
        // Self-velocity is tested first, so a weapon that moves its owner gets the one dash line
        // even when it also fires several projectiles.
        if (def.mSelfVelocity > 0.0f)
            ShowDashLine(owner, weapon, charge, origin);
        else if (def.mNumProjectiles < 2 || def.mAimLineCountOverride == 1)
        {
            // This changes the target itself, so the reach measured later in LayOutReticles also
            // uses the overridden distance. The fan below overrides only its local length.
            if (IsOverride(def.mAimLineDistanceOverride))
                target = PointAtAngle(origin, facing, def.mAimLineDistanceOverride);
            UpdateAimLine(mAimLine, owner, weapon, charge, facing, origin, target,
                          Vector2LengthSquared(target - origin));
        }
        else
        {
            const float base = AngleTo(origin, target);
            float length = Vector2Length(target - origin);
            // The clamp keeps the loop index inside mAimLines, which must hold kNumAimLines lines.
            int32_t count = std::clamp(def.mNumProjectiles, 0, static_cast<int32_t>(kNumAimLines));
            // Here -1 again means no override, while 0 shows no lines. An override of 1 took the
            // single-line branch above, and a weapon with fewer than two projectiles never gets
            // here, whatever its override.
            if (def.mAimLineCountOverride != -1)
                count = std::clamp(def.mAimLineCountOverride, 0, static_cast<int32_t>(kNumAimLines));
            if (IsOverride(def.mAimLineDistanceOverride))
                length = def.mAimLineDistanceOverride;
            // An angular fan spreads the lines from one origin; otherwise they run side by side,
            // mProjectileSpacing apart. An angle override forces the angular form even when a
            // spacing is set.
            const bool angular = def.mProjectileSpacing == 0.0f || IsOverride(def.mAimLineAngleOffsetOverride);
            for (int32_t i = 0; i < count; ++i)
            {
                // The lines alternate around the centre: 0, +1, -1, +2, -2, ...
                const int32_t k = (i + 1) / 2;
                // Odd indices take the negative side: with a step of 0.1, i from 0 to 4 gives
                // offsets of 0, -0.1, +0.1, -0.2 and +0.2. An even count therefore has one more
                // line on the negative side.
                const float sign = i % 2 == 0 ? 1.0f : -1.0f;
                Vector2 start = origin;
                float lineLength = length;
                Vector2 end = PointAtAngle(origin, facing, lineLength);
                float angle = base;
                if (angular)
                {
                    const bool overridden = IsOverride(def.mAimLineAngleOffsetOverride);
                    const float step = overridden ? def.mAimLineAngleOffsetOverride : def.mProjectileAngleOffset;
                    // The weapon's own angle offset counts only when positive, but an override is
                    // applied whatever its sign.
                    if (step > 0.0f || overridden)
                    {
                        angle = base + static_cast<float>(k) * step * sign;
                        if (def.mProjectileAngleOffsetScaleY != 0.0f)
                        {
                            // Squashes the fan vertically, then reads the angle back from the
                            // squashed direction. With a scale of 0.5, a line pointing straight up
                            // becomes about (0, -0.5), so a distance override of 400 is drawn 200
                            // long, while a horizontal line keeps its 400.
                            const Vector2 direction(std::cos(angle),
                                                    -std::sin(angle) * def.mProjectileAngleOffsetScaleY);
                            angle = AngleTo(Vector2(), direction);
                            if (IsOverride(def.mAimLineDistanceOverride))
                                lineLength = def.mAimLineDistanceOverride * Vector2Length(direction);
                        }
                    }
                    end = PointAtAngle(origin, angle, lineLength);
                }
                else
                {
                    // The shift is at right angles to the facing and moves both ends equally,
                    // which keeps the lines parallel. With a spacing of 20, three lines sit at 0,
                    // -20 and +20.
                    const Vector2 offset = PointAtAngle(Vector2(), WrapAngle(facing + kHalfPi),
                                                        static_cast<float>(k) * def.mProjectileSpacing * sign);
                    start = start + offset;
                    end = end + offset;
                }
                UpdateAimLine(mAimLines[static_cast<size_t>(i)], owner, weapon, charge, angle, start, end,
                              lineLength * lineLength);
            }
        }
    }
    LayOutReticles(owner, target, request, weapon, charge, origin, distance);
}

// Draws where the owner's own movement would carry it, not where a projectile would go: the
// predicted stopping point, cut short at the first thing that stops units.
void InGameUI::ShowDashLine(Unit* owner, Weapon* weapon, float charge, Vector2 origin)
{
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    float speed = def.mSelfVelocity;
    if (def.mType == WeaponType::RAM)
        speed *= weapon->CalcVelocityMultiplier(charge);
    // The cap comes after the charge multiplier, so a charged ram cannot exceed it.
    speed = std::min(speed, def.mSelfVelocityCap);
    // FLT_MAX stands for no time limit. Only the first grip effect that halts on its end shortens
    // the prediction.
    float longest = FLT_MAX;
    for (const EffectData& effect : def.mEffects)
        if (effect.mDef.mType == EffectType::GRIP && effect.mDef.mHaltOnEnd)
        {
            longest = effect.mDef.mDuration;
            break;
        }
    // Without a physics component the end stays at the origin and the line has no length.
    Vector2 end = origin;
    if (owner->mPhysics != nullptr)
        end = owner->mPhysics->PredictStopLocation(owner->mDirection * speed, longest);
    const Vector2 from = owner->GetLocation() + owner->mDirection * owner->GetForwardDistance();
    const Vector2 hit = GridManager::GetClosestStopsUnitsIntersection(from, end);
    if ((hit.x != 0.0f || hit.y != 0.0f) && Vector2LengthSquared(hit - origin) < Vector2LengthSquared(end - origin))
        end = hit;
    PlayAimLineAnimation(*mAimLine, def.mAimLineAnimation);
    mAimLine->SetEndpoints(origin, end);
    if (weapon->GetProjectileData() != nullptr)
    {
        mAimLine->mWidth = AimWidth(*weapon);
        VEL_ASSERT_MSG(mAimLine->mWidth >= 0.0f && mAimLine->mWidth <= kMaxAimWidth && mAimLine->mWidthTarget >= 0.0f &&
                           mAimLine->mWidthTarget <= kMaxAimWidth,
                       "Aim line too big");
    }
    if (weapon->IsInPerfectChargeWindow())
        mAimLine->ApplyDataFlash();
    else
        mAimLine->StopFlash();
    mAimLine->Show();
}

void InGameUI::UpdateAimLine(GUIComponentLine* line, Unit* owner, Weapon* weapon, float charge, float angle,
                             Vector2 start, Vector2 end, float distanceSquared)
{
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    const ProjectileData* projectile = weapon->GetProjectileData();
    const float width = AimWidth(*weapon);
    if (projectile != nullptr && projectile->mDef.mCheckObstacleImpact &&
        projectile->mDef.mNumPenetrations < kUnlimitedPenetrations && !projectile->mDef.mUnlimitedObstaclePenetration)
    {
        // Lowers the captured distanceSquared to the nearest hit, so the length passed in acts as
        // the upper limit. A zero vector means the probe found nothing and must not shorten the
        // line.
        auto lower = [&](Vector2 hit) {
            if (hit.x == 0.0f && hit.y == 0.0f)
                return;
            distanceSquared = std::min(distanceSquared, Vector2LengthSquared(hit - start));
        };
        if (projectile->mDef.mObstacleCollisionCheck == CollisionCheckType::PolygonContainsPoint)
            lower(ProbeObstacles(start, end, owner, *projectile, weapon));
        else
        {
            // A wide projectile can catch an obstacle its centre line misses, so both edges are
            // probed: at a width of 40, 20 to each side.
            for (float side : {kHalfPi, -kHalfPi})
            {
                const Vector2 shift = PointAtAngle(Vector2(), WrapAngle(angle + side), width * 0.5f);
                lower(ProbeObstacles(owner->GetLocation() + shift, end + shift, owner, *projectile, weapon));
            }
        }
        // The end is rebuilt along the angle even when nothing was hit, and only here is a square
        // root needed.
        end = PointAtAngle(start, angle, std::sqrt(distanceSquared));
    }
    PlayAimLineAnimation(*line, def.mAimLineAnimation);
    line->SetEndpoints(start, end);
    if (projectile != nullptr)
    {
        // Until the charge exceeds both 0 and the minimum to fire, the width is reset every step.
        // Beyond that the current width is left alone and only its target is set: with a minimum
        // of 0.2, a charge of 0.1 resets it and 0.5 does not.
        if (!(charge > 0.0f) || !(charge > def.mMinChargeToFire))
            line->mWidth = width;
        if (line->mWidth <= 0.0f)
            line->mWidth = kMinAimWidth;
        // The override affects only the target width; the reset above still uses the projectile's
        // hit width.
        line->mWidthTarget = def.mAimLineWidthOverride > 0.0f ? def.mAimLineWidthOverride : width;
    }
    else
    {
        line->mWidth = 0.0f;
        line->mWidthTarget = 0.0f;
    }
    if (weapon->IsInPerfectChargeWindow())
        line->ApplyDataFlash();
    else
    {
        line->StopFlash();
        line->mTargetOpacity = weapon->mAimLineAlpha;
    }
    line->Show();
}

void InGameUI::LayOutReticles(Unit* owner, Vector2 target, const FireRequest& request, Weapon* weapon, float charge,
                              Vector2 origin, float distance)
{
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    if (def.mTargetReticleAnimation.empty())
    {
        for (GUIComponentAnimation* reticle : mTargetReticles)
            reticle->CancelAnimation();
        return;
    }
    // The number of reticles follows the projectiles; the aim-line count override plays no part
    // here.
    const int32_t count = std::clamp(def.mNumProjectiles, 0, static_cast<int32_t>(kNumAimLines));
    const bool spread = def.mProjectileAngleOffset != 0.0f || def.mProjectileAngleOffsetMin != 0.0f ||
                        def.mProjectileAngleOffsetMax != 0.0f;
    const float reach = Vector2Length(target - origin);
    // The reticle spans what the projectile hits: its damage radius, widened for a ram by the
    // charge (the perfect-charge bonus left out, since the aim shows before the release).
    const ProjectileData* projectile = weapon->GetProjectileData();
    float radius = projectile != nullptr ? projectile->mDef.mDamageRadius : 0.0f;
    // With a charge radius multiplier of 1.5, a charge of 0.5 gives a factor of 1.25, so a damage
    // radius of 100 shows as 125. Without such a multiplier the blast radius factors apply
    // instead.
    if (def.mType == WeaponType::RAM)
        radius *= def.mChargeRadiusMultiplier > 0.0f ? 1.0f + charge * (def.mChargeRadiusMultiplier - 1.0f)
                                                     : weapon->mBlastRadiusModifier * def.mBlastRadiusMultiplier;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t k = 0;
        float sign = 1.0f;
        if (def.mProjectileOffsetStart == Justification::CENTER)
        {
            sign = i % 2 == 0 ? 1.0f : -1.0f;
            k = (i + 1) / 2;
        }
        else
        {
            sign = def.mProjectileOffsetStart == Justification::RIGHT ? 1.0f : -1.0f;
            // Integer halving centres the row: a count of 3 gives -1, 0, 1 and a count of 4 gives
            // -2, -1, 0, 1. The sign then decides from which side the row is filled.
            k = i - count / 2;
        }
        float angle = (def.mRotateTargetReticle ? owner->GetAngle() : request.Angle) + def.mProjectileAngleStartOffset;
        if (spread)
            angle += static_cast<float>(k) * def.mProjectileAngleOffset * sign;
        GUIComponentAnimation* reticle = mTargetReticles[static_cast<size_t>(i)];
        reticle->SetPosition(PointAtAngle(origin, angle, distance));
        // A reticle at a fixed offset fades out while the target is no farther than that offset:
        // with 300, a reach of 250 gives 0 and 400 gives 1. Without an offset it stays at 1.
        reticle->mTargetOpacity = def.mTargetReticleOffset <= 0.0f || reach > def.mTargetReticleOffset ? 1.0f : 0.0f;
        reticle->mAngle = def.mRotateTargetReticle ? angle : 0.0f;
        // A reticle already playing the animation goes on with it.
        if (reticle->GetAnimationName() != def.mTargetReticleAnimation.c_str())
            reticle->SetAnimation(def.mTargetReticleAnimation, 0, false);
        reticle->SetColor(Color(0xFFFFFFFFu));
        reticle->Show();
        // The scale is set after the animation is chosen, so it lands on the one now playing, and
        // again each step because a ram's radius grows with its charge.
        if (Animation* animation = reticle->GetAnimation(); animation != nullptr && projectile != nullptr)
            animation->SetScaleRadius(radius);
    }
    // Clears reticles beyond the current count, which a weapon with more projectiles may have left
    // showing.
    for (size_t i = static_cast<size_t>(count); i < kNumAimLines; ++i)
        mTargetReticles[i]->CancelAnimation();
}

}  // namespace vel
