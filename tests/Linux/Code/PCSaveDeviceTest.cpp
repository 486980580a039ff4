#include "Linux/Code/PCSaveDevice.h"

#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Serialization/Adler32.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"
#include "Support/TempDir.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vel
{
namespace
{
// A container's bytes as the game writes them: the magic, the Adler-32 of `payload`, the payload.
std::string SealedContainer(const std::string& payload)
{
    const uint32_t checksum = Adler32(kAdler32Initial, reinterpret_cast<const uint8_t*>(payload.data()), 0,
                                      payload.size());
    std::string bytes = "VKB1";
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(checksum >> (8 * i));
    return bytes + payload;
}

// A save of this version whose header begins with `text`.
std::string SealedSave(const std::string& text)
{
    return SealedContainer(std::string("\x11\0\0\0", 4) + text);
}

// A checkpoint marker of this save version holding `flag`.
std::string MarkerBytes(char flag)
{
    return std::string("VKB1\x11\0\0\0", 8) + flag;
}

class PCSaveDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, mFolder.Path());
        FileSystem::SetResourceDirectory(kResourceScreenshots, mFolder.File("Screenshots"));
        ASSERT_TRUE(mDevice.Init());
        PCSaveDevice::sNumberedBackupPending = true;
        ConfigOptions::BackupSaveCount = 0;
        ConfigOptions::ScreenshotCount = 0;
    }
    void TearDown() override
    {
        mDevice.Shutdown();
        PCSaveDevice::sNumberedBackupPending = true;
        ConfigOptions::BackupSaveCount = 0;
        ConfigOptions::ScreenshotCount = 0;
    }

    uint8_t SaveText(const std::string& fileName, const std::string& text, const std::string& folder = "")
    {
        return mDevice.Save("Profiles", folder, fileName, "Profile", [&text](FileStream& stream) {
            return stream.Write(text.data(), text.size()) == text.size();
        });
    }

    uint8_t LoadText(const std::string& fileName, std::string& text)
    {
        return mDevice.Load("Profiles", "", fileName, [&text](FileStream& stream) {
            text.assign(static_cast<size_t>(stream.GetSize() - stream.Tell()), '\0');
            return stream.Read(text.data(), text.size()) == text.size();
        });
    }

    test::TempDir mFolder;
    PCSaveDevice mDevice;
};

TEST_F(PCSaveDeviceTest, ASavedFileReadsBackAndLeavesNoTemporaryFile)
{
    EXPECT_EQ(SaveText("GlobalSettingsWin.sjson", "{\n}\n"), kSaveResultOk);
    EXPECT_EQ(SaveText("GlobalSettingsWin.sjson", "{\n  VSync = false\n}\n"), kSaveResultOk);
    std::string text;
    EXPECT_EQ(LoadText("GlobalSettingsWin.sjson", text), kSaveResultOk);
    EXPECT_EQ(text, "{\n  VSync = false\n}\n");
    EXPECT_EQ(mFolder.Read("GlobalSettingsWin.sjson.bak"), "{\n}\n");
    EXPECT_EQ(mFolder.Names(), (std::vector<std::string>{"GlobalSettingsWin.sjson", "GlobalSettingsWin.sjson.bak"}));
}

TEST_F(PCSaveDeviceTest, TheFirstSaveOfAProfileSaveInARunMakesTheNumberedBackup)
{
    // The first save has nothing to copy, yet it takes the run's numbered backup.
    EXPECT_EQ(SaveText("Profile1.sav", SealedSave("one")), kSaveResultOk);
    EXPECT_EQ(ConfigOptions::BackupSaveCount, 1);
    EXPECT_FALSE(PCSaveDevice::sNumberedBackupPending);
    EXPECT_EQ(SaveText("Profile1.sav", SealedSave("two")), kSaveResultOk);
    EXPECT_EQ(mFolder.Names(), (std::vector<std::string>{"Profile1.sav", "Profile1.sav.bak"}));
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak"), SealedSave("one"));

    // The next run: its first save copies what the last run left to the next number.
    PCSaveDevice::sNumberedBackupPending = true;
    EXPECT_EQ(SaveText("Profile1.sav", SealedSave("three")), kSaveResultOk);
    EXPECT_EQ(ConfigOptions::BackupSaveCount, 2);
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak2"), SealedSave("two"));
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak"), SealedSave("two"));

    // After 7 the rotation starts again at 1.
    PCSaveDevice::sNumberedBackupPending = true;
    ConfigOptions::BackupSaveCount = 7;
    EXPECT_EQ(SaveText("Profile1.sav", SealedSave("four")), kSaveResultOk);
    EXPECT_EQ(ConfigOptions::BackupSaveCount, 1);
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak1"), SealedSave("three"));
}

TEST_F(PCSaveDeviceTest, OtherFilesNeverTakeTheNumberedBackup)
{
    const struct
    {
        const char* mName;
        std::string mFirst;
        std::string mSecond;
    } files[] = {
        {"Profile1_Temp.sav", SealedSave("a"), SealedSave("b")}, {"Profile1.v.sav", MarkerBytes(1), MarkerBytes(0)},
        {"profile1.sav", SealedSave("a"), SealedSave("b")},      {"Profile5.sav", SealedSave("a"), SealedSave("b")},
        {"Profile1.sjson", "a", "b"},
    };
    for (const auto& [name, first, second] : files)
    {
        EXPECT_EQ(SaveText(name, first), kSaveResultOk) << name;
        EXPECT_EQ(SaveText(name, second), kSaveResultOk) << name;
        EXPECT_EQ(mFolder.Read(std::string(name) + ".bak"), first) << name;
        EXPECT_TRUE(PCSaveDevice::sNumberedBackupPending) << name;
        EXPECT_EQ(ConfigOptions::BackupSaveCount, 0) << name;
    }
    for (const std::string& entry : mFolder.Names())
        EXPECT_EQ(entry.find(".bak1"), std::string::npos) << entry;
}

