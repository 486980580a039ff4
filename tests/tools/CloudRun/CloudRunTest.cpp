// The CloudRun tool, started as a program: the cloud save download and upload dialogs against a
// scripted remote device on temporary folders, with saves written by ProgressRun from the fixture game of
// tests/data/Progress (three saves that differ in their runs, so in their checksums, and a damaged
// one).
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
namespace fs = std::filesystem;

// The search goes on one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Each call of Run starts a new process, so within a test nothing passes from one run to the next
// except the files in the local and remote folders. The folders belong to one test, while the
// saves under sSaves are written once and shared by the whole suite.
class CloudRunTest : public testing::Test
{
protected:
    // Runs once before the first test of a suite. CloudUploadTest inherits it and is a suite of
    // its own, so the saves are written again for that one, into a new folder.
    static void SetUpTestSuite()
    {
        sSaves = new test::TempDir();
        for (const char* runs : {"3", "4", "5"})
        {
            const fs::path folder = fs::path(sSaves->Path()) / runs;
            fs::create_directories(folder);
            // The Lua line sets the completed runs to 3, 4 or 5 before the save is made, and that
            // is what makes the three files differ. Each goes into a folder of its own because the
            // file name is Profile1.sav in all of them.
            const test::ToolRun written =
                test::RunTool("ProgressRun",
                              {folder.string(), "--content", test::DataPath("../../Content"), "--script",
                               test::DataPath("Progress/Game.lua"), "--lua",
                               std::string("GameState.CompletedRunsCache = ") + runs, "--save", "Profile1", "--wait"},
                              test::ToolErrors::Discard);
            // A failed ASSERT leaves this function at once, so the later saves and the damaged
            // file are then not written.
            ASSERT_EQ(written.mExitCode, 0) << written.mOutput;
        }
        std::ofstream(fs::path(sSaves->Path()) / "damaged.sav", std::ios::binary) << "this is not a save";
    }
    static void TearDownTestSuite()
    {
        delete sSaves;
        // Back to null, because the next suite built on this fixture fills the same pointer again.
        sSaves = nullptr;
    }

    // A save of the fixture game with that many completed runs ("3", "4" or "5"), or the damaged one.
    static std::string Save(const std::string& runs)
    {
        if (runs == "damaged")
            return (fs::path(sSaves->Path()) / "damaged.sav").string();
        return (fs::path(sSaves->Path()) / runs / "Profile1.sav").string();
    }

    // The contents of the file that Save names, for comparing a whole profile file after a sync.
    // The path given to Read is relative to the saves folder, unlike the full path that Save
    // returns for use in a script.
    static std::string SaveBytes(const std::string& runs)
    {
        return sSaves->Read(runs == "damaged" ? "damaged.sav" : runs + "/Profile1.sav");
    }

    // Writes the lines to script.txt, one command to a line, and runs the tool on the local
    // folder. The script of an earlier call is overwritten. With remote false the --remote option
    // is left out, which is how the tests get a tool without a remote device.
    test::ToolRun Run(const std::vector<std::string>& lines, bool remote = true)
    {
        std::string script;
        for (const std::string& line : lines)
            script += line + "\n";
        const std::string path = mFolder.File("script.txt");
        std::ofstream(path, std::ios::binary) << script;
        std::vector<std::string> arguments = {mLocal, "--content", test::DataPath("../../Content"), "--script", path};
        if (remote)
            arguments.insert(arguments.end(), {"--remote", mRemote});
        test::ToolRun run = test::RunTool("CloudRun", arguments, test::ToolErrors::Discard);
        // Both checks are EXPECTs, so the run is still returned and the caller's own checks add to
        // the report. The "bad line" check makes a mistyped script command fail the test instead
        // of passing unnoticed.
        EXPECT_EQ(run.mExitCode, 0) << run.mOutput;
        EXPECT_FALSE(run.Has("bad line")) << run.mOutput;
        return run;
    }

    // The "cloud <file> ..." line of a dump.
    static std::string Sums(const test::ToolRun& run, const std::string& file)
    {
        return run.Line("cloud " + file + " ");
    }

    static std::vector<std::string> Calls(const test::ToolRun& run, const std::string& prefix)
    {
        return run.LinesStartingWith(prefix);
    }

    // Has to stay above mLocal and mRemote: members are initialised in the order of their
    // declaration, and both paths are built from this folder.
    test::TempDir mFolder;
    const std::string mLocal = mFolder.File("local");
    const std::string mRemote = mFolder.File("remote");
    static test::TempDir* sSaves;

