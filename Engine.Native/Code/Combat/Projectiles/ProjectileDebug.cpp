// The projectile's debug view, drawn over the thing's while the extents are shown: the reach of
// its projectile defense and the ellipse of its blast (with the hollow core of a banded blast).
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/Color.h"
#include "Code/Rendering/DrawManager.h"

namespace vel
{

namespace
{
constexpr float kProjectileDebugSegments = 64.0f;
constexpr uint32_t kDefenseColour = 0xFF00FFFFu;
constexpr uint32_t kBlastColour = 0xFFFF0000u;
constexpr uint32_t kDefendingBlastColour = 0xFFFF00FFu;
constexpr uint32_t kHollowCoreColour = 0xFFFFA500u;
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
            DrawManager::DrawCircle(centre, def.mProjectileDefenseRadius, kProjectileDebugSegments, Color(kDefenseColour),
                                    false);
    }
    if (mBlastRadius <= 0.0f || (IsBlastFinished() && !def.mMultiDetonate))
        return;
    const Color blast(def.mUseDetonationForProjectileDefense ? kDefendingBlastColour : kBlastColour);
    DrawManager::DrawEllipse(GetHitLocation(), mBlastRadius, def.mDamageRadiusScaleX, def.mDamageRadiusScaleY,
                             kProjectileDebugSegments, blast, false);
    const float band = def.mHollowBlastRadiusBand;
    if (band > 0.0f && band < mBlastRadius)
        DrawManager::DrawEllipse(GetHitLocation(), mBlastRadius - band, def.mDamageRadiusScaleX, def.mDamageRadiusScaleY,
                                 kProjectileDebugSegments, Color(kHollowCoreColour), false);
}

}  // namespace vel
