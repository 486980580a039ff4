/*
 * Checks how a player cursor chooses its kind, when the manager shows it, how it hit-tests
 * rectangles and how cursors are filed by slot. Input goes through Frame into an InputHandler,
 * whose update settles the kind; CursorManager::UpdateOSCursor then applies an OS cursor, and a
 * recording factory turns that into a name the tests can read. Much of the state is static, so
 * TearDown resets the managers, the world and the options. Tests that create the App, redirect the
 * game folder or change MousePlayerIndex undo that themselves at their end.
 */
#include "Code/GUI/Input/PlayerCursor.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Code/GUI/ScreenManager/MenuTestSupport.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// OS cursors that write their kind's name into a shared list when applied.
class RecordingCursorFactory : public PlatformCursorFactory
{
public:
    // Holds a reference to the factory's list, so the factory must outlive the cursors it makes.
    // Sharing one list keeps the order of Apply calls across different cursors.
    class Cursor : public PlatformCursor
    {
    public:
        Cursor(std::vector<std::string>& applied, const char* name) : mApplied(applied), mName(name) {}
        void Apply() override { mApplied.push_back(mName); }

        std::vector<std::string>& mApplied;
        std::string mName;
    };

    PlatformCursor* Create(const char* name) override { return VEL_NEW(Cursor, mApplied, name); }
    void ClipCursor(int32_t, int32_t, int32_t, int32_t) override {}

    std::vector<std::string> mApplied;
};

class PlayerCursorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Controls::Initialize();
        CursorManager::Initialize(&mFactory);
    }
    void TearDown() override
    {
        // Takes mFactory out of the manager while it still exists; the fixture's members are
        // destroyed only after TearDown.
        CursorManager::Initialize(nullptr);
        Controls::Shutdown();
        // Only some of the tests create a world.
        if (World::Instance() != nullptr)
            World::Exit();
        ClearPlatformInputState();
        test::RestoreEveryOptionDefault();
    }

    // One fixed update with exactly these mouse buttons down, then the handler's update.
    static void Frame(InputHandler& input, std::initializer_list<MouseButtonCode> buttons)
    {
        test::InputFrame({}, buttons);
        input.Update(0.0f);
    }

    // The name applied last, or an empty string if no cursor has been applied yet.
    std::string Applied() const { return mFactory.mApplied.empty() ? "" : mFactory.mApplied.back(); }

    // As a member it exists before SetUp initializes the controls and lasts until after TearDown
    // shuts them down.
    test::InputSystemScope mInputSystem;
    RecordingCursorFactory mFactory;
};

TEST_F(PlayerCursorTest, ANewCursorSitsMidScreenWithNothingHovered)
{
    const PlayerCursor cursor;
    EXPECT_EQ(cursor.mPosition, Vector2(960.0f, 540.0f));
    EXPECT_EQ(cursor.mKind, 0u);
    EXPECT_EQ(cursor.mHoveredThingId, -1);
    EXPECT_EQ(cursor.mSlot, PlayerCursor::kDefaultSlot);
}

TEST_F(PlayerCursorTest, KindsFollowTheOptionsAndThePressedClick)
{
    InputHandler input(0);
    // The alternate kinds lie six above the plain ones: 0 becomes 6 here, and 4 becomes 10 in the
    // menu focus test.
    ConfigOptions::UseAltCursor = true;
    Frame(input, {});
    EXPECT_EQ(input.mCursor.mKind, 6u) << "no attack without a player";
    Frame(input, {0});
    EXPECT_EQ(input.mCursor.mKind, 7u);
    // Frame settles only the kind; the OS cursor follows when the manager is updated.
    CursorManager::UpdateOSCursor();
    EXPECT_EQ(Applied(), "CursorDefaultPress_HighContrast");

    // The alternate option is still on and the button still down, yet neither shifts kind 12.
    ConfigOptions::EditingMode = true;
    Frame(input, {0});
    EXPECT_EQ(input.mCursor.mKind, 12u) << "free aim has no pressed form";
    ConfigOptions::EditingMode = false;
    ConfigOptions::UseAltCursor = false;
    Frame(input, {});
    EXPECT_EQ(input.mCursor.mKind, 0u);
    CursorManager::UpdateOSCursor();
    EXPECT_EQ(Applied(), "CursorDefault");

    // No new frame is needed, as the manager reads this option itself when it updates the OS
    // cursor.
    ConfigOptions::UseMouse = false;
    CursorManager::UpdateOSCursor();
    EXPECT_EQ(Applied(), "InvisibleCursor");
}

