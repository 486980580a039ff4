/*
 * Checks how a script's OnKeyPressed entry becomes a debug key. Its text is split into a modifier
 * and a key name, which two lookup functions turn into codes; the handler is then filed in the
 * static map Debug::sKeyActions, first by modifier and then by key. Presses reach the filed
 * callback through Debug::HandleModifierKeys, and the callback runs the Lua function. The
 * remaining tests cover removal: hot reload, unregistering, and a key whose handler is gone.
 */
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Script/Script.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// The Lua side of these tests: dispatch passes the call straight through to the handler, keyRuns
// collects the names of the handlers that ran, and SetCurrentLine sets fixed values.
constexpr const char* kDebugKeyRoomLogic = R"(
keyRuns = {}
function dispatch( handler, args ) return handler( args ) end
function SetCurrentLine() _currentLine = 1; _currentStackLevel = 1; _currentFileName = "Scripts/Room.lua" end
)";

class ScriptDebugKeyTest : public testing::Test
{
protected:
    // The developer commands are filed at start-up (F6 among them); the scripts here bind keys on
    // an empty registry.
    void SetUp() override { Debug::sKeyActions.clear(); }
    // One test sets HasCrashed by hand, and the flag is static, so it must not reach the next
    // test.
    void TearDown() override { ScriptManager::HasCrashed = false; }

    // Uses find at both levels, since operator[] would add empty entries to the registry under
    // test. The pointer is valid as long as its entry stays in the map.
    static const DebugAction* ActionAt(DebugKeyModifier modifier, KeyCode key)
    {
        const auto actions = Debug::sKeyActions.find(modifier);
        if (actions == Debug::sKeyActions.end())
            return nullptr;
        const auto action = actions->second.find(key);
        return action != actions->second.end() ? &action->second : nullptr;
    }

    static size_t ScriptActionCount()
    {
        size_t count = 0;
        for (const auto& [modifier, actions] : Debug::sKeyActions)
        {
            for (const auto& [key, action] : actions)
                count += action.mFrom == DebugAction::Source::Script ? 1 : 0;
        }
        return count;
    }

    test::ScriptTestHost mHost{kDebugKeyRoomLogic};
};

TEST(ScriptKeyNameTest, NamesGiveTheKeyboardsCodesIgnoringCase)
{
    struct Case
    {
        const char* name;
        KeyCode key;
    };
    const Case cases[] = {
        {"Escape", 0},     {"f1", 1},         {"F19", 19},      {"Space", 32},         {"OemPipe", 92},
        {"OemComma", 44},  {"d0", 48},        {"OemPlus", 158}, {"a", 65},             {"Z", 90},
        {"Left", 97},      {"NumLock", 107},  {"Divide", 109},  {"NumPad9", 123},      {"Back", 125},
        {"RightShift", 137}, {"OemOpenBrackets", 171}, {"OemQuotes", 39}, {"OemSemicolon", 176},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetKeyboardButtonByName(HashGuid(c.name)), c.key) << c.name;

    test::AssertRecorder asserts;
    // Failure needs -1, because 0 is a real code: Escape.
    EXPECT_EQ(GetKeyboardButtonByName(HashGuid("Pause")), -1);
    EXPECT_TRUE(asserts.Saw("Couldn't gainput Key For Pause"));
}

TEST(ScriptKeyNameTest, ModifierNamesGiveTheirBitsIgnoringCase)
{
    EXPECT_EQ(GetKeyModifierByName(HashGuid("none")), DebugKeyModifier::None);
    EXPECT_EQ(GetKeyModifierByName(HashGuid("CONTROL")), DebugKeyModifier::Control);
    EXPECT_EQ(GetKeyModifierByName(HashGuid("ShiftAlt")), DebugKeyModifier::ShiftAlt);
    EXPECT_EQ(GetKeyModifierByName(HashGuid("controlaltshift")), DebugKeyModifier::ControlAltShift);
    test::AssertRecorder asserts;
    // The fallback equals the result for a real 'none', so the assert is what tells a bad name
    // from a good one.
    EXPECT_EQ(GetKeyModifierByName(HashGuid("Hyper")), DebugKeyModifier::None);
    EXPECT_TRUE(asserts.Saw("Couldn't Key Modifier For Hyper"));
}

