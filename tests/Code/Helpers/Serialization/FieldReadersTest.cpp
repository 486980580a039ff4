/*
 * Checks how the field readers turn one parsed value into a C++ field, and what the field holds
 * afterwards when the value is null, absent or of the wrong type. A case parses a short text,
 * looks up the location of its key and passes context, location and a prefilled field to a reader.
 * The prefilled value tells a field that was left alone from one that was overwritten with a
 * default. Reports are caught by an assert recorder that is alive during the read. The current
 * file and line that appear in type errors are global state, set through their own functions
 * before the read.
 */
#include "Code/Helpers/Serialization/FieldReaders.h"

#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/GameData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// One parsed document; Value() is the location of its key "v" (0 when absent or null).
class Doc
{
public:
    // A parse error is reported but does not stop the test, since a constructor cannot use the
    // fatal ASSERT macros. The context gets the reader's own data pointer, so a location from
    // Value() has meaning only together with the Context() of the same Doc.
    explicit Doc(const std::string& text) : mReader(text.c_str())
    {
        EXPECT_FALSE(mReader.HasError()) << text << ": " << mReader.mError;
        mContext.pData = mReader.mData;
    }
    int32_t Value() const { return ConfigData::ObjectLookup(mReader.mData, mReader.GetRoot(), "v"); }
    const VBF_ReadContext& Context() const { return mContext; }

private:
    JsonGameDataReader mReader;
    VBF_ReadContext mContext;
};

// Returns what the reader left in a field that began as `start`. The recorder is created after the
// document is parsed, so it counts only what the field reader reports. With the default of 0, a
// call also checks that the reader stayed silent.
template <typename T>
T Read(const std::string& value, T start, size_t expectedReports = 0)
{
    Doc doc("v = " + value);
    test::AssertRecorder recorder;
    T field = start;
    VBF_Deserialize(doc.Context(), doc.Value(), field);
    EXPECT_EQ(recorder.Count(), expectedReports) << value;
    return field;
}

TEST(FieldReadersTest, Booleans)
{
    EXPECT_TRUE(Read<bool>("true", false));
    EXPECT_FALSE(Read<bool>("false", true));
    EXPECT_TRUE(Read<bool>("null", true)) << "null keeps the previous value";
    // The expected message ends in this file and line, "Units/Boss.sjson::12", so both have to be
    // set before the read.
    VBF_SetCurrentFile("Units/Boss.sjson");
    VBF_SetCurrentLine(12);
    // Nothing is coerced to a boolean, not even 1 or the text "true". The field starts as true, so
    // a reader that fell back to false would be noticed.
    for (const char* wrong : {"1", "\"true\"", "[true]", "{a = true}"})
    {
        Doc doc(std::string("v = ") + wrong);
        test::AssertRecorder recorder;
        bool field = true;
        VBF_Deserialize(doc.Context(), doc.Value(), field);
        EXPECT_TRUE(field) << wrong;
        EXPECT_TRUE(recorder.Saw("[JsonReader][TypeError] Expected Boolean. Units/Boss.sjson::12")) << wrong;
    }
}

TEST(FieldReadersTest, Numbers)
{
    EXPECT_EQ(Read<double>("2.5", 7.0), 2.5);
    EXPECT_EQ(Read<double>("null", 7.0), 7.0);
    // On null or a wrong type a double keeps 7.0, while a float and an int32_t are overwritten
    // with 0. Code that relies on a preset default has to know which of these readers it calls.
    EXPECT_EQ(Read<double>("\"5\"", 7.0, 1), 7.0) << "a double keeps its value on a type error";
    EXPECT_EQ(Read<float>("null", 7.0f), 0.0f) << "a float is written even for null";
    EXPECT_EQ(Read<float>("\"5\"", 7.0f, 1), 0.0f);
    EXPECT_EQ(Read<float>("-1.25", 7.0f), -1.25f);
    struct Case
    {
        const char* mValue;
        int32_t mExpected;
    };
    // Fractions are cut towards zero, so -2.9 gives -2 and not -3. Values outside the 32-bit range
    // give INT32_MIN whatever their sign: 1e12 is positive and still ends there.
    const Case ints[] = {{"2.9", 2}, {"-2.9", -2}, {"0", 0}, {"null", 0}, {"1e12", INT32_MIN}, {"-3e10", INT32_MIN}};
    for (const Case& c : ints)
        EXPECT_EQ(Read<int32_t>(c.mValue, 99), c.mExpected) << c.mValue;
    // A boolean also gives 0, but with one report, where null gives 0 silently.
    EXPECT_EQ(Read<int32_t>("true", 99, 1), 0);
}

