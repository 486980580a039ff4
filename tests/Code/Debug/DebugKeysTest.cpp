/*
 * Drives the debug key system through simulated input frames and checks which registered actions
 * run. Tests put actions that record their names into static registries, then call Frame, which
 * sets the held keys and buttons and passes them to Debug::HandleInput. Results are read from
 * mFired, from HandleInput's return value and from statics such as the App's time scale and
 * sDebugToolsUsed. Since registries, options and input state outlive a test, the fixture resets
 * them around it. A press needs a frame in which the key was up, so many tests put an empty frame
 * between presses.
 */
#include "Code/Debug/DebugKeys.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Debug.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"

#include "Code/GUI/Input/InputFrames.h"
#include "ConfigOptionTestSupport.h"

#include <lua.h>

#include <gtest/gtest.h>
#include <imgui.h>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using namespace KeyboardButtonId;
using Source = DebugAction::Source;

// A power of two, so repeat timers count down without rounding and hit exactly zero; the frame
// numbers expected for editor repeats depend on that.
constexpr float kFrame = 0.125f;

class DebugKeysTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The registries are static, so anything registered earlier in the process would otherwise
        // take part in this test's input frames.
        ClearActions();
        ConfigOptions::DebugKeysEnabled = true;
        ProgressManager::sDebugToolsUsed = 0;
        // The App is made on first use; the start-up chooses the package folder before that.
        GameAssetManager::sPackagePath = kResourcePackages1080;
        App::Instance()->mTimeScale = 1.0f;
        Debug::sForceNormalTimeScale = true;
        Debug::sStepFrameHoldCount = 0;
    }

    void TearDown() override
    {
        // Recorded callbacks hold a pointer to this fixture, so they must leave the static
        // registries before the fixture is destroyed.
        ClearActions();
        LiveEditor::INITIALIZED = false;
        test::RestoreEveryOptionDefault();
        // A key left held here would already be down in the next test's first frame and would not
        // count as a press there.
        ClearPlatformInputState();
        // Members are destroyed after TearDown returns, so without this reset the world would
        // still exist when DestroyTestApp runs below.
        mWorld.reset();
        ScriptManager::LuaInterface.Close();
        ProgressManager::sDebugToolsUsed = 0;
        test::DestroyTestApp();
    }

    static void ClearActions()
    {
        for (DebugActionRegistry* registry :
             {&Debug::sKeyActions, &Debug::sMouseActions, &Debug::sEditorKeyActions, &Debug::sEditorMouseActions})
            registry->clear();
    }

    // A safe code action that records its name when it fires.
    DebugAction::Callback Record(const std::string& name)
    {
        // The name is copied into the callback, but mFired is reached through this, so the
        // callback may only run while the fixture is alive.
        return [this, name]() { mFired.push_back(name); };
    }

    // The last argument leaves the action without the debug-tools mark, so firing it keeps
    // sDebugToolsUsed at 0. A test that needs the mark, a script source or an option gate calls
    // Debug::RegisterDebugKey itself.
    void RegisterKey(DebugKeyModifier modifier, KeyCode key, const std::string& name)
    {
        Debug::RegisterDebugKey(modifier, key, Record(name), name, Source::Code, "", "", false);
    }

    // The lists give everything held in this frame, not just what changed. A key named in two
    // calls in a row is held, not pressed again, and one left out is released. The result is true
    // when debug input consumed the frame, which can happen without an action firing.
    bool Frame(std::initializer_list<KeyCode> keys, std::initializer_list<MouseButtonCode> buttons = {})
    {
        test::InputFrame(keys, buttons);
        return Debug::HandleInput(mInput, kFrame);
    }

    // Declared ahead of mInput so that it is constructed first and destroyed after it.
    test::InputSystemScope mInputSystem;
    // Handler 0 is the one whose debug keys act; DisabledDebugKeysTouchNothing shows that handler
    // 1 fires nothing.
    InputHandler mInput{0};
    std::vector<std::string> mFired;
    // Empty until a test creates it. It is never passed to HandleInput: constructing a World is
    // enough for the debug keys to find it.
    std::unique_ptr<World> mWorld;
};

