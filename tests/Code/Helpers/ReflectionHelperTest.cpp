/*
 * Checks how typed variables are read, set and changed through a PropertyInfo, which pairs a type
 * tag with a raw address. The fixture owns one record and builds a PropertyInfo that points into
 * it; the tests call ReflectionHelper on that and read the variable back as text. Failures are
 * observed through an AssertRecorder, so a table row states the return value, the text afterwards
 * and the report expected, if there is one. Rows write to the same record, which is why the
 * writing loops reset it before each call.
 */
#include "Code/Helpers/ReflectionHelper.h"

#include "Code/Audio/SoundCue.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{

// A record with one variable of every property type.
struct Record
{
    // The starting values double as the expected text of rows where a write is refused, so
    // changing one means changing the tables as well.
    bool mFlag = false;
    int32_t mCount = 3;
    int64_t mBig = 1;
    float mSpeed = 1.5f;
    std::string mLabel = "label";
    HashGuid mName = HashGuid::Intern("name");
    // Shown as 0xff302010: the display text has the first and third colour bytes swapped compared
    // with this constructor argument.
    Color mTint = Color(0xFF102030u);
    SoundCue mSound = SoundCue(nullptr, HashGuid::Intern("/SFX/Start"));
    // Above 127 on purpose for the read test: taken as a signed byte, 200 would show as -56.
    uint8_t mMode = 200;
    int32_t mKind = 4;
    Vector2 mOffset = Vector2(1, 2);
    const char* mText = "text";
};

// Fixture that turns a TypeId into a property of its own record. GoogleTest builds a new fixture
// for each test, so changes to the record don't leak from one test to the next.
class ReflectionHelperTest : public testing::Test
{
protected:
    // The result points into mRecord and doesn't own it. Assigning a new Record to mRecord keeps
    // the address, so the property stays usable across resets.
    PropertyInfo Info(TypeId type)
    {
        PropertyInfo info;
        info.mType = type;
        info.mAddress = Address(type);
        return info;
    }

    // The address must match the type exactly, because the helper gets it as an untyped pointer.
    void* Address(TypeId type)
    {
        switch (type)
        {
            case TypeId::Bool: return &mRecord.mFlag;
            case TypeId::Int32: return &mRecord.mCount;
            case TypeId::Int64: return &mRecord.mBig;
            case TypeId::Float: return &mRecord.mSpeed;
            case TypeId::String: return &mRecord.mLabel;
            case TypeId::StringId: return &mRecord.mName;
            case TypeId::Color: return &mRecord.mTint;
            case TypeId::SoundCue: return &mRecord.mSound;
            case TypeId::Enum8: return &mRecord.mMode;
            case TypeId::Enum32: return &mRecord.mKind;
            case TypeId::Vector2: return &mRecord.mOffset;
            case TypeId::CString: return &mRecord.mText;
            // Types without a variable, such as Double or LuaTable, still get a non-null address,
            // so the rows for them exercise the type check and not the missing address.
            default: return &mRecord;
        }
    }

    // The variable read back as text (a cue by its name).
    std::string Current(TypeId type)
    {
        // A cue is compared by the name it stores, which lets the tables state it as plain text
        // like the other types.
        if (type == TypeId::SoundCue)
            return mRecord.mSound.mName.c_str();
        return ReflectionHelper::GetValue(Info(type)).ToDisplayString();
    }

    Record mRecord;
};

TEST_F(ReflectionHelperTest, PropertyInfoDefaults)
{
    const PropertyInfo info;
    EXPECT_EQ(info.mType, TypeId::None);
    EXPECT_EQ(info.mAddress, nullptr);
    EXPECT_FALSE(info.mIsDataReference);
    EXPECT_EQ(info.mDataType, GameDataType::Animation);
}