TEST(FieldReadersTest, DegreesAndThreeStateFlags)
{
    // 180 degrees becomes pi. The same variable then goes through the null read, so the second
    // check shows that the converted angle survives.
    Doc doc("v = 180");
    float radians = 1.0f;
    VBF_DeserializeDegrees(doc.Context(), doc.Value(), radians);
    EXPECT_FLOAT_EQ(radians, 3.14159265f);
    Doc null("v = null");
    VBF_DeserializeDegrees(null.Context(), null.Value(), radians);
    EXPECT_FLOAT_EQ(radians, 3.14159265f) << "an absent angle is left";

    struct Case
    {
        const char* mValue;
        uint8_t mExpected;
    };
    // False is stored as 1 and true as 2. Null, a number and a text leave the field alone, which
    // shows because 9 is neither of the two stored values.
    const Case flags[] = {{"false", 1}, {"true", 2}, {"null", 9}, {"0", 9}, {"\"true\"", 9}};
    for (const Case& c : flags)
    {
        Doc flagDoc(std::string("v = ") + c.mValue);
        uint8_t flag = 9;
        VBF_DeserializeOptionalBool(flagDoc.Context(), flagDoc.Value(), flag);
        EXPECT_EQ(flag, c.mExpected) << c.mValue;
    }
}

TEST(FieldReadersTest, Colours)
{
    struct Case
    {
        const char* mValue;
        Color mBytes;   // the 8-bit channel reader
        // Channels are scaled by 255, cut to a whole number and limited to 0 to 255: 0.5 gives 127
        // (from 127.5), 300 gives 255 and -1 gives 0. A missing channel is full, so {R = 255}
        // comes out white. The text "nan" ends as 0.
        Color mFloats;  // the float channel reader
    };
    // In the byte reader a missing colour channel is 0 and a missing alpha is 255. Values wrap
    // instead of being limited: 300 becomes 300 - 256 = 44 and -1 becomes 255. Fractions are cut,
    // so 0.5 is 0. When the long and the short name both appear, the long one counts, as with
    // Alpha = 7 over A = 9. A nested object stands for the value inside it, here 12, and true
    // counts as 1.
    const Case cases[] = {
        {"{R = 255}", Color(255, 0, 0, 255), Color(255, 255, 255, 255)},
        {"{Red = 10 R = 20}", Color(10, 0, 0, 255), Color(255, 255, 255, 255)},
        {"{R = 0.5 G = \"0.5\" B = 0 A = 0}", Color(0, 0, 0, 0), Color(127, 127, 0, 0)},
        {"{Green = 300 Blue = -1 Opacity = 1e20}", Color(0, 44, 255, 0), Color(255, 255, 0, 255)},
        {"{Alpha = 7 A = 9 Blue = true}", Color(0, 0, 1, 7), Color(255, 255, 255, 255)},
        {"{Red = {inner = 12}}", Color(12, 0, 0, 255), Color(255, 255, 255, 255)},
        {"{Red = \"nan\"}", Color(0, 0, 0, 255), Color(0, 255, 255, 255)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Read<Color>(c.mValue, Color(1, 2, 3, 4)), c.mBytes) << c.mValue;
        Doc doc(std::string("v = ") + c.mValue);
        Color floats(1, 2, 3, 4);
        VBF_DeserializeColorFloats(doc.Context(), doc.Value(), floats);
        EXPECT_EQ(floats, c.mFloats) << c.mValue;
    }
    // The channel defaults apply only once the value is an object. For anything else here both
    // readers leave the four old channels as they were.
    for (const char* notAnObject : {"null", "5", "\"Red\"", "[1, 2]"})
    {
        EXPECT_EQ(Read<Color>(notAnObject, Color(1, 2, 3, 4)), Color(1, 2, 3, 4)) << notAnObject;
        Doc doc(std::string("v = ") + notAnObject);
        Color floats(1, 2, 3, 4);
        VBF_DeserializeColorFloats(doc.Context(), doc.Value(), floats);
        EXPECT_EQ(floats, Color(1, 2, 3, 4)) << notAnObject;
    }
}

