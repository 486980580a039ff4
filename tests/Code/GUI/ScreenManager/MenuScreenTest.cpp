// The menu screen's life: what Init registers, the registry's names, ids and ownership, the layout
// paths, the menu triggers in their order, the cursor option, fading, the screen manager's menu
// queries and reload, and the shell screen's type.
#include "Code/GUI/ScreenManager/MenuScreen.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/ShellScreen.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/Script.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "MenuTestSupport.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"
#include "Support/TriggerRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Runs menus against a temporary content directory, so a test writes the layouts it loads. A
// pushed TestMenu is shared through mMenu, and some tests add menus beside it, either pushed or as
// locals. Most checks look at the component registry, where a component has a member name, a data
// name and an id, or at the triggers raised while opening and closing. The resource directory, the
// options and the draw recorder are shared by the process, so what a test changes there has to be
// put back.
class MenuScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The directory is saved before it is replaced. TearDown puts it back while mContent still
        // exists, since fixture members are destroyed after TearDown.
        mSavedGame = FileSystem::GetResourceDirectory(kResourceGame);
        FileSystem::SetResourceDirectory(kResourceGame, mContent.Path());
        mContent.Write("GUI/MenuScreen.sjson", "MenuScreen = {}\n");
        mMenu = VEL_NEW(test::TestMenu, &mScreens);
        mScreens.PushScreen(mMenu);
        mMenu->mScreenData.Name = "BarMenu";
    }
    void TearDown() override
    {
        FileSystem::SetResourceDirectory(kResourceGame, mSavedGame);
        test::RestoreEveryOptionDefault();
    }

    // The menu triggers raised by `action`, in order.
    std::vector<std::string> Triggers(const std::function<void()>& action)
    {
        // The recorder lives for this call alone, so triggers raised before the action are not
        // counted. It listens to the three menu triggers and nothing else.
        test::TriggerRecorder recorder({Trigger::OnMenuOpened, Trigger::OnMenuClosed, Trigger::OnMenuCloseFinished});
        action();
        std::vector<std::string> names;
        for (const test::TriggerCall& call : recorder.Calls())
            names.push_back(call.mTrigger);
        return names;
    }

    test::TempDir mContent;
    std::string mSavedGame;
    ScreenManager mScreens{nullptr, nullptr};
    test::TestMenu* mMenu = nullptr;
};

TEST_F(MenuScreenTest, InitDeclaresTheFormatsAndMakesTheSpoiler)
{
    MenuScreen plain(&mScreens);
    EXPECT_EQ(plain.GetType(), 0x1u);
    EXPECT_TRUE(plain.mFadeAsLayer);
    // The formats are only declared at this point. They have ids, but no component exists for them
    // until a lookup asks for one.
    ASSERT_EQ(plain.GetComponents().size(), 1u);
    EXPECT_EQ(plain.GetComponents()[0], plain.mSpoiler);
    EXPECT_EQ(plain.mSpoiler->mDataName, "Spoiler");
    EXPECT_EQ(plain.mSpoiler->mReflectionId, 25u) << "after the 24 formats";
    EXPECT_EQ(plain.GetComponent("Spoiler"), plain.mSpoiler);
    EXPECT_EQ(plain.GetComponent("mSpoiler"), nullptr) << "a lookup puts the m in front itself";
    EXPECT_EQ(plain.GetComponent(""), nullptr);

    // This lookup builds the text box, and the second one below returns the same object. Its id is
    // the one given at declaration, 24, although the spoiler with id 25 was made earlier.
    GUIComponent* bold = plain.GetComponent("BoldFormat");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->GetComponentType(), static_cast<uint32_t>(TYPE_GUI_TEXT_BOX));
    EXPECT_EQ(bold->mDataName, "BoldFormat");
    EXPECT_EQ(bold->mReflectionId, 24u) << "the id of its entry, the last format";
    EXPECT_EQ(plain.GetComponent("BoldFormat"), bold) << "made once";
    EXPECT_EQ(plain.GetComponent("AlertHeaderFormat")->mReflectionId, 1u);

    // A plain menu is never a menu to the manager's queries.
    ScreenManager screens(nullptr, nullptr);
    screens.PushScreen(VEL_NEW(MenuScreen, &screens));
    EXPECT_EQ(screens.GetTopMenuScreen(false), nullptr);
}

