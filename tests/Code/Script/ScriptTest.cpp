/*
 * Checks a single Script record: how a registration table becomes names, flags and a function
 * reference, how the record matches names, and how it calls its handler and logs the call.
 * Handlers are mostly registered from Lua text and then fetched through Handlers(), so that a test
 * can call the record directly instead of raising its trigger. The Lua dispatch function keeps the
 * argument tables it receives in calls, where describe() turns them into sorted text. The crash
 * flag, the options and the print recorder are global and are reset after each test.
 */
#include "Code/Script/Script.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"

#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// "dispatch" keeps every argument table it is handed; describe() lists a table's fields in key
// order, a table field by its Name.
constexpr const char* kScriptRecordRoomLogic = R"(
calls = {}
function dispatch( handler, args ) calls[#calls + 1] = args return handler( args ) end
function SetCurrentLine() _currentLine = 12; _currentStackLevel = 1; _currentFileName = "Scripts/Room.lua" end
function describe( t )
    local keys = {}
    for k, v in pairs( t ) do
        keys[#keys + 1] = tostring( k ) .. '=' .. ( type( v ) == 'table' and ( v.Name or 'table' ) or tostring( v ) )
    end
    table.sort( keys )
    return table.concat( keys, ' ' )
end
)";

class ScriptRecordTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // A crash flag left set would stop the handlers of later tests from running.
        ScriptManager::HasCrashed = false;
        test::RestoreEveryOptionDefault();
        // The recorder set by the logging test captures that test's local vector by reference, so
        // it must not be called once the test body has ended.
        sDebugPrintRecorder = nullptr;
    }

    // Returns the manager's own list, not a copy, in registration order: index 0 is the oldest
    // handler still registered.
    const std::vector<std::shared_ptr<Script>>& Handlers(Trigger trigger) const
    {
        return ScriptManager::sTriggerScripts[static_cast<size_t>(trigger)];
    }

    test::ScriptTestHost mHost{kScriptRecordRoomLogic};
};

TEST_F(ScriptRecordTest, ARegistrationTableGivesNamesHandlerAndFlags)
{
    struct Case
    {
        const char* table;
        std::vector<std::string> names;
        bool safe;
        const char* displayName;
    };
    // Names split at spaces, and empty pieces are dropped: 'Alpha  Beta ' gives two names and ' '
    // gives none. A value of the wrong type leaves its default, as with safe = 'yes' and NAME = 5.
    // The last row leaves index 2 empty, yet the function at index 3 is still found.
    const Case cases[] = {
        {"{ 'Alpha  Beta ', function() end }", {"Alpha", "Beta"}, false, ""},
        {"{ function() end }", {}, false, ""},
        {"{ 'A', SAFE = true, name = 'Shown', function() end }", {"A"}, true, "Shown"},
        {"{ 'A', Safe = true, NAME = 'Shown', function() end }", {"A"}, true, "Shown"},
        {"{ 'A', safe = 'yes', NAME = 5, function() end }", {"A"}, false, ""},
        {"{ ' ', [3] = function() end }", {}, false, ""},
    };
    for (const Case& c : cases)
    {
        // Each row starts from an empty manager, otherwise the list would grow past the one
        // handler expected below.
        ScriptManager::ClearState();
        ScriptManager::Initialize();
        // The registration's answer arrives as text; atoi turns anything that is not a number into
        // 0, so such an answer fails here as -1 does.
        EXPECT_GT(std::atoi(mHost.Text(std::string("OnHit") + c.table).c_str()), 0) << c.table;
        ASSERT_EQ(Handlers(Trigger::OnHit).size(), 1u) << c.table;
        const Script& script = *Handlers(Trigger::OnHit)[0];
        std::vector<std::string> names;
        for (const HashGuid& name : script.mNames)
            names.emplace_back(name.c_str());
        EXPECT_EQ(names, c.names) << c.table;
        EXPECT_EQ(script.mSafe, c.safe) << c.table;
        EXPECT_EQ(script.mName, c.displayName) << c.table;
        EXPECT_TRUE(script.mFunction.IsValid()) << c.table;
    }
}

