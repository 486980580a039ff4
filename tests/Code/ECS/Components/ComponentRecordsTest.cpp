/*
 * Calls InitWobbleOffsetZ again and again with an amplitude of -3, and checks that the magnitude
 * stays while the sign varies.
 */
#include "Code/ECS/Components/ComponentRecords.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(ComponentRecordsTest, AWobbleStartsAtZeroTowardASignedAmplitude)
{
    bool sawUp = false;
    bool sawDown = false;
    for (int32_t i = 0; i < 64; ++i)
    {
        WobbleOffsetZ wobble;
        // A stale offset shows that the call really resets it.
        wobble.Offset = 7.0f;
        InitWobbleOffsetZ(wobble, -3.0f, 2.0f);
        EXPECT_EQ(wobble.Offset, 0.0f);
        EXPECT_EQ(wobble.mSpeed, 2.0f);
        EXPECT_TRUE(wobble.Amplitude == 3.0f || wobble.Amplitude == -3.0f) << wobble.Amplitude;
        EXPECT_EQ(wobble.Target, wobble.Amplitude);
        sawUp |= wobble.Amplitude > 0.0f;
        sawDown |= wobble.Amplitude < 0.0f;
    }
    // Both signs must turn up within the 64 rounds.
    EXPECT_TRUE(sawUp && sawDown);
}

}  // namespace
}  // namespace vel