TEST(FieldReadersTest, Vectors)
{
    // Red and Green are accepted as other names for X and Y.
    EXPECT_EQ(Read<Vector2>("{Red = 1 Green = 2}", Vector2(9, 9)), Vector2(1, 2));
    EXPECT_EQ(Read<Vector2>("{X = 1 Red = 5 Y = 3}", Vector2(9, 9)), Vector2(1, 3)) << "X before Red by lookup";
    // Once the value is an object both components are written, so the old 9 in X is replaced by 0.
    // The plain number in the next check leaves the vector untouched.
    EXPECT_EQ(Read<Vector2>("{Y = 4}", Vector2(9, 9)), Vector2(0, 4)) << "missing components are 0";
    EXPECT_EQ(Read<Vector2>("7", Vector2(9, 9)), Vector2(9, 9));
    Vector3 start(9, 9, 9);
    start.w = 9;
    EXPECT_EQ(Read<Vector3>("{X = 1 Green = 2 Blue = 3}", start), Vector3(1, 2, 3));
    // Components are found by name, not by position: Z comes first in the text but lands in index
    // 2, and the missing Y is 0.
    Doc triple("v = {Z = 3 X = 1}");
    float xyz[3] = {9, 9, 9};
    VBF_Deserialize(triple.Context(), triple.Value(), xyz);
    EXPECT_EQ(xyz[0], 1.0f);
    EXPECT_EQ(xyz[1], 0.0f);
    EXPECT_EQ(xyz[2], 3.0f);

    struct Case
    {
        const char* mValue;
        Vector2 mExpected;
    };
    // This reader goes through the fields in text order, and a later one overwrites an earlier one
    // for the same component. {X = 1 Red = 5 Y = 3} sets x to 1 and then to 5, whereas the lookup
    // reader above gives 1 for the same text. An object with only unknown keys still zeroes the
    // vector; null leaves it.
    const Case entries[] = {
        {"{X = 1 Red = 5 Y = 3}", Vector2(5, 3)},
        {"{Green = 2 Y = 3 Red = 1}", Vector2(1, 3)},
        {"{Z = 4}", Vector2(0, 0)},
        {"null", Vector2(9, 9)},
    };
    for (const Case& c : entries)
    {
        Doc doc(std::string("v = ") + c.mValue);
        Vector2 vector(9, 9);
        VBF_DeserializeVector2Entries(doc.Context(), doc.Value(), vector);
        EXPECT_EQ(vector, c.mExpected) << c.mValue;
    }
}

