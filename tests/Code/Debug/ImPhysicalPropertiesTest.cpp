// The physical properties window's slider row refuses missing or shared value pointers before it
// draws anything.
#include "Code/Debug/ImPhysicalProperties.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Passes four bad pointer combinations to PropertySliderFloatEx with no ImGui frame set up, and
// expects each call to return false and raise the assert that names its problem.
TEST(ImPhysicalPropertiesTest, ASliderRowNeedsThreeDistinctValues)
{
    float value = 0.0f;
    float relative = 0.0f;
    float delta = 0.0f;
    struct Case
    {
        float* mValue;
        float* mRelative;
        float* mDelta;
        const char* mMessage;
    };
    // The null cases use otherwise distinct pointers and the shared cases have no null, so each
    // row can trip only the check it is meant for.
    const Case cases[] = {
        {nullptr, &relative, &delta, "Invalid pointer passed to PropertySliderFloatEx"},
        {&value, &relative, nullptr, "Invalid pointer passed to PropertySliderFloatEx"},
        {&value, &value, &delta, "value and relativeValue should not point to the same address!"},
        {&value, &relative, &relative, "relativeValue and relativeDeltaValue should not point to the same address!"},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each case keeps a message from an earlier row from satisfying a later
        // one.
        test::AssertRecorder asserts;
        EXPECT_FALSE(
            ImPhysicalProperties::PropertySliderFloatEx("Opacity", c.mValue, c.mRelative, c.mDelta, 0.1f, 0.0f, 1.0f));
        EXPECT_TRUE(asserts.Saw(c.mMessage)) << c.mMessage;
    }
}

}  // namespace
}  // namespace vel
