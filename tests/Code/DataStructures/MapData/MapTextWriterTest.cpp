// The map text writer's layout, byte for byte: levels, separators, numbers in the C locale and the
// four kinds of keyed array.
#include "Code/DataStructures/MapData/MapTextWriter.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Wraps one array in an unnamed root object, which BeginObject(nullptr) opens without a key, and
// returns the finished text. T picks the form of the items; the tests below pass integers, names,
// points and groups.
template <typename T>
std::string ObjectWithArray(const char* key, const std::vector<T>& values)
{
    MapTextWriter writer;
    writer.BeginObject(nullptr);
    writer.WriteArray(key, values);
    // Closes the root object, the only level still open here; without it the text would lack the
    // last brace that the expected strings end with.
    writer.EndLevel();
    return writer.GetText();
}

TEST(MapTextWriterTest, ArraysKeepTheirOrderAndCloseAtTheEnclosingIndentation)
{
    // Items sit one level deeper than the key, at four spaces, while the closing bracket returns
    // to the key's two. The repeated 7 must survive, and no newline follows the last brace.
    EXPECT_EQ(ObjectWithArray("AttachedIDs", std::vector<int32_t>{5, 7, 7}),
              "{\n  \"AttachedIDs\": [\n    5,\n    7,\n    7\n  ]\n}");
    // With no items the brackets close on the key's own line, with no line break between them.
    EXPECT_EQ(ObjectWithArray("AttachedIDs", std::vector<int32_t>{}), "{\n  \"AttachedIDs\": []\n}");
    EXPECT_EQ(ObjectWithArray("GroupNames", std::vector<HashGuid>{HashGuid("Walls"), HashGuid()}),
              "{\n  \"GroupNames\": [\n    \"Walls\",\n    \"\"\n  ]\n}");
    // Points become nested objects, so their braces take the item indentation and X and Y go one
    // level deeper, each with three decimals.
    EXPECT_EQ(ObjectWithArray("Points", std::vector<Vector2>{{1.0f, 2.5f}}),
              "{\n  \"Points\": [\n    {\n      \"X\": 1.000,\n      \"Y\": 2.500\n    }\n  ]\n}");
}

TEST(MapTextWriterTest, AGroupIsWrittenWithItsElevenItems)
{
    // No thing is added, so the counts come out as zero. The keys appear in alphabetical order,
    // and ChildGroups is itself an array nested inside the array item.
    MapThingGroup group(HashGuid("Props"));
    group.mDef.mParentGroup = HashGuid("Yard");
    group.mDef.mChildGroups = {HashGuid("Small")};
    group.mDef.mVisible = false;
    EXPECT_EQ(ObjectWithArray("ThingGroups", std::vector<MapThingGroup>{group}),
              "{\n  \"ThingGroups\": [\n    {\n      \"BlendMode\": 0,\n      \"ChildGroups\": [\n        \"Small\"\n"
              "      ],\n      \"Id\": \"Props\",\n      \"NumSelectedAsDraw\": 0,\n      \"NumSelectedAsLogic\": 0,\n"
              "      \"NumThings\": 0,\n      \"NumThingsFrozen\": 0,\n      \"NumThingsSelectable\": 0,\n"
              "      \"NumThingsVisible\": 0,\n      \"ParentGroup\": \"Yard\",\n      \"Visible\": false\n    }\n"
              "  ]\n}");
}

TEST(MapTextWriterTest, SingleValuesAndNumbersIgnoreTheProcessLocale)
{
    // Copied into a string because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string saved = setlocale(LC_NUMERIC, nullptr);
    // A locale with a decimal comma, when the machine has one; the writer must not follow it.
    setlocale(LC_NUMERIC, "de_DE.UTF-8");
    MapTextWriter writer;
    writer.BeginObject(nullptr);
    // Three decimals are kept with rounding, so -12.3456 becomes -12.346.
    writer.WriteFloat("Angle", -12.3456f);
    writer.WriteBool("Frozen", true);
    writer.WriteColor("Color", Color(1, 2, 3, 4));
    // A value of 0 writes nothing at all, not even the key, while 1 in the next call writes false.
    // The expected text therefore goes from Color straight to StopsLight.
    writer.WriteOptionalBool("CreatesShadows", 0);
    writer.WriteOptionalBool("StopsLight", 1);
    // Negative zero keeps its sign and is written as -0.000.
    writer.WriteVector3("Hsv", Vector3{0.5f, 0.0f, -0.0f});
    writer.BeginObject("Empty");
    writer.EndLevel();
    writer.EndLevel();
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(writer.GetText(),
              "{\n  \"Angle\": -12.346,\n  \"Frozen\": true,\n  \"Color\": {\n    \"R\": 1,\n    \"G\": 2,\n"
              "    \"B\": 3,\n    \"A\": 4\n  },\n  \"StopsLight\": false,\n  \"Hsv\": {\n    \"X\": 0.500,\n"
              "    \"Y\": 0.000,\n    \"Z\": -0.000\n  },\n  \"Empty\": {}\n}");
}

TEST(MapTextWriterTest, NumbersWithoutAFileFormAreWrittenAsZeroAndTheLargestStayWhole)
{
    // Infinity, NaN and the exact digits of the largest float below depend on the IEC 559 format.
    ASSERT_TRUE(std::numeric_limits<float>::is_iec559);
    MapTextWriter writer;
    writer.BeginObject(nullptr);
    writer.WriteVector3(
        "Hsv", Vector3{std::numeric_limits<float>::infinity(), std::nanf(""), -std::numeric_limits<float>::infinity()});
    // The largest float is a whole number of 39 digits. With sign, point and three decimals it
    // takes 44 characters, which must not be cut short or turned into an exponent.
    writer.WriteFloat("Big", -std::numeric_limits<float>::max());
    writer.EndLevel();
    EXPECT_EQ(writer.GetText(), "{\n  \"Hsv\": {\n    \"X\": 0.000,\n    \"Y\": 0.000,\n    \"Z\": 0.000\n  },\n"
                                "  \"Big\": -340282346638528859811704183484516925440.000\n}");
}

}  // namespace
}  // namespace vel
