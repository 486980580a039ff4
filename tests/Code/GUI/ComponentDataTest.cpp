/*
 * Checks how a ComponentData record gets its values: from defaults, from the entries of a screen
 * file, and by field name as scripts do. ComponentEntries parses a text and reads it into a
 * ScreenData, and the tests then look records up by entry name. Bad input mostly shows up as a
 * report and a field left at a known value, so many tests hold an AssertRecorder that must exist
 * before the entries are read. The file reader and the by-name setters treat unknown enum texts
 * differently, and both behaviours are fixed here.
 */
#include "Code/GUI/ComponentData.h"

#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/DataStructures/FieldTable.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/ScreenData.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// The entries of `text` read in order into one screen definition, as a screen file's are.
class ComponentEntries
{
public:
    // A text that does not parse fails the test with the reader's own message, so a typing slip in
    // a test's entries is not mistaken for a reading error. Entries are read in the order written,
    // which inheritance depends on.
    explicit ComponentEntries(const std::string& text) : mReader(text.c_str())
    {
        EXPECT_FALSE(mReader.HasError()) << mReader.mError;
        mScreen.ReadComponentEntries(mReader.mData, mReader.GetRoot());
    }

    // Gives a reference to the record instead of a copy, and a failed lookup prints the name that
    // was asked for.
    ComponentData& operator[](const std::string& name)
    {
        ComponentData* record = mScreen.FindComponentData(name);
        EXPECT_NE(record, nullptr) << name;
        return *record;
    }

    // Kept as a member so that the parsed data lives as long as the records; being declared first,
    // it is built before the screen and destroyed after it.
    JsonGameDataReader mReader;
    ScreenData mScreen;
};

TEST(ComponentDataTest, NewAndResetRecordsHoldTheDefaults)
{
    ComponentData record;
    EXPECT_FALSE(record.HasData);
    // These are FLT_MIN and FLT_MAX. FLT_MIN is the smallest normal positive float, so MinX starts
    // just above zero and not at the most negative value.
    EXPECT_EQ(record.MinX, 1.17549435e-38f);
    EXPECT_EQ(record.MaxY, 3.40282347e+38f);
    EXPECT_EQ(record.Scale, 1.0f);
    // -1 stands for "not given": set-up then leaves the component's own scale target alone.
    EXPECT_EQ(record.ScaleTarget, -1.0f);
    EXPECT_EQ(record.Spacing, 100.0f);
    EXPECT_EQ(record.ScrollSpeed, 200.0f);
    EXPECT_EQ(record.MouseWheelScrollSpeed, 0.3f);
    EXPECT_EQ(record.MaxCursorRadius, -1);
    EXPECT_STREQ(record.Font.c_str(), DEBUG_NAME);
    EXPECT_EQ(record.Justification, Justification::CENTER);
    EXPECT_EQ(record.TextJustification, Justification::UNKNOWN);
    EXPECT_TRUE(record.UseInteractCursor);
    EXPECT_EQ(record.PressSound.mName, SoundCue::kEmptyCue.mName);

    record.HasData = true;
    record.Name = "Title";
    record.Width = 5.0f;
    record.SelectionFormat = "Highlight";
    record.Justification = Justification::LEFT;
    // Taken before the reset, to show that the copy has its own strings and numbers and keeps them
    // when the source is cleared.
    ComponentData copy = record;
    EXPECT_EQ(copy.Name, "Title");
    EXPECT_EQ(copy.SelectionFormat, "Highlight");
    record.Reset();
    EXPECT_FALSE(record.HasData);
    EXPECT_TRUE(record.Name.empty());
    EXPECT_TRUE(record.SelectionFormat.empty());
    EXPECT_EQ(record.Width, 0.0f);
    EXPECT_EQ(record.Justification, Justification::CENTER);
    EXPECT_EQ(copy.Width, 5.0f);
}

TEST(ComponentDataTest, InheritanceCopiesTheBodyOfEarlierEntries)
{
    test::AssertRecorder recorder;
    // Last gets Height 60 from Middle and, through Middle, the font from Base. Its own Width 300
    // and Red 0.25 win even though they stand before InheritFrom, so the position of that key
    // inside an entry does not matter.
    ComponentEntries entries(R"(
        Base = { Width = 120 Height = 40 Font = "Default" Red = 0.5 }
        Middle = { InheritFrom = "Base" Height = 60 }
        Last = { Width = 300 Red = 0.25 InheritFrom = "Middle" }
        Early = { InheritFrom = "Later" Height = 7 }
        Later = { Height = 9 Width = 3 }
    )");
    ComponentData& last = entries["Last"];
    // The name comes from the entry's own key and is not inherited from the parent.
    EXPECT_EQ(last.Name, "Last");
    EXPECT_TRUE(last.HasData);
    EXPECT_EQ(last.Width, 300.0f);
    EXPECT_EQ(last.Height, 60.0f);
    EXPECT_STREQ(last.Font.c_str(), "Default");
    EXPECT_EQ(last.Red, 0.25f);
    EXPECT_EQ(entries["Middle"].Width, 120.0f);

    // A parent later in the file is no parent yet: the entry reads its own keys over the defaults.
    ComponentData& early = entries["Early"];
    EXPECT_EQ(early.Height, 7.0f);
    EXPECT_EQ(early.Width, 0.0f);
    // The single report is for Early, whose parent had not been read yet; the two valid parents
    // give none.
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "false");
}

