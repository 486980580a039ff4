// The unit's extents overlay: its facing, armour and invulnerable arcs, projectile defences and the
// push-out of its last movement step.
#include "Code/Combat/Effects/Effect.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/Color.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"

namespace vel
{
namespace
{

// Draws lines and arcs around the unit that show its facing and coverage when extents are switched
// on. DrawDebug checks the options and calls DrawUnitOverlay, which works from one screen-space
// centre and the body angle, so each arc turns with the unit. Coverage values are full widths in
// radians, split evenly to both sides of their middle. The push-out comes from
// mCollisionTranslation, which the movement step resets and sums up.
constexpr float kUnitFacingLength = 60.0f;
constexpr float kUnitFacingThickness = 4.0f;
constexpr Color kUnitFacingColor = Color(0xFF800080u);
constexpr Color kUnitArmorColor = Color(0xFFA9A9A9u);
constexpr float kUnitCoverageRadius = 60.0f;
constexpr Color kUnitCoverageColor = Color(0xFF7B68EEu);
constexpr float kUnitShapeSegments = 64.0f;
constexpr Color kUnitDefenseColor = Color(0xFF00FFFFu);
// The push-out is drawn ten times its length, so that a few pixels show.
constexpr float kUnitPushOutScale = 10.0f;
constexpr float kUnitPushOutThickness = 3.0f;
constexpr Color kUnitPushOutColor = Color(0xFFFF00FFu);
constexpr float kUnitFullCircle = 6.2831855f;

}  // namespace

// The base class draws before the options are tested, so its own output does not depend on them
// here.
void Unit::DrawDebug()
{
    Thing::DrawDebug();
    if (!ConfigOptions::DrawExtents || LiveEditor::sHideExtentThings)
        return;
    DrawUnitOverlay();
    // A model shows its bones over the overlay.
    if (ModelAnimation* model = mAnimation != nullptr ? mAnimation->cast<ModelAnimation>() : nullptr)
        model->DrawBoneDebug();
}

void Unit::DrawUnitOverlay()
{
    const Camera& camera = Camera::Instance();
    // A unit placed in screen space already has screen coordinates, and projecting them again
    // would shift the overlay.
    const Vector2 centre = mUseScreenLocation ? mLocation : camera.WorldToScreen(mLocation);
    const float angle = GetAngle();
    const AnimationData* animation = MainAnimationData();
    // The facing line is left out for a unit that neither moves nor has an animation with several
    // angles or a model, as its angle has no visible effect.
    const bool turns =
        animation != nullptr && (animation->mDef.mNumAngles > 1 || !animation->mDef.mGrannyAnimation.empty());
    if (mUnitData->mDef.mSpeed > 0.0f || turns)
        DrawManager::DrawRotatedLine(centre, angle, kUnitFacingLength, kUnitFacingThickness, kUnitFacingColor, true);
    if (mLife != nullptr)
    {
        const float armor = mLife->mArmorCoverage;
        // The two lines mark the edges of the armoured arc: a coverage of pi gives lines a quarter
        // circle to either side of the facing. Full coverage has no edges to show.
        if (armor < kUnitFullCircle)
        {
            DrawManager::DrawRotatedLine(centre, angle - armor * 0.5f, kUnitFacingLength, kUnitFacingThickness,
                                         kUnitArmorColor, true);
            DrawManager::DrawRotatedLine(centre, angle + armor * 0.5f, kUnitFacingLength, kUnitFacingThickness,
                                         kUnitArmorColor, true);
        }
        const float coverage = mLife->mInvulnerableCoverage;
        const bool hidden = animation != nullptr && animation->mDef.mOwnerNoInvulnerableCoverage;
        // Zero coverage and a full circle both draw nothing, and the playing animation can switch
        // the coverage off for its owner.
        if (coverage > 0.0f && coverage < kUnitFullCircle && !hidden)
        {
            const float middle = angle + mLife->mCoverageOffset;
            DrawManager::DrawArc(centre, kUnitCoverageRadius, middle - coverage * 0.5f, middle + coverage * 0.5f,
                                 kUnitShapeSegments, kUnitCoverageColor, true);
        }
    }
    for (const Effect* effect : mStatus.mEffects)
    {
        if (effect == nullptr || effect->mData.mDef.mType != EffectType::PROJECTILE_DEFENSE)
            continue;
        const EffectData::Def& def = effect->mData.mDef;
        // A defence without an angle covers all sides and is drawn as a circle; the negated test
        // sends negative values there too.
        if (!(def.mAngleCoverage > 0.0f))
        {
            DrawManager::DrawCircle(centre, def.mRange, kUnitShapeSegments, kUnitDefenseColor, true);
            continue;
        }
        const float middle = angle + def.mAngleCoverageOffset;
        DrawManager::DrawArc(centre, def.mRange, middle - def.mAngleCoverage * 0.5f,
                             middle + def.mAngleCoverage * 0.5f, kUnitShapeSegments, kUnitDefenseColor, true);
    }
    if (mCollisionTranslation != Vector2())
    {
        // The scaling happens in the unit's own space, before projection: a push-out of 3 units is
        // drawn 30 long.
        const Vector2 end = mLocation + mCollisionTranslation * kUnitPushOutScale;
        DrawManager::DrawLine(centre, mUseScreenLocation ? end : camera.WorldToScreen(end), kUnitPushOutThickness,
                              kUnitPushOutColor, true, 1.0f, 0.0f);
    }
}

}  // namespace vel