TEST_F(DebugKeysTest, ModifierNames)
{
    const char* names[] = {"None", "Control",    "Shift",    "ControlShift",
                           "Alt",  "ControlAlt", "ShiftAlt", "ControlAltShift"};
    // The value is a set of three bits: Control 1, Shift 2 and Alt 4. For example 5 is 1 + 4, so
    // it must read ControlAlt. The value 8 is the first one beyond the three bits and gets the
    // fallback name.
    for (uint32_t value = 0; value < 8; ++value)
        EXPECT_STREQ(Debug::GetModifierName(static_cast<DebugKeyModifier>(value)), names[value]);
    EXPECT_STREQ(Debug::GetModifierName(static_cast<DebugKeyModifier>(8)), "UNKNOWN");
}

TEST_F(DebugKeysTest, OnlyTheExactModifierCombinationFires)
{
    RegisterKey(DebugKeyModifier::Control, KeyP, "Control P");
    LogCapture capture;

    // Shift is held on top of the registered Control, and an extra modifier blocks the action just
    // as a missing one does.
    EXPECT_FALSE(Frame({LeftControl, LeftShift, KeyP}));
    EXPECT_FALSE(Frame({}));
    EXPECT_FALSE(Frame({KeyP}));
    EXPECT_FALSE(Frame({RightControl, KeyP}));  // P was down already: not a press
    EXPECT_TRUE(mFired.empty());

    // Releases P while Control stays down, so the next frame is a real press. The right Control
    // key serves as well as the left.
    EXPECT_FALSE(Frame({RightControl}));
    EXPECT_TRUE(Frame({RightControl, KeyP}));
    EXPECT_EQ(mFired, std::vector<std::string>{"Control P"});
    EXPECT_TRUE(capture.Contains("Activated Debug Action: Control P"));
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 0);  // registered without the mark
}

// The overlay's scroll keys are the menus' arrow and page keys as well: with no display open they
// leave the key to the game, so a player walking a menu with Up sees no debug window, and the run is
// not marked as one that used debug tools.
TEST_F(DebugKeysTest, TheOverlaysScrollKeysActOnlyOnAnOpenDisplay)
{
    RegisterDebugOverlayKeys();
    sDebugMessageTimer = 0.0f;
    // Ten lines more than fit in the window give the scroll position room to move; with fewer it
    // would be held at 0 and Up would have no visible effect.
    for (int32_t i = 0; i < GetDebugOverlayMaxLines() + 10; ++i)
        DebugPrintf(kDebugPrintCategoryDefault, "line %d", i);
    // A running message timer makes the None display show the Default messages, which would count
    // as an open display, so it is stopped before the keys are tried.
    sDebugMessageTimer = 0.0f;
    LogCapture capture;

    ConfigOptions::DebugDisplay = DebugDisplayCategory::None;
    for (KeyCode key : {Up, PageUp, PageDown, Home, End})
    {
        EXPECT_FALSE(Frame({key})) << key;
        EXPECT_FALSE(Frame({}));
    }
    EXPECT_FALSE(capture.Contains("Activated Debug Action"));
    EXPECT_LE(sDebugMessageTimer, 0.0f);  // the passes only count it down
    EXPECT_EQ(GetShownDebugDisplayCategory(), static_cast<uint32_t>(DebugDisplayCategory::None));

    ConfigOptions::DebugDisplay = DebugDisplayCategory::Default;
    EXPECT_TRUE(Frame({Up}));
    EXPECT_TRUE(capture.Contains("Activated Debug Action: DebugOverlay ScrollUp"));
    EXPECT_EQ(sDebugOverlayScroll, 2);
    EXPECT_FALSE(Frame({}));
    EXPECT_TRUE(Frame({End}));
    EXPECT_EQ(sDebugOverlayScroll, 0);
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 0);

    // The printed lines and the timer are static and this fixture's TearDown does not reset them,
    // so they are cleared here.
    ClearDebugLines();
    sDebugMessageTimer = 0.0f;
}

