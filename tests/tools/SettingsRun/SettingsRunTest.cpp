// The SettingsRun tool, started as a program over the demo content: the pause screen over the
// courtyard, its exit hint and confirmation, and the settings screen it opens.
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class SettingsRunTest : public testing::Test
{
protected:
    test::ToolRun Run(const std::string& script) const
    {
        mFolder.Write("script.txt", script);
        return test::RunTool("SettingsRun",
                             {test::DataPath("../../Content"), "Courtyard01", "--script", mFolder.File("script.txt"),
                              "--option", "TextDebugShowIds=true", "--option", "ValidCheckpoint=true"},
                             test::ToolErrors::Discard);
    }
    // The index of the first line at or after `from` that starts with `prefix`; npos without one.
    static size_t Find(const test::ToolRun& run, const std::string& prefix, size_t from = 0)
    {
        for (size_t i = from; i < run.mLines.size(); ++i)
            if (run.mLines[i].rfind(prefix, 0) == 0)
                return i;
        return std::string::npos;
    }

    // The lines at or after `from` that start with one of `prefixes`, in order.
    static std::vector<std::string> Lines(const test::ToolRun& run, const std::vector<std::string>& prefixes,
                                          size_t from = 0)
    {
        std::vector<std::string> lines;
        for (size_t i = from; i < run.mLines.size(); ++i)
            for (const std::string& prefix : prefixes)
                if (run.mLines[i].rfind(prefix, 0) == 0)
                {
                    lines.push_back(run.mLines[i]);
                    break;
                }
        return lines;
    }

    test::TempDir mFolder;
};

TEST_F(SettingsRunTest, ThePauseScreenStopsTheWorldAndItsExitLeavesForTheMainMenu)
{
    const test::ToolRun run = Run("pause\n"
                                  "step 20\n"
                                  "dump\n"
                                  "select mExitButton\n"
                                  "minutes 120\n"
                                  "step 1\n"
                                  "dump\n"
                                  "minutes 0\n"
                                  "press mExitButton\n"
                                  "press mConfirmButton\n"
                                  "step 5\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t pushed = Find(run, "push PauseScreen 0x100003");
    ASSERT_NE(pushed, std::string::npos) << run.mOutput;
    const size_t stopped = Find(run, "world frames ", pushed);
    ASSERT_NE(stopped, std::string::npos) << run.mOutput;
    EXPECT_NE(run.mLines[stopped].find(" running 0 "), std::string::npos) << run.mLines[stopped];
    const size_t hint = Find(run, "comp mLastSaveTimeHint ", stopped);
    ASSERT_NE(hint, std::string::npos) << run.mOutput;
    EXPECT_NE(run.mLines[hint].find("«PauseScreen_ValidCheckpoint2PauseScreen_ExitConfirm_LastSavePluralHours»"),
              std::string::npos)
        << run.mLines[hint];
    const size_t dialog = Find(run, "dialog PauseScreen_ExitConfirm_ValidCheckpoint_Recent", hint);
    ASSERT_NE(dialog, std::string::npos) << run.mOutput;
    const size_t cleared = Find(run, "world-clear", dialog);
    ASSERT_NE(cleared, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "push MainMenuScreen 0x20003", dialog), std::string::npos) << run.mOutput;
}

TEST_F(SettingsRunTest, SettingsOpenOverThePauseAndClosingThemRefreshesTheScripts)
{
    const test::ToolRun run = Run("pause\n"
                                  "step 20\n"
                                  "press mSettingsButton\n"
                                  "step 20\n"
                                  "dump\n"
                                  "press mCancelButton\n"
                                  "step 20\n"
                                  "control Cancel\n"
                                  "step 40\n"
                                  "dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t settings = Find(run, "push MiscSettingsScreen 0x80040b");
    ASSERT_NE(settings, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "category 1024 rows 15 first 0 visible 10", settings), std::string::npos) << run.mOutput;
    const size_t refreshed = Find(run, "call UpdateConfigOptionCache", settings);
    ASSERT_NE(refreshed, std::string::npos) << run.mOutput;
    const size_t closed = Find(run, "pop MiscSettingsScreen", settings);
    ASSERT_NE(closed, std::string::npos) << run.mOutput;
    const size_t resumed = Find(run, "pop PauseScreen", closed);
    ASSERT_NE(resumed, std::string::npos) << run.mOutput;
    const size_t world = Find(run, "world frames ", resumed);
    ASSERT_NE(world, std::string::npos) << run.mOutput;
    EXPECT_NE(run.mLines[world].find(" running 1 "), std::string::npos) << run.mLines[world];
}

