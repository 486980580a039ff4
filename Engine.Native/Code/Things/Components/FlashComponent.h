#pragma once
// FlashComponent: flashes its owner's colour for a while.
//
// Least form: the component's behaviour is not built yet. It holds the flash that the thing's
// flash operations set (mFlash, started from FlashState::Init) and answers its type code; its
// system has nothing to step.
#include "Code/Helpers/FlashState.h"
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class FlashComponent : public ThingComponent
{
public:
    explicit FlashComponent(Thing* owner) : ThingComponent(owner) { mFlash.Init(); }
    ThingComponentType GetType() const override { return ThingComponentType::Flash; }

    FlashState mFlash;
};

}  // namespace vel
