// The registry's text load by language, its text lookups and the spell check, over the fixture
// text folder (tests/data/GameData/Content/Game/Text).
#include "Code/DataStructures/GameDataManager.h"

#include "Code/DataStructures/TextData.h"
#include "Code/Debug/ConfigOption.h"
#include "Code/Debug/ConfigOptionFlags.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace vel
{
namespace
{
// Loads real text files, so it redirects the text folder and changes the current language and
// three options. All of these are global, and TearDown puts them back so that other tests see the
// values they had before.
class GameDataManagerTextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedFolder = FileSystem::GetResourceDirectory(kResourceText);
        mSavedLanguage = Language::sCurrent.mCode;
        // TearDown reads these by position, so the order here must stay the same as the indices 0,
        // 1 and 2 there.
        mSavedOptions = {ConfigOptions::SpellCheck, ConfigOptions::ZTesting, ConfigOptions::TextDebugShowIds};
        FileSystem::SetResourceDirectory(kResourceText, test::DataPath("GameData/Content/Game/Text"));
    }

    void TearDown() override
    {
        // Release comes first, so the text map is already empty when the strings buffer is reset.
        GameDataManager::Release();
        // A new load keeps the dictionary, so it is cleared by hand. Otherwise words from one test
        // would count as known in the next.
        GameDataManager::sSpellCheckDictionary.clear();
        TextData::ResetStringsBuffer();
        FileSystem::SetResourceDirectory(kResourceText, mSavedFolder);
        Language::sCurrent = Language(mSavedLanguage);
        ConfigOptions::SpellCheck = mSavedOptions[0];
        ConfigOptions::ZTesting = mSavedOptions[1];
        ConfigOptions::TextDebugShowIds = mSavedOptions[2];
    }

    static void ReadTexts(const char* language)
    {
        // ReadTextData takes no argument and goes by the current language, so this must be set
        // before the call.
        Language::sCurrent = Language(HashGuid(language));
        GameDataManager::ReadTextData();
    }

    std::string mSavedFolder;
    HashGuid mSavedLanguage;
    std::vector<bool> mSavedOptions;
};

TEST_F(GameDataManagerTextTest, EnglishReadsItsFolderAndTheNeutralTexts)
{
    // The capture must exist before the load, because the lines it counts are written during it.
    LogCapture capture(kLogInfo);
    ReadTexts("en");
    EXPECT_EQ(GameDataManager::sTextDataMap.size(), 6u);
    EXPECT_STREQ(GameDataManager::GetDisplayName("Menu_Play"), "Play") << "the '#' file is never read";
    // Studio comes from the neutral texts, which are read along with the language's own folder.
    EXPECT_STREQ(GameDataManager::GetDisplayName("Studio"), "Orvane Works");
    EXPECT_FALSE(GameDataManager::HasTextData("Menu_Resume")) << "the German folder is not read";
    EXPECT_EQ(capture.Count("SpellCheck"), 0u);
}

TEST_F(GameDataManagerTextTest, ATranslationWinsUnlessEnglishOverwritesIt)
{
    // The check runs while the texts are read, so the option has to be on before ReadTexts.
    ConfigOptions::SpellCheck = true;
    test::AssertRecorder recorder;
    LogCapture capture(kLogInfo);
    ReadTexts("de");
    EXPECT_STREQ(GameDataManager::GetDisplayName("Menu_Play"), "Spielen");
    EXPECT_STREQ(GameDataManager::GetDisplayName("Menu_Quit"), "Quit") << "OverwriteLocalization";
    EXPECT_STREQ(GameDataManager::GetDisplayName("OnlyEnglish"), "Only in English") << "English fills the gaps";
    EXPECT_STREQ(GameDataManager::GetDisplayName("Menu_Resume"), "Weiter");
    EXPECT_EQ(GameDataManager::GetTextData("Menu_Resume")->mOrganization, HashGuid("Menu"));
    // The six texts an English load gives, plus Menu_Resume, which only the German folder has.
    EXPECT_EQ(GameDataManager::sTextDataMap.size(), 7u);

    // Only the English help text is spell-checked, and only its misspelt word is reported.
    EXPECT_EQ(capture.Count("Read SpellCheck dictionary took "), 1u);
    EXPECT_EQ(capture.Count("SpellCheck HelpText.en took "), 1u);
    // This ASSERT ends the test if nothing was recorded, before the next line reads the first
    // record.
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Word not in dictionary: wrod (Id: Help_Misspelt)");

    // A second load starts from nothing; the dictionary keeps what it had.
    size_t words = GameDataManager::sSpellCheckDictionary.size();
    ReadTexts("en");
    EXPECT_STREQ(GameDataManager::GetDisplayName("Menu_Play"), "Play");
    EXPECT_FALSE(GameDataManager::HasTextData("Menu_Resume"));
    EXPECT_EQ(GameDataManager::sSpellCheckDictionary.size(), words);
}

