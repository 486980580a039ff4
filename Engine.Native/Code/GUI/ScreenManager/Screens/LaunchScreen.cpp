#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Platform/PlatformService.h"
#include "Platform/Os/Memory.h"

namespace vel
{
namespace
{
// The data load of the boot. Data files that turn out broken set InvalidData while the main loop
// already runs, after the start-up's own check: the corrupt-data error is queued here instead.
void LoadGameData(ScreenManager* manager)
{
    bool wasInvalid = ConfigOptions::InvalidData;
    GameDataManager::ReadGameData();
    if (ConfigOptions::InvalidData && !wasInvalid)
        manager->ReportError({"DataFileCorrupt", "Error Reading Data", "", "", "", 0});
}
}  // namespace

LaunchScreen* LaunchScreen::Create(ScreenManager& manager)
{
    LaunchScreen* screen = VEL_NEW(LaunchScreen);
    if (screen == nullptr)
        return nullptr;
    screen->mScreenManager = &manager;
    ScreenManager* screens = &manager;
    screen->mPendingJobs.push_back(LoadTaskScheduler.Submit([screens] { LoadGameData(screens); }));
    return screen;
}

LaunchScreen::~LaunchScreen()
{
    LoadTaskScheduler.WaitAllAndAssist(mPendingJobs.data(), static_cast<uint32_t>(mPendingJobs.size()));
}

bool LaunchScreen::IsDoneLoading()
{
    return LoadTaskScheduler.AreAllDone(mPendingJobs.data(), static_cast<uint32_t>(mPendingJobs.size()));
}

}  // namespace vel
