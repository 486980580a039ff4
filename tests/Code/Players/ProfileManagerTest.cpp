#include "Code/Players/ProfileManager.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Linux/Code/UserFolders.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"
#include "tools/Common/PassThroughSaveDevice.h"

#include "Code/Debug/RegisteredDefaults.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
constexpr const char* kEmptyFile = "{\n}\n";
constexpr const char* kProfileFile = "Profile1.sjson";
constexpr const char* kGlobalFile = "GlobalSettingsWin.sjson";
constexpr const char* kDebugFile = "DebugSettingsWin.sjson";
constexpr const char* kMarkerFile = "activeProfile";

// The last-active marker naming `name`: the container's magic, the name's length (32 bits, little
// end first) and its bytes.
std::string Marker(const std::string& name)
{
    std::string bytes = "VKB1";
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((name.size() >> shift) & 0xFF));
    return bytes + name;
}

// A per-user folder of its own, a local save device on it, and the options as a fresh process
// has them.
class ProfileManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        mDataHome = dataHome != nullptr ? dataHome : "";
        setenv("XDG_DATA_HOME", mHome.Path().c_str(), 1);
        mUserFolder = UserFolders::EnsureDataFolder();
        ASSERT_FALSE(mUserFolder.empty());
        FileSystem::SetResourceDirectory(kUserDataResourceDirectory, mUserFolder);
        ASSERT_TRUE(mDevice.Init());
        sLocalSaveDevice = &mDevice;
    }

    void TearDown() override
    {
        sLocalSaveDevice = nullptr;
        mDevice.Shutdown();
        ConfigOptions::sCommandLineArguments.clear();
        ProfileManager::CleanUp();
        setenv("XDG_DATA_HOME", mDataHome.c_str(), 1);
    }

    // What start-up does with the options before the first frame.
    uint8_t Start(std::vector<const char*> arguments = {})
    {
        ConfigOptions::sCommandLineArguments = std::move(arguments);
        ConfigOptions::RestoreAllDefaults();
        ConfigOptions::ApplyCommandLine();
        return ProfileManager::LoadDefaultProfile("");
    }

    void Write(const std::string& name, const std::string& text) const
    {
        FileStream stream;
        ASSERT_TRUE(stream.OpenPath(mUserFolder + "/" + name, kFileWrite | kFileBinary));
        stream.Write(text.data(), text.size());
    }

    std::string Read(const std::string& name) const
    {
        FileStream stream;
        if (!stream.OpenPath(mUserFolder + "/" + name, kFileRead | kFileBinary))
            return "<missing>";
        std::string text(static_cast<size_t>(stream.GetSize()), '\0');
        stream.Read(text.data(), text.size());
        return text;
    }

    std::vector<std::string> Files() const
    {
        std::vector<FileSystem::DirectoryEntry> entries;
        FileSystem::ListDirectory(mUserFolder, entries);
        std::vector<std::string> names;
        for (const FileSystem::DirectoryEntry& entry : entries)
            names.push_back(entry.mName);
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir mHome;
    std::string mDataHome;
    std::string mUserFolder;
    PCSaveDevice mDevice;
    test::RegisteredDefaults mDefaults;
};

TEST_F(ProfileManagerTest, AFreshStartWritesTheDefaultFiles)
{
    LogCapture capture;
    LogCapture errors(kLogError);
    EXPECT_EQ(Start(), kSaveResultFailed);
    EXPECT_EQ(ProfileManager::sCurrentProfileName, "Profile1");
    for (const char* name : {kProfileFile, kGlobalFile, kDebugFile})
        EXPECT_TRUE(capture.Contains(std::string("Load profile ") + name + " failed! Load status: 1")) << name;
    EXPECT_FALSE(errors.Contains("Load profile")) << "a file not written yet is no error";

    EXPECT_EQ(ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, false), kSaveResultOk);
    EXPECT_TRUE(capture.Contains("beginning profile write"));
    EXPECT_TRUE(capture.Contains("profile write done"));
    EXPECT_EQ(Files(), (std::vector<std::string>{kDebugFile, kGlobalFile, kProfileFile, kMarkerFile}));
    for (const char* name : {kProfileFile, kGlobalFile, kDebugFile})
        EXPECT_EQ(Read(name), kEmptyFile) << name;
    EXPECT_TRUE(capture.Contains("unable to read last active profile file: activeProfile"));
    EXPECT_FALSE(errors.Contains("unable to read last active profile file")) << "no marker yet is no error";
    EXPECT_EQ(Read(kMarkerFile), Marker("Profile1"));
}

