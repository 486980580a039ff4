/*
 * Drives the progress save and load code end to end: scripts supply the state, saves go to a
 * temporary folder, and the resulting files are read back, patched or cut short and loaded again.
 * The fixture joins a script host, a save folder and a hand-moved clock, and clears the static
 * state the managers keep between tests. Restoring takes two stages, since Restore only queues the
 * load data and requests a map, and PreScriptLoad later hands the state to the scripts. Result
 * codes are bare numbers: 3 is success, 2 unusable or over a limit, 1 not found, and 0 refused.
 */
#include "Code/Players/ProgressManager.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/Helpers/Serialization/Adler32.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/SaveFormat.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/SaveFolder.h"
#include "Support/ScriptTestHost.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <lua.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Carries on from test to test and moves only when a test adds to it, so the save interval guard
// can be checked to the millisecond without sleeping.
int64_t sFakeNowMs = 1000000;
int64_t FakeClock()
{
    return sFakeNowMs;
}

// Opened as binary so that no line ending is translated. A file that cannot be opened gives an
// empty string.
std::string ReadFixture(const std::string& name)
{
    std::ifstream in(test::DataPath(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the stored checksum good again after an edit of the payload.
void Reseal(std::string& bytes)
{
    // The sum covers everything from offset 8 on, so neither the leading four bytes nor the stored
    // checksum itself takes part in it.
    const uint32_t checksum =
        Adler32(kAdler32Initial, reinterpret_cast<const uint8_t*>(bytes.data()), 8, bytes.size() - 8);
    // Stored lowest byte first at offsets 4 to 7: a checksum of 0x11223344 is written as 44 33 22
    // 11.
    for (int i = 0; i < 4; ++i)
        bytes[4 + static_cast<size_t>(i)] = static_cast<char>(checksum >> (8 * i));
}

// Because the managers keep their state in statics, a value that a test changes outlives the test
// object unless TearDown or the test puts it back.
class ProgressManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ProfileManager::sCurrentProfileName = "Profile1";
        ProgressManager::sMonotonicClock = &FakeClock;
        // Moves well past the 289 ms guard interval, so a save made at the end of the previous
        // test cannot cause the first save here to be refused.
        sFakeNowMs += 100000;
        ASSERT_TRUE(mHost.Run(ReadFixture("Progress/Game.lua")));
    }
    void TearDown() override
    {
        // Comes first because a device write may still be running on the scheduler, and the state
        // below must not change under it.
        LoadTaskScheduler.WaitIdle();
        // Drops a restored load that no PreScriptLoad has consumed; otherwise the next test would
        // start with it pending.
        ProgressManager::Reset();
        ProgressManager::sCurrentSaveFile = SaveFileEntry();
        ProgressManager::sLastSaveTime = DateTime();
        ProgressManager::sLastLoadTime = DateTime();
        ProgressManager::sSaveName.clear();
        ProgressManager::sOfferPreviousLoadRequest = true;
        ProgressManager::sPreviousRequestedLoadName.clear();
        ProgressManager::sCurrentRequestedLoadName.clear();
        ProfileManager::sCurrentSavePath.clear();
        ProfileManager::sPreviousSavePath.clear();
        ProfileManager::sCurrentProfileName.clear();
        // Tests can leave options such as SaveNotableLuaInfo or ValidateSaves changed, since the
        // defaults come back here.
        test::RestoreEveryOptionDefault();
    }

    // A save made now, its device write finished; the next save may follow at once.
    uint8_t SaveNow(const std::string& path, const std::string& nextMap = "")
    {
        // One second is more than the 289 ms guard interval, so back-to-back calls are not refused
        // for being too close.
        sFakeNowMs += 1000;
        const uint8_t result = ProgressManager::Save(path, nextMap, false, false);
        LoadTaskScheduler.WaitIdle();
        return result;
    }

    // The summary comes back by value and the result code through the reference, so a test can
    // check both, even for a missing or damaged file.
    SaveInfo Info(const std::string& file, uint8_t& result)
    {
        SaveInfo info;
        DateTime time;
        result = ProgressManager::GetSaveInfo("Profile1", file, &mSaves.mDevice, info, time);
        return info;
    }

    // Declared before the save folder, so the script host is built first and destroyed last.
    test::ScriptTestHost mHost;
    test::SaveFolder mSaves;
};

TEST_F(ProgressManagerTest, ASaveHoldsTheSummaryAndItsStateReachesTheScriptsAgain)
{
    ASSERT_TRUE(mHost.Run("GameState.CompletedRunsCache = 9"));
    EXPECT_EQ(SaveNow("Profile1"), 3);
    const std::string bytes = mSaves.Read("Profile1.sav");
    ASSERT_GT(bytes.size(), 12u);
    // Offset 8 holds the version word, 17 or 0x11, lowest byte first. The explicit length of 4 is
    // needed because the literal contains zero bytes.
    EXPECT_EQ(bytes.substr(8, 4), std::string("\x11\0\0\0", 4));
    EXPECT_EQ(ProgressManager::sCurrentSaveFile.mDisplayText, "Shrine Hall");
    EXPECT_EQ(ProgressManager::sCurrentSaveFile.mCompletedRunsText, "9");
    EXPECT_EQ(ProfileManager::sCurrentSavePath, mSaves.mFolder.Path() + "\\Profile1.sav");

    uint8_t result = 0;
    const SaveInfo info = Info("Profile1.sav", result);
    EXPECT_EQ(result, 3);
    EXPECT_EQ(info.mCompletedRuns, 9);
    EXPECT_EQ(info.mSpentShrinePoints, 120);
    EXPECT_EQ(info.mMaxMetaUpgradeCost, 40);
    EXPECT_EQ(info.mLocation, "Shrine Hall");
    // The order is part of the check, as whole vectors are compared. The tag test further down
    // shows which parts of the script state these names depend on.
    EXPECT_EQ(info.mTags, (std::vector<std::string>{"Alpha", "Storm", "Sword", "Swift", "WellShop", "FishingPoint"}));
    EXPECT_EQ(info.mDevice, &mSaves.mDevice);

    // A fresh state: the restore begins the saved map (the current one, so mode 2) and the
    // pre-script step hands the state back.
    ASSERT_TRUE(mHost.Run("GameState.CompletedRunsCache = 7"));
    World& world = mHost.GetWorld();
    std::unique_ptr<BinaryLoadData> loadData;
    ASSERT_EQ(ProgressManager::LoadVerified("Profile1", "Profile1.sav", loadData, &mSaves.mDevice), 3);
    // Ownership moves to the pending load only when the restore succeeds, hence the null check
    // that follows.
    ASSERT_TRUE(ProgressManager::Restore(loadData));
    EXPECT_EQ(loadData, nullptr) << "the pending load took it";
    EXPECT_EQ(world.mBeginRequest, BeginRequest::ReloadMap);
    EXPECT_TRUE(world.mClearOnBegin);
    EXPECT_TRUE(world.mResetMoviesOnBegin);
    EXPECT_FALSE(world.mResetAppOnBegin);
    EXPECT_TRUE(ProgressManager::PreScriptLoad());
    // The scripts held 7 just before the load, so 9 can only have come from the file.
    EXPECT_EQ(mHost.Text("GameState.CompletedRunsCache"), "9");
    EXPECT_EQ(mHost.Text("CurrentRun.Hero.Traits[1].Name"), "Swift");
    EXPECT_TRUE(ProgressManager::PreScriptLoad()) << "nothing is pending any more";
    // No map is really begun in this test, so the request is cleared by hand before the next
    // restore sets its own.
    world.mBeginRequest = BeginRequest::NONE;

    // A next map is begun instead of the saved one; the rewritten file's summary is dropped from
    // the save picker's cache, so the picker reads it again.
    LoadSaveScreen::mSaveInfos.Insert("Profile1.sav", info);
    // The saved next map differs from the current one, so the restore below asks for LoadMap with
    // that name rather than a ReloadMap.
    EXPECT_EQ(SaveNow("Profile1", "Crypt01"), 3);
    EXPECT_FALSE(LoadSaveScreen::mSaveInfos.Contains("Profile1.sav"));
    ASSERT_EQ(ProgressManager::LoadVerified("Profile1", "Profile1.sav", loadData, &mSaves.mDevice), 3);
    ASSERT_TRUE(ProgressManager::Restore(loadData));
    EXPECT_EQ(world.mBeginRequest, BeginRequest::LoadMap);
    EXPECT_EQ(world.mNextMapName, "Crypt01");
    world.mBeginRequest = BeginRequest::NONE;
}

TEST_F(ProgressManagerTest, RefusedSavesChangeNothing)
{
    LogCapture log(kLogInfo);
    ConfigOptions::AllowSaveLoad = false;
    EXPECT_EQ(SaveNow("Profile1"), 0);
    EXPECT_TRUE(log.Contains("Skipping save, !canSaveLoad"));
    ConfigOptions::AllowSaveLoad = true;
    // A refused save must leave the last save time unset. The check relies on TearDown having
    // cleared that time after earlier tests.
    EXPECT_EQ(ProgressManager::sLastSaveTime.ComputeUnixTime(), 0);
    EXPECT_TRUE(ProgressManager::sCurrentSaveFile.mFileName.empty());
    EXPECT_TRUE(mSaves.mFolder.Names().empty());

    {
        test::AssertRecorder asserts;
        // With no device at all the call reports an assert and returns 0; the recorder lets the
        // test look at the message.
        EXPECT_EQ(ProgressManager::SaveToDevices("Profile1", nullptr, nullptr, "", false, false), 0);
        EXPECT_TRUE(asserts.Saw("No save device found"));
    }
    EXPECT_EQ(ProgressManager::QueueDeviceSave(nullptr, SaveFileEntry(), SaveInfo(), SaveWriter()), 0);

    // The interval guard: more than 0 and less than 289 ms after the last accepted save.
    struct Case
    {
        int64_t mAfterMs;
        uint8_t mResult;
    };
    // Both ends are covered: 288 ms is refused and 289 ms accepted, while a difference of exactly
    // 0 is accepted too, as the last case shows by saving twice at the same clock value.
    for (const Case& c : {Case{0, 3}, Case{1, 0}, Case{288, 0}, Case{289, 3}, Case{0, 3}})
    {
        sFakeNowMs += c.mAfterMs;
        LogCapture guard(kLogInfo);
        EXPECT_EQ(ProgressManager::Save("Profile1", "", false, false), c.mResult) << c.mAfterMs;
        // Each accepted save is written before the next, so none meets two still being written.
        LoadTaskScheduler.WaitIdle();
        EXPECT_EQ(guard.Contains("Skipping save too close to last save time"), c.mResult == 0) << c.mAfterMs;
        // A refused save does not restart the interval, so the clock is put back and the next
        // offset counts from the last accepted save again. Without this, 1 + 288 would already
        // reach 289 and the third case would pass.
        if (c.mResult == 0)
            sFakeNowMs -= c.mAfterMs;
    }
}

TEST_F(ProgressManagerTest, TheScriptStateLimitsAreKeptWithTheirMessages)
{
    // Each chunk becomes the body of the scripts' Save function, which leaves the state to be
    // written in _saveData.
    struct Case
    {
        const char* mWhat;
        std::string mChunk;
        uint8_t mResult;
        const char* mMessage;
    };
    // The uncompressed limit is exclusive: 0xEF3FFF is 15679487 bytes and fits, while 0xEF4000 is
    // 15679488, equal to the limit, and is refused. The first state can be this large because a
    // run of one letter compresses far below the block limit.
    const Case cases[] = {
        {"the largest state", "_saveData = string.rep('a', 0xEF3FFF)", 3, nullptr},
        {"one byte more", "_saveData = string.rep('a', 0xEF4000)", 2,
         "Uncompressed lua state 15679488 exceeded max allowable 15679488"},
        {"a state that does not compress below the block limit", "_saveData = Noise", 2,
         "exceeded max allowable 5226496"},
    };
    // Random bytes do not compress: 5.3 MB of them make a block above the 0x4FC000-byte limit.
    std::mt19937 random(17);
    // The size lies between the two limits: 5300000 is below 15679488, so the uncompressed check
    // passes, and above 5226496 (0x4FC000), so the compressed block is what fails.
    std::string noise(5300000, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random());
    lua_State* state = ScriptManager::LuaInterface.GetState();
    // Pushed with its length because random bytes include zeros, which would end a C string early.
    // The global makes it reachable by name from the third chunk.
    lua_pushlstring(state, noise.data(), noise.size());
    lua_setglobal(state, "Noise");
    for (const Case& c : cases)
    {
        ASSERT_TRUE(mHost.Run("function Save() " + c.mChunk + " end")) << c.mWhat;
        test::AssertRecorder asserts;
        LogCapture log(kLogError);
        EXPECT_EQ(SaveNow("Limit"), c.mResult) << c.mWhat;
        if (c.mMessage != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.mMessage)) << c.mWhat;
            EXPECT_TRUE(asserts.Saw(c.mMessage)) << c.mWhat;
        }
    }
    // Writing the same name twice leaves a backup beside it, as the dev save test counts, so a
    // single name also shows that the refused cases did not rewrite the file.
    EXPECT_EQ(mSaves.mFolder.Names(), std::vector<std::string>{"Limit.sav"}) << "only the fitting state was written";
}

