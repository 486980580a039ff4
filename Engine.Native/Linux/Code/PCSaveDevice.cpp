#include "Linux/Code/PCSaveDevice.h"

#include "Code/Debug/Assert.h"
#include "Code/Platform/PlatformFile.h"
#include "Platform/Os/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace vel
{
namespace
{
constexpr size_t kTempNamePrefixLength = 8;
constexpr uint32_t kTempNumberMask = 0xFFFF;

// Distinct numbers for the temporary files of one run, starting from the clock.
std::atomic<uint32_t> sTempNameNumber{static_cast<uint32_t>(std::time(nullptr))};

std::string RelativePath(const std::string& folder, const std::string& fileName)
{
    return folder.empty() ? fileName : PlatformFile::CombinePath(folder, fileName);
}
}  // namespace

bool PCSaveDevice::Init()
{
    mBackupsEnabled = true;
    return mLock.Init(Mutex::kDefaultSpinCount, "PCSaveDevice");
}

void PCSaveDevice::Shutdown()
{
    mLock.Destroy();
}

std::string PCSaveDevice::MakeTempSaveFileName(const std::string& fileName)
{
    char number[8];
    snprintf(number, sizeof(number), "%04X", sTempNameNumber.fetch_add(1) & kTempNumberMask);
    return fileName.substr(0, kTempNamePrefixLength) + number + ".tmp";
}

uint8_t PCSaveDevice::Load(const std::string&, const std::string& folder, const std::string& fileName,
                           const SaveReader& reader)
{
    const std::string relative = RelativePath(folder, fileName);
    MutexLock lock(mLock);
    if (!FileSystem::Exists(FileSystem::ResolvePath(kSaveResourceDirectory, relative)))
    {
        VEL_LOG(kLogInfo, "Unable to find save file: %s", relative.c_str());
        return kSaveResultFailed;
    }
    VEL_LOG(kLogInfo, "Opening save file for reading: %s", relative.c_str());
    FileStream stream;
    if (!PlatformFile::Open(kSaveResourceDirectory, relative, PlatformFile::kModeReadBinary, stream))
    {
        VEL_LOG(kLogError, "Save File (%s) is Corrupt", relative.c_str());
        VEL_ASSERT_FAIL_MSG("Save File (%s) is Corrupt", relative.c_str());
        return kSaveResultCorrupt;
    }
    if (stream.GetSize() == 0)
        return kSaveResultFailed;
    reader(stream);
    return kSaveResultOk;
}

uint8_t PCSaveDevice::Save(const std::string& owner, const std::string& folder, const std::string& fileName,
                           const std::string&, const SaveWriter& writer)
{
    const std::string relative = RelativePath(folder, fileName);
    MutexLock lock(mLock);
    const std::string fullPath = FileSystem::ResolvePath(kSaveResourceDirectory, relative);
    const std::string tempName = MakeTempSaveFileName(fileName);
    const std::string tempPath = FileSystem::ResolvePath(kSaveResourceDirectory, tempName);

    FileStream stream;
    if (!stream.Open(kSaveResourceDirectory, tempName, kFileWrite | kFileBinary))
    {
        VEL_LOG(kLogError, "CreateStream Failed: %s (%s, owner %s)", strerror(errno), tempPath.c_str(), owner.c_str());
        return kSaveResultNone;
    }
    if (!writer(stream))
    {
        VEL_LOG(kLogError, "Write to file Failed: %s (owner %s)", tempPath.c_str(), owner.c_str());
        return kSaveResultFailed;
    }
    // The new bytes must be on disk before the rename makes them the file: a crash in between then
    // leaves either the old file or the new one, never a truncated one.
    if (!stream.Sync())
    {
        VEL_LOG(kLogError, "Write to file Failed: %s could not be flushed to disk (%s)", tempPath.c_str(),
                strerror(errno));
        return kSaveResultFailed;
    }
    stream.Close();
    if (std::rename(tempPath.c_str(), fullPath.c_str()) != 0)
    {
        VEL_LOG(kLogError, "Could not move %s to %s: %s", tempPath.c_str(), fullPath.c_str(), strerror(errno));
        return kSaveResultNone;
    }
    return kSaveResultOk;
}

}  // namespace vel
