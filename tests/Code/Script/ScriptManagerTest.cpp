/*
 * Drives the script host through its static calls and fields against small Lua files in a
 * temporary folder, then reads the outcome from Lua globals, player 0's input blocks, log lines,
 * asserts and recorded debug prints. The fixture points the scripts directory at that folder and
 * writes Main.lua and RoomLogic.lua before a test calls Reset, which loads both. After that, Step
 * moves the world's clocks and runs Update, while Run, Number and Holds send chunks through the
 * same Lua state. Host, world, players and options are static or global, so a changed value must
 * be put back by the test or by TearDown. A derived fixture adds the application for tests of
 * queued load errors.
 */
#include "Code/Script/ScriptManager.h"

#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/RandomNumberGenerator.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/Script.h"
#include "Code/Script/ScriptAction.h"
#include "Code/World/World.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"

#include "Support/AssertRecorder.h"
#include "Support/SaveFolder.h"
#include "Support/TempDir.h"

#include <lua.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vel
{
namespace
{

// The hook receives just a number of milliseconds, with no context, so its total lives at
// namespace scope. SetUp sets it back to 0, and the atomic lets waits be added from a thread other
// than the one that reads them.
std::atomic<uint32_t> sScriptRetrySleepMs{0};
// The ten waits of one open's retries, 5 + 10 + ... + 2560 ms: the file was tried once, to the end.
constexpr uint32_t kOpenRetriesMs = 5115;

// The script file on top of the host's loading stack, as a Lua function.
int PushLoadingFile(lua_State* state)
{
    // The empty check comes first because back() on an empty container is undefined.
    // lua_pushstring makes its own copy of the text, so the entry may leave the loading stack
    // afterwards.
    lua_pushstring(state, ScriptManager::sLoadingFiles.empty() ? "" : ScriptManager::sLoadingFiles.back().c_str());
    return 1;
}

// A script step that takes 6 ms: spins on the clock, waiting for no other thread.
int SpinSixMilliseconds(lua_State*)
{
    // The loop ends once 6000 microseconds have passed, so the step is at least 6 ms long: above a
    // warning threshold of 5 ms and, unless the machine stalls, below one of 50 ms.
    const uint64_t start = Clock::GetTimeUs();
    while (Clock::GetTimeUs() - start < 6000)
    {
    }
    return 0;
}

// Reports without a message are matched by Saw through their expression; these match the
// expression of any report.
bool SawExpression(const test::AssertRecorder& asserts, const std::string& expression)
{
    // Compares the whole expression, so a report that merely contains the text does not count. No
    // matching record, or no record at all, gives false.
    for (const test::AssertRecord& record : asserts.Records())
    {
        if (record.mExpression == expression)
            return true;
    }
    return false;
}

void CountScriptRetrySleep(uint32_t milliseconds)
{
    // Adds the requested wait and does not sleep here. An open that fails through all its retries
    // leaves 5115 in the total, and a second such open would double it, which is how a test can
    // tell that a file was not tried again.
    sScriptRetrySleepMs += milliseconds;
}

// A small framework in place of the game's: "update" records its times, "dispatch" calls the
// handler, SetCurrentLine reports a fixed position.
constexpr const char* kFixtureRoomLogic = R"(
updates = {}
function update( worldTime, unmodifiedTime ) table.insert( updates, { worldTime, unmodifiedTime } ) end
function dispatch( handler, args ) return handler( args ) end
function SetCurrentLine() _currentLine = 12; _currentStackLevel = 3; _currentFileName = "Room.lua" end
)";

// A host over a scripts folder of the test's own, a world whose clocks the test moves, and player 0,
// whose input blocks show which no-result actions ran.
class ScriptHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The old folder must be read before the next line replaces it, since TearDown restores it
        // from this copy.
        mSavedScriptsFolder = FileSystem::GetResourceDirectory(kResourceScripts);
        FileSystem::SetResourceDirectory(kResourceScripts, mScripts.Path());
        PlatformFile::SetRetrySleepHook(&CountScriptRetrySleep);
        sScriptRetrySleepMs = 0;
        // The registry is emptied before a generator is made, and again in TearDown, so draws do
        // not depend on what an earlier test left behind.
        RandomNumberGenerator::ResetRegistry();
        RandomNumberGenerator::Create(1);
        // The fixture keeps a plain pointer and does not delete the player; TearDown shuts the
        // manager down instead. Blocks reads through this pointer, so it must not be called after
        // that.
        mPlayer = PlayerManager::Instance().AddPlayer(0);
        // Both files must exist before a test calls Reset. A test that needs other scripts
        // overwrites them first, or writes them later and uses Restart, LoadScriptFile or Import.
        mScripts.Write("Main.lua", "mainLoaded = true\n");
        mScripts.Write("RoomLogic.lua", kFixtureRoomLogic);
        World::Init();
    }

    void TearDown() override
    {
        // The static Lua handles of the host, such as sUpdateFunction and sGlobals, belong to the
        // open state, so they are cleared before Close ends it.
        ScriptManager::ClearState();
        ScriptManager::LuaInterface.Close();
        PlayerManager::Instance().ShutDown();
        // The recorders set by the tests capture a local vector by reference. Left in place, one
        // would write into a destroyed vector when the next test prints.
        sDebugPrintRecorder = nullptr;
        PlatformFile::SetRetrySleepHook(nullptr);
        RandomNumberGenerator::ResetRegistry();
        FileSystem::SetResourceDirectory(kResourceScripts, mSavedScriptsFolder);
        World::Exit();
    }

    // The world the application made, or the test's own.
    static World& GetWorld() { return *World::Instance(); }

    // One frame of the game as the host sees it. The frame count rises before Update, so a test
    // that wants Update to see frame 30 sets the count to 29 first. World time is scaled and real
    // time is not: a dt of 0.2 at a speed modifier of 0.5 adds 0.1 to the one and 0.2 to the
    // other.
    void Step(float dt)
    {
        World& world = GetWorld();
        ++world.mFrameCount;
        world.mWorldTime += dt * world.mSpeedModifier;
        world.mRealTime += dt;
        ScriptManager::Update(dt);
    }

    // A failed ASSERT returns from this helper alone, so the calling test carries on after a chunk
    // that did not run.
    void Run(const char* chunk) { ASSERT_EQ(ScriptManager::LuaInterface.RunString(chunk, "Test"), 0) << chunk; }

    // The value a chunk returns, as a number, a boolean or a text.
    double Number(const char* chunk)
    {
        // The compiled chunk is pushed, called with no arguments and asked for exactly one result,
        // so it must begin or end with a return. The value is read at index -1 before Pop removes
        // it. The pop matters, because some tests check that the stack is back at 0.
        const LuaInterface& lua = ScriptManager::LuaInterface;
        lua.Push(lua.CompileString(chunk, "Test"));
        EXPECT_EQ(lua.PCall(0, 1), 0) << chunk;
        const double value = lua.ToDouble(-1);
        lua.Pop(1);
        return value;
    }
    // Works like Number but reads a boolean. A nil result reads as false, which lets a test ask
    // for a global that was not set, as in 'return outside'.
    bool Holds(const char* chunk)
    {
        const LuaInterface& lua = ScriptManager::LuaInterface;
        lua.Push(lua.CompileString(chunk, "Test"));
        EXPECT_EQ(lua.PCall(0, 1), 0) << chunk;
        const bool holds = lua.ToBool(-1);
        lua.Pop(1);
        return holds;
    }

    // An action due at `dueTime` with the arguments of the Lua table expression `args`.
    static DelayedScriptAction Delayed(ScriptActionType action, float dueTime, const char* args = "{}")
    {
        // Needs an open state, so Reset comes first. The argument text is made into a chunk by
        // putting "return " in front: "{ All = true }" becomes "return { All = true }". The call
        // leaves that table on top of the stack and LuaTable is built from the state at once, so
        // nothing may be pushed in between.
        DelayedScriptAction delayed;
        delayed.action = action;
        delayed.dueTime = dueTime;
        const LuaInterface& lua = ScriptManager::LuaInterface;
        lua.Push(lua.CompileString((std::string("return ") + args).c_str(), "TestArgs"));
        EXPECT_EQ(lua.PCall(0, 1), 0) << args;
        delayed.args = ScriptActionArgs(LuaTable(lua.GetState()));
        return delayed;
    }

    // Returns a copy taken at the time of the call, so a set kept by the caller does not follow
    // later changes. The set has no order, and comparisons ignore which block was added first.
    std::unordered_set<std::string> Blocks() const { return mPlayer->mInputBlocks; }

    test::TempDir mScripts;
    std::string mSavedScriptsFolder;
    Player* mPlayer = nullptr;
};

