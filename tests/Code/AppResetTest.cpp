// The game reset, the pause around the bug reporter and the cloud-save indicator.
#include "Code/App.h"

#include "Code/AppTestSupport.h"
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/World/World.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Puts the App, its managers and the option statics into a disturbed state, calls Reset, Suspend,
// Resume or one of the cloud-save spinner methods, and checks what changed and what was kept. The
// fixture points the save root at a temporary directory and the script root at the content
// scripts, so Reset reloads real Lua files and profile files without touching the user's saves.
// Audio calls are collected as strings in mCalls, and other effects are read from statics, the log
// and the screen stack. Most of this state is process-wide, so TearDown order matters.
class ResetTestMenu : public GameScreen
{
public:
    ResetTestMenu() : GameScreen(0x20003) {}
    const char* GetName() const override { return "ResetTestMenu"; }
};

class AppResetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameAssetManager::sPackagePath = kResourcePackages1080;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        mSavedSaveRoot = FileSystem::GetResourceDirectory(kResourceSaveRoot);
        // The save root is redirected before the device starts and before the App exists, so
        // neither sees the real save folder.
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mSaves.Path());
        mSavedScripts = FileSystem::GetResourceDirectory(kResourceScripts);
        FileSystem::SetResourceDirectory(kResourceScripts, test::DataPath("../../Content/Scripts"));
        ASSERT_TRUE(mDevice.Init());
        sLocalSaveDevice = &mDevice;
        ProfileManager::sCurrentProfileName = "Profile1";
        mApp = App::Instance();
        mApp->CreateGameplayScreen();
        // Installed after the App and its gameplay screen are made, so mCalls holds only what the
        // test itself sets off.
        AudioManager::sCallRecorder = [this](const std::string& call) { mCalls.push_back(call); };
        AnimationManager::Init();
    }
    void TearDown() override
    {
        // The recorder captures this fixture and the device pointer refers to one of its members.
        // Both are cleared first, so that the shutdown below cannot call into them and no later
        // test finds them dangling.
        AudioManager::sCallRecorder = nullptr;
        sLocalSaveDevice = nullptr;
        // Pools are emptied through the App, so this has to come before the App is destroyed.
        mApp->ClearGameplayPools();
        test::DestroyTestApp();
        AnimationManager::Exit();
        // The animation records a test added to the game data stay until here, after the animation
        // manager has gone.
        GameDataManager::Release();
        RenderCommands::Exit();
        mDevice.Shutdown();
        ProfileManager::CleanUp();
        ProgressManager::sLastLoadTime = DateTime();
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mSavedSaveRoot);
        FileSystem::SetResourceDirectory(kResourceScripts, mSavedScripts);
        test::RestoreEveryOptionDefault();
    }

    // Declared before mDevice, so the device is destroyed while the directory object still exists.
    test::TempDir mSaves;
    std::string mSavedSaveRoot;
    std::string mSavedScripts;
    PCSaveDevice mDevice;
    App* mApp = nullptr;
    std::vector<std::string> mCalls;
};

// The indicator's animations, as the game data would define them.
void AddSpinnerRecords()
{
    for (const char* name : {"CloudSaveSpinner", "CloudSaveSpinnerLoop", "CloudSaveSyncSuccess",
                             "CloudSaveSyncSuccessPersist", "CloudSaveSpinnerFailed", "CloudSaveSpinnerFailedLoop"})
    {
        // The record is keyed by its own hashed name, which is how an animation name finds it. The
        // test keeps no pointer to it.
        AnimationData* record = VEL_NEW(AnimationData);
        record->mName = HashGuid(name);
        record->mDef.mLoop = true;
        GameDataManager::sAnimationDataMap[record->mName] = record;
    }
}

