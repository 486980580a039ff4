/*
 * Checks the debug commands: how they are filed under keys and mouse buttons, which options gate
 * them, and what they change and print. A test either feeds input frames to Debug::HandleInput,
 * which applies the gates, or calls DebugFunctions directly or by name, which skips them.
 * Registries, options, camera and app are shared static state, so the fixture sets up a known
 * start and clears up afterwards, while a recorder collects the printed lines.
 */
#include "Code/Debug/DebugFunctions.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/Camera.h"
#include "Support/AssertRecorder.h"

#include "Code/GUI/Input/InputFrames.h"
#include "ConfigOptionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{
using namespace KeyboardButtonId;

constexpr float kCommandFrameSeconds = 0.125f;

class DebugFunctionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the registration: an action already filed is kept and reported as a
        // duplicate, so leftovers of another test would stay in place.
        ClearActions();
        DebugFunctions::RegisterKeys();
        GameAssetManager::sPackagePath = kResourcePackages1080;
        App::Instance()->mTimeScale = 1.0f;
        // Set to true so that a test can see the first time scale step turn it off.
        Debug::sForceNormalTimeScale = true;
        ProgressManager::sDebugToolsUsed = 0;
        sDebugPrintRecorder = [this](const std::string& print) { mPrints.push_back(print); };
    }

    void TearDown() override
    {
        // The recorder captures this fixture, so it goes first, before the clean-up below can
        // print into it.
        sDebugPrintRecorder = nullptr;
        ClearActions();
        ScriptManager::sLoadInProgress = 0;
        Camera::Instance().ResetDebugZoom();
        test::RestoreEveryOptionDefault();
        ProgressManager::sDebugToolsUsed = 0;
        test::DestroyTestApp();
    }

    static void ClearActions()
    {
        for (DebugActionRegistry* registry :
             {&Debug::sKeyActions, &Debug::sMouseActions, &Debug::sEditorKeyActions, &Debug::sEditorMouseActions})
            registry->clear();
    }

    // Adds up the actions over all modifiers. Empty maps add nothing, so looking up a modifier
    // with operator[] does not change the count.
    static size_t CountActions()
    {
        size_t count = 0;
        for (const DebugActionRegistry* registry : {&Debug::sKeyActions, &Debug::sMouseActions})
        {
            for (const auto& [modifier, actions] : *registry)
                count += actions.size();
        }
        return count;
    }

    // Runs one frame with exactly these keys held and returns whether a debug action was handled.
    // Keys not listed count as released, which lets the next frame press them anew.
    bool Frame(std::initializer_list<KeyCode> keys)
    {
        test::InputFrame(keys, {});
        return Debug::HandleInput(mInput, kCommandFrameSeconds);
    }

    // The form in which the recorder receives a line, so expected texts can be written without the
    // prefix.
    std::string Print(const std::string& text) const { return "DebugPrintf 2 " + text; }

    // Declared before the handler, so it is built first and destroyed last.
    test::InputSystemScope mInputSystem;
    InputHandler mInput{0};
    std::vector<std::string> mPrints;
};

struct CommandBinding
{
    bool mMouse;
    DebugKeyModifier mModifier;
    int32_t mCode;
    const char* mName;
    bool mSafe;
    const char* mRequiredOption;
    bool mMarksDebugToolsUsed;
};