TEST_F(MenuScreenTest, DataNamesDropALeadingMAndDuplicatesKeepTheFirst)
{
    auto* item = new GUIComponentTextBox();
    mMenu->AddDataComponent(item, "menuItem");
    // The first letter goes whenever it is an m, also when it belongs to the word. A name that
    // starts with another letter stays whole.
    EXPECT_EQ(item->mDataName, "enuItem");
    auto* plainName = new GUIComponentTextBox();
    mMenu->AddDataComponent(plainName, "easyModeLabel");
    EXPECT_EQ(plainName->mDataName, "easyModeLabel");

    test::AssertRecorder reports;
    auto* again = new GUIComponentTextBox();
    mMenu->AddDataComponent(again, "menuItem");
    EXPECT_TRUE(reports.Saw("Member Variable already reflected!"));
    // The lookup puts the m back, so "enuItem" asks for the registered name "menuItem".
    EXPECT_EQ(mMenu->GetComponent("enuItem"), item) << "the first registration stays";
    EXPECT_EQ(again->mDataName, "enuItem") << "the refused one is named all the same";
    // The refused component is deleted with the screen, once (the sanitizer build checks).
}

TEST_F(MenuScreenTest, AMemberCreatedTwiceReportsAndBothAreDeletedOnce)
{
    test::AssertRecorder reports;
    mMenu->CreateTitleText();
    GUIComponentTextBox* first = mMenu->mTitleText;
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_EQ(first->mDataName, "TitleText");
    mMenu->SetTitleText("Bar Title");
    EXPECT_EQ(mMenu->GetTitleText(), "Bar Title");

    mMenu->CreateTitleText();
    EXPECT_TRUE(reports.Saw("already created do something else memory leak"));
    // The member now points at the second text box while the registry keeps the first. Code that
    // uses mTitleText and code that looks up "TitleText" therefore reach different components from
    // here on.
    EXPECT_NE(mMenu->mTitleText, first);
    EXPECT_EQ(mMenu->GetComponent("TitleText"), first) << "the old one stays registered";
    // GetTitleText reads through the member, so it shows the new, empty box and not "Bar Title".
    EXPECT_EQ(mMenu->GetTitleText(), "");
}

TEST_F(MenuScreenTest, ApplyingARecordReachesTheMemberAndEveryComponentOfItsDataName)
{
    test::TestButton* button = mMenu->AddButton({100.0f, 100.0f});
    auto* sameName = new test::TestButton({0.0f, 0.0f}, 10.0f, 10.0f, nullptr);
    mMenu->AddDataComponent(sameName, "Other");
    // Registered as "Other" and renamed afterwards, this button shares the data name but not the
    // registered one. A record that went through the registry alone would miss it.
    sameName->mDataName = "Button0";
    ComponentData record;
    record.HasData = true;
    record.Name = "Button0";
    record.SelectOnClick = true;
    mMenu->ApplyComponentData(record, "Button0");
    EXPECT_TRUE(button->mData.SelectOnClick);
    EXPECT_TRUE(sameName->mData.SelectOnClick);
    EXPECT_FALSE(mMenu->mSpoiler->mData.SelectOnClick);
    // Two components now have this data name, and the search returns the one added first.
    EXPECT_EQ(mMenu->FindComponentByName("Button0"), button) << "the first built from data of that name";
}