    // The folders exist before the first Run, and they start empty, so a test sees just the files
    // its script or its own code puts there.
    void SetUp() override
    {
        fs::create_directories(mLocal);
        fs::create_directories(mRemote);
    }
};

test::TempDir* CloudRunTest::sSaves = nullptr;

TEST_F(CloudRunTest, AnEmptyCacheIsTwelveBytes)
{
    const test::ToolRun run = Run({"cache-save"}, false);
    // The first number is the file size and the text after it the contents in hex, two digits to a
    // byte: 24 digits for 12 bytes. With nothing synchronised the last eight bytes are zero.
    EXPECT_TRUE(run.Has("cache-file 12 564b42310000000000000000")) << run.mOutput;
}

// Save 3 is put only in the cloud and save 4 only in the local folder, under different profile
// names, so one download session has to move one file each way.
TEST_F(CloudRunTest, ACloudOnlyProfileIsDownloadedAndALocalOnlyOneUploaded)
{
    const test::ToolRun run = Run({"save remote Profile1.sav " + Save("3"), "save local Profile2.sav " + Save("4"),
                                   "upload ok updates 2", "download", "step 60", "dump"});
    EXPECT_TRUE(run.Has("copy Profile1.sav ok")) << run.mOutput;
    EXPECT_TRUE(run.Has("sync Profile1 NewerCloudSave")) << run.mOutput;
    EXPECT_EQ(mFolder.Read("local/Profile1.sav"), SaveBytes("3"));
    // Compares the full list of uploads, so it also proves that the freshly downloaded Profile1 is
    // not sent back.
    EXPECT_EQ(Calls(run, "remote UploadFile"), std::vector<std::string>{"remote UploadFile Profile2 Profile2.sav"});
    EXPECT_TRUE(run.Has("log Uploading profile Profile2")) << run.mOutput;
    // Uploaded: in sync, with the uploaded file's checksum remembered on both sides.
    EXPECT_TRUE(run.Has("sync Profile2 NoChanges")) << run.mOutput;
    const std::string sums = Sums(run, "Profile2.sav");
    // The line alternates labels and sums, as in "cloud Profile2.sav 0 previous 0 local 0". The
    // words "cloud", "previous" and "local" are read only to get past them.
    std::istringstream words(sums);
    std::string cloud, file, sum, previous, previousSum, local, localSum;
    words >> cloud >> file >> sum >> previous >> previousSum >> local >> localSum;
    // Needed beside the two comparisons below, since three sums of 0 would also be equal to each
    // other.
    EXPECT_NE(sum, "0") << sums;
    EXPECT_EQ(previousSum, sum) << sums;
    EXPECT_EQ(localSum, sum) << sums;
    // The dialog ends in the profile screen.
    EXPECT_TRUE(run.Has("spinner 2 1")) << run.mOutput;
    EXPECT_TRUE(run.Has("push RemoteProfileScreen")) << run.mOutput;
}

TEST_F(CloudRunTest, AFailedUploadIsRetriedAndMarksNothingAsSynchronised)
{
    const test::ToolRun run =
        Run({"save local Profile2.sav " + Save("4"), "upload fail", "download", "step 12", "dump"});
    EXPECT_TRUE(run.Has("sync Profile2 NewerLocalSave")) << run.mOutput;
    // Two or more identical calls within the 12 steps show the retry; a dialog that gave up after
    // the first failure would leave one.
    EXPECT_GE(Calls(run, "remote UploadFile Profile2 Profile2.sav").size(), 2u) << run.mOutput;
    // All three sums stay 0, the local one included, although the local file exists. A sum
    // remembered here would make a later sync take the profile as already uploaded.
    EXPECT_EQ(Sums(run, "Profile2.sav"), "cloud Profile2.sav 0 previous 0 local 0");
    EXPECT_FALSE(run.Has("push RemoteProfileScreen")) << run.mOutput;
}