TEST_F(DebugFunctionsTest, TheCommandTableIsFiledOnceWithItsGates)
{
    using M = DebugKeyModifier;
    // A sample of the 37 commands, chosen to cover keys and mouse buttons, several modifiers and
    // each kind of gate. LoadLastManualLoad is the one entry here that does not mark the debug
    // tools as used.
    const CommandBinding bindings[] = {
        {false, M::None, KeyP, "TogglePause", true, "", true},
        {false, M::Control, KeyA, "ToggleMasterVolume", false, "", true},
        {false, M::ControlShift, KeyA, "ToggleMusicVolume", false, "", true},
        {false, M::None, F5, "ToggleEditingMode", false, "", true},
        {false, M::Control, Insert, "LoadLastManualLoad", true, "", false},
        {false, M::ControlAlt, 109, "DoStackOverflow", false, "", true},
        {false, M::Alt, KeyS, "ToogleDrawSortingIssues", false, "", true},
        {true, M::None, 6, "ZoomCameraIn", false, "DebugCameraZoom", true},
        {true, M::Shift, 5, "ZoomCameraOutFine", false, "DebugCameraZoom", true},
        {true, M::ControlAltShift, 6, "TimeScaleDown", true, "", true},
        {true, M::ControlAltShift, 2, "ResetTimeScale", true, "", true},
    };
    for (const CommandBinding& binding : bindings)
    {
        DebugActionRegistry& registry = binding.mMouse ? Debug::sMouseActions : Debug::sKeyActions;
        const DebugActionMap& actions = registry[binding.mModifier];
        const auto found = actions.find(binding.mCode);
        // An assertion rather than an expectation, because the iterator is dereferenced next.
        ASSERT_NE(found, actions.end()) << binding.mName;
        const DebugAction& action = found->second;
        EXPECT_EQ(action.mName, binding.mName);
        EXPECT_EQ(action.mSafe, binding.mSafe ? 1 : 0) << binding.mName;
        EXPECT_EQ(action.mRequiredOption, binding.mRequiredOption) << binding.mName;
        EXPECT_EQ(action.mMarksDebugToolsUsed, binding.mMarksDebugToolsUsed ? 1 : 0) << binding.mName;
        EXPECT_EQ(action.mRepeat, 0) << binding.mName;
        EXPECT_EQ(action.mFrom, DebugAction::Source::Code) << binding.mName;
        EXPECT_TRUE(action.mBlockingOption.empty()) << binding.mName;
    }
    EXPECT_EQ(CountActions(), 37u);

    // Filing the table again (as "RegisterKeys" by name does) keeps the first actions.
    test::AssertRecorder asserts;
    EXPECT_TRUE(DebugFunctions::CallByName("RegisterKeys"));
    EXPECT_TRUE(asserts.Saw("Debug Key Already Registered: TogglePause"));
    EXPECT_TRUE(asserts.Saw("Debug Mouse Button Already Registered: TimeScaleUp"));
    EXPECT_EQ(CountActions(), 37u);
}

TEST_F(DebugFunctionsTest, UnsafeCommandsNeedTheirOptionAndModifiersMatchExactly)
{
    ConfigOptions::DebugKeysEnabled = true;
    ConfigOptions::MasterVolume = 1.0f;
    ConfigOptions::MusicVolume = 1.0f;

    // Control goes down one frame ahead of the letter, so that the next frame has A as its newly
    // pressed key. That frame still does nothing, because ToggleMasterVolume is not marked mSafe
    // and the unsafe option is off.
    EXPECT_FALSE(Frame({LeftControl}));
    EXPECT_FALSE(Frame({LeftControl, KeyA}));
    EXPECT_EQ(ConfigOptions::MasterVolume, 1.0f);

    ConfigOptions::UnsafeDebugKeysEnabled = true;
    EXPECT_FALSE(Frame({LeftControl, LeftShift}));
    EXPECT_TRUE(Frame({LeftControl, LeftShift, KeyA}));
    // Control+A is bound as well, and an unchanged master volume shows that the extra Shift keeps
    // it from firing.
    EXPECT_EQ(ConfigOptions::MasterVolume, 1.0f);
    EXPECT_EQ(ConfigOptions::MusicVolume, 0.0f);
    EXPECT_EQ(mPrints, (std::vector<std::string>{Print("Activated Debug Action: ToggleMusicVolume"),
                                                 Print("ConfigOptions.MusicVolume = 0.000000")}));
    EXPECT_NE(ProgressManager::sDebugToolsUsed, 0);

    // Shift and A are let go here, so the next frame presses A afresh with Control alone.
    EXPECT_FALSE(Frame({LeftControl}));
    EXPECT_TRUE(Frame({LeftControl, KeyA}));
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.0f);
}

TEST_F(DebugFunctionsTest, TheTimeScaleStepsWithoutBoundsAndPrintsFinerBelowOneFifth)
{
    // Each step divides by 1.15. Ten steps give 0.247, printed as 0.25; eleven give 0.215, printed
    // as 0.21; the twelfth gives 0.1869, below 0.2, and is printed with four decimals.
    for (int i = 0; i < 12; ++i)
        DebugFunctions::TimeScaleDown();
    ASSERT_EQ(mPrints.size(), 12u);
    EXPECT_EQ(mPrints[0], Print("TimeScale = 0.87"));
    EXPECT_EQ(mPrints[9], Print("TimeScale = 0.25"));
    EXPECT_EQ(mPrints[10], Print("TimeScale = 0.21"));
    EXPECT_EQ(mPrints[11], Print("TimeScale = 0.1869"));
    EXPECT_FALSE(Debug::sForceNormalTimeScale);

    mPrints.clear();
    DebugFunctions::ResetTimeScale();
    EXPECT_EQ(App::Instance()->mTimeScale, 1.0f);
    EXPECT_TRUE(Debug::sForceNormalTimeScale);
    EXPECT_TRUE(mPrints.empty());
    DebugFunctions::TimeScaleUp();
    EXPECT_EQ(mPrints, std::vector<std::string>{Print("TimeScale = 1.15")});
}