TEST(ComponentDataTest, ValueReaders)
{
    test::AssertRecorder recorder;
    // Enum texts are matched without regard to case, as "left", "Right" and "RIGHT" show. B2
    // inherits RIGHT from B first, so that its unknown text has a value other than the default to
    // leave untouched.
    ComponentEntries entries(R"(
        A = {
            Justification = "left" VerticalJustification = "bottom" TextJustification = "Right"
            GamepadSelectionStyle = "verticalcycle" Font = "null" AttachTo = "null" SelectedOnAnimation = "null"
            Graphic = "GUI\\Icons//Sword" VariableAutoFormat = "null" SelectionFormat = "Bold"
            FontSize = 14.9 ForceSelectOnClick = true Material = { Ambient = 0.5 }
        }
        B = { Justification = "RIGHT" VerticalJustification = "up" }
        B2 = { InheritFrom = "B" Justification = "sideways" }
        C = { Justification = "sideways" }
    )");
    ComponentData& a = entries["A"];
    EXPECT_EQ(a.Justification, Justification::LEFT);
    EXPECT_EQ(a.VerticalJustification, VerticalJustification::BOTTOM);
    EXPECT_EQ(a.GetTextJustification(), Justification::RIGHT);
    EXPECT_EQ(a.GamepadSelectionStyle, GamepadSelectionStyle::VerticalCycle);
    // For fonts, anchors and formats the text "null" means none and gives an empty value.
    EXPECT_TRUE(a.Font.empty());
    EXPECT_TRUE(a.AttachTo.empty());
    // A plain id keeps "null" as a name of its own.
    EXPECT_STREQ(a.SelectedOnAnimation.c_str(), "null");
    // Backslashes and doubled slashes both become one forward slash, so different spellings of a
    // path give the same id.
    EXPECT_STREQ(a.Graphic.c_str(), "GUI/Icons/Sword");
    EXPECT_TRUE(a.VariableAutoFormat.empty());
    EXPECT_EQ(a.SelectionFormat, "Bold");
    // Fractions are cut off, not rounded: 14.9 becomes 14.
    EXPECT_EQ(a.FontSize, 14);
    EXPECT_TRUE(a.ForceSelectOnClick);
    // Material is a nested block in the file, but its values land in plain fields of the record.
    EXPECT_EQ(a.Ambient, 0.5f);

    // An unknown justification text leaves the field as it was, quietly.
    EXPECT_EQ(entries["B2"].Justification, Justification::RIGHT);
    EXPECT_EQ(entries["B"].VerticalJustification, VerticalJustification::CENTER);
    EXPECT_EQ(entries["C"].Justification, Justification::CENTER);
    // With no text justification given, the getter falls back to the general one.
    EXPECT_EQ(entries["C"].GetTextJustification(), Justification::CENTER);
    EXPECT_EQ(recorder.Count(), 0u);
}

TEST(ComponentDataTest, UnknownAndKeylessEntriesAreReportedAndSkipped)
{
    test::AssertRecorder recorder;
    // Keys are case-sensitive, unlike enum texts: "width" is reported and writes nothing. Reading
    // goes on after an unknown key, so the later Width = 7 still arrives.
    ComponentEntries entries(R"(
        A = { Bogus = 3 width = 5 Width = 7 }
    )");
    EXPECT_EQ(entries["A"].Width, 7.0f);
    EXPECT_TRUE(recorder.Saw("Unknown ComponentData attribute: Bogus"));
    EXPECT_TRUE(recorder.Saw("Unknown ComponentData attribute: width"));
    EXPECT_EQ(recorder.Count(), 2u);
}

// A reader that trusted the hash alone would put 9 into Width here. The static_assert makes sure
// the two keys really collide; should the hash function change, the build stops instead of the
// test quietly checking nothing.
TEST(ComponentDataTest, AKeySharingAKnownKeysHashWritesNothing)
{
    // "bFsLwV" has the FNV-1a hash of "Width": only the real key's text may write the field.
    static_assert(HashStringFnv1a("bFsLwV") == HashStringFnv1a("Width"));
    test::AssertRecorder recorder;
    ComponentEntries entries("A = { bFsLwV = 9 }");
    EXPECT_EQ(entries["A"].Width, 0.0f);
    EXPECT_TRUE(recorder.Saw("Unknown ComponentData attribute: bFsLwV"));
}