// The marker names the profile of the next start; anything but one of the four slot names, and a
// marker that is cut short, give the first profile.
TEST_F(ProfileManagerTest, TheMarkerChoosesTheProfileOfTheNextStart)
{
    const struct
    {
        std::string mMarker;
        const char* mCurrent;
    } kCases[] = {
        {Marker("Profile3"), "Profile3"},
        {Marker("Profile4"), "Profile4"},
        {Marker("profile3"), "Profile1"},
        {Marker("Profile5"), "Profile1"},
        {Marker(""), "Profile1"},
        {Marker("Profile3").substr(0, 8), "Profile1"},
        {Marker("Profile3").substr(0, 10), "Profile1"},
        {std::string("VKB1\xFF\xFF\xFF\x7FProfile3", 16), "Profile1"},
    };
    for (const auto& entry : kCases)
    {
        Write(kMarkerFile, entry.mMarker);
        Start();
        EXPECT_EQ(ProfileManager::sCurrentProfileName, entry.mCurrent) << entry.mCurrent;
        EXPECT_EQ(Read(kMarkerFile), Marker(entry.mCurrent)) << "every start marks its profile";
    }

    // A marker cut short is damaged, which is an error (a missing one is not: see the first start).
    Write(kMarkerFile, Marker("Profile3").substr(0, 8));
    LogCapture errors(kLogError);
    Start();
    EXPECT_TRUE(errors.Contains("unable to read last active profile file: activeProfile"));
}

// A name given at start-up wins over the marker and becomes the next start's profile.
TEST_F(ProfileManagerTest, ANamedLoadReplacesTheMarker)
{
    Write(kMarkerFile, Marker("Profile3"));
    Write("Profile2.sjson", "{\n  EasyMode = true\n}\n");
    EXPECT_EQ(ProfileManager::LoadDefaultProfile("Profile2"), kSaveResultOk);
    EXPECT_TRUE(ConfigOptions::EasyMode);
    EXPECT_EQ(Read(kMarkerFile), Marker("Profile2"));
    Start();
    EXPECT_EQ(ProfileManager::sCurrentProfileName, "Profile2");
}

// The settings files of the profiles folder, and nothing without a device.
TEST_F(ProfileManagerTest, ListingNamesTheSettingsFilesOfTheDevice)
{
    for (const char* name : {"Profile2.sjson", "GlobalSettingsWin.sjson", "Profile1.sav", "Profile2.sjson.bak"})
        Write(name, "{ }");
    EXPECT_EQ(ProfileManager::ListProfiles(), (std::vector<std::string>{"GlobalSettingsWin.sjson", "Profile2.sjson"}));
    EXPECT_TRUE(ProfileManager::ListRemoteProfiles().empty()) << "no remote device here";
    sLocalSaveDevice = nullptr;
    EXPECT_TRUE(ProfileManager::ListProfiles().empty());
}

TEST_F(ProfileManagerTest, OnlyTheFourSlotNamesAreProfileNames)
{
    for (const char* name : {"Profile1", "Profile2", "Profile3", "Profile4"})
        EXPECT_TRUE(ProfileManager::IsValidProfileName(name)) << name;
    for (const char* name : {"", "Profile0", "Profile5", "profile1", "PROFILE1", "Profile1 ", "Profile12"})
        EXPECT_FALSE(ProfileManager::IsValidProfileName(name)) << name;
}