TEST_F(DebugKeysTest, ExactlyOneActionFiresPerFrameAndGeneralActionsNeverRepeat)
{
    RegisterKey(DebugKeyModifier::None, KeyC, "C");
    RegisterKey(DebugKeyModifier::None, KeyP, "P");
    Debug::RegisterDebugMouseButton(DebugKeyModifier::None, 0, Record("Click"), "Click", "", Source::Code, false);
    // Set by hand because RegisterKey offers no repeat argument. The 20 held frames below last 2.5
    // seconds and still fire nothing, so the flag has no effect on general actions.
    Debug::sKeyActions[DebugKeyModifier::None].at(KeyC).mRepeat = 1;

    EXPECT_TRUE(Frame({KeyC, KeyP}, {0}));
    ASSERT_EQ(mFired.size(), 1u);
    // The order between C and P is left open; what matters is that a key, not the button, took the
    // frame.
    EXPECT_NE(mFired[0], "Click");  // keys come before mouse buttons

    mFired.clear();
    for (int frame = 0; frame < 20; ++frame)
        EXPECT_FALSE(Frame({KeyC, KeyP}));
    EXPECT_TRUE(mFired.empty());
}

TEST_F(DebugKeysTest, EditorActionsRepeatAfterTheDelayAndThenAtTheInterval)
{
    ConfigOptions::EditingMode = true;
    // The editor's input runs once editing has started on a map.
    LiveEditor::INITIALIZED = true;
    ConfigOptions::TextInputRepeatDelay = 0.25f;
    ConfigOptions::TextInputRepeatInterval = 0.125f;
    // The arguments after the registry are repeat, required option, blocking option, safe and
    // marks debug tools. This action repeats, is safe and carries no mark of its own.
    Debug::RegisterDebugKey(DebugKeyModifier::None, KeyC, Record("Editor C"), "Editor C", Source::Code,
                            Debug::sEditorKeyActions, true, "", "", true, false);

    std::vector<int> firingFrames;
    for (int frame = 0; frame < 8; ++frame)
    {
        const size_t before = mFired.size();
        // A frame in which the action fires must return true, while a frame that is merely held
        // may return either value.
        EXPECT_TRUE(Frame({KeyC}) || mFired.size() == before);
        // The timer starts at 0.25 on the press, then reads 0.125, 0 and -0.125, which fires at
        // frame 3. It restarts at 0.125, reads 0 at frame 4 and fires at frame 5. Zero itself does
        // not fire, so repeats come two frames apart.
        if (mFired.size() != before)
            firingFrames.push_back(frame);
    }
    // Pressed at 0; held 0.25 s until the timer drops below 0 at frame 3; then every 0.125 s.
    EXPECT_EQ(firingFrames, (std::vector<int>{0, 3, 5, 7}));
    // The action has no mark, so this comes from the editor taking the input. It stays 1 after
    // four firings: a flag, not a count.
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 1);  // input consumed by the editor
}

TEST_F(DebugKeysTest, ScriptActionsOnWasdAreReportedButFiled)
{
    test::AssertRecorder recorder;
    LogCapture capture;
    // The complaint is only a report: the action is still stored under Control and W. Actions with
    // source Code may use W and D without one, so the count stays at 1 below.
    Debug::RegisterDebugKey(DebugKeyModifier::Control, KeyW, Record("Script W"), "Script W", Source::Script, "", "",
                            false);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage,
              "Please don't bind a debug key to WASD, it's too easy to hit by accident!");
    EXPECT_TRUE(capture.Contains("Please don't bind a debug key to WASD"));
    EXPECT_EQ(Debug::sKeyActions[DebugKeyModifier::Control].count(KeyW), 1u);

    RegisterKey(DebugKeyModifier::None, KeyW, "Code W");
    RegisterKey(DebugKeyModifier::Alt, KeyD, "Code D");
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST_F(DebugKeysTest, ScriptKeysWaitForTheWorldButScriptButtonsDoNot)
{
    Debug::RegisterDebugKey(DebugKeyModifier::None, KeyP, Record("Script key"), "Script key", Source::Script, "", "",
                            false);
    Debug::RegisterDebugMouseButton(DebugKeyModifier::None, 1, Record("Script button"), "Script button", "",
                                    Source::Script, false);

    EXPECT_FALSE(Frame({KeyP}));
    mWorld = std::make_unique<World>();
    // The world now exists but its mFrameCount has not advanced, so the new press of P in the next
    // frame is still held back.
    EXPECT_FALSE(Frame({}));
    EXPECT_FALSE(Frame({KeyP}));
    EXPECT_TRUE(mFired.empty());

    // The same world, still without a frame, does not hold back the script's mouse button. This
    // frame also releases P, so it can be pressed again below.
    EXPECT_TRUE(Frame({}, {1}));
    EXPECT_EQ(mFired, std::vector<std::string>{"Script button"});

    mWorld->mFrameCount = 1;
    EXPECT_TRUE(Frame({KeyP}));
    EXPECT_EQ(mFired.back(), "Script key");
}