TEST_F(PlayerCursorTest, OverRectTruncatesThePointAndIncludesOnlyTheLeadingEdges)
{
    PlayerCursor cursor;
    const Rectangle rect(100, 0, 50, 50);
    // The left edge 100 is inside and the right edge 100 + 50 is outside. 99.9 truncates to 99 and
    // misses, while 149.9 truncates to 149 and hits.
    const struct
    {
        float mX;
        bool mOver;
    } cases[] = {{99.9f, false}, {100.0f, true}, {149.9f, true}, {150.0f, false}, {-0.5f, false}};
    for (const auto& c : cases)
    {
        cursor.SetPosition({c.mX, 10.0f});
        EXPECT_EQ(cursor.IsOverRect(rect, -1), c.mOver) << c.mX;
        EXPECT_EQ(cursor.IsOverRect(rect, 20), c.mOver) << "the margin changes nothing";
    }
    // The last two cases moved the cursor from 150 to -0.5, so the previous position is that of
    // the case before last; the hit tests leave it alone.
    EXPECT_EQ(cursor.mPreviousPosition, Vector2(150.0f, 10.0f));
    // Rounding down would give -1 and miss this rectangle; truncation gives 0, which is its
    // leading edge.
    const Rectangle atZero(0, 0, 10, 10);
    cursor.SetPosition({-0.5f, 5.0f});
    EXPECT_TRUE(cursor.IsOverRect(atZero, -1)) << "-0.5 truncates toward zero";
}

TEST_F(PlayerCursorTest, HiddenUIHidesTheCursorWhileCursorsStillAct)
{
    World::Init();
    World::Instance()->mIsRunning = true;
    ConfigOptions::ShowUIAnimations = false;
    // The argument says whether hidden UI counts: with true it hides the cursor, with false it is
    // ignored.
    EXPECT_FALSE(CursorManager::IsCursorVisible(true));
    EXPECT_TRUE(CursorManager::IsCursorVisible(false));
    EXPECT_TRUE(CursorManager::AreCursorsActive());
    InputHandler input(0);
    CursorManager::UpdateOSCursor();
    EXPECT_EQ(Applied(), "InvisibleCursor");
    ConfigOptions::EditingMode = true;
    EXPECT_TRUE(CursorManager::IsCursorVisible(true)) << "the editor always shows it";
}

TEST_F(PlayerCursorTest, TheTopMenuMayForceTheCursorOnOrOff)
{
    class Menu : public GameScreen
    {
    public:
        // A menu class's bits; leaving takes a moment, so an exiting menu is still on top.
        Menu() : GameScreen(ScreenManager::kMenuBits) { mTransitionOffTime = TimeSpan(250); }
        const char* GetName() const override { return "Menu"; }
    };
    GameAssetManager::sPackagePath = kResourcePackages1080;
    Menu* menu = VEL_NEW(Menu);
    App::Instance()->GetScreenManager()->PushScreen(menu);
    menu->mForceHideCursor = true;
    EXPECT_FALSE(CursorManager::IsCursorVisible(true));
    EXPECT_FALSE(CursorManager::AreCursorsActive());
    // mForceHideCursor stays set from here on, so the visible result below also shows that forcing
    // on wins over forcing off.
    menu->mForceShowCursor = true;
    World::Init();
    World::Instance()->mIsRunning = true;
    ConfigOptions::ShowUIAnimations = false;
    EXPECT_FALSE(CursorManager::IsCursorVisible(true)) << "hidden UI comes first";
    EXPECT_TRUE(CursorManager::IsCursorVisible(false));
    menu->ExitScreen();
    // Once the menu is leaving, its force-show no longer counts, but its force-hide still does.
    EXPECT_FALSE(CursorManager::IsCursorVisible(false)) << "a leaving menu forces nothing on";
    test::DestroyTestApp();
}