// Activating reads the profile; only a fully read profile applies its options, and only when asked.
TEST_F(ProfileManagerTest, ActivationAppliesTheOptionsOnlyWhenAskedAndLoaded)
{
    Write("Profile2.sjson", "{\n  EasyMode = true\n}\n");
    EXPECT_EQ(ProfileManager::ActivateProfile("Profile2", false), kSaveResultOk);
    EXPECT_EQ(ProfileManager::sCurrentProfileName, "Profile2");
    EXPECT_TRUE(ConfigOptions::EasyMode);
    EXPECT_EQ(Read(kMarkerFile), Marker("Profile2"));
    EXPECT_EQ(ProfileManager::ActivateProfile("Profile3", true), kSaveResultFailed) << "never written";
    EXPECT_FALSE(ConfigOptions::EasyMode);
    EXPECT_EQ(Read(kMarkerFile), Marker("Profile3"));
}

TEST_F(ProfileManagerTest, AnEditedFileAppliesOnTheNextStartAndTheCommandLineStillWins)
{
    Write(kGlobalFile, "{\n  MasterVolume = 0.25\n  VSync = false\n}\n");
    Write(kProfileFile, "{\n  EasyMode = true\n}\n");
    Write(kDebugFile, "\xEF\xBB\xBF{\n  AudioLogging = false\n}\n");

    LogCapture capture;
    EXPECT_EQ(Start({"-MasterVolume=0.75"}), kSaveResultOk);
    EXPECT_TRUE(capture.Contains("Load profile GlobalSettingsWin.sjson successful"));
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.75f);
    EXPECT_FALSE(ConfigOptions::VSync);
    EXPECT_TRUE(ConfigOptions::EasyMode);
    EXPECT_FALSE(ConfigOptions::AudioLogging);

    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Read(kDebugFile), "{\n  AudioLogging = false\n}\n");
    EXPECT_NE(Read(kGlobalFile).find("  MasterVolume = 0.250000\n"), std::string::npos) << "the switch is not saved";
    EXPECT_NE(Read(kGlobalFile).find("  VSync = false\n"), std::string::npos);
}

// A start with switches that saves its settings leaves every switch out of the files: the next
// start without them has the files' values and the defaults, the menu and not the map.
TEST_F(ProfileManagerTest, ASwitchedStartLeavesTheFilesAsTheyWere)
{
    const std::string global = "{\n  MasterVolume = 0.25\n}\n";
    Write(kGlobalFile, global);
    Start({"-DirectLoadShell=false", "-DirectLoad=Courtyard01", "-RequireFocusToUpdate=false", "-MasterVolume=0.75",
           "-EasyMode"});
    EXPECT_FALSE(ConfigOptions::DirectLoadShell);
    EXPECT_EQ(ConfigOptions::DirectLoad, "Courtyard01");
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.75f);
    ConfigOptions::VSync = false;
    const auto expectGlobalFile = [this] {
        const std::string text = Read(kGlobalFile);
        EXPECT_EQ(text.size(), std::string("{\n  MasterVolume = 0.250000\n  VSync = false\n}\n").size()) << text;
        EXPECT_NE(text.find("\n  MasterVolume = 0.250000\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\n  VSync = false\n"), std::string::npos) << text;
    };
    for (bool async : {false, true})
        ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, async), kSaveResultOk);
    expectGlobalFile();
    EXPECT_EQ(Read(kDebugFile), kEmptyFile);
    EXPECT_EQ(Read(kProfileFile), kEmptyFile);

    // A profile switch in the same run reads the files and applies the switches again.
    ASSERT_EQ(ProfileManager::ActivateProfile("Profile1", false), kSaveResultOk);
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.75f);
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    expectGlobalFile();

    Start();
    EXPECT_TRUE(ConfigOptions::DirectLoadShell);
    EXPECT_EQ(ConfigOptions::DirectLoad, "F_Opening01");
    EXPECT_TRUE(ConfigOptions::RequireFocusToUpdate);
    EXPECT_FALSE(ConfigOptions::EasyMode);
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.25f);
    EXPECT_FALSE(ConfigOptions::VSync);
}