TEST_F(ScriptRecordTest, ARegistrationAnswersItsFunctionsReferenceOrMinusOne)
{
    EXPECT_TRUE(mHost.Run("handler = function() end reference = OnUsed{ 'Door', handler }"));
    ASSERT_EQ(Handlers(Trigger::OnUsed).size(), 1u);
    EXPECT_EQ(mHost.Text("reference"), std::to_string(Handlers(Trigger::OnUsed)[0]->mFunction.ref));
    // Without a function nothing is registered, with or without flags, so the list keeps its
    // single entry.
    EXPECT_EQ(mHost.Text("OnUsed{ 'Door' }"), "-1");
    EXPECT_EQ(mHost.Text("OnUsed{ 'Door', Safe = true }"), "-1");
    EXPECT_EQ(Handlers(Trigger::OnUsed).size(), 1u);
}

TEST_F(ScriptRecordTest, AHandlerRemembersTheLoadingFileAndTheLineThatRegisteredIt)
{
    // The registration stands on the third line, after an empty one. SetCurrentLine would store
    // 12, so the expected 3 has to come from the running chunk.
    mHost.WriteScript("Doors.lua", "local x = 1\n\nOnUsed{ 'Door', function() end }\n");
    ASSERT_TRUE(ScriptManager::LoadScriptFile("Doors.lua"));
    ASSERT_EQ(Handlers(Trigger::OnUsed).size(), 1u);
    EXPECT_EQ(Handlers(Trigger::OnUsed)[0]->mFile, "Doors.lua");
    EXPECT_EQ(Handlers(Trigger::OnUsed)[0]->mLine, 3);
}

TEST_F(ScriptRecordTest, MatchingNamesIsExactAndAnEmptyListMatchesAll)
{
    // The text is stored as two names, "Title" and "Options", which is why the whole string
    // matches neither of them.
    ASSERT_TRUE(mHost.Run("OnMenuOpened{ 'Title Options', function() end } OnMenuOpened{ function() end }"));
    const Script& named = *Handlers(Trigger::OnMenuOpened)[0];
    const Script& unnamed = *Handlers(Trigger::OnMenuOpened)[1];
    EXPECT_TRUE(named.MatchesName("Options"));
    EXPECT_FALSE(named.MatchesName("options"));
    EXPECT_FALSE(named.MatchesName("Title Options"));
    EXPECT_TRUE(unnamed.MatchesName("Anything"));
}

TEST_F(ScriptRecordTest, RunForThingAddsTheThingAndNameAndTheGlobalHoldsTheLastTable)
{
    ASSERT_TRUE(mHost.Run("OnTouchdown{ function() end } OnTouchdown{ function() end }"));
    Thing& crate = mHost.AddThing(7, {"Things"});
    crate.mScriptTable = mHost.MakeTable("{ Name = 'Crate' }");
    // This direct call makes calls[1], with a name field. Raising the trigger then runs both
    // handlers without a name, making calls[2] and calls[3].
    EXPECT_TRUE(Handlers(Trigger::OnTouchdown)[0]->RunForThing(&crate, HashGuid("Bar"), LuaTable()));
    EXPECT_EQ(mHost.Text("describe( calls[1] )"), "TriggeredByTable=Crate name=Bar triggeredById=7");
    ScriptManager::OnTouchdown(&crate);
    EXPECT_EQ(mHost.Text("#calls"), "3");
    EXPECT_EQ(mHost.Text("describe( calls[3] )"), "TriggeredByTable=Crate triggeredById=7");
    // Lua compares tables by identity, so this shows that each handler got a table of its own and
    // that the global refers to the last one.
    EXPECT_TRUE(mHost.Holds("calls[2] ~= calls[3] and global_triggerArgs == calls[3]"));
    crate.mScriptTable.Release();
}