// The same save lies on both sides before any sync, so there is nothing to transfer, yet the
// checksum must be remembered: later syncs compare against it to tell which side has changed.
TEST_F(CloudRunTest, AFirstSyncOfEqualFilesRemembersTheirChecksum)
{
    const test::ToolRun run = Run({"save both Profile1.sav " + Save("3"), "download", "step 20", "dump"});
    EXPECT_TRUE(run.Has("sync Profile1 NoChanges")) << run.mOutput;
    EXPECT_FALSE(run.Has("copy Profile1.sav ok")) << run.mOutput;
    EXPECT_TRUE(Calls(run, "remote UploadFile").empty()) << run.mOutput;
    // Both tables of the cache file hold the file.
    EXPECT_EQ(CountOf(mFolder.Read("local/cloud.cache"), "Profile1.sav"), 2u);
    const std::string sums = Sums(run, "Profile1.sav");
    // Guards the next check: a search in an empty text finds nothing either, so a dump without the
    // line would pass it. A zero sum or previous sum stands between two spaces, as in
    // "Profile1.sav 0 previous 0 local".
    EXPECT_FALSE(sums.empty()) << run.mOutput;
    EXPECT_EQ(sums.find(" 0 "), std::string::npos) << sums;
}

TEST_F(CloudRunTest, ChangesOnBothSidesOrADamagedFileLeaveTheProfileConflicted)
{
    struct Case
    {
        // Names of saves for Save and SaveBytes. They share their names with the fixture's folder
        // paths, so in the loop c.mLocal is a save such as "4" and plain mLocal is the folder.
        const char* mLocal;
        const char* mRemote;
        const char* mLog;
    };
    // Both cases start from save 3 as the last synchronised state. In the first, 4 and 5 each
    // differ from it and from each other; in the second the local side still has 3 and only the
    // cloud copy has become unreadable.
    const Case cases[] = {
        {"4", "5", "File Profile1.sav is out of sync with the cloud, conflict while downloading, solve manually"},
        {"3", "damaged", "File Profile1.sav is corrupted or incompatible"},
    };
    for (const Case& c : cases)
    {
        // A first sync of save 3 on both sides, then each side changes.
        fs::remove_all(mLocal);
        fs::remove_all(mRemote);
        fs::create_directories(mLocal);
        fs::create_directories(mRemote);
        ASSERT_EQ(Run({"save both Profile1.sav " + Save("3"), "download", "step 20"}).mExitCode, 0);
        const test::ToolRun run = Run({"save local Profile1.sav " + Save(c.mLocal),
                                       "save remote Profile1.sav " + Save(c.mRemote), "download", "step 20", "dump"});
        EXPECT_TRUE(run.Has("sync Profile1 Conflicted")) << run.mOutput;
        EXPECT_TRUE(run.Has("log Profile1 status: CONFLICTED -- There are changes locally and in the cloud."))
            << run.mOutput;
        const bool logged = std::any_of(run.mLines.begin(), run.mLines.end(), [&c](const std::string& line) {
            // Compares only the start of the line, so a log line that goes on after the expected
            // text still counts.
            return line.rfind(std::string("log ") + c.mLog, 0) == 0;
        });
        EXPECT_TRUE(logged) << c.mLog << "\n" << run.mOutput;
        // Neither downloaded nor uploaded.
        EXPECT_TRUE(Calls(run, "copy ").empty()) << run.mOutput;
        EXPECT_TRUE(Calls(run, "remote UploadFile").empty()) << run.mOutput;
        // The local file must still be the one the script put there, byte for byte, whichever way
        // the conflict arose.
        EXPECT_EQ(mFolder.Read("local/Profile1.sav"), SaveBytes(c.mLocal));
    }
}

TEST_F(CloudRunTest, ADeviceThatNeverGetsReadyIsGivenUpForTheLocalSaves)
{
    // The marks bracket the moment of the long wait text: "early" comes at 24.9 seconds and "late"
    // at 25.1, so the text has to appear at about 25. A further 25 seconds bring the total to
    // 50.1, and the time out has to fall after "late".
    const test::ToolRun run = Run({"save local Profile1.sav " + Save("3"), "state 0", "download", "wait 24.9",
                                   "mark early", "wait 0.2", "mark late", "wait 25", "step 60"});
    const size_t early = run.IndexOf("mark early");
    const size_t late = run.IndexOf("mark late");
    const size_t longWait = run.IndexOf("text CloudSaves_SyncingDialogTextLongWait");
    EXPECT_LT(early, longWait) << run.mOutput;
    EXPECT_LT(longWait, late) << run.mOutput;
    const size_t timedOut = run.IndexOf("log Connection timed out in initial state");
    EXPECT_LT(late, timedOut) << run.mOutput;
    EXPECT_TRUE(run.Has("spinner 3 0")) << run.mOutput;
    // The local path goes on: no cloud listing, the profile screen on the local saves.
    EXPECT_TRUE(Calls(run, "remote ListFiles").empty()) << run.mOutput;
    // The local listing may start only once the device has been given up, not while the dialog is
    // still waiting for it.
    EXPECT_LT(timedOut, run.IndexOf("state CloudSaveDownloadDialog 2 ListingLocal")) << run.mOutput;
    EXPECT_TRUE(run.Has("push RemoteProfileScreen")) << run.mOutput;
}

