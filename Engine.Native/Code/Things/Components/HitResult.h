#pragma once
// HitResult: what a hit did to the thing it struck, as the life component decides it and the hit
// triggers pass it on ("DamageAmount", "HitArmor", "HitVulnerability"). A blocked hit has damage
// and multiplier 0; a hit that lands has multiplier 1 and its damage rounded to a whole number.
#include <cstdint>

namespace vel
{

struct HitResult
{
    float mDamage = 0.0f;
    float mDamageMultiplier = 0.0f;
    uint8_t mHitArmor = 0;
    uint8_t mHitVulnerability = 0;
};

}  // namespace vel