// Both ways out of a run: giving up writes the checkpoint marker off and saves the profile without
// the spinner before the sound is reset; exiting saves with the spinner. Either then clears the
// world under the main menu.
TEST_F(SettingsRunTest, GivingUpAndExitingSaveTheProfileBeforeTheWorldIsCleared)
{
    struct Case
    {
        const char* mButton;
        std::vector<std::string> mExpected;
    };
    const Case cases[] = {
        {"mGiveUpButton",
         {"valid-checkpoint Profile1 0", "save-profile Profile1 spinner 0 async 1", "reset-audio",
          "push MainMenuScreen 0x20003", "world-clear", "saved ValidCheckpoint false"}},
        {"mExitButton",
         // The marker option stays on, its default, which the settings file leaves out.
         {"reset-audio", "save-profile Profile1 spinner 1 async 1", "push MainMenuScreen 0x20003", "world-clear",
          "saved ValidCheckpoint none"}},
    };
    for (const Case& exit : cases)
    {
        const test::ToolRun run = Run(std::string("pause\n"
                                                  "step 20\n"
                                                  "minutes 0\n"
                                                  "press ") +
                                      exit.mButton +
                                      "\n"
                                      "press mConfirmButton\n"
                                      "saved ValidCheckpoint\n");
        ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
        const size_t dialog = Find(run, "dialog ");
        ASSERT_NE(dialog, std::string::npos) << run.mOutput;
        // The order up to the clear (the main menu saves again once it opens), then the saved file.
        std::vector<std::string> lines = Lines(
            run, {"valid-checkpoint ", "save-profile ", "reset-audio", "push MainMenuScreen", "world-clear"}, dialog);
        const auto cleared = std::find(lines.begin(), lines.end(), "world-clear");
        lines.erase(cleared == lines.end() ? cleared : cleared + 1, lines.end());
        const size_t saved = Find(run, "saved ", dialog);
        ASSERT_NE(saved, std::string::npos) << run.mOutput;
        lines.push_back(run.mLines[saved]);
        EXPECT_EQ(lines, exit.mExpected) << exit.mButton << "\n" << run.mOutput;
    }
}

// Closing the settings applies the options, refreshes the scripts and saves the profile every time,
// and the settings file then holds what was changed; analytics follow only a change of the option
// from its value at the opening.
TEST_F(SettingsRunTest, ClosingTheSettingsSavesThemAndAnalyticsFollowOnlyAChange)
{
    const char* const open = "press mSettingsButton\nstep 20\n";
    const char* const close = "press mCancelButton\nstep 20\n";
    const test::ToolRun run = Run(std::string("option UseAnalytics=true\n"
                                              "pause\n"
                                              "step 20\n") +
                                  open +
                                  "option UseAnalytics=false\n"
                                  "option UseAnalytics=true\n"
                                  "option CurrentSettingsCategory=32\n" +
                                  close + "saved CurrentSettingsCategory\n" + open + "option UseAnalytics=false\n" +
                                  close + open + "option UseAnalytics=true\n" + close);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> closing = {"call UpdateConfigOptionCache", "apply-options"};
    std::vector<std::string> expected;
    for (const char* analytics : {"", "analytics end", "analytics start"})
    {
        expected.insert(expected.end(), closing.begin(), closing.end());
        if (analytics[0] != '\0')
            expected.push_back(analytics);
        expected.push_back("save-profile Profile1 spinner 1 async 1");
        if (expected.size() == 3)
            expected.push_back("saved CurrentSettingsCategory 32");
    }
    EXPECT_EQ(Lines(run, {"call ", "apply-options", "analytics ", "save-profile ", "saved "}), expected) << run.mOutput;
}

