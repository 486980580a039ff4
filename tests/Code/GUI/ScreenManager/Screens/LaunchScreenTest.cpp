/*
 * Tests the launch screen at three depths. Bare screens built without a manager check the bar
 * arithmetic, the debug hint and the fades; screens pushed on a local manager check the data load
 * and the error it queues; screens on the application's manager are stepped until they leave, to
 * check the states passed and the screens left behind. The code under test works on static state
 * (options, resource folders, game data, debug registries), so the tests save or reset what they
 * touch. The fixture for full runs wraps the loading fixture: its folders are set up before the
 * application is fetched and put back after the application is destroyed.
 */
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"

#include "Code/AppTestSupport.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/AnnouncementScreen.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/SettingsFiles.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// The launch screen over a small content tree of its own. Without started threads the loading
// scheduler runs the queued load at once, on this thread.
class LaunchScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Saved because a broken data file makes the load set this flag, and it would otherwise
        // carry over into later tests.
        mSavedInvalidData = ConfigOptions::InvalidData;
        for (const Folder& folder : kFolders)
        {
            // Pushed in the order of kFolders, since TearDown pairs the two lists by index.
            mSavedFolders.push_back(FileSystem::GetResourceDirectory(folder.mDirectory));
            FileSystem::SetResourceDirectory(folder.mDirectory, mContent.File(folder.mPath));
        }
        // Sword here and Rock below are the entries the tests look up after a load.
        mContent.Write("Game/Weapons/Weapons.sjson", "Weapons = [ { Name = \"Sword\" } ]\n");
        mContent.Write("Game/Projectiles/Projectiles.sjson", "Projectiles = [ ]\n");
        mContent.Write("Game/Obstacles/Rocks.sjson", "Obstacles = [ { Name = \"Rock\" } ]\n");
        test::WriteEmptySettingsFiles(mContent, "Game");
    }

    void TearDown() override
    {
        // The loaded data outlives the screen that loaded it, so it is released here and not in
        // Launch.
        GameDataManager::Release();
        TextData::ResetStringsBuffer();
        // Counts the saved entries, not kFolders, so a folder that was never saved is not
        // overwritten.
        for (size_t i = 0; i < mSavedFolders.size(); ++i)
            FileSystem::SetResourceDirectory(kFolders[i].mDirectory, mSavedFolders[i]);
        ConfigOptions::InvalidData = mSavedInvalidData;
        ScriptManager::HasCrashed = false;
    }

    // Makes a launch screen, which loads the data, and answers the errors queued by then.
    std::vector<SaveLoadError> Launch()
    {
        // The manager lives only for this call. The errors are returned by value, and the loaded
        // data stays in GameDataManager for the caller to query.
        ScreenManager screens(nullptr, nullptr);
        screens.PushScreen(LaunchScreen::Create(screens));
        // The launch screen is the only one pushed, so index 0 is that screen and the cast holds.
        // Being done right after the push, with no update in between, shows that the load ran
        // inside the push.
        EXPECT_TRUE(static_cast<LaunchScreen*>(screens.GetScreenAt(0))->IsDoneLoading());
        return screens.GetQueuedErrors();
    }

    // A resource directory id and the folder, relative to the temporary content tree, that stands
    // in for it during a test.
    struct Folder
    {
        uint32_t mDirectory;
        const char* mPath;
    };
    static constexpr Folder kFolders[] = {
        {kResourceGame, "Game"},
        {kResourceUnits, "Game/Units"},
        {kResourceWeapons, "Game/Weapons"},
        {kResourceProjectiles, "Game/Projectiles"},
        {kResourceObstacles, "Game/Obstacles"},
        {kResourceText, "Game/Text"},
        {kResourceAnimations, "Game/Animations"},
        {kResourceModelAnimations, "Game/Animations/Model"},
        {kResourceContent, ""},
    };

    test::TempDir mContent;
    std::vector<std::string> mSavedFolders;
    bool mSavedInvalidData = false;
};

