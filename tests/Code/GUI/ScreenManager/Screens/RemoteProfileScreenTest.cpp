// The profile screen on a save folder, driven as the game drives it: the active slot by the
// current profile's name, presses outside Ready, a save that vanished before its continue, runs
// given up or cleared that stay so, the warning of a conflict choice, and key B in each state.
#include "Code/GUI/ScreenManager/Screens/RemoteProfileScreen.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/LetterboxPlaces.h"
#include "Support/SaveFolder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class RemoteProfileScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedGame = FileSystem::GetResourceDirectory(kResourceGame);
        FileSystem::SetResourceDirectory(kResourceGame, test::DataPath("../../Content/Game"));
        sDevSaveDevice = &mSaves.mDevice;
        RemoteProfileScreen::sCallRecorder = [this](const std::string& call) { mCalls.push_back(call); };
    }
    void TearDown() override
    {
        mScreens.reset();
        RemoteProfileScreen::sCallRecorder = nullptr;
        ProgressManager::sCallRecorder = nullptr;
        EndedRuns::Forget();
        sDevSaveDevice = nullptr;
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGame);
        ProfileManager::sCurrentProfileName.clear();
        ClearPlatformInputState();
        test::RestoreEveryOptionDefault();
    }

    // The screen over the folder's saves, as the download dialog opens it; `ready` waits for the
    // setup.
    RemoteProfileScreen* Open(bool ready = true)
    {
        return OpenOver(CloudSaveDownloadDialog::ListSaveFiles(&mSaves.mDevice), ready);
    }
    // The screen over a listing as given, a fresh screen manager under it.
    RemoteProfileScreen* OpenOver(std::vector<SaveInfo> listing, bool ready = true)
    {
        mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
        auto* screen = VEL_NEW(RemoteProfileScreen, *mScreens, &mSaves.mDevice, nullptr, std::vector<SaveInfo>(),
                               std::move(listing));
        mScreens->PushScreen(screen);
        if (ready)
            screen->FinishSetup();
        return screen;
    }

    bool HasScreenNamed(const char* name) const
    {
        for (size_t i = 0; i < mScreens->GetScreenCount(); ++i)
            if (std::string(mScreens->GetScreenAt(i)->GetName()) == name)
                return true;
        return false;
    }

    test::AssertRecorder mAsserts;
    test::SaveFolder mSaves;
    test::InputSystemScope mInputSystem;
    InputHandler mInput{0};
    std::unique_ptr<ScreenManager> mScreens;
    std::vector<std::string> mCalls;
    std::string mSavedGame;
};

TEST_F(RemoteProfileScreenTest, TheCurrentProfileChoosesTheActiveSlotAndAnyOtherNameSlotOne)
{
    const std::pair<const char*, int32_t> cases[] = {{"Profile3", 2}, {"Profile4", 3}, {"Someone", 0}, {"", 0}};
    for (const auto& [name, slot] : cases)
    {
        ProfileManager::sCurrentProfileName = name;
        EXPECT_EQ(Open()->mActiveProfileIndex, slot) << name;
    }
}

TEST_F(RemoteProfileScreenTest, PressesBeforeTheSlotsAreReadAreIgnored)
{
    ProfileManager::sCurrentProfileName = "Profile1";
    RemoteProfileScreen* screen = Open(false);
    ASSERT_EQ(screen->mState, RemoteProfileScreenState::Initializing);
    screen->PressProfileButton(screen->mProfileButtons[1]);
    screen->PressProfileButton(screen->mProfileButtons[0]);
    screen->PressDeleteButton(screen->mDeleteButtons[0]);
    EXPECT_TRUE(mCalls.empty());
    EXPECT_EQ(screen->mActiveProfileIndex, 0);
    EXPECT_FALSE(screen->mNewGameRequested);
    screen->FinishSetup();
    EXPECT_EQ(screen->mState, RemoteProfileScreenState::Ready);
}