TEST_F(DebugKeysTest, RequiredAndBlockingOptionsGateActionsOfTheSameModifier)
{
    Debug::RegisterDebugKey(DebugKeyModifier::None, KeyC, Record("Needs editing"), "Needs editing", Source::Code,
                            "EditingMode", "", false);
    Debug::RegisterDebugKey(DebugKeyModifier::None, KeyP, Record("Needs nothing known"), "Needs nothing known",
                            Source::Code, "NoSuchOption", "", false);
    Debug::RegisterDebugKey(DebugKeyModifier::None, KeyZ, Record("Blocked by easy mode"), "Blocked by easy mode",
                            Source::Code, "", "EasyMode", false);
    Debug::RegisterDebugKey(DebugKeyModifier::None, KeyF, Record("Blocked by nothing known"),
                            "Blocked by nothing known", Source::Code, "", "NoSuchOption", false);

    ConfigOptions::EasyMode = true;
    // All four keys go down at once, so an action whose gate fails must be passed over without
    // ending the search. An unknown required option counts as off and blocks its action; an
    // unknown blocking option counts as off and lets its action run.
    EXPECT_TRUE(Frame({KeyC, KeyP, KeyZ, KeyF}));
    EXPECT_EQ(mFired, std::vector<std::string>{"Blocked by nothing known"});

    mFired.clear();
    EXPECT_FALSE(Frame({}));
    EXPECT_FALSE(Frame({KeyC, KeyP, KeyZ}));
    EXPECT_TRUE(mFired.empty());
}

TEST_F(DebugKeysTest, UnsafeActionsNeedTheUnsafeOption)
{
    // The last two arguments make the action unsafe and give it the debug-tools mark. The first
    // press is refused while the option is off, and the key must be released before a second press
    // can count.
    Debug::RegisterDebugKey(DebugKeyModifier::None, KeyP, Record("Unsafe"), "Unsafe", Source::Code, Debug::sKeyActions,
                            false, "", "", false, true);
    EXPECT_FALSE(Frame({KeyP}));
    ConfigOptions::UnsafeDebugKeysEnabled = true;
    EXPECT_FALSE(Frame({}));
    EXPECT_TRUE(Frame({KeyP}));
    EXPECT_EQ(mFired, std::vector<std::string>{"Unsafe"});
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 1);
}

TEST_F(DebugKeysTest, FiredActionsAreRecordedForScriptsKeysWithoutDots)
{
    ScriptManager::LuaInterface.Reset();
    mWorld = std::make_unique<World>();
    mWorld->mFrameCount = 1;
    // Key action names lose their dots when recorded, so this one becomes CameraZoomIn, while the
    // mouse action below is stored as Mouse.Pick unchanged.
    RegisterKey(DebugKeyModifier::None, KeyP, "Camera.Zoom.In");
    Debug::RegisterDebugMouseButton(DebugKeyModifier::None, 0, Record("Mouse.Pick"), "Mouse.Pick", "", Source::Code,
                                    false);

    EXPECT_TRUE(Frame({KeyP}));
    EXPECT_TRUE(Frame({}, {0}));

    lua_State* state = ScriptManager::LuaInterface.GetState();
    lua_getglobal(state, "DebugActionsUsed");
    ASSERT_TRUE(lua_istable(state, -1));
    lua_getfield(state, -1, "CameraZoomIn");
    EXPECT_TRUE(lua_toboolean(state, -1));
    // Each value read stays on the Lua stack, so the table moves from -1 to -2 and then -3. The
    // final lua_settop drops everything at once.
    lua_getfield(state, -2, "Mouse.Pick");
    EXPECT_TRUE(lua_toboolean(state, -1));
    lua_getfield(state, -3, "Camera.Zoom.In");
    EXPECT_TRUE(lua_isnil(state, -1));
    lua_settop(state, 0);
}

