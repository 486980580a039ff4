/*
 * Tests the text form of single options: ToString and ToDisplayString write a value, FromString
 * and SetFromString read one, and CollectValues with SetValues save and restore a group chosen by
 * flag. Tests set the options through their C++ names and reach the same values through registry
 * rows, which ties the two together. This text is not the settings-file form: strings get outer
 * quotes but no escapes, and reading removes no quotes. Values and the debug-tools mark are
 * process-wide, so the fixture resets them around the tests.
 */
#include "Code/Debug/ConfigOptionText.h"

#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Players/ProgressManager.h"

#include "ConfigOptionTestSupport.h"

#include <algorithm>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
class ConfigOptionTextTest : public testing::Test
{
protected:
    void SetUp() override { ProgressManager::sDebugToolsUsed = 0; }
    void TearDown() override
    {
        test::RestoreEveryOptionDefault();
        ProgressManager::sDebugToolsUsed = 0;
    }

    // The name must be a registered one, because the result of the lookup is dereferenced at once.
    static const ConfigOption& Row(const char* name) { return *ConfigOptions::FindOption(name); }
    static std::string Text(const char* name) { return ConfigOptions::ToString(Row(name)); }
    // Works on the row directly. SetFromString, which looks up the name itself and returns false
    // for an unknown one, has its own test.
    static void Read(const char* name, const std::string& text) { ConfigOptions::FromString(Row(name), text); }
};

TEST_F(ConfigOptionTextTest, EveryTypeHasOneTextForm)
{
    EXPECT_EQ(Text("EasyMode"), "false");
    ConfigOptions::EasyMode = true;
    EXPECT_EQ(Text("EasyMode"), "true");
    ConfigOptions::MaxWorkerThreads = -5;
    EXPECT_EQ(Text("MaxWorkerThreads"), "-5");
    ConfigOptions::DeadZone = 0.25f;
    EXPECT_EQ(Text("DeadZone"), "0.250000");
    ConfigOptions::ReticleMoveSpeed = 1600.0f;
    EXPECT_EQ(Text("ReticleMoveSpeed"), "1600.000000");
    // Below half of the sixth decimal, so the text shows zero and a value this small is lost in
    // it.
    ConfigOptions::DeadZone = 0.0000004f;
    EXPECT_EQ(Text("DeadZone"), "0.000000");
    // Inner quotes and backslashes stay as they are; only the outer pair is added.
    ConfigOptions::DevSavePath = "C:\\Saves\\Dev \"quoted\"";
    EXPECT_EQ(Text("DevSavePath"), "\"C:\\Saves\\Dev \"quoted\"\"");
    EXPECT_EQ(Text("Language"), "\"\"");
}

TEST_F(ConfigOptionTextTest, CategoriesAreWrittenByName)
{
    // None is a category with a bit of its own, 1, and not the empty set. A value of 0 has no name
    // at all and gives empty quotes, as checked below.
    EXPECT_EQ(Text("DebugDisplay"), "\"None\"");
    ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(10);
    EXPECT_EQ(Text("DebugDisplay"), "\"Default, Audio\"");
    ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(0);
    EXPECT_EQ(Text("DebugDisplay"), "\"\"");
    // The named categories fill the bits from 1 to 2048. All three bits here lie above them, and
    // together they give a single "Unknown Category".
    ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(4096 | 8192 | 0x80000000u);
    EXPECT_EQ(Text("DebugDisplay"), "\"Unknown Category\"");
    // 4095 is the sum of the twelve named bits, 2 to the 12th less 1.
    ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(4095);
    EXPECT_EQ(Text("DebugDisplay"), "\"None, Default, Script, Audio, Camera, Units, Things, Network, Input, "
                                    "MissingTextures, TextSystem, AutoPlay\"");
}