// Unlike the script state limit, this one is inclusive: a header of exactly MAX_SAVE_HEADER_SIZE
// bytes is written, and one byte more gives result 2 and no file.
TEST_F(ProgressManagerTest, AHeaderPastTheLimitIsNotWritten)
{
    // A long tag fills the header: around it lie the container's 8 bytes, the version, the time,
    // the location, four counters, two flags, the tag count and length, and the two map names.
    const int mapBytes = static_cast<int>(World::GetCurrentMapName().size());
    // Strings take a 4-byte length plus their text. The 11 is the length of "Shrine Hall", and the
    // last 4 is the length field of the empty next map name. The sum is 69 plus the map name, so a
    // 5-letter map would make it 74. A field added to the header must be added here as well.
    const int fixed = 8 + 4 + 8 + (4 + 11) + 16 + 2 + 4 + 4 + (4 + mapBytes) + 4;
    const int tagBytes = static_cast<int>(MAX_SAVE_HEADER_SIZE) - fixed;
    for (int extra : {0, 1})
    {
        // Emptying the upgrades and the run removes the other sources of tags, so the long biome
        // name is the single tag that the size calculation assumes.
        const std::string chunk = "GameState.ShrineUpgrades = {} GameState.NextBiomeStateName = string.rep('n', " +
                                  std::to_string(tagBytes + extra) + ") CurrentRun = nil";
        ASSERT_TRUE(mHost.Run(chunk));
        EXPECT_EQ(SaveNow(extra == 0 ? "AtLimit" : "PastLimit"), extra == 0 ? 3 : 2) << extra;
    }
    EXPECT_EQ(mSaves.mFolder.Names(), std::vector<std::string>{"AtLimit.sav"});
}

