// The fixed-step clock in 32-bit float: elapsed time in, steps and remainder out.
#include "Code/FixedStep.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vel
{
namespace
{
// The main loop's step: 16.666666 ms times 0.001, which rounds to the same float as 1/60.
constexpr float kStep = 16.666666f * 0.001f;

TEST(FixedStepTest, StepIsTheNearestFloatToOneSixtieth)
{
    EXPECT_EQ(kStep, kFixedTimeStep);
    EXPECT_EQ(kStep, 0.016666668f);
}

struct FixedStepCase
{
    const char* mName;
    float mAccumulator;
    float mDt;
    uint32_t mSteps;
    float mStep;
    float mRemainder;
};

// Each remainder is what the loop leaves in float arithmetic, not what exact arithmetic would.
const FixedStepCase kCases[] = {
    {"one whole step", 0.0f, 0.016666668f, 1, kStep, 0.0f},
    {"below a tenth of a step", 0.0f, 0.001f, 0, 0.0f, 0.001f},
    {"nothing elapsed", 0.0f, 0.0f, 0, 0.0f, 0.0f},
    {"short frame becomes one short step", 0.0f, 0.01f, 1, 0.01f, 0.0f},
    {"exactly a tenth of a step runs", 0.0f, 0.1f * kStep, 1, 0.1f * kStep, 0.0f},
    {"one step and a remainder", 0.0f, 0.02f, 1, kStep, 0.02f - kStep},
    {"0.05 runs two steps in float", 0.0f, 0.05f, 2, kStep, 0.0166666638f},
    {"stall is clamped to five steps", 0.0f, 1.0f, 5, kStep, 0x1p-28f},
    {"not a number is clamped to five steps", 0.0f, std::numeric_limits<float>::quiet_NaN(), 5, kStep, 0x1p-28f},
    {"remainder of 0.05 carries over again", 0.0166666638f, 0.016666668f, 1, kStep, 0.0166666638f},
    {"small remainder and a small frame", 0.001f, 0.001f, 1, 0.002f, 0.0f},
    {"below a tenth twice stays below", 0.0008f, 0.0008f, 0, 0.0f, 0.0016f},
    {"negative time simulates nothing", 0.0f, -0.02f, 0, 0.0f, -0.02f},
};

TEST(FixedStepTest, TableOfFrames)
{
    for (const FixedStepCase& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        FixedStepFrame frame = AdvanceFixedStep(c.mAccumulator, c.mDt, kStep);
        EXPECT_EQ(frame.mStepCount, c.mSteps);
        if (c.mSteps > 0)
        {
            EXPECT_EQ(frame.mStep, c.mStep);
        }
        EXPECT_EQ(frame.mAccumulator, c.mRemainder);
    }
}

TEST(FixedStepTest, SteadyFrameRatesLoseNoTime)
{
    // Below the clamp every second of frames becomes a second of steps plus what remains; fast
    // displays run short steps, slow ones several whole steps per frame.
    for (float rate : {20.0f, 30.0f, 60.0f, 144.0f, 240.0f})
    {
        SCOPED_TRACE(rate);
        float accumulator = 0.0f;
        double simulated = 0.0;
        for (int frame = 0; frame < static_cast<int>(rate); ++frame)
        {
            FixedStepFrame result = AdvanceFixedStep(accumulator, 1.0f / rate, kStep);
            EXPECT_LE(result.mStep, kStep);
            EXPECT_GE(result.mAccumulator, 0.0f);
            EXPECT_LT(result.mAccumulator, kStep);
            simulated += static_cast<double>(result.mStepCount) * result.mStep;
            accumulator = result.mAccumulator;
        }
        EXPECT_NEAR(simulated + accumulator, 1.0, 1e-4);
    }
}
}  // namespace
}  // namespace vel
