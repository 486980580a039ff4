#pragma once
// The full-screen radial blur: the world picture drawn through the "RadialBlur" effect into the
// bloom's first target, which is then copied to the output. A sample distance and a sample strength
// drive it; scripts move each linearly towards a target over a duration. Main thread only; Draw
// records render commands.
#include "Code/Helpers/TransitionHelper.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstdint>

namespace vel
{

class RenderTarget2D;
class RenderTargetManager;
struct Rectangle;

class BlurComponent
{
public:
    explicit BlurComponent(RenderTargetManager* renderTargets);

    // Nothing to set up: the blur borrows the bloom's target.
    void Init() {}
    // Moves the strength (distance) from the value reached to `target` over `duration` seconds; a
    // target equal to the running one changes nothing, a duration of 0 applies it at once. The
    // first request after construction or Reset starts from 0.
    void SetStrength(float target, float duration);
    void SetDistance(float target, float duration);
    // Advances both transitions by the step.
    void Update(float dt);
    // Distance and strength 0, both transitions as new.
    void Reset();
    // Records the blurred `source` into `output`, the copy clipped to `scissor`; nothing while the
    // option DrawBlur is off or either value is 0.
    void Draw(TextureHandle source, RenderTarget2D* output, const Rectangle& scissor);

    float GetStrength() const { return mStrength; }
    float GetDistance() const { return mDistance; }

private:
    static void Retarget(TransitionHelper& transition, float& value, float target, float duration);
    static void Advance(TransitionHelper& transition, float& value, float dt);

    uint8_t mEffect;
    float mDistance = 0.0f;
    float mStrength = 0.0f;
    TransitionHelper mStrengthTransition;
    TransitionHelper mDistanceTransition;
    RenderTargetManager* mRenderTargets = nullptr;
};

}  // namespace vel
