/*
 * Checks a reader that parses a whole text on construction and then moves a cursor through it.
 * NextField steps over plain fields and stops with false at an object or at the end of the current
 * one; NextObject goes into the object ahead or leaves the finished one. The getters convert the
 * value at the cursor, and the Find methods search forward from there. A failed parse leaves an
 * error text and a reader that behaves as if it were at the end, so callers can walk it without
 * checking first.
 */
#include "Code/Helpers/Serialization/JsonGameDataReader.h"

#include "ThirdParty/ConfigData.h"

#include "ThirdParty/TreeTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
TEST(JsonGameDataReaderTest, EmptyDocumentIsAtItsEnd)
{
    JsonGameDataReader reader("");
    EXPECT_FALSE(reader.HasError());
    EXPECT_TRUE(reader.IsAtEnd());
    EXPECT_FALSE(reader.NextObject());
    EXPECT_FALSE(reader.NextField());
    EXPECT_EQ(reader.GetString(), nullptr);
}

TEST(JsonGameDataReaderTest, WalksFieldsAndNestedObjects)
{
    JsonGameDataReader reader("x = 1\ny = { z = 2 }\nw = 3");
    ASSERT_FALSE(reader.HasError());
    EXPECT_FALSE(reader.IsAtEnd());

    ASSERT_TRUE(reader.NextField());
    EXPECT_STREQ(reader.GetKey(), "x");
    EXPECT_EQ(reader.GetInt(), 1);
    // False does not mean the end here: the cursor is on y, which is an object. Its key can be
    // read, but it has no text.
    EXPECT_FALSE(reader.NextField());
    EXPECT_STREQ(reader.GetKey(), "y");
    EXPECT_EQ(reader.GetString(), nullptr);

    // Enters y, and IsObject() is 1 at the start of an object. After z the fields of y are used
    // up, so NextField gives false.
    ASSERT_TRUE(reader.NextObject());
    EXPECT_EQ(reader.IsObject(), 1);
    EXPECT_FALSE(reader.IsAtEnd());
    ASSERT_TRUE(reader.NextField());
    EXPECT_STREQ(reader.GetKey(), "z");
    EXPECT_EQ(reader.GetFloat(), 2.0f);
    EXPECT_FALSE(reader.NextField());

    // The same call now leaves y. IsObject() is 3 at the end of an object and the key is y again,
    // so callers can tell leaving from entering.
    ASSERT_TRUE(reader.NextObject());
    EXPECT_EQ(reader.IsObject(), 3);
    EXPECT_STREQ(reader.GetKey(), "y");
    ASSERT_TRUE(reader.NextField());
    EXPECT_STREQ(reader.GetKey(), "w");
    EXPECT_EQ(reader.GetInt(), 3);

    EXPECT_FALSE(reader.NextObject());
    EXPECT_FALSE(reader.NextObject());
    EXPECT_FALSE(reader.NextField());
    EXPECT_TRUE(reader.SkipToEnd());
}

TEST(JsonGameDataReaderTest, FindObjectSearchesEveryDepth)
{
    // The search goes through a and b before it reaches Target inside d. It never goes back, so
    // the later searches for Target and for a, both behind the cursor, fail.
    JsonGameDataReader reader("a = { b = { c = 1 } }\nd = { Target = { Name = \"found\" } }");
    ASSERT_TRUE(reader.FindObject("Target"));
    EXPECT_EQ(reader.IsObject(), 1);
    EXPECT_STREQ(reader.FindField("Name"), "found");
    EXPECT_FALSE(reader.FindObject("Target"));
    EXPECT_FALSE(reader.FindObject("a"));
}

TEST(JsonGameDataReaderTest, SkipToEndStopsAtObjects)
{
    JsonGameDataReader reader("a = 1\nb = 2\nc = { }\nd = 4");
    // Passes a and b, then stops at c because that is an object; false means the end was not
    // reached.
    EXPECT_FALSE(reader.SkipToEnd());
    EXPECT_FALSE(reader.IsAtEnd());
    EXPECT_STREQ(reader.GetKey(), "c");
    ASSERT_TRUE(reader.NextObject());
    EXPECT_TRUE(reader.IsAtEnd());
    ASSERT_TRUE(reader.NextObject());
    EXPECT_EQ(reader.IsObject(), 3);
    EXPECT_TRUE(reader.SkipToEnd());
    // SkipToEnd has already passed d, and FindField looks only ahead.
    EXPECT_EQ(reader.FindField("d"), nullptr);
}