TEST_F(AppResetTest, ResetRunsItsStepsInOrderAndKeepsOnlyTheGameplayScreens)
{
    // The extra screen and the values below are all things Reset has to undo; each is checked
    // after the call.
    mApp->GetScreenManager()->PushScreen(VEL_NEW(ResetTestMenu));
    ProgressManager::sDebugToolsUsed = 1;
    ProgressManager::sDevSaveName = "Pending";
    DebugPrintf(kDebugPrintCategoryDefault, "before the reset");
    sDebugOverlayScroll = 5;
    InGameUI* hud = mApp->GetScreenManager()->GetInGameUI();
    // Opacity and target get different values on purpose. Both are later compared with the same
    // constant, so the checks cannot pass unless Reset writes them.
    hud->mBuildNumberText->mOpacity = 1.0f;
    hud->mBuildNumberText->mTargetOpacity = 0.0f;
    LogCapture capture;
    mApp->Reset(false);

    // The whole list is compared, so a second audio call during the reset would fail as well.
    EXPECT_EQ(mCalls, (std::vector<std::string>{"ResetAll"}));
    // The pointer was taken before the reset: the HUD object is reset in place, not replaced.
    EXPECT_EQ(hud->mBuildNumberText->mOpacity, InGameUI::kBuildTextOpacity) << "the HUD was reset";
    EXPECT_EQ(hud->mBuildNumberText->mTargetOpacity, InGameUI::kBuildTextOpacity);
    EXPECT_TRUE(ProgressManager::sDevSaveName.empty()) << "the progress manager was reset";
    EXPECT_TRUE(sDebugLineRings.empty());
    EXPECT_EQ(sDebugOverlayScroll, 0);
    EXPECT_TRUE(capture.Contains("Loading Main.lua"));
    EXPECT_TRUE(capture.Contains("Loading RoomLogic.lua"));
    ScreenManager* screens = mApp->GetScreenManager();
    // The pushed menu is gone and the two gameplay screens keep their order, with the HUD on top.
    ASSERT_EQ(screens->GetScreenCount(), 2u);
    EXPECT_STREQ(screens->GetScreenAt(0)->GetName(), "GameplayScreen");
    EXPECT_STREQ(screens->GetScreenAt(1)->GetName(), "InGameUI");
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 0);
    EXPECT_TRUE(capture.Contains("App.Reset Start"));
    EXPECT_TRUE(capture.Contains("App.Reset Finished"));
}

TEST_F(AppResetTest, ResetKeepsTheFlaggedOptionsThroughTheProfileReload)
{
    ConfigOptions::EditingMode = true;  // kept on reset
    ConfigOptions::AllowPause = false;  // not kept: back to the profile's value
    ConfigOptions::X = 1280;
    ConfigOptions::Y = 720;
    // No profile has been saved yet, so this reload finds no stored size.
    mApp->Reset(false);
    EXPECT_TRUE(ConfigOptions::EditingMode);
    EXPECT_TRUE(ConfigOptions::AllowPause);
    EXPECT_EQ(ConfigOptions::X, 1280) << "a profile without a size keeps the current one";
    EXPECT_FALSE(mApp->mResolutionChangePending);

    // A stored size that differs becomes a resolution change.
    ConfigOptions::X = 1600;
    ConfigOptions::Y = 900;
    // Writes the current options, 1600x900 among them, to the profile. The options then go back to
    // 1280x720 so that the stored size differs when Reset reads it.
    ProfileManager::SaveProfileLocal("Profile1", false, false);
    ConfigOptions::X = 1280;
    ConfigOptions::Y = 720;
    mApp->Reset(false);
    // The stored size is queued as a pending change, in the same fields SetResolution fills.
    EXPECT_TRUE(mApp->mResolutionChangePending);
    EXPECT_EQ(mApp->mPendingWidth, 1600);
    EXPECT_EQ(mApp->mPendingHeight, 900);
}