TEST_F(PlayerCursorTest, TheTopMenuFocusPicksTheInteractCursor)
{
    test::TempDir content;
    content.Write("GUI/MenuScreen.sjson", "MenuScreen = {}\n");
    // TearDown does not restore the game folder, so the path is kept for the last line of this
    // test.
    const std::string savedGame = FileSystem::GetResourceDirectory(kResourceGame);
    FileSystem::SetResourceDirectory(kResourceGame, content.Path());
    GameAssetManager::sPackagePath = kResourcePackages1080;
    ScreenManager* screens = App::Instance()->GetScreenManager();
    auto* below = VEL_NEW(test::TestMenu, screens);
    screens->PushScreen(below);
    GUIComponent* belowButton = below->AddButton(Vector2(300.0f, 300.0f));
    auto* top = VEL_NEW(test::TestMenu, screens);
    // Set before the push, because a TestMenu is already on the stack.
    top->mAllowDuplicates = true;
    screens->PushScreen(top);
    GUIComponent* interact = top->AddButton(Vector2(960.0f, 540.0f));
    GUIComponent* plain = top->AddButton(Vector2(960.0f, 700.0f));
    plain->mData.UseInteractCursor = false;

    InputHandler input(0);
    below->SetMouseOverComponent(belowButton);
    EXPECT_EQ(screens->GetTopMenuFocus(), nullptr) << "a menu below the top one has no say";
    Frame(input, {});
    EXPECT_EQ(input.mCursor.mKind, 0u);

    // The focus picks 4 or 0 first, then the alternate option adds six, giving 10 or 6.
    const struct
    {
        GUIComponent* mFocus;
        bool mAlt;
        CursorKind mKind;
    } cases[] = {{interact, false, 4u}, {interact, true, 10u}, {plain, false, 0u}, {plain, true, 6u}};
    for (const auto& c : cases)
    {
        top->SetMouseOverComponent(c.mFocus);
        EXPECT_EQ(screens->GetTopMenuFocus(), c.mFocus);
        ConfigOptions::UseAltCursor = c.mAlt;
        Frame(input, {});
        EXPECT_EQ(input.mCursor.mKind, c.mKind) << c.mFocus->mDataName << " alt " << c.mAlt;
    }
    // The last case left the plain button focused with the alternate option on, so the press turns
    // 6 into 7.
    Frame(input, {0});
    EXPECT_EQ(input.mCursor.mKind, 7u) << "the focus's kind is pressed as any other";

    top->ExitScreen();
    top->SetMouseOverComponent(interact);
    EXPECT_EQ(screens->GetTopMenuFocus(), interact) << "a leaving top menu keeps the focus";
    // The lower menu's button still has its mouse-over, but the focus does not fall back to it.
    top->ClearMouseOver();
    EXPECT_EQ(screens->GetTopMenuFocus(), nullptr);
    test::DestroyTestApp();
    FileSystem::SetResourceDirectory(kResourceGame, savedGame);
}

TEST_F(PlayerCursorTest, TheMouseCursorNeedsSlotZeroFilled)
{
    // The mouse belongs to player 1, whose cursor is filed, yet the lookup gives null until slot 0
    // is filled too.
    PlayerCursor second(1);
    CursorManager::RegisterCursor(&second);
    InputHandler::MousePlayerIndex = 1;
    EXPECT_EQ(CursorManager::GetMouseCursor(), nullptr);
    PlayerCursor first(0);
    CursorManager::RegisterCursor(&first);
    EXPECT_EQ(CursorManager::GetMouseCursor(), &second);
    // The index is static and the table points at these local cursors, so both are put back before
    // the cursors go out of scope.
    InputHandler::MousePlayerIndex = 0;
    CursorManager::UnregisterCursor(0);
    CursorManager::UnregisterCursor(1);
}

TEST_F(PlayerCursorTest, ASlotBeyondTheTableIsReportedAndNotFiled)
{
    // Must exist before the registration so that it catches the report.
    test::AssertRecorder asserts;
    PlayerCursor stray(5);
    CursorManager::RegisterCursor(&stray);
    EXPECT_EQ(asserts.Count(), 1u);
    // Looking through the whole table shows that the stray cursor was not put into some other slot
    // instead.
    for (uint8_t slot = 0; slot < CursorManager::kPlayerCursorSlots; ++slot)
        EXPECT_EQ(CursorManager::GetCursor(slot), nullptr);
}

TEST_F(PlayerCursorTest, ShutdownDestroysTheOSCursors)
{
    EXPECT_EQ(CursorManager::sOSCursors.size(), CursorManager::kCursorCount);
    CursorManager::Shutdown();
    EXPECT_TRUE(CursorManager::sOSCursors.empty());
    // With the cursors gone, an update must apply nothing. The empty name also shows that SetUp's
    // Initialize creates cursors without applying one.
    CursorManager::UpdateOSCursor();
    EXPECT_EQ(Applied(), "");
}

}  // namespace
}  // namespace vel