TEST_F(ScriptRecordTest, TheTextFormReportsAFailedCallAndACrashStopsAllButDebugKeys)
{
    test::AssertRecorder asserts;
    ASSERT_TRUE(mHost.Run("OnAnyLoad{ function() error( 'broken' ) end } "
                          "OnKeyPressed{ 'None F5', NAME = 'Five', function() keyRan = true end } "
                          "OnHit{ function() hitRan = true end }"));
    Script& failing = *Handlers(Trigger::OnAnyLoad)[0];
    // A plain string selects the text form, which returns false when the handler raises an error;
    // a HashGuid selects the id form, which returns true even then.
    EXPECT_FALSE(failing.RunForThing(nullptr, "Map", LuaTable()));
    EXPECT_TRUE(failing.RunForThing(nullptr, HashGuid("Map"), LuaTable())) << "the id form does not look";
    EXPECT_NE(ScriptManager::LastErrorMessage.find("broken"), std::string::npos);
    EXPECT_FALSE(ScriptManager::HasCrashed) << "a failing handler is no crash";

    // Set by hand, because a failing handler does not set it. From here the id form returns false
    // as well, so its result does depend on the crash flag.
    ScriptManager::HasCrashed = true;
    EXPECT_FALSE(Handlers(Trigger::OnHit)[0]->Run(mHost.MakeTable("{}")));
    EXPECT_FALSE(failing.RunForThing(nullptr, HashGuid("Map"), LuaTable()));
    Handlers(Trigger::OnKeyPressed)[0]->RunDebugKey();
    EXPECT_TRUE(mHost.Holds("keyRan == true and hitRan == nil"));
}

TEST_F(ScriptRecordTest, AHandlerWithoutAFunctionOnlyLogs)
{
    const LuaTable registration = mHost.MakeTable("{ 'Lonely' }");
    // Built directly, since registering a table without a function from Lua adds no record. The
    // run still returns true, and dispatch is never reached.
    Script script(Trigger::OnTakeoff, registration, "Lonely.lua", 4);
    EXPECT_FALSE(script.mFunction.IsValid());
    EXPECT_TRUE(script.RunForThing(nullptr, HashGuid("Lonely"), LuaTable()));
    EXPECT_EQ(mHost.Text("#calls"), "0");
}

TEST_F(ScriptRecordTest, TheVerboseLogNamesTheCallItsFieldsAndItsPlace)
{
    ConfigOptions::VerboseScriptLogging = true;
    std::vector<std::string> prints;
    sDebugPrintRecorder = [&prints](const std::string& call) { prints.push_back(call); };
    mHost.WriteScript("Doors.lua", "OnUsed{ 'Foo', function() end }\n");
    ASSERT_TRUE(ScriptManager::LoadScriptFile("Doors.lua"));
    Thing& door = mHost.AddThing(40005, {"Things"});
    door.mScriptTable = mHost.MakeTable("{ Name = 'Bar' }");
    const LuaTable args = mHost.MakeTable("{ UserTable = { Name = 'Hero' } }");
    // Drops whatever loading the file printed, so that the two LogCall results stand alone.
    prints.clear();
    Handlers(Trigger::OnUsed)[0]->LogCall(&door, "Bar", args);
    Handlers(Trigger::OnUsed)[0]->LogCall(nullptr, nullptr, LuaTable());
    // The thing's id comes first, then the name, then the argument table's fields, with a table
    // shown by its Name. With none of these the parentheses disappear entirely.
    EXPECT_EQ(prints, (std::vector<std::string>{
                          "DebugPrintf 4 OnUsed{ Foo } ( triggeredById = 40005, name = Bar, UserTable = Hero )  "
                          "[Doors.lua, Ln 1]",
                          "DebugPrintf 4 OnUsed{ Foo } [Doors.lua, Ln 1]"}));
    door.mScriptTable.Release();
}

TEST(ScriptTriggerNameTest, NamesFollowTheEnumerationAndNothingLiesOutside)
{
    EXPECT_STREQ(Script::GetTriggerName(Trigger::OnPreThingCreation), "OnPreThingCreation");
    EXPECT_STREQ(Script::GetTriggerName(Trigger::OnMenuCloseFinished), "OnMenuCloseFinished");
    // kTriggerCount is one past the last trigger and -1 lies before the first. Both must give an
    // empty string rather than null, which EXPECT_STREQ would not accept as equal.
    EXPECT_STREQ(Script::GetTriggerName(static_cast<Trigger>(kTriggerCount)), "");
    EXPECT_STREQ(Script::GetTriggerName(static_cast<Trigger>(-1)), "");
}

}  // namespace
}  // namespace vel
