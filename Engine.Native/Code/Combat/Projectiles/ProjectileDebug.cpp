// The projectile's debug view, drawn over the thing's while the extents are shown: the reach of
// its projectile defense, the ellipse of its blast (with the hollow core of a banded blast), and a
// fading circle where an instant blast went off.
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/Color.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"

namespace vel
{

namespace
{
constexpr float kProjectileDebugSegments = 64.0f;
constexpr uint32_t kDefenseColour = 0xFF00FFFFu;
constexpr uint32_t kBlastColour = 0xFFFF0000u;
constexpr uint32_t kDefendingBlastColour = 0xFFFF00FFu;
constexpr uint32_t kHollowCoreColour = 0xFFFFA500u;
constexpr uint32_t kInstantBlastColour = 0x80FF0000u;
}  // namespace

void Projectile::DrawDebug()
{
    Thing::DrawDebug();
    if (!ConfigOptions::DrawExtents || LiveEditor::sHideExtentThings)
        return;
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mProjectileDefenseRadius > 0.0f && !def.mUseDetonationForProjectileDefense)
    {
        // A sweeping arc defends around the place it sweeps from.
        const Vector2 centre = def.mType == ProjectileType::ARC ? mSpawnLocation : GetLocation();
        if (def.mProjectileDefenseAngle > 0.0f)
            DrawManager::DrawArc(centre, def.mProjectileDefenseRadius, GetAngle() - def.mProjectileDefenseAngle * 0.5f,
                                 GetAngle() + def.mProjectileDefenseAngle * 0.5f, kProjectileDebugSegments,
                                 Color(kDefenseColour), false);
        else
            DrawManager::DrawCircle(centre, def.mProjectileDefenseRadius, kProjectileDebugSegments,
                                    Color(kDefenseColour), false);
    }
    if (mBlastRadius > 0.0f && IsBlastFinished() && def.mType != ProjectileType::BEAM && !def.mMultiDetonate)
        LeaveInstantBlastCircle();
    if (mBlastRadius <= 0.0f || (IsBlastFinished() && !def.mMultiDetonate))
        return;
    const Color blast(def.mUseDetonationForProjectileDefense ? kDefendingBlastColour : kBlastColour);
    DrawManager::DrawEllipse(GetHitLocation(), mBlastRadius, def.mDamageRadiusScaleX, def.mDamageRadiusScaleY,
                             kProjectileDebugSegments, blast, false);
    const float band = def.mHollowBlastRadiusBand;
    if (band > 0.0f && band < mBlastRadius)
        DrawManager::DrawEllipse(GetHitLocation(), mBlastRadius - band, def.mDamageRadiusScaleX,
                                 def.mDamageRadiusScaleY, kProjectileDebugSegments, Color(kHollowCoreColour), false);
}

void Projectile::LeaveInstantBlastCircle()
{
    // One circle per detonation: the view is drawn every frame, and a circle each frame would pile
    // up debug animations for as long as the projectile keeps its radius.
    if (mDetonationCount == mDebugCircleDetonation)
        return;
    mDebugCircleDetonation = mDetonationCount;
    AnimationManager* debug = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Debug)];
    Animation* circle = debug != nullptr ? debug->CreateAnimationAtLocation(HashGuid("FadingCircle"), GetHitLocation())
                                         : nullptr;
    if (circle == nullptr)
        return;
    const ProjectileData::Def& def = mProjectileData.mDef;
    circle->SetColor(Color(kInstantBlastColour), HashGuid(), false, false);
    circle->SetScaleRadius(mBlastRadius);
    circle->mBody.SetScaleXY(def.mDamageRadiusScaleX, def.mDamageRadiusScaleY);
}

}  // namespace vel