TEST_F(ProgressManagerTest, TagsFollowTheScriptsAndTheOptions)
{
    struct Case
    {
        const char* mWhat;
        const char* mChunk;
        std::vector<std::string> mTags;
    };
    // Alpha and Storm disappear with the upgrade and biome, Sword and Swift with the run. The two
    // room tags go when IsDead is false and also when there is no current room. A trait whose name
    // is not a string still adds an empty tag instead of being skipped.
    const Case cases[] = {
        {"a dead hero's room", "CurrentRun.Hero.IsDead = false", {"Alpha", "Storm", "Sword", "Swift"}},
        {"an upgrade of 0 and no biome",
         "GameState.ShrineUpgrades = { Beta = 0 } GameState.NextBiomeStateName = ''",
         {"Sword", "Swift", "WellShop", "FishingPoint"}},
        {"no run", "CurrentRun = nil", {"Alpha", "Storm"}},
        {"a trait without a name",
         "CurrentRun.Hero.Traits = { { Name = 5 } } CurrentRun.CurrentRoom = nil",
         {"Alpha", "Storm", "Sword", ""}},
    };
    for (const Case& c : cases)
    {
        // The chunks alter shared globals, so the full state is loaded again first; otherwise one
        // case would inherit the changes of the case before.
        ASSERT_TRUE(mHost.Run(ReadFixture("Progress/Game.lua")));
        ASSERT_TRUE(mHost.Run(c.mChunk)) << c.mWhat;
        ASSERT_EQ(SaveNow("Tags"), 3) << c.mWhat;
        uint8_t result = 0;
        EXPECT_EQ(Info("Tags.sav", result).mTags, c.mTags) << c.mWhat;
    }
    // The scripts still hold the last case's state, which gave four tags, so the empty list comes
    // from the option alone.
    ConfigOptions::SaveNotableLuaInfo = false;
    ASSERT_EQ(SaveNow("Tags"), 3);
    uint8_t result = 0;
    EXPECT_TRUE(Info("Tags.sav", result).mTags.empty());
}