TEST_F(ScriptDebugKeyTest, AKeyHandlerFilesAScriptActionUnderItsModifierAndKey)
{
    // Three ways to write the keys: a third word is ignored, case does not matter, and the lone
    // 'K' has no modifier word, so it files no key although its handler is still registered. That
    // gives 2 keys but 3 trigger scripts.
    ASSERT_TRUE(mHost.Run("OnKeyPressed{ 'control k extra', NAME = 'Kill', safe = true, "
                          "function() keyRuns[#keyRuns + 1] = 'Kill' end } "
                          "OnKeyPressed{ 'Shift J', NAME = 'Jump', function() end } "
                          "OnKeyPressed{ 'K', NAME = 'Lonely', function() end }"));
    const DebugAction* kill = ActionAt(DebugKeyModifier::Control, KeyboardButtonId::KeyK);
    ASSERT_NE(kill, nullptr);
    EXPECT_EQ(kill->mName, "Kill");
    EXPECT_EQ(kill->mFrom, DebugAction::Source::Script);
    EXPECT_EQ(kill->mSafe, 1);
    EXPECT_EQ(kill->mRepeat, 0);
    EXPECT_EQ(kill->mMarksDebugToolsUsed, 1);
    const DebugAction* jump = ActionAt(DebugKeyModifier::Shift, KeyboardButtonId::KeyJ);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->mSafe, 0) << "an unsafe key runs only while UnsafeDebugKeysEnabled is on";
    EXPECT_EQ(ScriptActionCount(), 2u) << "a single name files no key";
    EXPECT_EQ(ScriptManager::sTriggerScripts[static_cast<size_t>(Trigger::OnKeyPressed)].size(), 3u);

    ScriptManager::HasCrashed = true;
    kill->mCallback();
    EXPECT_EQ(mHost.Text("keyRuns[1]"), "Kill") << "a debug key still runs after a crash";
}

TEST_F(ScriptDebugKeyTest, PressingTheKeysRunsSafeKeysAlwaysAndUnsafeOnesOnlyWhenAllowed)
{
    test::InputSystemScope inputSystem;
    InputHandler input(0);
    ConfigOptions::DebugKeysEnabled = true;
    mHost.GetWorld().mFrameCount = 1;
    ASSERT_TRUE(mHost.Run("OnKeyPressed{ 'None F7', NAME = 'Safe', safe = true, "
                          "function() keyRuns[#keyRuns + 1] = 'Safe' end } "
                          "OnKeyPressed{ 'None F8', NAME = 'Unsafe', function() keyRuns[#keyRuns + 1] = 'Unsafe' end }"));
    // A frame with the key down is handled, then an empty frame releases it, so that the second F8
    // press counts as a new one.
    const auto press = [&input](KeyCode key) {
        test::InputFrame({key});
        Debug::HandleModifierKeys(DebugKeyModifier::None, input, 0.125f, Debug::sKeyActions, Debug::sMouseActions,
                                  false);
        test::InputFrame({});
    };
    press(KeyboardButtonId::F7);
    press(KeyboardButtonId::F8);
    EXPECT_EQ(mHost.Text("table.concat( keyRuns, ' ' )"), "Safe");
    ConfigOptions::UnsafeDebugKeysEnabled = true;
    // The first F8 press ran nothing and is not caught up later: one more press adds exactly one
    // 'Unsafe'.
    press(KeyboardButtonId::F8);
    EXPECT_EQ(mHost.Text("table.concat( keyRuns, ' ' )"), "Safe Unsafe");
    // The options are global, so both changed flags go back to their defaults for the tests that
    // follow.
    test::RestoreEveryOptionDefault();
    ClearPlatformInputState();
}