TEST_F(RemoteProfileScreenTest, ASaveThatVanishedBeforeItsContinueIsReportedAndNothingStarts)
{
    mSaves.mFolder.Write("Profile1.sav", "");
    ProfileManager::sCurrentProfileName = "Profile1";
    // A summary as the listing gave it, for a file that has gone since.
    SaveInfo listed;
    listed.mFileName = "Profile1.sav";
    listed.mExists = 1;
    listed.mDevice = &mSaves.mDevice;
    listed.mLocation = "Courtyard";
    mScreens = std::make_unique<ScreenManager>(nullptr, nullptr);
    auto* screen = VEL_NEW(RemoteProfileScreen, *mScreens, &mSaves.mDevice, nullptr, std::vector<SaveInfo>(),
                           std::vector<SaveInfo>{listed});
    mScreens->PushScreen(screen);
    screen->FinishSetup();
    ASSERT_FALSE(screen->mSlotEmpty[0]);
    std::filesystem::remove(mSaves.mFolder.File("Profile1.sav"));
    screen->PressProfileButton(screen->mProfileButtons[0]);
    const std::vector<SaveLoadError> errors = mScreens->GetQueuedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mCode, "SaveErrorCorruptPC");
    EXPECT_EQ(errors[0].mFileName, "Profile1.sav");
    EXPECT_FALSE(screen->mContinueRequested);
    EXPECT_TRUE(mCalls.empty());
}

// A folder standing where the slot's save goes is a save that cannot be read: the slot is not
// empty, and its press offers the backups (the damaged save's report) instead of a new game.
TEST_F(RemoteProfileScreenTest, ASlotWhoseSaveCannotBeReadOffersItsBackups)
{
    ASSERT_TRUE(std::filesystem::create_directory(mSaves.mFolder.File("Profile1.sav")));
    mSaves.mFolder.Write("Profile1.sav.bak", "a backup");
    ProfileManager::sCurrentProfileName = "Profile1";
    const std::vector<SaveInfo> listing = CloudSaveDownloadDialog::ListSaveFiles(&mSaves.mDevice);
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing[0].mFileName, "Profile1.sav");
    EXPECT_EQ(listing[0].mCorrupt, 1);
    RemoteProfileScreen* screen = OpenOver(listing);
    ASSERT_FALSE(screen->mSlotEmpty[0]);
    screen->PressProfileButton(screen->mProfileButtons[0]);
    const std::vector<SaveLoadError> errors = mScreens->GetQueuedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mCode, "SaveErrorCorruptPC");
    EXPECT_EQ(errors[0].mFileName, "Profile1.sav");
    EXPECT_FALSE(screen->mNewGameRequested);
}

// A listed save, or a listed checkpoint marker holding `valid`, as the download dialog lists them.
SaveInfo Listed(const std::string& fileName, IPlatformSaveDevice* device, bool valid = true)
{
    SaveInfo listed;
    listed.mFileName = fileName;
    listed.mDevice = device;
    if (fileName.find(".v.sav") != std::string::npos)
    {
        listed.mChecksum = valid ? 1 : 0;
        return listed;
    }
    listed.mExists = 1;
    listed.mLocation = "Crypt";
    return listed;
}

