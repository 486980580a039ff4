/*
 * Checks how single values of a parsed text are read into an 8-bit number and a justification.
 * Each case parses a one-line text, looks up its member and reads it into a variable that already
 * holds a value, so a value that cannot be used shows as that variable left unchanged.
 */
#include "Code/GUI/GUIFieldReaders.h"

#include "Code/DataStructures/ThingEnums.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
TEST(GUIFieldReadersTest, EightBitFields)
{
    struct Case
    {
        const char* mValue;
        uint8_t mExpected;
    };
    // Whole numbers wrap to eight bits: 300 - 256 = 44, and -1 becomes 255. Fractions are cut off.
    // An object is opened to reach the value inside, even through two levels, while null, strings,
    // arrays and an empty object leave the 77.
    const Case cases[] = {
        {"200", 200}, {"300", 44},    {"-1", 255},
        {"7.9", 7},   {"1e20", 0},    {"false", 0},
        {"true", 1},  {"{a = 9}", 9}, {"{a = {b = true}}", 1},
        {"null", 77}, {"\"12\"", 77}, {"[5]", 77},
        {"{}", 77},
    };
    for (const Case& c : cases)
    {
        JsonGameDataReader reader((std::string("v = ") + c.mValue).c_str());
        ASSERT_FALSE(reader.HasError()) << c.mValue;
        VBF_ReadContext context;
        context.pData = reader.mData;
        uint8_t value = 77;
        VBF_Deserialize(context, ConfigData::ObjectLookup(reader.mData, reader.GetRoot(), "v"), value);
        EXPECT_EQ(value, c.mExpected) << c.mValue;
    }
}

TEST(GUIFieldReadersTest, Justifications)
{
    struct Case
    {
        const char* mValue;
        Justification mExpected;
        size_t mReports;
    };
    // Names match in any letter case. An unknown name or null keeps the old value silently,
    // whereas a number or an object keeps it and is reported once.
    const Case cases[] = {
        {"\"left\"", Justification::LEFT, 0},        {"\"Right\"", Justification::RIGHT, 0},
        {"\"CENTER\"", Justification::CENTER, 0},    {"\"Unknown\"", Justification::UNKNOWN, 0},
        {"\"Middle\"", Justification::RIGHT, 0},     {"\"\"", Justification::RIGHT, 0},
        {"null", Justification::RIGHT, 0},           {"2", Justification::RIGHT, 1},
        {"{a = \"LEFT\"}", Justification::RIGHT, 1},
    };
    for (const Case& c : cases)
    {
        JsonGameDataReader reader((std::string("v = ") + c.mValue).c_str());
        ASSERT_FALSE(reader.HasError()) << c.mValue;
        VBF_ReadContext context;
        context.pData = reader.mData;
        Justification value = Justification::RIGHT;
        // Made anew for each case, so the count starts from zero.
        test::AssertRecorder recorder;
        VBF_DeserializeJustification(context, ConfigData::ObjectLookup(reader.mData, reader.GetRoot(), "v"), value);
        EXPECT_EQ(value, c.mExpected) << c.mValue;
        EXPECT_EQ(recorder.Count(), c.mReports) << c.mValue;
    }
}
}  // namespace
}  // namespace vel