TEST_F(LaunchScreenTest, TheScreenLoadsTheGameData)
{
    EXPECT_TRUE(Launch().empty());
    EXPECT_NE(GameDataManager::GetObstacleData(HashGuid("Rock")), nullptr);
    EXPECT_NE(GameDataManager::GetWeaponData(HashGuid("Sword")), nullptr);
    EXPECT_FALSE(ConfigOptions::InvalidData);
}

TEST_F(LaunchScreenTest, BrokenDataQueuesTheCorruptDataErrorAfterTheLoad)
{
    // The file sits in the obstacles folder but its root key is Units, which is what makes it
    // wrong; Rocks.sjson beside it stays valid.
    mContent.Write("Game/Obstacles/Wrong.sjson", "Units = [ ]\n");
    test::AssertRecorder recorder;
    std::vector<SaveLoadError> errors = Launch();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mCode, "DataFileCorrupt");
    // Nothing clears the flag before the second launch below, so that launch starts with it set.
    // The broken file is still there, yet no error is queued: only a flag raised during the load
    // itself counts.
    EXPECT_TRUE(ConfigOptions::InvalidData);
    EXPECT_NE(GameDataManager::GetObstacleData(HashGuid("Rock")), nullptr) << "the other files still load";

    // A flag set before the load was the start-up's to report.
    EXPECT_TRUE(Launch().empty());
}

TEST_F(LaunchScreenTest, TheTwoCountedBootJobsReportAHundredPointsEach)
{
    ScreenManager screens(nullptr, nullptr);
    LaunchScreen* screen = LaunchScreen::Create(screens);
    screens.PushScreen(screen);
    EXPECT_FALSE(screens.mErrorsEnabled) << "errors wait for the launch screen to leave";
    EXPECT_EQ(screen->mJobCount.load(), 2) << "the job that finishes the boot is not counted";
    // Two counted jobs at 100 points each give 200, the total at which the bar treats the load as
    // complete.
    EXPECT_EQ(screen->mProgressPoints.load(), 200);
    // The two counted jobs plus the one that finishes the boot. The counted ones have already
    // reported, so reporting does not take a job off this list.
    EXPECT_EQ(screen->mPendingJobs.size(), 3u);
    EXPECT_EQ(screen->mTransitionOffTime, TimeSpan::FromSeconds(0.25));
    // The jobs ran during the push, but the state moves on only in updates, and none has run yet.
    EXPECT_EQ(screen->GetLaunchState(), LaunchScreen::State::Intro);
}

// One step of the bar: the values put on a fresh screen, the part of the bar the load covers, and
// the position expected after a single call.
struct BarCase
{
    int32_t mJobs;
    int32_t mPoints;
    float mShown;
    // Start of the covered part. The target is base + span * points / (jobs * 100): with base 0.5,
    // span 0.5 and 100 points of 2 jobs it is 0.5 + 0.5 * 0.5 = 0.75.
    float mBase;
    float mSpan;
    float mExpected;
};

// The rows cover the branches and their limits. From 0.99 a step of 0.02 would reach 1.01 and is
// held at 1. Zero jobs count as everything reported, so 0.3 moves to 0.32. At 190 points the creep
// would aim at 0.95 + 0.2 / 2 = 1.05, which is cut to 1, leaving a gap of 0.05.
TEST(LaunchScreenBarTest, TheBarEasesTowardTheLoadedPointsAndRunsToItsEndOnceAllAreIn)
{
    const BarCase cases[] = {
        // Everything reported: 0.02 per step up to the end, however far behind.
        {2, 200, 0.5f, 0.0f, 1.0f, 0.52f},
        {2, 200, 0.99f, 0.0f, 1.0f, 1.0f},
        {0, 0, 0.3f, 0.0f, 1.0f, 0.32f},
        // More than 1 % ahead: 0.2 % of the gap.
        {2, 100, 0.2f, 0.0f, 1.0f, 0.2f + 0.3f * 0.002f},
        // Caught up: creeping toward target + 0.2 / jobs at 0.1 % of the gap, never past the end.
        {2, 100, 0.5f, 0.0f, 1.0f, 0.5f + 0.1f * 0.001f},
        {2, 190, 0.95f, 0.0f, 1.0f, 0.95f + 0.05f * 0.001f},
        // A map load covers the upper half, from wherever the boot left the bar.
        {2, 100, 0.5f, 0.5f, 0.5f, 0.5f + 0.25f * 0.002f},
    };
    for (const BarCase& bar : cases)
    {
        LaunchScreen screen(nullptr);
        screen.mJobCount = bar.mJobs;
        screen.mProgressPoints = bar.mPoints;
        screen.mDisplayedProgress = bar.mShown;
        screen.UpdateProgressBar(bar.mBase, bar.mSpan);
        // The smallest step in the table is 0.05 * 0.001 = 0.00005, fifty times the tolerance, so
        // a bar that did not move would still fail.
        EXPECT_NEAR(screen.GetDisplayedProgress(), bar.mExpected, 1e-6f)
            << bar.mJobs << " jobs, " << bar.mPoints << " points, shown " << bar.mShown;
    }
}

