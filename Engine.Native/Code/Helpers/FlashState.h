#pragma once
// FlashState: a float that pulses between mMinValue and mMaxValue (a flash or a glow) with a
// period of pi / mSpeed seconds, endless, timed (mRemaining) or one cycle long
// (mExpireAfterCycle); or, with mFixedTarget set, a fixed value approached at mSpeed per second.
// Its owner embeds it, sets what it needs after Init, calls Update once per step with the step's
// seconds and reads GetValue and mColor. The flash has expired once mRemaining < 0; endless
// flashes (FLT_MAX) never expire on their own.
#include "Code/Helpers/Color.h"

#include <cfloat>
#include <cstdint>

namespace vel
{

class FlashState
{
public:
    // Every field to its start value: speed 1, range [0.25, 0.65], endless, no fixed value, phase
    // -pi/4 (the minimum), white.
    void Init();
    void Update(float dt);
    // mFixedValue when it is 0 or more, else the pulse at the current phase.
    float GetValue() const;

    uint32_t mExpiredCount = 0;  // the owner's count of updates since the flash expired
    bool mActive = false;        // set by the owner when it starts a flash
    bool mExpireAfterCycle = false;
    bool mWasRising = true;
    bool mRising = false;
    float mSpeed = 1.0f;
    float mMinValue = 0.25f;
    float mMaxValue = 0.65f;
    float mLastValue = 0.0f;
    float mRemaining = FLT_MAX;  // seconds; -1 once expired
    float mFixedValue = -1.0f;   // below 0: none, the value pulses
    float mFixedTarget = -1.0f;
    float mPhase = -0.7853982f;  // radians; -pi/4 is the minimum
    Color mColor{0xFFFFFFFFu};
    bool mInitFlag = false;      // the owner's own; set by Init, never read here
    // The tail padding, spelled out and zeroed: a component that embeds the flash is compared
    // byte for byte after a system step, which must never read undefined bytes.
    uint8_t mUnused[3] = {};
};

// Copies the settings of `source` into `destination` and restarts its run: everything but the
// one-cycle flag, the fixed value, its target and the phase, which become false, -1, -1 and -pi/4.
// Returns the destination.
FlashState& CopyFlashState(FlashState& destination, const FlashState& source);

// The same pulse without state at the world's time: min + (0.5 sin ((worldTime - timeOffset)
// speed 2) + 0.5) (max - min); at time 0 while no world exists. Defined beside the world, whose
// time it reads (World/Oscillate.cpp).
float Oscillate(float min, float max, float speed, float timeOffset);

}  // namespace vel