TEST_F(DebugKeysTest, ABoundKeyKeepsItsFirstAction)
{
    test::AssertRecorder recorder;
    RegisterKey(DebugKeyModifier::Shift, KeyP, "First");
    RegisterKey(DebugKeyModifier::Shift, KeyP, "Second");
    Debug::RegisterDebugMouseButton(DebugKeyModifier::None, 2, Record("First button"), "First button", "", Source::Code,
                                    false);
    Debug::RegisterDebugMouseButton(DebugKeyModifier::None, 2, Record("Second button"), "Second button", "",
                                    Source::Code, false);
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Debug Key Already Registered: Second");
    // This compares the source text of the failed condition, so renaming a variable in that check
    // breaks the test.
    EXPECT_EQ(recorder.Records()[0].mExpression, "itM->second.find( key ) == itM->second.end()");
    EXPECT_EQ(recorder.Records()[1].mMessage, "Debug Mouse Button Already Registered: Second button");

    EXPECT_TRUE(Frame({LeftShift, KeyP}));
    EXPECT_TRUE(Frame({}, {2}));
    EXPECT_EQ(mFired, (std::vector<std::string>{"First", "First button"}));
}

TEST_F(DebugKeysTest, UnregisteringReportsAnotherSourceAndRemovesAnyway)
{
    RegisterKey(DebugKeyModifier::None, KeyP, "Code P");
    test::AssertRecorder recorder;
    // Nothing is registered under Alt, and C is not bound under None: removing what does not exist
    // is silent in both cases, whatever the source.
    Debug::UnregisterDebugKey(DebugKeyModifier::Alt, KeyP, Source::Script);
    Debug::UnregisterDebugKey(DebugKeyModifier::None, KeyC, Source::Script);
    EXPECT_EQ(recorder.Count(), 0u);

    Debug::UnregisterDebugKey(DebugKeyModifier::None, KeyP, Source::Script);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "WARNING Un-registering debug key from different source");
    EXPECT_FALSE(Frame({KeyP}));
    EXPECT_TRUE(mFired.empty());
}

