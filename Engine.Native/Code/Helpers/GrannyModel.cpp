#include "Code/Helpers/GrannyModel.h"

namespace vel
{

void GrannyModel::AdvancePhases(float dt)
{
    for (Phase& phase : mPhases)
    {
        phase.mValue += dt * phase.mSpeed * phase.mDirection;
        if (phase.mValue >= 1.0f)
            phase.mDirection = -1.0f;
        else if (phase.mValue <= 0.0f)
            phase.mDirection = 1.0f;
    }
}

}  // namespace vel
