// Stand-ins of the screens' messages and hot load until the screens are built. The in-game UI does
// not draw messages yet, so a queued message is reported through ScreenManager::sCallRecorder
// ("QueueMessage <text>") and kept; the screens' data is not read yet, so their hot load is only
// reported ("HotLoadScreens"). Components take no mouse and no screen is modal yet, so the
// component under the mouse is null and no menu is modal (both reported without a recorder).
#include "Code/GUI/ScreenManager/ScreenManager.h"

#include <string>

namespace vel
{

LeastFormCallRecorder ScreenManager::sCallRecorder;

void ScreenManager::HotLoadScreens()
{
    ReportLeastFormCall(sCallRecorder, "The screen manager", "HotLoadScreens");
}

GUIComponent* ScreenManager::GetMouseOverComponent() const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The screen manager", "GetMouseOverComponent");
    return nullptr;
}

bool ScreenManager::HasNoModalMenu() const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The screen manager", "HasNoModalMenu");
    return true;
}

void ScreenManager::QueueMessage(const char* text)
{
    const std::string message = text ? text : "";
    ReportLeastFormCall(sCallRecorder, "The on-screen messages", "QueueMessage " + message);
    MutexLock lock(mErrorLock);
    mMessages.push_back(message);
}

}  // namespace vel