TEST_F(DebugFunctionsTest, CallByNameRunsOnlyItsOwnExactNames)
{
    struct Case
    {
        const char* mName;
        bool mRuns;
    };
    // The names differ in case, in a trailing space, or belong to a command that has a key but
    // can't be called by name, such as TogglePause.
    const Case cases[] = {{"ToggleExtents", true}, {"doCrash", false}, {"Copy", false},
                          {"TogglePause", false},  {"", false},        {"ToggleExtents ", false}};
    for (const Case& c : cases)
    {
        mPrints.clear();
        // Reset in each round, so that a command that runs shows up as true and one that does not
        // leaves false.
        ConfigOptions::DrawExtents = false;
        EXPECT_EQ(DebugFunctions::CallByName(c.mName), c.mRuns) << c.mName;
        EXPECT_EQ(ConfigOptions::DrawExtents, c.mRuns) << c.mName;
        EXPECT_EQ(mPrints.size(), c.mRuns ? 1u : 0u) << c.mName;
    }
    EXPECT_FALSE(DebugFunctions::CallByName(nullptr));
    // No gate: the commands run by name with the debug keys off.
    EXPECT_FALSE(ConfigOptions::DebugKeysEnabled);
    mPrints.clear();
    EXPECT_TRUE(DebugFunctions::CallByName("ToggleExtents"));
    EXPECT_EQ(mPrints, std::vector<std::string>{Print("ConfigOptions::DrawExtents = true")});
    // Running a command by name leaves the mark alone; the same mark was set when a command ran
    // through its key.
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 0);

    // While a map loads the extents stay as they are.
    mPrints.clear();
    ScriptManager::sLoadInProgress = 1;
    DebugFunctions::ToggleExtents();
    EXPECT_TRUE(ConfigOptions::DrawExtents);
    EXPECT_EQ(mPrints, std::vector<std::string>{Print("Can't ToggleExtents during map load. Try again later.")});
}

TEST_F(DebugFunctionsTest, TheDebugZoomStaysWithinItsRange)
{
    struct Case
    {
        float mStart;
        float mFactor;
        float mZoom;
    };
    // A step multiplies or divides by 1.1. From 98 that would be 107.8, held at 99; from 0.0105 it
    // would be about 0.0095, held at 0.01; from 1 it is 0.909 and no limit applies.
    const Case cases[] = {{98.0f, DebugFunctions::kZoomStep, 99.0f},
                          {0.0105f, 1.0f / DebugFunctions::kZoomStep, 0.01f},
                          {1.0f, 1.0f / DebugFunctions::kZoomStep, 0.90909088f}};
    Camera& camera = Camera::Instance();
    for (const Case& c : cases)
    {
        camera.SetDebugZoom(c.mStart);
        camera.MultiplyDebugZoom(c.mFactor);
        EXPECT_FLOAT_EQ(camera.mDebugZoom, c.mZoom) << c.mStart;
    }
    char expected[64];
    // The printed number is the base zoom times the debug zoom, not the debug zoom alone.
    snprintf(expected, sizeof(expected), "Camera Zoom: %.2f", static_cast<double>(camera.mBaseZoom * 0.90909088f));
    EXPECT_EQ(mPrints.back(), Print(expected));

    // Before the world has run a frame the zoom commands do nothing.
    mPrints.clear();
    camera.ResetDebugZoom();
    // One step out and one step in could cancel out and leave 1, so the empty print list is what
    // shows that neither ran.
    DebugFunctions::ZoomCameraOut();
    DebugFunctions::ZoomCameraIn();
    EXPECT_EQ(camera.mDebugZoom, 1.0f);
    EXPECT_TRUE(mPrints.empty());
}

TEST_F(DebugFunctionsTest, DamageModesNeedAPlayerUnitAndTheSortDebuggerFlagFlips)
{
    // There is no player unit in this test, so both modes must leave the multiplier at 1 and print
    // nothing.
    ConfigOptions::DamageMultiplier = 1.0f;
    DebugFunctions::ToggleWeakMode();
    DebugFunctions::ToggleStrongMode();
    EXPECT_EQ(ConfigOptions::DamageMultiplier, 1.0f);
    EXPECT_TRUE(mPrints.empty());

    // The starting state is read, not assumed, and the second toggle brings it back, since the
    // fixture does not reset this flag.
    const bool open = DebugFunctions::IsDrawSortingIssuesOpen();
    EXPECT_EQ(DebugFunctions::ToggleDrawSortingIssues(), !open);
    EXPECT_EQ(DebugFunctions::IsDrawSortingIssuesOpen(), !open);
    DebugFunctions::ToggleDrawSortingIssues();
    EXPECT_EQ(DebugFunctions::IsDrawSortingIssuesOpen(), open);
}

}  // namespace
}  // namespace vel