TEST_F(MenuScreenTest, LayoutPathsAndTheMissingLayout)
{
    mContent.Write("GUI/Bar.sjson", "Bar = {}\n");
    struct Case
    {
        bool console;
        const char* variant;  // written beside the layout, or null
        const char* path;
        const char* filePath;  // empty: not loaded
    };
    // The rows share one content directory, so their order matters. The second row needs the
    // console variant to be absent, and the third writes it. The fourth then shows that the
    // variant is ignored when the console option is off, although it exists.
    const Case cases[] = {
        {false, nullptr, "GUI/Bar.sjson", "GUI/Bar.sjson"},
        {true, nullptr, "GUI/Bar.sjson", "GUI/Bar.sjson"},
        {true, "GUI/Platform/NX/Bar.sjson", "GUI/Bar.sjson", "GUI/Platform/NX/Bar.sjson"},
        {false, "GUI/Platform/NX/Bar.sjson", "GUI/Bar.sjson", "GUI/Bar.sjson"},
        {false, nullptr, "GUI/Nope.sjson", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path + std::string(c.console ? " console" : ""));
        if (c.variant != nullptr)
            mContent.Write(c.variant, "Bar = {}\n");
        ConfigOptions::EnableConsoleMenus = c.console;
        // Cleared so that a failed load shows an empty path and not the one left by the row
        // before.
        mMenu->mFilePath.clear();
        LogCapture log(kLogInfo);
        // A successful load raises OnMenuOpened by itself, without a call to OnOpen. A missing
        // layout raises nothing and logs its path once.
        const std::vector<std::string> triggers = Triggers([&] { mMenu->LoadFromFile(c.path); });
        EXPECT_EQ(mMenu->GetFilePath(), c.filePath);
        const bool loaded = c.filePath[0] != '\0';
        EXPECT_EQ(triggers, loaded ? std::vector<std::string>{"OnMenuOpened"} : std::vector<std::string>{});
        EXPECT_EQ(log.Count("Unable to find :" + std::string(c.path)), loaded ? 0u : 1u);
    }
}

TEST_F(MenuScreenTest, ALayoutConfiguresMembersAndAddsTextBoxesOnce)
{
    mContent.Write("GUI/BarMenu.sjson", R"(BarMenu = {
    GamepadCursorControl = true
    TitleText = { TextRed = 1 TextGreen = 0 TextBlue = 0 }
    Items = [
        { X = 100 Y = 100 SpacingY = 40 }
        { SpacingY = 40 }
        { SpacingY = 40 }
    ]
    menuItem = [ { X = 10 Y = 10 } ]
}
)");
    mMenu->CreateTitleText();
    mMenu->AddButton({960.0f, 540.0f});
    // Taken after the code-made components and before the load, so whatever stands from this index
    // on came from the layout.
    const size_t codeMade = mMenu->GetComponents().size();
    // Switched off first, so that the load can be seen to switch it on.
    ConfigOptions::GamepadCursorControl = false;
    mMenu->LoadFromFile("GUI/BarMenu.sjson");
    EXPECT_EQ(mMenu->mScreenData.Name, "BarMenu");
    // The layout gives colour parts from 0 to 1, so TextRed = 1 becomes 255.
    EXPECT_EQ(mMenu->mTitleText->mTextColor, Color(255, 0, 0, 255));
    EXPECT_TRUE(ConfigOptions::GamepadCursorControl);

    const auto names = [&] {
        std::vector<std::string> added;
        const std::vector<GUIComponent*>& components = mMenu->GetComponents();
        for (size_t i = codeMade; i < components.size(); ++i)
        {
            EXPECT_EQ(components[i]->GetComponentType(), static_cast<uint32_t>(TYPE_GUI_TEXT_BOX));
            added.push_back(components[i]->mDataName);
        }
        return added;
    };
    // An array entry is named after its key and index. The key menuItem keeps its m here, unlike a
    // name passed to AddDataComponent.
    const std::vector<std::string> expected = {"Items[0]", "Items[1]", "Items[2]", "menuItem[0]"};
    EXPECT_EQ(names(), expected) << "layout components are text boxes, after the code-made ones";
    // The list has to keep its length as well as its names. A reload that added new boxes would
    // show here as eight names instead of four.
    mMenu->Reload();
    EXPECT_EQ(names(), expected) << "a second load refills the same components";
    EXPECT_EQ(mMenu->GetDefaultSelection(), mMenu->mButtons[0]) << "text boxes never take the selection";
    // The exit takes back the cursor option that the layout switched on.
    mMenu->ExitScreen();
    EXPECT_FALSE(ConfigOptions::GamepadCursorControl);
}

