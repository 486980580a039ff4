/*
 * Tests the settings-file text of the configuration options in both directions: BuildSettingsText
 * turns current values into text, and Read parses such text and applies it to the same options.
 * The options are process-wide state, so TearDown restores their defaults and a test sets just the
 * ones it needs. Round trips also restore the defaults between writing and reading, so that a
 * value found afterwards can come only from the text. The other tests pin exact text, the
 * conversion of odd input, and the log lines and asserts that go with it.
 */
#include "Code/Debug/ConfigOptionSettings.h"

#include "Code/Debug/ConfigOptionFlags.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Players/ProgressManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"
#include "ThirdParty/ConfigData.h"

#include "ConfigOptionTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
using ConfigOptions::SettingsFile;

// The text when no option has an entry: two braces, each followed by a line feed, four bytes in
// all.
constexpr const char* kEmptyFile = "{\n}\n";

class ConfigOptionSettingsTest : public testing::Test
{
protected:
    // Clears only the mark. The options are taken as they stand, which means at their defaults as
    // long as earlier tests restored them.
    void SetUp() override { ProgressManager::sDebugToolsUsed = 0; }
    void TearDown() override
    {
        // Also drops the record of command-line values, which would otherwise change what a later
        // BuildSettingsText writes.
        test::RestoreEveryOptionDefault();
        ProgressManager::sDebugToolsUsed = 0;
    }

    // Parses `text` as a settings file and applies it; false when it does not parse or is not an
    // object.
    static bool Read(const std::string& text)
    {
        // JsonParse gets the address of this pointer and may replace it, so the root is looked up
        // in `tree` after the parse, not before.
        ConfigData* tree = ConfigData::Create(ConfigDataRealloc, nullptr, 0, 0);
        bool applied = false;
        // A null result means that the text parsed. ReadSettings runs only then, so a text with a
        // syntax error changes no option.
        if (JsonParse(text.c_str(), &tree, ConfigOptions::kSettingsParserSettings) == nullptr)
            applied = ConfigOptions::ReadSettings(tree, ConfigData::Root(tree));
        ConfigData::Free(tree);
        return applied;
    }

    // Writes the file's text, restores every default and reads the text back.
    static void RoundTrip(SettingsFile file)
    {
        // The text has to be taken before the restore, which wipes the values it is built from.
        // The ASSERT leaves only this helper when it fails; the calling test goes on to its own
        // checks.
        const std::string text = ConfigOptions::BuildSettingsText(file);
        test::RestoreEveryOptionDefault();
        ASSERT_TRUE(Read(text)) << text;
    }
};

TEST_F(ConfigOptionSettingsTest, DefaultsGiveFourByteFiles)
{
    // An option at its default gets no line, so a settings file holds just the differences from
    // the defaults.
    for (SettingsFile file : {SettingsFile::Profile, SettingsFile::Global, SettingsFile::Debug})
        EXPECT_EQ(ConfigOptions::BuildSettingsText(file), kEmptyFile);
}

TEST_F(ConfigOptionSettingsTest, EachOptionGoesToItsFileAsOneLine)
{
    ConfigOptions::MasterVolume = 0.5f;   // global
    ConfigOptions::Brightness = 0.75f;    // profile and global flags: the profile file
    ConfigOptions::EasyMode = true;       // profile
    ConfigOptions::WindowX = -1920;       // global
    ConfigOptions::Language = "de";       // global
    // The categories are bits: 10 is 2 + 8, which the debug text below spells as Default and
    // Audio.
    ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(10);  // debug
    ConfigOptions::UserName = "never saved";

    const std::string profile = ConfigOptions::BuildSettingsText(SettingsFile::Profile);
    const std::string global = ConfigOptions::BuildSettingsText(SettingsFile::Global);
    const std::string debug = ConfigOptions::BuildSettingsText(SettingsFile::Debug);

    // The search text includes the indent and the line feeds on both sides, so it matches a whole
    // line and not a part of a longer name or value.
    EXPECT_NE(profile.find("\n  EasyMode = true\n"), std::string::npos);
    EXPECT_NE(profile.find("\n  Brightness = 0.750000\n"), std::string::npos);
    EXPECT_NE(global.find("\n  MasterVolume = 0.500000\n"), std::string::npos);
    EXPECT_NE(global.find("\n  WindowX = -1920\n"), std::string::npos);
    EXPECT_NE(global.find("\n  Language = \"de\"\n"), std::string::npos);
    EXPECT_EQ(debug, "{\n  DebugDisplay = \"Default, Audio\"\n}\n");
    EXPECT_EQ(std::count(profile.begin(), profile.end(), '\n'), 4);  // the braces and two entries
    // An option flagged for two files is written to one. Two copies could disagree, and the one
    // read last would win.
    EXPECT_EQ(global.find("Brightness"), std::string::npos);
    EXPECT_EQ(profile.find("MasterVolume"), std::string::npos);
    EXPECT_EQ((profile + global + debug).find("UserName"), std::string::npos);
}