TEST_F(GameDataManagerTextTest, LookupsAndTheDebugOptions)
{
    ReadTexts("en");
    EXPECT_TRUE(GameDataManager::HasDescription("Menu_Play"));
    EXPECT_FALSE(GameDataManager::HasDescription("Menu_Quit"));
    EXPECT_FALSE(GameDataManager::HasDescription("Studio"));
    EXPECT_FALSE(GameDataManager::HasTextData(""));
    EXPECT_FALSE(GameDataManager::HasTextData(nullptr));
    EXPECT_STREQ(GameDataManager::GetDescription("Menu_Play"), "Start a new run.");
    // A text that exists but has no description gives null, while an unknown id gives the
    // placeholder checked below. Callers therefore have to expect null for known ids.
    EXPECT_EQ(GameDataManager::GetDescription("Menu_Quit"), nullptr) << "as stored";
    EXPECT_STREQ(GameDataManager::GetShortDescription("Menu_Play"), "Start a new run.");
    EXPECT_STREQ(GameDataManager::GetDescriptionOrDisplayName("Menu_Play"), "Start a new run.");
    // Menu_Quit has no description, so the display name steps in and the caller gets a usable
    // string.
    EXPECT_STREQ(GameDataManager::GetDescriptionOrDisplayName("Menu_Quit"), "Quit");
    // The verbatim text's inner line break is markup; its indentation stays.
    EXPECT_EQ(std::string(GameDataManager::GetDescription("Help_Dash")),
              "Press {Key Dash} to dash 3m through \\n" + std::string(17, ' ') + "enemies' attacks.");

    // Ids without a text.
    EXPECT_STREQ(GameDataManager::GetDisplayName("Nothing"), "Nothing");
    EXPECT_STREQ(GameDataManager::GetDescriptionOrDisplayName("Nothing"), "Nothing");
    EXPECT_STREQ(GameDataManager::GetDescription("Nothing"),
                 "Asset has no description.  Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do "
                 "eiusmod tempor incididunt ut labore et dolore magna aliqua.");
    EXPECT_STREQ(GameDataManager::GetShortDescription("Nothing"),
                 "Asset has no ShortDescription.  Lorem ipsum dolor sit amet");
    {
        test::AssertRecorder recorder;
        // An empty id gets the same filler as an unknown one, but raises an assert as well. The
        // inner scope keeps this recorder away from the lookups that follow.
        EXPECT_STREQ(GameDataManager::GetDescription(""), GameDataManager::GetDescription("Nothing"));
        ASSERT_EQ(recorder.Count(), 1u);
        EXPECT_EQ(recorder.Records()[0].mMessage, "Looking up empty assetName");
        EXPECT_EQ(recorder.Records()[0].mExpression, "!IsStrEmpty( assetName )");
    }

    using Lookup = const char* (*)(const char*);
    const Lookup lookups[] = {GameDataManager::GetDisplayName, GameDataManager::GetDescription,
                              GameDataManager::GetShortDescription, GameDataManager::GetDescriptionOrDisplayName};
    // With this option on, the four lookups return the id they were given, whether or not a text
    // exists for it.
    ConfigOptions::TextDebugShowIds = true;
    for (Lookup lookup : lookups)
    {
        EXPECT_STREQ(lookup("Menu_Play"), "Menu_Play");
        EXPECT_STREQ(lookup("Nothing"), "Nothing");
    }
    // TextDebugShowIds is still on at this point, so the result also shows that ZTesting takes
    // precedence over it. Even an empty id is answered with the fixed string.
    ConfigOptions::ZTesting = true;
    for (Lookup lookup : lookups)
    {
        EXPECT_STREQ(lookup("Menu_Play"), "ZZZZZZ");
        EXPECT_STREQ(lookup(""), "ZZZZZZ");
    }
}