// A run given up (its marker reads not valid) and a slot cleared are not offered again: after the
// screen is built again, even over a listing read before the cleared slot's marker reached the
// disk, both show empty and the other slots as they were; the active one's next press starts a
// new game, which makes the profile's checkpoints valid again and keeps ValidCheckpoint on in the
// profile's file, which the run's reset reads back.
TEST_F(RemoteProfileScreenTest, RunsGivenUpOrClearedStayEmptyUntilANewGameStartsInThem)
{
    ProfileManager::sCurrentProfileName = "Profile1";
    std::vector<std::string> markers;
    ProgressManager::sCallRecorder = [&markers](const std::string& call) { markers.push_back(call); };
    IPlatformSaveDevice* device = &mSaves.mDevice;
    const std::vector<SaveInfo> listing = {
        Listed("Profile1.sav", device),          Listed("Profile1.v.sav", device, false),
        Listed("Profile2.sav", device),          Listed("Profile2.v.sav", device, true),
        Listed("Profile3.sav", device),
    };
    const auto empties = [](const RemoteProfileScreen& screen) {
        std::vector<bool> empty;
        for (const bool slot : screen.mSlotEmpty)
            empty.push_back(slot);
        return empty;
    };

    RemoteProfileScreen* screen = OpenOver(listing);
    EXPECT_EQ(empties(*screen), (std::vector<bool>{true, false, false, true}));
    EXPECT_TRUE(screen->mProfileButtons[0]->mTag.empty()) << "nothing to continue";
    screen->PressDeleteButton(screen->mDeleteButtons[2]);
    ASSERT_EQ(mScreens->GetScreenCount(), 2u);
    screen->ConfirmDeleteProfile(mScreens->GetScreenAt(1), screen->mDeleteButtons[2]);
    EXPECT_EQ(markers, std::vector<std::string>{"SaveValidCheckpoint Profile3 0"});

    screen = OpenOver(listing);
    EXPECT_EQ(empties(*screen), (std::vector<bool>{true, false, true, true}));
    // As the give-up left it: the option off, also in the profile's file.
    ConfigOptions::ValidCheckpoint = false;
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), 3);
    screen->PressProfileButton(screen->mProfileButtons[0]);
    ASSERT_TRUE(screen->mNewGameRequested);
    screen->StartOrContinueGame();
    EXPECT_EQ(mCalls, std::vector<std::string>{"new game F_Opening01"});
    EXPECT_EQ(markers.back(), "SaveValidCheckpoint Profile1 1");
    EXPECT_FALSE(EndedRuns::HasEnded("Profile1", listing)) << "its new run counts, whatever the old marker says";
    EXPECT_TRUE(EndedRuns::HasEnded("Profile3", listing));

    ConfigOptions::ValidCheckpoint = false;
    ProfileManager::Load("Profile1", device);
    EXPECT_TRUE(ConfigOptions::ValidCheckpoint) << "the profile's file keeps the option on";
}

// A Clear whose marker does not reach the disk (its "SaveErrorPC" comes back, as on a full disk)
// is not shown as done: the slot shows its run again as it did, with its Clear, and continues it.
TEST_F(RemoteProfileScreenTest, AClearWhoseMarkerWasNotWrittenShowsTheRunAgain)
{
    ProfileManager::sCurrentProfileName = "Profile3";
    mSaves.mFolder.Write("Profile3.sav", "the run");
    IPlatformSaveDevice* device = &mSaves.mDevice;
    RemoteProfileScreen* screen = OpenOver({Listed("Profile1.sav", device), Listed("Profile3.sav", device)});
    GUIComponentTextBox* text = screen->mProfileButtons[2]->GetTextBox();
    ASSERT_NE(text, nullptr);
    const std::string shown = text->GetTextCopy();
    const Justification justification = text->mData.TextJustification;
    screen->PressDeleteButton(screen->mDeleteButtons[2]);
    ASSERT_EQ(mScreens->GetScreenCount(), 2u);
    screen->ConfirmDeleteProfile(mScreens->GetScreenAt(1), screen->mDeleteButtons[2]);
    screen->Update(0.1f, nullptr);
    EXPECT_TRUE(screen->mSlotEmpty[2]) << "the Clear counts until its failure comes back";
    EXPECT_NE(text->GetTextCopy(), shown);

    EXPECT_TRUE(EndedRuns::MarkerNotWritten("Profile3.v.sav"));
    screen->Update(0.1f, nullptr);
    EXPECT_FALSE(screen->mSlotEmpty[2]);
    EXPECT_EQ(text->GetTextCopy(), shown);
    EXPECT_EQ(text->mData.TextJustification, justification);
    EXPECT_TRUE(screen->mDeleteButtons[2]->mIsEnabled);
    EXPECT_TRUE(screen->mSlotEmpty[1]) << "the other slots are as they were";
    screen->PressProfileButton(screen->mProfileButtons[2]);
    EXPECT_TRUE(screen->mContinueRequested);
    EXPECT_TRUE(mScreens->GetQueuedErrors().empty());
}

