/*
 * Tests how options get their values at start-up and how these reach the rest of the game.
 * RestoreAllDefaults installs the developer defaults, ApplyCommandLine lays the stored switches
 * over whatever the options hold then, and Apply hands the results to audio, language, fonts and
 * rendering; Initialize binds the debug keys. The order counts: file values go in after the reset
 * and before the switches, because ApplyCommandLine records what a switch replaces and
 * BuildSettingsText writes that instead. Options, arguments, key tables and environment are
 * process-wide, so the fixture cleans up after each test.
 */
#include "Code/Debug/ConfigOptionsApply.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Debug/ConfigOptionSettings.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/Profiler.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/AutoPlaySaveQueue.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/SystemInfo.h"

#include "Code/GUI/Input/InputFrames.h"
#include "RegisteredDefaults.h"
#include "Support/AssertRecorder.h"
#include "Support/FixtureFonts.h"
#include "Support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using namespace KeyboardButtonId;

class ConfigOptionsApplyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Debug input reaches the App, which is made on first use after the start-up chose the
        // package folder.
        GameAssetManager::sPackagePath = kResourcePackages1080;
        // Copied because a later setenv may invalidate the pointer. It stays unset when the
        // variable does not exist, so that TearDown removes the variable again instead of leaving
        // an empty one.
        if (const char* name = std::getenv("USERNAME"))
            mUserName = name;
    }

    void TearDown() override
    {
        ClearActions();
        // One test installs a recorder that refers to a local vector; left in place, it would
        // write to a destroyed object.
        AudioManager::sCallRecorder = nullptr;
        ClearPlatformInputState();
        ConfigOptions::sCommandLineArguments.clear();
        sAutoPlaySaveQueueFolder.clear();
        if (mUserName)
            setenv("USERNAME", mUserName->c_str(), 1);
        else
            unsetenv("USERNAME");
    }

    static void ClearActions()
    {
        // These are the tables Debug::HandleInput is tested against. Emptied before Initialize,
        // they hold only the bindings it adds; emptied after a test, they leave none to fire in
        // the next.
        for (DebugActionRegistry* registry :
             {&Debug::sKeyActions, &Debug::sMouseActions, &Debug::sEditorKeyActions, &Debug::sEditorMouseActions})
            registry->clear();
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it spans the whole
    // test.
    test::RegisteredDefaults mDefaults;
    std::optional<std::string> mUserName;
};

TEST_F(ConfigOptionsApplyTest, ResetsInstallTheDeveloperDefaults)
{
    // Both options are set against their developer defaults, so the reset has to change each of
    // them.
    ConfigOptions::DebugKeysEnabled = false;
    ConfigOptions::EasyMode = true;
    ConfigOptions::RestoreAllDefaults();
    EXPECT_TRUE(ConfigOptions::DebugKeysEnabled);
    EXPECT_TRUE(ConfigOptions::UseDevSaves);
    EXPECT_TRUE(ConfigOptions::LoadAllAudio);
    EXPECT_FALSE(ConfigOptions::SubmitBugsToJira);
    EXPECT_FALSE(ConfigOptions::EasyMode);
    // At their developer defaults they are not written.
    EXPECT_EQ(ConfigOptions::BuildSettingsText(ConfigOptions::SettingsFile::Debug), "{\n}\n");
    // The writer compares with the developer default, which is true, so here it is false that gets
    // a line.
    ConfigOptions::DebugKeysEnabled = false;
    EXPECT_EQ(ConfigOptions::BuildSettingsText(ConfigOptions::SettingsFile::Debug),
              "{\n  DebugKeysEnabled = false\n}\n");
}

TEST_F(ConfigOptionsApplyTest, TheUserNameComesFromTheSystem)
{
    // Depends on the machine, so the expected name is worked out from it: the display name if
    // there is one, then USERNAME, then the login name.
    const std::string displayName = SystemInfo::GetUserDisplayName();
    setenv("USERNAME", "tester", 1);
    ConfigOptions::RestoreAllDefaults();
    EXPECT_EQ(ConfigOptions::UserName, displayName.empty() ? std::string("tester") : displayName);

    unsetenv("USERNAME");
    ConfigOptions::RestoreAllDefaults();
    EXPECT_EQ(ConfigOptions::UserName, displayName.empty() ? SystemInfo::GetUserLoginName() : displayName);
}