TEST_F(MenuScreenTest, CloseTriggersComeInTheOrderOfTheOffTransition)
{
    EXPECT_EQ(Triggers([&] { mMenu->OnOpen(); }), (std::vector<std::string>{"OnMenuOpened"}));
    EXPECT_EQ(Triggers([&] { mMenu->ExitScreen(); }), (std::vector<std::string>{"OnMenuCloseFinished", "OnMenuClosed"}))
        << "a zero off-transition finishes inside the exit";

    auto* slow = VEL_NEW(test::TestMenu, &mScreens);
    // A TestMenu is on the stack already, so a second one has to allow duplicates.
    slow->mAllowDuplicates = true;
    mScreens.PushScreen(slow);
    // Set before OnOpen, so the menu opens with the off-time already in its data.
    slow->mScreenData.TransitionOffTime = 0.25f;
    slow->OnOpen();
    slow->mTransitionPosition = 0.0f;
    EXPECT_EQ(Triggers([&] { slow->ExitScreen(); }), (std::vector<std::string>{"OnMenuClosed"}));
    EXPECT_EQ(Triggers([&] {
                  // Two updates of 0.125 s cover the 0.25 s. Running four shows that the trigger
                  // does not come again after the transition has ended.
                  for (int step = 0; step < 4; ++step)
                      slow->Update(0.125f, nullptr);
              }),
              (std::vector<std::string>{"OnMenuCloseFinished"}));
}

TEST_F(MenuScreenTest, ALayoutWithGamepadCursorControlSwitchesTheOptionWhileOpen)
{
    for (const bool layoutAsks : {true, false})
    {
        SCOPED_TRACE(layoutAsks);
        ConfigOptions::GamepadCursorControl = false;
        MenuScreen menu(&mScreens);
        menu.mScreenData.GamepadCursorControl = layoutAsks;
        menu.OnOpen();
        EXPECT_EQ(ConfigOptions::GamepadCursorControl, layoutAsks);
        // The menu is a local that was not pushed, so it is detached from the manager before it
        // exits.
        menu.mScreenManager = nullptr;
        // With a second of off-time and no update afterwards the exit has only begun. The option
        // is therefore switched back at the start of the exit, not when the transition is over.
        menu.mTransitionOffTime = TimeSpan::FromSeconds(1.0);
        menu.ExitScreen();
        EXPECT_FALSE(ConfigOptions::GamepadCursorControl);
    }
    // The option is on beforehand and this layout does not ask for it, so the exit must not switch
    // off what the menu did not switch on.
    ConfigOptions::GamepadCursorControl = true;
    MenuScreen without(&mScreens);
    without.OnOpen();
    without.mScreenManager = nullptr;
    without.mTransitionOffTime = TimeSpan::FromSeconds(1.0);
    without.ExitScreen();
    EXPECT_TRUE(ConfigOptions::GamepadCursorControl) << "untouched without the layout key";
    EXPECT_TRUE(MenuScreen::sMenuOpened);
}

TEST_F(MenuScreenTest, FadingIsDoneOnceNoComponentShowsWhileFading)
{
    test::TestButton* button = mMenu->AddButton({100.0f, 100.0f});
    EXPECT_FALSE(mMenu->IsDoneFading());
    // Clears the opacity itself, so the fade is done without an update.
    mMenu->ClearAllComponentsOpacity();
    EXPECT_TRUE(mMenu->IsDoneFading());
    button->mOpacity = 1.0f;
    // With a fade speed of 0 the button would stay visible for good, and waiting for it would keep
    // the menu from finishing its fade.
    button->mData.FadeSpeed = 0.0f;
    EXPECT_TRUE(mMenu->IsDoneFading()) << "a component that does not fade";
    mMenu->SetAllComponentsTransparent();
    EXPECT_EQ(button->mTargetOpacity, 0.0f);
    // Setting the target opacity is enough to take the button out of the selection. No update has
    // run to fade it, and raising the target again below brings it back just as directly.
    EXPECT_EQ(mMenu->GetDefaultSelection(), nullptr) << "a transparent component is not enabled";
    button->SetTargetOpacityFull();
    EXPECT_EQ(mMenu->GetDefaultSelection(), button) << "the spoiler before it is disabled";
}

