#include "Code/Things/Components/LifeComponent.h"

#include "Code/DataStructures/LifeData.h"
#include "Code/Debug/Assert.h"

namespace vel
{

void LifeComponent::Reset()
{
    mData = nullptr;
    mIsInvulnerable = false;
    mArmorCoverage = kFullCircle;
    mReflection = 0.0f;
    mTargetable = true;
}

void LifeComponent::Init(LifeData* data)
{
    VEL_ASSERT(data != nullptr);
    if (data == nullptr)
        return;
    mData = data;
    mArmorCoverage = data->mArmorCoverage;
    mInvulnerableCoverage = data->mInvulnerableCoverage;
    mCoverageOffset = data->mInvulnerableCoverageOffset;
    mIsInvulnerable = data->mInvulnerable;
    mReflection = data->mReflection;
}

}  // namespace vel
