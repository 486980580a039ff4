#include "Code/Things/Units/UnitStatus.h"

#include "Code/Combat/Effects/Effect.h"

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

}  // namespace vel
