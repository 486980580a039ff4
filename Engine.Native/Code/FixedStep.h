#pragma once
// The fixed-step clock of the main loop: the time of each frame goes into an accumulator, and the
// simulation runs in whole steps of 1/60 s while whole steps remain. Everything is 32-bit float,
// in seconds, and the arithmetic is done in exactly the order below, because the count of steps
// a frame runs depends on float rounding (0.05 s runs two steps, not three).
//
// - The accumulator never holds more than kMaxAccumulatedTime (five steps; not-a-number counts
//   as too much), so a stall (a load, a breakpoint) costs at most five steps of catch-up.
// - Less than a tenth of a step accumulated: no step runs, the frame draws nothing, and the main
//   thread may spend the time on queued jobs instead.
// - Less than a step but at least a tenth: the accumulated time becomes one short step.
// - Otherwise steps run while at least a whole step would remain after the current one; the
//   remainder stays for the next frame.
#include <cstdint>

namespace vel
{

constexpr float kFixedTimeStep = 1.0f / 60.0f;
constexpr float kMaxAccumulatedTime = 0.083333336f;
constexpr float kMinStepFraction = 0.1f;

struct FixedStepFrame
{
    uint32_t mStepCount = 0;   // 0: nothing to simulate or draw this frame
    float mStep = 0.0f;        // the length of every step of this frame (and the draw time)
    float mAccumulator = 0.0f; // what remains for the next frame
};

// `accumulator` is what the previous frame left, `dt` the frame time already scaled by the time
// scale, `step` the nominal step length.
FixedStepFrame AdvanceFixedStep(float accumulator, float dt, float step);

}  // namespace vel
