// Stand-in of the credits screen until its credits come: an empty shell screen of its type.
#include "Code/GUI/ScreenManager/Screens/AboutScreen.h"

namespace vel
{

LeastFormCallRecorder AboutScreen::sCallRecorder;

AboutScreen::AboutScreen(ScreenManager* manager, GameScreen* opener)
    : ShellScreen(kType, manager),
      mOpenerScreen(opener)
{
    CreateComponents();
}

void AboutScreen::CreateComponents()
{
    // It stands beside the settings' category column, which keeps the input.
    mBlocksInputBelow = false;
    ReportLeastFormCall(sCallRecorder, "The credits screen", "AboutScreen");
}

}  // namespace vel
