// The save, configuration, debug and map-loading actions on the script test host: what they store,
// print and request, and what they refuse.
#include "Code/Script/ScriptAction.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Drives the actions through mHost and checks what they leave in static state. ConfigOptions and
// ProgressManager hold statics that outlive a test, so SetUp starts from empty names and TearDown
// puts the switches back; a test that touches another static has to add it there or restore it
// itself.
class ScriptActionContentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder captures this, so it must not outlive the fixture; TearDown detaches it for
        // that reason. Each debug print arrives as one string, which the tests compare whole.
        sDebugPrintRecorder = [this](const std::string& call) { mPrints.push_back(call); };
        ProgressManager::sSaveName.clear();
        ProgressManager::sDevSaveName.clear();
        ProgressManager::sSaveOnNextMapBegin = false;
    }

    void TearDown() override
    {
        sDebugPrintRecorder = nullptr;
        // The switches are set to fixed values, not to what they held before the test, so a new
        // default for one of them has to be repeated here.
        ConfigOptions::RepeatSaveOnLoad = false;
        ConfigOptions::EditingMode = false;
        ConfigOptions::AllowEditFlippedMaps = false;
        ConfigOptions::FlipMapThings = false;
        ConfigOptions::FastForward = false;
        ConfigOptions::VerboseScriptLogging = false;
        ConfigOptions::AllowSaveLoad = true;
        ProgressManager::sSaveName.clear();
        ProgressManager::sDevSaveName.clear();
        ProgressManager::sSaveOnNextMapBegin = false;
        // Reset because the options test expects a count of exactly 1, which a leftover count from
        // another test would spoil.
        ProgressManager::sDebugToolsUsed = 0;
    }

    ScriptActionArgs Args(const char* table) { return mHost.MakeArgs(table); }

    test::ScriptTestHost mHost;
    std::vector<std::string> mPrints;
};

