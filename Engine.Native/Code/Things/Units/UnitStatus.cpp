#include "Code/Things/Units/UnitStatus.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Things/Units/Unit.h"

namespace vel
{

void UnitStatus::Init(Unit* owner)
{
    mOwner = owner;
    Reset(true);
}

void UnitStatus::Update(float dt, bool flag)
{
    static_cast<void>(flag);
    if (dt > 0.0f)
        mAdvancedTime += dt;
}

Effect* UnitStatus::GetEffect(HashGuid name) const
{
    for (Effect* effect : mEffects)
        if (effect != nullptr && effect->GetName() == name)
            return effect;
    return nullptr;
}

bool UnitStatus::HasEffect(HashGuid name) const
{
    return GetEffect(name) != nullptr;
}

float UnitStatus::GetBaseElapsedTimeMultiplier() const
{
    float multiplier = mOwner != nullptr ? mOwner->mElapsedTimeMultiplier : 1.0f;
    for (const Effect* effect : mEffects)
    {
        // A freezing effect (0) cannot be divided out; it leaves the base as it stands.
        if (effect != nullptr && effect->mElapsedTimeMultiplier != 1.0f && effect->mElapsedTimeMultiplier != 0.0f)
            multiplier /= effect->mElapsedTimeMultiplier;
    }
    return multiplier;
}

}  // namespace vel
