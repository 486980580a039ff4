// Stand-in of the main menu until the front end is built: the screen on the stack with its name,
// blocking the input below it and drawing nothing; its construction is reported through
// MainMenuScreen::sCallRecorder ("MainMenuScreen").
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"

namespace vel
{

LeastFormCallRecorder MainMenuScreen::sCallRecorder;

MainMenuScreen::MainMenuScreen(ScreenManager* manager, const char* name) : GameScreen(kType), mName(name ? name : "")
{
    mScreenManager = manager;
    mBlocksInputBelow = true;
    ReportLeastFormCall(sCallRecorder, "The main menu", "MainMenuScreen");
}

}  // namespace vel