TEST(ScriptActionSaveNamesTest, NamesThatCouldLeaveTheSaveFolderAreUnsafe)
{
    struct Case
    {
        const char* mName;
        bool mSafe;
    };
    // A single dot inside a name is fine, as in a.b, while a bare pair of dots is refused. Both
    // kinds of slash, the drive-style colon and control characters such as a newline or 0x7f are
    // refused as well, whatever the platform's own separator is.
    const Case cases[] = {{"", true},          {"_Temp", true},      {"RoomB", true}, {"a.b", true},
                          {"../Other", false}, {"..", false},        {"a/b", false},  {"a\\b", false},
                          {"C:x", false},      {"line\nend", false}, {"\x7f", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeSaveFileName(c.mName), c.mSafe) << c.mName;
}

TEST_F(ScriptActionContentTest, ACheckpointForTheNextMapKeepsItsNamesAndSavesNothingNow)
{
    // StartNextMap turns the call into a request: the names are kept and the flag is raised for
    // the next map begin.
    ScriptActionArgs deferred = Args("{ SaveName = '_Temp', StartNextMap = true }");
    ScriptAction::SaveCheckpoint(deferred);
    EXPECT_EQ(ProgressManager::sSaveName, "_Temp");
    EXPECT_EQ(ProgressManager::sDevSaveName, "");
    EXPECT_TRUE(ProgressManager::sSaveOnNextMapBegin);

    // The names are stored on every call; a later call without them clears them.
    ScriptActionArgs dev = Args("{ DevSaveName = 'RoomB', SaveName = 'B' }");
    ScriptAction::SaveCheckpoint(dev);
    EXPECT_EQ(ProgressManager::sDevSaveName, "RoomB");
    EXPECT_EQ(ProgressManager::sSaveName, "B");
}

TEST_F(ScriptActionContentTest, CheckpointsAreLeftAloneWhileRepeatingASaveOrForAnUnsafeName)
{
    // With RepeatSaveOnLoad on, even a well-formed request must change neither the names nor the
    // flag. The names start out empty from SetUp, so anything stored would show.
    ConfigOptions::RepeatSaveOnLoad = true;
    ScriptActionArgs repeating = Args("{ SaveName = '_Temp', StartNextMap = true }");
    ScriptAction::SaveCheckpoint(repeating);
    EXPECT_EQ(ProgressManager::sSaveName, "");
    EXPECT_FALSE(ProgressManager::sSaveOnNextMapBegin);

    ConfigOptions::RepeatSaveOnLoad = false;
    // One table has a bad SaveName and the other a bad DevSaveName, so each of the two is checked
    // on its own. Refusal covers the whole call: the flag stays down too, otherwise the next map
    // would begin with a save under names that were never accepted.
    for (const char* table :
         {"{ SaveName = '../../Other', StartNextMap = true }", "{ DevSaveName = 'a/b', StartNextMap = true }"})
    {
        ScriptActionArgs unsafe = Args(table);
        ScriptAction::SaveCheckpoint(unsafe);
        EXPECT_EQ(ProgressManager::sSaveName, "") << table;
        EXPECT_EQ(ProgressManager::sDevSaveName, "") << table;
        EXPECT_FALSE(ProgressManager::sSaveOnNextMapBegin) << table;
    }
}

TEST_F(ScriptActionContentTest, OptionsChangeUntilTheFirstUnknownName)
{
    // Names are handled in order and the first unknown one ends the call. Here it comes first, so
    // FastForward behind it is never reached.
    ScriptActionArgs unknownFirst = Args("{ Names = { 'NoSuchOption', 'FastForward' }, Value = true }");
    ScriptAction::SetConfigOption(unknownFirst);
    EXPECT_FALSE(ConfigOptions::FastForward);

    // The same rule from the other side: FastForward stands before the unknown name and keeps its
    // new value, as nothing is rolled back, while VerboseScriptLogging behind it stays off.
    ScriptActionArgs known =
        Args("{ Names = { 'FastForward', 'NoSuchOption', 'VerboseScriptLogging' }, Value = true }");
    ScriptAction::SetConfigOption(known);
    EXPECT_TRUE(ConfigOptions::FastForward);
    EXPECT_FALSE(ConfigOptions::VerboseScriptLogging);
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 1) << "a cheat option marks the run";

    // Value takes the word 'Default' as well as a boolean; it puts back the option's default,
    // which is false for FastForward.
    ScriptActionArgs restore = Args("{ Names = { 'FastForward' }, Value = 'Default' }");
    ScriptAction::SetConfigOption(restore);
    EXPECT_FALSE(ConfigOptions::FastForward);
}

TEST_F(ScriptActionContentTest, FlippingMapsIsBlockedInEditingModeUnlessAllowed)
{
    ConfigOptions::EditingMode = true;
    // The option starts as true and the call asks for true, so finding it false afterwards shows
    // that the block switches flipping off and does not merely ignore the request.
    ConfigOptions::FlipMapThings = true;
    ScriptActionArgs flip = Args("{ Names = { 'FlipMapThings', 'VerboseScriptLogging' }, Value = true }");
    ScriptAction::SetConfigOption(flip);
    EXPECT_FALSE(ConfigOptions::FlipMapThings);
    EXPECT_FALSE(ConfigOptions::VerboseScriptLogging) << "the block ends the call";
    EXPECT_EQ(mPrints, (std::vector<std::string>{"DebugPrintf 2 Blocking map flip in EditingMode."}));

    // EditingMode is still on here, so AllowEditFlippedMaps alone lifts the block.
    ConfigOptions::AllowEditFlippedMaps = true;
    ScriptActionArgs allowed = Args("{ Names = { 'FlipMapThings' }, Value = true }");
    ScriptAction::SetConfigOption(allowed);
    EXPECT_TRUE(ConfigOptions::FlipMapThings);
}

