/*
 * Exercises the services that script actions share: picking an interval, sending an action to
 * things, guarding arguments, logging calls, asserting with a script position and looking up
 * names. Most tests build a Lua argument table through the host, run one service and compare what
 * the recorders collected: calls that reached things, debug prints or asserts. Recorders, option
 * flags and spawn sites are static, so the fixture has to put them back after each test.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Helpers/Value.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/FileSystem.h"

#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <lua.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// The per-thing road's targets, as the host's things record them, and the call log's prints.
class ScriptActionServicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        test::ScriptTestHost::sSetPropertyRecorder = [this](const std::string& call) { mThingCalls.push_back(call); };
        sDebugPrintRecorder = [this](const std::string& call) { mPrints.push_back(call); };
    }

    void TearDown() override
    {
        // These outlive the fixture. The recorders capture it, so one left in place would append
        // to a destroyed vector, and a flag left on would change the tests that follow.
        test::ScriptTestHost::sSetPropertyRecorder = nullptr;
        sDebugPrintRecorder = nullptr;
        ConfigOptions::EmptyScriptActionAsserts = false;
        ConfigOptions::VerboseScriptLogging = false;
        ScriptAction::sSpawnCallSites.clear();
        ScriptAction::sCallLogLine.clear();
    }

    void RunOnThings(ScriptActionType action, const char* table)
    {
        ScriptActionArgs args = mHost.MakeArgs(table);
        ScriptAction::RunOnThings(action, args);
    }

    test::ScriptTestHost mHost;
    std::vector<std::string> mThingCalls;
    std::vector<std::string> mPrints;
};

TEST_F(ScriptActionServicesTest, IntervalIsARangeWithAMaximumElseTheLargerOfMinimumAndInterval)
{
    // Without MaxInterval the larger value wins: 2 over 1 here, 3 over 1 next, and an empty table
    // gives 0.
    EXPECT_EQ(ScriptAction::GetInterval(mHost.MakeArgs("{ MinInterval = 2, Interval = 1 }")), 2.0f);
    EXPECT_EQ(ScriptAction::GetInterval(mHost.MakeArgs("{ MinInterval = 1, Interval = 3 }")), 3.0f);
    EXPECT_EQ(ScriptAction::GetInterval(mHost.MakeArgs("{}")), 0.0f);
    // MaxInterval switches to a draw from 1 up to but not including 2. Interval = 9 plays no part,
    // and only the bounds can be checked.
    const float drawn = ScriptAction::GetInterval(mHost.MakeArgs("{ MinInterval = 1, MaxInterval = 2, Interval = 9 }"));
    EXPECT_GE(drawn, 1.0f);
    EXPECT_LT(drawn, 2.0f);
}

struct RoadCase
{
    ScriptActionType mAction;
    const char* mTable;
    std::vector<std::string> mCalls;
};

TEST_F(ScriptActionServicesTest, PerThingActionsReachTheThingOfIdElseTheThingsOfIds)
{
    mHost.AddThing(5, {"Props"});
    mHost.AddThing(6, {"Props"});
    mHost.AddThing(8, {"Props"});
    // Id decides as soon as it is present: 4 names no thing and 2^40 does not fit an int32_t, yet
    // neither falls back to Ids. The text '5' is read as the number 5. In a list, 7 has no thing
    // and is passed over, as are 1/0 and 0/0, but the text 'x' ends the walk, so 8 is destroyed
    // and 6 is not. A fraction is cut, 5.9 to 5, and the calls come in list order.
    const RoadCase cases[] = {
        {ScriptActionType::SetRed, "{ Id = 5, Ids = { 6 } }", {"SetProperty SetRed 5"}},
        {ScriptActionType::SetRed, "{ Id = 4, Ids = { 6 } }", {}},
        {ScriptActionType::SetRed, "{ Id = '5' }", {"SetProperty SetRed 5"}},
        {ScriptActionType::Destroy, "{ Ids = { 7, 8 } }", {"SetProperty Destroy 8"}},
        {ScriptActionType::Destroy, "{ Ids = { 8, 'x', 6 } }", {"SetProperty Destroy 8"}},
        {ScriptActionType::Destroy, "{ Ids = { 6, 5.9 } }", {"SetProperty Destroy 6", "SetProperty Destroy 5"}},
        {ScriptActionType::Destroy, "{ Id = 2^40, Ids = { 6 } }", {}},
        {ScriptActionType::Destroy, "{ Ids = { 1/0, 0/0, 8 } }", {"SetProperty Destroy 8"}},
    };
    for (const RoadCase& item : cases)
    {
        mThingCalls.clear();
        RunOnThings(item.mAction, item.mTable);
        EXPECT_EQ(mThingCalls, item.mCalls) << item.mTable;
    }
}

TEST_F(ScriptActionServicesTest, GuardsAssertOnNamesAndIntervalsThenGoOn)
{
    mHost.AddThing(8, {"Door"});
    test::AssertRecorder asserts;
    RunOnThings(ScriptActionType::Destroy, "{ Names = { 'Door' } }");
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(asserts.Saw("Names not supported by ScriptAction::Destroy"));
    EXPECT_TRUE(mThingCalls.empty());

    asserts.Clear();
    RunOnThings(ScriptActionType::ClearEffect, "{ Names = { 'Burn' }, Id = 8 }");
    EXPECT_EQ(asserts.Count(), 0u);
    EXPECT_EQ(mThingCalls, (std::vector<std::string>{"SetProperty ClearEffect 8"}));

    mThingCalls.clear();
    // An unsupported interval is only reported; the action still reaches its thing.
    RunOnThings(ScriptActionType::Destroy, "{ MinInterval = 2, Id = 8 }");
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(asserts.Saw("Interval not supported by ScriptAction::Destroy"));
    EXPECT_EQ(mThingCalls, (std::vector<std::string>{"SetProperty Destroy 8"}));

    asserts.Clear();
    // A call that names no things stays silent until EmptyScriptActionAsserts is set.
    RunOnThings(ScriptActionType::Stop, "{}");
    EXPECT_EQ(asserts.Count(), 0u);
    ConfigOptions::EmptyScriptActionAsserts = true;
    RunOnThings(ScriptActionType::Stop, "{}");
    EXPECT_TRUE(asserts.Saw("Empty ScriptAction Call!"));
}

TEST_F(ScriptActionServicesTest, TheCallLogPrintsCallsWithTheirPositionAndKeepsSpawnSites)
{
    ScriptActionArgs args = mHost.MakeArgs("{ Name = 'Imp' }");
    ScriptAction::LogCall(ScriptActionType::SpawnUnit, args, "1000003", 1000003);
    EXPECT_TRUE(mPrints.empty());

    ConfigOptions::VerboseScriptLogging = true;
    ScriptAction::LogCall(ScriptActionType::SpawnUnit, args, "1000003", 1000003);
    // The text 100%s has to come out as written, which shows that script text is not used as a
    // print format.
    ScriptAction::LogCall(ScriptActionType::Stop, mHost.MakeArgs("{ Text = '100%s' }"), "", 0);
    // The two debug actions leave no line of their own: four calls are made with logging on, but
    // two prints are expected.
    ScriptAction::LogCall(ScriptActionType::DebugMessage, args, "", 0);
    ScriptAction::LogCall(ScriptActionType::DebugException, args, "", 0);
    EXPECT_EQ(mPrints, (std::vector<std::string>{"DebugPrintf 4 SpawnUnit({ Name = Imp }) -> 1000003 [Room.lua, Ln 12]",
                                                 "DebugPrintf 4 Stop({ Text = 100%s }) [Room.lua, Ln 12]"}));
    EXPECT_EQ(ScriptAction::sSpawnCallSites.at(1000003), "[Room.lua, Ln 12]");
    // Only the spawn is kept, under its id 1000003; Stop is logged with id 0 and adds no entry.
    EXPECT_EQ(ScriptAction::sSpawnCallSites.size(), 1u);
}

TEST(ScriptActionFormatTest, IndentFollowsTheScriptDepthWithinBounds)
{
    struct DepthCase
    {
        const char* mDepth;
        size_t mIndent;
    };
    // Depths 0 and 1 get no indent and depth 2 gets 4 spaces. A negative depth counts as none, and
    // a huge one stops at 124, which bounds the length of the line.
    const DepthCase cases[] = {{"0", 0}, {"1", 0}, {"2", 4}, {"-7", 0}, {"1000000", 124}};
    for (const DepthCase& item : cases)
    {
        // This SetCurrentLine plants a fixed line and file name, which FormatCall then reports, so
        // the depth is the one thing that varies.
        const std::string roomLogic = std::string("function SetCurrentLine() _currentLine = 3; _currentStackLevel = ") +
                                      item.mDepth + "; _currentFileName = 'Room.lua' end";
        test::ScriptTestHost host(roomLogic.c_str());
        std::string line;
        std::string position;
        ScriptAction::FormatCall(ScriptActionType::Halt, host.MakeArgs("{}"), "", line, position);
        EXPECT_EQ(line, std::string(item.mIndent, ' ') + "Halt({  }) [Room.lua, Ln 3]") << item.mDepth;
        EXPECT_EQ(position, "[Room.lua, Ln 3]");
    }
}

// LuaAssert from a native function that scripts call, as an action body does.
int CallLuaAssertFromScript(lua_State* state)
{
    lua_pushvalue(state, 1);
    const ScriptActionArgs args(LuaTable(state), state);
    LuaAssert(args, false, "Bad %s", args.GetString("What", ""));
    return 0;
}

TEST_F(ScriptActionServicesTest, ScriptAssertionsNameTheCallingScriptLine)
{
    lua_State* state = ScriptManager::LuaInterface.GetState();
    lua_register(state, "CheckArgs", &CallLuaAssertFromScript);
    test::AssertRecorder asserts;
    ASSERT_EQ(ScriptManager::LuaInterface.RunString(
                  "function Opener()\n  CheckArgs( { What = 'door', Owner = 'Ann' } )\nend\nOpener()\n", "Room"),
              0);
    ASSERT_EQ(asserts.Count(), 1u);
    const test::AssertRecord record = asserts.Records()[0];
    // The expression is the word condition, not the false that the caller passed.
    EXPECT_EQ(record.mExpression, "condition");
    EXPECT_EQ(record.mMessage,
              "Bad door at Opener in " + FileSystem::GetResourceDirectory(kResourceScripts) + "\\Room.lua:2");
    EXPECT_EQ(record.mOwner, "Ann");
    EXPECT_EQ(record.mFile, "Engine.Native/Code/Script/ScriptAction");
}

TEST_F(ScriptActionServicesTest, ScriptAssertionsOutsideAScriptCallAreBareAndCut)
{
    test::AssertRecorder asserts;
    EXPECT_TRUE(LuaAssert(mHost.MakeArgs("{}"), true, "never"));
    // The 300 characters are cut to 255. Outside a running script call there is no position to
    // add, and the Owner given is not recorded either.
    const std::string longText(300, 'x');
    EXPECT_FALSE(LuaAssert(mHost.MakeArgs("{ Owner = 'Ann' }"), false, "%s", longText.c_str()));
    // The argument %d goes in as plain text; formatting the finished message a second time would
    // try to read a value for it.
    EXPECT_FALSE(LuaAssert(ScriptActionArgs(), false, "100%% of %s", "%d"));
    ASSERT_EQ(asserts.Count(), 2u);
    const std::vector<test::AssertRecord> records = asserts.Records();
    EXPECT_EQ(records[0].mMessage, std::string(255, 'x'));
    EXPECT_FALSE(records[0].mHadOwner);
    EXPECT_EQ(records[1].mMessage, "100% of %d");
}

TEST_F(ScriptActionServicesTest, NotifyResultsGoUnderTheNotifyName)
{
    ScriptAction::SetNotifyResult(mHost.MakeArgs("{ Notify = 'Door' }"), std::string("open"));
    ScriptAction::SetNotifyResult(mHost.MakeArgs("{}"), "none");
    EXPECT_TRUE(mHost.Holds("NotifyResultsTable.Door == 'open' and NotifyResultsTable[''] == 'none'"));
}

TEST(ScriptActionHelpersTest, OffsetsFinitenessAndMembership)
{
    const Vector2 right = OffsetByAngle(Vector2(10.0f, 10.0f), 0.0f, 5.0f);
    EXPECT_FLOAT_EQ(right.x, 15.0f);
    EXPECT_FLOAT_EQ(right.y, 10.0f);
    // A quarter turn lowers y, 10 - 5 = 5, because up the screen means a smaller y. The float
    // cosine of that angle is not quite 0, so x gets a tolerance.
    const Vector2 up = OffsetByAngle(Vector2(10.0f, 10.0f), std::numbers::pi_v<float> / 2.0f, 5.0f);
    EXPECT_NEAR(up.x, 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(up.y, 5.0f);

    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(IsFinite(std::nanf("")));
    EXPECT_FALSE(IsFinite(inf));
    EXPECT_FALSE(IsFinite(-inf));
    EXPECT_TRUE(IsFinite(0.0f));
    EXPECT_TRUE(IsFinite(std::numeric_limits<float>::max()));
    EXPECT_FALSE(IsFinite(Vector2(1.0f, inf)));
    EXPECT_TRUE(IsFinite(Vector2(1.0f, 2.0f)));

    EXPECT_FALSE(Contains({}, 0));
    EXPECT_TRUE(Contains({4, 5}, 5));
    EXPECT_EQ(ScriptAction::ConsumeFloat(Value(2.5)), 2.5f);
}

TEST(ScriptActionNameTablesTest, BlendModesMatchTheirNamesInAnyCase)
{
    struct BlendCase
    {
        const char* mName;
        bool mFound;
        int32_t mValue;
    };
    // No name maps to 99 here, so finding it afterwards proves that a failed lookup leaves the
    // output alone. A value of -1 is a real answer for undefined, so success has to be read from
    // the returned bool. A trailing space is enough to miss.
    const BlendCase cases[] = {
        {"alpha", true, 0},          {"ALPHA", true, 0},           {"AlPhA", true, 0},
        {"undefined", true, -1},     {"UnDefined", true, -1},      {"multiplicative2x", true, 3},
        {"multiplicative", true, 14}, {"DisplacementMerge", true, 13}, {"screenmerge", true, 7},
        {"alpha ", false, 99},       {"", false, 99},              {"sepia", false, 99},
    };
    for (const BlendCase& item : cases)
    {
        int32_t value = 99;
        EXPECT_EQ(BlendModeFromName(item.mName, value), item.mFound) << item.mName;
        EXPECT_EQ(value, item.mValue) << item.mName;
    }
}

TEST(ScriptActionNameTablesTest, ScreenTypesHaveNamesOnlyAsWholeValues)
{
    // The values overlap in their bits but are compared whole: 0x4 is part of 0x7 and 0x200000
    // part of 0x20000B, yet neither has a name alone.
    EXPECT_STREQ(ScreenTypeToName(0x7), "IngameuiScreen");
    EXPECT_STREQ(ScreenTypeToName(0x4), "");
    EXPECT_STREQ(ScreenTypeToName(0x20000B), "ProfileScreen");
    EXPECT_STREQ(ScreenTypeToName(0x200000), "");
    EXPECT_STREQ(ScreenTypeToName(0x1), "GameScreen");
    EXPECT_STREQ(ScreenTypeToName(0x100003), "PauseScreen");
}

TEST(ScriptActionNameTablesTest, NullTextIsNullInAnyCaseAndNothingElse)
{
    EXPECT_TRUE(IsNullText(Value("null")));
    EXPECT_TRUE(IsNullText(Value("NuLL")));
    EXPECT_TRUE(IsNullText(Value(std::string("NULL"))));
    EXPECT_FALSE(IsNullText(Value("null ")));
    EXPECT_FALSE(IsNullText(Value("nil")));
    // Only text can match: an empty Value, true, 0 and a table handle without a table all answer
    // false.
    EXPECT_FALSE(IsNullText(Value()));
    EXPECT_FALSE(IsNullText(Value(true)));
    EXPECT_FALSE(IsNullText(Value(0.0f)));
    EXPECT_FALSE(IsNullText(Value(LuaTable())));
}

}  // namespace
}  // namespace vel