TEST(JsonGameDataReaderTest, GettersConvertByType)
{
    struct Case
    {
        const char* value;
        const char* text;  // null: GetString gives null
        float number;
        int integer;
    };
    // Texts are read as far as they form a number, so "12abc" gives 12. GetInt stops at the limits
    // of int: 1e30 gives 2147483647, where the int32_t field reader gives INT32_MIN for values
    // that are too large. The long digits are the float nearest to 1e30, printed in full.
    const Case cases[] = {
        {"2.5", "2.500000", 2.5f, 2},
        {"-2.7", "-2.700000", -2.7f, -2},
        {"true", "true", 1.0f, 1},
        {"false", "false", 0.0f, 0},
        {"null", "null", 0.0f, 0},
        {"\"12abc\"", "12abc", 12.0f, 12},
        {"\" 7.5\"", " 7.5", 7.5f, 7},
        {"[1, 2]", nullptr, 0.0f, 0},
        {"1e30", "1000000015047466219876688855040.000000", 1e30f, 2147483647},
        {"-1e30", "-1000000015047466219876688855040.000000", -1e30f, -2147483647 - 1},
        {"\"99999999999\"", "99999999999", 99999999999.0f, 2147483647},
    };
    for (const Case& c : cases)
    {
        std::string text = std::string("v = ") + c.value;
        JsonGameDataReader reader(text.c_str());
        ASSERT_FALSE(reader.HasError()) << reader.mError;
        ASSERT_TRUE(reader.NextField()) << c.value;
        const char* got = reader.GetString();
        if (c.text)
            EXPECT_STREQ(got, c.text) << c.value;
        else
            EXPECT_EQ(got, nullptr) << c.value;
        EXPECT_EQ(reader.GetFloat(), c.number) << c.value;
        EXPECT_EQ(reader.GetInt(), c.integer) << c.value;
    }
}

// The printed form of a number goes to storage of the reader's own: texts handed out earlier stay.
TEST(JsonGameDataReaderTest, PrintingNumbersKeepsEarlierTextsValid)
{
    std::string text = "name = \"first\"\n";
    for (int i = 0; i < 2000; ++i)
        text += "n" + std::to_string(i) + " = " + std::to_string(i) + ".25\n";
    JsonGameDataReader reader(text.c_str());
    ASSERT_TRUE(reader.NextField());
    const char* name = reader.GetString();
    const char* key = reader.GetKey();
    std::vector<const char*> printed;
    while (reader.NextField())
        printed.push_back(reader.GetString());
    // The pointers are compared only after the last number has been printed, so text storage that
    // moved or was reused while growing would show up here. A fraction of .25 is exact in binary,
    // which makes the expected digits certain.
    ASSERT_EQ(printed.size(), 2000u);
    EXPECT_STREQ(name, "first");
    EXPECT_STREQ(key, "name");
    EXPECT_STREQ(printed[0], "0.250000");
    EXPECT_STREQ(printed[1999], "1999.250000");
}

TEST(JsonGameDataReaderTest, SyntaxErrorsLeaveAnEmptyDocument)
{
    JsonGameDataReader reader("a = 1\nb = [");
    EXPECT_STREQ(reader.mError, "2: Unexpected character `\\x00`");
    EXPECT_TRUE(reader.IsAtEnd());
    EXPECT_FALSE(reader.NextField());
    EXPECT_FALSE(reader.NextObject());
    EXPECT_EQ(ConfigData::ObjectSize(reader.mData, reader.GetRoot()), 0);
}

TEST(JsonGameDataReaderTest, RepeatedKeysAreAlwaysAnError)
{
    // Even the settings with every relaxation switched on do not permit a second a.
    const JsonParserSettings& allowRepeats = kAllRelaxationsSettings;
    JsonGameDataReader reader("a = 1\na = 2", allowRepeats);
    EXPECT_STREQ(reader.mError, "2: Duplicate key found ( a ) on line 2");
}

TEST(JsonGameDataReaderTest, StrictSettingsAndNonObjectRoots)
{
    const JsonParserSettings& strict = kStrictJsonSettings;
    // An array as the root is no error, but it has no fields to walk, so the reader is at its end
    // at once.
    JsonGameDataReader array("[1, 2]", strict);
    EXPECT_FALSE(array.HasError());
    EXPECT_TRUE(array.IsAtEnd());
    EXPECT_FALSE(array.NextField());
    EXPECT_FALSE(array.NextObject());

    JsonGameDataReader object("{\"k\": \"v\"}", strict);
    EXPECT_STREQ(object.FindField("k"), "v");
}

TEST(JsonGameDataReaderTest, NoMemoryForTheTree)
{
    // Has to exist before the reader, because the tree is allocated in the constructor. With mData
    // null, the methods must give their end or not-found answers without touching the tree.
    test::AllocationFailure failure(0);
    JsonGameDataReader reader("a = 1");
    EXPECT_STREQ(reader.mError, "1: Out of memory");
    EXPECT_EQ(reader.mData, nullptr);
    EXPECT_TRUE(reader.IsAtEnd());
    EXPECT_FALSE(reader.NextObject());
    EXPECT_FALSE(reader.FindObject("a"));
    EXPECT_EQ(reader.FindField("a"), nullptr);
    EXPECT_EQ(reader.GetRoot(), 0);
}

}  // namespace
}  // namespace vel