TEST_F(ProfileManagerTest, ALaterFileOverridesTheSameNameInAnEarlierOne)
{
    Write(kProfileFile, "{\n  VSync = false\n  ShowGameplayTimer = true\n}\n");
    Write(kDebugFile, "{\n  ShowGameplayTimer = false\n}\n");
    Start();
    EXPECT_FALSE(ConfigOptions::VSync);
    EXPECT_FALSE(ConfigOptions::ShowGameplayTimer);

    Write(kGlobalFile, "{\n  VSync = true\n}\n");
    Start();
    EXPECT_TRUE(ConfigOptions::VSync);
}

// A settings file that does not parse is reported and gives no option; the writes write it again
// like any other, and one that had no backup is kept as its backup first.
TEST_F(ProfileManagerTest, ACorruptFileIsReportedAndWrittenAgainKeepingItsBytesAsTheBackup)
{
    const std::string truncated = "{\n  MasterVolume = 0.25\n  VSync = fal";
    const std::string bareName = "MasterVolume = 0.25\n";
    Write(kGlobalFile, truncated);
    Write(kDebugFile, bareName);

    LogCapture capture;
    EXPECT_EQ(Start(), kSaveResultCorrupt);
    EXPECT_EQ(ConfigOptions::MasterVolume, 1.0f);
    EXPECT_TRUE(capture.Contains("Settings file GlobalSettingsWin.sjson could not be parsed: 3: "));
    EXPECT_TRUE(capture.Contains("Settings file DebugSettingsWin.sjson could not be parsed: 1: "));
    EXPECT_TRUE(capture.Contains("Load profile GlobalSettingsWin.sjson failed! Load status: 2"));

    ConfigOptions::EasyMode = true;
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Read(kGlobalFile), kEmptyFile);
    EXPECT_EQ(Read(kDebugFile), kEmptyFile);
    EXPECT_EQ(Read(kProfileFile), "{\n  EasyMode = true\n}\n");
    EXPECT_TRUE(capture.Contains("profile write done"));
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Read(std::string(kGlobalFile) + ".bak"), truncated) << "the bytes that were there";
    EXPECT_EQ(Read(std::string(kDebugFile) + ".bak"), bareName);

    // Mended by hand (or deleted), the files are read and written again.
    Write(kGlobalFile, "{\n  MasterVolume = 0.25\n}\n");
    std::remove((mUserFolder + "/" + kDebugFile).c_str());
    EXPECT_EQ(Start(), kSaveResultOk);
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.25f);
    ConfigOptions::MasterVolume = 0.5f;
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Read(kGlobalFile), "{\n  MasterVolume = 0.500000\n}\n");
    EXPECT_EQ(Read(kDebugFile), kEmptyFile);
}

// Each damaged file is reported once, naming itself and its kind: the shared settings files (one
// empty, one that does not parse), the profile's settings and its controls. A report with nothing
// new found damaged queues nothing.
TEST_F(ProfileManagerTest, EachDamagedFileIsReportedWithItsKindAndName)
{
    Write(kGlobalFile, "");
    Write(kDebugFile, "{ not settings");
    Write(kProfileFile, "MasterVolume");
    Write("Profile1.ctrls", "not controls");
    EXPECT_EQ(Start(), kSaveResultCorrupt);
    EXPECT_EQ(ProfileManager::LoadProfilesFile(&mDevice, "Profile1.ctrls", [](FileStream&) { return false; }),
              kSaveResultCorrupt);
    ScreenManager screens(nullptr, nullptr);
    test::AssertRecorder asserts;
    ProfileManager::ReportDamagedFiles(&screens);
    std::vector<std::string> reported;
    for (const SaveLoadError& error : screens.GetQueuedErrors())
        reported.push_back(error.mCode + " " + error.mMessage + " " + error.mFileName + " " + error.mContainer);
    EXPECT_EQ(reported, (std::vector<std::string>{
                            "SaveErrorCorrupt SettingsErrorCorrupt DebugSettingsWin.sjson Profiles",
                            "SaveErrorCorrupt SettingsErrorCorrupt GlobalSettingsWin.sjson Profiles",
                            "SaveErrorCorrupt ControlsErrorCorrupt Profile1.ctrls Profiles",
                            "SaveErrorCorrupt ProfileErrorCorrupt Profile1.sjson Profiles",
                        }));
    ScreenManager later(nullptr, nullptr);
    ProfileManager::ReportDamagedFiles(&later);
    EXPECT_TRUE(later.GetQueuedErrors().empty());
}