// Missing script data is not a save failure: the file is written with a header and no state, and
// the failure appears only when the scripts are due to receive that state.
TEST_F(ProgressManagerTest, WithoutGameStateOrSaveDataTheHeaderStillStands)
{
    ASSERT_TRUE(mHost.Run("GameState = nil function Save() _saveData = nil saved = true end"));
    ConfigOptions::ValidateSaves = true;
    EXPECT_EQ(SaveNow("Bare"), 3);
    EXPECT_EQ(mHost.Text("saved"), "true") << "the scripts' Save still runs";
    // The placeholder belongs to the displayed entry only; the location read back from the file
    // below is empty.
    EXPECT_EQ(ProgressManager::sCurrentSaveFile.mDisplayText, "???");
    uint8_t result = 0;
    const SaveInfo info = Info("Bare.sav", result);
    EXPECT_EQ(result, 3);
    EXPECT_TRUE(info.mLocation.empty());
    EXPECT_EQ(info.mCompletedRuns, 0);

    // The file ends after its header: it restores, and its script load fails without a call.
    ASSERT_TRUE(mHost.Run("loads = 0 function Load() loads = loads + 1 end"));
    std::unique_ptr<BinaryLoadData> loadData;
    ASSERT_EQ(ProgressManager::LoadVerified("Profile1", "Bare.sav", loadData, &mSaves.mDevice), 3);
    ASSERT_TRUE(ProgressManager::Restore(loadData));
    mHost.GetWorld().mBeginRequest = BeginRequest::NONE;
    test::AssertRecorder asserts;
    // False here means that a load was pending and failed, unlike the true returned when nothing
    // is pending.
    EXPECT_FALSE(ProgressManager::PreScriptLoad());
    EXPECT_EQ(mHost.Text("loads"), "0");
}

TEST_F(ProgressManagerTest, VersionsOtherThan17AreUnsupported)
{
    ASSERT_EQ(SaveNow("Profile1"), 3);
    const std::string good = mSaves.Read("Profile1.sav");
    struct Case
    {
        uint32_t mWord;
        uint8_t mResult;
        uint8_t mDebug;
    };
    // The low 16 bits are the version and bit 16 marks the use of debug tools. 65553 is 65536 +
    // 17, so it loads as version 17 with the mark set, while 16 and 18 are refused.
    for (const Case& c : {Case{16, 2, 0}, Case{17, 3, 0}, Case{18, 2, 0}, Case{65553, 3, 1}})
    {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[8 + static_cast<size_t>(i)] = static_cast<char>(c.mWord >> (8 * i));
        // Without a fresh checksum the patched file would count as damaged, and the version check
        // would not be what decides the result.
        Reseal(bytes);
        mSaves.mFolder.Write("Patched.sav", bytes);
        test::AssertRecorder asserts;
        uint8_t result = 0;
        const SaveInfo info = Info("Patched.sav", result);
        EXPECT_EQ(result, c.mResult) << c.mWord;
        // Another version is reported as unsupported but not as corrupt, so the two conditions
        // stay distinguishable to whoever reads the summary.
        EXPECT_EQ(info.mUnsupported, c.mResult == 2 ? 1 : 0) << c.mWord;
        EXPECT_EQ(info.mExists, 1) << c.mWord;
        EXPECT_EQ(info.mCorrupt, 0) << c.mWord;
        EXPECT_EQ(info.mDebugToolsUsed, c.mDebug) << c.mWord;

        // Cleared for each case so that the value checked after the restore comes from this file
        // and not from the case before.
        ProgressManager::sDebugToolsUsed = 0;
        std::unique_ptr<BinaryLoadData> loadData;
        EXPECT_EQ(ProgressManager::LoadVerified("Profile1", "Patched.sav", loadData, &mSaves.mDevice), c.mResult);
        if (c.mResult == 3)
        {
            ASSERT_TRUE(ProgressManager::Restore(loadData));
            EXPECT_EQ(ProgressManager::sDebugToolsUsed, c.mDebug) << c.mWord;
            mHost.GetWorld().mBeginRequest = BeginRequest::NONE;
        }
        // The synchronous open hands the load data of another version back; Restore refuses it.
        EXPECT_EQ(ProgressManager::Load("Profile1", "Patched.sav", &mSaves.mDevice, true, loadData), c.mResult);
        if (c.mResult == 2)
        {
            ASSERT_NE(loadData, nullptr);
            EXPECT_FALSE(ProgressManager::Restore(loadData));
            EXPECT_NE(loadData, nullptr) << "a refused restore leaves the data with the caller";
        }
    }
}

