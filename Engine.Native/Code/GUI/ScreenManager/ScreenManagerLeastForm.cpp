// Stand-in of the screen manager: the component under the top menu's selection cursor waits for
// the menus' cursor focus (null, reported without a recorder).
#include "Code/GUI/ScreenManager/ScreenManager.h"

namespace vel
{

GUIComponent* ScreenManager::GetTopMenuFocus() const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The screen manager", "GetTopMenuFocus");
    return nullptr;
}

}  // namespace vel