TEST_F(ConfigOptionTextTest, TextReadsIntoEveryType)
{
    ConfigOptions::EasyMode = false;
    // Values are compared with regard to case, unlike option names, so TRUE leaves the option
    // false.
    Read("EasyMode", "TRUE");
    EXPECT_FALSE(ConfigOptions::EasyMode);
    Read("EasyMode", "true");
    EXPECT_TRUE(ConfigOptions::EasyMode);
    Read("EasyMode", "1");
    EXPECT_TRUE(ConfigOptions::EasyMode);
    Read("EasyMode", "false");
    EXPECT_FALSE(ConfigOptions::EasyMode);

    // Leading digits count and the rest is ignored. Without a digit the result is 0, so the 12
    // from this step does not survive the next one.
    Read("MaxWorkerThreads", "12abc");
    EXPECT_EQ(ConfigOptions::MaxWorkerThreads, 12);
    Read("MaxWorkerThreads", "abc");
    EXPECT_EQ(ConfigOptions::MaxWorkerThreads, 0);
    Read("MaxWorkerThreads", "50");
    EXPECT_EQ(ConfigOptions::MaxWorkerThreads, 50) << "the range is advisory";
    // This is 2 to the 32nd, which would become 0 if it were cut to 32 bits. Too large and too
    // small numbers stop at the ends of the range instead.
    Read("MaxWorkerThreads", "4294967296");
    EXPECT_EQ(ConfigOptions::MaxWorkerThreads, INT32_MAX);
    Read("MaxWorkerThreads", "-99999999999");
    EXPECT_EQ(ConfigOptions::MaxWorkerThreads, INT32_MIN);

    Read("DeadZone", "0.5");
    EXPECT_EQ(ConfigOptions::DeadZone, 0.5f);
    // The option held 0.5, so the zero checked next comes from the text without a number.
    Read("DeadZone", "none");
    EXPECT_EQ(ConfigOptions::DeadZone, 0.0f);

    Read("DevSavePath", "\"quoted\"");
    EXPECT_EQ(ConfigOptions::DevSavePath, "\"quoted\"") << "no quotes are removed";
}

TEST_F(ConfigOptionTextTest, CategoryNamesCombine)
{
    struct Case
    {
        const char* mText;
        uint32_t mExpected;
    };
    // Blanks and tabs around a name are dropped. A name that is unknown or in the wrong case
    // counts as None, so "Audio, Bogus" gives 8 + 1 = 9, and a text with no names gives 1.
    const Case cases[] = {
        {" Audio ,\tDefault ", 10},
        {"", 1},
        {"Audio, Bogus", 9},
        {"audio", 1},
        {"Camera", 16},
        {"Unknown Category", 1},
        {",,", 1},
        {"None, Default, Script, Audio, Camera, Units, Things, Network, Input, MissingTextures, TextSystem, AutoPlay",
         4095},
    };
    for (const Case& c : cases)
    {
        // A value that no case expects, so a read that left the option alone would fail.
        ConfigOptions::DebugDisplay = DebugDisplayCategory::AutoPlay;
        Read("DebugDisplay", c.mText);
        EXPECT_EQ(static_cast<uint32_t>(ConfigOptions::DebugDisplay), c.mExpected) << '"' << c.mText << '"';
    }

    // A bit without a name does not survive the trip: it is written as "Unknown Category", which
    // is unknown on reading too and becomes None.
    ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(4096);
    const std::string written = Text("DebugDisplay");
    // FromString keeps quotes, so the pair ToString added has to be cut off: start at 1, length
    // less 2.
    Read("DebugDisplay", written.substr(1, written.size() - 2));
    EXPECT_EQ(ConfigOptions::DebugDisplay, DebugDisplayCategory::None);
}

// A process locale with a decimal comma (set by another thread, say) changes nothing.
TEST_F(ConfigOptionTextTest, NumbersUseAPointWhateverTheProcessLocale)
{
    // With a null argument setlocale only asks. The answer is copied because a later call may
    // overwrite the buffer it points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    ConfigOptions::DeadZone = 0.25f;
    const std::string written = Text("DeadZone");
    Read("DeadZone", "0.5");
    const float read = ConfigOptions::DeadZone;
    // Put back before the checks, which use local copies, so a failure is not reported under the
    // other locale.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(written, "0.250000");
    EXPECT_EQ(read, 0.5f);
}