// The default is 1. A difference of 0.00005 counts as unchanged and 0.001 does not, so the
// tolerance lies between the two.
TEST_F(ConfigOptionSettingsTest, AFloatWithinTheToleranceOfItsDefaultIsNotWritten)
{
    ConfigOptions::MasterVolume = 1.00005f;
    EXPECT_EQ(ConfigOptions::BuildSettingsText(SettingsFile::Global), kEmptyFile);
    ConfigOptions::MasterVolume = 1.001f;
    EXPECT_NE(ConfigOptions::BuildSettingsText(SettingsFile::Global), kEmptyFile);
}

TEST_F(ConfigOptionSettingsTest, TheStoreTokenIsNeverWrittenNorLoggedInClear)
{
    ConfigOptions::SteamAccessToken = "secret-token-value";
    for (SettingsFile file : {SettingsFile::Profile, SettingsFile::Global, SettingsFile::Debug})
        EXPECT_EQ(ConfigOptions::BuildSettingsText(file).find("secret-token-value"), std::string::npos);

    // A hand-edited file may still name it: it is read, and logged masked.
    LogCapture capture;
    ASSERT_TRUE(Read("{ SteamAccessToken = \"typed-by-hand\" }"));
    EXPECT_EQ(ConfigOptions::SteamAccessToken, "typed-by-hand");
    EXPECT_TRUE(capture.Contains("ConfigOption: SteamAccessToken = ***"));
    // Looks at every captured line and not just the option's own, so that no other message of the
    // read can show the value either.
    for (const std::string& line : capture.Lines())
        EXPECT_EQ(line.find("typed-by-hand"), std::string::npos) << line;
}

TEST_F(ConfigOptionSettingsTest, StringValuesReadBackUnchanged)
{
    // Each value strains the quoting in its own way: backslashes before letters that could pass
    // for escapes, a backslash next to the closing quote, quotes at either end or doubled, and
    // real control characters. The writer has to choose a form that the parser turns back into the
    // same characters.
    const char* values[] = {
        "C:\\Games\\Orvane II",
        "\\\\server\\share\\saves",
        "trailing backslash\\",
        "\\n is not a line break",
        "say \"hello\"",
        "\"quoted\"",
        "ends with a quote\"",
        "two \"\" quotes",
        "a\\\"b",
        "line\nbreak and\ttab",
        "",
    };
    for (const char* value : values)
    {
        ConfigOptions::DevSavePath = value;
        // DevSavePath belongs to the debug file; the text of another file would not carry it.
        RoundTrip(SettingsFile::Debug);
        EXPECT_EQ(ConfigOptions::DevSavePath, value);
    }
}

TEST_F(ConfigOptionSettingsTest, AStringNoFormCanCarryIsLeftOutWithAWarning)
{
    // A run of three quotes, blanks together with quotes at both ends, and a null character
    // inside. The last needs its length of 10 (3 + 1 + 6), because a string built from the bare
    // literal would stop at the null character.
    const std::string values[] = {
        "three \"\"\" quotes inside",
        " \"spaced\" ",
        std::string("nul\0inside", 10),
    };
    for (const std::string& value : values)
    {
        // A new capture for each value, since the warning for the one before would satisfy the
        // check as well.
        LogCapture capture;
        ConfigOptions::DevSavePath = value;
        EXPECT_EQ(ConfigOptions::BuildSettingsText(SettingsFile::Debug), kEmptyFile);
        EXPECT_TRUE(capture.Contains("ConfigOption DevSavePath is not saved"));
    }
}