TEST_F(CloudRunTest, AFailedTransferAfterTheListingShowsTheFailureUntilConfirmed)
{
    struct Case
    {
        const char* mState;
        const char* mText;
        const char* mLog;
        bool mCancels;
    };
    // The number goes to the script's "state" command. State 3 gives the general failure text and
    // cancels the transfers, state 2 gives the expired session text and must not cancel them.
    const Case cases[] = {
        {"3", "text CloudSaves_SyncingDialogTextFailure", "log Sync failed, other issue", true},
        {"2", "text CloudSaveError_SteamSessionExpired", "log Sync failed, authentication issue", false},
    };
    for (const Case& c : cases)
    {
        // The folders are not emptied between the cases. No case may copy anything, as checked
        // below, so the second one again finds Profile1 in the cloud only.
        const test::ToolRun run = Run({"save remote Profile1.sav " + Save("3"), std::string("state ") + c.mState,
                                       "download", "step 10", "mark failed", "press confirm", "step 30"});
        EXPECT_TRUE(run.Has(c.mLog)) << run.mOutput;
        EXPECT_TRUE(run.Has(c.mText)) << run.mOutput;
        EXPECT_TRUE(run.Has("spinner 3 1")) << run.mOutput;
        EXPECT_EQ(run.Has("remote Delete CANCELTRANSFERS"), c.mCancels) << run.mOutput;
        // The failure is reached before the mark, and thus before the confirm is pressed; the
        // profile screen must come after the mark. Together they show that the dialog stays on the
        // failure until the player answers.
        EXPECT_LT(run.IndexOf("state CloudSaveDownloadDialog 6 Failed"), run.IndexOf("mark failed")) << run.mOutput;
        // Nothing was resolved or copied; the confirm opens the profile screen.
        EXPECT_FALSE(run.Has("state CloudSaveDownloadDialog 5 Resolving")) << run.mOutput;
        EXPECT_TRUE(Calls(run, "copy ").empty()) << run.mOutput;
        EXPECT_LT(run.IndexOf("mark failed"), run.IndexOf("push RemoteProfileScreen")) << run.mOutput;
    }
}

// Unlike a device that never gets ready, a device that does not exist leads to the failure state
// within a few steps. No confirm is pressed, so the profile screen must not open.
TEST_F(CloudRunTest, SyncingWithoutARemoteDeviceFails)
{
    const test::ToolRun run = Run({"download", "step 10"}, false);
    EXPECT_TRUE(run.Has("state CloudSaveDownloadDialog 6 Failed")) << run.mOutput;
    EXPECT_TRUE(run.Has("text CloudSaves_SyncingDialogTextFailure")) << run.mOutput;
    EXPECT_FALSE(run.Has("push RemoteProfileScreen")) << run.mOutput;
}

// The cloud copy of Profile1 after a first sync of save 3 on both sides, then changed to save 4.
class CloudUploadTest : public CloudRunTest
{
protected:
    // The cloud file is replaced directly on disk, not through the tool, so the cache still holds
    // what the first sync remembered about save 3. To the next run this looks like an upload from
    // another machine. A failed ASSERT leaves only this helper, not the test that called it.
    void SyncThenChangeTheCloud(const std::string& cloud = "4")
    {
        ASSERT_EQ(Run({"save both Profile1.sav " + Save("3"), "download", "step 60"}).mExitCode, 0);
        // The first sync has left a Profile1.sav in the remote folder, and copy_file reports an
        // error for an existing target unless told to overwrite it.
        std::filesystem::copy_file(Save(cloud), fs::path(mRemote) / "Profile1.sav",
                                   fs::copy_options::overwrite_existing);
    }
};