TEST_F(MenuScreenTest, TheManagerReloadsItsMenusAndAnswersTheTopMenusMouseOver)
{
    // Writes its name to a shared log on reload, so one list shows both which menus were reloaded
    // and in what order.
    class ReloadCounter : public test::TestButton
    {
    public:
        ReloadCounter(std::vector<std::string>* log, std::string name)
            : TestButton({960.0f, 540.0f}, 200.0f, 40.0f, nullptr),
              mLog(log),
              mName(std::move(name))
        {
        }
        void OnReload() override { mLog->push_back(mName); }
        std::vector<std::string>* mLog;
        std::string mName;
    };
    std::vector<std::string> reloads;
    ReloadCounter* member = nullptr;
    // The same member name is used in three menus without a clash, because names are registered
    // per screen.
    mMenu->AddMemberComponent(member, new ReloadCounter(&reloads, "bottom"), "mCounter", TYPE_GUI_BUTTON);
    auto* plain = VEL_NEW(MenuScreen, &mScreens);
    plain->mAllowDuplicates = true;
    ReloadCounter* plainMember = nullptr;
    plain->AddMemberComponent(plainMember, new ReloadCounter(&reloads, "plain"), "mCounter", TYPE_GUI_BUTTON);
    mScreens.PushScreen(plain);
    auto* top = VEL_NEW(test::TestMenu, &mScreens);
    top->mAllowDuplicates = true;
    ReloadCounter* topMember = nullptr;
    top->AddMemberComponent(topMember, new ReloadCounter(&reloads, "top"), "mCounter", TYPE_GUI_BUTTON);
    mScreens.PushScreen(top);

    mScreens.ReloadMenus();
    // The plain menu stands between the other two and is left out. Its type is 0x1, without the
    // bits the manager looks for.
    EXPECT_EQ(reloads, (std::vector<std::string>{"bottom", "top"})) << "menus with the menu bits, bottom first";

    EXPECT_EQ(mScreens.GetTopMenuFocus(), nullptr);
    top->SetMouseOverComponent(topMember);
    EXPECT_EQ(mScreens.GetTopMenuFocus(), topMember);

    // Its type value makes it a menu to the manager although it derives from GameScreen. The focus
    // query must answer null for it and not treat it as a MenuScreen.
    class BareMenu : public GameScreen
    {
    public:
        BareMenu() : GameScreen(0x3) { mAllowDuplicates = true; }
        const char* GetName() const override { return "BareMenu"; }
    };
    mScreens.PushScreen(VEL_NEW(BareMenu));
    EXPECT_EQ(mScreens.GetTopMenuFocus(), nullptr) << "the top menu screen is no MenuScreen";
}

// A screen linked beside another (the credits beside the menu that opened them) never keeps a
// pointer to it once it is gone, whichever goes first: the owner's plain exit while the sub-screen
// is still on its way out, or the manager's end, which takes the sub-screen first while its owner is
// still whole to hear of it.
TEST_F(MenuScreenTest, AScreenBesideAnotherForgetsItWhenItGoesFirst)
{
    // Notes how a sub-screen left it, so the test can tell a deletion from an exit.
    class Owner : public test::TestMenu
    {
    public:
        Owner(ScreenManager* manager, std::vector<std::string>* heard) : TestMenu(manager), mHeard(heard)
        {
            mAllowDuplicates = true;
        }
        void OnSubScreenLeft(MenuScreen& subScreen, SubScreenLeave how) override
        {
            // Called from the sub-screen's own destructor: only its place is known here.
            (void)subScreen;
            mHeard->push_back(how == SubScreenLeave::Deleted ? "deleted" : "exited");
        }
        std::vector<std::string>* mHeard;
    };
    // Links itself to its owner on construction. Its 500 ms off-time keeps it on the stack after
    // ExitScreen, while an owner with no off-time is gone at the next update.
    class Beside : public test::TestMenu
    {
    public:
        Beside(ScreenManager* manager, MenuScreen* owner, int* released) : TestMenu(manager), mReleased(released)
        {
            mAllowDuplicates = true;
            mLinkedScreen = owner;
            mTransitionOffTime = TimeSpan(500);
        }
        const char* GetName() const override { return "Beside"; }
        void OnSubScreenOwnerReleased() override { ++*mReleased; }
        int* mReleased;
    };

    std::vector<std::string> heard;
    int released = 0;
    auto* owner = VEL_NEW(Owner, &mScreens, &heard);
    mScreens.PushScreen(owner);
    auto* beside = VEL_NEW(Beside, &mScreens, owner, &released);
    mScreens.PushScreen(beside);
    // The sub-screen starts to leave first but needs 500 ms, and the update below gives it about
    // 17. The owner is removed in that update, so the sub-screen outlives it and has to drop its
    // pointer.
    beside->ExitScreen();
    owner->ExitScreen();
    mScreens.Update(1.0f / 60.0f);
    ASSERT_EQ(mScreens.GetScreenAt(mScreens.GetScreenCount() - 1), beside) << "still on its way out";
    EXPECT_EQ(beside->mLinkedScreen, nullptr);
    EXPECT_EQ(released, 1);

    // Declared outside the block because the owner writes to it while the manager is being
    // destroyed at the closing brace.
    std::vector<std::string> heardAtEnd;
    {
        ScreenManager screens(nullptr, nullptr);
        auto* endOwner = VEL_NEW(Owner, &screens, &heardAtEnd);
        screens.PushScreen(endOwner);
        auto* sub = VEL_NEW(Beside, &screens, endOwner, &released);
        // This tells the sub-screen whom to notify when it leaves. Neither screen exits here, so
        // the single "deleted" comes from the manager's destruction.
        sub->SetSubScreenOwner(endOwner);
        screens.PushScreen(sub);
    }
    EXPECT_EQ(heardAtEnd, (std::vector<std::string>{"deleted"}));
}