TEST_F(ScriptHostTest, TheDemoScriptsLoadMainWithItsImportsThenRoomLogic)
{
    // Replaces the fixture's folder with the demo scripts. This must happen before Reset, which
    // reads from the folder; TearDown still restores the one saved at the start.
    FileSystem::SetResourceDirectory(kResourceScripts, test::DataPath("../../Content/Scripts"));
    LogCapture capture;
    ScriptManager::Reset();
    EXPECT_FALSE(ScriptManager::HasCrashed);
    std::vector<std::string> loads;
    for (const std::string& line : capture.Lines())
    {
        // Cuts off whatever the log puts before the message but keeps the line end, hence the "\n"
        // in the expected names. A file announces itself before its code runs, so the four imports
        // of Main.lua stand between it and RoomLogic.lua.
        if (line.find("Loading ") != std::string::npos)
            loads.push_back(line.substr(line.find("Loading ")));
    }
    EXPECT_EQ(loads,
              (std::vector<std::string>{"Loading Main.lua\n", "Loading DemoMaps.lua\n", "Loading DemoCombat.lua\n",
                                        "Loading DemoEnemies.lua\n", "Loading DemoEnd.lua\n", "Loading RoomLogic.lua\n"}));
    EXPECT_TRUE(ScriptManager::sUpdateFunction.IsValid());
    EXPECT_TRUE(ScriptManager::sDispatchFunction.IsValid());
    EXPECT_TRUE(ScriptManager::sPrintFunction.IsValid());
    EXPECT_TRUE(ScriptManager::sGetInfoFunction.IsValid());
    EXPECT_TRUE(Holds("return type( GameState ) == 'table' and type( notifyExistingWaiters ) == 'function' and "
                      "type( killWaitUntilThreads ) == 'function'"));
    EXPECT_TRUE(Holds("return type( OnKilled ) == 'function' and type( LoadMap ) == 'function' and "
                      "type( DemoEnemies.Start ) == 'function'"));
}

TEST_F(ScriptHostTest, TheDemoFrameworkWaitsWakesAndKillsThreads)
{
    FileSystem::SetResourceDirectory(kResourceScripts, test::DataPath("../../Content/Scripts"));
    ScriptManager::Reset();
    ASSERT_FALSE(ScriptManager::HasCrashed);
    // Three waiting threads, told apart by what they log. At 0.25 s nothing is due. Door is then
    // notified, while the Gate waiter is killed before its own notification and so must not log.
    // The second step brings the time to 0.75 s, past the 0.5 s wait, which puts 'waited' after
    // 'door'.
    Run("log = {} "
        "thread( function() wait( 0.5 ) table.insert( log, 'waited' ) end ) "
        "thread( function() waitUntil( 'Door' ) table.insert( log, 'door' ) end ) "
        "thread( function() waitUntil( 'Gate' ) table.insert( log, 'gate' ) end )");
    Step(0.25f);
    EXPECT_EQ(Number("return #log"), 0.0);
    ScriptManager::CallFunction("notifyExistingWaiters", "Door");
    ScriptManager::CallFunction("killWaitUntilThreads", "Gate");
    ScriptManager::CallFunction("notifyExistingWaiters", "Gate", true);
    Step(0.5f);
    EXPECT_TRUE(Holds("return #log == 2 and log[1] == 'door' and log[2] == 'waited'"));

    // Asked from the engine with no script running, the framework knows no position.
    const char* file = nullptr;
    // Starting at -1 shows that the zeros checked below were written by the call and are not left
    // over.
    int32_t line = -1;
    int32_t level = -1;
    ScriptManager::GetCurrentLine(file, line, level);
    EXPECT_STREQ(file, "");
    EXPECT_EQ(line, 0);
    EXPECT_EQ(level, 0);
}

TEST_F(ScriptHostTest, EveryActionTriggerAndEngineFunctionIsAGlobal)
{
    ScriptManager::Reset();
    ASSERT_TRUE(ScriptManager::LuaInterface.IsValid());
    const LuaTable& globals = ScriptManager::sGlobals;
    int32_t actions = 0;
    for (int32_t i = 0; i < kScriptActionCount; ++i)
    {
        // LoadMap is the one action bound under a different name, LoadMapInternal. That leaves the
        // global LoadMap free for the scripts to define: the demo scripts do so, while the small
        // framework here does not, so it is expected to be nil.
        const ScriptActionType action = static_cast<ScriptActionType>(i);
        const char* name =
            action == ScriptActionType::LoadMap ? "LoadMapInternal" : ScriptManager::GetActionName(action);
        actions += globals.GetType(name) == LuaValueType::Function ? 1 : 0;
    }
    EXPECT_EQ(actions, 321);
    EXPECT_EQ(globals.GetType("LoadMap"), LuaValueType::Nil);
    int32_t triggers = 0;
    for (int32_t i = 0; i < kTriggerCount; ++i)
        triggers += globals.GetType(Script::GetTriggerName(static_cast<Trigger>(i))) == LuaValueType::Function ? 1 : 0;
    EXPECT_EQ(triggers, 58);
    for (const char* name :
         {"random", "randomint", "randomseed", "randomgaussian", "utf8strlen", "Import", "debugprint"})
        EXPECT_EQ(globals.GetType(name), LuaValueType::Function) << name;
    // The slot tables must have one entry per name, matching the 321 action globals and 58 trigger
    // globals counted above.
    EXPECT_EQ(ScriptManager::sActionFunctions.size(), 321u);
    EXPECT_EQ(ScriptManager::sTriggerFunctions.size(), 58u);
}