TEST_F(ScriptActionContentTest, DebugTextsArePrintedAsWrittenWithTheirScriptPosition)
{
    // Verbose logging is off at this point, so nothing may be printed. The same table is used
    // again below with it on, which leaves the switch as the only difference.
    ScriptActionArgs quiet = Args("{ Text = 'Hello', FileName = 'Scripts/Room.lua', LineNum = '12' }");
    ScriptAction::DebugMessage(quiet);
    EXPECT_TRUE(mPrints.empty()) << "only with verbose script logging";

    ConfigOptions::VerboseScriptLogging = true;
    ScriptActionArgs room = Args("{ Text = 'Hello', FileName = 'Scripts/Room.lua', LineNum = '12' }");
    ScriptAction::DebugMessage(room);
    // The percent signs must come through untouched: script text is data, and using it as a format
    // string would read arguments that were never passed.
    ScriptActionArgs chunk = Args("{ Text = 'In %s', FileName = 'chunk', LineNum = '3' }");
    ScriptAction::DebugMessage(chunk);
    ScriptActionArgs print = Args("{ Text = 'bar %s %d' }");
    ScriptAction::DebugPrint(print);
    EXPECT_EQ(mPrints, (std::vector<std::string>{"DebugPrintf 4 Hello [Room.lua, Ln 12]",
                                                 "DebugPrintf 4 In %s [Chunk, Ln 3]", "DebugPrintf 2 bar %s %d"}));
}

TEST_F(ScriptActionContentTest, ADebugFileNeedsASaveFolderAndASafeName)
{
    // The save path is a static that TearDown does not restore, so the test keeps a copy and puts
    // it back before its expectation.
    const std::string savePath = ProfileManager::sCurrentSavePath;
    ProfileManager::sCurrentSavePath.clear();
    ScriptActionArgs withoutSave = Args("{ Text = 'dump', File = 'out.txt' }");
    ScriptAction::DebugPrint(withoutSave);
    ScriptActionArgs unsafe = Args("{ Text = 'dump', File = '../out.txt' }");
    ScriptAction::DebugPrint(unsafe);
    ProfileManager::sCurrentSavePath = savePath;
    EXPECT_TRUE(mPrints.empty()) << "a file print never reaches the screen";
}

TEST_F(ScriptActionContentTest, ScriptAssertionsHoldTheirTextAsWritten)
{
    // Collects the assertions raised while it is in scope, so that the test can look at their
    // texts.
    test::AssertRecorder asserts;
    ScriptActionArgs failing = Args("{ Text = 'bar assert %d' }");
    ScriptAction::DebugAssert(failing);
    // A Condition of true keeps the assertion quiet, while the call above, which has no Condition,
    // fails. DebugException takes no condition here and reports as well, which makes two reports
    // from three calls.
    ScriptActionArgs holding = Args("{ Text = 'never', Condition = true }");
    ScriptAction::DebugAssert(holding);
    ScriptActionArgs exception = Args("{ Text = 'thrown' }");
    ScriptAction::DebugException(exception);
    ASSERT_EQ(asserts.Count(), 2u);
    EXPECT_TRUE(asserts.Saw("bar assert %d"));
    EXPECT_TRUE(asserts.Saw("thrown"));
    EXPECT_FALSE(asserts.Saw("never"));
}

