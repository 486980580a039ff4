/*
 * Turns an event's position into a left and a right gain. ComputeSpatialMix takes the distance
 * from the attenuation position and the pan from the listener's own position, combines them and
 * blends the result towards the plain 2D mix. The functions keep no state, and degenerate vectors
 * give a centred pan.
 */
#include "Platform/AudioEngine/Spatial.h"

#include <algorithm>
#include <cmath>

namespace vel::AudioEngine::Layer
{
namespace
{
constexpr float kQuarterPi = 0.78539816f;
constexpr float kSquareRootTwo = 1.41421356f;

Vector Subtract(const Vector& a, const Vector& b)
{
    return Vector{a.x - b.x, a.y - b.y, a.z - b.z};
}

float Dot(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Cross(const Vector& a, const Vector& b)
{
    return Vector{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vector& v)
{
    return std::sqrt(Dot(v, v));
}

// With minimum 2, maximum 10 and scale 1, distance 4 gives 2 / (2 + 2) = 0.5 inverse and 1 - 2 / 8
// = 0.75 linear.
float Attenuation(const BankEvent& event, float distance, float rollOffScale)
{
    float minimum = event.mMinDistance;
    float maximum = event.mMaxDistance;
    if (distance <= minimum)
        return 1.0f;
    if (distance > maximum)
        return 0.0f;
    float beyond = (distance - minimum) * rollOffScale;
    if (event.mRollOff == RollOff::Linear)
        return maximum > minimum ? std::clamp(1.0f - beyond / (maximum - minimum), 0.0f, 1.0f) : 0.0f;
    // The inverse curve has no meaning for a minimum of 0, so anything beyond it is silent unless
    // the scale is 0.
    if (minimum <= 0.0f)
        return beyond > 0.0f ? 0.0f : 1.0f;
    return minimum / (minimum + beyond);
}

// -1 fully left to 1 fully right; 0 when the listener has no right or the event sits on it.
float PanPosition(const Attributes3D& listener, const Vector& position)
{
    Vector right = Cross(listener.mUp, listener.mForward);
    Vector direction = Subtract(position, listener.mPosition);
    float rightLength = Length(right);
    float distance = Length(direction);
    // Written as a negated comparison so that NaN lengths are caught too.
    if (!(rightLength > 0.0f) || !(distance > 0.0f))
        return 0.0f;
    float pan = Dot(direction, right) / (rightLength * distance);
    return std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

SpatialMix ComputeSpatialMix(const SystemState& system, const InstanceState& instance)
{
    SpatialMix mix;
    const BankEvent& event = *instance.mEvent->mDef;
    if (!event.mIs3D)
        return mix;
    float distanceFactor = system.m3DSettings[1];
    float rollOffScale = system.m3DSettings[2];
    float distance = Length(Subtract(instance.mAttributes.mPosition, system.mAttenuationPosition)) / distanceFactor;
    // A distance that is not finite, as from a factor of 0, is silent.
    float attenuation = std::isfinite(distance) ? Attenuation(event, distance, rollOffScale) : 0.0f;
    // Maps -1..1 to 0..pi/2. Centred is pi/4, where cosine and sine times the root of two are 1;
    // fully right gives 0 and about 1.41.
    float angle = (PanPosition(system.mListener, instance.mAttributes.mPosition) + 1.0f) * kQuarterPi;
    float left = attenuation * std::cos(angle) * kSquareRootTwo;
    float right = attenuation * std::sin(angle) * kSquareRootTwo;
    float blend = 1.0f;
    if (instance.mGroup && instance.mGroup->mPan)
        blend = instance.mGroup->mPan->mParameters[kPanDsp3DPanBlend];
    // Blend 0 gives 1 and blend 1 the full 3D value: attenuation 0.5 at blend 0.5 gives 0.75.
    mix.mAttenuation = 1.0f + (attenuation - 1.0f) * blend;
    mix.mLeft = 1.0f + (left - 1.0f) * blend;
    mix.mRight = 1.0f + (right - 1.0f) * blend;
    return mix;
}

}  // namespace vel::AudioEngine::Layer
