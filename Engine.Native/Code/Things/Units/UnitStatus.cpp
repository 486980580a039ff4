#include "Code/Things/Units/UnitStatus.h"

namespace vel
{

void UnitStatus::Update(float dt, bool flag)
{
    static_cast<void>(flag);
    if (dt > 0.0f)
        mAdvancedTime += dt;
}

}  // namespace vel