TEST_F(ScriptHostTest, ActionNamesAndKindsComeFromOneTable)
{
    struct KindCase
    {
        ScriptActionType mAction;
        const char* mName;
        ScriptActionReturnKind mKind;
    };
    // Each row is checked through the host and through ScriptAction, which must agree. Index 320
    // is the last valid one and takes its expected values from ScriptAction itself, so it tests
    // that agreement. Indexes 321 and -1 lie just outside the table and must give an empty name
    // and the kind None, not a read past either end.
    const KindCase cases[] = {
        {ScriptActionType::Activate, "Activate", ScriptActionReturnKind::None},
        {ScriptActionType::PlaySound, "PlaySound", ScriptActionReturnKind::Number},
        {ScriptActionType::LoadMap, "LoadMap", ScriptActionReturnKind::None},
        {ScriptActionType::IsAlive, "IsAlive", ScriptActionReturnKind::Bool},
        {ScriptActionType::GetDisplayName, "GetDisplayName", ScriptActionReturnKind::String},
        {ScriptActionType::GetConfigOptionValue, "GetConfigOptionValue", ScriptActionReturnKind::Value},
        {ScriptActionType::GetLocation, "GetLocation", ScriptActionReturnKind::IdTable},
        {ScriptActionType::GetAvgFps, "GetAvgFps", ScriptActionReturnKind::Number},
        {static_cast<ScriptActionType>(320), ScriptAction::GetName(static_cast<ScriptActionType>(320)),
         ScriptAction::GetReturnKind(static_cast<ScriptActionType>(320))},
        {static_cast<ScriptActionType>(321), "", ScriptActionReturnKind::None},
        {static_cast<ScriptActionType>(-1), "", ScriptActionReturnKind::None},
    };
    for (const KindCase& test : cases)
    {
        EXPECT_STREQ(ScriptManager::GetActionName(test.mAction), test.mName);
        EXPECT_STREQ(ScriptAction::GetName(test.mAction), test.mName);
        EXPECT_EQ(ScriptManager::GetActionReturnKind(test.mAction), test.mKind) << test.mName;
    }
    // Counts the actions by the numeric value of their kind, so the order of the enum matters
    // here. The six expected counts add up to the whole table: 221 + 26 + 7 + 16 + 15 + 36 = 321.
    // Moving one action to another kind changes two of them.
    int32_t counts[6] = {};
    for (int32_t i = 0; i < kScriptActionCount; ++i)
        ++counts[static_cast<int32_t>(ScriptManager::GetActionReturnKind(static_cast<ScriptActionType>(i)))];
    EXPECT_EQ(counts[0], 221);
    EXPECT_EQ(counts[1], 26);
    EXPECT_EQ(counts[2], 7);
    EXPECT_EQ(counts[3], 16);
    EXPECT_EQ(counts[4], 15);
    EXPECT_EQ(counts[5], 36);
    EXPECT_STREQ(Script::GetTriggerName(Trigger::OnPreThingCreation), "OnPreThingCreation");
    EXPECT_STREQ(Script::GetTriggerName(Trigger::OnMenuCloseFinished), "OnMenuCloseFinished");
    // With 58 triggers the valid indexes run from 0 to 57, so 58 and -1 are the nearest values
    // outside and must give an empty name.
    EXPECT_STREQ(Script::GetTriggerName(static_cast<Trigger>(58)), "");
    EXPECT_STREQ(Script::GetTriggerName(static_cast<Trigger>(-1)), "");
}

TEST_F(ScriptHostTest, UpdateHandsBothWorldTimesOncePerStep)
{
    ScriptManager::Reset();
    // At half speed, two steps of 0.2 s give a world time of 0.2 and an unmodified time of 0.4.
    // The different values show that the two arguments are not swapped.
    GetWorld().mSpeedModifier = 0.5f;
    Step(0.2f);
    Step(0.2f);
    EXPECT_EQ(Number("return #updates"), 2.0);
    EXPECT_FLOAT_EQ(static_cast<float>(Number("return updates[2][1]")), 0.2f);
    EXPECT_FLOAT_EQ(static_cast<float>(Number("return updates[2][2]")), 0.4f);
}

TEST_F(ScriptHostTest, ADelayedActionRunsInTheFirstStepPastItsDueTimeBeforeUpdate)
{
    // Each update notes whether input is allowed, then blocks it; the delayed action lifts the block.
    mScripts.Write("RoomLogic.lua", std::string(kFixtureRoomLogic) +
                                        "allowed = {}\n"
                                        "function update() table.insert( allowed, IsInputAllowed( {} ) ) "
                                        "AddInputBlock( { Name = 'Room' } ) end\n");
    ScriptManager::Reset();
    GetWorld().mWorldTime = 10.0f;
    // 10.0 plus 0.5 is exact in binary floating point, so the first step lands precisely on the
    // due time and shows that equality is not yet enough. The second step, at about 10.6, runs the
    // action. At 10.7 the action is gone, and the block added by the second update is seen.
    ScriptManager::QueueDelayedAction(Delayed(ScriptActionType::RemoveInputBlock, 10.5f, "{ All = true }"));
    Step(0.5f);
    Step(0.1f);
    Step(0.1f);
    // Not yet at 10.5; at 10.6 before the update, which saw no block; once only.
    EXPECT_TRUE(Holds("return #allowed == 3 and allowed[1] and allowed[2] and not allowed[3]"));
    EXPECT_EQ(Blocks(), std::unordered_set<std::string>{"Room"});
}

TEST_F(ScriptHostTest, AnActionQueuedByADelayedActionWaitsForTheNextStep)
{
    ScriptManager::Reset();
    const bool savedDebugKeys = ConfigOptions::DebugKeysEnabled;
    ConfigOptions::DebugKeysEnabled = true;
    // The delayed developer command queues the block while the delayed actions run.
    DebugFunctions::sCallRecorder = [](const std::string&) {
        // A due time of 0 has already passed when this is queued, so the clock does not hold the
        // action back. What delays it to the next step is how the host treats additions made while
        // it is running the due ones.
        ScriptManager::QueueDelayedAction(Delayed(ScriptActionType::AddInputBlock, 0.0f, "{ Name = 'Queued' }"));
    };
    ScriptManager::QueueDelayedAction(Delayed(ScriptActionType::RunDebugFunction, 0.0f, "{ Name = 'NoSuchCommand' }"));
    // Due at 5 s while the two steps reach just 0.2 s, so this one must survive both passes. It is
    // the single entry expected in the queue at the end.
    ScriptManager::QueueDelayedAction(Delayed(ScriptActionType::DestroyTextBox, 5.0f));
    Step(0.1f);
    EXPECT_TRUE(Blocks().empty());
    Step(0.1f);
    EXPECT_EQ(Blocks(), std::unordered_set<std::string>{"Queued"});
    EXPECT_EQ(ScriptManager::sDelayedActions.size(), 1u);
    // TearDown does not restore these three statics, so the test does it. The last is cleared
    // because running a developer command can mark debug tools as used.
    DebugFunctions::sCallRecorder = nullptr;
    ConfigOptions::DebugKeysEnabled = savedDebugKeys;
    ProgressManager::sDebugToolsUsed = false;
}

TEST_F(ScriptHostTest, ACrashedHostOnlyCollectsAndPrintsTheCrashTextEverySixtiethFrame)
{
    ScriptManager::Reset();
    std::vector<std::string> prints;
    sDebugPrintRecorder = [&](const std::string& call) { prints.push_back(call); };
    ScriptManager::QueueDelayedAction(Delayed(ScriptActionType::AddInputBlock, 0.0f, "{ Name = 'Crashed' }"));
    ScriptManager::HasCrashed = true;
    const std::string crashText = "DebugPrintf 2 GAME HAS CRASHED. STATE NOT VALID. PLEASE QUIT.";
    for (int32_t frame : {0, 59, 60, 120})
    {
        prints.clear();
        // Step raises the count before Update, so the test sets one less than the frame it wants;
        // for frame 0 that is -1. Frames 0, 60 and 120 are multiples of 60 and print, while 59
        // shows the frame just before one staying silent.
        GetWorld().mFrameCount = frame - 1;
        Step(1.0f);
        EXPECT_EQ(prints, frame % 60 == 0 ? std::vector<std::string>{crashText} : std::vector<std::string>{}) << frame;
    }
    // The queued action was due at 0 and four steps of one second have passed, so its absence
    // comes from the crash flag and not from the clock.
    EXPECT_TRUE(Blocks().empty());
    EXPECT_EQ(Number("return #updates"), 0.0);

    // A restart drops the queued action and runs the scripts again.
    ScriptManager::Restart();
    EXPECT_FALSE(ScriptManager::HasCrashed);
    Step(1.0f);
    EXPECT_TRUE(Blocks().empty());
    // RoomLogic.lua assigns a new empty table to updates when it runs again, so the one step after
    // the restart gives a count of 1.
    EXPECT_EQ(Number("return #updates"), 1.0);
}

