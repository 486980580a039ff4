// Builds a menu from a layout file and drives it with scripted input, printing what the menu does.
//
//   MenuProbe CONTENT LAYOUT [--buttons N] [--script FILE] [--updates N]
//
// CONTENT is the content folder (its "Game/GUI/<LAYOUT>.sjson" is read after the shared
// "GUI/MenuScreen.sjson"). The menu makes its standard components, then N code-made buttons (the
// members "mButton0" ..., which the layout's entries "Button0" ... configure; shown and enabled
// after the load), loads its layout and goes on a screen stack over a gameplay test screen. Player
// 0 plays on controller slot 0; the probe runs 60 updates per second of 1/60 s, without --updates
// up to the script's last update (at least one). The script takes the input tools' lines (see
// tools/Common/InputScript.h) and "<update> exit" (the menu's ExitScreen).
//
// After the load it prints
//   title «<text>» font <name> colour <r> <g> <b> <a>
//   component <index> <data name> type <kind>          (per component, in list order)
// then per update
//   update <n>, selected <data name|->, mouseover <data name|->, cursor <x> <y>,
//   press <data name> (per press), trigger <name> <layout name> (as each menu trigger's handler
//   runs), state <ScreenState>
// Reports print as "ASSERT <message>", the log's information lines as "log <text>".
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/Script.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include "../Common/AssertLines.h"
#include "../Common/InputScript.h"

#include <SDL2/SDL.h>
#include <lua.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWindowWidth = 480;
constexpr int kWindowHeight = 270;

std::vector<std::string> sPending;
// The menu, whose layout names the triggers it raises.
const MenuScreen* sMenu = nullptr;

void PrintLogLine(void*, uint32_t level, const char* line, size_t length)
{
    if (level != kLogInfo)
        return;
    while (length > 0 && line[length - 1] == '\n')
        --length;
    printf("log %.*s\n", static_cast<int>(length), line);
}

// A code-made button: a box of the layout's Width and Height centred on its position that notes
// its presses.
class ProbeButton : public GUIComponent
{
public:
    Rectangle GetBounds() override
    {
        const float width = mData.Width > 0.0f ? mData.Width : 200.0f;
        const float height = mData.Height > 0.0f ? mData.Height : 40.0f;
        const Vector2 position = GetPosition();
        return Rectangle(static_cast<int32_t>(position.x - width / 2.0f),
                         static_cast<int32_t>(position.y - height / 2.0f), static_cast<int32_t>(width),
                         static_cast<int32_t>(height));
    }
    bool IsActivated() override { return IsEnabled(); }
    uint32_t GetComponentType() override { return TYPE_GUI_BUTTON; }
    bool Press(Vector2 position) override
    {
        sPending.push_back("press " + mDataName);
        return GUIComponent::Press(position);
    }
};

class ProbeMenu : public MenuScreen
{
public:
    // A menu of its own kind, with the menu bits the stack's menu queries look for.
    static constexpr uint32_t kType = 0x80000003;

    explicit ProbeMenu(ScreenManager* manager) : MenuScreen(kType, manager) {}
    const char* GetName() const override { return "MenuProbe"; }

    void AddButtons(int32_t count)
    {
        mButtons.resize(static_cast<size_t>(count), nullptr);
        for (int32_t i = 0; i < count; ++i)
            AddMemberComponent(mButtons[i], new ProbeButton(), "mButton" + std::to_string(i), TYPE_GUI_BUTTON);
    }

    std::vector<ProbeButton*> mButtons;
};

class GameplayTestScreen : public GameScreen
{
public:
    GameplayTestScreen() : GameScreen(GameplayScreen::kType) {}
    const char* GetName() const override { return "GameplayTestScreen"; }
};

// Called as "dispatch( handler, args )": the handler's upvalue names its trigger.
int NoteTrigger(lua_State* state)
{
    if (lua_getupvalue(state, 1, 1) == nullptr)
        return 0;
    sPending.push_back(std::string("trigger ") + static_cast<const char*>(lua_touserdata(state, -1)) + " " +
                       (sMenu != nullptr ? sMenu->mScreenData.Name : std::string("-")));
    lua_pop(state, 1);
    return 0;
}

void RegisterMenuHandlers()
{
    const LuaInterface& lua = ScriptManager::LuaInterface;
    ScriptManager::LuaInterface.Reset();
    ScriptManager::sGlobals = lua.GetGlobals();
    ScriptManager::sDispatchFunction = lua.PushCFunction(&NoteTrigger);
    for (const Trigger trigger : {Trigger::OnMenuOpened, Trigger::OnMenuClosed, Trigger::OnMenuCloseFinished})
    {
        const LuaFunction handler = lua.PushCClosure(const_cast<char*>(Script::GetTriggerName(trigger)), &NoteTrigger);
        const LuaTable registration = lua.NewTable();
        registration.SetFunction(1, handler);
        ScriptManager::RegisterTriggerScript(trigger, registration);
    }
}

std::string NameOf(const GUIComponent* component)
{
    return component != nullptr ? component->mDataName : "-";
}

void FlushPending()
{
    for (const std::string& line : sPending)
        printf("%s\n", line.c_str());
    sPending.clear();
}