// The pad's Start resumes the game from the pause screen, the rumble test buttons' controls ask the
// player for their rumble, and a takeover line plays as the pause opens.
TEST_F(SettingsRunTest, ThePadResumesTheRumbleButtonsRumbleAndATakeoverPlaysItsLine)
{
    const test::ToolRun run = Run("pause\n"
                                  "step 20\n"
                                  "press mSettingsButton\n"
                                  "step 20\n"
                                  "category 32\n"
                                  "step 2\n"
                                  "control MenuLeft\n"
                                  "control MenuRight\n"
                                  "press mCancelButton\n"
                                  "step 20\n"
                                  "pad Start\n"
                                  "step 40\n"
                                  "dump\n"
                                  "lua SessionMapState = SessionMapState or {}\n"
                                  "lua SessionMapState.PauseMenuTakeoverCue = '/VO/Storyteller_0001'\n"
                                  "pause\n"
                                  "step 2\n"
                                  "dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> rumbles = {"rumble 0.35 0.35 0.3", "rumble 0.7 0.7 0.3"};
    EXPECT_EQ(Lines(run, {"rumble "}), rumbles) << run.mOutput;
    const size_t resumed = Find(run, "pop PauseScreen");
    ASSERT_NE(resumed, std::string::npos) << run.mOutput;
    const size_t world = Find(run, "world frames ", resumed);
    ASSERT_NE(world, std::string::npos) << run.mOutput;
    EXPECT_NE(run.mLines[world].find(" running 1 "), std::string::npos) << run.mLines[world];
    const size_t line = Find(run, "sound /VO/Storyteller_0001", world);
    ASSERT_NE(line, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "push PauseScreen 0x100003", line), std::string::npos) << run.mOutput;
    const size_t resume = Find(run, "comp mResumeGameButton ", line);
    ASSERT_NE(resume, std::string::npos) << run.mOutput;
    EXPECT_EQ(run.mLines[resume].rfind("comp mResumeGameButton enabled 0 ", 0), 0u) << run.mLines[resume];
    EXPECT_NE(Find(run, "subtitles-on-top 1", resume), std::string::npos) << run.mOutput;
}