TEST(LaunchScreenHintTest, TheHintNamesTheModifiersInputAndActionOfTheChosenCandidate)
{
    // The modifiers are bits: 1 Control, 2 Shift, 4 Alt, so 3 is ControlShift and 6 is ShiftAlt.
    // The name for 7 puts Alt before Shift, so it is not simply the single names joined in bit
    // order. Values outside 0 to 7 give None.
    const std::pair<int32_t, const char*> names[] = {{0, "None"},     {1, "Control"},         {3, "ControlShift"},
                                                     {6, "ShiftAlt"}, {7, "ControlAltShift"}, {8, "None"},
                                                     {-1, "None"}};
    for (const auto& [modifiers, name] : names)
        EXPECT_STREQ(LaunchScreen::GetModifierName(modifiers), name) << modifiers;

    std::vector<DebugHintCandidate> candidates(2);
    // A candidate holds either a key or a mouse button, with -1 in the slot it does not use. Its
    // format tag appears twice in the text, before the modifiers and before the action.
    candidates[0] = {3, KeyboardButtonId::F5, -1, "{#EpicFormat}", "ToggleEditor"};
    candidates[1] = {6, -1, 1, "{#RareFormat}", "Teleport"};
    EXPECT_EQ(LaunchScreen::FormatDebugHint(candidates, 0),
              std::string("Did you know? You can press {#EpicFormat}ControlShift ") + GetKeyName(KeyboardButtonId::F5) +
                  " {#DebugHintText} to {#EpicFormat}ToggleEditor");
    EXPECT_EQ(LaunchScreen::FormatDebugHint(candidates, 1),
              std::string("Did you know? You can press {#RareFormat}ShiftAlt ") + GetMouseButtonName(1) +
                  " {#DebugHintText} to {#RareFormat}Teleport");
    // With no candidates the index is not used, and the result is empty text.
    EXPECT_EQ(LaunchScreen::FormatDebugHint({}, 0), "");
}

TEST(LaunchScreenHintTest, TheHintComesFromTheRegistriesAndStaysEmptyWithoutActions)
{
    const bool savedMessages = ConfigOptions::DebugMessages;
    ConfigOptions::DebugMessages = true;
    // Copies of the four static registries, put back by index at the end. The checks in between
    // are EXPECTs, which let the test run on; a failing ASSERT would return early and leave the
    // registries altered.
    const DebugActionRegistry saved[] = {Debug::sKeyActions, Debug::sEditorKeyActions, Debug::sMouseActions,
                                         Debug::sEditorMouseActions};
    Debug::sKeyActions.clear();
    Debug::sEditorKeyActions.clear();
    Debug::sMouseActions.clear();
    Debug::sEditorMouseActions.clear();
    // The hint is filled in by the constructor, so each check builds a new screen after changing
    // the registries.
    EXPECT_EQ(LaunchScreen(nullptr).mDebugHintText->GetTextCopy(), "") << "no action: no hint";

    // With a single action registered there is only one candidate to choose, which allows an exact
    // comparison of the text.
    Debug::sEditorMouseActions[DebugKeyModifier::Alt].emplace(2, DebugAction("PickThing"));
    EXPECT_EQ(LaunchScreen(nullptr).mDebugHintText->GetTextCopy(),
              std::string("Did you know? You can press {#RareFormat}Alt ") + GetMouseButtonName(2) +
                  " {#DebugHintText} to {#RareFormat}PickThing");
    // Emptied again so that the key action added next is the only candidate. Editor keys get the
    // Epic format where editor mouse actions got the Rare one.
    Debug::sEditorMouseActions.clear();
    Debug::sEditorKeyActions[DebugKeyModifier::Control].emplace(KeyboardButtonId::F5, DebugAction("Toggle"));
    EXPECT_NE(LaunchScreen(nullptr).mDebugHintText->GetTextCopy().find("{#EpicFormat}Control"), std::string::npos);

    Debug::sKeyActions = saved[0];
    Debug::sEditorKeyActions = saved[1];
    Debug::sMouseActions = saved[2];
    Debug::sEditorMouseActions = saved[3];
    ConfigOptions::DebugMessages = savedMessages;
}