// The reset after a death reads the settings files again: an option the player chose in the run
// and that they do not hold (the dashboard switched on by its key) stays as the player set it,
// death after death, while one set otherwise goes back to the profile's value.
TEST_F(AppResetTest, ResetKeepsTheOptionsThePlayerChoseInTheRun)
{
    ConfigOptions::PerfDash = true;
    // Setting the option alone is not enough. AllowPause below is changed without this note and
    // goes back to the profile's value.
    ConfigOptions::NotePlayerChoice("PerfDash");
    ConfigOptions::AllowPause = false;
    // Two rounds, because a reset that kept the value but dropped the note would pass the first
    // and fail the second.
    for (int death = 0; death < 2; ++death)
    {
        mApp->Reset(false);
        EXPECT_TRUE(ConfigOptions::PerfDash) << death;
        EXPECT_TRUE(ConfigOptions::AllowPause) << death;
    }
    // There is no second note. Reset has to keep the value the option holds at that moment;
    // replaying the one from the time of the note would switch it on again.
    ConfigOptions::PerfDash = false;
    mApp->Reset(false);
    EXPECT_FALSE(ConfigOptions::PerfDash) << "switched off again, it stays off";
}

// A choice the player made before a death, not yet written, is written by the next settings save
// after the reset's reload as the player's own: written over a damaged settings file, it ends the
// hold of that file's backup, which is still the last good file.
TEST_F(AppResetTest, AChoiceTheResetKeepsEndsTheBackupsHoldWithTheNextWrite)
{
    const std::string good = "{\n  DebugDraw = true\n}\n";
    // The settings file breaks off in the middle of a value, so it cannot be read, while its
    // backup is whole. Loading the profile next is what starts the hold on that backup.
    mSaves.Write("DebugSettingsWin.sjson", "{\n  PerfDash = tr");
    mSaves.Write("DebugSettingsWin.sjson.bak", good);
    ProfileManager::LoadDefaultProfile("Profile1");
    ConfigOptions::PerfDash = true;
    ConfigOptions::NotePlayerChoice("PerfDash");
    mApp->Reset(false);
    // Fatal on purpose: if the choice did not survive the reload, the save below would have
    // nothing of the player's to write.
    ASSERT_TRUE(ConfigOptions::PerfDash);
    ProfileManager::SaveProfileLocal("Profile1", false, false);
    EXPECT_NE(mSaves.Read("DebugSettingsWin.sjson").find("PerfDash = true"), std::string::npos);
    // The backup must be unchanged byte for byte. A save that first copied the current file over
    // it would replace the last good settings with the damaged text.
    EXPECT_EQ(mSaves.Read("DebugSettingsWin.sjson.bak"), good);
    EXPECT_FALSE(FileSystem::Exists(mSaves.File("DebugSettingsWin.sjson.held"))) << "the hold has ended";
}

TEST_F(AppResetTest, ResetClearsTheSavePathsUnlessAskedToKeepThem)
{
    const DateTime loaded(2026, 12, 15, 17, 30, 0);
    for (bool keep : {true, false})
    {
        // Set again on each pass, so that both values of the flag start from filled paths and a
        // known load time.
        ProfileManager::sCurrentSavePath = "/saves/Profile1.sav";
        ProfileManager::sPreviousSavePath = "/saves/Profile1_Temp.sav";
        ProgressManager::sLastLoadTime = loaded;
        mApp->Reset(keep);
        EXPECT_EQ(ProfileManager::sCurrentSavePath.empty(), !keep);
        EXPECT_EQ(ProfileManager::sPreviousSavePath.empty(), !keep);
        // A cleared load time is a default DateTime, which counts as Unix time 0.
        EXPECT_EQ(ProgressManager::sLastLoadTime.ComputeUnixTime(), keep ? loaded.ComputeUnixTime() : 0);
    }
}

TEST_F(AppResetTest, SuspendAndResumeFreezeTheWorldAndQuietTheConsole)
{
    const uint32_t levels = Log::GetConsoleLevels();
    // A mask with more than errors in it, so that the narrowing on Suspend shows and Resume has
    // something to bring back.
    Log::SetConsoleLevels(kLogWarning | kLogError);
    mApp->Suspend();
    EXPECT_TRUE(World::Instance()->mIsPaused);
    EXPECT_EQ(Log::GetConsoleLevels(), static_cast<uint32_t>(kLogError));
    mApp->Resume();
    EXPECT_FALSE(World::Instance()->mIsPaused);
    // Resume returns the mask that stood before Suspend.
    EXPECT_EQ(Log::GetConsoleLevels(), static_cast<uint32_t>(kLogWarning | kLogError));
    EXPECT_EQ(mCalls, (std::vector<std::string>{"PauseAllGameSound", "ResumeAllGameSound"}));
    // The console mask is process-wide and TearDown does not restore it, so the test does.
    Log::SetConsoleLevels(levels);
}

