#pragma once
// ShakeComponent: a decaying positional shake of its owner, added to where the owner is drawn. The
// shake state is present from Start until it finishes (the shake system drops it) or Reset.
#include "Code/Helpers/ShakeState.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Components/ThingComponent.h"

#include <optional>

namespace vel
{

class ShakeComponent : public ThingComponent
{
public:
    explicit ShakeComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::Shake; }
    void Reset() override { mState.reset(); }

    // A fresh shake replacing any running one; an axis angle of 0 or more (radians) keeps it on that
    // axis, a negative one shakes in every direction.
    void Start(float speed, float amplitude, float duration, float axisAngle);
    void SetRates(float speedRate, float amplitudeRate);
    // Changes a running shake's amplitude and speed.
    void Retune(float speed, float amplitude);
    bool IsShaking() const;
    // The current offset; (0, 0) without a shake.
    Vector2 GetOffset() const { return mState ? mState->mOffset : Vector2(); }

    std::optional<ShakeState> mState;
};

}  // namespace vel