TEST_F(ScriptHostTest, AFailingUpdateCrashesTheHostAndMarksTheCheckpointValid)
{
    // The file now defines update twice. The later definition replaces the fixture's, because both
    // assign the same global. It has to be written before Reset loads the file.
    mScripts.Write("RoomLogic.lua", std::string(kFixtureRoomLogic) + "function update() error( 'broken step' ) end\n");
    ScriptManager::Reset();
    test::SaveFolder saves;
    // The profile's run is in play, continued from the menus.
    EndedRuns::EndDirectRun();
    // Starts from false so that true after the step can be put down to the failing update.
    ConfigOptions::ValidCheckpoint = false;
    LogCapture capture;
    {
        test::AssertRecorder asserts;
        Step(0.1f);
        EXPECT_TRUE(SawExpression(asserts, "Script Error"));
    }
    EXPECT_TRUE(ScriptManager::HasCrashed);
    EXPECT_TRUE(ConfigOptions::ValidCheckpoint);
    EXPECT_TRUE(capture.Contains("Lua error code 2!"));
    // The length 9 is given because the text contains zero bytes. Built from the pointer alone,
    // the string would end at the first zero, after five characters, and the comparison would miss
    // the rest.
    EXPECT_EQ(saves.Read(ProfileManager::sCurrentProfileName + ".v.sav"), std::string("VKB1\x11\0\0\0\x01", 9));
    // The error path has to clear this flag as well. It is static, so a value left set would carry
    // over into later calls.
    EXPECT_FALSE(ScriptManager::sInLuaCall);
    EndedRuns::Forget();
}

TEST_F(ScriptHostTest, SlowStepsAreReportedFromTheThirtiethFrameWhenTheOptionIsSet)
{
    mScripts.Write("RoomLogic.lua", std::string(kFixtureRoomLogic) + "function update() spin() end\n");
    ScriptManager::Reset();
    // The global is bound after Reset, because that is when the state and sGlobals are there to
    // take it. The update function looks spin up by name at each call, so it finds a binding made
    // after the file was loaded.
    ScriptManager::sGlobals.SetFunction("spin", ScriptManager::LuaInterface.PushCFunction(&SpinSixMilliseconds));
    struct SpikeCase
    {
        int32_t mOption;
        int32_t mFrame;
        bool mWarns;
    };
    // Each row isolates one condition for a step of about 6 ms: 0 turns the warning off, frame 29
    // is one too early for a threshold of 5, frame 30 is the first that warns, and a threshold of
    // 50 is not reached.
    const SpikeCase cases[] = {{0, 40, false}, {5, 29, false}, {5, 30, true}, {50, 40, false}};
    std::vector<std::string> prints;
    sDebugPrintRecorder = [&](const std::string& call) { prints.push_back(call); };
    for (const SpikeCase& test : cases)
    {
        prints.clear();
        ConfigOptions::LuaSpikeWarningMs = test.mOption;
        GetWorld().mFrameCount = test.mFrame - 1;
        Step(0.1f);
        // The measured time differs from run to run, so only the start of the text is compared:
        // find must return 0, not just any position. Checking the size first keeps prints[0] valid
        // when nothing was printed.
        const bool warned = prints.size() == 1 && prints[0].find("DebugPrintf 2 ScriptManager::Update took ") == 0;
        EXPECT_EQ(warned, test.mWarns) << test.mOption << " at frame " << test.mFrame;
    }
    ConfigOptions::LuaSpikeWarningMs = 0;
}

TEST_F(ScriptHostTest, MathRandomAndRandomIntDrawFromTheGeneratorRegistry)
{
    ScriptManager::Reset();
    for (int i = 0; i < 50; ++i)
    {
        const double unit = Number("return math.random()");
        EXPECT_GE(unit, 0.0);
        EXPECT_LT(unit, 1.0);
        const double die = Number("return math.random( 6 )");
        // The cast drops any fraction, so the last comparison holds for whole numbers alone. A
        // result of 3.5 would become 3 and fail.
        EXPECT_TRUE(die >= 1.0 && die <= 6.0 && die == static_cast<int>(die)) << die;
        EXPECT_EQ(Number("return math.random( 3, 3 )"), 3.0);
    }
    struct DrawCase
    {
        const char* mCall;
        double mResult;
        int mDraws;
    };
    // Each call after a reseed of generator 0, then one uniform draw that shows how far the
    // generator moved.
    const DrawCase cases[] = {
        {"randomint( 5, 4 )", 5.0, 0},
        {"randomint( 7, 7 )", 7.0, 1},
        {"randomint( -2147483648, 2147483647 )", -1.0, 1},
    };
    for (const DrawCase& test : cases)
    {
        // Both values come from the same seed: index 0 is the second draw and index 1 the first.
        // If the tested call takes one draw, the random() after it must return the second; if it
        // takes none, the first. So randomint( 7, 7 ) still uses up a draw, while randomint( 5, 4
        // ) does not.
        const double expected[2] = {Number("randomseed( 99, 0 ) random() return random()"),
                                    Number("randomseed( 99, 0 ) return random()")};
        const std::string chunk = std::string("randomseed( 99, 0 ) local r = ") + test.mCall + " return r";
        const double result = Number(chunk.c_str());
        // A result of -1 marks the row whose value cannot be foretold, so just its draw count is
        // checked. That row covers the full 32-bit range: 2147483647 + 2147483648 + 1 is
        // 4294967296 possible values, one more than an unsigned 32-bit count can hold.
        if (test.mResult != -1.0)
        {
            EXPECT_EQ(result, test.mResult) << test.mCall;
        }
        EXPECT_EQ(Number("return random()"), expected[test.mDraws == 1 ? 0 : 1]) << test.mCall;
    }
    {
        test::AssertRecorder asserts;
        EXPECT_EQ(Number("randomseed( 99, 0 ) return randomint( 10, 4 )"), 10.0);
        EXPECT_TRUE(asserts.Saw("randomint: min 10 is above max 4"));
        // Must be taken before the next chunk reseeds generator 0. Its equality with the first
        // draw after the same seed shows that the refused range moved nothing.
        const double next = Number("return random()");
        EXPECT_EQ(next, Number("randomseed( 99, 0 ) return random()"));
        EXPECT_EQ(Number("return random( 40 )"), 0.0);
        EXPECT_TRUE(asserts.Saw("id is out of range"));
    }
    EXPECT_EQ(Number("return randomseed( 5, -1 )"), 1.0);
    const double gaussian = Number("return randomgaussian( 1 )");
    EXPECT_TRUE(gaussian > -10.0 && gaussian < 10.0);
}

