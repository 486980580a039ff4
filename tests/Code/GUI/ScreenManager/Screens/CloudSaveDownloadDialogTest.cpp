// The download dialog's local path: what a listing finds on the save device, and the invisible,
// silent way from the main menu's profile entry to the profile screen.
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/RemoteProfileScreen.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/SaveFolder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{
// Runs the dialog's local path on a temporary save folder, first through the listing alone and
// then through the whole dialog on a screen manager. Files are put in the folder first, background
// writes are waited for, and then the dialog's code reads the folder back. The current profile
// name and the resource directory are global, so each test resets what it changed at its end. This
// helper reduces a listing to its file names so that it can be compared in one go.
std::vector<std::string> FileNames(const std::vector<SaveInfo>& saves)
{
    std::vector<std::string> names;
    for (const SaveInfo& save : saves)
        names.push_back(save.mFileName);
    return names;
}

TEST(CloudSaveDownloadDialogTest, AListingGroupsTheProfilesFilesAndReadsTheirMarkersAndSummaries)
{
    test::SaveFolder saves;
    ProfileManager::sCurrentProfileName = "Profile1";
    saves.mFolder.Write("Profile3.sav", "not a save");
    saves.mFolder.Write("Profile1_Temp.sav", "not a save either");
    saves.mFolder.Write("Notes.sav", "someone else's");
    saves.mFolder.Write("Profile2.txt", "not a save file");
    ProgressManager::SaveValidCheckpoint("Profile1", true);
    ProgressManager::SaveValidCheckpoint("Profile3", false);
    // The markers are written by tasks in the background, so without this wait the listing could
    // miss them.
    LoadTaskScheduler.WaitIdle();

    // The unreadable save is reported as it is read.
    test::AssertRecorder asserts;
    const std::vector<SaveInfo> listed = CloudSaveDownloadDialog::ListSaveFiles(&saves.mDevice);
    // The names come in byte order, where a dot sorts before an underscore, and the indexes below
    // rely on it. Notes.sav drops out by its name and Profile2.txt by its extension, while
    // Profile3 is listed although Profile1 is current.
    ASSERT_EQ(FileNames(listed),
              (std::vector<std::string>{"Profile1.v.sav", "Profile1_Temp.sav", "Profile3.sav", "Profile3.v.sav"}));
    EXPECT_EQ(listed[0].mChecksum, 1u) << "a valid marker";
    EXPECT_EQ(listed[3].mChecksum, 0u) << "an invalid one";
    EXPECT_EQ(listed[2].mCorrupt, 1) << "an unreadable save is listed, marked";
    EXPECT_TRUE(listed[2].mTimeText.empty());

    // The unreadable saves have already raised asserts; clearing them leaves the one from the null
    // device as the only count.
    asserts.Clear();
    EXPECT_TRUE(CloudSaveDownloadDialog::ListSaveFiles(nullptr).empty());
    EXPECT_EQ(asserts.Count(), 1u);
    ProfileManager::sCurrentProfileName.clear();
}

TEST(CloudSaveDownloadDialogTest, WithoutTheCloudTheDialogIsUnseenAndOpensTheProfileScreenWithinAFewFrames)
{
    test::SaveFolder saves;
    // The demo's layout, whose transition times the dialog must not wait for.
    const std::string savedGame = FileSystem::GetResourceDirectory(kResourceGame);
    FileSystem::SetResourceDirectory(kResourceGame, test::DataPath("../../Content/Game"));
    ProfileManager::sCurrentProfileName = "Profile1";
    // This marker is the only file put in the folder, and it alone makes up the one local save
    // counted at the end.
    ProgressManager::SaveValidCheckpoint("Profile2", true);
    LoadTaskScheduler.WaitIdle();
    test::AssertRecorder asserts;

    ScreenManager screens(nullptr, nullptr);
    auto* dialog = VEL_NEW(CloudSaveDownloadDialog, screens, false, "LoadingProfiles", "GUI/CloudSyncDialog.sjson");
    EXPECT_FALSE(dialog->mVisible);
    EXPECT_FALSE(dialog->IsLongWait());
    EXPECT_FALSE(dialog->HasTimedOut());
    dialog->mElapsed = 1000.0f;
    EXPECT_FALSE(dialog->HasTimedOut()) << "no time-out without syncing";
    dialog->mElapsed = 0.0f;
    screens.PushScreen(dialog);

    // The dialog opens the profile screen itself, so the test has no pointer to it and searches
    // the screens by type.
    const auto profileScreen = [&screens]() -> RemoteProfileScreen* {
        for (size_t i = 0; i < screens.GetScreenCount(); ++i)
            if (screens.GetScreenAt(i)->GetType() == RemoteProfileScreen::kType)
                return static_cast<RemoteProfileScreen*>(screens.GetScreenAt(i));
        return nullptr;
    };
    int updates = 0;
    // The bound of 10 updates, a sixth of a second, makes a dialog that never moves on fail at the
    // assert instead of looping forever.
    while (profileScreen() == nullptr && updates < 10)
    {
        screens.Update(1.0f / 60.0f);
        ++updates;
    }
    ASSERT_NE(profileScreen(), nullptr);
    // The profile screen took the local list over: the one save the folder holds, and no cloud.
    EXPECT_EQ(profileScreen()->mLocalSaves.size(), 1u);
    EXPECT_TRUE(profileScreen()->mRemoteSaves.empty());
    screens.Update(1.0f / 60.0f);
    ASSERT_EQ(screens.GetScreenCount(), 1u) << "the dialog has gone";
    EXPECT_EQ(screens.GetScreenAt(0)->GetType(), RemoteProfileScreen::kType);
    ProfileManager::sCurrentProfileName.clear();
    FileSystem::SetResourceDirectory(kResourceGame, savedGame);
}
}  // namespace
}  // namespace vel
