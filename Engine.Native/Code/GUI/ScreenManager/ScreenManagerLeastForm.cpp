// Stand-ins of the screens' messages and hot load until the screens are built. The in-game UI does
// not draw messages yet, so a queued message is reported through ScreenManager::sCallRecorder
// ("QueueMessage <text>") and kept; the screens' data is not read yet, so their hot load is only
// reported ("HotLoadScreens").
#include "Code/GUI/ScreenManager/ScreenManager.h"

#include <string>

namespace vel
{

LeastFormCallRecorder ScreenManager::sCallRecorder;

void ScreenManager::HotLoadScreens()
{
    ReportLeastFormCall(sCallRecorder, "The screen manager", "HotLoadScreens");
}

void ScreenManager::QueueMessage(const char* text)
{
    const std::string message = text ? text : "";
    ReportLeastFormCall(sCallRecorder, "The on-screen messages", "QueueMessage " + message);
    MutexLock lock(mErrorLock);
    mMessages.push_back(message);
}

}  // namespace vel
