/*
 * Feeds key and stick input to InputHandler and checks the state word it keeps per control, along
 * with what is built on those words: movement, navigation, screenshot and report requests, cursors
 * and the players' input pass. A step first rolls the platform input forward and then calls
 * Update, which turns the bindings into mControlStates; the queries read the result. The words are
 * indexed by a registered control's mIndex, so the Controls registry must be filled before a
 * handler updates.
 */
#include "Code/GUI/Input/InputHandler.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/PlayerManager.h"
#include "Platform/Os/FileSystem.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
using namespace KeyboardButtonId;

class InputHandlerTest : public testing::Test
{
protected:
    void SetUp() override { Controls::Initialize(); }
    // The app and the players go while the controls still exist. The input system goes last,
    // because mInputSystem is a member and is destroyed after TearDown, so ClearPlatformInputState
    // still has a system to work on.
    void TearDown() override
    {
        test::DestroyTestApp();
        PlayerManager::Instance().ShutDown();
        Controls::Shutdown();
        ClearPlatformInputState();
        test::RestoreEveryOptionDefault();
    }

    // Hands out the registered control itself, so a change such as clearing mEnabled affects what
    // the handler reads.
    static Control* Named(const char* name) { return Controls::GetControl(HashGuid(name)); }

    // One fixed update with exactly these keys down, then the handler's update.
    static void Frame(InputHandler& input, std::initializer_list<KeyCode> keys)
    {
        // Must come before Update, or the handler would read the previous frame's keys.
        test::InputFrame(keys);
        input.Update(0.0f);
    }

    test::InputSystemScope mInputSystem;
};

TEST_F(InputHandlerTest, AWordIsTheOrOverEveryBinding)
{
    InputHandler input(0);
    const Control* rush = Named("Rush");  // Space and LeftShift
    Frame(input, {Space, LeftShift});
    EXPECT_EQ(input.mControlStates[rush->mIndex], InputHandler::kControlDown | InputHandler::kControlPressed);
    Frame(input, {Space});
    // 10 is the two bits 8 and 2: Space keeps the control down while LeftShift reports its
    // release. Down and released are therefore not exclusive for a control with several bindings.
    EXPECT_EQ(input.mControlStates[rush->mIndex], 10u) << "one key still held, the other just let go";
    EXPECT_TRUE(input.IsControlDown(rush));
    EXPECT_TRUE(input.IsControlReleased(rush));
    EXPECT_FALSE(input.IsControlPressed(rush));

    Named("Rush")->mEnabled = false;
    Frame(input, {Space, LeftShift});
    EXPECT_EQ(input.mControlStates[rush->mIndex], 0u);
}

TEST_F(InputHandlerTest, OnlyTheMouseSlotReadsKeysIntoItsWords)
{
    // Slot 1 is not the mouse player, so Space stays out of its control words, while IsKeyDown
    // asks the keyboard directly.
    InputHandler input(1);
    Frame(input, {Space});
    EXPECT_EQ(input.GetControlState(Named("Rush")), 0u);
    EXPECT_TRUE(input.IsKeyDown(Space)) << "the keyboard is still there to ask";
    EXPECT_FALSE(input.mIsMousePlayer);

    InputHandler mouseSlot(0);
    EXPECT_FALSE(mouseSlot.mIsMousePlayer) << "set at the end of an update";
    mouseSlot.Update(0.0f);
    EXPECT_TRUE(mouseSlot.mIsMousePlayer);
    // Turning the mouse off takes effect at the next Update, since the flag is worked out there
    // and not on each query.
    ConfigOptions::UseMouse = false;
    mouseSlot.Update(0.0f);
    EXPECT_FALSE(mouseSlot.mIsMousePlayer);
}

