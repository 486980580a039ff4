// Stand-in of the main menu until the front end is built: the screen on the stack with its name,
// blocking the input below it; its construction is reported through MainMenuScreen::sCallRecorder
// ("MainMenuScreen"). It shows the game's name and one prompt in the debug font, and the Select or
// Confirm control (Space, Enter, a left click, the pad's A or X) plays: the screen leaves and the map the option
// DirectLoad names begins through the world's begin request, as the menu's play entry will.
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugText.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/World/World.h"

namespace vel
{

namespace
{
constexpr uint8_t kMenuBlendState = 1;
constexpr Vector2 kTitlePoint{790.0f, 460.0f};
constexpr Vector2 kPromptPoint{790.0f, 540.0f};
}  // namespace

LeastFormCallRecorder MainMenuScreen::sCallRecorder;

MainMenuScreen::MainMenuScreen(ScreenManager* manager, const char* name) : GameScreen(kType), mName(name ? name : "")
{
    mScreenManager = manager;
    mBlocksInputBelow = true;
    ReportLeastFormCall(sCallRecorder, "The main menu", "MainMenuScreen");
}

bool MainMenuScreen::HandleInput(InputHandler* input, float)
{
    static const HashGuid kConfirm("Confirm");
    if (input == nullptr || mIsExiting ||
        !(input->IsSelectPressed() || input->IsControlPressed(Controls::GetControl(kConfirm))))
        return true;
    if (World* world = World::Instance())
    {
        world->mNextMapName = ConfigOptions::DirectLoad;
        world->mBeginRequest = BeginRequest::LoadMap;
        world->mClearOnBegin = true;
    }
    ExitScreen();
    return true;
}

void MainMenuScreen::Draw(float)
{
    DrawManager::Begin(DrawManager::sGuiEffect, kMenuBlendState, 0, 0);
    DrawDebugText("Orvane II", kTitlePoint, Color(0xFFFFFFFFu), 3.0f);
    DrawDebugText("Press Enter to play", kPromptPoint, Color(0xFFC0C0C0u), 1.5f);
    DrawManager::End();
}

}  // namespace vel