TEST_F(ConfigOptionsApplyTest, TheCommandLineIsAppliedAgainAndDerivesThePaths)
{
    static const char* const kArguments[] = {"-EasyMode=true", "-DevSavePathStr=/tmp/dev saves"};
    ConfigOptions::sCommandLineArguments.assign(std::begin(kArguments), std::end(kArguments));
    // Stands for a value read earlier. The DevSavePathStr switch is a separate option, but
    // applying the command line copies its path over this one.
    ConfigOptions::DevSavePath = "from the debug file";
    ConfigOptions::ApplyCommandLine();
    EXPECT_TRUE(ConfigOptions::EasyMode);
    EXPECT_EQ(ConfigOptions::DevSavePath, "/tmp/dev saves");
    EXPECT_EQ(sAutoPlaySaveQueueFolder, ConfigOptions::AutoPlaySaveQueueFolderStr);

    ConfigOptions::sCommandLineArguments.clear();
    // Has to be emptied along with the arguments: it still holds the path from the first call, and
    // the next ApplyCommandLine would copy it over DevSavePath again.
    ConfigOptions::DevSavePathStr.clear();
    ConfigOptions::AutoPlaySaveQueueFolderStr.clear();
    ConfigOptions::DevSavePath = "from the debug file";
    ConfigOptions::EasyMode = false;
    // With no switches and no path to derive from, both options keep what they held.
    ConfigOptions::ApplyCommandLine();
    EXPECT_FALSE(ConfigOptions::EasyMode);
    EXPECT_EQ(ConfigOptions::DevSavePath, "from the debug file");
}

// A value the command line gives lasts for its run: the settings files are written with what the
// option would hold without the switch, the file's own value or the player's later change.
TEST_F(ConfigOptionsApplyTest, ASettingsFileNeverTakesAValueFromTheCommandLine)
{
    struct Case
    {
        ConfigOptions::SettingsFile mFile;
        const char* mName;
        const char* mFileValue;  // what the settings files gave the option; null: its default
        const char* mArgument;
        const char* mPlayerValue;  // the player's change after the start; null: none
        const char* mWritten;      // the option's line in the file; null: no line
    };
    using ConfigOptions::SettingsFile;
    // The MasterVolume rows show the rule. The file gives 0.25 and the switch 0.75: 0.25 is
    // written. If the player then chooses 0.5, 0.5 is written. If the player chooses 1.0, the
    // default, there is no line at all. In the last row the switch names DevSavePathStr, yet the
    // file's own DevSavePath must survive, so values derived from a switch follow the same rule.
    const Case kCases[] = {
        {SettingsFile::Debug, "DirectLoad", nullptr, "-DirectLoad=Courtyard01", nullptr, nullptr},
        {SettingsFile::Debug, "DirectLoadShell", nullptr, "-DirectLoadShell=false", nullptr, nullptr},
        {SettingsFile::Global, "RequireFocusToUpdate", nullptr, "-RequireFocusToUpdate=false", nullptr, nullptr},
        {SettingsFile::Global, "MasterVolume", "0.25", "-MasterVolume=0.75", nullptr, "MasterVolume = 0.250000"},
        {SettingsFile::Global, "MasterVolume", "0.25", "-MasterVolume=0.75", "0.5", "MasterVolume = 0.500000"},
        {SettingsFile::Global, "MasterVolume", nullptr, "-MasterVolume=0.75", "1.0", nullptr},
        {SettingsFile::Global, "FullScreen", "true", "-windowed", nullptr, "FullScreen = true"},
        {SettingsFile::Profile, "EasyMode", nullptr, "-EasyMode", "false", nullptr},
        {SettingsFile::Debug, "DevSavePath", "/from/the/file", "-DevSavePathStr=/tmp/dev saves", nullptr,
         "DevSavePath = \"/from/the/file\""},
    };
    // Needed before the loop because `-windowed` is not an option's name. The alias is an inverted
    // one: giving it turns FullScreen off.
    ConfigOptions::sCommandLineOptions.AddAlias("windowed", "FullScreen", true);
    for (const Case& test : kCases)
    {
        // Every case runs through the same checks, so a failure needs the switch to tell which one
        // it was.
        SCOPED_TRACE(test.mArgument);
        // Also drops what the previous case recorded from its switch, which would otherwise decide
        // this case's text.
        ConfigOptions::RestoreAllDefaults();
        if (test.mFileValue != nullptr)
        {
            ASSERT_TRUE(ConfigOptions::SetFromString(test.mName, test.mFileValue));
        }
        const ConfigOption& option = *ConfigOptions::FindOption(test.mName);
        // Taken after the file value and before the switch. If the switch then changed nothing,
        // the missing or unchanged line below would prove nothing.
        const std::string before = ConfigOptions::ToString(option);
        ConfigOptions::sCommandLineArguments = {test.mArgument};
        ConfigOptions::ApplyCommandLine();
        ASSERT_NE(ConfigOptions::ToString(option), before) << "the switch is in force";
        if (test.mPlayerValue != nullptr)
        {
            // Has to come after ApplyCommandLine: a change made earlier would count as the value
            // that the switch replaced.
            ASSERT_TRUE(ConfigOptions::SetFromString(test.mName, test.mPlayerValue));
        }
        const std::string text = ConfigOptions::BuildSettingsText(test.mFile);
        if (test.mWritten == nullptr)
        {
            // Looks for the bare name, so a line with any value fails the case, not just one with
            // the switch's value.
            EXPECT_EQ(text.find(test.mName), std::string::npos) << text;
        }
        else
        {
            EXPECT_NE(text.find(std::string("\n  ") + test.mWritten + "\n"), std::string::npos) << text;
        }
    }
    // The aliases and the derived path outlive this test too, and a later ApplyCommandLine would
    // use them.
    ConfigOptions::sCommandLineOptions.Clear();
    ConfigOptions::DevSavePathStr.clear();
}

