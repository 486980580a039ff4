// Whose run is over, on a save folder with real saves of a small game state: the run markers a
// listing reads, the checkpoint that writes a damaged one again, a marker write that failed, and
// the run of a direct start that leaves the profile's run as it was.
#include "Code/Players/EndedRuns.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/SaveFolder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
int64_t sEndedRunsNowMs = 5000000;
int64_t EndedRunsClock()
{
    return sEndedRunsNowMs;
}

// The marker as this version writes it.
const std::string kValidMarker("VKB1\x11\0\0\0\x01", 9);
const std::string kEndedMarker("VKB1\x11\0\0\0\x00", 9);

class EndedRunsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ProfileManager::sCurrentProfileName = "Profile1";
        ProgressManager::sMonotonicClock = &EndedRunsClock;
        std::ifstream in(test::DataPath("Progress/Game.lua"), std::ios::binary);
        std::stringstream script;
        script << in.rdbuf();
        ASSERT_TRUE(mHost.Run(script.str()) && mHost.Holds("GameState ~= nil"));
    }
    void TearDown() override
    {
        LoadTaskScheduler.WaitIdle();
        EndedRuns::Forget();
        ProgressManager::Reset();
        ProgressManager::sCurrentSaveFile = SaveFileEntry();
        ProgressManager::sLastSaveTime = DateTime();
        ProgressManager::sSaveName.clear();
        ProfileManager::sCurrentSavePath.clear();
        ProfileManager::sPreviousSavePath.clear();
        ProfileManager::sCurrentProfileName.clear();
        test::RestoreEveryOptionDefault();
    }

    // The run's checkpoint made now under `saveName`, its writes finished.
    uint8_t Checkpoint(const std::string& saveName = "")
    {
        sEndedRunsNowMs += 1000;
        ProgressManager::sSaveName = saveName;
        const uint8_t result = EndedRuns::SaveCheckpoint("Profile1", "", false, false);
        LoadTaskScheduler.WaitIdle();
        return result;
    }

    std::vector<SaveInfo> Listing() { return CloudSaveDownloadDialog::ListSaveFiles(&mSaves.mDevice); }

    test::ScriptTestHost mHost;
    test::SaveFolder mSaves;
};

