#pragma once
// UnitStatus: the status effects of one unit. Present so far: the list of its active effects (not
// owned: they live in the effect pool) in the order they were applied, whether the unit may dodge,
// and the time its effect timers have been advanced by. Applying, stacking and expiring effects
// come with combat.
#include "Code/Helpers/HashGuid.h"

#include <vector>

namespace vel
{

class Effect;

class UnitStatus
{
public:
    // Advances the effect timers by dt; nothing for dt of 0 or less. The flag concerns the effects
    // that come with combat.
    void Update(float dt, bool flag);
    bool CanDodge() const { return mCanDodge; }
    // An effect of that name is active.
    bool HasEffect(HashGuid name) const;

    std::vector<Effect*> mEffects;
    bool mCanDodge = true;
    // Charmed units fight for the player who charmed them; read by the allegiance test.
    bool mCharmed = false;
    float mAdvancedTime = 0.0f;
};

}  // namespace vel