TEST_F(ConfigOptionSettingsTest, HandWrittenBackslashesAreReadAsTheFormatSays)
{
    // The C++ literal already halves the backslashes, so the file holds single ones. Before G and
    // S they begin no escape and stay as they are.
    ASSERT_TRUE(Read("{\n  DevSavePath = \"C:\\Games\\Saves\"\n}\n"));
    EXPECT_EQ(ConfigOptions::DevSavePath, "C:\\Games\\Saves");
    // In the file this is \\server\share. The pair is read as one backslash and the lone one
    // before s stays, so a hand-written network path needs four at its start, as in the next case.
    ASSERT_TRUE(Read("{\n  DevSavePath = \"\\\\server\\share\"\n}\n"));
    EXPECT_EQ(ConfigOptions::DevSavePath, "\\server\\share");
    ASSERT_TRUE(Read("{\n  DevSavePath = \"\\\\\\\\four\"\n}\n"));
    EXPECT_EQ(ConfigOptions::DevSavePath, "\\\\four");
}

TEST_F(ConfigOptionSettingsTest, EveryTypeRoundTrips)
{
    ConfigOptions::EasyMode = true;
    ConfigOptions::Brightness = 0.125f;
    ConfigOptions::WindowX = -1920;
    ConfigOptions::MasterVolume = 0.5f;
    ConfigOptions::Language = "pt-BR";
    ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(10);
    // All three texts are built before the restore. Each names only its own options, so the later
    // reads do not overwrite one another.
    const std::string profile = ConfigOptions::BuildSettingsText(SettingsFile::Profile);
    const std::string global = ConfigOptions::BuildSettingsText(SettingsFile::Global);
    const std::string debug = ConfigOptions::BuildSettingsText(SettingsFile::Debug);
    test::RestoreEveryOptionDefault();
    ASSERT_TRUE(Read(profile));
    ASSERT_TRUE(Read(global));
    ASSERT_TRUE(Read(debug));
    EXPECT_TRUE(ConfigOptions::EasyMode);
    // An exact comparison works because 0.125 and 0.5 are exact in binary and fit into the six
    // decimals of the text.
    EXPECT_EQ(ConfigOptions::Brightness, 0.125f);
    EXPECT_EQ(ConfigOptions::WindowX, -1920);
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.5f);
    EXPECT_EQ(ConfigOptions::Language, "pt-BR");
    EXPECT_EQ(static_cast<uint32_t>(ConfigOptions::DebugDisplay), 10u);
}

TEST_F(ConfigOptionSettingsTest, ReadingAcceptsTheOtherForms)
{
    LogCapture capture;
    ASSERT_TRUE(Read("{\n"
                     "  // a comment\n"
                     "  easymode = true, NoSuchOption = 5\n"
                     "  WindowX = 7.9\n"
                     "  WindowY = -7.9\n"
                     "  MasterVolume = 0.25\n"
                     "  Language = 2\n"
                     "  DefaultProfileName = { first = \"Profile3\" second = \"x\" }\n"
                     "  DevSavePath = null\n"
                     "  DebugDisplay = \"Audio,Script\"\n"
                     "  VSync = true\n"
                     "  VSync = false\n"
                     "}\n"));
    EXPECT_TRUE(ConfigOptions::EasyMode);
    // The fraction is cut off towards zero; rounding would give 8 and -8.
    EXPECT_EQ(ConfigOptions::WindowX, 7);
    EXPECT_EQ(ConfigOptions::WindowY, -7);
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.25f);
    // A number given to a text option is turned into text with six decimals, not into "2".
    EXPECT_EQ(ConfigOptions::Language, "2.000000");
    EXPECT_EQ(ConfigOptions::DefaultProfileName, "Profile3");
    EXPECT_EQ(ConfigOptions::DevSavePath, "");
    // Audio is 8 and Script is 4; the comma needs no blank after it.
    EXPECT_EQ(static_cast<uint32_t>(ConfigOptions::DebugDisplay), 12u);
    EXPECT_FALSE(ConfigOptions::VSync);  // a repeated key keeps its last value
    // The log repeats the key as the file spells it but shows the value as stored, so WindowX
    // appears as 7 and not as 7.9.
    EXPECT_TRUE(capture.Contains("ConfigOption: easymode = true"));
    EXPECT_TRUE(capture.Contains("ConfigOption: WindowX = 7"));
    EXPECT_TRUE(capture.Contains("ConfigOption: MasterVolume = 0.250000"));
}