// An empty or damaged settings file is reported as damaged, loads the defaults and is written again.
// Its backup keeps the player's last good settings through every save the game makes by itself and
// every load of the run and of every later start that loads what the game wrote in its place; a
// file the player puts back ends that, and its next save refreshes the backup.
TEST_F(ProfileManagerTest, AnEmptyOrDamagedSettingsFileNeverOverwritesItsBackup)
{
    const std::string good = "{\n  MasterVolume = 0.25\n}\n";
    const std::string damaged = "{\n  MasterVolume = 0.";
    const std::string globalBackup = std::string(kGlobalFile) + ".bak";
    const std::string debugBackup = std::string(kDebugFile) + ".bak";
    const struct
    {
        const char* mEmpty;
        const char* mWhole;
    } kCases[] = {{kGlobalFile, kProfileFile}, {kProfileFile, kGlobalFile}};
    for (const auto& entry : kCases)
    {
        SCOPED_TRACE(entry.mEmpty);
        Write(entry.mEmpty, "");
        Write(entry.mWhole, kEmptyFile);
        LogCapture capture;
        EXPECT_EQ(Start(), kSaveResultCorrupt);
        EXPECT_TRUE(capture.Contains(std::string(entry.mEmpty) + " is empty; its backup is kept"));
        EXPECT_TRUE(capture.Contains(std::string("Load profile ") + entry.mEmpty + " failed! Load status: 2"));
    }

    Write(kGlobalFile, "");
    Write(globalBackup, good);
    Write(kDebugFile, damaged);
    Write(debugBackup, good);
    Start();
    for (int save = 0; save < 2; ++save)
        ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Read(kGlobalFile), kEmptyFile);
    EXPECT_EQ(Read(kDebugFile), kEmptyFile);
    EXPECT_EQ(Read(globalBackup), good);
    EXPECT_EQ(Read(debugBackup), good);

    // A profile switch or a game reset loads the files again in the same run: what the game wrote.
    EXPECT_EQ(Start(), kSaveResultOk);
    ConfigOptions::MasterVolume = 0.5f;
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Read(kGlobalFile), "{\n  MasterVolume = 0.500000\n}\n");
    EXPECT_EQ(Read(globalBackup), good);
    EXPECT_EQ(Read(debugBackup), good);

    const auto restart = [this] {
        mDevice.Shutdown();
        ProfileManager::CleanUp();
        ASSERT_TRUE(mDevice.Init());
        Start();
    };
    for (int run = 1; run <= 2; ++run)
    {
        SCOPED_TRACE(run);
        ASSERT_NO_FATAL_FAILURE(restart());
        ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
        EXPECT_EQ(Read(globalBackup), good);
        EXPECT_EQ(Read(debugBackup), good);
    }

    // The player's own file put back: its saves back up as usual.
    const std::string putBack = "{\n  MasterVolume = 0.75\n}\n";
    Write(kGlobalFile, putBack);
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Read(globalBackup), putBack) << "the whole file it replaced";
}