TEST(LaunchScreenPartsTest, TheBarAndTheLogoShowAfterASecondAndTheOutroFadesTheBar)
{
    LaunchScreen screen(nullptr);
    // Held in BootLoad: no application to make the gameplay layer for.
    screen.mHoldAfterBootLoad = true;
    // The first update alone takes the screen from Intro to BootLoad, where the hold keeps it.
    screen.Update(1.0f / 60.0f, nullptr);
    ASSERT_EQ(screen.GetLaunchState(), LaunchScreen::State::BootLoad);
    GUIComponent* const delayed[] = {screen.mProgressBar, screen.mAnimatedBackground};
    for (GUIComponent* component : delayed)
        EXPECT_EQ(component->mOpacity, 0.0f) << component->mDataName;
    // With the first update this makes 51 steps of 1/60 s, or 0.85 s, still short of the second.
    for (int step = 0; step < 50; ++step)
        screen.Update(1.0f / 60.0f, nullptr);
    for (GUIComponent* component : delayed)
        EXPECT_EQ(component->mTargetOpacity, 0.0f) << component->mDataName << " before the second is over";
    // Now 71 steps, about 1.18 s, so the second has passed with some margin.
    for (int step = 0; step < 20; ++step)
        screen.Update(1.0f / 60.0f, nullptr);
    for (GUIComponent* component : delayed)
        EXPECT_EQ(component->mTargetOpacity, 1.0f) << component->mDataName << " after it";

    // Without an animation to chain into, the bar fades over 0.125 s.
    screen.StartOutro();
    EXPECT_TRUE(screen.mOutroStarted);
    EXPECT_EQ(screen.mProgressBar->mTargetOpacity, 0.0f);
    // The speed is the inverse of the fade time: 1 / 0.125 = 8.
    EXPECT_FLOAT_EQ(screen.mProgressBar->mData.FadeSpeed, 8.0f);
}

// The launch screen on the application's screen manager, stepped as the main loop steps it.
class LaunchScreenRunTest : public LaunchScreenTest
{
protected:
    void SetUp() override
    {
        GameAssetManager::sPackagePath = kResourcePackages1080;
        LaunchScreenTest::SetUp();
        // Fetched after the base SetUp, so the resource folders already point at the test's tree.
        mApp = App::Instance();
        mApp->mHasFocus = true;
    }

    void TearDown() override
    {
        // The pools are cleared through the application, so this has to come before it is
        // destroyed, and only if it exists.
        if (App::Exists())
            mApp->ClearGameplayPools();
        test::DestroyTestApp();
        GameAssetManager::sPackagePath = GameAssetManager::kPackagePathUnset;
        ScriptManager::sLoadInProgress = 0;
        LaunchScreenTest::TearDown();
        // Comes last and also undoes options a test set for itself, such as the two the demo test
        // changes.
        test::RestoreEveryOptionDefault();
    }