TEST(ComponentDataTest, ListReaderRefusesRecords)
{
    JsonGameDataReader reader("v = [ { Width = 3 } { Width = 4 } ]");
    VBF_ReadContext context{reader.mData};
    std::vector<ComponentData> records;
    test::AssertRecorder recorder;
    // The vector still gets one element per list entry, but each is reported and its keys are not
    // read, so Width stays 0.
    VBF_Deserialize(context, ConfigData::ObjectLookup(reader.mData, reader.GetRoot(), "v"), records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Width, 0.0f);
    EXPECT_EQ(recorder.Count(), 2u);
}

TEST(ComponentDataTest, FieldLookupByName)
{
    struct Case
    {
        const char* mName;
        TypeId mType;
        bool mReference;
        GameDataType mDataType;
    };
    // mDataType cannot tell a real field from an unknown name: Name is a field and shares
    // Animation with the rows that are not found. Only TypeId::None and the null address do.
    // InheritFrom and Material are keys in a file yet have no field behind them, and the lookup is
    // case-sensitive.
    const Case cases[] = {
        {"X", TypeId::Float, false, GameDataType::Count},
        {"FontSize", TypeId::Int32, false, GameDataType::Count},
        {"UseInteractCursor", TypeId::Bool, false, GameDataType::Count},
        {"Graphic", TypeId::StringId, false, GameDataType::Count},
        {"SelectionFormat", TypeId::String, false, GameDataType::Count},
        {"Justification", TypeId::Enum8, false, GameDataType::Count},
        {"PressSound", TypeId::SoundCue, true, GameDataType::Sound},
        {"Name", TypeId::String, false, GameDataType::Animation},
        {"justification", TypeId::None, false, GameDataType::Animation},
        {"InheritFrom", TypeId::None, false, GameDataType::Animation},
        {"Material", TypeId::None, false, GameDataType::Animation},
        {"LocationZWithOwner", TypeId::None, false, GameDataType::Animation},
        {"AutoActivateWithGamepad", TypeId::None, false, GameDataType::Animation},
        {"HasData", TypeId::None, false, GameDataType::Animation},
    };
    ComponentData record;
    for (const Case& c : cases)
    {
        const PropertyInfo info = record.GetFieldByName(c.mName);
        EXPECT_EQ(info.mType, c.mType) << c.mName;
        EXPECT_EQ(info.mIsDataReference, c.mReference) << c.mName;
        EXPECT_EQ(info.mDataType, c.mDataType) << c.mName;
        EXPECT_EQ(info.mAddress == nullptr, c.mType == TypeId::None) << c.mName;
    }
    // The address points into this very record, so writing through it changes the field directly.
    EXPECT_EQ(record.GetFieldByName("Name").mAddress, &record.Name);
    EXPECT_EQ(record.GetFieldByName("ScrollSpeed").mAddress, &record.ScrollSpeed);

    // Scripts write through the one by-name setter, which converts or refuses.
    test::AssertRecorder recorder;
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&record, "Width", Value(12.5f), ValueChangeType::Absolute, true));
    EXPECT_EQ(record.Width, 12.5f);
    EXPECT_TRUE(
        ReflectionHelper::SetPropertyByName(&record, "FadeSpeed", Value(2.0f), ValueChangeType::Multiply, true));
    // Multiply works on the current value: the default 4 times 2 gives 8.
    EXPECT_EQ(record.FadeSpeed, 8.0f);
    // A text value is converted to the enum, again without regard to case.
    EXPECT_TRUE(ReflectionHelper::SetPropertyByName(&record, "TextJustification", Value("right"),
                                                    ValueChangeType::Absolute, true));
    EXPECT_EQ(record.TextJustification, Justification::RIGHT);
    EXPECT_FALSE(ReflectionHelper::SetPropertyByName(&record, "Nope", Value(1.0f), ValueChangeType::Absolute, true));
    EXPECT_TRUE(recorder.Saw("Property does not exist: Nope"));
}

