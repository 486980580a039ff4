// Stand-in of the save picker's screen until it is built: opening the picker in backup mode pushes
// nothing and is reported through LoadSaveScreen::sCallRecorder ("LoadSaveScreen backups").
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"

namespace vel
{

LeastFormCallRecorder LoadSaveScreen::sCallRecorder;

void LoadSaveScreen::OpenBackups(ScreenManager*)
{
    ReportLeastFormCall(sCallRecorder, "The save picker", "LoadSaveScreen backups");
}

}  // namespace vel