TEST_F(DebugKeysTest, ACallbackMayRemoveItsOwnAction)
{
    int calls = 0;
    Debug::RegisterDebugKey(
        DebugKeyModifier::None, KeyP,
        [&calls]() {
            // The callback erases its own registry entry while running, so HandleInput must call a
            // copy; a reference into the map would dangle. The mark is also read after the entry
            // is gone.
            ++calls;
            Debug::UnregisterDebugKey(DebugKeyModifier::None, KeyP, Source::Code);
            ClearActions();
        },
        "Self removing", Source::Code, "", "", true);
    EXPECT_TRUE(Frame({KeyP}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 1);  // the copy fired keeps its flags
    EXPECT_FALSE(Frame({}));
    EXPECT_FALSE(Frame({KeyP}));
    EXPECT_EQ(calls, 1);
}

TEST_F(DebugKeysTest, DisabledDebugKeysTouchNothing)
{
    RegisterKey(DebugKeyModifier::None, KeyP, "P");
    ConfigOptions::DebugKeysEnabled = false;
    App::Instance()->mTimeScale = 3.0f;
    EXPECT_FALSE(Frame({KeyP, OemTilde, OemCloseBrackets}));
    EXPECT_EQ(App::Instance()->mTimeScale, 3.0f);
    EXPECT_EQ(Debug::sStepFrameHoldCount, 0);

    ConfigOptions::DebugKeysEnabled = true;
    InputHandler otherPlayer(1);
    // Frame would use mInput, so the frames are set directly here. The empty one releases P,
    // making the next a true press that handler 1 must still ignore.
    test::InputFrame({});
    test::InputFrame({KeyP});
    EXPECT_FALSE(Debug::HandleInput(otherPlayer, kFrame));
    EXPECT_TRUE(mFired.empty());
}

TEST_F(DebugKeysTest, FastForwardFollowsTheTildeKey)
{
    ConfigOptions::FastForwardSpeed = 4.0f;
    EXPECT_FALSE(Frame({OemTilde}));
    EXPECT_EQ(App::Instance()->mTimeScale, 4.0f);

    Debug::sForceNormalTimeScale = false;
    // Letting go of tilde puts the scale back to 1 and raises the flag again. In the next case
    // tilde was already up in the previous frame, and a scale of 2 set elsewhere is left alone.
    EXPECT_FALSE(Frame({}));
    EXPECT_EQ(App::Instance()->mTimeScale, 1.0f);
    EXPECT_TRUE(Debug::sForceNormalTimeScale);

    Debug::sForceNormalTimeScale = false;
    App::Instance()->mTimeScale = 2.0f;
    EXPECT_FALSE(Frame({}));
    EXPECT_EQ(App::Instance()->mTimeScale, 2.0f);

    ConfigOptions::FastForward = true;
    EXPECT_FALSE(Frame({}));
    EXPECT_EQ(App::Instance()->mTimeScale, 4.0f);
}

TEST_F(DebugKeysTest, HoldingTheStepKeyStepsAPausedWorldAfterTheInterval)
{
    mWorld = std::make_unique<World>();
    mWorld->mIsPaused = true;
    ConfigOptions::StepFrameRepeatInterval = 2;
    // Two held frames bring the count to 2, which equals the interval and does not step yet. The
    // third frame goes past it, requests one world step and restarts the count at 0.
    Frame({OemCloseBrackets});
    Frame({OemCloseBrackets});
    EXPECT_FALSE(mWorld->mStepOneFrame);
    EXPECT_EQ(Debug::sStepFrameHoldCount, 2);
    Frame({OemCloseBrackets});
    EXPECT_TRUE(mWorld->mStepOneFrame);
    EXPECT_EQ(Debug::sStepFrameHoldCount, 0);
}

TEST_F(DebugKeysTest, KeysTypedIntoAnImGuiFieldReachNoDebugCommand)
{
    RegisterKey(DebugKeyModifier::None, KeyP, "P");
    test::ImGuiCapture gui;
    char text[16] = "";
    const auto field = [&text](bool focus) {
        ImGui::SetNextWindowSize(ImVec2(200.0f, 100.0f));
        ImGui::Begin("Field");
        if (focus)
            ImGui::SetKeyboardFocusHere();
        ImGui::InputText("name", text, sizeof(text));
        ImGui::End();
    };
    // Focus is requested once and takes effect in a later ImGui frame, and WantTextInput is
    // updated as a frame begins, so two more passes are needed before the flag can be relied on.
    gui.Frame([&] { field(true); });
    gui.Frame([&] { field(false); });
    gui.Frame([&] { field(false); });
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    EXPECT_TRUE(Frame({KeyP})) << "the debug GUI keeps the input";
    EXPECT_TRUE(mFired.empty());

    // No further ImGui frame runs, so the flag stays cleared. P was held during the swallowed
    // frame and has to be released before it can fire.
    ImGui::GetIO().WantTextInput = false;
    EXPECT_FALSE(Frame({}));
    EXPECT_TRUE(Frame({KeyP}));
    EXPECT_EQ(mFired, std::vector<std::string>{"P"});
}

TEST_F(DebugKeysTest, ShutdownEmptiesEveryRegistry)
{
    RegisterKey(DebugKeyModifier::None, KeyP, "P");
    Debug::RegisterDebugKey(DebugKeyModifier::None, KeyC, Record("Editor"), "Editor", Source::Code,
                            Debug::sEditorKeyActions, false, "", "", true, false);
    Debug::Shutdown();
    EXPECT_TRUE(Debug::sKeyActions.empty());
    EXPECT_TRUE(Debug::sEditorKeyActions.empty());
    EXPECT_FALSE(Frame({KeyP}));
    EXPECT_TRUE(mFired.empty());
}

}  // namespace
}  // namespace vel