// A profile's settings file that does not parse is written again. A change the player makes (a
// settings row) is written over it while the last good file stays its backup, and that write ends
// the backup's hold: the save after it backs up the player's file, in this run and the next. The
// writes the game makes by itself (a value it sets, the player's choice of another file's option)
// keep the hold, through a load of what the game wrote too.
TEST_F(ProfileManagerTest, ThePlayersChangeIsWrittenOverADamagedFileAndEndsItsBackupsHold)
{
    const std::string good = "{\n  Subtitles = false\n}\n";
    const std::string backup = std::string(kProfileFile) + ".bak";
    const std::string mark = std::string(kProfileFile) + ".held";
    Write(kProfileFile, "{\n  Subtitles = fal");
    Write(backup, good);
    EXPECT_EQ(Start(), kSaveResultCorrupt);
    EXPECT_TRUE(ConfigOptions::Subtitles) << "the damaged file gave nothing";

    ConfigOptions::HUDOpacity = 0.5f;
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Read(kProfileFile), "{\n  HUDOpacity = 0.500000\n}\n");
    ConfigOptions::MasterVolume = 0.25f;
    ConfigOptions::NotePlayerChoice("MasterVolume");
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Start(), kSaveResultOk);
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Read(backup), good);
    EXPECT_NE(Read(mark), "<missing>") << "the game's own writes keep the hold";

    ConfigOptions::EasyMode = true;
    ConfigOptions::NotePlayerChoice("EasyMode");
    LogCapture capture;
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    const std::string players = Read(kProfileFile);
    EXPECT_NE(players.find("EasyMode = true"), std::string::npos) << players;
    EXPECT_EQ(Read(backup), good) << "the last good file is still the backup";
    EXPECT_EQ(Read(mark), "<missing>") << "the hold has ended";
    EXPECT_TRUE(capture.Contains("Profile1.sjson holds settings the player saved; its backup is no longer held"));

    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Read(backup), players) << "the next save backs up the player's file";
    mDevice.Shutdown();
    ProfileManager::CleanUp();
    ASSERT_TRUE(mDevice.Init());
    EXPECT_EQ(Start(), kSaveResultOk);
    EXPECT_TRUE(ConfigOptions::EasyMode);
    ConfigOptions::Rumble = false;
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    EXPECT_EQ(Read(backup), players) << "and so do the next run's";
}

// The local device with a test in front of it: the saves of the file `mFailing` names fail, and
// `mAfterLoad` runs as each load has left the device, before its caller goes on (where another
// thread's save could come).
class InterposedSaveDevice final : public PassThroughSaveDevice
{
public:
    explicit InterposedSaveDevice(PCSaveDevice& device) : PassThroughSaveDevice(device) {}

    uint8_t Load(const std::string& o, const std::string& f, const std::string& n, const SaveReader& reader) override
    {
        const uint8_t status = mInner.Load(o, f, n, reader);
        if (mAfterLoad)
            mAfterLoad(n);
        return status;
    }
    uint8_t Save(const std::string& o, const std::string& f, const std::string& n, const std::string& text,
                 const SaveWriter& writer) override
    {
        if (n == mFailing)
            return kSaveResultNone;
        return mInner.Save(o, f, n, text, writer);
    }

    std::string mFailing;
    std::function<void(const std::string& fileName)> mAfterLoad;
};

// A save of a settings file that comes right after a load found it damaged or empty (another
// thread's, before the load's caller went on) already finds the backup held: it replaces nothing,
// and the hold goes on in the next run, which loads what that save wrote.
TEST_F(ProfileManagerTest, ASaveRightAfterTheLoadOfADamagedFileFindsItsBackupHeld)
{
    const std::string good = "{\n  Subtitles = false\n}\n";
    const std::string backup = std::string(kProfileFile) + ".bak";
    InterposedSaveDevice device(mDevice);
    sLocalSaveDevice = &device;
    bool interpose = true;
    device.mAfterLoad = [this, &interpose](const std::string& fileName) {
        if (interpose && fileName == kProfileFile)
            mDevice.Save(ProfileManager::kProfilesContainer, "", fileName, ProfileManager::kProfileDescription,
                         [](FileStream& stream) {
                             const std::string text = kEmptyFile;
                             return stream.Write(text.data(), text.size()) == text.size();
                         });
    };
    for (const char* found : {"{\n  Subtitles = fal", ""})
    {
        SCOPED_TRACE(found);
        Write(kProfileFile, found);
        Write(backup, good);
        interpose = true;
        EXPECT_EQ(Start(), kSaveResultCorrupt);
        interpose = false;
        EXPECT_EQ(Read(kProfileFile), kEmptyFile);
        EXPECT_EQ(Read(backup), good);

        mDevice.Shutdown();
        ASSERT_TRUE(mDevice.Init());
        EXPECT_EQ(Start(), kSaveResultOk);
        ConfigOptions::Rumble = false;
        ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
        EXPECT_EQ(Read(backup), good);
        std::remove((mUserFolder + "/" + kProfileFile + ".held").c_str());
        mDevice.Shutdown();
        ASSERT_TRUE(mDevice.Init());
    }
}

