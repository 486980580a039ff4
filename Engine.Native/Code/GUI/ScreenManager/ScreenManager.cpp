#include "GUI/ScreenManager/ScreenManager.h"

namespace vel
{

LeastFormCallRecorder ScreenManager::sCallRecorder;

void ScreenManager::HotLoadScreens()
{
    ReportLeastFormCall(sCallRecorder, "The screen manager", "HotLoadScreens");
}

}  // namespace vel
