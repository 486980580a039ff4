// Stand-ins of the screen manager until the error dialogs are built. The component under the top
// menu's selection cursor waits for the menus' cursor focus (null, reported without a recorder).
// There are no error dialogs yet, so CheckErrors leaves the queued errors (each logged when it was
// reported) in the queue.
#include "Code/GUI/ScreenManager/ScreenManager.h"

namespace vel
{

GUIComponent* ScreenManager::GetTopMenuFocus() const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The screen manager", "GetTopMenuFocus");
    return nullptr;
}

void ScreenManager::CheckErrors()
{
}

}  // namespace vel