void PrintLayout(ProbeMenu& menu)
{
    if (GUIComponentTextBox* title = menu.mTitleText)
    {
        const Color colour = title->mTextColor;
        printf("title «%s» font %s colour %u %u %u %u\n", title->GetText().c_str(),
               title->mFont.empty() ? "-" : title->mFont.c_str(), unsigned{colour.Red()}, unsigned{colour.Green()},
               unsigned{colour.Blue()}, unsigned{colour.Alpha()});
    }
    const std::vector<GUIComponent*>& components = menu.GetComponents();
    for (size_t i = 0; i < components.size(); ++i)
        printf("component %zu %s type %u\n", i, NameOf(components[i]).c_str(), components[i]->GetComponentType());
}

void Usage()
{
    fprintf(stderr, "usage: MenuProbe CONTENT LAYOUT [--buttons N] [--script FILE] [--updates N]\n");
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        Usage();
        return 2;
    }
    const std::string content = argv[1];
    const std::string layout = argv[2];
    int32_t buttons = 0;
    int32_t updates = -1;
    const char* scriptPath = nullptr;
    for (int i = 3; i < argc; ++i)
    {
        if (strcmp(argv[i], "--buttons") == 0 && i + 1 < argc)
            buttons = atoi(argv[++i]);
        else if (strcmp(argv[i], "--updates") == 0 && i + 1 < argc)
            updates = atoi(argv[++i]);
        else if (strcmp(argv[i], "--script") == 0 && i + 1 < argc)
            scriptPath = argv[++i];
        else
        {
            Usage();
            return 2;
        }
    }
    std::vector<InputScriptLine> script;
    if (scriptPath != nullptr && !ReadInputScript("MenuProbe", scriptPath, script))
        return 2;
    if (buttons < 0)
    {
        Usage();
        return 2;
    }
    if (updates < 0)
        updates = UpdatesForScript(script);

    // Without a display the same code runs on SDL's offscreen driver.
    UseOffscreenDriverWithoutDisplay();
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    const int sink = Log::AddSink(PrintLogLine, nullptr);
    SetAssertHandler(PrintAssertLine);
    FileSystem::SetResourceDirectory(kResourceContent, content);
    FileSystem::SetResourceDirectory(kResourceGame, FileSystem::JoinPath(content, "Game"));

    InputScript input;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        input.mWindow = SDL_CreateWindow("MenuProbe", 0, 0, kWindowWidth, kWindowHeight, 0);
    ConfigOptions::RequireFocusToUpdate = false;
    if (input.mWindow == nullptr || !initInputSystemSDL(input.mWindow))
    {
        fprintf(stderr, "MenuProbe: no input: %s\n", SDL_GetError());
        cleanExitInputSystem();
        Log::RemoveSink(sink);
        return 1;
    }
    Controls::Initialize();
    PlayerManager& players = PlayerManager::Instance();
    players.AssignController(players.AddPlayer(0), 0);
    InputHandler* handler = players.GetInput(0);
    RegisterMenuHandlers();

    int result = 0;
    {
        ScreenManager screens(nullptr, nullptr);
        screens.PushScreen(VEL_NEW(GameplayTestScreen));
        auto* menu = VEL_NEW(ProbeMenu, &screens);
        sMenu = menu;
        menu->CreateStandardComponents();
        menu->AddButtons(buttons);
        menu->LoadFromFile("GUI/" + layout + ".sjson");
        for (ProbeButton* button : menu->mButtons)
            button->ShowAndEnable();
        screens.PushScreen(menu);
        FlushPending();
        PrintLayout(*menu);

        bool gone = false;
        for (int32_t update = 0; update < updates; ++update)
        {
            printf("update %d\n", update);
            for (const InputScriptLine& line : script)
            {
                if (line.mUpdate != update)
                    continue;
                if (line.mCommand == "exit")
                {
                    if (!gone)
                        menu->ExitScreen();
                }
                else if (!RunInputCommand(input, line.mCommand))
                {
                    printf("error script line %d: %s\n", line.mLine, line.mCommand.c_str());
                    result = 1;
                }
            }
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0)
                ForwardInputEvent(event);
            updateInputSystem(ConfigOptions::X, ConfigOptions::Y);
            players.HandleInput(kStep);
            // A menu that ran its OnExit is off the stack; the manager deletes it at its next walk.
            gone = gone || menu->mMarkedForRemoval;
            if (!gone)
            {
                if (!menu->IsExiting() && menu->GetScreenState() != ScreenState::Hidden)
                    menu->HandleInput(handler, kStep);
                menu->Update(kStep, &players);
            }
            FlushPending();
            if (!gone)
            {
                printf("selected %s\n", NameOf(menu->GetSelectedComponent()).c_str());
                printf("mouseover %s\n", NameOf(menu->GetMouseOverComponent()).c_str());
            }
            const Vector2 cursor = handler->GetCursorPosition();
            printf("cursor %g %g\n", cursor.x, cursor.y);
            printf("state %s\n", gone ? "Hidden" : GetScreenStateName(menu->GetScreenState()));
            gone = gone || menu->mMarkedForRemoval;
            fflush(stdout);
        }
    }

    ScriptManager::ClearState();
    ScriptManager::LuaInterface.Close();
    players.ShutDown();
    ShutdownInput();
    cleanExitInputSystem();
    SDL_DestroyWindow(input.mWindow);
    SDL_Quit();
    Log::RemoveSink(sink);
    return result;
}