TEST_F(ScriptActionContentTest, LoadingAMapRequestsABeginAndTheLastCallWins)
{
    World& world = mHost.GetWorld();
    // The name is read from the world so that the second call asks for the map already loaded.
    // That is what turns the request from LoadMap into ReloadMap.
    const std::string current = world.mMap.GetName();
    const std::string sameMap = "{ Names = { '" + current + "' }, ResetApp = true }";
    ScriptActionArgs other = Args("{ Names = { 'Crypt01' } }");
    ScriptAction::LoadMap(other);
    EXPECT_EQ(world.mBeginRequest, BeginRequest::LoadMap);
    EXPECT_EQ(world.mNextMapName, "Crypt01");
    EXPECT_FALSE(world.mResetAppOnBegin);
    EXPECT_TRUE(world.mClearOnBegin);

    // No begin runs between the two calls, so this one has to replace the request, the name and
    // the reset flag of the first.
    ScriptActionArgs again = Args(sameMap.c_str());
    ScriptAction::LoadMap(again);
    EXPECT_EQ(world.mBeginRequest, BeginRequest::ReloadMap);
    EXPECT_EQ(world.mNextMapName, current);
    EXPECT_TRUE(world.mResetAppOnBegin);
    // Nothing here carries the request out, so it is dropped before the test ends.
    world.mBeginRequest = BeginRequest::NONE;
}

TEST_F(ScriptActionContentTest, NoMapIsRequestedWhileEditingOrWithoutAName)
{
    World& world = mHost.GetWorld();
    // Starts from a known NONE, so that a request found later can only come from the calls below.
    world.mBeginRequest = BeginRequest::NONE;
    ScriptActionArgs nameless = Args("{}");
    ScriptAction::LoadMap(nameless);
    EXPECT_EQ(world.mBeginRequest, BeginRequest::NONE);

    ConfigOptions::EditingMode = true;
    ScriptActionArgs editing = Args("{ Names = { 'Crypt01' } }");
    ScriptAction::LoadMap(editing);
    EXPECT_EQ(world.mBeginRequest, BeginRequest::NONE);
    // The refused call must not leave its map name behind either, as a later begin could pick it
    // up.
    EXPECT_NE(world.mNextMapName, "Crypt01");
}

// "LoadCheckpoint" goes back to the last save through the gameplay screen's restore request and
// colours the load screen; with saving and loading off it does nothing at all.
TEST(ScriptActionLoadCheckpointTest, RequestsTheLastSaveOnlyWhileSavingIsAllowed)
{
    test::ScriptTestHost host;
    World::Init();
    World* world = World::Instance();
    const bool savedAllow = ConfigOptions::AllowSaveLoad;
    // The doubled slash is deliberate: the stored restore name has to equal the normalised path,
    // not this raw text.
    ProfileManager::sCurrentSavePath = "saves//Profile1.sav";
    // Differs from both colours expected later, so an untouched value can be told from a written
    // one.
    world->mLoadBackgroundColor = Color(0u);

    ConfigOptions::AllowSaveLoad = false;
    ScriptActionArgs coloured = host.MakeArgs("{ LoadBackgroundColor = { 10, 20, 30, 255 } }");
    ScriptAction::LoadCheckpoint(coloured);
    EXPECT_TRUE(ScriptManager::sRestoreName.empty());
    EXPECT_EQ(world->mLoadBackgroundColor, Color(0u));

    ConfigOptions::AllowSaveLoad = true;
    // Runs the very same arguments again, so only AllowSaveLoad can account for the different
    // outcome.
    ScriptAction::LoadCheckpoint(coloured);
    EXPECT_EQ(ScriptManager::sRestoreName, PlatformFile::NormalizePath("saves//Profile1.sav"));
    EXPECT_EQ(world->mLoadBackgroundColor, Color(10, 20, 30, 255));

    ScriptActionArgs plain = host.MakeArgs("{}");
    ScriptAction::LoadCheckpoint(plain);
    // Without a colour in the table the action writes its default over 10, 20, 30 from the call
    // before; it does not keep the old colour.
    EXPECT_EQ(world->mLoadBackgroundColor, Color(0xFF000000u)) << "opaque black by default";

    ConfigOptions::AllowSaveLoad = savedAllow;
    ProfileManager::sCurrentSavePath.clear();
    // These statics are read by name elsewhere, so a leftover restore request must not reach other
    // tests.
    ScriptManager::sRestoreName.clear();
    ScriptManager::sPreviousRestoreName.clear();
    World::Exit();
}

}  // namespace
}  // namespace vel
