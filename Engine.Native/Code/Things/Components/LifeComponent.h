#pragma once
// LifeComponent: how a thing receives hits: invulnerability, coverage and armour arcs,
// reflection, targetability.
//
// Least form: hits are not built yet. The component keeps the values its data gives it and that
// the thing's combat queries read; Reset restores them.
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

struct LifeData;

class LifeComponent : public ThingComponent
{
public:
    static constexpr float kFullCircle = 6.2831855f;

    explicit LifeComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Life; }
    void Reset() override;

    // Keeps the data and copies its armour, coverage, invulnerability and reflection.
    void Init(LifeData* data);
    void SetInvulnerable() { mIsInvulnerable = true; }
    void ClearInvulnerable() { mIsInvulnerable = false; }
    float GetReflection() const { return mReflection; }
    LifeData* GetData() const { return mData; }

    bool mTargetable = true;
    bool mIsInvulnerable = false;
    float mInvulnerableCoverage = 0.0f;
    float mCoverageOffset = 0.0f;
    float mArmorCoverage = kFullCircle;
    float mReflection = 0.0f;

private:
    LifeData* mData = nullptr;
};

}  // namespace vel
