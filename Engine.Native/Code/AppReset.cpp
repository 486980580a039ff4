// The App's game reset, the pause around the outside bug reporter, and the cloud-save indicator.
#include "Code/App.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionFlags.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/PerfDash.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{
// How long a reset waits for the render thread to replay every recorded frame: the 63 polls 16 ms
// apart that a budget of 1000 ms lowered by 16 per poll allows.
constexpr uint32_t kResetWaitMs = 63 * 16;
constexpr const char* kRenderThreadHangText = "Possible hang in render thread, waiting for over 1 sec.";
constexpr float kSpinnerFadeOutSeconds = 0.5f;

// The save animation's name for each indicator state (1 to 3), without and with looping.
constexpr const char* kSpinnerAnimations[][2] = {
    {"CloudSaveSpinner", "CloudSaveSpinnerLoop"},
    {"CloudSaveSyncSuccess", "CloudSaveSyncSuccessPersist"},
    {"CloudSaveSpinnerFailed", "CloudSaveSpinnerFailedLoop"},
};
constexpr uint32_t kSpinnerStateCount = sizeof(kSpinnerAnimations) / sizeof(kSpinnerAnimations[0]);

// The options flagged to survive a reset, and those the player chose in the run (the settings files
// hold them only once they were written), come back after the profile reload, the choices no write
// has carried yet still waiting for one; a window size the profile does not hold keeps the current
// one, and a different one becomes a resolution change.
void ReloadProfileKeepingFlaggedOptions(App& app)
{
    ConfigOptions::NameValueList kept = ConfigOptions::CollectValues(kConfigOptionKeepOnReset);
    const ConfigOptions::NameValueList chosen = ConfigOptions::CollectValues(ConfigOptions::GetPlayerChoices());
    kept.insert(kept.end(), chosen.begin(), chosen.end());
    const std::vector<std::string> unwritten = ConfigOptions::TakeUnwrittenPlayerChoices();
    const int32_t width = ConfigOptions::X;
    const int32_t height = ConfigOptions::Y;
    ProfileManager::LoadDefaultProfile(ProfileManager::sCurrentProfileName);
    ConfigOptions::SetValues(kept);
    ConfigOptions::ReturnUnwrittenPlayerChoices(unwritten);
    if (ConfigOptions::X < 1)
        ConfigOptions::X = width;
    if (ConfigOptions::Y < 1)
        ConfigOptions::Y = height;
    if (ConfigOptions::X != width || ConfigOptions::Y != height)
        app.SetResolution(ConfigOptions::X, ConfigOptions::Y);
}
}  // namespace

void App::Reset(bool keepSavePaths)
{
    if (!RenderCommands::WaitUntilDrained(kResetWaitMs))
    {
        VEL_LOG(kLogError, "%s", kRenderThreadHangText);
        VEL_REPORT("timerMs >= 0.f", nullptr, "%s", kRenderThreadHangText);
    }
    VEL_LOG(kLogInfo, "App.Reset Start");

    mScreenManager->RemoveAllNonGameplayScreens(true, true, false);
    InGameUI* inGameUI = mScreenManager->GetInGameUI();
    VEL_CHECK(inGameUI != nullptr, "inGameUI", nullptr, "App::Reset needs the in-game UI");
    if (inGameUI)
        inGameUI->ResetHud();
    if (World* world = World::Instance())
        world->Clear(true);

    InputHandler::MousePlayerIndex = 0;
    PlayerManager& players = PlayerManager::Instance();
    if (Player* first = players.GetPlayer(0))
        players.AssignController(first, 0);
    ProgressManager::Reset();
    if (!keepSavePaths)
    {
        ProfileManager::sCurrentSavePath.clear();
        ProfileManager::sPreviousSavePath.clear();
        ProgressManager::sLastLoadTime = DateTime();
    }
    players.Reset();
    ScriptManager::Restart();
    AudioManager::ResetAll();
    Camera::Instance().Reset();
    ClearDebugLines();
    PerfDash::ResetMaxima();

    ReloadProfileKeepingFlaggedOptions(*this);
    VEL_LOG(kLogInfo, "App.Reset Finished");
}

void App::Suspend()
{
    VEL_LOG(kLogInfo, "Suspending App");
    AudioManager::PauseAllGameSound();
    mConsoleLevelsBeforeSuspend = Log::GetConsoleLevels();
    Log::SetConsoleLevels(kLogError);
    if (World* world = World::Instance())
        world->mIsPaused = true;
}

void App::Resume()
{
    Log::SetConsoleLevels(mConsoleLevelsBeforeSuspend);
    VEL_LOG(kLogInfo, "=========== TODO: The log is currently truncated after bug submission!");
    VEL_LOG(kLogInfo, "Resuming App");
    AudioManager::ResumeAllGameSound();
    if (World* world = World::Instance())
        world->mIsPaused = false;
}

InGameUI* App::GetSaveIndicatorScreen() const
{
    if (ConfigOptions::KioskMode || !mStarted || mScreenManager == nullptr)
        return nullptr;
    return mScreenManager->GetInGameUI();
}

void App::ShowCloudSaveSpinner(uint32_t state, bool loop)
{
    InGameUI* inGameUI = GetSaveIndicatorScreen();
    if (inGameUI == nullptr)
        return;
    inGameUI->mSaveAnim->mOpacity = 1.0f;
    const char* name = "";
    if (state >= 1 && state <= kSpinnerStateCount)
        name = kSpinnerAnimations[state - 1][loop ? 1 : 0];
    else
        VEL_ASSERT_FAIL_MSG("Unknown cloud-save indicator state %u", state);
    inGameUI->mSaveAnim->SetAnimation(name, 0, false);
}

void App::ResetCloudSaveSpinner()
{
    InGameUI* inGameUI = GetSaveIndicatorScreen();
    if (inGameUI == nullptr)
        return;
    inGameUI->mSaveAnim->PlayGraphic();
    inGameUI->mSaveAnim->mOpacity = 1.0f;
    inGameUI->mSaveText->mOpacity = 1.0f;
}

void App::FadeOutCloudSaveSpinner()
{
    if (InGameUI* inGameUI = GetSaveIndicatorScreen())
        inGameUI->mSaveAnim->FadeOut(kSpinnerFadeOutSeconds);
}

}  // namespace vel
