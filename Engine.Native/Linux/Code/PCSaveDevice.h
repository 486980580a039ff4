#pragma once
// The save device of this platform: files live under the save folder root (the per-user folder,
// kUserDataResourceDirectory). A save writes a temporary file in the save directory, flushes it to
// disk and renames it over the file, so a failed or interrupted save never loses the previous
// version; a temporary file whose writer failed stays behind for inspection.
//
// Present so far: Load and Save. Backups, listings and deletion come with the save system. Every
// operation holds the device's recursive lock, so any thread may use an initialised device; Init
// must precede use and Shutdown must follow it.
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Platform/Os/Mutex.h"

#include <cstdint>
#include <string>

namespace vel
{

class PCSaveDevice final : public IPlatformSaveDevice
{
public:
    static constexpr uint32_t kSaveResourceDirectory = kUserDataResourceDirectory;

    // Turns backups on and creates the lock (spin count 1500); false when the lock cannot be made.
    bool Init();
    void Shutdown();

    uint8_t Load(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const SaveReader& reader) override;
    uint8_t Save(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const std::string& displayText, const SaveWriter& writer) override;

    // The first 8 characters of the file name, 4 upper-case hexadecimal digits and ".tmp".
    static std::string MakeTempSaveFileName(const std::string& fileName);

    bool mBackupsEnabled = false;

private:
    Mutex mLock;
};

}  // namespace vel