// The player's change reaches the file with the first write that lands: a write whose save of the
// file fails leaves it to the next, which ends the hold. A profile load in between replaces the
// value chosen, so a write after it carries no choice of the player's and keeps the hold.
TEST_F(ProfileManagerTest, TheHoldEndsWithTheFirstWriteThatPutsThePlayersChangeOnDisk)
{
    const std::string good = "{\n  Subtitles = false\n}\n";
    const std::string backup = std::string(kProfileFile) + ".bak";
    const std::string mark = std::string(kProfileFile) + ".held";
    InterposedSaveDevice failing(mDevice);
    sLocalSaveDevice = &failing;
    for (const bool failFirst : {false, true})
    {
        SCOPED_TRACE(failFirst);
        Write(kProfileFile, "{\n  Subtitles = fal");
        Write(backup, good);
        EXPECT_EQ(Start(), kSaveResultCorrupt);
        ConfigOptions::EasyMode = true;
        ConfigOptions::NotePlayerChoice("EasyMode");
        EXPECT_EQ(Start(), kSaveResultCorrupt) << "a profile load before any write";
        ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
        EXPECT_NE(Read(mark), "<missing>") << "the write holds the defaults, not the player's change";

        ConfigOptions::EasyMode = true;
        ConfigOptions::NotePlayerChoice("EasyMode");
        failing.mFailing = failFirst ? kProfileFile : "";
        ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
        EXPECT_EQ(Read(mark) == "<missing>", !failFirst);
        failing.mFailing.clear();
        ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
        EXPECT_EQ(Read(mark), "<missing>");
        EXPECT_EQ(Read(backup), failFirst ? good : Read(kProfileFile));
        EXPECT_EQ(Read(kProfileFile), "{\n  EasyMode = true\n}\n");
        std::remove((mUserFolder + "/" + backup).c_str());
    }
}

TEST_F(ProfileManagerTest, WithSaveLoadOffNothingIsReadOrWritten)
{
    Write(kGlobalFile, "{\n  VSync = false\n}\n");
    ConfigOptions::AllowSaveLoad = false;
    ConfigOptions::EasyMode = true;
    LogCapture capture;
    EXPECT_EQ(ProfileManager::Load("Profile1", sLocalSaveDevice), kSaveResultOk);
    EXPECT_TRUE(capture.Contains("Can't save load"));
    EXPECT_TRUE(ConfigOptions::EasyMode);
    EXPECT_TRUE(ConfigOptions::VSync);

    EXPECT_EQ(ProfileManager::SaveProfileLocal("Profile1", true, false), kSaveResultNone);
    EXPECT_TRUE(capture.Contains("Can't save!"));
    EXPECT_EQ(Files(), std::vector<std::string>{kGlobalFile});
}

TEST_F(ProfileManagerTest, AnAsynchronousWriteWithoutSchedulerThreadsRunsAtOnce)
{
    ConfigOptions::Brightness = 0.25f;
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile4", true, true), kSaveResultOk);
    EXPECT_EQ(Read("Profile4.sjson"), "{\n  Brightness = 0.250000\n}\n");
}

}  // namespace
}  // namespace vel