TEST(ComponentDataTest, EnumFieldsByName)
{
    struct Case
    {
        const char* mName;
        const char* mText;
        bool mResult;
        uint8_t mValue;
        const char* mReport;
    };
    // The result tells whether the name is an enum field, not whether the text was understood. An
    // unknown text still returns true, is reported, and writes 0, whereas the file reader leaves
    // the field as it was and reports nothing.
    const Case cases[] = {
        {"Justification", "right", true, 1, nullptr},
        {"Justification", "sideways", true, 0, "Unknown ThingData enum value: sideways"},
        {"VerticalJustification", "Bottom", true, 1, nullptr},
        {"TextJustification", "unknown", true, 3, nullptr},
        {"GamepadSelectionStyle", "DIRECTION", true, 3, nullptr},
        {"GamepadSelectionStyle", "grid", true, 0, "Unknown ScreenData enum value: grid"},
        {"Scale", "2", false, 0, nullptr},
        {"justification", "left", false, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        ComponentData record;
        // Starting from RIGHT, which is 1, the 0 expected after "sideways" can only come from a
        // write.
        record.Justification = Justification::RIGHT;
        record.VerticalJustification = VerticalJustification::CENTER;
        record.GamepadSelectionStyle = GamepadSelectionStyle::FreeForm;
        test::AssertRecorder recorder;
        EXPECT_EQ(record.SetEnumFieldByName(c.mName, c.mText), c.mResult) << c.mName << " " << c.mText;
        if (c.mResult)
        {
            // The enums are one byte wide, so the field can be compared as a uint8_t whichever
            // enum it holds.
            EXPECT_EQ(*static_cast<uint8_t*>(record.GetFieldByName(c.mName).mAddress), c.mValue) << c.mText;
        }
        else
        {
            // The "Scale" row names a float field: it is refused, and the 2 must not reach it.
            EXPECT_EQ(record.Scale, 1.0f);
        }
        EXPECT_EQ(recorder.Count(), c.mReport != nullptr ? 1u : 0u) << c.mText;
        if (c.mReport != nullptr)
        {
            EXPECT_TRUE(recorder.Saw(c.mReport));
        }
    }
}

TEST(ComponentDataTest, ColourGettersClampAndTruncate)
{
    ComponentData record;
    record.SelectedRed = 1.5f;
    record.SelectedGreen = -0.2f;
    record.SelectedBlue = 0.0f;
    record.SelectedAlpha = -1.0f;
    // Out-of-range channels are clamped, 1.5 to 255 and -0.2 to 0. A negative alpha is not clamped
    // to 0 but means opaque.
    EXPECT_EQ(record.GetSelectedColor(), Color(255, 0, 0, 255));
    record.SelectedAlpha = 0.5f;
    EXPECT_EQ(record.GetSelectedColor().Alpha(), 127);

    record.Red = 0.999f;
    record.Green = 0.5f;
    record.Blue = 0.0f;
    record.Alpha = 0.25f;
    // Truncation after scaling by 255: 0.999 gives 254.745 and so 254, 0.5 gives 127, 0.25 gives
    // 63.75 and so 63.
    EXPECT_EQ(record.GetColor(), Color(254, 127, 0, 63));
    EXPECT_EQ(record.GetTextColor(), Color(0, 0, 0, 255));
    record.RedTarget = 0.2f;
    // 0.2 * 255 = 51. The green and blue targets that were not given come out as 0.
    EXPECT_EQ(record.GetTargetColor(), Color(51, 0, 0, 255));
    record.FlashGreen = 0.0f;
    // Flash channels default to full strength, so clearing green alone leaves magenta.
    EXPECT_EQ(record.GetFlashColor(), Color(255, 0, 255, 255));
}

TEST(ComponentDataTest, TextScaleByLanguage)
{
    ComponentData record;
    record.LangFrScaleModifier = 0.8f;
    record.NonEnglishScaleModifier = 0.9f;
    EXPECT_EQ(record.GetScaleModifier(Language::kEnglish), 1.0f);
    // A language's own modifier wins over the general non-English one. German has no value of its
    // own here and takes 0.9, while Turkish stays at 1 in spite of it.
    EXPECT_EQ(record.GetScaleModifier(Language::kFrench), 0.8f);
    EXPECT_EQ(record.GetScaleModifier(Language::kGerman), 0.9f);
    EXPECT_EQ(record.GetScaleModifier(Language::kTurkish), 1.0f);
}

TEST(ComponentDataTest, SoundKeysAreCheckedAgainstTheLoadedBanks)
{
    test::AudioSession audio;
    // The sound banks must be loaded before the entries are read, since cue names are looked up
    // during reading.
    audio.StartReady();
    test::AssertRecorder recorder;
    ComponentEntries entries(R"(
        A = { PressSound = "/GUI/Click" SelectionSound = "null" UnselectedSound = "/Nope" }
    )");
    EXPECT_STREQ(entries["A"].PressSound.mName.c_str(), "/GUI/Click");
    EXPECT_EQ(entries["A"].SelectionSound.mName, SoundCue::kEmptyCue.mName);
    // A cue missing from the banks is reported and replaced by the empty cue, the same value that
    // "null" gives.
    EXPECT_EQ(entries["A"].UnselectedSound.mName, SoundCue::kEmptyCue.mName);
    EXPECT_TRUE(recorder.Saw("Invalid Cue: /Nope"));
}

}  // namespace
}  // namespace vel