TEST_F(InputHandlerTest, ScreenshotAndReportStartOneUpdateAfterTheirControlWentDown)
{
    // The package path and the user data directory are set before App::Instance() is called, so
    // the app starts with them and what it writes to user data lands in the temporary directory.
    GameAssetManager::sPackagePath = kResourcePackages1080;
    test::TempDir userData;
    const std::string savedUserData = FileSystem::GetResourceDirectory(kUserDataResourceDirectory);
    FileSystem::SetResourceDirectory(kUserDataResourceDirectory, userData.Path());
    App* app = App::Instance();
    InputHandler input(0);
    // The first update only records F11 as down; the second acts on that word, so the request
    // appears one update late.
    Frame(input, {F11});
    EXPECT_FALSE(app->IsScreenshotRequested());
    Frame(input, {F11});
    EXPECT_TRUE(app->IsScreenshotRequested());

    ConfigOptions::AllowManualBugReports = false;
    Frame(input, {F10});
    Frame(input, {F10});
    EXPECT_FALSE(app->mBugReport.pending);
    ConfigOptions::AllowManualBugReports = true;
    // Lets go of F10, which the option-off frames left held, so that the next frame is a fresh
    // press.
    Frame(input, {});
    Frame(input, {F10});
    EXPECT_FALSE(app->mBugReport.pending);
    // The report starts although F10 is already up, which shows that the handler acts on the word
    // from the previous update.
    Frame(input, {});
    EXPECT_TRUE(app->mBugReport.pending);
    // The app has to end before the directory is switched back and before userData is destroyed at
    // the end of the test.
    test::DestroyTestApp();
    FileSystem::SetResourceDirectory(kUserDataResourceDirectory, savedUserData);
}