TEST_F(PCSaveDeviceTest, WithoutBackupsNothingIsCopiedOrOffered)
{
    mDevice.mBackupsEnabled = false;
    mFolder.Write("Profile2.sav.bak", "old");
    EXPECT_FALSE(mDevice.HasBackup("Profile2", "", "Profile2.sav"));
    EXPECT_EQ(mDevice.RestoreBackup("Profile2", "", "Profile2.sav"), kSaveResultNone);
    EXPECT_EQ(SaveText("Profile2.sav", "a"), kSaveResultOk);
    EXPECT_EQ(SaveText("Profile2.sav", "b"), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile2.sav.bak"), "old");
    EXPECT_EQ(ConfigOptions::BackupSaveCount, 0);
}

TEST_F(PCSaveDeviceTest, ABackupIsRestoredOnlyWhenItReadsAndCouldBePutInPlace)
{
    EXPECT_EQ(mDevice.RestoreBackup("Profile1", "", "Profile1.sav"), kSaveResultNone) << "no backup";
    ASSERT_EQ(SaveText("Profile1.sav", SealedSave("good")), kSaveResultOk);
    ASSERT_EQ(SaveText("Profile1.sav", SealedSave("newer")), kSaveResultOk);
    mFolder.Write("Profile1.sav", "damaged");
    EXPECT_TRUE(mDevice.HasBackup("Profile1", "", "Profile1.sav"));
    EXPECT_EQ(mDevice.RestoreBackup("Profile1", "", "Profile1.sav"), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.sav"), SealedSave("good"));
    EXPECT_EQ(mFolder.Names(), (std::vector<std::string>{"Profile1.sav", "Profile1.sav.bak"}))
        << "the damaged save it replaced is kept nowhere";

    LogCapture log(kLogError);
    // A backup that does not read as a save of this version replaces nothing.
    for (const std::string& unreadable : {std::string("damaged"), SealedContainer(std::string("\x10\0\0\0", 4))})
    {
        mFolder.Write("Profile1.sav.bak", unreadable);
        EXPECT_EQ(mDevice.RestoreBackup("Profile1", "", "Profile1.sav"), kSaveResultNone);
        EXPECT_EQ(mFolder.Read("Profile1.sav"), SealedSave("good"));
    }
    EXPECT_TRUE(log.Contains("Could not restore Profile1.sav from Profile1.sav.bak: the backup does not read as one"));
    // Nor does a name that is no backup of the file, whatever it holds.
    EXPECT_EQ(mDevice.RestoreChosenBackup("Profile1", "", "Profile1.sav", "Profile2.sav.bak", SealedSave("other")),
              kSaveResultNone);
    EXPECT_TRUE(log.Contains("Profile2.sav.bak is no backup of Profile1.sav; nothing is restored"));

    // A folder standing in the save's place makes way when it is empty; one holding files stays,
    // and the restore is refused.
    ASSERT_TRUE(FileSystem::CreateDirectories(mFolder.File("Stuck.sav")));
    mFolder.Write("Stuck.sav/notes.txt", "the player's");
    mFolder.Write("Stuck.sav.bak", SealedSave("backup"));
    EXPECT_EQ(mDevice.RestoreBackup("Profile1", "", "Stuck.sav"), kSaveResultNone);
    EXPECT_TRUE(log.Contains("Could not restore Stuck.sav from its backup: a folder stands in its place"));
    EXPECT_EQ(mFolder.Read("Stuck.sav/notes.txt"), "the player's");
    EXPECT_EQ(mFolder.Read("Stuck.sav.bak"), SealedSave("backup"));
    ASSERT_TRUE(FileSystem::CreateDirectories(mFolder.File("Empty.sav")));
    mFolder.Write("Empty.sav.bak", SealedSave("backup"));
    EXPECT_EQ(mDevice.RestoreBackup("Profile1", "", "Empty.sav"), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Empty.sav"), SealedSave("backup"));
}

// A restore keeps the save it replaces as the newest numbered backup, so that a second restore of
// that backup undoes the first; the chosen backup itself is never the one that gives way.
TEST_F(PCSaveDeviceTest, ARestoreKeepsTheSaveItReplacesSoThatASecondRestoreUndoesIt)
{
    const std::string yard = SealedSave("yard");
    const std::string crypt = SealedSave("crypt");
    mFolder.Write("Profile1.sav", yard);
    mFolder.Write("Profile1.sav.bak", crypt);
    ConfigOptions::BackupSaveCount = 3;
    ASSERT_EQ(mDevice.RestoreChosenBackup("Profile1", "", "Profile1.sav", "Profile1.sav.bak", crypt), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.sav"), crypt);
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak4"), yard) << "the replaced save is the next numbered backup";
    EXPECT_EQ(ConfigOptions::BackupSaveCount, 4);

    ASSERT_EQ(mDevice.RestoreChosenBackup("Profile1", "", "Profile1.sav", "Profile1.sav.bak4", yard), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.sav"), yard);
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak5"), crypt);
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak4"), yard);

    // A backup holding the save's own bytes keeps nothing; the oldest numbered backup, when it is
    // the one chosen, is passed over.
    ASSERT_EQ(mDevice.RestoreChosenBackup("Profile1", "", "Profile1.sav", "Profile1.sav.bak4", yard), kSaveResultOk);
    EXPECT_EQ(ConfigOptions::BackupSaveCount, 5);
    ConfigOptions::BackupSaveCount = 7;
    mFolder.Write("Profile1.sav.bak1", crypt);
    ASSERT_EQ(mDevice.RestoreChosenBackup("Profile1", "", "Profile1.sav", "Profile1.sav.bak1", crypt), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak1"), crypt);
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak2"), yard);
    EXPECT_EQ(ConfigOptions::BackupSaveCount, 2);

    // Where the replaced save cannot be kept, nothing is restored.
    ASSERT_TRUE(FileSystem::CreateDirectories(mFolder.File("Profile1.sav.bak3")));
    LogCapture log(kLogError);
    test::AssertRecorder asserts;
    EXPECT_EQ(mDevice.RestoreChosenBackup("Profile1", "", "Profile1.sav", "Profile1.sav.bak2", yard), kSaveResultNone);
    EXPECT_EQ(mFolder.Read("Profile1.sav"), crypt);
    EXPECT_EQ(ConfigOptions::BackupSaveCount, 2);
    EXPECT_TRUE(log.Contains("The save Profile1.sav replaces could not be kept; it is not restored"));
}

TEST_F(PCSaveDeviceTest, ABackupCopyThatFailsIsReportedAndTheSaveGoesOn)
{
    ASSERT_EQ(SaveText("Profile3.sav", SealedSave("first")), kSaveResultOk);
    ASSERT_TRUE(FileSystem::CreateDirectories(mFolder.File("Profile3.sav.bak")));
    test::AssertRecorder recorder;
    EXPECT_EQ(SaveText("Profile3.sav", "second"), kSaveResultOk);
    EXPECT_TRUE(recorder.Saw("Profile3.sav.bak, false) Failed: Is a directory"))
        << "the failed copy is logged as the system reported it";
    EXPECT_EQ(mFolder.Read("Profile3.sav"), "second");
    EXPECT_EQ(mFolder.Names(), (std::vector<std::string>{"Profile3.sav", "Profile3.sav.bak"}))
        << "the copy's temporary file is gone";
}

// A folder standing where a save goes is copied to no backup (it reads as no save) and refuses the
// save, with the system's own reason.
TEST_F(PCSaveDeviceTest, AFolderWhereTheSaveGoesIsNamedInTheErrors)
{
    ASSERT_TRUE(FileSystem::CreateDirectories(mFolder.File("Profile2.sav")));
    test::AssertRecorder recorder;
    EXPECT_NE(SaveText("Profile2.sav", "new"), kSaveResultOk);
    EXPECT_TRUE(recorder.Saw("Profile2.sav, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED) Failed: Is a directory"));
    EXPECT_FALSE(recorder.Saw("Failed: Success"));
    EXPECT_FALSE(FileSystem::Exists(mFolder.File("Profile2.sav.bak")));
}

TEST_F(PCSaveDeviceTest, AFailedWriteKeepsThePreviousFileAndRemovesItsTemporaryFile)
{
    ASSERT_EQ(SaveText("Profile1.sjson", "{\n  EasyMode = true\n}\n"), kSaveResultOk);
    test::AssertRecorder recorder;
    const uint8_t result = mDevice.Save("Profiles", "", "Profile1.sjson", "Profile", [](FileStream& stream) {
        stream.Write("{\n  Easy", 8);
        return false;
    });
    EXPECT_EQ(result, kSaveResultFailed);
    EXPECT_TRUE(recorder.Saw("Write to file Failed"));
    EXPECT_EQ(mFolder.Read("Profile1.sjson"), "{\n  EasyMode = true\n}\n");
    EXPECT_EQ(mFolder.Names(), std::vector<std::string>{"Profile1.sjson"})
        << "no backup before the bytes are whole, and no temporary file left";
}

TEST_F(PCSaveDeviceTest, AFailedMoveReportsAndRemovesTheWrittenTemporaryFile)
{
    test::AssertRecorder recorder;
    EXPECT_EQ(SaveText("Profile1.sjson", "x", "NoSuchFolder"), kSaveResultNone);
    EXPECT_TRUE(recorder.Saw("MoveFileExW("));
    EXPECT_FALSE(FileSystem::Exists(mFolder.File("NoSuchFolder/Profile1.sjson")));
    EXPECT_TRUE(mFolder.Names().empty());
}

TEST_F(PCSaveDeviceTest, StartingADeviceRemovesOnlyTheTemporaryFilesOfUnfinishedSaves)
{
    mDevice.Shutdown();
    // A backup copy killed half-way, with the crash-safe writer's own name for its temporary file.
    std::string killedCopy;
    {
        CrashSafeFile copy;
        ASSERT_TRUE(copy.Begin(mFolder.File("Profile1.sav.bak")));
        copy.KeepTemporary();
        killedCopy = std::filesystem::path(copy.TemporaryPath()).filename().string();
    }
    for (const char* name :
         {"Profile1A3F0.tmp", "Run0000.tmp", "Profile1.sav", "notes.tmp", "Profile1a3f0.tmp", "LongerThanEight1234.tmp",
          "Profile1.sav.bak", "Profile1.sav.bak.13576-9.tmp", "Profile1.sav.bak3.13576-10.tmp",
          "Profile2_Temp.sav.400-0.tmp", "Profile1.sjson.bak.12-1.tmp", "Settings.sjson.13576-2.tmp",
          "Profile1.sav.bak.tmp", "Profile1.sav.13576.tmp", "Profile1.sav.x-1.tmp", "Profile1.sav.backup.1-2.tmp"})
        mFolder.Write(name, "bytes");
    ASSERT_TRUE(FileSystem::CreateDirectories(mFolder.File("Folder0001.tmp")));
    ASSERT_TRUE(FileSystem::CreateDirectories(mFolder.File("Folder.sav.1-2.tmp")));
    LogCapture log;
    ASSERT_TRUE(mDevice.Init());
    EXPECT_TRUE(log.Contains("Removed the temporary file Profile1A3F0.tmp left by an unfinished save"));
    EXPECT_TRUE(log.Contains("Removed the temporary file " + killedCopy + " left by an unfinished save"));
    EXPECT_EQ(mFolder.Names(),
              (std::vector<std::string>{"Folder.sav.1-2.tmp", "Folder0001.tmp", "LongerThanEight1234.tmp",
                                        "Profile1.sav", "Profile1.sav.13576.tmp", "Profile1.sav.backup.1-2.tmp",
                                        "Profile1.sav.bak", "Profile1.sav.bak.tmp", "Profile1.sav.x-1.tmp",
                                        "Profile1a3f0.tmp", "Settings.sjson.13576-2.tmp", "notes.tmp"}));
}

// A file that is empty when it is loaded is replaced by one made from defaults; neither that save nor
// the ones after it in the run copy over the backup, which still holds the player's last settings,
// also after the file was loaded again in the run. In the next run's device the file that loads
// whole backs up as usual again.
// A settings file found empty holds its backup: what the game writes in its place, loaded again in
// this run or in any later one, never replaces it; a file put there by someone else ends the hold.
TEST_F(PCSaveDeviceTest, AnEmptyFileNeverTakesTheBackupsPlace)
{
    mFolder.Write("GlobalSettingsWin.sjson", "");
    mFolder.Write("GlobalSettingsWin.sjson.bak", "good");
    std::string text;
    EXPECT_EQ(LoadText("GlobalSettingsWin.sjson", text), kSaveResultFailed);
    ASSERT_EQ(SaveText("GlobalSettingsWin.sjson", "defaults"), kSaveResultOk);
    ASSERT_EQ(SaveText("GlobalSettingsWin.sjson", "defaults 2"), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("GlobalSettingsWin.sjson"), "defaults 2");
    EXPECT_EQ(mFolder.Read("GlobalSettingsWin.sjson.bak"), "good");

    // The later runs load what the game wrote, save it again, and keep the backup.
    for (int run = 1; run <= 3; ++run)
    {
        SCOPED_TRACE(run);
        mDevice.Shutdown();
        ASSERT_TRUE(mDevice.Init());
        EXPECT_EQ(LoadText("GlobalSettingsWin.sjson", text), kSaveResultOk);
        ASSERT_EQ(SaveText("GlobalSettingsWin.sjson", "window moved " + std::to_string(run)), kSaveResultOk);
        ASSERT_EQ(SaveText("GlobalSettingsWin.sjson", "volume changed " + std::to_string(run)), kSaveResultOk);
        EXPECT_EQ(mFolder.Read("GlobalSettingsWin.sjson.bak"), "good");
    }

    // The player puts a file of their own in place: it is loaded, and the saves back it up again.
    mDevice.Shutdown();
    ASSERT_TRUE(mDevice.Init());
    mFolder.Write("GlobalSettingsWin.sjson", "the player's own");
    EXPECT_EQ(LoadText("GlobalSettingsWin.sjson", text), kSaveResultOk);
    ASSERT_EQ(SaveText("GlobalSettingsWin.sjson", "changed"), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("GlobalSettingsWin.sjson.bak"), "the player's own");
    EXPECT_FALSE(FileSystem::Exists(mFolder.File("GlobalSettingsWin.sjson.held")));

    // A save is never held: an empty one backs up nothing, and the first save made over it is
    // backed up by the next.
    mFolder.Write("Profile1.sav", "");
    mFolder.Write("Profile1.sav.bak", SealedSave("good"));
    mFolder.Write("Profile1.sav.bak1", SealedSave("older"));
    EXPECT_EQ(mDevice.Load("Profile1", "", "Profile1.sav", [](FileStream&) { return true; }), kSaveResultFailed);
    ASSERT_EQ(SaveText("Profile1.sav", SealedSave("new")), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak"), SealedSave("good"));
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak1"), SealedSave("older"));
    ASSERT_EQ(SaveText("Profile1.sav", SealedSave("newer")), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak"), SealedSave("new"));
}

// A reader that refuses a file holds its backup from inside the load: the saves after it keep the
// backup, and neither a load of that file through a reader that does not look into it nor a later
// load its reader refuses ends the hold, whoever put that file there.
// The hold ends when the caller says so (the player's own settings are in the file), and the save
// after that backs up as usual. A save is never held.
TEST_F(PCSaveDeviceTest, AHoldTheReaderAsksForLastsUntilTheCallerEndsIt)
{
    mFolder.Write("Profile1.ctrls", "damaged");
    mFolder.Write("Profile1.ctrls.bak", "good");
    const auto refuseAndHold = [this](FileStream&) {
        mDevice.HoldBackup("Profiles", "", "Profile1.ctrls", true);
        return false;
    };
    EXPECT_EQ(mDevice.Load("Profiles", "", "Profile1.ctrls", refuseAndHold), kSaveResultOk);
    EXPECT_EQ(mDevice.Load("Profiles", "", "Profile1.ctrls", [](FileStream&) { return true; }), kSaveResultOk);
    ASSERT_EQ(SaveText("Profile1.ctrls", "defaults"), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.ctrls.bak"), "good");
    mFolder.Write("Profile1.ctrls", "damaged again");
    EXPECT_EQ(mDevice.Load("Profiles", "", "Profile1.ctrls", [](FileStream&) { return false; }), kSaveResultOk);
    ASSERT_EQ(SaveText("Profile1.ctrls", "defaults 2"), kSaveResultOk);
    ASSERT_EQ(SaveText("Profile1.ctrls", "the player's"), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.ctrls.bak"), "good");

    LogCapture log;
    mDevice.HoldBackup("Profiles", "", "Profile1.ctrls", false);
    EXPECT_TRUE(log.Contains("Profile1.ctrls holds settings the player saved; its backup is no longer held"));
    EXPECT_FALSE(FileSystem::Exists(mFolder.File("Profile1.ctrls.held")));
    ASSERT_EQ(SaveText("Profile1.ctrls", "the player's, changed"), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.ctrls.bak"), "the player's");
    mDevice.HoldBackup("Profiles", "", "Profile1.ctrls", false);
    ASSERT_EQ(SaveText("Profile1.ctrls", "changed again"), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.ctrls.bak"), "the player's, changed");

    mFolder.Write("Profile1.sav", SealedSave("good"));
    mDevice.HoldBackup("Profiles", "", "Profile1.sav", true);
    ASSERT_EQ(SaveText("Profile1.sav", SealedSave("new")), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak"), SealedSave("good"));
    EXPECT_FALSE(FileSystem::Exists(mFolder.File("Profile1.sav.held")));
}

// A save or marker that does not read as one (bytes damaged, cut short, or not a save at all) is
// never copied over its backups, the run's numbered backup included: a save made over it keeps the
// last good one. A whole save backs up as before.
TEST_F(PCSaveDeviceTest, ADamagedSaveNeverTakesTheBackupsPlace)
{
    const std::string good = SealedSave("good run");
    std::string flipped = SealedSave("newer run");
    flipped[10] ^= 0x20;
    const struct
    {
        const char* mName;
        std::string mDamaged;
    } cases[] = {
        {"Profile1.sav", flipped},
        {"Profile1.sav", SealedSave("newer run").substr(0, 6)},
        {"Profile1.sav", "plain text"},
        {"Profile1_Temp.sav", flipped},
        {"Profile1.v.sav", MarkerBytes(1).substr(0, 7)},
        {"Profile1.v.sav", "VKB1 and more than a marker holds"},
    };
    for (const auto& [name, damaged] : cases)
    {
        SCOPED_TRACE(std::string(name) + " " + damaged);
        const std::string backup = std::string(name) + ".bak";
        const std::string numbered = std::string(name) + ".bak1";
        const std::string kept = std::string(name).ends_with(".v.sav") ? MarkerBytes(0) : good;
        mFolder.Write(backup, kept);
        mFolder.Write(numbered, kept);
        mFolder.Write(name, damaged);
        PCSaveDevice::sNumberedBackupPending = true;
        ConfigOptions::BackupSaveCount = 0;
        LogCapture log(kLogWarning);
        test::AssertRecorder asserts;
        ASSERT_EQ(SaveText(name, kept), kSaveResultOk);
        EXPECT_EQ(mFolder.Read(backup), kept);
        EXPECT_EQ(mFolder.Read(numbered), kept);
        EXPECT_TRUE(log.Contains(std::string(name) +
                                 " does not read as a save of this version; it replaces none of its backups"));
        EXPECT_EQ(SaveText(name, kept), kSaveResultOk) << "a whole one backs up again";
        EXPECT_EQ(mFolder.Read(backup), kept);
    }
}

TEST_F(PCSaveDeviceTest, MissingEmptyAndUnopenableFiles)
{
    LogCapture capture;
    bool called = false;
    auto reader = [&called](FileStream&) {
        called = true;
        return true;
    };
    EXPECT_EQ(mDevice.Load("Profiles", "", "Profile2.sjson", reader), kSaveResultFailed);
    EXPECT_TRUE(capture.Contains("Unable to find save file: Profile2.sjson"));
    mFolder.Write("Profile2.sjson", "");
    EXPECT_EQ(mDevice.Load("Profiles", "", "Profile2.sjson", reader), kSaveResultFailed);
    EXPECT_FALSE(called);

    ASSERT_TRUE(FileSystem::CreateDirectories(mFolder.File("Profile3.sjson")));
    test::AssertRecorder recorder;
    std::string text;
    EXPECT_EQ(LoadText("Profile3.sjson", text), kSaveResultCorrupt);
    EXPECT_TRUE(recorder.Saw("Save File (Profile3.sjson) is Corrupt"));
}

TEST_F(PCSaveDeviceTest, QueriesDeleteAndListTheSaveFolder)
{
    EXPECT_FALSE(mDevice.Exists("Profile1", "", "Profile1.sav"));
    EXPECT_EQ(mDevice.GetModifiedTime("Profile1", "", "Profile1.sav").ComputeUnixTime(), 0);
    ASSERT_EQ(SaveText("Profile1.sav", "a"), kSaveResultOk);
    mFolder.Write("PROFILE9.SAV", "b");
    mFolder.Write("Notes.txt", "c");
    mFolder.Write("Sub/Profile2.sav", "d");
    EXPECT_TRUE(mDevice.Exists("Profile1", "", "Profile1.sav"));
    struct stat info;
    ASSERT_EQ(stat(mFolder.File("Profile1.sav").c_str(), &info), 0);
    EXPECT_EQ(mDevice.GetModifiedTime("Profile1", "", "Profile1.sav").ComputeUnixTime(), info.st_mtime);

    EXPECT_EQ(mDevice.ListFiles("Profile1", "", "*.sav"), (std::vector<std::string>{"Profile1.sav", "PROFILE9.SAV"}));
    EXPECT_EQ(mDevice.ListFiles("Profile1", "Sub", "*.sav"), std::vector<std::string>{"Sub\\Profile2.sav"});
    EXPECT_EQ(mDevice.GetPath("Profile1", mFolder.Path(), "Profile1.sav"), mFolder.Path() + "\\Profile1.sav");
    EXPECT_EQ(mDevice.GetPath("Profile1", "", "Profile1.sav"), "Profile1.sav");

    EXPECT_TRUE(mDevice.Delete("Profile1", "", "Profile1.sav"));
    EXPECT_FALSE(FileSystem::Exists(mFolder.File("Profile1.sav")));
    EXPECT_TRUE(mDevice.Delete("Profile1", "", "Profile1.sav")) << "a missing file counts as deleted";
}

TEST_F(PCSaveDeviceTest, PathsOutsideTheSaveFolderAreRefused)
{
    test::TempDir outside;
    outside.Write("Victim.sav", "precious");
    const std::string climb = "../" + outside.Path().substr(outside.Path().find_last_of('/') + 1);
    struct Case
    {
        std::string mFolder;
        std::string mFileName;
    };
    const Case cases[] = {
        {"", outside.File("Victim.sav")},
        {outside.Path(), "Victim.sav"},
        {climb, "Victim.sav"},
        {"", climb + "/Victim.sav"},
        {"Sub/../..", "Victim.sav"},
        {"", "..\\Victim.sav"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        LogCapture log(kLogError);
        bool read = false;
        EXPECT_EQ(mDevice.Load("P", c.mFolder, c.mFileName, [&read](FileStream&) { return read = true; }),
                  kSaveResultFailed)
            << c.mFolder << " " << c.mFileName;
        EXPECT_FALSE(read);
        EXPECT_EQ(mDevice.Save("P", c.mFolder, c.mFileName, "", [](FileStream& s) { return s.Write("x", 1) == 1; }),
                  kSaveResultNone);
        EXPECT_FALSE(mDevice.Exists("P", c.mFolder, c.mFileName));
        EXPECT_FALSE(mDevice.Delete("P", c.mFolder, c.mFileName));
        EXPECT_EQ(mDevice.RestoreBackup("P", c.mFolder, c.mFileName), kSaveResultNone);
        EXPECT_EQ(mDevice.GetModifiedTime("P", c.mFolder, c.mFileName).ComputeUnixTime(), 0);
        EXPECT_TRUE(log.Contains("refused")) << c.mFolder << " " << c.mFileName;
    }
    EXPECT_TRUE(mDevice.ListFiles("P", climb, "*.sav").empty());
    EXPECT_EQ(outside.Read("Victim.sav"), "precious");
    EXPECT_EQ(outside.Names(), std::vector<std::string>{"Victim.sav"});
    EXPECT_TRUE(mFolder.Names().empty());
    // Inside the folder, "." and ".." that stay within it are fine.
    EXPECT_EQ(SaveText("./Profile1.sav", "a", "Sub/.."), kSaveResultOk);
    EXPECT_EQ(mFolder.Read("Profile1.sav"), "a");
}

TEST_F(PCSaveDeviceTest, TheScreenshotsAreCountedWhileTheirCountIsUnknown)
{
    for (int i = 0; i < 3; ++i)
        mFolder.Write("Screenshots/Shot_" + std::to_string(i) + ".png", "p");
    mFolder.Write("Screenshots/Notes.txt", "t");
    PCSaveDevice device;
    ASSERT_TRUE(device.Init());
    EXPECT_EQ(ConfigOptions::ScreenshotCount, 3);
    mFolder.Write("Screenshots/Shot_9.png", "p");
    ASSERT_EQ(SaveText("Profile1.sjson", "a"), kSaveResultOk);
    device.Shutdown();
    ASSERT_TRUE(device.Init());
    EXPECT_EQ(ConfigOptions::ScreenshotCount, 3) << "a known count is not taken again";
    device.Shutdown();
}

TEST_F(PCSaveDeviceTest, TemporaryNamesKeepEightCharactersOfTheName)
{
    const std::string name = PCSaveDevice::MakeTempSaveFileName("GlobalSettingsWin.sjson");
    ASSERT_EQ(name.size(), 16u);
    EXPECT_EQ(name.substr(0, 8), "GlobalSe");
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF", 8), 12u);
    EXPECT_EQ(name.substr(12), ".tmp");
    EXPECT_EQ(PCSaveDevice::MakeTempSaveFileName("a.b").size(), 11u);
}

// A sealed container of `size` payload bytes, each (i * 31 + seed) mod 251.
std::string SealedPattern(size_t size, uint32_t seed)
{
    BinarySaveData data(size, true);
    const uint8_t version[4] = {17, 0, 0, 0};
    data.mStream.Write(version, sizeof(version));
    for (size_t i = sizeof(version); i < size; ++i)
    {
        const uint8_t byte = static_cast<uint8_t>((i * 31 + seed) % 251);
        data.mStream.Write(&byte, 1);
    }
    EXPECT_TRUE(data.Prepare());
    return std::string(data.mData.begin(), data.mData.begin() + static_cast<std::ptrdiff_t>(data.mStream.Tell()));
}

TEST_F(PCSaveDeviceTest, EveryCutAndEveryBitFlipOfASaveIsCaughtByTheVerifyingReader)
{
    const std::string good = SealedPattern(300, 1);
    ASSERT_EQ(SaveText("Profile1.sav", good), kSaveResultOk);
    ASSERT_EQ(SaveText("Profile1.sav", good), kSaveResultOk);
    enum Verdict
    {
        kEmpty,
        kNoMagic,
        kChecksum,
        kGood
    };
    auto verdict = [this]() {
        BinaryLoadData load(true);
        const uint8_t result =
            mDevice.Load("Profile1", "", "Profile1.sav", [&load](FileStream& stream) { return load.Load(stream); });
        if (result == kSaveResultFailed)
            return kEmpty;
        if (!load.mCppCompatVersion)
            return kNoMagic;
        return load.mCorrupt ? kChecksum : kGood;
    };
    EXPECT_EQ(verdict(), kGood);
    for (size_t length = 0; length < good.size(); ++length)
    {
        mFolder.Write("Profile1.sav", good.substr(0, length));
        EXPECT_EQ(verdict(), length == 0 ? kEmpty : (length < 4 ? kNoMagic : kChecksum)) << length;
    }
    for (size_t offset = 0; offset < good.size(); ++offset)
    {
        for (int bit = 0; bit < 8; ++bit)
        {
            std::string flipped = good;
            flipped[offset] = static_cast<char>(flipped[offset] ^ (1 << bit));
            mFolder.Write("Profile1.sav", flipped);
            ASSERT_EQ(verdict(), offset < 4 ? kNoMagic : kChecksum) << offset << " bit " << bit;
        }
    }
    EXPECT_EQ(mFolder.Read("Profile1.sav.bak"), good);
}

// The reports need the application's screen manager.
class PCSaveDeviceReportTest : public PCSaveDeviceTest
{
protected:
    void SetUp() override
    {
        PCSaveDeviceTest::SetUp();
        GameAssetManager::sPackagePath = kResourcePackages1080;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        mScreens = App::Instance()->GetScreenManager();
    }
    void TearDown() override
    {
        test::DestroyTestApp();
        RenderCommands::Exit();
        PCSaveDeviceTest::TearDown();
    }

    ScreenManager* mScreens = nullptr;
};

TEST_F(PCSaveDeviceReportTest, AFailedWriteQueuesOneSaveErrorNamingTheSave)
{
    test::AssertRecorder recorder;
    EXPECT_EQ(mDevice.Save("Profile2", "", "Profile2.sav", "Courtyard", [](FileStream&) { return false; }),
              kSaveResultFailed);
    const std::vector<SaveLoadError> errors = mScreens->GetQueuedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mCode, "SaveErrorPC");
    EXPECT_EQ(errors[0].mMessage, "Failed to save");
    EXPECT_EQ(errors[0].mFileName, "Profile2.sav");
    EXPECT_EQ(errors[0].mContainer, "Profile2");
    EXPECT_EQ(errors[0].mDirectory, "");
    EXPECT_TRUE(mFolder.Names().empty());

    EXPECT_EQ(mDevice.Save("Profile2", "Missing", "Profile2.sav", "", [](FileStream&) { return true; }),
              kSaveResultNone);
    const std::vector<SaveLoadError> after = mScreens->GetQueuedErrors();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].mFileName, "Profile2.sav");
    EXPECT_EQ(after[1].mDirectory, "Missing");
}

// Runs `save` with the disk as good as full: a file-size limit of `bytes` makes every write past it
// fail as a full disk does (EFBIG in place of ENOSPC), on every thread of the process.
void RunOnAFullDisk(rlim_t bytes, const std::function<void()>& save)
{
    // The signal a write past the limit raises would end the test program.
    struct sigaction ignore = {};
    struct sigaction previous = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit limit = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit full = {bytes, limit.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    save();
    setrlimit(RLIMIT_FSIZE, &limit);
    sigaction(SIGXFSZ, &previous, nullptr);
}

// The disk fills up under a save. A folder that has gone away fails the creation instead. Either
// way the old save stays whole, no temporary file is left, and the player sees "Saving failed".
TEST_F(PCSaveDeviceReportTest, ASaveOnAFullDiskOrIntoAMissingFolderShowsSavingFailedAndKeepsTheOldSave)
{
    const std::string old(100, 'o');
    ASSERT_EQ(SaveText("Profile1.sav", old), kSaveResultOk);
    test::AssertRecorder recorder;
    RunOnAFullDisk(1024, [this] { EXPECT_NE(SaveText("Profile1.sav", std::string(64 * 1024, 'n')), kSaveResultOk); });
    EXPECT_TRUE(recorder.Saw("Write to file Failed: File too large"));
    EXPECT_EQ(mFolder.Read("Profile1.sav"), old);
    EXPECT_EQ(mFolder.Names(), std::vector<std::string>{"Profile1.sav"});

    FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, mFolder.File("Gone"));
    EXPECT_EQ(SaveText("Profile1.sav", "new"), kSaveResultNone);
    FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, mFolder.Path());
    EXPECT_TRUE(recorder.Saw("CreateStream Failed: No such file or directory"));
    EXPECT_EQ(mFolder.Read("Profile1.sav"), old);

    const std::vector<SaveLoadError> errors = mScreens->GetQueuedErrors();
    ASSERT_EQ(errors.size(), 2u);
    for (const SaveLoadError& error : errors)
        EXPECT_EQ(error.mFileName, "Profile1.sav");
    mScreens->CheckErrors();
    auto* dialog = dynamic_cast<MessageDialog*>(mScreens->GetTopMenuScreen(false));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTextKey(), "SaveErrorPC");
}

// A give-up (a slot's Clear writes the same marker) whose marker cannot be written on a full disk
// tells the player with "Saving failed" and is not remembered as done: the slot shows the run the
// disk still holds, now and after a restart, so no run the player saw ended comes back.
TEST_F(PCSaveDeviceReportTest, AGiveUpWhoseMarkerFindsTheDiskFullShowsSavingFailedAndTheRunStays)
{
    IPlatformSaveDevice* const saved = sLocalSaveDevice;
    sLocalSaveDevice = &mDevice;
    ProfileManager::sCurrentProfileName = "Profile1";
    ASSERT_EQ(SaveText("Profile1.sav", SealedSave("the run")), kSaveResultOk);
    EndedRuns::Begin("Profile1");
    LoadTaskScheduler.WaitIdle();
    ASSERT_EQ(mFolder.Read("Profile1.v.sav"), MarkerBytes(1));
    test::AssertRecorder recorder;
    RunOnAFullDisk(0, [] {
        EndedRuns::End("Profile1");
        LoadTaskScheduler.WaitIdle();
    });
    EXPECT_EQ(mFolder.Read("Profile1.v.sav"), MarkerBytes(1));
    const std::vector<SaveLoadError> errors = mScreens->GetQueuedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mCode, "SaveErrorPC");
    EXPECT_EQ(errors[0].mFileName, "Profile1.v.sav");
    EXPECT_TRUE(EndedRuns::HasEnded("Profile1", {})) << "the end counts until its failure comes back";

    mScreens->CheckErrors();
    auto* dialog = dynamic_cast<MessageDialog*>(mScreens->GetTopMenuScreen(false));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTextKey(), "SaveErrorPC");
    const std::vector<SaveInfo> listing = CloudSaveDownloadDialog::ListSaveFiles(&mDevice);
    EXPECT_FALSE(EndedRuns::HasEnded("Profile1", listing));
    EndedRuns::Forget();
    EXPECT_FALSE(EndedRuns::HasEnded("Profile1", listing)) << "after a restart as before it";

    ProfileManager::sCurrentProfileName.clear();
    sLocalSaveDevice = saved;
}

// How `save` ran with the folder read-only to it: the reason the creation of a file there fails,
// or why the folder could not be made read-only (and `save` did not run).
struct ReadOnlyRun
{
    uint8_t mResult = kSaveResultOk;
    std::string mError;
    std::string mUnavailable;
};

std::string Failed(const char* call)
{
    return std::string(call) + ": " + std::strerror(errno);
}

// Runs `save` with `folder` read-only to it. A user is kept out by the folder's mode. Root writes
// whatever the mode says, so for root the save runs on a thread of its own that leaves the
// program's mount namespace for one of its own (unshare takes only the calling thread along), in
// which the folder is bound onto itself read-only; the namespace and its mounts end with the
// thread, and nothing outside it ever sees them.
ReadOnlyRun RunWithReadOnlyFolder(const std::string& folder, const std::function<uint8_t()>& save)
{
    ReadOnlyRun run;
    if (geteuid() != 0)
    {
        if (chmod(folder.c_str(), 0500) != 0)
            return {kSaveResultOk, "", Failed("chmod")};
        run.mResult = save();
        run.mError = "Permission denied";
        chmod(folder.c_str(), 0700);
        return run;
    }
    std::thread thread([&] {
        // Mounts made private first, so that the bind mount does not reach the namespace left.
        if (unshare(CLONE_NEWNS) != 0)
            run.mUnavailable = Failed("unshare(CLONE_NEWNS)");
        else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            run.mUnavailable = Failed("mount --make-rprivate /");
        else if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
            run.mUnavailable = Failed("mount --bind");
        else if (mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            run.mUnavailable = Failed("mount -o remount,bind,ro");
        else if (access(folder.c_str(), W_OK) == 0 || errno != EROFS)
            run.mUnavailable = "the read-only bind mount lets root write";
        if (!run.mUnavailable.empty())
            return;
        run.mResult = save();
        run.mError = "Read-only file system";
    });
    thread.join();
    return run;
}

// A folder the game may not write to fails the creation of the temporary file: the old save stays
// whole, nothing is left in the folder, and the player sees "Saving failed".
TEST_F(PCSaveDeviceReportTest, ASaveIntoAReadOnlyFolderShowsSavingFailedAndKeepsTheOldSave)
{
    const std::string old(100, 'o');
    ASSERT_EQ(SaveText("Profile1.sav", old), kSaveResultOk);
    test::AssertRecorder recorder;
    const ReadOnlyRun run = RunWithReadOnlyFolder(mFolder.Path(), [this] { return SaveText("Profile1.sav", "new"); });
    if (!run.mUnavailable.empty())
        GTEST_SKIP() << "root can be kept from writing the folder only by a read-only bind mount in a mount "
                        "namespace of the test's own, which needs CAP_SYS_ADMIN: "
                     << run.mUnavailable;
    EXPECT_EQ(run.mResult, kSaveResultNone);
    EXPECT_TRUE(recorder.Saw("CreateStream Failed: " + run.mError));
    EXPECT_EQ(mFolder.Read("Profile1.sav"), old);
    EXPECT_EQ(mFolder.Names(), std::vector<std::string>{"Profile1.sav"});

    const std::vector<SaveLoadError> errors = mScreens->GetQueuedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mFileName, "Profile1.sav");
    mScreens->CheckErrors();
    auto* dialog = dynamic_cast<MessageDialog*>(mScreens->GetTopMenuScreen(false));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetTextKey(), "SaveErrorPC");
}

}  // namespace
}  // namespace vel