TEST_F(ConfigOptionTextTest, SetFromStringMarksDebugToolsOnlyAwayFromTheDefault)
{
    EXPECT_FALSE(ConfigOptions::SetFromString("NoSuchOption", "1"));

    // The name matches without regard to case. The option carries the mark, but 1.0 is its default
    // and so does not count as use.
    EXPECT_TRUE(ConfigOptions::SetFromString("damagemultiplier", "1.0"));
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 0);
    EXPECT_TRUE(ConfigOptions::SetFromString("MasterVolume", "0.5"));
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.5f);
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 0) << "MasterVolume does not carry the mark";
    EXPECT_TRUE(ConfigOptions::SetFromString("DamageMultiplier", "2"));
    EXPECT_EQ(ConfigOptions::DamageMultiplier, 2.0f);
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 1);
}

TEST_F(ConfigOptionTextTest, CollectedValuesComeBackAfterAReset)
{
    ConfigOptions::ParseTextMarkup = false;
    ConfigOptions::EditingMode = true;
    ConfigOptions::DrawExtents = true;
    // Options still at their defaults are collected too: three were changed here and eight entries
    // come back.
    const ConfigOptions::NameValueList kept = ConfigOptions::CollectValues(kConfigOptionKeepOnReset);
    EXPECT_EQ(kept.size(), 8u);

    test::RestoreEveryOptionDefault();
    EXPECT_TRUE(ConfigOptions::ParseTextMarkup);
    EXPECT_FALSE(ConfigOptions::EditingMode);
    ConfigOptions::SetValues(kept);
    EXPECT_FALSE(ConfigOptions::ParseTextMarkup);
    EXPECT_TRUE(ConfigOptions::EditingMode);
    EXPECT_TRUE(ConfigOptions::DrawExtents);

    // A String option's text comes back without added quotes; unknown names are skipped.
    ConfigOptions::Language = "fr";
    const ConfigOptions::NameValueList global = ConfigOptions::CollectValues(kConfigOptionGlobal);
    const auto language =
        std::find_if(global.begin(), global.end(), [](const auto& pair) { return pair.first == "Language"; });
    ASSERT_NE(language, global.end());
    // ToString would add quotes. They are left off here because SetValues takes the text as it is
    // and would make them part of the value.
    EXPECT_EQ(language->second, "fr");
    ConfigOptions::Language = "";
    // Set through SetFromString, a multiplier of 3 would raise the mark; this way in does not.
    ConfigOptions::SetValues({{"language", "it"}, {"NoSuchOption", "x"}, {"DamageMultiplier", "3"}});
    EXPECT_EQ(ConfigOptions::Language, "it");
    EXPECT_EQ(ConfigOptions::DamageMultiplier, 3.0f);
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 0) << "restoring kept values is no debug-tool use";
}

TEST_F(ConfigOptionTextTest, TheStoreTokenIsNeverShownInClear)
{
    const ConfigOption& token = Row("SteamAccessToken");
    EXPECT_EQ(ConfigOptions::ToDisplayString(token), "\"\"");
    ConfigOptions::SteamAccessToken = "abc123secret";
    // The number of stars does not follow the length: twelve characters give three.
    EXPECT_EQ(ConfigOptions::ToDisplayString(token), "\"***\"");
    EXPECT_EQ(ConfigOptions::ToString(token), "\"abc123secret\"") << "the value itself stays usable";
    ConfigOptions::DeadZone = 0.5f;
    EXPECT_EQ(ConfigOptions::ToDisplayString(Row("DeadZone")), "0.500000");
}

}  // namespace
}  // namespace vel
