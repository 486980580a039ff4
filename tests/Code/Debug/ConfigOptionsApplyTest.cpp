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
        if (const char* name = std::getenv("USERNAME"))
            mUserName = name;
    }

    void TearDown() override
    {
        ClearActions();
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
        for (DebugActionRegistry* registry :
             {&Debug::sKeyActions, &Debug::sMouseActions, &Debug::sEditorKeyActions, &Debug::sEditorMouseActions})
            registry->clear();
    }

    test::RegisteredDefaults mDefaults;
    std::optional<std::string> mUserName;
};

TEST_F(ConfigOptionsApplyTest, ResetsInstallTheDeveloperDefaults)
{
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
    ConfigOptions::DebugKeysEnabled = false;
    EXPECT_EQ(ConfigOptions::BuildSettingsText(ConfigOptions::SettingsFile::Debug),
              "{\n  DebugKeysEnabled = false\n}\n");
}

TEST_F(ConfigOptionsApplyTest, TheUserNameComesFromTheSystem)
{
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
    ConfigOptions::DevSavePath = "from the debug file";
    ConfigOptions::ApplyCommandLine();
    EXPECT_TRUE(ConfigOptions::EasyMode);
    EXPECT_EQ(ConfigOptions::DevSavePath, "/tmp/dev saves");
    EXPECT_EQ(sAutoPlaySaveQueueFolder, ConfigOptions::AutoPlaySaveQueueFolderStr);

    ConfigOptions::sCommandLineArguments.clear();
    ConfigOptions::DevSavePathStr.clear();
    ConfigOptions::AutoPlaySaveQueueFolderStr.clear();
    ConfigOptions::DevSavePath = "from the debug file";
    ConfigOptions::EasyMode = false;
    ConfigOptions::ApplyCommandLine();
    EXPECT_FALSE(ConfigOptions::EasyMode);
    EXPECT_EQ(ConfigOptions::DevSavePath, "from the debug file");
}

TEST_F(ConfigOptionsApplyTest, ApplyChangesTheLanguageOnlyWhenItDiffers)
{
    std::vector<std::string> calls;
    AudioManager::sCallRecorder = [&calls](const std::string& call) { calls.push_back(call); };
    // The fonts show which language they were loaded for through the file each font chose.
    test::TempDir game;
    game.Write("Fonts.sjson", "MonospaceTypewriterBold = { FontSize = 14 Font = { de = \"de/Debug\" default = "
                              "\"en/Debug\" } }\n");
    test::FixtureFonts fonts(game.Path());
    auto loadedFile = [] { return GAME.mFonts.empty() ? std::string() : GAME.mFonts[0].mFontFile.c_str(); };
    // Without a renderer the sprite fonts do not load: that is reported, and the fonts stay declared.
    test::AssertRecorder reports;
    Language::SetLanguage("en");
    ConfigOptions::ZPassCullRadius = 12.5f;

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
    ConfigOptions::Language = "de";
    ConfigOptions::Apply();
    EXPECT_EQ(Language::sCurrent.mCode, Language::kGerman);
    EXPECT_EQ(calls, std::vector<std::string>{"ApplyVolumes"});
    EXPECT_EQ(loadedFile(), "de/Debug");
    EXPECT_TRUE(Fonts::IsInitialized());
    Language::SetLanguage("en");
}

TEST_F(ConfigOptionsApplyTest, InitializeRegistersTheOptionKeys)
{
    ClearActions();
    ConfigOptions::Initialize();
    ASSERT_TRUE(ConfigOptions::DebugKeysEnabled);
    test::InputSystemScope inputSystem;
    InputHandler input(0);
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
    EXPECT_FALSE(press({LeftControl, LeftShift, KeyZ}));
    EXPECT_TRUE(RenderCommands::sDoZPass);

    ConfigOptions::UnsafeDebugKeysEnabled = true;
    EXPECT_TRUE(press({LeftControl, LeftShift, KeyZ}));
    EXPECT_FALSE(RenderCommands::sDoZPass);
    EXPECT_TRUE(capture.Contains("RenderCommands.DoZPass = false"));
    RenderCommands::sDoZPass = true;

    DrawManager::sEffectReloadRequested = false;
    EXPECT_TRUE(press({LeftControl, LeftShift, OemComma}));
    EXPECT_TRUE(DrawManager::sEffectReloadRequested);
    EXPECT_TRUE(capture.Contains("Effect reloading..."));

    sProfilerMask = 0;
    EXPECT_TRUE(press({LeftControl, LeftAlt, KeyP}));
    EXPECT_EQ(sProfilerMask.load(), ~(2u | 16u));
    sProfilerMask = 0;
}

}  // namespace
}  // namespace vel