// Once the player moved an option off the command line's value, a write takes the player's choice,
// also when it is the command line's value again. The record lasts until the next reset, however
// often the command line is applied meanwhile, and every load records afresh.
TEST_F(ConfigOptionsApplyTest, AChangeAfterTheSwitchIsThePlayersUntilTheNextReset)
{
    const auto written = [] { return ConfigOptions::BuildSettingsText(ConfigOptions::SettingsFile::Global); };
    ConfigOptions::RestoreAllDefaults();
    ConfigOptions::MasterVolume = 0.25f;
    ConfigOptions::sCommandLineArguments = {"-MasterVolume=0.75"};
    ConfigOptions::ApplyCommandLine();
    // Applied twice on purpose. By now the option holds 0.75, and recording that as the replaced
    // value would lose the 0.25 expected next.
    ConfigOptions::ApplyCommandLine();
    EXPECT_EQ(written(), "{\n  MasterVolume = 0.250000\n}\n");

    ConfigOptions::MasterVolume = 0.5f;
    EXPECT_EQ(written(), "{\n  MasterVolume = 0.500000\n}\n");
    // Equal to the switch's value again. A plain comparison with the switch would give 0.25 here,
    // so the move to 0.5 has to be remembered.
    ConfigOptions::MasterVolume = 0.75f;
    EXPECT_EQ(written(), "{\n  MasterVolume = 0.750000\n}\n");

    ConfigOptions::RestoreAllDefaults();
    // The switch is still stored, but it has not been applied since the reset, so 0.75 is an
    // ordinary value and is written.
    ConfigOptions::MasterVolume = 0.75f;
    EXPECT_EQ(written(), "{\n  MasterVolume = 0.750000\n}\n") << "nothing is recorded after a reset";
    ConfigOptions::MasterVolume = 0.125f;
    // Records anew: the replaced value is now 0.125, not the 0.25 of the first round.
    ConfigOptions::ApplyCommandLine();
    EXPECT_EQ(written(), "{\n  MasterVolume = 0.125000\n}\n");
}

