#include "Code/Things/Thing.h"

namespace vel
{

void Thing::ResetToGraphic()
{
    LeastFormCall("ResetToGraphic");
}

bool Thing::IsAnimationMirrored() const
{
    LeastFormCall("IsAnimationMirrored");
    return false;
}

}  // namespace vel