    // Pushes a launch screen and steps until it has left or `limit` steps ran; the states it went
    // through, in order.
    std::vector<LaunchScreen::State> Run(int32_t limit)
    {
        ScreenManager* screens = mApp->GetScreenManager();
        LaunchScreen* screen = LaunchScreen::Create(*screens);
        screens->PushScreen(screen);
        std::vector<LaunchScreen::State> states;
        // The limit keeps a screen that never leaves from hanging the test: 200 steps are about
        // 3.3 s of screen time. Reaching it is not a failure here; the caller sees it in the
        // states or the stack.
        for (int32_t step = 0; step < limit && screens->HasScreen(LaunchScreen::kType); ++step)
        {
            screens->Update(1.0f / 60.0f);
            // The update may have removed the launch screen, so its pointer must not be read
            // before this check.
            if (!screens->HasScreen(LaunchScreen::kType))
                break;
            // Only changes are recorded, and only after an update, so Intro, left during the first
            // one, does not appear. A state entered and left within one update would not show
            // either.
            if (states.empty() || states.back() != screen->GetLaunchState())
                states.push_back(screen->GetLaunchState());
        }
        return states;
    }

    // The names of the stacked screens, bottom first.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        for (GameScreen* screen : mApp->GetScreenManager()->GetScreens())
            names.emplace_back(screen->GetName());
        return names;
    }

    // Not owned by the fixture: TearDown destroys the application through DestroyTestApp.
    App* mApp = nullptr;
};

TEST_F(LaunchScreenRunTest, TheDefaultBootMakesTheGameplayLayerAndOpensTheBootAnnouncement)
{
    const std::vector<LaunchScreen::State> states = Run(200);
    const std::vector<LaunchScreen::State> expected = {LaunchScreen::State::BootLoad, LaunchScreen::State::FirstLoad,
                                                       LaunchScreen::State::Outro, LaunchScreen::State::Exiting};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(Stack(), (std::vector<std::string>{"GameplayScreen", "InGameUI", "AnnouncementScreen"}));
    auto* announcement = static_cast<AnnouncementScreen*>(mApp->GetScreenManager()->GetScreens().back());
    EXPECT_EQ(announcement->mMessageIds, std::vector<std::string>{LaunchScreen::kEarlyAccessAnnouncementKey});
    EXPECT_EQ(announcement->mSignatureText->GetTextCopy(), "AnnouncementSignature");
    EXPECT_EQ(announcement->mBack->mTargetOpacity, 0.0f);
    EXPECT_EQ(announcement->mBackground->mTargetOpacity, 1.0f);
    EXPECT_FALSE(announcement->mCancelButton->IsVisible()) << "closable only after its delay";
    // Called directly while the cancel button is still hidden: the delay holds back the button,
    // not the exit itself.
    announcement->ExitScreen();
    // No update has run since the exit, so the announcement is still on the stack and the main
    // menu is already above it.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"GameplayScreen", "InGameUI", "AnnouncementScreen", "MainMenuScreen"}))
        << "closing it opens the main menu";
    // The launch screen turns errors off when it is pushed, so this shows they are on again once
    // it has left.
    EXPECT_TRUE(mApp->GetScreenManager()->mErrorsEnabled);
    EXPECT_TRUE(mApp->mGuiAnimationFlag);
    EXPECT_EQ(mApp->mDrawInterval, 0) << "the loading frame skip ends with the launch screen";
    EXPECT_EQ(ScriptManager::sLoadInProgress.load(), 0);
}

TEST_F(LaunchScreenRunTest, DemoModeKeepsTheShellPathWithTheTestBuildsAnnouncement)
{
    // Both options are set before the launch screen is made, so the whole run sees them.
    ConfigOptions::DirectLoadShell = false;
    ConfigOptions::DemoMode = true;
    Run(200);
    // An ASSERT, because the cast below is valid only if the top screen is the announcement.
    ASSERT_EQ(Stack().back(), "AnnouncementScreen");
    auto* announcement = static_cast<AnnouncementScreen*>(mApp->GetScreenManager()->GetScreens().back());
    EXPECT_EQ(announcement->mMessageIds, std::vector<std::string>{LaunchScreen::kTechTestAnnouncementKey});
}

}  // namespace
}  // namespace vel
