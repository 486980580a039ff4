#pragma once
// FlashComponent: a timed or steady colour flash of its owner. The flash system steps the flash;
// once a timed flash is over, a steady colour other than white takes over as a full-strength tint,
// and with white the owner leaves the system.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/FlashState.h"
#include "Code/Things/Components/ThingComponent.h"

namespace vel
{

class FlashComponent : public ThingComponent
{
public:
    static constexpr uint32_t kNoSteadyColor = 0xFFFFFFFFu;

    explicit FlashComponent(Thing* owner) : ThingComponent(owner) { mFlash.Init(); }
    ThingComponentType GetType() const override { return ThingComponentType::Flash; }
    // Steady colour white, the flash inactive.
    void Reset() override;

    // Active and not expired; each call on an expired flash counts one more expired step.
    bool IsFlashing();
    bool HasSteadyColor() const { return mSteadyColor.ToArgb() != kNoSteadyColor; }
    // The flash becomes the steady tint: the steady colour at full strength, endless.
    void StartSteadyTint();

    FlashState mFlash;
    Color mSteadyColor{kNoSteadyColor};
};

}  // namespace vel
