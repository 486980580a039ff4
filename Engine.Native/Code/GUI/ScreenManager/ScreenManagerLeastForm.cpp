// Stand-ins of the screens' messages and hot load until the screens are built. The in-game UI does
// not draw messages yet, so a queued message is reported through ScreenManager::sCallRecorder
// ("QueueMessage <text>") and kept; the screens' data is not read yet, so their hot load is only
// reported ("HotLoadScreens"). Components take no mouse and no screen is modal yet, so the
// component under the mouse is null and no menu is modal (both reported without a recorder). The
// screens a script opens by name come with the screens, so AddScreen creates none ("AddScreen
// <name>" through ScreenManager::sCallRecorder); screens carry no hidden flag or record name yet,
// so FindScreenByName matches a screen's own name among those not leaving, and BringToFront moves
// the screen to the top of the stack without a transition.
#include "Code/GUI/ScreenManager/ScreenManager.h"

#include "Code/GUI/ScreenManager/GameScreen.h"

#include <algorithm>
#include <cstring>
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

GameScreen* ScreenManager::AddScreen(const char* name, const ScriptActionArgs&)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    ReportLeastFormCall(sCallRecorder, "The screens", std::string("AddScreen ") + name);
    return nullptr;
}

GameScreen* ScreenManager::FindScreenByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (GameScreen* screen : mScreens)
    {
        if (!screen->IsExiting() && strcmp(screen->GetName(), name) == 0)
            return screen;
    }
    return nullptr;
}

void ScreenManager::BringToFront(GameScreen* screen)
{
    const auto found = std::find(mScreens.begin(), mScreens.end(), screen);
    if (found == mScreens.end())
        return;
    mScreens.erase(found);
    mScreens.push_back(screen);
}

}  // namespace vel