// The type of the result can differ from the property's type: both enum sizes read as Int32 and a
// C string as String. Types that can't be read give a None value with empty text.
TEST_F(ReflectionHelperTest, GetValueReadsByType)
{
    struct Case
    {
        TypeId property;
        TypeId result;
        const char* text;
    };
    const Case cases[] = {
        {TypeId::Bool, TypeId::Bool, "false"},
        {TypeId::Int32, TypeId::Int32, "3"},
        {TypeId::Int64, TypeId::Int64, "1"},
        {TypeId::Float, TypeId::Float, "1.5"},
        {TypeId::String, TypeId::String, "label"},
        {TypeId::StringId, TypeId::StringId, "name"},
        {TypeId::Color, TypeId::Color, "0xff302010"},
        {TypeId::Enum8, TypeId::Int32, "200"},
        {TypeId::Enum32, TypeId::Int32, "4"},
        {TypeId::Vector2, TypeId::Vector2, "1.000000,2.000000"},
        {TypeId::None, TypeId::None, ""},
        {TypeId::Double, TypeId::None, ""},
        {TypeId::CString, TypeId::String, "text"},
        {TypeId::LuaTable, TypeId::None, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(GetTypeIdName(c.property));
        const Value value = ReflectionHelper::GetValue(Info(c.property));
        EXPECT_EQ(value.GetType(), c.result);
        EXPECT_EQ(value.ToDisplayString(), c.text);
    }
    SoundCue cue;
    EXPECT_TRUE(ReflectionHelper::GetValue(Info(TypeId::SoundCue)).TryGetSoundCue(cue));
    EXPECT_EQ(cue, mRecord.mSound);
    // A default PropertyInfo has neither type nor address, and reading it gives None.
    EXPECT_EQ(ReflectionHelper::GetValue(PropertyInfo()).GetType(), TypeId::None);

    // A String read is a copy, and so is a text pointer's, whose buffer may be refilled.
    Value label = ReflectionHelper::GetValue(Info(TypeId::String));
    // Changed only after the read, so a Value that referred to the variable would show "changed"
    // here.
    mRecord.mLabel = "changed";
    EXPECT_EQ(label.ToString(), "label");
    char buffer[] = "old";
    mRecord.mText = buffer;
    Value text = ReflectionHelper::GetValue(Info(TypeId::CString));
    // Overwrites the text that was read; a Value that kept only the pointer would now say "nld".
    buffer[0] = 'n';
    EXPECT_EQ(text.ToString(), "old");
    mRecord.mText = nullptr;
    // A null text pointer reads as None, which keeps it apart from an empty string.
    EXPECT_EQ(ReflectionHelper::GetValue(Info(TypeId::CString)).GetType(), TypeId::None);
}

// SetValue returns true only if the value converted and was stored. Otherwise it returns false,
// reports once and leaves the variable as it was.
TEST_F(ReflectionHelperTest, SetValueConvertsOrReportsAndKeeps)
{
    const SoundCue bell(nullptr, HashGuid::Intern("/SFX/Bell"));
    struct Case
    {
        TypeId property;
        Value value;
        bool written;
        const char* after;
        const char* report;  // null when nothing is reported
    };
    // Numbers convert loosely: 2.9 is cut to 2, and 2^32 + 5 keeps its low 32 bits, 5. Text does
    // not become a number, so "5" is refused for an Int32, though "TRUE" is accepted for a Bool in
    // that spelling. A None value stored in a String leaves it empty and counts as written. Enum
    // properties can be read but not set.
    const Case cases[] = {
        {TypeId::Bool, Value("TRUE"), true, "true", nullptr},
        {TypeId::Bool, Value(1), false, "false", "value type (Int32) was not convertable to a bool"},
        {TypeId::Int32, Value(2.9f), true, "2", nullptr},
        {TypeId::Int32, Value(int64_t{(1LL << 32) + 5}), true, "5", nullptr},
        {TypeId::Int32, Value("5"), false, "3", "value type (CString) was not convertable to a int32"},
        {TypeId::Int64, Value(-3), true, "-3", nullptr},
        {TypeId::Int64, Value(Color()), false, "1", "value type (Color) was not convertable to a int64"},
        {TypeId::Float, Value(int64_t{7}), true, "7", nullptr},
        {TypeId::Float, Value::MakeEnum32(1), false, "1.5", "value type (Enum32) was not convertable to a float"},
        {TypeId::String, Value(42), true, "42", nullptr},
        {TypeId::String, Value(2.5f), true, "2.5", nullptr},
        {TypeId::String, Value(), true, "", nullptr},
        {TypeId::String, Value(bell), false, "label", "value type (SoundCue) was not convertable to a eastl::string"},
        {TypeId::StringId, Value(std::string("other")), true, "other", nullptr},
        {TypeId::StringId, Value(1), false, "name", "value type (Int32) was not convertable to a HashGuid"},
        {TypeId::Color, Value(Color(0xFF000000u)), true, "0xff000000", nullptr},
        {TypeId::Color, Value(255), false, "0xff302010", "value type (Int32) was not convertable to a Color"},
        {TypeId::SoundCue, Value(bell), true, "/SFX/Bell", nullptr},
        {TypeId::SoundCue, Value("/SFX/Bell"), false, "/SFX/Start",
         "value type (CString) was not convertable to a SoundCue"},
        {TypeId::Vector2, Value(Vector2(5, 6)), true, "5.000000,6.000000", nullptr},
        {TypeId::Vector2, Value(1.0f), false, "1.000000,2.000000", "value type (Float) was not convertable to a Vector2"},
        {TypeId::Enum32, Value(1), false, "4", "Unhandled property type Enum32"},
        {TypeId::Enum8, Value(1), false, "200", "Unhandled property type Enum8"},
        {TypeId::Double, Value(1.0), false, "", "Unhandled property type Double"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << GetTypeIdName(c.property) << " <- " << GetTypeIdName(c.value.GetType()));
        // Earlier rows may have written the same variable, and the refused rows expect the
        // starting value.
        mRecord = Record();
        // Created anew for each row, so the count below covers this row's call alone.
        test::AssertRecorder recorder;
        EXPECT_EQ(ReflectionHelper::SetValue(Info(c.property), c.value), c.written);
        EXPECT_EQ(Current(c.property), c.after);
        if (c.report)
        {
            // ASSERT rather than EXPECT, because the lines after it index the first record.
            ASSERT_EQ(recorder.Count(), 1u);
            EXPECT_EQ(recorder.Records()[0].mExpression, "false");
            EXPECT_EQ(recorder.Records()[0].mMessage, c.report);
        }
        else
        {
            EXPECT_EQ(recorder.Count(), 0u);
        }
    }
}

TEST_F(ReflectionHelperTest, SetValueWithoutAnAddressReports)
{
    // The type is valid and the address stays null, so only the missing address can cause the
    // refusal. Both entry points have to notice it, hence two reports.
    PropertyInfo info;
    info.mType = TypeId::Int32;
    test::AssertRecorder recorder;
    EXPECT_FALSE(ReflectionHelper::SetValue(info, Value(1)));
    EXPECT_FALSE(ReflectionHelper::ApplyValueChange(info, Value(1), ValueChangeType::Add));
    EXPECT_EQ(recorder.Count(), 2u);
}

// Only Int32 and Float are really multiplied or added to. A cue is replaced whatever the change
// type is, and the other types tested go through the same conversion as SetValue.
TEST_F(ReflectionHelperTest, ApplyValueChange)
{
    constexpr auto kAbsolute = ValueChangeType::Absolute;
    constexpr auto kMultiply = ValueChangeType::Multiply;
    constexpr auto kAdd = ValueChangeType::Add;
    // Matches none of the three constants above. Numbers then stay unchanged and the call returns
    // false without a report, while a cue is still replaced.
    const auto kUnknown = static_cast<ValueChangeType>(3);
    struct Case
    {
        TypeId property;
        Value value;
        ValueChangeType change;
        bool written;
        const char* after;
        const char* report;
    };
    // Multiply works in float and rounds for an Int32: 3 * 0.5 = 1.5 gives 2, and 3 * -0.5 gives
    // -2. Add converts the addend first, so 0.7 becomes 0 and 3 stays 3, yet the call returns
    // true. An Enum32 value can be added but not multiplied by. For a cue, "null", a default
    // HashGuid, None and a number each lead to "/EmptyCue" without a report.
    const Case cases[] = {
        {TypeId::Int32, Value(0.5f), kMultiply, true, "2", nullptr},  // 1.5 rounds away from zero
        {TypeId::Int32, Value(-0.5f), kMultiply, true, "-2", nullptr},
        {TypeId::Int32, Value(2), kMultiply, true, "6", nullptr},
        {TypeId::Int32, Value(1e10f), kMultiply, true, "-2147483648", nullptr},  // out of range
        {TypeId::Int32, Value(0.7f), kAdd, true, "3", nullptr},  // ToInt32 truncates the addend
        {TypeId::Int32, Value(4), kAdd, true, "7", nullptr},
        {TypeId::Int32, Value::MakeEnum32(2), kAdd, true, "5", nullptr},
        {TypeId::Int32, Value(9), kAbsolute, true, "9", nullptr},
        {TypeId::Int32, Value(9), kUnknown, false, "3", nullptr},
        // A value that does not convert reports and changes nothing.
        {TypeId::Int32, Value("text"), kMultiply, false, "3", "can't convert non-numeric type (CString) to float"},
        {TypeId::Int32, Value::MakeEnum32(2), kMultiply, false, "3",
         "can't convert non-numeric type (Enum32) to float"},
        {TypeId::Int32, Value("text"), kAdd, false, "3", "can't convert non-numeric type (CString) to int32_t"},
        {TypeId::Int32, Value("text"), kAbsolute, false, "3", "value type (CString) was not convertable to a int32"},
        {TypeId::Float, Value(2), kMultiply, true, "3", nullptr},
        {TypeId::Float, Value(2), kAdd, true, "3.5", nullptr},
        {TypeId::Float, Value(0.25), kAbsolute, true, "0.25", nullptr},
        {TypeId::Float, Value(), kMultiply, true, "0", nullptr},  // None converts to 0
        {TypeId::Float, Value(9.0f), kUnknown, false, "1.5", nullptr},
        {TypeId::Float, Value(std::string("x")), kMultiply, false, "1.5",
         "can't convert non-numeric type (String) to float"},
        {TypeId::Float, Value(true), kAdd, false, "1.5", "can't convert non-numeric type (Bool) to float"},
        {TypeId::SoundCue, Value("null"), kAbsolute, true, "/EmptyCue", nullptr},
        {TypeId::SoundCue, Value(HashGuid()), kAdd, true, "/EmptyCue", nullptr},
        {TypeId::SoundCue, Value(), kAbsolute, true, "/EmptyCue", nullptr},
        {TypeId::SoundCue, Value("/SFX/Door"), kMultiply, true, "/SFX/Door", nullptr},
        {TypeId::SoundCue, Value(std::string("/SFX/Bell")), kAbsolute, true, "/SFX/Bell", nullptr},
        {TypeId::SoundCue, Value(SoundCue(nullptr, HashGuid::Intern("/SFX/Gong"))), kUnknown, true, "/SFX/Gong",
         nullptr},
        {TypeId::SoundCue, Value(3), kAbsolute, true, "/EmptyCue", nullptr},
        {TypeId::Bool, Value("true"), kMultiply, true, "true", nullptr},  // other types are set
        {TypeId::String, Value(7), kAdd, true, "7", nullptr},
        {TypeId::Enum32, Value(1), kAdd, false, "4", "Unhandled property type Enum32"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << GetTypeIdName(c.property) << " change " << static_cast<int>(c.change)
                                        << " by " << GetTypeIdName(c.value.GetType()));
        mRecord = Record();
        test::AssertRecorder recorder;
        EXPECT_EQ(ReflectionHelper::ApplyValueChange(Info(c.property), c.value, c.change), c.written);
        EXPECT_EQ(Current(c.property), c.after);
        if (c.report)
        {
            // The wording shows which path refused the value: Absolute gives SetValue's "was not
            // convertable" text, while Multiply and Add give "can't convert non-numeric type".
            ASSERT_EQ(recorder.Count(), 1u);
            EXPECT_EQ(recorder.Records()[0].mMessage, c.report);
        }
        else
        {
            EXPECT_EQ(recorder.Count(), 0u);
        }
    }
    mRecord = Record();
    ReflectionHelper::ApplyValueChange(Info(TypeId::SoundCue), Value("null"), kAbsolute);
    // The name "/EmptyCue" alone would not prove the cue is unset, so its validity is checked as
    // well.
    EXPECT_FALSE(mRecord.mSound.IsValid());
}

// Signed overflow is undefined in C++, so the sum must be formed in a way that wraps: INT32_MAX +
// 1 becomes INT32_MIN, and the call still counts as written.
TEST_F(ReflectionHelperTest, AddWrapsInsteadOfOverflowing)
{
    mRecord.mCount = INT32_MAX;
    EXPECT_TRUE(ReflectionHelper::ApplyValueChange(Info(TypeId::Int32), Value(1), ValueChangeType::Add));
    EXPECT_EQ(mRecord.mCount, INT32_MIN);
}

// A failed parse returns Absolute, the same as a successful parse of "Absolute", so only the
// report tells the two apart.
TEST_F(ReflectionHelperTest, ParseValueChangeType)
{
    struct Case
    {
        const char* name;
        bool caseSensitive;
        ValueChangeType expected;
        bool reported;
    };
    // The whole name has to match: "Addition" fails although it begins with "Add". The flag
    // affects letter case only, so "multiply" parses without case sensitivity and fails with it.
    // Empty and null names are reported like unknown ones.
    const Case cases[] = {
        {"Add", true, ValueChangeType::Add, false},
        {"Multiply", true, ValueChangeType::Multiply, false},
        {"Absolute", true, ValueChangeType::Absolute, false},
        {"multiply", false, ValueChangeType::Multiply, false},
        {"ADD", false, ValueChangeType::Add, false},
        {"aBsOlUtE", false, ValueChangeType::Absolute, false},
        {"multiply", true, ValueChangeType::Absolute, true},
        {"Sub", false, ValueChangeType::Absolute, true},
        {"Addition", false, ValueChangeType::Absolute, true},
        {"", true, ValueChangeType::Absolute, true},
        {nullptr, false, ValueChangeType::Absolute, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        test::AssertRecorder recorder;
        EXPECT_EQ(ReflectionHelper::ParseValueChangeType(c.name, c.caseSensitive), c.expected);
        // Also guards the index below, since a missing report would leave no record to read.
        ASSERT_EQ(recorder.Count(), c.reported ? 1u : 0u);
        if (c.reported)
        {
            const test::AssertRecord record = recorder.Records()[0];
            EXPECT_EQ(record.mExpression, "false");
            // A null name is reported as if it were empty, so the message ends after the colon and
            // space.
            EXPECT_EQ(record.mMessage, std::string("Unknown ValueChangeType enum value: ") + (c.name ? c.name : ""));
            EXPECT_FALSE(record.mHadOwner);
        }
    }
}

}  // namespace
}  // namespace vel