TEST_F(ConfigOptionsApplyTest, ApplyChangesTheLanguageOnlyWhenItDiffers)
{
    std::vector<std::string> calls;
    // Collects the audio calls by name. Each Apply below must make exactly one, ApplyVolumes,
    // whether the language changes or not.
    AudioManager::sCallRecorder = [&calls](const std::string& call) { calls.push_back(call); };
    // The fonts show which language they were loaded for through the file each font chose.
    test::TempDir game;
    // One font with a file for German and another for every other language, so the chosen file
    // tells which language was in force at loading.
    game.Write("Fonts.sjson", "MonospaceTypewriterBold = { FontSize = 14 Font = { de = \"de/Debug\" default = "
                              "\"en/Debug\" } }\n");
    test::FixtureFonts fonts(game.Path());
    // Empty as long as no font has chosen a file, which is how the first two rounds show that
    // nothing was reloaded.
    auto loadedFile = [] { return GAME.mFonts.empty() ? std::string() : GAME.mFonts[0].mFontFile.c_str(); };
    // Without a renderer the sprite fonts do not load: that is reported, and the fonts stay declared.
    test::AssertRecorder reports;
    Language::SetLanguage("en");
    ConfigOptions::ZPassCullRadius = 12.5f;

    // With no language chosen, Apply stays with English and leaves the fonts alone, but still
    // passes on the volumes and the cull radius.
    ConfigOptions::Language.clear();
    ConfigOptions::Apply();
    EXPECT_EQ(Language::sCurrent.mCode, Language::kEnglish);
    EXPECT_EQ(RenderMesh::sZPassCullRadius, 12.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"ApplyVolumes"});
    EXPECT_EQ(loadedFile(), "");

    calls.clear();
    ConfigOptions::Language = "en";
    ConfigOptions::Apply();
    EXPECT_EQ(calls, std::vector<std::string>{"ApplyVolumes"});
    EXPECT_EQ(loadedFile(), "");

    calls.clear();
    // Differs from the current language, so this is the one round that switches it and loads the
    // fonts again.
    ConfigOptions::Language = "de";
    ConfigOptions::Apply();
    EXPECT_EQ(Language::sCurrent.mCode, Language::kGerman);
    EXPECT_EQ(calls, std::vector<std::string>{"ApplyVolumes"});
    EXPECT_EQ(loadedFile(), "de/Debug");
    EXPECT_TRUE(Fonts::IsInitialized());
    // The current language is kept apart from the options, so it is put back for the tests that
    // follow.
    Language::SetLanguage("en");
}

TEST_F(ConfigOptionsApplyTest, InitializeRegistersTheOptionKeys)
{
    ClearActions();
    ConfigOptions::Initialize();
    ASSERT_TRUE(ConfigOptions::DebugKeysEnabled);
    test::InputSystemScope inputSystem;
    InputHandler input(0);
    // The empty frame lets go of all keys, so that the second frame counts as a new press even
    // when the call before used the same ones. The result tells whether an action fired.
    auto press = [&input](std::initializer_list<KeyCode> keys) {
        test::InputFrame({});
        test::InputFrame(keys);
        return Debug::HandleInput(input, 0.016f);
    };

    LogCapture capture;
    ConfigOptions::UnsafeDebugKeysEnabled = false;
    EXPECT_TRUE(press({LeftControl, KeyF}));  // safe: fires without the unsafe option
    EXPECT_TRUE(ConfigOptions::PerfDash);
    EXPECT_TRUE(capture.Contains("ConfigOptions.PerfDash = true"));
    const std::vector<std::string> chosen = ConfigOptions::GetPlayerChoices();
    EXPECT_NE(std::find(chosen.begin(), chosen.end(), "PerfDash"), chosen.end()) << "the game's reset keeps it";
    // The same keys as a few lines below: without the unsafe option the press is refused and the
    // flag stays as it was.
    EXPECT_FALSE(press({LeftControl, LeftShift, KeyZ}));
    EXPECT_TRUE(RenderCommands::sDoZPass);

    ConfigOptions::UnsafeDebugKeysEnabled = true;
    EXPECT_TRUE(press({LeftControl, LeftShift, KeyZ}));
    EXPECT_FALSE(RenderCommands::sDoZPass);
    EXPECT_TRUE(capture.Contains("RenderCommands.DoZPass = false"));
    // A renderer flag and not an option, so it is put back by hand.
    RenderCommands::sDoZPass = true;

    // Cleared first, so that a request seen afterwards can come only from the key.
    DrawManager::sEffectReloadRequested = false;
    EXPECT_TRUE(press({LeftControl, LeftShift, OemComma}));
    EXPECT_TRUE(DrawManager::sEffectReloadRequested);
    EXPECT_TRUE(capture.Contains("Effect reloading..."));

    sProfilerMask = 0;
    EXPECT_TRUE(press({LeftControl, LeftAlt, KeyP}));
    // From a mask of 0 the key turns on every bit except 2 and 16.
    EXPECT_EQ(sProfilerMask.load(), ~(2u | 16u));
    sProfilerMask = 0;
}

}  // namespace
}  // namespace vel