TEST_F(CloudUploadTest, TheUsualPathUploadsAfterASecondAndLeavesTwoSecondsAfterSuccess)
{
    // The waits bracket both delays. At 0.9 seconds the transfers must not be queued yet, and 0.3
    // more passes the one second. After the success 1.9 seconds must not leave the dialog yet, and
    // 0.3 more passes the two seconds.
    const test::ToolRun run =
        Run({"save local Profile1.sav " + Save("3"), "upload ok updates 3", "upload", "wait 0.9", "mark start",
             "wait 0.3", "step 10", "mark uploaded", "wait 1.9", "mark leaving", "wait 0.3", "step 3", "dump"});
    EXPECT_LT(run.IndexOf("mark start"), run.IndexOf("state CloudSaveUploadDialog 1 QueueTransfers")) << run.mOutput;
    EXPECT_EQ(Calls(run, "remote UploadFile"), std::vector<std::string>{"remote UploadFile Profile1 Profile1.sav"});
    EXPECT_LT(run.IndexOf("state CloudSaveUploadDialog 9 Succeeded"), run.IndexOf("mark uploaded")) << run.mOutput;
    EXPECT_TRUE(run.Has("text CloudSaves_SyncingOnQuitDialogTextSuccess")) << run.mOutput;
    EXPECT_TRUE(run.Has("spinner 2 1")) << run.mOutput;
    EXPECT_LT(run.IndexOf("mark leaving"), run.IndexOf("push MainMenuScreen")) << run.mOutput;
    // The uploaded file counts as synchronised.
    const std::string sums = Sums(run, "Profile1.sav");
    EXPECT_EQ(sums.find(" 0 "), std::string::npos) << sums;
}

TEST_F(CloudUploadTest, AChangedCloudCopyAsksWhichSavesToKeep)
{
    // The local side holds save 3 and the cloud save 4, so mLocalAfter tells which one was kept on
    // this machine.
    struct Case
    {
        const char* mPress;
        const char* mLocalAfter;
        bool mUploads;
        bool mLeaves;
    };
    const Case cases[] = {
        // Keep local: uploaded; keep cloud: copied here; cancel: back in the run.
        {"confirm", "3", true, true},
        {"alternate", "4", false, true},
        {"cancel", "3", false, false},
    };
    for (const Case& c : cases)
    {
        fs::remove_all(mLocal);
        fs::remove_all(mRemote);
        fs::create_directories(mLocal);
        fs::create_directories(mRemote);
        SyncThenChangeTheCloud();
        // The upload runs in a new process, so the script loads the cache of the first sync before
        // it starts. The 2.2 seconds after the choice cover the two seconds the dialog stays open
        // after a success; without them the main menu would not be reached.
        const test::ToolRun run = Run({"cache-load", "upload", "wait 1.2", "step 5", "mark choose",
                                       std::string("press ") + c.mPress, "step 10", "wait 2.2", "step 3"});
        EXPECT_TRUE(run.Has("log File Profile1.sav is out of sync with the cloud")) << run.mOutput;
        EXPECT_TRUE(run.Has("title CloudSaveMessage_StorageConflict")) << run.mOutput;
        EXPECT_LT(run.IndexOf("state CloudSaveUploadDialog 3 AwaitingChoice"), run.IndexOf("mark choose"))
            << run.mOutput;
        EXPECT_EQ(mFolder.Read("local/Profile1.sav"), SaveBytes(c.mLocalAfter)) << c.mPress;
        // Compared with the expected flag in both directions, so an upload after "alternate" or
        // "cancel" fails the test just as a missing one after "confirm" does.
        EXPECT_EQ(!Calls(run, "remote UploadFile").empty(), c.mUploads) << c.mPress << "\n" << run.mOutput;
        EXPECT_EQ(run.Has("push MainMenuScreen"), c.mLeaves) << c.mPress << "\n" << run.mOutput;
        if (std::string(c.mPress) == "alternate")
        {
            EXPECT_TRUE(run.Has("copy Profile1.sav ok")) << run.mOutput;
            EXPECT_TRUE(run.Has("state CloudSaveUploadDialog 9 Succeeded")) << run.mOutput;
        }
        // Cancelling has to undo everything the dialog set up: both fades go back to 0, and the
        // question and the upload dialog under it are closed.
        if (std::string(c.mPress) == "cancel")
        {
            EXPECT_TRUE(run.Has("fade Pause 0")) << run.mOutput;
            EXPECT_TRUE(run.Has("fade LowPass 0")) << run.mOutput;
            EXPECT_TRUE(run.Has("pop ThreeWayDialog")) << run.mOutput;
            EXPECT_TRUE(run.Has("pop CloudSaveUploadDialog")) << run.mOutput;
        }
    }
}

