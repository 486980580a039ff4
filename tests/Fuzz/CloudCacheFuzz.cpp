// Fuzzes the cloud cache's reader: arbitrary bytes stand as "cloud.cache" in the save folder of a
// real save device, are loaded, and the tables are saved and loaded again. A file is either taken
// whole or leaves the tables as they were; what was taken saves and reloads to a file of the same
// size. A report, a sanitizer finding, a read past the input or a hang is a finding.
#include "Code/Players/CloudCacheManager.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "FuzzSupport.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <fstream>
#include <sstream>
#include <string>

namespace
{
using namespace vel;

PCSaveDevice sDevice;
std::string sCacheFile;

bool AbortOnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return fuzz::AcceptReportsFrom({}, expression, message, file, line);
}

std::string ReadCacheFile()
{
    std::ifstream in(sCacheFile, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(&AbortOnAssert);
    Log::SetConsoleLevels(0);
    const std::string folder = fuzz::MakeTemporaryFolder("cloud-cache-fuzz");
    FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, folder);
    fuzz::Check(sDevice.Init(), "the save device starts");
    sLocalSaveDevice = &sDevice;
    sCacheFile = folder + "/" + CloudCacheManager::kCacheFileName;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CloudCacheManager::Clear();
    // A sentinel that only a file read whole replaces.
    CloudCacheManager::SetPreviousCloudChecksum("Sentinel", 1);
    fuzz::WriteFile(sCacheFile, data, size);
    CloudCacheManager::Load();
    const bool taken = CloudCacheManager::GetPreviousCloudChecksum("Sentinel") != 1;
    CloudCacheManager::Save();
    const std::string saved = ReadCacheFile();
    fuzz::Check(saved.size() >= 12, "a saved cache holds the magic and two counts");
    if (taken)
        fuzz::Check(saved.size() <= size, "a file taken whole saves no larger than it was");

    CloudCacheManager::SetPreviousCloudChecksum("Marker", 2);
    CloudCacheManager::Load();
    fuzz::Check(CloudCacheManager::GetPreviousCloudChecksum("Marker") == 0, "a saved cache loads whole");
    CloudCacheManager::Save();
    fuzz::Check(ReadCacheFile().size() == saved.size(), "a reloaded cache saves to the same size");
    return 0;
}
