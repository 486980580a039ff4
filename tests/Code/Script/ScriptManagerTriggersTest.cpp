/*
 * Exercises the lists of Lua handlers that ScriptManager keeps per trigger: the order of a walk,
 * handlers added or failing during one, hot reload, and waking scripts when a voice line ends. Lua
 * chunks register handlers with calls such as OnUsed{ ... }, the C++ side raises the trigger, and
 * the handlers append words to the Lua table runs, which Runs() joins for comparison. The
 * manager's lists and counters are static, so a test's changes to them can reach beyond it.
 */
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Script/Script.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"

#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// dispatch adds no error handling, so a handler's error passes straight through to the caller.
// notifyExistingWaiters records just the name it is given.
constexpr const char* kTriggerListRoomLogic = R"(
runs = {}
woken = {}
function dispatch( handler, args ) return handler( args ) end
function notifyExistingWaiters( name, all ) woken[#woken + 1] = name end
function SetCurrentLine() _currentLine = 1; _currentStackLevel = 1; _currentFileName = "Scripts/Room.lua" end
function note( text ) return function() runs[#runs + 1] = text end end
)";

class TriggerListTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Static state outlives the fixture: a load count left at 1 would keep later voice lines
        // from waking anything.
        ScriptManager::sLoadInProgress = 0;
        AudioManager::mFinishedCallbacks.Release();
    }

    std::string Runs() const { return mHost.Text("table.concat( runs, ' ' )"); }

    test::ScriptTestHost mHost{kTriggerListRoomLogic};
};

TEST_F(TriggerListTest, HandlersRunInRegistrationOrderAndTwiceWhenRegisteredTwice)
{
    // Both outer registrations share one closure, so dropping duplicates would give "twice other".
    ASSERT_TRUE(mHost.Run("local twice = note( 'twice' ) OnUsed{ twice } OnUsed{ note( 'other' ) } OnUsed{ twice }"));
    ScriptManager::OnUsed(nullptr, nullptr, false);
    EXPECT_EQ(Runs(), "twice other twice");
}

TEST_F(TriggerListTest, AWalkVisitsOnlyTheHandlersPresentWhenItBegan)
{
    // The second walk starts with two handlers: 'first' runs and registers a third, which has to
    // wait, then 'added' runs.
    ASSERT_TRUE(mHost.Run("OnUsed{ function() runs[#runs + 1] = 'first' OnUsed{ note( 'added' ) } end }"));
    ScriptManager::OnUsed(nullptr, nullptr, false);
    EXPECT_EQ(Runs(), "first");
    ScriptManager::OnUsed(nullptr, nullptr, false);
    EXPECT_EQ(Runs(), "first first added");
}

TEST_F(TriggerListTest, ATriggerWithoutHandlersBuildsNoTableAndCallsNoLua)
{
    ScriptManager::OnUsed(nullptr, nullptr, true);
    ScriptManager::OnAnyLoad("Crypt");
    EXPECT_EQ(mHost.Text("global_triggerArgs"), "nil");
}

TEST_F(TriggerListTest, OnAnyLoadStopsAtTheFirstFailingHandler)
{
    ASSERT_TRUE(mHost.Run("OnAnyLoad{ note( 'one' ) } OnAnyLoad{ function() error( 'broken' ) end } "
                          "OnAnyLoad{ note( 'three' ) } OnUsed{ function() error( 'broken' ) end } "
                          "OnUsed{ note( 'used' ) }"));
    test::AssertRecorder asserts;
    EXPECT_FALSE(ScriptManager::OnAnyLoad("Crypt"));
    EXPECT_EQ(Runs(), "one");
    ScriptManager::OnUsed(nullptr, nullptr, false);
    EXPECT_EQ(Runs(), "one used") << "other walks go on past a failing handler";
    ASSERT_TRUE(mHost.Run("runs = {}"));
    // Index 1 is the failing handler; with it gone the walk reaches 'three' and reports success.
    ScriptManager::sTriggerScripts[static_cast<size_t>(Trigger::OnAnyLoad)].erase(
        ScriptManager::sTriggerScripts[static_cast<size_t>(Trigger::OnAnyLoad)].begin() + 1);
    EXPECT_TRUE(ScriptManager::OnAnyLoad("Crypt"));
    EXPECT_EQ(Runs(), "one three");
}

TEST_F(TriggerListTest, AHotReloadReplacesOnlyThatFilesHandlersKeepingTheOthersInOrder)
{
    mHost.WriteScript("Doors.lua", "OnUsed{ note( 'door' ) }\nOnMouseOff{ note( 'doorOff' ) }\n");
    mHost.WriteScript("Chests.lua", "OnUsed{ note( 'chest' ) }\n");
    ASSERT_TRUE(ScriptManager::LoadScriptFile("Doors.lua"));
    ASSERT_TRUE(ScriptManager::LoadScriptFile("Chests.lua"));
    ASSERT_TRUE(mHost.Run("OnUsed{ note( 'console' ) }"));
    // The new text has no OnMouseOff, so the old 'doorOff' handler must vanish too. 'newDoor'
    // registers afresh and therefore lands behind 'chest' and 'console', leaving three scripts.
    mHost.WriteScript("Doors.lua", "OnUsed{ note( 'newDoor' ) }\n");
    ScriptManager::HotReloadScript("Doors.lua");
    ScriptManager::OnUsed(nullptr, nullptr, false);
    Thing& thing = mHost.AddThing(3, {"Things"});
    ScriptManager::OnMouseOff(&thing);
    EXPECT_EQ(Runs(), "chest console newDoor");
    EXPECT_EQ(ScriptManager::GetAllScripts().size(), 3u);
    EXPECT_TRUE(ScriptManager::sPendingRemovals.empty());
}

TEST_F(TriggerListTest, AFinishedVoiceLineWakesTheScriptsWaitingOnItsCueOutsideLoads)
{
    const SoundCue line(nullptr, HashGuid("/VO/Hero_0042"));
    AudioManager::mFinishedCallbacks.Reserve();
    AudioManager::mFinishedCallbacks.Push(line, {[](const SoundCue& cue) { ScriptManager::NotifyExistingWaiters(cue); }});
    AudioManager::RunCallbacks();
    EXPECT_EQ(mHost.Text("woken[1]"), "/VO/Hero_0042");

    // The count of woken names stays at the 1 from the first half.
    ScriptManager::sLoadInProgress = 1;
    ScriptManager::NotifyExistingWaiters(line);
    EXPECT_EQ(mHost.Text("#woken"), "1") << "nothing wakes while a load runs";
}

}  // namespace
}  // namespace vel
