#pragma once
// A temporary save folder with an initialised save device published as the local device, for
// tests that watch what the game saves: the files it holds once the save worker is idle. Restores
// the folder binding and the device pointer it found.
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Support/TempDir.h"

#include <string>

namespace vel::test
{

class SaveFolder
{
public:
    SaveFolder()
        : mSavedRoot(FileSystem::GetResourceDirectory(PCSaveDevice::kSaveResourceDirectory)),
          mSavedDevice(sLocalSaveDevice)
    {
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, mFolder.Path());
        mDevice.Init();
        sLocalSaveDevice = &mDevice;
    }
    ~SaveFolder()
    {
        LoadTaskScheduler.WaitIdle();
        sLocalSaveDevice = mSavedDevice;
        mDevice.Shutdown();
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, mSavedRoot);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    // The file's bytes once every queued device write has finished; empty when it is missing.
    std::string Read(const std::string& name)
    {
        LoadTaskScheduler.WaitIdle();
        return FileSystem::Exists(mFolder.File(name)) ? mFolder.Read(name) : std::string();
    }

    TempDir mFolder;
    PCSaveDevice mDevice;

private:
    std::string mSavedRoot;
    IPlatformSaveDevice* mSavedDevice;
};

}  // namespace vel::test