TEST_F(InputHandlerTest, MovementVectorsAreUnitLengthWithMoveDoublingX)
{
    struct Case
    {
        std::initializer_list<KeyCode> mKeys;
        Vector2 mWasd;
        Vector2 mMove;
    };
    // W and D give (1, 1), divided by its length 1.4142 to 0.7071 each. The move vector doubles x
    // first: (2, 1) over 2.2361 is (0.8944, 0.4472). W and S cancel to zero, which must stay zero
    // rather than be divided by a zero length. Arrow keys count in neither vector.
    const Case cases[] = {
        {{KeyW, KeyD}, {0.7071f, 0.7071f}, {0.8944f, 0.4472f}},
        {{KeyW, KeyS}, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {{KeyA}, {-1.0f, 0.0f}, {-1.0f, 0.0f}},
        {{KeyW, KeyA}, {-0.7071f, 0.7071f}, {-0.8944f, 0.4472f}},
        {{Up, Right}, {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    InputHandler input(0);
    for (const Case& c : cases)
    {
        Frame(input, c.mKeys);
        EXPECT_NEAR(input.GetWasdVector().x, c.mWasd.x, 1e-4f);
        EXPECT_NEAR(input.GetWasdVector().y, c.mWasd.y, 1e-4f);
        EXPECT_NEAR(input.GetMoveVector().x, c.mMove.x, 1e-4f);
        EXPECT_NEAR(input.GetMoveVector().y, c.mMove.y, 1e-4f);
    }
    // Reads on from the last case, whose Up and Right are still the handler's current keys.
    EXPECT_NEAR(input.GetArrowKeysVector().x, 0.7071f, 1e-4f);
    EXPECT_NEAR(input.GetArrowKeysVector().y, 0.7071f, 1e-4f);
}

TEST_F(InputHandlerTest, NavigationPressesOnceWhenTheStickCrossesTheDeadZone)
{
    InputHandler input(0);
    // The axis is set after the roll, so it is the last thing written before the handler reads the
    // stick.
    const auto stickFrame = [&input](float y) {
        test::UpdateInput();
        PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::LeftStickY, y, 0);
        input.Update(0.0f);
    };
    stickFrame(-0.1f);
    EXPECT_FALSE(input.IsNavigateDownHeld()) << "inside the dead zone";
    stickFrame(-0.9f);
    EXPECT_TRUE(input.IsNavigateDownPressed());
    EXPECT_TRUE(input.IsNavigateDownHeld());
    EXPECT_FALSE(input.IsNavigateUpPressed());
    EXPECT_NEAR(input.GetLeftStick().y, -0.9f, 1e-6f);
    // A stick held past the dead zone keeps Held but must not press again, or a menu would move on
    // every update.
    for (int update = 0; update < 3; ++update)
    {
        stickFrame(-0.9f);
        EXPECT_FALSE(input.IsNavigateDownPressed());
        EXPECT_TRUE(input.IsNavigateDownHeld());
    }
    // This frame sets no axis. Held is answered by the arrow key, while Pressed comes from control
    // bindings, which do not include it.
    Frame(input, {Down});
    EXPECT_TRUE(input.IsNavigateDownHeld()) << "the arrow key";
    EXPECT_FALSE(input.IsNavigateDownPressed()) << "the stick came back; the arrow key is no control binding";
}

TEST_F(InputHandlerTest, ReservedKeys)
{
    // The samples include edges: 159 is free and 160 reserved, 167 reserved and 168 free, and 198
    // is reserved between two free neighbours.
    for (const KeyCode key : {0, 20, 21, 22, 107, 128, 131, 134, 135, 146, 147, 160, 163, 167, 198})
        EXPECT_TRUE(InputHandler::IsReservedKey(key)) << key;
    for (const KeyCode key : {1, 65, 99, 159, 168, 197, 199})
        EXPECT_FALSE(InputHandler::IsReservedKey(key)) << key;
}

TEST_F(InputHandlerTest, ACopyOfAControlReachesTheRegisteredWord)
{
    InputHandler input(0);
    Control copy = *Named("Attack1");
    // The spoiled index proves that the setters look up the registered control instead of using
    // the copy's index, while the query below does use it. Set followed by Add must leave both
    // bits in the word.
    copy.mIndex = 999;
    input.SetControlState(&copy, InputHandler::kControlDown);
    input.AddControlState(&copy, InputHandler::kControlPressed);
    EXPECT_TRUE(input.IsControlDown(Named("Attack1")));
    EXPECT_TRUE(input.IsControlPressed(Named("Attack1")));
    EXPECT_FALSE(input.IsControlPressed(&copy)) << "an unregistered index answers as idle";
    EXPECT_FALSE(input.IsControlPressed(nullptr));
}

TEST_F(InputHandlerTest, AHandlerFilesItsCursorAndTakesItBackOnlyWhileItIsStillFiled)
{
    auto first = std::make_unique<InputHandler>(2);
    EXPECT_EQ(CursorManager::GetCursor(2), &first->mCursor);
    EXPECT_EQ(first->mCursor.mSlot, 2);
    InputHandler second(2);
    EXPECT_EQ(CursorManager::GetCursor(2), &second.mCursor);
    // The second handler has replaced the first in slot 2, so the first one's destructor must
    // leave that entry alone; otherwise the slot would lose a living cursor.
    first.reset();
    EXPECT_EQ(CursorManager::GetCursor(2), &second.mCursor);
    {
        InputHandler third(3);
    }
    EXPECT_EQ(CursorManager::GetCursor(3), nullptr);
}

TEST_F(InputHandlerTest, ThePlayersInputPassUpdatesHandlersOfPlayersWithAPad)
{
    PlayerManager& players = PlayerManager::Instance();
    Player* player = players.AddPlayer(0);
    players.AssignController(player, 0);
    Player* spare = players.AddPlayer(1);
    // A player without a controller is still found, under index 4, just past the pad slots.
    players.AssignController(spare, PlayerManager::kNoController);
    EXPECT_EQ(players.GetPlayerByControllerIndex(0), player);
    EXPECT_EQ(players.GetPlayerByControllerIndex(4), spare);
    EXPECT_EQ(players.GetPlayerByControllerIndex(1), nullptr);

    // Makes slot 4 the one that would read keys, so a Rush that stays up shows that the pass
    // skipped it.
    InputHandler::MousePlayerIndex = 4;
    test::InputFrame({Space});
    players.HandleInput(0.0f);
    EXPECT_FALSE(players.GetInput(4)->IsControlDown(Named("Rush"))) << "the spare slot is never updated";
    // Also leaves this static at 0, the slot the other tests use as the mouse player.
    InputHandler::MousePlayerIndex = 0;
    test::InputFrame({Space});
    players.HandleInput(0.0f);
    EXPECT_TRUE(players.GetInput(0)->IsControlDown(Named("Rush")));
}

}  // namespace
}  // namespace vel