TEST_F(ConfigOptionSettingsTest, ValuesOfTheWrongKindAreReported)
{
    // The default is true, so without this line a 1 wrongly taken as true could not be told from
    // an untouched option.
    ConfigOptions::VSync = false;
    ConfigOptions::Language = "fr";
    test::AssertRecorder recorder;
    ASSERT_TRUE(Read("{ VSync = 1, WindowX = \"left\", MasterVolume = [1], Language = true }"));
    EXPECT_FALSE(ConfigOptions::VSync);
    EXPECT_EQ(ConfigOptions::WindowX, 0);
    // The option stood at 1 before the read, so this zero comes from the failed conversion: a
    // wrong kind is stored as zero, not skipped.
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.0f);
    EXPECT_EQ(ConfigOptions::Language, "fr");  // texts ignore the wrong kinds silently
    // One report each for VSync, WindowX and MasterVolume, in the order of the text. This is an
    // ASSERT because the next lines index into the records.
    ASSERT_EQ(recorder.Count(), 3u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "[JsonReader][TypeError] Expected Boolean. UNKNOWN::0");
    EXPECT_EQ(recorder.Records()[1].mMessage, "[JsonReader][TypeError] Expected Number. UNKNOWN::0");

    // A number outside the 32-bit range is no undefined conversion: it reads as the lowest value.
    ASSERT_TRUE(Read("{ WindowX = 1e30, WindowY = -1e30 }"));
    EXPECT_EQ(ConfigOptions::WindowX, INT32_MIN);
    EXPECT_EQ(ConfigOptions::WindowY, INT32_MIN);
}

TEST_F(ConfigOptionSettingsTest, OnlyAnObjectIsASettingsFile)
{
    // Parses by hand because Read returns false for bad syntax as well. Here the parse must
    // succeed, so that the refusal can come only from ReadSettings.
    ConfigData* tree = ConfigData::Create(ConfigDataRealloc, nullptr, 0, 0);
    ASSERT_EQ(JsonParse("[ 1, 2 ]", &tree, ConfigOptions::kSettingsParserSettings), nullptr);
    EXPECT_FALSE(ConfigOptions::ReadSettings(tree, ConfigData::Root(tree)));
    ConfigData::Free(tree);
}

TEST_F(ConfigOptionSettingsTest, OptionsOutsideTheFilesAreSkippedAndDebugOptionsMarkTheRun)
{
    // A reference into the live registry: the added flag holds for the whole process, so it is
    // taken off again right after the read.
    ConfigOption& row = ConfigOptions::sOptions.at("VSync");
    const uint32_t flags = row.mFlags;
    row.mFlags |= kConfigOptionNotInSettingsFiles;
    // The read still succeeds, since the text is an object; the entry is passed over and VSync
    // keeps its default.
    ASSERT_TRUE(Read("{ VSync = false }"));
    row.mFlags = flags;
    EXPECT_TRUE(ConfigOptions::VSync);

    // Naming a marked option is not enough: false leaves the mark at 0, and true sets it to 1.
    ASSERT_TRUE(Read("{ DisableDamage = false }"));
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 0);
    ASSERT_TRUE(Read("{ DisableDamage = true }"));
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 1);
}

TEST_F(ConfigOptionSettingsTest, WritersWriteTheWholeTextInOneWrite)
{
    test::TempDir folder;
    ConfigOptions::MasterVolume = 0.5f;
    FileStream stream;
    ASSERT_TRUE(stream.OpenPath(folder.File("GlobalSettingsWin.sjson"), kFileWrite | kFileBinary));
    EXPECT_TRUE(ConfigOptions::WriteGlobalSettings(stream));
    // Closed first, so that the whole text is on disk for the comparison and the same stream
    // object can be opened again below.
    stream.Close();
    EXPECT_EQ(folder.Read("GlobalSettingsWin.sjson"), "{\n  MasterVolume = 0.500000\n}\n");

    ASSERT_TRUE(stream.OpenPath(folder.File("GlobalSettingsWin.sjson"), kFileRead | kFileBinary));
    // Even with every profile option at its default there are four bytes to write, so the
    // read-only stream makes the call fail.
    EXPECT_FALSE(ConfigOptions::WriteProfileSettings(stream));  // a stream that takes nothing
}

}  // namespace
}  // namespace vel