TEST_F(AppResetTest, TheSaveIndicatorPlaysTheAnimationOfItsState)
{
    AddSpinnerRecords();
    // Before the start the spinner calls play nothing, as the last test shows, so the App is
    // marked as started first.
    mApp->mStarted = true;
    mApp->mGuiAnimationFlag = true;
    InGameUI* inGameUI = mApp->GetScreenManager()->GetInGameUI();
    ASSERT_NE(inGameUI, nullptr);
    GUIComponentAnimation& spinner = *inGameUI->mSaveAnim;
    const struct
    {
        uint32_t mState;
        bool mLoop;
        const char* mAnimation;
    } kCases[] = {
        {1, false, "CloudSaveSpinner"},       {1, true, "CloudSaveSpinnerLoop"},
        {2, false, "CloudSaveSyncSuccess"},   {2, true, "CloudSaveSyncSuccessPersist"},
        {3, false, "CloudSaveSpinnerFailed"}, {3, true, "CloudSaveSpinnerFailedLoop"},
    };
    for (const auto& test : kCases)
    {
        // Hidden again before each case, so the opacity check proves that this very call made the
        // spinner visible.
        spinner.mOpacity = 0.0f;
        mApp->ShowCloudSaveSpinner(test.mState, test.mLoop);
        EXPECT_EQ(spinner.GetAnimationName(), test.mAnimation);
        EXPECT_EQ(spinner.mOpacity, 1.0f);
    }

    {
        test::AssertRecorder recorder;
        mApp->ShowCloudSaveSpinner(4, false);
        EXPECT_TRUE(recorder.Saw("Unknown cloud-save indicator state 4"));
    }
    // The name is still that of the last row in the table: state 4 raised the assert and left the
    // running animation alone.
    EXPECT_EQ(spinner.GetAnimationName(), "CloudSaveSpinnerFailedLoop") << "an unknown state plays no animation";

    mApp->FadeOutCloudSaveSpinner();
    EXPECT_EQ(spinner.mTargetOpacity, 0.0f);
    EXPECT_FLOAT_EQ(spinner.mData.FadeSpeed, 2.0f);
    // Text opacity and graphic are set away from what is now showing, so the reset has to change
    // both: the failed loop gives way to the component's own graphic, and the text goes from 0.25
    // to 1.
    inGameUI->mSaveText->mOpacity = 0.25f;
    spinner.mData.Graphic = HashGuid("CloudSaveSpinner");
    mApp->ResetCloudSaveSpinner();
    EXPECT_EQ(spinner.GetAnimationName(), "CloudSaveSpinner") << "the indicator plays its own graphic again";
    EXPECT_EQ(inGameUI->mSaveText->mOpacity, 1.0f);
}

TEST_F(AppResetTest, TheSaveIndicatorStaysStillInKioskModeAndBeforeTheStart)
{
    AddSpinnerRecords();
    mApp->mGuiAnimationFlag = true;
    mApp->mStarted = false;
    // State 2 has its record loaded, so a missing animation at the end comes from the refusal and
    // not from missing data.
    mApp->ShowCloudSaveSpinner(2, false);
    mApp->mStarted = true;
    // Now started, but in kiosk mode, so the three calls below test the second reason to refuse.
    ConfigOptions::KioskMode = true;
    mApp->ShowCloudSaveSpinner(2, false);
    mApp->ResetCloudSaveSpinner();
    mApp->FadeOutCloudSaveSpinner();
    EXPECT_FALSE(mApp->GetScreenManager()->GetInGameUI()->mSaveAnim->HasAnimation());
    // A fade that had run would have set this target to 0, as in the test above.
    EXPECT_EQ(mApp->GetScreenManager()->GetInGameUI()->mSaveAnim->mTargetOpacity, 1.0f);
}
}  // namespace
}  // namespace vel
