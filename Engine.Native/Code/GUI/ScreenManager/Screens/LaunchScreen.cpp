#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"

#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <chrono>

namespace vel
{
namespace
{
constexpr const char* kBaseBanks[] = {"Launch", "Dev", "GUI", "GUI_Mouse", "Fx", "ScriptsBase"};

// The data load of the boot. Data files that turn out broken set InvalidData while the main loop
// already runs, after the start-up's own check: the corrupt-data error is queued here instead.
void LoadGameData(ScreenManager* manager)
{
    bool wasInvalid = ConfigOptions::InvalidData;
    GameDataManager::ReadGameData();
    if (ConfigOptions::InvalidData && !wasInvalid)
        manager->ReportError({"DataFileCorrupt", "Error Reading Data", "", "", "", 0});
}

// Audio starts before the data load, whose sound names are checked against the start-up banks;
// the base banks follow it.
void LoadAudioAndGameData(ScreenManager* manager)
{
    const auto start = std::chrono::steady_clock::now();
    AudioManager::Initialize(kResourceAudio, kResourceContent, ConfigOptions::ProfileAudio);
    VEL_LOG(kLogInfo, "AudioManager::Initialize took %fs",
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    LoadGameData(manager);
    for (const char* bank : kBaseBanks)
        AudioManager::LoadBank(bank, PackageGroup::Base);
}
}  // namespace

LaunchScreen* LaunchScreen::Create(ScreenManager& manager)
{
    LaunchScreen* screen = VEL_NEW(LaunchScreen);
    if (screen == nullptr)
        return nullptr;
    screen->mScreenManager = &manager;
    ScreenManager* screens = &manager;
    screen->mPendingJobs.push_back(LoadTaskScheduler.Submit([screens] { LoadAudioAndGameData(screens); }));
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