TEST_F(MenuScreenTest, ExtentsDrawBoundsSelectionPointsAndProbes)
{
    std::vector<DrawRequest> requests;
    // The recorder is static and refers to a local vector, so it has to be reset before the test
    // returns.
    DrawManager::sRecorder = [&requests](const DrawRequest& request) { requests.push_back(request); };
    test::TestButton* button = mMenu->AddButton({960.0f, 540.0f});
    button->mData.FreeFormSelectOffsetX = 10.0f;
    ConfigOptions::DrawExtents = true;
    ConfigOptions::UseMouse = false;
    // The search leaves its probes in the menu, and Draw shows those, so it has to run before the
    // Draw below.
    mMenu->FindComponentInDirection({960.0f, 900.0f}, {0.0f, -1.0f}, 8.0f, false, false);
    ASSERT_FALSE(mMenu->mSelectionProbes.empty());
    mMenu->Draw(0.0f);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests.front().mKind, DrawRequest::Kind::Begin) << "one batch";
    EXPECT_EQ(requests.back().mKind, DrawRequest::Kind::End);
    // The components draw themselves; the extents come in their own colours.
    std::vector<RectangleF> extents;
    std::vector<RectangleF> points;
    size_t circles = 0;
    for (const DrawRequest& request : requests)
    {
        if (request.mKind == DrawRequest::Kind::Circle)
            ++circles;
        else if (request.mKind != DrawRequest::Kind::Rectangle)
            continue;
        else if (request.mColor == Color::WithAlpha(Color(MenuScreen::kExtentsColor), 0.5f))
            extents.push_back(request.mRectangle);
        else if (request.mColor == Color::WithAlpha(Color(MenuScreen::kSelectionPointColor), 0.8f))
            points.push_back(request.mRectangle);
    }
    // The button is 200 x 40 around (960, 540), which puts its upper left corner at (860, 520).
    EXPECT_EQ(extents, (std::vector<RectangleF>{RectangleF(860.0f, 520.0f, 200.0f, 40.0f)}))
        << "only the activated button has extents";
    // The offset of 10 moves the selection point to (970, 540), and the 5 x 5 mark is drawn around
    // it.
    EXPECT_EQ(points, (std::vector<RectangleF>{RectangleF(968.0f, 538.0f, 5.0f, 5.0f)}));
    EXPECT_EQ(circles, mMenu->mSelectionProbes.size());

    // Emptied so that the next check covers the second Draw alone. A menu hidden with the UI does
    // not even begin a batch.
    requests.clear();
    ConfigOptions::ShowUIAnimations = false;
    mMenu->mScreenData.HideWithUI = true;
    mMenu->Draw(0.0f);
    EXPECT_TRUE(requests.empty());
    DrawManager::sRecorder = nullptr;
}