TEST(FieldReadersTest, Texts)
{
    struct Case
    {
        const char* mValue;
        std::string mExpected;
    };
    // Numbers are printed with six decimals. An object is replaced by the value inside it, at any
    // depth tried here: {a = {b = 3}} leads to b and gives "3.000000". Null and an empty object
    // clear the text, while a boolean or an array leaves it unchanged without a report.
    const Case cases[] = {
        {"\"abc\"", "abc"},         {"null", ""},        {"2.5", "2.500000"},   {"{a = \"inner\"}", "inner"},
        {"{a = {b = 3}}", "3.000000"}, {"{}", ""},       {"true", "before"},    {"[\"x\"]", "before"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read<std::string>(c.mValue, "before"), c.mExpected) << c.mValue;
    // The key "v" does not exist here, so Value() is 0. The reader treats that like null and
    // clears the text.
    Doc absent("w = 1");
    std::string text = "before";
    VBF_Deserialize(absent.Context(), absent.Value(), text);
    EXPECT_EQ(text, "") << "location 0 clears";
}

TEST(FieldReadersTest, Ids)
{
    const HashGuid before("Before");
    EXPECT_EQ(Read<HashGuid>("\"Foo\"", before), HashGuid("Foo"));
    EXPECT_EQ(Read<HashGuid>("null", before), HashGuid());
    EXPECT_EQ(Read<HashGuid>("\"null\"", before), HashGuid("null")) << "the plain reader keeps the text null";
    // For an object the id comes from Name. There the text "null" means no id, although the plain
    // text "null" above is hashed like any other name.
    EXPECT_EQ(Read<HashGuid>("{Id = 3 Name = \"Group\"}", before), HashGuid("Group"));
    EXPECT_EQ(Read<HashGuid>("{Id = 3 Name = \"null\"}", before), HashGuid());
    EXPECT_EQ(Read<HashGuid>("{Id = 3}", before), before) << "a group object without a name leaves the id";
    // An empty object clears the id, unlike {Id = 3}, which has content but no name and keeps the
    // old one.
    EXPECT_EQ(Read<HashGuid>("{}", before), HashGuid());
    EXPECT_EQ(Read<HashGuid>("true", before), before);
    EXPECT_EQ(Read<HashGuid>("[\"Foo\"]", before), before);
    {
        // A number clears the id and is reported. A boolean or an array, checked above through
        // Read, leaves the id as it was and reports nothing.
        Doc doc("v = 5");
        test::AssertRecorder recorder;
        HashGuid id = before;
        VBF_Deserialize(doc.Context(), doc.Value(), id);
        EXPECT_EQ(id, HashGuid());
        EXPECT_TRUE(recorder.Saw("Should not convert a number to a HashGuid"));
    }
    // The same text that the plain reader hashes becomes an empty id in this reader.
    Doc orNull("v = \"null\"");
    HashGuid id = before;
    VBF_DeserializeHashGuidOrNull(orNull.Context(), orNull.Value(), id);
    EXPECT_EQ(id, HashGuid());
}

TEST(FieldReadersTest, NormalisedPaths)
{
    struct Case
    {
        const char* mValue;
        const char* mExpected;
    };
    const Case cases[] = {
        {"\"Foo\\\\Bar//Baz///Qux\"", "Foo/Bar/Baz/Qux"},
        {"\"\\\\\\\\Net\\\\\"", "/Net/"},
        {"\"null\"", ""},
        {"null", ""},
        {"\"Plain\"", "Plain"},
    };
    for (const Case& c : cases)
    {
        Doc doc(std::string("v = ") + c.mValue);
        HashGuid path("Before");
        VBF_DeserializeStringOrNull(doc.Context(), doc.Value(), path);
        EXPECT_EQ(path, HashGuid(c.mExpected)) << c.mValue;
    }
    // A number empties the path and is reported; the 3 that closes the message is the type code of
    // the value, not the value 5.
    Doc number("v = 5");
    test::AssertRecorder recorder;
    HashGuid path("Before");
    VBF_DeserializeStringOrNull(number.Context(), number.Value(), path);
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(recorder.Saw("Parse error, expected QDAT_TYPE_STRING or QDAT_TYPE_NULL but got 3"));
}

TEST(FieldReadersTest, SoundCues)
{
    // The cue starts with a real name, so the checks show that it is replaced and not just left
    // invalid. Even the number 5 ends as the empty cue.
    for (const char* empty : {"\"\"", "\"null\"", "\"/null\"", "\"/EmptyCue\"", "null", "5"})
    {
        Doc doc(std::string("v = ") + empty);
        SoundCue cue(nullptr, HashGuid("/SFX/Old"));
        VBF_DeserializeSoundCue(doc.Context(), doc.Value(), cue);
        EXPECT_FALSE(cue.IsValid()) << empty;
        EXPECT_EQ(cue.mName, SoundCue::kEmptyCueName) << empty;
    }

    Doc doc("v = \"/SFX/Boom\"");
    {
        test::AssertRecorder recorder;
        SoundCue cue(nullptr, HashGuid("/SFX/Old"));
        VBF_DeserializeSoundCue(doc.Context(), doc.Value(), cue);
        EXPECT_FALSE(cue.IsValid()) << "no audio system knows the event";
        EXPECT_TRUE(recorder.Saw("Invalid Cue: /SFX/Boom"));
        // The asserted condition is the flag itself, so the report appears only while audio is
        // enabled.
        EXPECT_EQ(recorder.Records()[0].mExpression, "ConfigOptions::DisableAudio");
    }
    // The flag is global, so its old value is put back at the end for the tests that run later.
    // Only EXPECT checks stand in between; a failing one does not return early and skip the
    // restore.
    bool disabled = ConfigOptions::DisableAudio;
    ConfigOptions::DisableAudio = true;
    {
        test::AssertRecorder recorder;
        SoundCue cue;
        VBF_DeserializeSoundCue(doc.Context(), doc.Value(), cue);
        EXPECT_EQ(recorder.Count(), 0u) << "nothing is reported while audio is disabled";
    }
    ConfigOptions::DisableAudio = disabled;
}

TEST(FieldReadersTest, ListsAndSets)
{
    // The old entry "z" is gone: reading a list replaces it. Elements follow the rules for single
    // texts, so 2 becomes "2.000000" and null becomes an empty entry.
    EXPECT_EQ(Read<std::vector<std::string>>("[\"a\", 2, null]", {"z"}),
              (std::vector<std::string>{"a", "2.000000", ""}));
    EXPECT_EQ(Read<std::vector<std::string>>("{x = \"one\"}", {"z", "y"}), (std::vector<std::string>{"one"}))
        << "a single object is a list of one";
    EXPECT_EQ(Read<std::vector<std::string>>("7", {"z"}), (std::vector<std::string>{"z"}));
    EXPECT_EQ(Read<std::vector<HashGuid>>("[\"A\", {Name = \"B\"}]", {}),
              (std::vector<HashGuid>{HashGuid("A"), HashGuid("B")}));

    Doc doc("v = [\"a\", \"b\"]");
    std::vector<std::string> list = {"z"};
    // Appending keeps the entries already there. The single object below adds one more, 3 + 1 = 4.
    VBF_DeserializeAppend(doc.Context(), doc.Value(), list);
    EXPECT_EQ(list, (std::vector<std::string>{"z", "a", "b"}));
    Doc single("v = {x = \"c\"}");
    VBF_DeserializeAppend(single.Context(), single.Value(), list);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list.back(), "c");

    // A set takes the values of an object and ignores its keys. "X" occurs twice, so three fields
    // give two ids.
    Doc set("v = {a = \"X\" b = \"Y\" c = \"X\"}");
    std::unordered_set<HashGuid, HashGuidHash> ids;
    VBF_Deserialize(set.Context(), set.Value(), ids);
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_TRUE(ids.count(HashGuid("Y")));
    std::unordered_set<std::string> texts;
    VBF_Deserialize(set.Context(), set.Value(), texts);
    EXPECT_EQ(texts, (std::unordered_set<std::string>{"X", "Y"}));
    // The set still has its two texts after an array; if the array had replaced them, the size
    // would be 1.
    Doc notAnObject("v = [\"X\"]");
    VBF_Deserialize(notAnObject.Context(), notAnObject.Value(), texts);
    EXPECT_EQ(texts.size(), 2u);
}

