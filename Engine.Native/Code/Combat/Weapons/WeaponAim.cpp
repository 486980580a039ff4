// The free aim line a weapon shows while it charges or fires.
#include "Code/Combat/Weapons/Weapon.h"

#include "Code/App.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Units/PlayerUnit.h"

namespace vel
{

// Picks the point the weapon aims at, in one of three ways set by its data, and hands it with the
// request and the charge fraction to the in-game UI. Below the minimum charge it shows nothing,
// unless the trigger is locked for the charge.
void Weapon::UpdateAimLine(const FireRequest& request, float fraction)
{
    const WeaponData::Def& def = mWeaponData->mDef;
    if (!def.mShowFreeAimLine || (fraction < def.mMinChargeToFire && !def.mLockTriggerForCharge))
        return;
    Unit* owner = Owner();
    if (owner == nullptr)
        return;
    PlayerUnit* player = owner->cast<PlayerUnit>();
    Vector2 aimPoint;
    // The locked-only line comes before manual aiming: with no lock target, or an owner that is
    // not a player, nothing is shown.
    if (def.mShowFreeAimLineOnlyWhenLocked)
    {
        const Thing* locked = player != nullptr ? player->mInput.mLockTarget.Get() : nullptr;
        if (locked == nullptr)
            return;
        aimPoint = locked->GetLocation();
    }
    else if (def.mManualAiming)
    {
        aimPoint = player != nullptr ? player->GetAimPoint().GetLocation() : request.TargetLocation;
    }
    else
    {
        // Straight ahead of the owner at weapon range; the request's target plays no part here.
        aimPoint = PointAtAngle(owner->GetLocation(), owner->GetAngle(), GetRange(true, false, false));
    }
    if (!App::Exists())
        return;
    ScreenManager* screens = App::Instance()->GetScreenManager();
    if (InGameUI* inGameUI = screens != nullptr ? screens->GetInGameUI() : nullptr)
        inGameUI->ShowAimLine(owner, aimPoint, request, this, fraction);
}

}  // namespace vel
