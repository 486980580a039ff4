#pragma once
// PlayerNearbyComponent: starts its owner's ambient sound when the audio listener comes near and
// stops it when the listener goes away, within a budget of playing sounds.
//
// The radius is the maximum distance of the owner data's "AmbientSound" event, taken once at
// construction (0 without data or sound). The sound starts inside 0.9 of the radius while the
// owner's colour is visible and fewer than kStartBudget sounds play; it stops outside 1.1 of the
// radius or while more than kStopBudget sounds play. The margins keep a listener at the edge from
// toggling the sound each step (they apply to the squared distance). A component without a radius
// takes itself out of its owner's list on its first update; a disabled one leaves the sound as it
// is. Main thread only.
#include "Code/Things/Components/ThingComponent.h"

#include <cstdint>

namespace vel
{

class PlayerNearbyComponent : public ThingComponent
{
public:
    static constexpr float kStartFactor = 0.9f;
    static constexpr float kStopFactor = 1.1f;
    static constexpr int32_t kStartBudget = 14;
    static constexpr int32_t kStopBudget = 28;

    explicit PlayerNearbyComponent(Thing* owner);

    void Reset() override;
    ThingComponentType GetType() const override { return ThingComponentType::PlayerNearby; }

    bool HasRadius() const { return mRadiusSquared > 0.0f; }
    // One step: starts or stops the ambient sound; always true.
    bool Update(float dt);

    // The ambient sound was started by this component.
    bool mNear = false;
    float mRadiusSquared = 0.0f;
};

}  // namespace vel