TEST_F(ScriptHostTest, Utf8StrLenCountsCharactersWithinTheString)
{
    ScriptManager::Reset();
    struct LengthCase
    {
        const char* mChunk;
        double mLength;
    };
    // Lua reads \226 and the like as decimal byte values. 226 starts a three-byte character, so
    // \226\130\172 counts once and the 'a' makes 2. A character cut off by the end of the string
    // still counts once, as with 'a\226' and '\240\159', and must not cause a read past the end.
    // Counting stops at a zero byte, so 'ab\0cd' gives 2. The number 12 is taken as the text "12",
    // and a missing argument gives 0.
    const LengthCase cases[] = {
        {"return utf8strlen( '' )", 0},
        {"return utf8strlen( '\\226\\130\\172a' )", 2},
        {"return utf8strlen( 'a\\226' )", 2},
        {"return utf8strlen( '\\240\\159' )", 1},
        {"return utf8strlen( 'ab\\0cd' )", 2},
        {"return utf8strlen( 12 )", 2},
        {"return utf8strlen()", 0},
    };
    for (const LengthCase& test : cases)
        EXPECT_EQ(Number(test.mChunk), test.mLength) << test.mChunk;
}

TEST_F(ScriptHostTest, DebugPrintLogsItsTextVerbatim)
{
    ScriptManager::Reset();
    LogCapture capture;
    // The percent signs are the point: used as a format string, this text would ask for two
    // arguments that were not passed.
    Run("debugprint( 'value %s %d' )");
    EXPECT_TRUE(capture.Contains("value %s %d"));
}

TEST_F(ScriptHostTest, CallFunctionLogsEveryCallAndCallsOnlyFunctions)
{
    ScriptManager::Reset();
    Run("calls = {} notAFunction = 4 "
        "function hook( a, b ) table.insert( calls, tostring( a ) .. '/' .. tostring( b ) ) end");
    std::vector<std::string> prints;
    sDebugPrintRecorder = [&](const std::string& call) { prints.push_back(call); };
    // Neither a number nor a missing global can be called, yet both calls must still appear in the
    // log. That is why seven prints are expected but just five entries in calls.
    ScriptManager::CallFunction("notAFunction");
    ScriptManager::CallFunction("missing", "x");
    ScriptManager::CallFunction("hook");
    ScriptManager::CallFunction("hook", "door");
    ScriptManager::CallFunction("hook", "door", true);
    ScriptManager::CallFunction("hook", ScriptManager::LuaInterface.NewTable());
    ScriptManager::CallFunction("hook", ScriptManager::sUpdateFunction);
    EXPECT_EQ(prints,
              (std::vector<std::string>{
                  "DebugPrintf 4 notAFunction( ) [From Code]", "DebugPrintf 4 missing( x ) [From Code]",
                  "DebugPrintf 4 hook( ) [From Code]", "DebugPrintf 4 hook( door ) [From Code]",
                  "DebugPrintf 4 hook( door, true ) [From Code]", "DebugPrintf 4 hook( some table ) [From Code]",
                  "DebugPrintf 4 hook( some func ) [From Code]"}));
    EXPECT_TRUE(
        Holds("return #calls == 5 and calls[1] == 'nil/nil' and calls[2] == 'door/nil' and "
              "calls[3] == 'door/true' and calls[4]:sub( 1, 6 ) == 'table:' and calls[5]:sub( 1, 9 ) == 'function:'"));
    // Every call path so far, including the skipped ones and those handed a table or a function,
    // must leave nothing on the Lua stack. A leftover value per call would pile up over a session.
    EXPECT_EQ(ScriptManager::LuaInterface.Top(), 0);

    // A failing hook is reported and leaves the stack as it was; a crash does not stop hooks.
    Run("function failing() error( 'hook failed' ) end");
    ScriptManager::HasCrashed = true;
    {
        test::AssertRecorder asserts;
        ScriptManager::CallFunction("failing", "door");
        EXPECT_TRUE(SawExpression(asserts, "Script Error"));
    }
    ScriptManager::CallFunction("hook", "after");
    EXPECT_TRUE(Holds("return #calls == 6 and calls[6] == 'after/nil'"));
    EXPECT_EQ(ScriptManager::LuaInterface.Top(), 0);
}

TEST_F(ScriptHostTest, TheNotifyResultsTableIsFetchedOrCreated)
{
    ScriptManager::Reset();
    LuaTable first = ScriptManager::GetNotifyResultsTable();
    first.SetBool("doorOpened", true);
    // The second fetch must reach the table that already exists. If it made a new one, doorOpened
    // would be lost and the check below would fail.
    LuaTable second = ScriptManager::GetNotifyResultsTable();
    second.SetBool("gateClosed", true);
    EXPECT_TRUE(Holds("return NotifyResultsTable.doorOpened and NotifyResultsTable.gateClosed"));
    Run("NotifyResultsTable = nil");
    EXPECT_TRUE(ScriptManager::GetNotifyResultsTable().IsValid());
    EXPECT_TRUE(Holds("return type( NotifyResultsTable ) == 'table' and NotifyResultsTable.doorOpened == nil"));
}

TEST_F(ScriptHostTest, ARestartRebindsEverythingAndReloadsTheScripts)
{
    ScriptManager::Reset();
    // Damages two different things: a bound engine function and a value set by Main.lua. The first
    // returns if the globals are bound again, the second if the file runs again.
    Run("Activate = nil mainLoaded = false");
    // Capturing starts after the first Reset, so the counts of 1 belong to the restart alone.
    LogCapture capture;
    ScriptManager::Restart();
    EXPECT_EQ(capture.Count("Loading Main.lua"), 1u);
    EXPECT_EQ(capture.Count("Loading RoomLogic.lua"), 1u);
    EXPECT_TRUE(Holds("return mainLoaded and type( Activate ) == 'function' and type( OnHit ) == 'function'"));
}

TEST_F(ScriptHostTest, GlobalReadersAndMemoryFollowTheState)
{
    // No Reset has run yet, so there is no open state. The readers must answer 0 and false in that
    // case.
    EXPECT_EQ(ScriptManager::GetLuaMemoryBytes(), 0);
    EXPECT_FALSE(ScriptManager::GetGlobalBool("flag"));
    ScriptManager::Reset();
    Run("flag = true count = 7.9 negative = -2.5 text = '12'");
    EXPECT_TRUE(ScriptManager::GetGlobalBool("flag"));
    // A number does not count as true here, although Lua itself would treat it so in a condition.
    EXPECT_FALSE(ScriptManager::GetGlobalBool("count"));
    EXPECT_EQ(ScriptManager::GetGlobalInt("count"), 7);
    // The conversion cuts towards zero, so -2.5 becomes -2; rounding down would give -3. In the
    // same way 7.9 becomes 7.
    EXPECT_EQ(ScriptManager::GetGlobalInt("negative"), -2);
    EXPECT_EQ(ScriptManager::GetGlobalInt("missing"), 0);
    const int32_t bytes = ScriptManager::GetLuaMemoryBytes();
    EXPECT_GT(bytes, 0);
    EXPECT_EQ(bytes % 1024, 0);
    // Set by hand to stand for a running load, during which the reader answers 0 even though the
    // state is open. It is static and must go back to 0 before the checks that follow.
    ScriptManager::sLoadInProgress = 1;
    EXPECT_EQ(ScriptManager::GetLuaMemoryBytes(), 0);
    ScriptManager::sLoadInProgress = 0;
    ScriptManager::CollectGarbage();
    EXPECT_GT(ScriptManager::GetLuaMemoryBytes(), 0);
}

