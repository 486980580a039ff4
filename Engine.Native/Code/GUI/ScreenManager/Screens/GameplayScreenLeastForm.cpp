// Stand-in of the gameplay screen's restore until the saves are built: a request is remembered as
// the screen will remember it and reported through GameplayScreen::sCallRecorder ("RequestRestore
// <path>"), but no update carries it out yet.
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"

namespace vel
{

bool GameplayScreen::sRestorePending = false;
std::string GameplayScreen::sRestorePath;
std::string GameplayScreen::sPreviousRestorePath;
LeastFormCallRecorder GameplayScreen::sCallRecorder;

void GameplayScreen::RequestRestore(const std::string& savePath)
{
    sPreviousRestorePath = sRestorePath;
    sRestorePending = true;
    sRestorePath = savePath;
    ReportLeastFormCall(sCallRecorder, "The gameplay screen's restore", "RequestRestore " + savePath);
}

}  // namespace vel