TEST_F(ScriptDebugKeyTest, AKeyWithoutANameIsReportedAndFiledAllTheSame)
{
    test::AssertRecorder asserts;
    ASSERT_TRUE(mHost.Run("OnKeyPressed{ 'Alt F3', function() end }"));
    EXPECT_TRUE(asserts.Saw("Debug key missing a name: Alt F3"));
    ASSERT_NE(ActionAt(DebugKeyModifier::Alt, KeyboardButtonId::F3), nullptr);
    EXPECT_EQ(ActionAt(DebugKeyModifier::Alt, KeyboardButtonId::F3)->mName, "");
}

TEST_F(ScriptDebugKeyTest, AHotReloadTakesTheFilesKeysAwayBeforeTheFileRunsAgain)
{
    // Both files ask for Control F2. The first to load keeps it, and the second is refused with an
    // assert while its other key, F4, is still filed.
    mHost.WriteScript("Keys.lua", "OnKeyPressed{ 'Control F2', NAME = 'Two', function() end }\n");
    mHost.WriteScript("Other.lua", "OnKeyPressed{ 'Control F2', NAME = 'Taken', function() end }\n"
                                   "OnKeyPressed{ 'None F4', NAME = 'Four', function() end }\n");
    ASSERT_TRUE(ScriptManager::LoadScriptFile("Keys.lua"));
    {
        test::AssertRecorder asserts;
        ASSERT_TRUE(ScriptManager::LoadScriptFile("Other.lua"));
        EXPECT_TRUE(asserts.Saw("Debug Key Already Registered: Taken"));
    }
    {
        test::AssertRecorder asserts;
        // If the old entry were still present, registering Two again would raise the 'Already
        // Registered' assert; a count of 0 shows that removal comes first.
        ScriptManager::HotReloadScript("Keys.lua");
        EXPECT_EQ(asserts.Count(), 0u) << "the file's own key was gone before it registered again";
    }
    ASSERT_NE(ActionAt(DebugKeyModifier::Control, KeyboardButtonId::F2), nullptr);
    EXPECT_EQ(ActionAt(DebugKeyModifier::Control, KeyboardButtonId::F2)->mName, "Two");

    // The handler whose key was refused holds no key: reloading its file leaves the other's key.
    {
        // Taken asks for the occupied key again on this reload, so the recorder is there to take
        // the assert; its content is not checked.
        test::AssertRecorder asserts;
        ScriptManager::HotReloadScript("Other.lua");
    }
    ASSERT_NE(ActionAt(DebugKeyModifier::Control, KeyboardButtonId::F2), nullptr);
    EXPECT_EQ(ActionAt(DebugKeyModifier::Control, KeyboardButtonId::F2)->mName, "Two");
    EXPECT_EQ(ScriptActionCount(), 2u);

    ScriptManager::UnregisterDebugKeys();
    EXPECT_EQ(ScriptActionCount(), 0u);
}

TEST_F(ScriptDebugKeyTest, AKeyOutlivingItsHandlerRunsNothing)
{
    ASSERT_TRUE(mHost.Run("OnKeyPressed{ 'None F6', NAME = 'Six', function() keyRuns[#keyRuns + 1] = 'Six' end }"));
    // The callback is copied out of the map, then the handler list is emptied by hand, which
    // leaves a callback whose script no longer exists.
    const DebugAction::Callback callback = ActionAt(DebugKeyModifier::None, KeyboardButtonId::F6)->mCallback;
    ScriptManager::sTriggerScripts[static_cast<size_t>(Trigger::OnKeyPressed)].clear();
    callback();
    EXPECT_EQ(mHost.Text("#keyRuns"), "0");
    // The handler list was cleared without unregistering, so the key has to be removed here too.
    Debug::sKeyActions.clear();
}

}  // namespace
}  // namespace vel