TEST_F(ScriptHostTest, GetCurrentLineReadsWhatTheScriptsRecord)
{
    ScriptManager::Reset();
    const char* file = nullptr;
    int32_t line = 0;
    int32_t level = 0;
    ScriptManager::GetCurrentLine(file, line, level);
    EXPECT_STREQ(file, "Room.lua");
    EXPECT_EQ(line, 12);
    EXPECT_EQ(level, 3);
}

TEST_F(ScriptHostTest, ImportLoadsOnceEndsCyclesAndStaysInsideTheScriptsFolder)
{
    // Both imports name the same file, with and without the extension, so the name must be
    // completed before it is looked up among the loaded ones. Hall adds 'hall' and imports Cellar,
    // which adds 'cellar' and asks for Hall again. That request returns at once, Hall adds 'hall
    // end', and the list has three entries, not six.
    mScripts.Write("Main.lua", "order = {} Import( 'Rooms/Hall' ) Import( 'Rooms/Hall.lua' )");
    mScripts.Write("Rooms/Hall.lua",
                   "table.insert( order, 'hall' ) Import( 'Rooms/Cellar' ) table.insert( order, 'hall end' )");
    mScripts.Write("Rooms/Cellar.lua", "table.insert( order, 'cellar' ) Import( 'Rooms/Hall' )");
    mScripts.Write("Outside.lua", "outside = true");
    LogCapture capture;
    ScriptManager::Reset();
    EXPECT_TRUE(Holds("return #order == 3 and order[1] == 'hall' and order[2] == 'cellar' and order[3] == 'hall end'"));
    EXPECT_EQ(capture.Count("Loading Rooms/Hall.lua"), 1u);
    EXPECT_EQ(ScriptManager::sLoadingFiles.size(), 0u);

    // Drops the lines of the valid imports, so the counts below cover the refused paths alone. The
    // last of those paths is unescaped twice, by C++ and then by Lua, and arrives as
    // Rooms\..\Outside.
    capture.Clear();
    for (const char* refused : {"../Outside", "Rooms/../../Outside.lua", "/etc/passwd", "Rooms\\\\..\\\\Outside"})
    {
        const std::string chunk = std::string("Import( '") + refused + "' )";
        Run(chunk.c_str());
    }
    EXPECT_EQ(capture.Count("refused"), 4u);
    EXPECT_EQ(capture.Count("| Loading "), 0u);
    EXPECT_FALSE(Holds("return outside"));
    EXPECT_FALSE(ScriptManager::HasCrashed);
}

TEST_F(ScriptHostTest, TheLoadingStackNamesTheFileWhoseCodeRuns)
{
    ScriptManager::Reset();
    ScriptManager::sGlobals.SetFunction("loadingFile", ScriptManager::LuaInterface.PushCFunction(&PushLoadingFile));
    // Asks for the name before and after the nested import. Inner.lua must take its own entry off
    // the stack when it ends, or afterFile would still name it.
    mScripts.Write("Outer.lua", "outerFile = loadingFile() Import( 'Inner' ) afterFile = loadingFile()");
    mScripts.Write("Inner.lua", "innerFile = loadingFile()");
    EXPECT_TRUE(ScriptManager::LoadScriptFile("Outer.lua"));
    EXPECT_TRUE(Holds("return outerFile == 'Outer.lua' and innerFile == 'Inner.lua' and afterFile == 'Outer.lua'"));
    EXPECT_TRUE(ScriptManager::sLoadingFiles.empty());
    // Inner.lua was already loaded through the import inside Outer.lua, so asking for it again
    // loads nothing and returns false.
    EXPECT_FALSE(ScriptManager::LoadScriptFile("Inner.lua"));
}

TEST_F(ScriptHostTest, VerboseLoggingAnnouncesItselfToTheScriptsAndTracksCalls)
{
    ConfigOptions::VerboseScriptLogging = true;
    ScriptManager::Reset();
    // The option may go back right after Reset, since the scripts see it through Lua globals that
    // were set during the call. Restoring it here also keeps a failing check below from leaving it
    // on.
    ConfigOptions::VerboseScriptLogging = false;
    EXPECT_TRUE(Holds("return verboseLogging == true and type( newFunctionCall ) == 'function'"));
    ScriptManager::ClearState();
    // Ends the state completely, so the next Reset builds a new one. Globals such as
    // verboseLogging could otherwise survive from the first run and hide whether they are set
    // again.
    ScriptManager::LuaInterface.Destroy();
    EXPECT_FALSE(ScriptManager::LuaInterface.IsValid());
    ScriptManager::Reset();
    EXPECT_TRUE(Holds("return verboseLogging == nil and newFunctionCall == nil"));
}

class ScriptHostDialogTest : public ScriptHostTest
{
protected:
    void SetUp() override
    {
        ScriptHostTest::SetUp();
        GameAssetManager::sPackagePath = kResourcePackages1080;
        mApp = App::Instance();
    }
    // The application's shut-down shuts the host down, skipped globals included.
    void TearDown() override
    {
        // Taken by value, because the shut-down empties the set and other tests need its names.
        // The base TearDown comes last and clears and closes the host a second time, so both calls
        // must cope with a host that is already shut down.
        const std::unordered_set<std::string> skipped = ScriptManager::sSkippedGlobals;
        test::DestroyTestApp();
        ScriptManager::sSkippedGlobals = skipped;
        ScriptHostTest::TearDown();
    }

    std::vector<std::string> QueuedErrors() const
    {
        // Joins code and file name with a space, in queue order, so a test can compare code, file
        // and order in one go.
        std::vector<std::string> errors;
        for (const SaveLoadError& error : mApp->GetScreenManager()->GetQueuedErrors())
            errors.push_back(error.mCode + " " + error.mFileName);
        return errors;
    }

    App* mApp = nullptr;
};

TEST_F(ScriptHostDialogTest, AMissingMainQueuesFileAccessErrorAndStopsScripting)
{
    // Removes the file SetUp wrote. It has to be gone before Reset tries to open it.
    std::remove(mScripts.File("Main.lua").c_str());
    {
        test::AssertRecorder asserts;
        ScriptManager::Reset();
        EXPECT_TRUE(asserts.Saw("Unable to open file for reading Main.lua"));
    }
    EXPECT_EQ(sScriptRetrySleepMs.load(), kOpenRetriesMs);
    EXPECT_TRUE(ScriptManager::HasCrashed);
    EXPECT_EQ(QueuedErrors(), std::vector<std::string>{"FileAccessErrorPC Main.lua"});
    // The name is recorded even though the open failed. This is what makes the later Import(
    // 'Main' ) return without another round of waits, so the total stays at 5115.
    EXPECT_EQ(ScriptManager::sLoadedScripts.count("Main.lua"), 1u);

    // RoomLogic.lua still ran; its update does not.
    EXPECT_EQ(Number("return #updates"), 0.0);
    Step(0.1f);
    EXPECT_EQ(Number("return #updates"), 0.0);
    Run("Import( 'Main' )");
    EXPECT_EQ(sScriptRetrySleepMs.load(), kOpenRetriesMs);
}