TEST_F(MenuScreenTest, AMenuDrawsWithTheGuiEffectWhateverEffectTheBatchBeforeItUsed)
{
    const uint32_t savedGuiEffect = DrawManager::sGuiEffect;
    DrawManager::sGuiEffect = 14;
    std::vector<DrawRequest> requests;
    DrawManager::sRecorder = [&requests](const DrawRequest& request) { requests.push_back(request); };
    // A batch with effect 3 comes first, so a menu that kept the last effect used would show 3 and
    // not 14.
    DrawManager::Begin(3, 0, 0, 0);
    DrawManager::End();
    // Drops the requests of that batch, so the front of the list is the menu's own Begin.
    requests.clear();
    mMenu->Draw(0.0f);
    // Both statics are put back before the first ASSERT, which leaves the test when it fails.
    DrawManager::sRecorder = nullptr;
    DrawManager::sGuiEffect = savedGuiEffect;
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().mKind, DrawRequest::Kind::Begin);
    EXPECT_EQ(requests.front().mEffect, 14u);
    EXPECT_EQ(requests.front().mBlendState, 1u);
}

TEST(ShellScreenTest, AShellScreenIsAMenuThatBlocksTheInputBelow)
{
    class Shell : public ShellScreen
    {
    public:
        // During construction a virtual call reaches the version of the class being built, so the
        // components are created from this constructor, where Shell's own version runs.
        explicit Shell(ScreenManager* manager) : ShellScreen(manager) { CreateComponents(); }
        void CreateComponents() override { ++mCreated; }
        int mCreated = 0;
    };
    ScreenManager screens(nullptr, nullptr);
    auto* shell = VEL_NEW(Shell, &screens);
    screens.PushScreen(shell);
    EXPECT_EQ(shell->GetType(), 0xBu);
    // Still one after the push, so pushing the screen does not create the components a second
    // time.
    EXPECT_EQ(shell->mCreated, 1);
    EXPECT_TRUE(shell->mBlocksInputBelow);
    EXPECT_EQ(screens.GetTopMenuScreen(false), shell);
    EXPECT_FALSE(screens.IsNoBlockingMenuOpen());
}

TEST_F(MenuScreenTest, OptionButtonsShareOneMemberNameAndTakeTheirTextsAndCallbacksAsGiven)
{
    class Shell : public ShellScreen
    {
    public:
        explicit Shell(ScreenManager* manager) : ShellScreen(manager) {}
        void CreateComponents() override {}
    };
    Shell shell(&mScreens);
    std::vector<std::string> presses;
    test::AssertRecorder reports;
    // The two callbacks are stored in the order given, and one press runs both.
    GUIComponentButton* easy =
        shell.CreateOptionButton("MainMenuScreen_Play", {300.0f, 200.0f}, "EasyButton",
                                 {[&] { presses.push_back("easy 1"); }, [&] { presses.push_back("easy 2"); }});
    GUIComponentButton* hard = shell.CreateOptionButton("Hard", {300.0f, 260.0f}, "HardButton", {});
    EXPECT_EQ(reports.Count(), 0u) << "the shared member name is no duplicate to report";

    EXPECT_EQ(easy->mDataName, "EasyButton");
    EXPECT_EQ(hard->mDataName, "HardButton");
    // The second button is added to the component list although its member name is taken.
    EXPECT_EQ(shell.GetComponents().back(), hard);
    EXPECT_EQ(easy->GetTextCopy(), "MainMenuScreen_Play") << "no text-key lookup";
    EXPECT_EQ(easy->mPosition, Vector2(0.0f, 0.0f)) << "the position is the caller's or the layout's";
    EXPECT_FALSE(easy->IsSelected());

    ComponentData record;
    record.HasData = true;
    record.Name = "HardButton";
    record.SelectOnClick = true;
    // Both buttons share a member name, so the data name is what tells them apart here.
    shell.ApplyComponentData(record, "HardButton");
    EXPECT_TRUE(hard->mData.SelectOnClick) << "the layout reaches a later option button by its name";
    EXPECT_FALSE(easy->mData.SelectOnClick);

    easy->ShowAndEnable();
    hard->ShowAndEnable();
    // The qualified call runs the base class's Press and goes past an override in the button
    // class. The second button has no callbacks and still reports the press as taken.
    EXPECT_TRUE(easy->GUIComponent::Press({}));
    EXPECT_TRUE(hard->GUIComponent::Press({}));
    EXPECT_EQ(presses, (std::vector<std::string>{"easy 1", "easy 2"}));
    // Both buttons are deleted with the screen, once each (the sanitizer build checks).
}

}  // namespace
}  // namespace vel