TEST_F(ProgressManagerTest, RefusedAndMissingLoads)
{
    ASSERT_EQ(SaveNow("Profile1"), 3);
    std::unique_ptr<BinaryLoadData> loadData;
    {
        test::AssertRecorder asserts;
        // A missing file gives 1 from both ways of opening, and the summary still names the device
        // that was searched.
        EXPECT_EQ(ProgressManager::LoadVerified("Profile1", "Missing.sav", loadData, &mSaves.mDevice), 1);
        EXPECT_TRUE(asserts.Saw("Save game not found, Missing.sav"));
        EXPECT_EQ(ProgressManager::Load("Profile1", "Missing.sav", &mSaves.mDevice, true, loadData), 1);
        uint8_t result = 0;
        const SaveInfo info = Info("Missing.sav", result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(info.mExists, 0);
        EXPECT_EQ(info.mDevice, &mSaves.mDevice);
    }
    ConfigOptions::ResetProgress = true;
    // The file exists and is valid, so the 0 from both ways of opening comes from the option alone
    // and differs from the 1 for a missing file.
    EXPECT_EQ(ProgressManager::LoadVerified("Profile1", "Profile1.sav", loadData, &mSaves.mDevice), 0);
    EXPECT_EQ(ProgressManager::Load("Profile1", "Profile1.sav", &mSaves.mDevice, true, loadData), 0);
    ConfigOptions::ResetProgress = false;
    // Saves last changed before the oldest allowed date are refused by the asynchronous open only.
    ConfigOptions::OldestAllowedSave = "1-1-2400";
    EXPECT_EQ(ProgressManager::LoadVerified("Profile1", "Profile1.sav", loadData, &mSaves.mDevice), 0);
    EXPECT_EQ(ProgressManager::Load("Profile1", "Profile1.sav", &mSaves.mDevice, true, loadData), 3);
    ConfigOptions::OldestAllowedSave = "1-1-2000";
    // With the limit back in the past the same file opens again, which shows that the refusal
    // above left it intact.
    EXPECT_EQ(ProgressManager::LoadVerified("Profile1", "Profile1.sav", loadData, &mSaves.mDevice), 3);
    EXPECT_EQ(ProgressManager::sLoadedFileName, "Profile1.sav");
    // Summaries and markers read later leave the name of the restored file alone.
    ASSERT_EQ(SaveNow("Other"), 3);
    uint8_t result = 0;
    Info("Other.sav", result);
    EXPECT_EQ(result, 3);
    ProgressManager::SaveValidCheckpoint("Other", true);
    LoadTaskScheduler.WaitIdle();
    EXPECT_EQ(ProgressManager::LoadValidCheckpoint("Other", &mSaves.mDevice), 3);
    EXPECT_EQ(ProgressManager::sLoadedFileName, "Profile1.sav");
}

TEST_F(ProgressManagerTest, EveryDamagedCopyIsCorruptAndNothingReachesTheScripts)
{
    ASSERT_TRUE(mHost.Run("GameState.Padding = string.rep('some state ', 200)"));
    ASSERT_EQ(SaveNow("Profile1"), 3);
    const std::string good = mSaves.Read("Profile1.sav");
    // Replaced after the save was made, so from here on the count rises only if a damaged file's
    // state reaches the scripts.
    ASSERT_TRUE(mHost.Run("loads = 0 local previous = Load function Load(data) loads = loads + 1 end"));
    test::AssertRecorder asserts;
    // Accepts either 1 or 2, because the code may depend on where the damage lies. The summary
    // must agree with the load and not present the file as usable.
    auto expectUnusable = [&](const std::string& bytes, const std::string& what) {
        mSaves.mFolder.Write("Damaged.sav", bytes);
        std::unique_ptr<BinaryLoadData> loadData;
        const uint8_t result = ProgressManager::Load("Profile1", "Damaged.sav", &mSaves.mDevice, true, loadData);
        EXPECT_TRUE(result == 1 || result == 2) << what;
        uint8_t infoResult = 0;
        const SaveInfo info = Info("Damaged.sav", infoResult);
        EXPECT_TRUE(info.mCorrupt == 1 || info.mUnsupported == 1 || infoResult == 1) << what;
    };
    // Steps of 97 bytes start with an empty file and cut inside the header as well as in the state
    // behind it.
    for (size_t length = 0; length < good.size(); length += 97)
        expectUnusable(good.substr(0, length), "cut to " + std::to_string(length));
    for (size_t offset = 0; offset < good.size(); offset += 7)
    {
        std::string flipped = good;
        // The mask is not zero, so the byte is sure to change. With steps of 7 the flips reach the
        // leading bytes (0), the stored checksum (7) and the payload (14 onward); none is
        // resealed, so the checksum no longer matches.
        flipped[offset] = static_cast<char>(flipped[offset] ^ 0x5A);
        expectUnusable(flipped, "flip at " + std::to_string(offset));
    }
    EXPECT_EQ(mHost.Text("loads"), "0");

    // Behind a good checksum: a garbage block, and a block length beyond the end, restore but give
    // nothing to the scripts.
    for (int kind = 0; kind < 2; ++kind)
    {
        std::unique_ptr<BinaryLoadData> reader;
        // An undamaged copy is opened first, only to find where the state block starts, since the
        // strings before it make that offset vary.
        ASSERT_EQ(ProgressManager::Load("Profile1", "Profile1.sav", &mSaves.mDevice, true, reader), 3);
        std::string location;
        uint64_t time = 0;
        int32_t counter = 0;
        uint8_t flag = 0;
        std::vector<std::string> tags;
        std::string map;
        // Reads must follow the header's order exactly, as each one moves the stream on. The
        // version is already consumed by the open, so the time comes first. The values are thrown
        // away; only the final position matters.
        ASSERT_TRUE(SaveFormat::ReadU64(*reader, time) && reader->ReadString(location) && reader->ReadInt32(counter) &&
                    reader->ReadInt32(counter) && reader->ReadInt32(counter) && reader->ReadInt32(counter) &&
                    reader->ReadUInt8(flag) && reader->ReadUInt8(flag) && SaveFormat::ReadStringList(*reader, tags) &&
                    reader->ReadString(map) && reader->ReadString(map));
        const size_t blockOffset = static_cast<size_t>(reader->mStream.Tell());
        std::string bytes = good;
        if (kind == 0)
        {
            // Starts 4 bytes in, leaving the block's length field correct so that only the
            // compressed content is bad.
            for (size_t i = blockOffset + 4; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(0xF0 | (i & 0x0F));
        }
        else
        {
            // Sets the highest byte of the length, which makes it at least 0x7F000000, about 2.1
            // billion, far beyond the end of the file yet still positive as a signed number.
            bytes[blockOffset + 3] = 0x7F;
        }
        Reseal(bytes);
        mSaves.mFolder.Write("Damaged.sav", bytes);
        std::unique_ptr<BinaryLoadData> loadData;
        ASSERT_EQ(ProgressManager::LoadVerified("Profile1", "Damaged.sav", loadData, &mSaves.mDevice), 3) << kind;
        ASSERT_TRUE(ProgressManager::Restore(loadData)) << kind;
        mHost.GetWorld().mBeginRequest = BeginRequest::NONE;
        // The block is examined only at this step, which is why the verified load and the restore
        // above both succeed. The scripts' Load must not be called with partial data.
        EXPECT_FALSE(ProgressManager::PreScriptLoad()) << kind;
        EXPECT_EQ(mHost.Text("loads"), "0") << kind;
    }
}

// There is a single pending slot. A second restore before the scripts start replaces the first,
// and Reset empties the slot, after which PreScriptLoad has nothing to do and returns true.
TEST_F(ProgressManagerTest, TwoRestoresKeepOnlyTheSecondAndAResetDropsIt)
{
    ASSERT_EQ(SaveNow("Profile1"), 3);
    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<BinaryLoadData> loadData;
        ASSERT_EQ(ProgressManager::LoadVerified("Profile1", "Profile1.sav", loadData, &mSaves.mDevice), 3);
        ASSERT_TRUE(ProgressManager::Restore(loadData));
    }
    mHost.GetWorld().mBeginRequest = BeginRequest::NONE;
    EXPECT_TRUE(ProgressManager::HasPendingLoad());
    ProgressManager::Reset();
    EXPECT_FALSE(ProgressManager::HasPendingLoad());
    EXPECT_TRUE(ProgressManager::PreScriptLoad());
}

TEST_F(ProgressManagerTest, DevSavesTakeTheCustomNameOnceThenTheMachineAndTime)
{
    // The dev device is a global that TearDown does not restore, so the test keeps the old pointer
    // and puts it back itself.
    IPlatformSaveDevice* savedDev = sDevSaveDevice;
    sDevSaveDevice = &mSaves.mDevice;
    ConfigOptions::UseDevSaves = true;
    ConfigOptions::MachineName = "Build/../Box";
    ProgressManager::sDevSaveName = "Boss\\Fight";
    EXPECT_EQ(SaveNow("Profile1"), 3);
    // The custom name serves one save and is then cleared, so the following save falls back to the
    // machine name and time.
    EXPECT_TRUE(ProgressManager::sDevSaveName.empty());
    EXPECT_EQ(SaveNow("Profile1"), 3);
    sDevSaveDevice = savedDev;
    std::vector<std::string> names = mSaves.mFolder.Names();
    ASSERT_EQ(names.size(), 4u) << "the main save, its backup and two dev saves";
    // The indexes count on alphabetical order: Boss_Fight, then Build___Box, then the Profile1
    // files. Path separators become underscores, so a name cannot lead into another folder.
    EXPECT_EQ(names[0], "Boss_Fight.sav");
    EXPECT_EQ(names[1].substr(0, 12), "Build___Box ");
    // "%Y-%m-%d %H-%M" then ".sav".
    EXPECT_EQ(names[1].size(), std::string("Build___Box 2024-01-02 03-04.sav").size()) << names[1];
    // The current path follows the dev copy rather than the main save.
    EXPECT_EQ(ProfileManager::sCurrentSavePath, mSaves.mFolder.Path() + "\\" + names[1]);
}

TEST_F(ProgressManagerTest, CheckpointMarkersAndTheirFlags)
{
    {
        test::AssertRecorder asserts;
        EXPECT_EQ(ProgressManager::LoadValidCheckpoint("Profile1", &mSaves.mDevice), 1);
        EXPECT_TRUE(asserts.Saw("Missing save Profile1.v.sav"));
    }
    EXPECT_EQ(ProgressManager::SaveValidCheckpoint("Profile1", true), 3);
    // A marker is 9 bytes: a 4-byte tag, the version word and one flag byte. Unlike a save it
    // carries no checksum, so the cases below can be written without resealing.
    EXPECT_EQ(mSaves.Read("Profile1.v.sav"), std::string("VKB1\x11\0\0\0\x01", 9));
    EXPECT_EQ(ProgressManager::LoadValidCheckpoint("Profile1", &mSaves.mDevice), 3);
    EXPECT_EQ(ProgressManager::SaveValidCheckpoint("Profile1", false), 3);
    LoadTaskScheduler.WaitIdle();
    // Here 0 means that the marker was read and its flag is clear, which differs from 1 for a
    // marker that is missing.
    EXPECT_EQ(ProgressManager::LoadValidCheckpoint("Profile1", &mSaves.mDevice), 0);
    struct Case
    {
        std::string mBytes;
        uint8_t mResult;
    };
    test::AssertRecorder asserts;
    // Any nonzero flag counts as set, as the 2 shows. An older version word and a marker that ends
    // before its flag byte both give 2.
    for (const Case& c : {Case{std::string("VKB1\x11\0\0\0\x02", 9), 3}, Case{std::string("VKB1\x10\0\0\0\x01", 9), 2},
                          Case{std::string("VKB1\x11\0\0\0", 8), 2}})
    {
        mSaves.mFolder.Write("Profile1.v.sav", c.mBytes);
        EXPECT_EQ(ProgressManager::LoadValidCheckpoint("Profile1", &mSaves.mDevice), c.mResult);
    }
    ConfigOptions::AllowSaveLoad = false;
    EXPECT_EQ(ProgressManager::SaveValidCheckpoint("Profile2", true), 0);
    EXPECT_FALSE(ProgressManager::HasSaveFile("Profile1"));
    ConfigOptions::AllowSaveLoad = true;
    EXPECT_EQ(mSaves.Read("Profile2.v.sav"), "");
    // The marker Profile1.v.sav is in the folder by now, yet it does not count as a save file for
    // the profile.
    EXPECT_FALSE(ProgressManager::HasSaveFile("Profile1"));
    ASSERT_EQ(SaveNow("Profile1"), 3);
    EXPECT_TRUE(ProgressManager::HasSaveFile("Profile1"));
}

// Builds a summary without touching a file. For a marker entry the flag travels in mChecksum,
// which is where the choice of the preferred save looks for it.
SaveInfo Summary(const char* fileName, int64_t time, uint32_t markerFlag = 0)
{
    SaveInfo info;
    info.mFileName = fileName;
    info.mTime.SetFromUnixTimeUtc(time);
    info.mChecksum = markerFlag;
    info.mExists = 1;
    return info;
}

TEST_F(ProgressManagerTest, ThePreferredSaveWeighsTimesAndTheMarker)
{
    const int64_t t = 1700000000;
    struct Case
    {
        const char* mWhat;
        std::vector<SaveInfo> mSaves;
        const char* mChosen;
    };
    // The temporary save wins when it is at least as new as the main one, unless a marker with
    // flag 0 rejects it. That rejection matters only while a main save exists: with the temporary
    // save alone, it is still chosen. Names match regardless of case and folder, and the entry's
    // own spelling is returned.
    const Case cases[] = {
        {"equal times, no marker", {Summary("Profile1.sav", t), Summary("Profile1_Temp.sav", t)}, "Profile1_Temp.sav"},
        {"main newer",
         {Summary("Profile1.sav", t + 60), Summary("Profile1_Temp.sav", t), Summary("Profile1.v.sav", 0, 1)},
         "Profile1.sav"},
        {"temp newer, marker 0",
         {Summary("Profile1.sav", t), Summary("Profile1_Temp.sav", t + 60), Summary("Profile1.v.sav", 0, 0)},
         "Profile1.sav"},
        {"temp newer, marker 1",
         {Summary("Profile1.sav", t), Summary("Profile1_Temp.sav", t + 60), Summary("Profile1.v.sav", 0, 1)},
         "Profile1_Temp.sav"},
        {"only temp, marker 0",
         {Summary("Profile1_Temp.sav", t), Summary("Profile1.v.sav", 0, 0)},
         "Profile1_Temp.sav"},
        {"other case and a folder", {Summary("Saves/PROFILE1.SAV", t)}, "Saves/PROFILE1.SAV"},
        {"nothing", {Summary("Profile2.sav", t)}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressManager::GetPreferredSave("Profile1", c.mSaves).mFileName, c.mChosen) << c.mWhat;
    EXPECT_EQ(ProgressManager::GetPreferredSave("Profile1", {}).mExists, 0);

    // An abandoned request is not offered while its offer is withdrawn.
    ProgressManager::SetLoadRequest("Profile1.sav");
    // The second request makes Profile1.sav the abandoned one. With the offer withdrawn it is
    // passed over, giving -1 although it is in the list.
    ProgressManager::SetLoadRequest("Profile2.sav");
    ProgressManager::sOfferPreviousLoadRequest = false;
    EXPECT_EQ(ProgressManager::FindSaveFileIndex({"Profile1.sav"}, "Profile1"), -1);
    // One more request ends the hold on Profile1.sav, so the same search now finds it at index 0.
    ProgressManager::SetLoadRequest("Profile3.sav");
    EXPECT_EQ(ProgressManager::FindSaveFileIndex({"Profile1.sav"}, "Profile1"), 0);
}

TEST_F(ProgressManagerTest, ThePreferredFileReadsTheSavesAndTheMarker)
{
    // Two saves whose header times differ by a minute: the temporary one is newer.
    ASSERT_EQ(SaveNow("Profile1"), 3);
    ASSERT_EQ(SaveNow("Profile1_Temp"), 3);
    std::string temp = mSaves.Read("Profile1_Temp.sav");
    std::string main = mSaves.Read("Profile1.sav");
    // The time starts at offset 12, behind the 8 container bytes and the version. The low four
    // bytes are enough for present-day seconds. The casts to uint8_t stop bytes of 0x80 and above
    // from being sign-extended into the higher bits.
    const uint64_t tempTime = static_cast<uint8_t>(temp[12]) |
                              static_cast<uint64_t>(static_cast<uint8_t>(temp[13])) << 8 |
                              static_cast<uint64_t>(static_cast<uint8_t>(temp[14])) << 16 |
                              static_cast<uint64_t>(static_cast<uint8_t>(temp[15])) << 24;
    const uint64_t mainTime = tempTime - 60;
    for (int i = 0; i < 8; ++i)
        main[12 + static_cast<size_t>(i)] = static_cast<char>(mainTime >> (8 * i));
    // The edited time lies inside the checksummed range, so without this the main save would be
    // rejected as damaged and the choice would not rest on time.
    Reseal(main);
    mSaves.mFolder.Write("Profile1.sav", main);
    // Listed before any marker is written, so the later calls show that the marker is found
    // through the device and not through this list.
    const std::vector<std::string> files = mSaves.mDevice.ListFiles("", "", "*.sav");
    SaveInfo summary;
    {
        test::AssertRecorder asserts;
        EXPECT_EQ(ProgressManager::GetPreferredSaveFile("Profile1", &mSaves.mDevice, files, summary),
                  "Profile1_Temp.sav")
            << "no marker: the temporary save is valid";
    }
    EXPECT_FALSE(summary.mTimeText.empty());
    mSaves.mFolder.Write("Profile1.v.sav", std::string("VKB1\x11\0\0\0\x00", 9));
    // The flag of 0 turns the choice to the older main save; the same file with flag 1 turns it
    // back below.
    EXPECT_EQ(ProgressManager::GetPreferredSaveFile("Profile1", &mSaves.mDevice, files, summary), "Profile1.sav");
    EXPECT_EQ(summary.mFileName, "Profile1.sav");
    mSaves.mFolder.Write("Profile1.v.sav", std::string("VKB1\x11\0\0\0\x01", 9));
    EXPECT_EQ(ProgressManager::GetPreferredSaveFile("Profile1", &mSaves.mDevice, files, summary), "Profile1_Temp.sav");
    // With no candidates the name is empty and the summary is reset, so nothing from the previous
    // call remains in it.
    EXPECT_EQ(ProgressManager::GetPreferredSaveFile("Profile1", &mSaves.mDevice, {}, summary), "");
    EXPECT_EQ(summary.mExists, 0);
}

TEST_F(ProgressManagerTest, ACheckpointForTheNextMapStartIsSavedOnceWhenTheMapStarts)
{
    // The script's SaveName is a suffix to the current profile name, which gives Profile1_Temp.
    // StartNextMap only sets a flag, and the save itself waits for the map to start.
    ASSERT_TRUE(
        mHost.Run("GameState.CompletedRunsCache = 4 SaveCheckpoint({ SaveName = '_Temp', StartNextMap = true })"));
    EXPECT_TRUE(ProgressManager::sSaveOnNextMapBegin);
    EXPECT_TRUE(mSaves.Read("Profile1_Temp.sav").empty()) << "nothing is saved before the map starts";

    World& world = mHost.GetWorld();
    // This save does not go through SaveNow, so the clock is moved by hand to clear the interval
    // guard.
    sFakeNowMs += 1000;
    world.StartMap();
    LoadTaskScheduler.WaitIdle();
    EXPECT_FALSE(ProgressManager::sSaveOnNextMapBegin);
    uint8_t result = 0;
    EXPECT_EQ(Info("Profile1_Temp.sav", result).mCompletedRuns, 4);
    EXPECT_EQ(result, 3);

    // The started map is the save's next map, and a later start saves nothing more.
    std::unique_ptr<BinaryLoadData> loadData;
    ASSERT_EQ(ProgressManager::LoadVerified("Profile1", "Profile1_Temp.sav", loadData, &mSaves.mDevice), 3);
    ASSERT_TRUE(ProgressManager::Restore(loadData));
    // The saved next map equals the current map, which is why the restore asks for a reload and
    // not for a LoadMap.
    EXPECT_EQ(world.mNextMapName, World::GetCurrentMapName());
    EXPECT_EQ(world.mBeginRequest, BeginRequest::ReloadMap);
    world.mBeginRequest = BeginRequest::NONE;
    ASSERT_TRUE(mHost.Run("GameState.CompletedRunsCache = 5"));
    // Past the guard interval again, so a save wrongly made by the second start would go through
    // and be noticed. The file must keep 4 although the scripts now hold 5.
    sFakeNowMs += 1000;
    world.StartMap();
    LoadTaskScheduler.WaitIdle();
    EXPECT_EQ(Info("Profile1_Temp.sav", result).mCompletedRuns, 4);
}

TEST_F(ProgressManagerTest, TimeSinceTheLastSaveOrLoad)
{
    // With neither a save nor a load recorded the answer is -1 and not a duration.
    EXPECT_EQ(ProgressManager::GetTimeSinceLastSave(), -1.0f);
    ProgressManager::sLastSaveTime.SetFromUnixTimeUtc(DateTime::UtcNow().ComputeUnixTime() - 90);
    // These times come from the real clock, so a tolerance of 2 seconds allows for the time that
    // passes between the two readings.
    EXPECT_NEAR(ProgressManager::GetTimeSinceLastSave(), 90.0f, 2.0f);
    EXPECT_TRUE(ProgressManager::SavedSinceLastLoad());
    ProgressManager::sLastLoadTime.SetFromUnixTimeUtc(DateTime::UtcNow().ComputeUnixTime() - 30);
    // The more recent of the two events counts: a save 90 seconds ago and a load 30 seconds ago
    // give 30. As the load is the later one, nothing has been saved since.
    EXPECT_NEAR(ProgressManager::GetTimeSinceLastSave(), 30.0f, 2.0f);
    EXPECT_FALSE(ProgressManager::SavedSinceLastLoad());
}

}  // namespace
}  // namespace vel