// With a readable save on one side only there is nothing to ask. A damaged cloud copy is
// overwritten by the local save, but a damaged local file must never reach the cloud, so that case
// is put off without an upload.
TEST_F(CloudUploadTest, ADamagedCloudSaveIsReplacedAndADamagedLocalOneDefers)
{
    {
        SyncThenChangeTheCloud("damaged");
        const test::ToolRun run = Run({"cache-load", "upload", "wait 1.2", "step 10"});
        EXPECT_TRUE(run.Has("log Remote file corrupted, uploading")) << run.mOutput;
        EXPECT_FALSE(run.Has("push ThreeWayDialog")) << run.mOutput;
        EXPECT_FALSE(Calls(run, "remote UploadFile").empty()) << run.mOutput;
    }
    // The second half reuses the folders with the roles swapped: damaged here, save 3 in the
    // cloud. Both files are overwritten, so the result of the first half does not matter.
    std::filesystem::copy_file(Save("damaged"), fs::path(mLocal) / "Profile1.sav",
                               fs::copy_options::overwrite_existing);
    std::filesystem::copy_file(Save("3"), fs::path(mRemote) / "Profile1.sav", fs::copy_options::overwrite_existing);
    const test::ToolRun run = Run({"upload", "wait 1.2", "step 10"});
    EXPECT_TRUE(run.Has("log Local file corrupted or incompatible save version detected, nothing done")) << run.mOutput;
    EXPECT_TRUE(run.Has("state CloudSaveUploadDialog 7 DeferResolution")) << run.mOutput;
    EXPECT_TRUE(run.Has("text CloudSaves_SyncingOnQuitDialogTextDeferResolution")) << run.mOutput;
    EXPECT_TRUE(Calls(run, "remote UploadFile").empty()) << run.mOutput;
}

TEST_F(CloudUploadTest, AnUploadPastTheTimeOutIsCancelled)
{
    // A million updates cannot pass within this script, so the upload is still running when the
    // time out comes. It has to fall after the mark at 49 seconds and within the 1.2 seconds and 3
    // steps that follow.
    const test::ToolRun run = Run({"save local Profile1.sav " + Save("3"), "upload ok updates 1000000", "upload",
                                   "wait 49", "mark late", "wait 1.2", "step 3"});
    const size_t late = run.IndexOf("mark late");
    EXPECT_LT(run.IndexOf("text CloudSaves_SyncingOnQuitDialogTextLongWait"), late) << run.mOutput;
    EXPECT_LT(late, run.IndexOf("remote Delete CANCELTRANSFERS")) << run.mOutput;
    // The cancelled transfer ends as a failure, with leave and retry offered.
    EXPECT_TRUE(run.Has("state CloudSaveUploadDialog 6 Failed")) << run.mOutput;
}

TEST_F(CloudUploadTest, WithoutARemoteDeviceTheCheckFailsAndARetryStartsOverAfterTwoSeconds)
{
    // In the failed dialog "cancel" asks for the retry. The mark is set 1.9 seconds later and the
    // script goes on for 0.2 more, so the restart has to come at about two seconds.
    const test::ToolRun run = Run({"save local Profile1.sav " + Save("3"), "upload", "wait 1.2", "step 5",
                                   "press cancel", "wait 1.9", "mark retry", "wait 0.2", "step 3"},
                                  false);
    EXPECT_TRUE(run.Has("state CloudSaveUploadDialog 6 Failed")) << run.mOutput;
    EXPECT_TRUE(run.Has("text CloudSaves_SyncingOnQuitDialogTextFailure")) << run.mOutput;
    EXPECT_TRUE(run.Has("state CloudSaveUploadDialog 8 Retrying")) << run.mOutput;
    const size_t retry = run.IndexOf("mark retry");
    const std::vector<std::string>& lines = run.mLines;
    // Looks for the starting state from the mark onwards, so that the line of the first start does
    // not count. The min keeps the iterator inside the list when the mark was not found, and a
    // missing restart gives lines.size(), which the check below refuses.
    const size_t restarted = std::find(lines.begin() + static_cast<std::ptrdiff_t>(std::min(retry, lines.size())),
                                       lines.end(), "state CloudSaveUploadDialog 0 Starting") -
                             lines.begin();
    EXPECT_LT(retry, restarted) << run.mOutput;
    EXPECT_LT(restarted, lines.size()) << run.mOutput;
    EXPECT_FALSE(run.Has("push MainMenuScreen")) << run.mOutput;
}

}  // namespace
}  // namespace vel
