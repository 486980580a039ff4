// Stand-ins of the screen manager until the menu screens and the error dialogs are built. No menu
// has components yet, so the component under the mouse and under the selection cursor is null
// (reported without a recorder), and the menus have no layout files to reload or texts to refresh:
// ReloadMenus and RefreshTexts report through ScreenManager::sCallRecorder ("ReloadMenus",
// "RefreshTexts"). There are no error dialogs yet, so CheckErrors leaves the queued errors (each
// logged when it was reported) in the queue.
#include "Code/GUI/ScreenManager/ScreenManager.h"

namespace vel
{

LeastFormCallRecorder ScreenManager::sCallRecorder;

GUIComponent* ScreenManager::GetMouseOverComponent() const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The screen manager", "GetMouseOverComponent");
    return nullptr;
}

GUIComponent* ScreenManager::GetTopMenuFocus() const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The screen manager", "GetTopMenuFocus");
    return nullptr;
}

void ScreenManager::ReloadMenus()
{
    ReportLeastFormCall(sCallRecorder, "The screen manager", "ReloadMenus");
}

void ScreenManager::RefreshTexts()
{
    ReportLeastFormCall(sCallRecorder, "The screen manager", "RefreshTexts");
}

void ScreenManager::CheckErrors()
{
}

}  // namespace vel
