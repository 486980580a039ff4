#include "Code/Things/Light.h"

#include "Code/Things/Thing.h"

namespace vel
{

LeastFormCallRecorder Light::sCallRecorder;

void Light::UpdateSortKey()
{
    ReportLeastFormCall(sCallRecorder, "The light", "UpdateSortKey");
}

void Light::PrepareDraw()
{
    ReportLeastFormCall(sCallRecorder, "The light", "PrepareDraw");
}

void Light::Draw(float depth)
{
    ReportLeastFormCall(sCallRecorder, "The light", "Draw");
}

HashGuid Light::GetGroup() const
{
    return mOwner != nullptr ? mOwner->GetGroup() : HashGuid();
}

}  // namespace vel