TEST_F(ScriptHostDialogTest, BrokenScriptsQueueDataFileCorruptWithTheirChunkName)
{
    mScripts.Write("Main.lua", "Import( 'Levels/Broken' )");
    // This file fails to compile, while Failing.lua compiles and raises an error when it runs.
    // Both must be queued under the same code. The queued name is without folder and extension:
    // Levels/Broken.lua appears as Broken.
    mScripts.Write("Levels/Broken.lua", "function broken(\n");
    mScripts.Write("Failing.lua", "error( 'at load' )");
    mScripts.Write("Later.lua", "later = true");
    {
        test::AssertRecorder asserts;
        ScriptManager::Reset();
        EXPECT_TRUE(SawExpression(asserts, "Script Error"));
        Run("Import( 'Failing' )");
    }
    EXPECT_TRUE(ScriptManager::HasCrashed);
    EXPECT_EQ(QueuedErrors(), (std::vector<std::string>{"DataFileCorrupt Broken", "DataFileCorrupt Failing"}));
    // A file loaded after the crash still runs, but its load reports failure.
    EXPECT_FALSE(ScriptManager::LoadScriptFile("Later.lua"));
    EXPECT_TRUE(Holds("return later"));
    // By now the file is recorded as loaded and the host is still marked as crashed, so the answer
    // remains false.
    EXPECT_FALSE(ScriptManager::LoadScriptFile("Later.lua"));
}

TEST_F(ScriptHostTest, HotReloadRunsTheChangedFileAgain)
{
    // The loads counter continues from its old value if there is one. A result of 2 after the
    // reload shows that the file ran again in the same state; a new state would have started over
    // at 1.
    mScripts.Write("Main.lua", "version = 1 loads = ( loads or 0 ) + 1");
    ScriptManager::Reset();
    mScripts.Write("Main.lua", "version = 2 loads = ( loads or 0 ) + 1");
    std::vector<std::string> prints;
    sDebugPrintRecorder = [&](const std::string& call) { prints.push_back(call); };
    ScriptManager::HotReloadScript("Main.lua");
    EXPECT_EQ(Number("return version"), 2.0);
    EXPECT_EQ(Number("return loads"), 2.0);
    EXPECT_EQ(prints, std::vector<std::string>{"DebugPrintf 2 Main.lua reloaded."});
    EXPECT_EQ(ScriptManager::sLoadedScripts.count("Main.lua"), 1u);
}

TEST_F(ScriptHostTest, ListFilesEndLinesAtCarriageReturnsAndNonEmptyLineFeeds)
{
    // The first \r ends Main.lua, and the \n after it is ignored because nothing has been
    // collected since. The second \r ends an empty line, which gives the "" entry. RoomLogic.lua
    // ends at its \n, the \n after that is ignored, and the end of the file closes Last.lua.
    mScripts.Write("List.txt", "Main.lua\r\n\r\nRoomLogic.lua\n\nLast.lua");
    std::vector<std::string> names;
    ScriptManager::LoadScripts(names, "List.txt");
    EXPECT_EQ(names, (std::vector<std::string>{"Main.lua", "", "RoomLogic.lua", "Last.lua"}));
}

TEST_F(ScriptHostTest, StartDevLoadRecordsTheSaveForTheGameplayScreen)
{
    LogCapture capture;
    ScriptManager::StartDevLoad("Profile2_Test.sav");
    EXPECT_EQ(ScriptManager::sDevLoadName, "Profile2_Test.sav");
    EXPECT_TRUE(capture.Contains("StartDevLoad: Profile2_Test.sav"));
    EXPECT_FALSE(capture.Contains("truncated"));
    ScriptManager::sDevLoadName.clear();
}

TEST_F(ScriptHostTest, ADevLoadCanStartTheLogAfresh)
{
    // The log is shared by the whole test program, so its path and prefix flags are kept in order
    // to reopen it after this test has used a file of its own.
    const std::string savedLog = Log::GetFilePath();
    const uint32_t savedPrefixes = Log::GetPrefixFlags();
    Log::Init(mScripts.File("Session.log").c_str(), savedPrefixes);
    VEL_LOG(kLogInfo, "before the load");
    ConfigOptions::ClearDebugLogOnDevLoad = true;
    ScriptManager::StartDevLoad("Profile1.sav");
    ConfigOptions::ClearDebugLogOnDevLoad = false;
    // The file is read while the log is still open, so buffered lines have to be written out
    // first.
    Log::Flush();
    const std::string text = mScripts.Read("Session.log");
    // Closes the temporary log before the old one is opened again. An empty saved path means there
    // was no log file to go back to.
    Log::Shutdown();
    if (!savedLog.empty())
        Log::Init(savedLog.c_str(), savedPrefixes);
    EXPECT_EQ(text.find("before the load"), std::string::npos);
    const size_t truncated = text.find("This log was truncated because ClearDebugLogOnDevLoad is enabled!");
    const size_t rule = text.find("=====");
    const size_t load = text.find("StartDevLoad: Profile1.sav");
    EXPECT_NE(truncated, std::string::npos);
    // The three positions must rise in this order. The last test is needed because npos is the
    // largest size_t: if the load line were missing, rule < load would still hold.
    EXPECT_TRUE(truncated < rule && rule < load && load != std::string::npos) << text;
    ScriptManager::sDevLoadName.clear();
}

TEST_F(ScriptHostTest, TheEditorOpensOnlyFilesOfTheScriptsFolder)
{
    mScripts.Write("Room.lua", "");
    test::TempDir outside;
    outside.Write("Other.lua", "");
    LogCapture capture;
    ScriptManager::OpenScriptInEditor(outside.File("Other.lua").c_str(), "3");
    // This path begins with the scripts folder and then leaves it through "..", so comparing the
    // start of the text would not be enough to refuse it.
    ScriptManager::OpenScriptInEditor((mScripts.Path() + "/../" + outside.Path()).c_str(), "3");
    ScriptManager::OpenScriptInEditor(nullptr, "1");
    EXPECT_EQ(capture.Count("only files in the scripts folder open there"), 3u);
    capture.Clear();
    ScriptManager::OpenScriptInEditor(mScripts.File("Room.lua").c_str(), "3");
    EXPECT_EQ(capture.Count("only files in the scripts folder open there"), 0u);
}

// The call bridge, through the dispatchers to the bodies: what Lua receives and which body ran.
TEST_F(ScriptHostTest, ActionCallsHandBackOneResultOfTheirKind)
{
    ScriptManager::Reset();
    // An action without a result hands its argument back, and the comparison is true just for the
    // very same table, not for a copy. The lines below cover the other kinds, whose empty results
    // are 0, false, '', nil and a table.
    EXPECT_TRUE(Holds("local args = { Name = 'Door' } return AddInputBlock( args ) == args"));
    EXPECT_TRUE(Holds("return PlaySound( { Name = 'Door' } ) == 0"));
    EXPECT_TRUE(Holds("return HasGroup( { Id = 1 } ) == false"));
    EXPECT_TRUE(Holds("return GetDisplayName( { Id = 1 } ) == ''"));
    EXPECT_TRUE(Holds("return GetConfigOptionValue( { Name = 'x' } ) == nil"));
    EXPECT_TRUE(Holds("return type( GetAmbientLightColor( { Name = 'Group' } ) ) == 'table'"));
    // select( '#' ) counts the values a call returns, so a stray extra value left on the stack
    // would show up here as 2.
    EXPECT_TRUE(Holds("return select( '#', AddInputBlock( { Names = { 'Gate', 'Door' } } ) ) == 1"));
    EXPECT_EQ(Blocks(), (std::unordered_set<std::string>{"Door", "Gate"}));
    Run("LoadMapInternal( { Name = 'Hall' } )");
    EXPECT_EQ(GetWorld().mNextMapName, "Hall");
    EXPECT_EQ(GetWorld().mBeginRequest, BeginRequest::LoadMap);
    // Takes the request back so that no map load is left pending in the world when TearDown runs.
    GetWorld().mBeginRequest = BeginRequest::NONE;
}

