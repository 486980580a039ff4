// Stand-in of the boot load's hand-over until the launch screen is built (its states, progress bar,
// announcement and load screen). When the boot jobs are done it makes the gameplay screens and,
// with DirectLoadShell and DemoMode off, the first map: the current profile's save restored with
// DirectLoadCheckpoint, the developer save named by DirectLoadSave, else the DirectLoad map; a
// save that does not restore queues "SaveErrorCorruptPC" and the DirectLoad map starts instead.
// Then the launch screen leaves. Reports through ReportLeastFormCall as "LaunchScreen hand-over".
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <memory>

namespace vel
{
namespace
{
// The restored save's map is begun by the restore; false when there was nothing to restore.
bool RestoreBootSave(ScreenManager& screens)
{
    const std::string& profile = ProfileManager::sCurrentProfileName;
    std::string fileName;
    std::unique_ptr<BinaryLoadData> loadData;
    uint8_t result = 0;
    if (ConfigOptions::DirectLoadCheckpoint)
    {
        VEL_LOG(kLogInfo, "loading default profile: %s", profile.c_str());
        fileName = PlatformFile::ChangeExtension(profile, ".sav");
        result = ProgressManager::LoadVerified(profile, fileName, loadData, sLocalSaveDevice);
    }
    else if (!ConfigOptions::DirectLoadSave.empty())
    {
        fileName = ConfigOptions::DirectLoadSave;
        result = ProgressManager::DevLoad(profile, fileName, loadData);
    }
    else
    {
        return false;
    }
    if (result == 3 && ProgressManager::Restore(loadData))
        return true;
    if (result == 2 || result == 3)
        screens.ReportError({"SaveErrorCorruptPC", "", fileName, profile, "", 0});
    return false;
}
}  // namespace

void LaunchScreen::Update(float)
{
    if (mHandedOver || !IsDoneLoading())
        return;
    mHandedOver = true;
    ReportLeastFormCall(nullptr, "The launch screen", "LaunchScreen hand-over");
    App* app = mScreenManager->GetApp();
    if (app != nullptr)
        app->CreateGameplayScreen();
    World* world = World::Instance();
    if (world != nullptr && !ConfigOptions::DemoMode && !ConfigOptions::DirectLoadShell &&
        !RestoreBootSave(*mScreenManager))
    {
        world->mNextMapName = ConfigOptions::DirectLoad;
        world->mBeginRequest = BeginRequest::LoadMap;
        world->mClearOnBegin = true;
    }
    ExitScreen();
}

}  // namespace vel
