/*
 * Reads an AdditiveData from a short text and looks up its fields by name, checking its defaults,
 * its report of an unknown key and what reflection says of its fields.
 */
#include "Code/DataStructures/AdditiveData.h"

#include "Code/Helpers/ReflectionHelper.h"
#include "DataDoc.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(AdditiveDataTest, ReadWithItsDefaults)
{
    AdditiveData additive;
    test::AssertRecorder recorder;
    // A null Mask reads as empty, the absent Weight keeps its 1, and Speed, which is no field,
    // causes the single report.
    test::ReadObject(R"(Name = "Lean", Mask = null, Speed = 2)", additive);
    EXPECT_EQ(additive.mName, HashGuid("Lean"));
    EXPECT_TRUE(additive.mMask.empty());
    EXPECT_EQ(additive.mWeight, 1.0f);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Unknown param found in AdditiveData called Speed");
}

TEST(AdditiveDataTest, Reflection)
{
    AdditiveData additive;
    EXPECT_EQ(additive.GetFieldByName("Direction").mType, TypeId::StringId);
    EXPECT_EQ(additive.GetFieldByName("Weight").mAddress, &additive.mWeight);
    EXPECT_FALSE(additive.GetFieldByName("Name").mIsDataReference);
    EXPECT_FALSE(additive.SetEnumFieldFromString("Name", "x"));
}

}  // namespace
}  // namespace vel