TEST_F(ScriptHostTest, MisusedActionCallsAreReportedAndGoOn)
{
    ScriptManager::Reset();
    struct MisuseCase
    {
        const char* mChunk;
        const char* mReport;
    };
    // Reporting does not stop the call, and each still yields a result of its kind. An action
    // without a result returns the last argument, such as 'second' or 5, or nil when there was
    // none. PlaySound and GetDistance fall back to 0. A call with no argument is reported with the
    // same text as one with two.
    const MisuseCase cases[] = {
        {"return Activate( {}, 'second' ) == 'second'", "More than one script argument"},
        {"return PlaySound( {}, {} ) == 0", "More than one script argument"},
        {"return Activate( 5 ) == 5", "t.IsValid()"},
        {"return GetDistance( 'far' ) == 0", "t.IsValid()"},
        {"return Activate() == nil", "More than one script argument"},
    };
    for (const MisuseCase& test : cases)
    {
        // A new recorder for each row keeps one row's report from satisfying the next.
        test::AssertRecorder asserts;
        EXPECT_TRUE(Holds(test.mChunk)) << test.mChunk;
        EXPECT_TRUE(asserts.Saw(test.mReport)) << test.mChunk;
    }
    // The bool kind does not insist on a table.
    test::AssertRecorder asserts;
    EXPECT_TRUE(Holds("return IsAlive( 5 ) == false"));
    EXPECT_EQ(asserts.Count(), 0u);
}

TEST_F(ScriptHostTest, ClosuresRefuseAnUpvalueThatIsNotTheirSlot)
{
    ScriptManager::Reset();
    for (const char* name : {"Activate", "OnHit"})
    {
        // Replaces the closure's stored slot with the text 'x'. The call must then raise a Lua
        // error that pcall catches, and not follow the value as a pointer. One action and one
        // trigger are tried because each goes through its own table of slots.
        const std::string chunk = std::string("debug.setupvalue( ") + name + ", 1, 'x' ) local ok, message = pcall( " +
                                  name + ", {} ) return not ok and message:find( 'does not point at' ) ~= nil";
        EXPECT_TRUE(Holds(chunk.c_str())) << name;
    }
    EXPECT_TRUE(
        Holds("debug.setupvalue( PlaySound, 1, nil ) return PlaySound == nil or pcall( PlaySound, {} ) == false"));

    // A slot of the other table is no slot of this one, whichever way round.
    EXPECT_TRUE(Holds("local _, triggerSlot = debug.getupvalue( OnSpawn, 1 ) "
                      "local _, actionSlot = debug.getupvalue( Destroy, 1 ) "
                      "debug.setupvalue( Halt, 1, triggerSlot ) debug.setupvalue( OnUsed, 1, actionSlot ) "
                      "return not pcall( Halt, {} ) and not pcall( OnUsed, {} )"));
    // Another slot of its own table is a slot: the closure then runs that slot's action.
    Run("AddInputBlock( { Name = 'Door' } )");
    // The block is set up first so that its removal can show which body ran. AddInputBlock, given
    // the slot of RemoveInputBlock, takes Door away when called with the same name.
    ASSERT_EQ(Blocks(), std::unordered_set<std::string>{"Door"});
    EXPECT_TRUE(Holds("local _, slot = debug.getupvalue( RemoveInputBlock, 1 ) "
                      "debug.setupvalue( AddInputBlock, 1, slot ) return pcall( AddInputBlock, { Name = 'Door' } )"));
    EXPECT_TRUE(Blocks().empty());
}

TEST_F(ScriptHostTest, TriggerGlobalsRegisterThroughTheHandlerRegistry)
{
    ScriptManager::Reset();
    // One name string with two words and one function make a single registration: the returned
    // number is positive and the trigger's list grows by one. The empty table below has no
    // handler, so it returns -1 and adds nothing.
    EXPECT_GT(Number("return OnHit( { 'Alpha Beta', function() end } )"), 0.0);
    EXPECT_EQ(Number("return OnMenuCloseFinished( {} )"), -1.0);
    EXPECT_EQ(ScriptManager::sTriggerScripts[static_cast<size_t>(Trigger::OnHit)].size(), 1u);
    EXPECT_TRUE(ScriptManager::sTriggerScripts[static_cast<size_t>(Trigger::OnMenuCloseFinished)].empty());
}

TEST(ScriptManagerTest, TheSkippedGlobalsHoldSixtyOneNames)
{
    const std::unordered_set<std::string>& skipped = ScriptManager::sSkippedGlobals;
    EXPECT_EQ(skipped.size(), 61u);  // "setmetatable" stands twice in the list
    // Names are matched with their case, so "Color" is in the set while "color" and "Setmetatable"
    // are not.
    for (const char* name :
         {"debug", "_G", "setmetatable", "newFunctionCall", "luabins", "NotifyResultsTable", "Color"})
        EXPECT_EQ(skipped.count(name), 1u) << name;
    for (const char* name : {"color", "utf8", "Setmetatable", ""})
        EXPECT_EQ(skipped.count(name), 0u) << name;
}

TEST(ScriptManagerTest, ShutdownReleasesEveryStaticAndClosesTheState)
{
    // Shutdown empties this static set, and the other tests rely on its names, so a full copy is
    // kept and put back at the end.
    const std::unordered_set<std::string> saved = ScriptManager::sSkippedGlobals;
    test::TempDir scripts;
    scripts.Write("Main.lua", "");
    scripts.Write("RoomLogic.lua", kFixtureRoomLogic);
    const std::string savedFolder = FileSystem::GetResourceDirectory(kResourceScripts);
    FileSystem::SetResourceDirectory(kResourceScripts, scripts.Path());
    ScriptManager::Reset();
    // These three are filled by hand, because a plain Reset of these small scripts need not touch
    // them. Being empty afterwards then proves that Shutdown cleared them.
    ScriptManager::sDevLoadName = "Pending.sav";
    ScriptAction::sSpawnCallSites[7] = "[Room.lua, Ln 3]";
    ScriptAction::sCallLogLine = "Activate({ }) [Room.lua, Ln 3]";
    ScriptManager::Shutdown();
    EXPECT_FALSE(ScriptManager::LuaInterface.IsValid());
    EXPECT_TRUE(ScriptManager::sSkippedGlobals.empty());
    EXPECT_TRUE(ScriptManager::sActionFunctions.empty());
    EXPECT_TRUE(ScriptManager::sTriggerFunctions.empty());
    EXPECT_TRUE(ScriptManager::sLoadedScripts.empty());
    EXPECT_TRUE(ScriptManager::sDevLoadName.empty());
    EXPECT_FALSE(ScriptManager::sUpdateFunction.IsValid());
    EXPECT_TRUE(ScriptAction::sSpawnCallSites.empty());
    // clear() on an unordered_map usually keeps its bucket array. Comparing with the bucket count
    // of a newly made map checks that the memory was given up too, and avoids a fixed number,
    // since that count differs between standard libraries.
    const size_t emptyBuckets = std::unordered_map<int32_t, std::string>().bucket_count();
    EXPECT_EQ(ScriptAction::sSpawnCallSites.bucket_count(), emptyBuckets);
    EXPECT_TRUE(ScriptAction::sCallLogLine.empty());
    ScriptManager::sSkippedGlobals = saved;
    FileSystem::SetResourceDirectory(kResourceScripts, savedFolder);
}

}  // namespace
}  // namespace vel