TEST(RemoteProfileScreenConflictTest, TheWarningNamesWhatTheChosenSaveLacks)
{
    struct Case
    {
        DateTime mChosenTime;
        int32_t mChosenRuns;
        const char* mWarning;
    };
    const DateTime time(2020, 6, 1, 12, 0, 0);
    const Case cases[] = {
        {DateTime(2020, 6, 1, 11, 59, 59), 4, "CloudSaves_BadPickAreYouSure"},
        {DateTime(2020, 6, 1, 11, 59, 59), 5, "CloudSaves_BadPickAreYouSureOlder"},
        {DateTime(2020, 6, 1, 11, 59, 59), 9, "CloudSaves_BadPickAreYouSureOlder"},
        {time, 4, "CloudSaves_BadPickAreYouSureFewerRuns"},
        {DateTime(2021, 1, 1, 0, 0, 0), -100, "CloudSaves_BadPickAreYouSureFewerRuns"},
        // Equal times and runs, or a choice better on both, start at once.
        {time, 5, nullptr},
        {DateTime(2021, 1, 1, 0, 0, 0), 6, nullptr},
    };
    SaveInfo other;
    other.mTime = time;
    other.mCompletedRuns = 5;
    for (const Case& c : cases)
    {
        SaveInfo chosen;
        chosen.mTime = c.mChosenTime;
        chosen.mCompletedRuns = c.mChosenRuns;
        const char* warning = RemoteProfileScreen::ConflictWarning(chosen, other);
        EXPECT_EQ(std::string(warning != nullptr ? warning : "none"), c.mWarning != nullptr ? c.mWarning : "none")
            << c.mChosenRuns;
    }
}

// In a window of another shape than the design's (1024 x 768: 4:3), the picture stands in the
// middle between bars: every component of the screen, and each filled slot's description, stands
// where it does at 16:9 plus the bar's height, the visible ones inside the picture, whether the
// screen was built in that window or the window changed while it was open; the back covers the
// whole window, bars included.
TEST_F(RemoteProfileScreenTest, InALetterboxedWindowEveryComponentKeepsItsPlaceInThePicture)
{
    const test::ScopedDesignSpace design;
    ProfileManager::sCurrentProfileName = "Profile1";
    IPlatformSaveDevice* device = &mSaves.mDevice;
    const std::vector<SaveInfo> listing = {Listed("Profile1.sav", device), Listed("Profile3.sav", device)};
    // Every component, then each slot's description.
    const auto parts = [](RemoteProfileScreen* screen) {
        std::vector<GUIComponent*> found = screen->GetComponents();
        for (GUIComponentButton* slot : screen->mProfileButtons)
            found.push_back(slot->GetTextBox());
        return found;
    };
    const std::vector<Vector2> wide = test::PlacesOf(parts(OpenOver(listing)));
    RemoteProfileScreen* screen = nullptr;
    test::ForBothLetterboxRoads([&] { screen = OpenOver(listing); }, [this]() -> ScreenManager& { return *mScreens; },
                                [&](Vector2 bar) {
                                    test::ExpectLetterboxedPlaces(parts(screen), wide, bar);
                                    test::ExpectCoversTheWindow(screen->mBack->GetBounds(), bar);
                                });
}

TEST_F(RemoteProfileScreenTest, KeyBOpensTheBackupsWhileTheFadeDoesNotShow)
{
    ProfileManager::sCurrentProfileName = "Profile1";
    RemoteProfileScreen* screen = Open();
    test::InputFrame({KeyboardButtonId::KeyB});
    EXPECT_FALSE(screen->HandleInput(&mInput, 0.1f));
    EXPECT_TRUE(HasScreenNamed("LoadSaveScreen"));
    mScreens->ExitDebugScreens();
    mScreens->Update(0.1f);

    // Once a run is starting the fade shows and the key does nothing.
    screen->PressProfileButton(screen->mProfileButtons[0]);
    ASSERT_TRUE(screen->mNewGameRequested);
    const size_t screens = mScreens->GetScreenCount();
    test::InputFrame({});
    test::InputFrame({KeyboardButtonId::KeyB});
    screen->HandleInput(&mInput, 0.1f);
    EXPECT_EQ(mScreens->GetScreenCount(), screens);
}

}  // namespace
}  // namespace vel