TEST(FieldReadersTest, Kinds)
{
    EXPECT_EQ(Read<GameDataType>("\"unit\"", GameDataType::Sound), GameDataType::Unit);
    // An unknown name is written as Unknown, while a value that is no text leaves the old kind in
    // place.
    EXPECT_EQ(Read<GameDataType>("\"Gadget\"", GameDataType::Sound), GameDataType::Unknown);
    EXPECT_EQ(Read<GameDataType>("4", GameDataType::Sound), GameDataType::Sound);
    EXPECT_EQ(Read<GameDataType>("null", GameDataType::Sound), GameDataType::Sound);
}

TEST(FieldReadersTest, CurrentFileAndLine)
{
    VBF_SetCurrentFile("Weapons.sjson");
    VBF_SetCurrentLine(7);
    EXPECT_EQ(VBF_GetCurrentFile(), "Weapons.sjson");
    EXPECT_EQ(VBF_GetCurrentLine(), 7);
    test::TempDir dir;
    // With a directory number, the name is joined to the folder registered for that number. The
    // "." step is dropped and backslashes become forward slashes. The form without a number, used
    // above, keeps the name as given.
    FileSystem::SetResourceDirectory(30, dir.Path() + "/Content/./Game");
    VBF_SetCurrentFile(30, "Units\\Boss.sjson");
    EXPECT_EQ(VBF_GetCurrentFile(), dir.Path() + "/Content/Game/Units/Boss.sjson");
}
}  // namespace
}  // namespace vel