// Calls SpellCheck directly with a dictionary set by hand, so no text file is read. Each text
// either passes in silence or has exactly one word reported.
TEST_F(GameDataManagerTextTest, SpellCheckSkipsMarkupNumbersAndTypographicPunctuation)
{
    // The words are in lower case because the text is lowered before the comparison: "Hello"
    // passes as "hello", and "Wrold" is reported as "wrold".
    GameDataManager::sSpellCheckDictionary = {"away", "checked", "hello", "it", "is"};
    struct Case
    {
        const char* mText;
        const char* mReported;  // the one word reported, or null
    };
    // Words between an opening brace and a later word that ends in a closing one go unchecked. In
    // the third case "skipped" and "words" are not in the dictionary, yet nothing is reported. In
    // the last case "words}" ends the skipped stretch, so "Missing" is looked up and reported.
    const Case cases[] = {
        {"", nullptr},
        {"Hello, it is 10km away!", nullptr},
        {"{Icon} skipped words} checked", nullptr},
        {"{Color Red}hello{/Color} skipped} checked", nullptr},
        {"it\xE2\x80\x99s @name \\n +5 -5", nullptr},
        {"[it]=is;(away)<hello>", nullptr},
        {"Hello Wrold", "wrold"},
        {"{Open words} it Missing", "missing"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        // Created anew for each text, so the counts do not add up over the loop.
        test::AssertRecorder recorder;
        GameDataManager::SpellCheck(c.mText, "Id1");
        if (c.mReported == nullptr)
        {
            EXPECT_EQ(recorder.Count(), 0u);
            // There is no record to compare in this case, so the checks on the first one must not
            // run.
            continue;
        }
        ASSERT_EQ(recorder.Count(), 1u);
        EXPECT_EQ(recorder.Records()[0].mMessage, std::string("Word not in dictionary: ") + c.mReported + " (Id: Id1)");
    }
}

// The demo's own texts: every option that gets a settings row has a name and a description in
// English (the row's label and its description box; without one the box shows the missing-text
// placeholder), the German texts name them too, and no text of either language holds a control
// character but the line break (FontDumpToolTest checks that the demo fonts hold every letter).
TEST_F(GameDataManagerTextTest, TheDemoTextsNameAndDescribeEverySettingsRowInPrintableCharacters)
{
    // Replaces the fixture folder set in SetUp and has to come before the first ReadTexts.
    // TearDown restores the folder that was saved at the start.
    FileSystem::SetResourceDirectory(kResourceText, test::DataPath("../../Content/Game/Text"));
    constexpr uint32_t kCategories[] = {
        kConfigCategoryGameplay, kConfigCategoryInterface, kConfigCategoryGraphics,    kConfigCategoryAccessibility,
        kConfigCategoryAudio,    kConfigCategoryEditor,    kConfigCategoryPerformance, kConfigCategoryLogging,
        kConfigCategorySaves,    kConfigCategoryCheats,    kConfigCategoryOverlay,     kConfigCategoryDebug,
    };
    // Of the text options only these get a row.
    const std::set<std::string> textRows = {"Resolution", "ControlsStyle", "GraphicsQualityPreset", "GraphicsAdapter"};
    std::vector<std::string> rows;
    for (const uint32_t category : kCategories)
    {
        for (const std::string& name : ConfigOptions::GetNamesWithFlags(category))
        {
            const ConfigOption* option = ConfigOptions::FindOption(name);
            ASSERT_NE(option, nullptr) << name;
            // Decides by the type of variable behind the option. A string option gets a row only
            // if its name is in textRows, a DebugDisplayCategory option gets none, and an option
            // of another type does.
            const bool text = std::holds_alternative<std::string*>(option->mVariable);
            if ((text && textRows.count(name) != 0) ||
                (!text && !std::holds_alternative<DebugDisplayCategory*>(option->mVariable)))
                rows.push_back(name);
        }
    }
    // Guards the loops below: with an empty or very short list of rows they would pass without
    // checking much.
    ASSERT_GT(rows.size(), 200u);

    // A null text counts as printable, since a text may lack a description and the settings rows
    // are tested for that separately.
    auto printable = [](const char* text) {
        for (const char* c = text; c != nullptr && *c != '\0'; ++c)
        {
            // Plain char may be signed, and a UTF-8 byte such as 0xC3 would then be -61 and fall
            // below 0x20. The cast keeps it at 195, so letters beyond ASCII pass.
            const auto byte = static_cast<unsigned char>(*c);
            if ((byte < 0x20 || byte == 0x7F) && byte != '\n')
                return false;
        }
        return true;
    };
    for (const char* language : {"en", "de"})
    {
        SCOPED_TRACE(language);
        // Each load replaces the previous one, so both loops below see the texts of this language,
        // with English filling the gaps for German.
        ReadTexts(language);
        for (const auto& [id, text] : GameDataManager::sTextDataMap)
        {
            EXPECT_TRUE(printable(text->DisplayName)) << id << ": " << text->DisplayName;
            EXPECT_TRUE(printable(text->Description)) << id << ": " << text->Description;
        }
        for (const std::string& name : rows)
        {
            const TextData* text = GameDataManager::GetTextData(name.c_str());
            ASSERT_NE(text, nullptr) << name;
            // Only tells whether a name is stored at all; an empty string would pass.
            EXPECT_NE(text->DisplayName, nullptr) << name;
            EXPECT_TRUE(GameDataManager::HasDescription(name.c_str())) << name;
        }
    }
    // The German texts are German, not the English ones filling the gaps.
    EXPECT_STREQ(GameDataManager::GetDisplayName("MasterVolume"), "Gesamtlautst\xC3\xA4rke");
    EXPECT_STREQ(GameDataManager::GetDisplayName("DisplayIndex_InGame"), "Anzeige");
}

}  // namespace
}  // namespace vel