// A takeover's line runs to its end as in the game: the finished cue starts the countdown, which
// ends with its sound, gives the resume button back and fades the front away.
TEST_F(SettingsRunTest, ATakeoverEndsWithItsSoundOnceItsLineFinished)
{
    const test::ToolRun run = Run("lua SessionMapState = SessionMapState or {}\n"
                                  "lua SessionMapState.PauseMenuTakeoverCue = '/VO/Storyteller_0001'\n"
                                  "pause\n"
                                  "step 2\n"
                                  "dump\n"
                                  "wait 10\n"
                                  "dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t line = Find(run, "sound /VO/Storyteller_0001");
    ASSERT_NE(line, std::string::npos) << run.mOutput;
    const size_t front = Find(run, "comp mFront ", line);
    ASSERT_NE(front, std::string::npos) << run.mOutput;
    EXPECT_NE(run.mLines[front].find(" target 1.000 "), std::string::npos) << run.mLines[front];
    const size_t ended = Find(run, "sound /SFX/TimeSlowEnd", front);
    ASSERT_NE(ended, std::string::npos) << run.mOutput;
    const size_t after = Find(run, "comp mFront ", ended);
    ASSERT_NE(after, std::string::npos) << run.mOutput;
    EXPECT_NE(run.mLines[after].find(" target 0.000 "), std::string::npos) << run.mLines[after];
    const size_t resume = Find(run, "comp mResumeGameButton ", ended);
    ASSERT_NE(resume, std::string::npos) << run.mOutput;
    EXPECT_EQ(run.mLines[resume].rfind("comp mResumeGameButton enabled 1 ", 0), 0u) << run.mLines[resume];
}

// The main menu's Play lists the local profiles through the invisible download dialog, which is
// never heard either: the one sound before the profile screen is that screen's own opening.
TEST_F(SettingsRunTest, TheMainMenusPlayReachesTheProfilesThroughASilentDialog)
{
    // The listing runs on the save worker, so how many updates it takes is not fixed: the script
    // steps until the profile screen is up.
    mFolder.Write("script.txt", "step 2\nmainmenu\nstep 5\npress mPlayGameButton\nuntil RemoteProfileScreen\n");
    const test::ToolRun run = test::RunTool(
        "SettingsRun",
        {test::DataPath("../../Content"), "--script", mFolder.File("script.txt"), "--option", "TextDebugShowIds=true"},
        test::ToolErrors::Discard);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t dialog = Find(run, "push CloudSaveDownloadDialog 0x40003");
    ASSERT_NE(dialog, std::string::npos) << run.mOutput;
    const size_t profiles = Find(run, "push RemoteProfileScreen 0x20000b", dialog);
    ASSERT_NE(profiles, std::string::npos) << run.mOutput;
    std::vector<std::string> between;
    for (size_t i = dialog + 1; i < profiles; ++i)
        if (run.mLines[i].rfind("ASSERT ", 0) != 0)
            between.push_back(run.mLines[i]);
    const std::vector<std::string> expected = {"dialog LoadingProfiles", "sound /GUI/Click",
                                               "pop CloudSaveDownloadDialog"};
    EXPECT_EQ(between, expected) << run.mOutput;
}

// The rows of a category follow the registry's order and pick their kind from the option's type
// and range; their handlers write the option, and a toggle that changes what another row means
// refreshes the rest.
TEST_F(SettingsRunTest, TheRowsOfACategoryEditTheirOptions)
{
    const test::ToolRun run = Run("pause\n"
                                  "step 20\n"
                                  "press mSettingsButton\n"
                                  "step 20\n"
                                  "category 1024\n"
                                  "dump\n"
                                  "row-change MasterVolume 0.5\n"
                                  "row-change AudioMaxVirtualVoices 40\n"
                                  "category 32\n"
                                  "dump\n"
                                  "row-change DeadZone 0.5\n"
                                  "category 256\n"
                                  "row-press FullScreen\n"
                                  "row-press Resolution\n"
                                  "step 5\n"
                                  "dump\n"
                                  "category 128\n"
                                  "row-change ControlsStyle 3\n"
                                  "category 512\n"
                                  "dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    std::vector<std::string> rows;
    for (const std::string& line : run.mLines)
        if (line.rfind("row ", 0) == 0 || line.rfind("option ", 0) == 0 || line.rfind("category ", 0) == 0)
            rows.push_back(line);
    const auto has = [&](const std::string& text) {
        return std::find_if(rows.begin(), rows.end(),
                            [&](const std::string& line) { return line.rfind(text, 0) == 0; }) != rows.end();
    };
    const char* const audio[] = {"MasterVolume",
                                 "MusicVolume",
                                 "AmbienceVolume",
                                 "FxVolume",
                                 "DialogueVolume",
                                 "DisableAudio",
                                 "AllowPlaySpeech",
                                 "AmbienceDistanceMax",
                                 "AudioMaxVirtualVoices",
                                 "AudioMaxAudibleVoices",
                                 "ForceVoiceBankStreaming",
                                 "AllowVoiceBankStreaming",
                                 "SfxFrameCap",
                                 "LoadAllAudio",
                                 "LoadAllVoice"};
    for (size_t i = 0; i < std::size(audio); ++i)
    {
        const std::string style = i < 5 ? " slider OptionSlider " : "";
        EXPECT_TRUE(has("row " + std::to_string(i) + " " + audio[i] + style)) << audio[i] << "\n" << run.mOutput;
    }
    const char* const expected[] = {
        "row 8 AudioMaxVirtualVoices numbox OptionNumBoxDebug step 2 ",
        "row 5 DisableAudio toggle OptionToggleButtonDebug ",
        "option MasterVolume 0.5",
        "option AudioMaxVirtualVoices 40",
        "category 32 rows 13 ",
        "row 5 GeneralRumbleMultiplier numbox OptionNumBox step 0.01 value «100%»",
        "row 6 DeadZone slider OptionSlider ",
        "row 7 ReticleMoveSpeed numbox OptionNumBox step 10 ",
        "option DeadZone 0.45",
        "option FullScreen true",
        "row 1 NoBorder toggle OptionToggleButton step 0 value «NoBorder» enabled 0 colour 80808080 picture off",
        "row 3 GraphicsQualityPreset numbox OptionNumBox step 1 ",
        "row 6 Resolution dropdown OptionDropdown step 0 value «1920 x 1080» enabled 1 ",
        "row 7 DisplayIndex numbox OptionNumBox step 1 value «Display 1» enabled 0 ",
        "option ControlsStyle ControlsStyle_TypeB",
        "category 512 rows 6 ",
    };
    for (const char* line : expected)
        EXPECT_TRUE(has(line)) << line << "\n" << run.mOutput;
    // A toggle is labelled with its option's name alone; its picture shows the state.
    const auto fullScreen = std::find_if(rows.begin(), rows.end(), [](const std::string& line) {
        return line.rfind("row 0 FullScreen toggle OptionToggleButton step 0 value «FullScreen» enabled 1 ", 0) == 0;
    });
    ASSERT_NE(fullScreen, rows.end()) << run.mOutput;
    EXPECT_EQ(fullScreen->substr(fullScreen->size() - 11), " picture on") << *fullScreen;
    // The display size stays as it is under a running map: its row opens nothing.
    EXPECT_EQ(Find(run, "push ResolutionScreen"), std::string::npos) << run.mOutput;
    const auto accessibility = std::find_if(
        rows.begin(), rows.end(), [](const std::string& line) { return line.rfind("category 512 ", 0) == 0; });
    ASSERT_EQ(rows.end() - accessibility, 7) << run.mOutput;
    for (auto row = accessibility + 1; row != rows.end(); ++row)
        EXPECT_NE(row->find(" toggle OptionToggleButton "), std::string::npos) << *row;
}

// A toggle sounds its new state: the off sound as it turns off, the on sound as it turns on.
TEST_F(SettingsRunTest, ATogglePlaysTheSoundOfItsNewState)
{
    const test::ToolRun run = Run("pause\n"
                                  "step 20\n"
                                  "press mSettingsButton\n"
                                  "step 20\n"
                                  "category 32\n"
                                  "step 2\n"
                                  "row-press Rumble\n"
                                  "row-press Rumble\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> expected = {"sound /GUI/ToggleOff", "option Rumble false", "sound /GUI/ToggleOn",
                                               "option Rumble true"};
    EXPECT_EQ(Lines(run, {"sound /GUI/Toggle", "option Rumble "}), expected) << run.mOutput;
}

// The language screen beside the settings: a switch refreshes every open menu screen, calls the
// scripts' hook once and re-reads the buttons' names in the new language, where each language is
// named by its own name, so a player finds his own whatever the current one; pressing the current
// language again changes nothing, and without the hook the switch still completes.
TEST_F(SettingsRunTest, ALanguageSwitchRefreshesEveryOpenScreenAndTellsTheScriptsOnce)
{
    const test::ToolRun run = Run("option TextDebugShowIds=false\n"
                                  "pause\n"
                                  "step 20\n"
                                  "press mSettingsButton\n"
                                  "step 20\n"
                                  "category 2048\n"
                                  "step 5\n"
                                  "dump\n"
                                  "language de\n"
                                  "dump\n"
                                  "language de\n"
                                  "lua OnLanguageChanged = nil\n"
                                  "language en\n"
                                  "dump\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    ASSERT_NE(Find(run, "push LanguageScreen 0x100b"), std::string::npos) << run.mOutput;
    // Each switch's lines, up to the next dump.
    std::vector<std::vector<std::string>> switches;
    std::vector<std::vector<std::string>> names;
    for (const std::string& line : run.mLines)
    {
        if (line.rfind("screen LanguageScreen ", 0) == 0)
        {
            names.emplace_back();
            switches.emplace_back();
        }
        else if (!names.empty() && line.rfind("comp mLanguageButton ", 0) == 0)
            names.back().push_back(line.substr(line.find("text ")));
        else if (!switches.empty() && (line.rfind("refresh-texts ", 0) == 0 || line.rfind("call ", 0) == 0 ||
                                       line.rfind("language ", 0) == 0))
            switches.back().push_back(line);
    }
    ASSERT_EQ(names.size(), 3u) << run.mOutput;
    for (const std::vector<std::string>& shown : names)
        ASSERT_EQ(shown.size(), 15u) << run.mOutput;
    for (const std::vector<std::string>& shown : names)
    {
        EXPECT_EQ(shown[0], "text «English»");
        EXPECT_EQ(shown[1], "text «Deutsch»");
        EXPECT_EQ(shown[2], "text «Ελληνικά»");
        EXPECT_EQ(shown[6], "text «日本語»");
        EXPECT_EQ(shown[10], "text «Русский»");
        EXPECT_EQ(shown[13], "text «简体中文»");
    }
    const std::vector<std::string> toGerman = {"refresh-texts InGameUI",           "refresh-texts PauseScreen",
                                               "refresh-texts MiscSettingsScreen", "refresh-texts LanguageScreen",
                                               "call OnLanguageChanged",           "language de"};
    EXPECT_EQ(switches[0], toGerman) << run.mOutput;
    // German again is no switch; English without the hook refreshes the screens and calls nothing.
    const std::vector<std::string> toEnglish = {"refresh-texts InGameUI", "refresh-texts PauseScreen",
                                                "refresh-texts MiscSettingsScreen", "refresh-texts LanguageScreen",
                                                "language en"};
    EXPECT_EQ(switches[1], toEnglish) << run.mOutput;
}

// The resolution row without a map: the list of the display's modes with the current one
// selected; the current mode changes nothing, another one is asked for at once and comes back
// unless confirmed within the countdown.
TEST_F(SettingsRunTest, APickedDisplayModeRevertsUnlessConfirmed)
{
    mFolder.Write("script.txt", "step 2\n"
                                "mainmenu\n"
                                "step 5\n"
                                "press mSettingsButton\n"
                                "step 20\n"
                                "category 256\n"
                                "row-press Resolution\n"
                                "step 20\n"
                                "dump\n"
                                "pick 1920 1080\n"
                                "step 2\n"
                                "pick 1280 720\n"
                                "step 2\n"
                                // The countdown counts whole milliseconds of each update.
                                "wait 16\n"
                                "pick 2560 1440\n"
                                "step 2\n"
                                "confirm\n"
                                "wait 16\n");
    const test::ToolRun run =
        test::RunTool("SettingsRun",
                      {test::DataPath("../../Content"), "--script", mFolder.File("script.txt"), "--option",
                       "TextDebugShowIds=true", "--monitor", "2560x1440:1280x720,1920x1080,2560x1440,800x600"},
                      test::ToolErrors::Discard);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t opened = Find(run, "push ResolutionScreen 0x40000b");
    ASSERT_NE(opened, std::string::npos) << run.mOutput;
    std::vector<std::string> modes;
    for (const std::string& line : run.mLines)
        if (line.rfind("mode ", 0) == 0)
            modes.push_back(line);
    // The mode below the smallest listed size is left out.
    const std::vector<std::string> listed = {"mode 1280 720 selected 0", "mode 1920 1080 selected 1",
                                             "mode 2560 1440 selected 0"};
    EXPECT_EQ(modes, listed) << run.mOutput;

    std::vector<std::string> changes;
    for (size_t i = opened; i < run.mLines.size(); ++i)
    {
        const std::string& line = run.mLines[i];
        if (line.rfind("resolution ", 0) == 0 || line.rfind("dialog ", 0) == 0 || line.rfind("pop ", 0) == 0)
            changes.push_back(line);
    }
    const std::vector<std::string> expected = {
        "dialog ConfirmResolution", "resolution 1280 720",  "resolution 1920 1080", "pop ExitConfirmDialog",
        "dialog ConfirmResolution", "resolution 2560 1440", "pop ExitConfirmDialog"};
    EXPECT_EQ(changes, expected) << run.mOutput;
}

// The display row with two displays: the display in use asks nothing; another one moves the game
// at once and asks, and without an answer the game goes back when the countdown ends.
TEST_F(SettingsRunTest, AnotherDisplayIsKeptOnlyWhenConfirmed)
{
    mFolder.Write("script.txt", "step 2\n"
                                "mainmenu\n"
                                "step 5\n"
                                "press mSettingsButton\n"
                                "step 20\n"
                                "category 256\n"
                                "row-change DisplayIndex 0\n"
                                "step 2\n"
                                "row-change DisplayIndex 1\n"
                                "step 2\n"
                                "wait 16\n"
                                "row-change DisplayIndex 1\n"
                                "step 2\n"
                                "confirm\n"
                                "wait 16\n"
                                "dump\n");
    const test::ToolRun run = test::RunTool("SettingsRun",
                                            {test::DataPath("../../Content"), "--script", mFolder.File("script.txt"),
                                             "--option", "TextDebugShowIds=true", "--monitor", "1920x1080:1920x1080",
                                             "--monitor", "2560x1440:1920x1080,2560x1440"},
                                            test::ToolErrors::Discard);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    std::vector<std::string> changes;
    for (const std::string& line : run.mLines)
        if (line.rfind("option DisplayIndex ", 0) == 0 || line == "display-change" || line.rfind("dialog ", 0) == 0 ||
            line == "pop ExitConfirmDialog")
            changes.push_back(line);
    const std::vector<std::string> expected = {
        "option DisplayIndex 0",    "option DisplayIndex 1", "dialog ConfirmResolution", "display-change",
        "option DisplayIndex 0",    "display-change",        "pop ExitConfirmDialog",    "option DisplayIndex 1",
        "dialog ConfirmResolution", "display-change",        "pop ExitConfirmDialog"};
    EXPECT_EQ(changes, expected) << run.mOutput;
    // The row names the displays (unnamed ones by number), between the arrows of long names.
    EXPECT_NE(Find(run, "row 7 DisplayIndex numbox OptionNumBox step 1 value «Display 2» enabled 1 "),
              std::string::npos)
        << run.mOutput;
}

// A volume slider plays its sample while it changes, and fades it when the cursor leaves. The
// demo's sample is a short click (30 ms): one that has ended by the next change is played again
// rather than resuming a channel that is gone, and one still playing at the next change (an update
// later, 17 ms) comes back up on its own channel rather than a second one.
TEST_F(SettingsRunTest, AVolumeSliderResumesItsPlayingSampleAndPlaysAnEndedOneAgain)
{
    const test::ToolRun run = Run("pause\n"
                                  "step 20\n"
                                  "press mSettingsButton\n"
                                  "step 20\n"
                                  "category 1024\n"
                                  "row-change MasterVolume 0.5\n"
                                  "row-leave MasterVolume\n"
                                  "step 30\n"
                                  "row-hover MasterVolume\n"
                                  "row-change MasterVolume 0.6\n"
                                  "step 1\n"
                                  "row-change MasterVolume 0.7\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> previews = Lines(run, {"preview "});
    ASSERT_EQ(previews.size(), 5u) << run.mOutput;
    int channels[5] = {};
    float volumes[5] = {};
    for (size_t i = 0; i < previews.size(); ++i)
        ASSERT_EQ(sscanf(previews[i].c_str(), "preview mMasterPreviewChannel %d volume %f", &channels[i], &volumes[i]),
                  2)
            << previews[i];
    ASSERT_NE(channels[0], 0) << "the first change plays the sample";
    // Changed and left in one step: still at full volume, the fade just begun; ended by the hover.
    EXPECT_EQ(channels[1], channels[0]);
    EXPECT_FLOAT_EQ(volumes[0], 1.0f);
    EXPECT_FLOAT_EQ(volumes[1], 1.0f);
    EXPECT_FLOAT_EQ(volumes[2], 0.0f);
    // The next change: a new channel at full volume.
    EXPECT_NE(channels[3], channels[0]);
    EXPECT_NE(channels[3], 0);
    EXPECT_FLOAT_EQ(volumes[3], 1.0f);
    // The change after it, the sample still playing: the same channel, heard at full volume (a
    // channel that is gone reads 0).
    EXPECT_EQ(channels[4], channels[3]) << run.mOutput;
    EXPECT_FLOAT_EQ(volumes[4], 1.0f) << run.mOutput;
}

// In the running game the pad changes a volume: D-pad Right from the category column onto Master
// volume, A edits it, Left held lowers it, B leaves the edit with the row still selected. The
// Graphics page's rows (toggles, number boxes stepping through texts, the slider, the dropdown,
// the display's number box) keep to their own lines: no row's area reaches into another's, and no
// number box or dropdown draws a frame behind its value.
TEST_F(SettingsRunTest, ThePadEditsAVolumeAndEveryRowKeepsToItsLine)
{
    std::string script = "pause\nstep 20\npress mSettingsButton\nstep 20\ncategory 1024\nstep 5\n"
                         "pad DPadRight\nstep 2\npad A\nstep 2\n";
    for (int i = 0; i < 30; ++i)
        script += "pad DPadLeft\n";
    script += "dump\npad B\nstep 2\ndump\ncategory 256\nstep 30\ndraw\ndump\n";
    const test::ToolRun run = Run(script);
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const std::vector<std::string> master = Lines(run, {"row 0 MasterVolume ", "row-area 0 MasterVolume "});
    ASSERT_EQ(master.size(), 4u) << run.mOutput;
    // Half a second of Left at half the range a second: a quarter off the full volume.
    EXPECT_NE(master[0].find(" value «75%» "), std::string::npos) << master[0];
    EXPECT_NE(master[1].find(" selected 1 edited 1"), std::string::npos) << master[1];
    EXPECT_NE(master[2].find(" value «75%» "), std::string::npos) << master[2];
    EXPECT_NE(master[3].find(" selected 1 edited 0"), std::string::npos) << master[3];

    const size_t graphics = Find(run, "category 256 ");
    ASSERT_NE(graphics, std::string::npos) << run.mOutput;
    const std::vector<std::string> areas = Lines(run, {"row-area "}, graphics);
    ASSERT_GE(areas.size(), 10u) << run.mOutput;
    struct Area
    {
        int mX, mY, mWidth, mHeight, mFrame;
    };
    std::vector<Area> shown;
    for (size_t i = 0; i < 10; ++i)
    {
        Area area{};
        char option[64] = {};
        ASSERT_EQ(sscanf(areas[i].c_str(), "row-area %*d %63s at %d %d %d %d frame %d", option, &area.mX, &area.mY,
                         &area.mWidth, &area.mHeight, &area.mFrame),
                  6)
            << areas[i];
        EXPECT_EQ(area.mFrame, 0) << areas[i];
        EXPECT_GT(area.mHeight, 0) << areas[i];
        shown.push_back(area);
    }
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i - 1].mY + shown[i - 1].mHeight, shown[i].mY) << areas[i - 1] << "\n" << areas[i];
}

// The Controls category opens the key mapping screen: a pressed row waits for a key (Escape is not
// one), a key binds alone, a click takes the button from the control that held it; leaving with
// that control unbound asks, going back keeps both screens, confirming closes them and writes the
// profile's controls file.
TEST_F(SettingsRunTest, TheKeyMappingScreenRebindsAndAsksBeforeLeavingUnbound)
{
    const test::ToolRun run = Run("mainmenu\n"
                                  "step 5\n"
                                  "press mSettingsButton\n"
                                  "step 10\n"
                                  "category 64\n"
                                  "step 10\n"
                                  "row-press Attack1\n"
                                  "key Escape\n"
                                  "key Z\n"
                                  "row-press Attack1\n"
                                  "mouse left\n"
                                  "control Cancel\n"
                                  "step 5\n"
                                  "cancel\n"
                                  "step 5\n"
                                  "control Cancel\n"
                                  "step 5\n"
                                  "confirm\n"
                                  "step 40\n");
    ASSERT_EQ(run.mExitCode, 0) << run.mOutput;
    const size_t pushed = Find(run, "push KeyMappingScreen 0xc0b");
    ASSERT_NE(pushed, std::string::npos) << run.mOutput;
    const size_t capture = Find(run, "capture Attack1", pushed);
    ASSERT_NE(capture, std::string::npos) << run.mOutput;
    EXPECT_EQ(Find(run, "binding Attack1 keys 81 mouse - pad B text «?»", capture), capture + 1) << run.mOutput;
    // Escape changed nothing: the capture ends with Z, bound alone.
    const size_t ended = Find(run, "capture -", capture);
    ASSERT_NE(ended, std::string::npos) << run.mOutput;
    EXPECT_EQ(Find(run, "binding Attack1 keys ", capture + 2), ended + 1) << run.mOutput;
    EXPECT_EQ(Find(run, "binding Attack1 keys 90 mouse - ", ended), ended + 1) << run.mOutput;

    const size_t again = Find(run, "capture Attack1", ended);
    ASSERT_NE(again, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "binding Attack1 keys - mouse 0 ", again), std::string::npos) << run.mOutput;
    const size_t lost = Find(run, "binding Attack2 keys - mouse - ", again);
    ASSERT_NE(lost, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "binding Attack2 keys - mouse - pad X text «»", lost), std::string::npos) << run.mOutput;

    const size_t asked = Find(run, "dialog KeyMappingScreen_UnmappedControl", lost);
    ASSERT_NE(asked, std::string::npos) << run.mOutput;
    const size_t askedAgain = Find(run, "dialog KeyMappingScreen_UnmappedControl", asked + 1);
    ASSERT_NE(askedAgain, std::string::npos) << "going back kept the screens\n" << run.mOutput;
    EXPECT_EQ(Find(run, "pop MiscSettingsScreen", asked), Find(run, "pop MiscSettingsScreen", askedAgain));
    EXPECT_EQ(Find(run, "pop KeyMappingScreen", asked), Find(run, "pop KeyMappingScreen", askedAgain));
    const size_t closed = Find(run, "pop KeyMappingScreen", askedAgain);
    ASSERT_NE(closed, std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "pop MiscSettingsScreen", askedAgain), std::string::npos) << run.mOutput;
    EXPECT_NE(Find(run, "controls-file Profile1.ctrls ", closed), std::string::npos) << run.mOutput;
}

}  // namespace
}  // namespace vel