// Only a marker read as not valid ends a run. One that is damaged, empty or of another save version
// (every marker after a change of the save version) is logged, leaves the run in its slot with the
// save it would continue, and the run's next checkpoint writes it again; a readable one is left as
// it is.
TEST_F(EndedRunsTest, OnlyAMarkerReadAsNotValidEndsTheRunAndADamagedOneIsWrittenAgain)
{
    ASSERT_EQ(Checkpoint(), 3);
    const struct
    {
        const char* mWhat;
        std::string mMarker;
        bool mEnded;
        bool mDamaged;
    } cases[] = {
        {"valid", kValidMarker, false, false},
        {"ended", kEndedMarker, true, false},
        {"damaged", "not a marker at all", false, true},
        {"cut short", kValidMarker.substr(0, 6), false, true},
        {"empty", "", false, true},
        {"valid, of the version before", std::string("VKB1\x10\0\0\0\x01", 9), false, true},
        {"ended, of the version before", std::string("VKB1\x10\0\0\0\x00", 9), false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        EndedRuns::Forget();
        mSaves.mFolder.Write("Profile1.v.sav", c.mMarker);
        test::AssertRecorder asserts;
        LogCapture log(kLogError);
        const std::vector<SaveInfo> listing = Listing();
        EXPECT_EQ(EndedRuns::HasEnded("Profile1", listing), c.mEnded);
        EXPECT_EQ(log.Contains("The run marker Profile1.v.sav could not be read; the run stays in its slot"),
                  c.mDamaged);
        EXPECT_EQ(ProgressManager::GetPreferredSave("Profile1", listing).mFileName, "Profile1.sav");

        ASSERT_EQ(Checkpoint(), 3);
        EXPECT_EQ(mSaves.Read("Profile1.v.sav"), c.mDamaged ? kValidMarker : c.mMarker);
        EndedRuns::Forget();
        EXPECT_EQ(EndedRuns::HasEnded("Profile1", Listing()), c.mEnded);
    }
}

// A temporary save newer than the main one is what a damaged marker continues, as a missing one does.
TEST_F(EndedRunsTest, ADamagedMarkerLeavesTheNewerTemporarySaveToContinue)
{
    ASSERT_EQ(Checkpoint(), 3);
    ASSERT_EQ(Checkpoint(ProgressManager::kTempSaveSuffix), 3);
    test::AssertRecorder asserts;
    for (const std::string& marker : {std::string("garbage"), kValidMarker})
    {
        mSaves.mFolder.Write("Profile1.v.sav", marker);
        EXPECT_EQ(ProgressManager::GetPreferredSave("Profile1", Listing()).mFileName, "Profile1_Temp.sav") << marker;
    }
}

// A give-up or a Clear whose marker did not reach the disk (its "SaveErrorPC") is not remembered as
// done: the slot shows what the disk holds, as after a restart. Other files' failures change nothing.
TEST_F(EndedRunsTest, AnEndWhoseMarkerWasNotWrittenIsForgotten)
{
    mSaves.mFolder.Write("Profile1.v.sav", kValidMarker);
    const std::vector<SaveInfo> listing = Listing();
    EndedRuns::End("Profile3");
    EndedRuns::End("Profile1");
    ASSERT_TRUE(EndedRuns::HasEnded("Profile1", listing));
    for (const char* other : {"Profile1.sav", "Profile1.sjson", "GlobalSettingsWin.sjson", ".v.sav"})
    {
        EXPECT_FALSE(EndedRuns::MarkerNotWritten(other)) << other;
        EXPECT_TRUE(EndedRuns::HasEnded("Profile1", listing)) << other;
    }
    LogCapture log(kLogError);
    EXPECT_TRUE(EndedRuns::MarkerNotWritten("Profile1.v.sav"));
    EXPECT_TRUE(log.Contains("The run marker Profile1.v.sav was not written"));
    EXPECT_FALSE(EndedRuns::HasEnded("Profile1", listing));
    EXPECT_TRUE(EndedRuns::HasEnded("Profile3", listing)) << "another profile's end stays";
}

// A crash keeps the run in play continuable, its marker written valid again (a script may have
// written it not valid for a while), but never brings back a run that was given up or cleared, nor
// touches a marker when no run is in play (a crash on the menus of a fresh start).
TEST_F(EndedRunsTest, ACrashKeepsTheRunInPlayButNeverAnEndedOne)
{
    ASSERT_EQ(Checkpoint(), 3);
    mSaves.mFolder.Write("Profile1.v.sav", kEndedMarker);
    EndedRuns::KeepAfterCrash("Profile1");
    LoadTaskScheduler.WaitIdle();
    EXPECT_EQ(mSaves.Read("Profile1.v.sav"), kEndedMarker) << "no run in play";

    EndedRuns::Begin("Profile1");
    LoadTaskScheduler.WaitIdle();
    mSaves.mFolder.Write("Profile1.v.sav", kEndedMarker);
    ConfigOptions::ValidCheckpoint = false;
    EndedRuns::KeepAfterCrash("Profile1");
    LoadTaskScheduler.WaitIdle();
    EXPECT_EQ(mSaves.Read("Profile1.v.sav"), kValidMarker) << "the run in play";
    EXPECT_TRUE(ConfigOptions::ValidCheckpoint);

    EndedRuns::End("Profile1");
    EndedRuns::KeepAfterCrash("Profile1");
    LoadTaskScheduler.WaitIdle();
    EXPECT_EQ(mSaves.Read("Profile1.v.sav"), kEndedMarker) << "a run given up";
    EndedRuns::Forget();
    EXPECT_TRUE(EndedRuns::HasEnded("Profile1", Listing())) << "after a restart";

    EndedRuns::BeginDirectRun();
    ConfigOptions::ValidCheckpoint = false;
    EndedRuns::KeepAfterCrash("Profile1");
    LoadTaskScheduler.WaitIdle();
    EXPECT_EQ(mSaves.Read("Profile1.v.sav"), kEndedMarker) << "a direct run writes its own marker";
    EXPECT_EQ(mSaves.Read("Profile1_DirectLoad.v.sav"), kValidMarker);
    EXPECT_FALSE(ConfigOptions::ValidCheckpoint) << "and leaves the profile's settings as they were";
}

// Giving up a direct run (or playing it to its end) ends that run alone: the profile's run, its
// marker, its saves and its settings are as they were, and its slot still continues.
TEST_F(EndedRunsTest, AGiveUpInADirectRunLeavesTheProfilesRun)
{
    ASSERT_EQ(Checkpoint(), 3);
    EndedRuns::Begin("Profile1");
    LoadTaskScheduler.WaitIdle();
    const std::string save = mSaves.Read("Profile1.sav");

    EndedRuns::BeginDirectRun();
    ASSERT_EQ(Checkpoint(), 3);
    std::vector<std::string> profileSaves;
    ProfileManager::sCallRecorder = [&profileSaves](const std::string& call) { profileSaves.push_back(call); };
    EndedRuns::EndAndSave("Profile1");
    ProfileManager::sCallRecorder = nullptr;
    LoadTaskScheduler.WaitIdle();
    EXPECT_TRUE(ConfigOptions::ValidCheckpoint);
    EXPECT_TRUE(profileSaves.empty());
    EXPECT_EQ(mSaves.Read("Profile1_DirectLoad.v.sav"), kEndedMarker);
    EXPECT_EQ(mSaves.Read("Profile1.v.sav"), kValidMarker);
    EXPECT_EQ(mSaves.Read("Profile1.sav"), save);
    EndedRuns::Forget();
    EXPECT_FALSE(EndedRuns::HasEnded("Profile1", Listing()));
}

// A direct start's checkpoints go under a name of their own, its marker too: the profile's save,
// its backups and its marker are left byte for byte. A new run of the profile ends the direct run.
TEST_F(EndedRunsTest, ADirectRunSavesUnderItsOwnNameUntilTheProfilesRunBegins)
{
    ASSERT_EQ(Checkpoint(), 3);
    ASSERT_EQ(Checkpoint(), 3);
    EndedRuns::Begin("Profile1");
    LoadTaskScheduler.WaitIdle();
    const std::vector<std::string> before = mSaves.mFolder.Names();
    const std::string save = mSaves.Read("Profile1.sav");
    const std::string backup = mSaves.Read("Profile1.sav.bak");

    EndedRuns::BeginDirectRun();
    ASSERT_TRUE(mHost.Run("GameState.LocationName = 'Courtyard'"));
    EXPECT_TRUE(EndedRuns::IsDirectRun());
    EXPECT_EQ(EndedRuns::RunSaveName("Profile1"), "Profile1_DirectLoad");
    ASSERT_EQ(Checkpoint(), 3);
    ASSERT_EQ(Checkpoint(ProgressManager::kTempSaveSuffix), 3);
    EXPECT_EQ(mSaves.Read("Profile1.sav"), save);
    EXPECT_EQ(mSaves.Read("Profile1.sav.bak"), backup);
    EXPECT_EQ(mSaves.Read("Profile1.v.sav"), kValidMarker);
    std::vector<std::string> expected = before;
    expected.insert(expected.end(), {"Profile1_DirectLoad.sav", "Profile1_DirectLoad_Temp.sav"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(mSaves.mFolder.Names(), expected);
    EXPECT_EQ(ProgressManager::GetPreferredSave("Profile1", Listing()).mFileName, "Profile1.sav");

    EndedRuns::Begin("Profile1");
    EXPECT_FALSE(EndedRuns::IsDirectRun());
    ASSERT_EQ(Checkpoint(), 3);
    SaveInfo info;
    DateTime time;
    ASSERT_EQ(ProgressManager::GetSaveInfo("Profile1", "Profile1.sav", &mSaves.mDevice, info, time), 3);
    EXPECT_EQ(info.mLocation, "Courtyard") << "the profile's new run saves in its slot";
}

}  // namespace
}  // namespace vel
