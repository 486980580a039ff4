#pragma once
// The options menu's test fixture: a content folder with layouts in which every button is
// labelled, the world and the scripts' state started, the remembered category set and the screen
// opened on its first update; the screens on a manager the test owns.
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"

#include "Support/SaveFolder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vel
{

class MiscSettingsScreenTest : public ::testing::Test
{
protected:
    // Categories of the settings, as ConfigOptions::CurrentSettingsCategory names them.
    static constexpr int32_t kGameplay = 0x20;
    static constexpr int32_t kControls = 0x40;
    static constexpr int32_t kAudio = 0x400;
    static constexpr int32_t kLanguage = 0x800;
    static constexpr int32_t kCredits = 0x1000;
    static constexpr int32_t kLogging = 0x10000;

    // Every button labelled, so that it can be pressed; `itemsPerPage` rows per page.
    static std::string Layout(int32_t itemsPerPage)
    {
        std::string text = "MiscSettingsScreen = {\n    ItemsPerPage = " + std::to_string(itemsPerPage) + "\n";
        for (const char* name :
             {"GameplayOptionsButton", "ControlsOptionsButton", "InterfaceOptionsButton", "GraphicsOptionsButton",
              "AccessibilityOptionsButton", "AudioOptionsButton", "LanguageOptionsButton", "CreditsOptionsButton",
              "EditorOptionsButton", "PerformanceOptionsButton", "LoggingOptionsButton", "SavesOptionsButton",
              "CheatsOptionsButton", "OverlayOptionsButton", "DebugOptionsButton", "DefaultsButton", "CancelButton"})
            text += std::string("    ") + name + " = { DisplayNameId = \"" + name + "\" }\n";
        return text + "}\n";
    }

    void SetUp() override
    {
        ConfigOptions::TextDebugShowIds = true;
        ProfileManager::sCurrentProfileName = "Profile1";
        Controls::Initialize();
        mSavedGame = FileSystem::GetResourceDirectory(kResourceGame);
        FileSystem::SetResourceDirectory(kResourceGame, mContent.Path());
        mContent.Write("GUI/MenuScreen.sjson", "MenuScreen = {}\n");
        mContent.Write("GUI/MiscSettingsScreen.sjson", Layout(10));
        mContent.Write("GUI/MessageDialog.sjson", "MessageDialog = {}\n");
        mContent.Write("GUI/KeyMappingScreen.sjson", "KeyMappingScreen = { ItemsPerPage = 10 }\n");
        World::Init();
        ScriptManager::LuaInterface.Reset();
    }
    void TearDown() override
    {
        mScreens.reset();
        ScriptManager::LuaInterface.Close();
        World::Exit();
        Controls::Shutdown();
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGame);
        ProfileManager::sCurrentProfileName.clear();
        test::RestoreEveryOptionDefault();
    }
    MiscSettingsScreen* Open(int32_t category)
    {
        ConfigOptions::CurrentSettingsCategory = category;
        auto* screen = VEL_NEW(MiscSettingsScreen, mScreens.get(), nullptr, "Profile1");
        mScreens->PushScreen(screen);
        screen->Update(0.0f, nullptr);
        return screen;
    }
    static void Press(GUIComponentButton* button) { button->Press(button->GetPosition()); }
    static bool Leaving(GameScreen* screen)
    {
        return screen->IsExiting() || screen->GetScreenState() == ScreenState::Hidden;
    }
    // The names of the stacked screens that are not leaving, bottom first.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        for (GameScreen* screen : mScreens->GetScreens())
            if (!Leaving(screen))
                names.emplace_back(screen->GetName());
        return names;
    }

    test::SaveFolder mSaves;
    test::TempDir mContent;
    std::string mSavedGame;
    std::unique_ptr<ScreenManager> mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
};

}  // namespace vel
