#pragma once
// What the cloud-save dialogs know of each save file's last synchronisation: per file, the checksum
// of the cloud copy as last fetched, and the cloud and local checksums at the last synchronisation
// (the last two kept in "cloud.cache" on the local save device); per profile, the synchronisation
// state the profile screen shows. A version of a save is named by the checksum word of its
// container header.
//
// Static functions over four process-wide tables keyed by byte-wise strings. A lookup of an absent
// name gives 0 (or NoChanges) and adds nothing; a store adds the name. The tables share one lock,
// so the dialogs' jobs on the save worker and the main thread may use them alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

class IPlatformSaveDevice;

enum class CloudSyncState : uint8_t
{
    NoChanges = 0,       // local and cloud files are the same
    NewerLocalSave = 1,  // progress made locally, to be uploaded
    NewerCloudSave = 2,  // progress made in the cloud, to be downloaded
    Conflicted = 3,      // both changed: the player chooses
};

class CloudCacheManager
{
public:
    static constexpr const char* kCacheFileName = "cloud.cache";
    // The longest save file name the cache file may hold.
    static constexpr uint32_t kMaxNameBytes = 260;

    // Reads "cloud.cache" from the local device into the two persisted tables, replacing them only
    // when the whole file was read; a short or damaged file is logged and changes nothing. Nothing
    // unless saving and loading are allowed and a local device exists.
    static void Load();
    // Writes the two persisted tables into "cloud.cache" on the local device; without a local
    // device a "SaveErrorGeneric" report is queued instead.
    static void Save();

    static uint32_t GetCloudChecksum(const std::string& fileName);
    static void SetCloudChecksum(const std::string& fileName, uint32_t checksum);
    static uint32_t GetPreviousCloudChecksum(const std::string& fileName);
    static void SetPreviousCloudChecksum(const std::string& fileName, uint32_t checksum);
    static uint32_t GetPreviousLocalChecksum(const std::string& fileName);
    // Makes the cloud checksum of every file whose name holds `filter` (every file for an empty
    // one) its previous cloud and previous local checksum.
    static void AdoptCloudChecksums(std::string_view filter);
    // Stores the checksum each file has on `device` as its cloud checksum; a file that is not read
    // keeps its entry. Nothing without a device. Like ReadDeviceChecksum, each file is read in its
    // write order (ProgressManager::ChangeInWriteOrder), after the writes of it accepted before.
    static void FetchCloudChecksums(IPlatformSaveDevice* device, const std::vector<std::string>& fileNames);
    // The checksum of the file on `device`, read in its write order; 0 without a device or when it
    // is not read.
    static uint32_t ReadDeviceChecksum(IPlatformSaveDevice* device, const std::string& fileName);
    static void SetCloudChecksumFromBuffer(const std::string& fileName, const void* bytes, size_t size);
    static uint32_t ReadBufferChecksum(const void* bytes, size_t size);

    static CloudSyncState GetSyncState(const std::string& profileName);
    static void SetSyncState(const std::string& profileName, CloudSyncState state);
    // Empties all four tables.
    static void Clear();
};

}  // namespace vel
