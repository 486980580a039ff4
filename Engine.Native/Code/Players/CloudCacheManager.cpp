/*
 * Remembers checksums per file name in three tables, plus a sync state per profile name, all in
 * one process-wide set behind one mutex. The current cloud checksums come from a device or a
 * buffer and live only in memory; the two previous tables are what Save writes and Load brings
 * back. AdoptCloudChecksums is the step that turns current values into previous ones, so it has to
 * run before Save for them to persist. Device access happens outside the mutex, which is held only
 * while the tables are touched.
 */
#include "Code/Players/CloudCacheManager.h"

#include "Code/App.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Players/SaveFormat.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace vel
{
namespace
{
constexpr const char* kCacheContainer = "Cloud Cache";
constexpr size_t kInitialCacheBytes = 4096;

using ChecksumTable = std::unordered_map<std::string, uint32_t>;

// The whole shared state. The mutex is not recursive, so code that holds it must use the tables
// directly and not call the getters or setters here.
struct Tables
{
    std::mutex mLock;
    ChecksumTable mCloud;
    ChecksumTable mPreviousCloud;
    // Filled only by Load and AdoptCloudChecksums; unlike the other two checksum tables it has no
    // setter for a single file.
    ChecksumTable mPreviousLocal;
    std::unordered_map<std::string, CloudSyncState> mSyncStates;
};

// The tables are built on the first call, which C++ makes thread-safe, so callers do not depend on
// the order in which global objects are constructed.
Tables& GetTables()
{
    static Tables sTables;
    return sTables;
}

// Uses find, not operator[], so asking about an unknown file adds no entry. The result 0 therefore
// means either no entry or a stored 0. The caller holds the lock.
uint32_t Lookup(const ChecksumTable& table, const std::string& fileName)
{
    auto it = table.find(fileName);
    return it == table.end() ? 0u : it->second;
}

// The member pointer picks the table, so one body serves all the getters. The format must take a
// string and then an unsigned number. The value is copied under the lock and logged after its
// release.
uint32_t Get(ChecksumTable Tables::*table, const std::string& fileName, const char* format)
{
    Tables& tables = GetTables();
    uint32_t checksum = 0;
    {
        std::lock_guard<std::mutex> lock(tables.mLock);
        checksum = Lookup(tables.*table, fileName);
    }
    VEL_LOG(kLogInfo, format, fileName.c_str(), checksum);
    return checksum;
}

void Set(ChecksumTable Tables::*table, const std::string& fileName, uint32_t checksum, const char* format)
{
    VEL_LOG(kLogInfo, format, fileName.c_str(), checksum);
    Tables& tables = GetTables();
    std::lock_guard<std::mutex> lock(tables.mLock);
    (tables.*table)[fileName] = checksum;
}

// One persisted table: a count, then per entry a name and its checksum. Every count and length
// is checked against the bytes left before anything is stored.
bool ReadTable(BinaryLoadData& data, ChecksumTable& table, const char* format)
{
    uint32_t count = 0;
    if (!data.ReadUInt32(count))
        return false;
    // Each entry takes at least 8 bytes (an empty name's length and the checksum).
    if (count > data.BytesLeft() / 8)
    {
        VEL_LOG(kLogError, "Cloud cache: %u entries do not fit the %llu bytes left", count,
                static_cast<unsigned long long>(data.BytesLeft()));
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        std::string name;
        uint32_t checksum = 0;
        if (!data.ReadString(name) || !data.ReadUInt32(checksum))
            return false;
        // Checked before the entry is stored. On any failure the table may already hold earlier
        // entries, so the caller must discard it.
        if (name.size() > CloudCacheManager::kMaxNameBytes)
        {
            VEL_LOG(kLogError, "Cloud cache: a file name of %zu bytes is longer than %u", name.size(),
                    CloudCacheManager::kMaxNameBytes);
            return false;
        }
        VEL_LOG(kLogInfo, format, name.c_str(), checksum);
        // A name that occurs twice keeps its last checksum.
        table[name] = checksum;
    }
    return true;
}

void WriteTable(BinarySaveData& data, const ChecksumTable& table)
{
    SaveFormat::WriteU32(data, static_cast<uint32_t>(table.size()));
    for (const auto& [name, checksum] : table)
    {
        BinaryWriteString(data, name);
        SaveFormat::WriteU32(data, checksum);
    }
}

// Must match what WriteTable emits: 4 bytes for the count, then for each entry 4 for the name's
// length, the name itself and 4 for the checksum. One entry with a 10-byte name gives 4 + 18 = 22.
size_t TableBytes(const ChecksumTable& table)
{
    size_t bytes = 4;
    for (const auto& entry : table)
        bytes += 8 + entry.first.size();
    return bytes;
}

// Files and memory buffers both go through here, so their checksums are read the same way and can
// be compared.
uint32_t ReadStreamChecksum(IStream& stream)
{
    BinaryLoadData data(false);
    return data.ReadChecksum(stream);
}

// The file's checksum read in its write order: every write of it accepted before lands first, so
// the checksum is that of the file the game has saved, not of the one before. False when it is not
// read.
bool ReadChecksumInWriteOrder(IPlatformSaveDevice* device, const std::string& fileName, uint32_t& checksum)
{
    uint8_t status = kSaveResultNone;
    // The callbacks write to this function's locals by reference, so this depends on
    // ChangeInWriteOrder having run them before it returns. If the load never runs, status keeps
    // its initial value and the result is false.
    ProgressManager::ChangeInWriteOrder("", fileName, [device, &fileName, &checksum, &status] {
        status = device->Load(ProfileManager::kProfilesContainer, "", fileName, [&checksum](FileStream& stream) {
            checksum = ReadStreamChecksum(stream);
            return true;
        });
    });
    return status == kSaveResultOk;
}
}  // namespace

void CloudCacheManager::Load()
{
    if (!ProfileManager::CanSaveLoad() || sLocalSaveDevice == nullptr)
        return;
    VEL_LOG(kLogInfo, "Loading Cloud Save cache");
    BinaryLoadData data(false);
    const uint8_t status = sLocalSaveDevice->Load(ProfileManager::kProfilesContainer, "", kCacheFileName,
                                                  [&data](FileStream& stream) { return data.Load(stream); });
    if (status != kSaveResultOk)
        return;
    // The body goes into tables of its own first: a file cut short or damaged leaves the cache as
    // it was.
    ChecksumTable previousCloud;
    ChecksumTable previousLocal;
    if (data.mCorrupt || !data.mCppCompatVersion)
    {
        VEL_LOG(kLogError, "The cloud cache %s is no cache container; the cache is left as it was", kCacheFileName);
        return;
    }
    // The two tables carry no tag in the file; only their order tells them apart. It must stay the
    // order Save writes: cloud first, then local.
    if (!ReadTable(data, previousCloud, "Loading from file: Previous cloud checksum for file %s = %u") ||
        !ReadTable(data, previousLocal, "Loading from file: Previous local checksum for file %s = %u"))
    {
        VEL_LOG(kLogError, "The cloud cache %s is damaged (%s); the cache is left as it was", kCacheFileName,
                data.mReadError != nullptr ? data.mReadError : "its counts or names do not fit");
        return;
    }
    Tables& tables = GetTables();
    std::lock_guard<std::mutex> lock(tables.mLock);
    // Both tables are replaced, not merged, under one lock, so no reader sees a new one beside an
    // old one. The current cloud checksums and sync states stay as they are.
    tables.mPreviousCloud = std::move(previousCloud);
    tables.mPreviousLocal = std::move(previousLocal);
}

void CloudCacheManager::Save()
{
    if (!ProfileManager::CanSaveLoad())
        return;
    if (sLocalSaveDevice == nullptr)
    {
        if (App::Exists() && App::Instance()->GetScreenManager() != nullptr)
            App::Instance()->GetScreenManager()->ReportError(
                {"SaveErrorGeneric", "", kCacheFileName, kCacheContainer, "", 0});
        return;
    }
    VEL_LOG(kLogInfo, "Saving Cloud Cache to disk");
    Tables& tables = GetTables();
    std::shared_ptr<BinarySaveData> data;
    {
        // Size and contents are taken under the same lock, so no entry can be added between
        // measuring and writing. Sealing and the device call follow after the release.
        std::lock_guard<std::mutex> lock(tables.mLock);
        // Room for every entry, so that a large cache is never cut.
        const size_t bytes = TableBytes(tables.mPreviousCloud) + TableBytes(tables.mPreviousLocal);
        data = std::make_shared<BinarySaveData>(std::max(kInitialCacheBytes, bytes), false);
        WriteTable(*data, tables.mPreviousCloud);
        WriteTable(*data, tables.mPreviousLocal);
    }
    if (!data->Prepare())
    {
        VEL_LOG(kLogError, "The cloud cache could not be sealed");
        return;
    }
    // The callback holds its own share of the data, so the buffer lives as long as the callback
    // does, even past the end of this function.
    sLocalSaveDevice->Save(kCacheContainer, "", kCacheFileName, kCacheFileName,
                           [data](FileStream& stream) { return data->Write(stream); });
}

uint32_t CloudCacheManager::GetCloudChecksum(const std::string& fileName)
{
    return Get(&Tables::mCloud, fileName, "Getting cloud checksum for file %s = %u");
}

void CloudCacheManager::SetCloudChecksum(const std::string& fileName, uint32_t checksum)
{
    Set(&Tables::mCloud, fileName, checksum, "Setting cloud checksum for file %s = %u");
}

uint32_t CloudCacheManager::GetPreviousCloudChecksum(const std::string& fileName)
{
    return Get(&Tables::mPreviousCloud, fileName, "Getting previous cloud checksum for file %s = %u");
}

void CloudCacheManager::SetPreviousCloudChecksum(const std::string& fileName, uint32_t checksum)
{
    Set(&Tables::mPreviousCloud, fileName, checksum, "Setting previous cloud checksum for file %s = %u");
}

uint32_t CloudCacheManager::GetPreviousLocalChecksum(const std::string& fileName)
{
    return Get(&Tables::mPreviousLocal, fileName, "Getting previous local checksum for file %s = %u");
}

// Makes the current cloud checksum the previous value on both sides for each matching file. The
// filter is a case-sensitive substring and an empty one takes every file: "profile1" also matches
// "profile10.sav". Files without a current cloud checksum keep their previous values.
void CloudCacheManager::AdoptCloudChecksums(std::string_view filter)
{
    Tables& tables = GetTables();
    std::lock_guard<std::mutex> lock(tables.mLock);
    for (const auto& [name, checksum] : tables.mCloud)
    {
        if (!filter.empty() && name.find(filter) == std::string::npos)
            continue;
        VEL_LOG(kLogInfo, "Setting (previous) cloud checksum from cloud for file %s = %u", name.c_str(), checksum);
        // Writes go to the other two tables only, so the iteration over mCloud stays valid.
        tables.mPreviousCloud[name] = checksum;
        VEL_LOG(kLogInfo, "Setting (previous) local checksum from cloud for file %s = %u", name.c_str(), checksum);
        tables.mPreviousLocal[name] = checksum;
    }
}

void CloudCacheManager::FetchCloudChecksums(IPlatformSaveDevice* device, const std::vector<std::string>& fileNames)
{
    if (device == nullptr)
        return;
    for (const std::string& name : fileNames)
    {
        uint32_t checksum = 0;
        // A file that cannot be read keeps the checksum recorded earlier instead of dropping to 0.
        if (ReadChecksumInWriteOrder(device, name, checksum))
            SetCloudChecksum(name, checksum);
    }
}

uint32_t CloudCacheManager::ReadDeviceChecksum(IPlatformSaveDevice* device, const std::string& fileName)
{
    uint32_t checksum = 0;
    // The null test comes first because the read uses the device without checking it. The caller
    // gets 0 for a null device or a failed read.
    if (device == nullptr || !ReadChecksumInWriteOrder(device, fileName, checksum))
        return 0;
    return checksum;
}

// A buffer that does not open records 0, replacing any earlier value, whereas FetchCloudChecksums
// keeps the old one on failure.
void CloudCacheManager::SetCloudChecksumFromBuffer(const std::string& fileName, const void* bytes, size_t size)
{
    SetCloudChecksum(fileName, ReadBufferChecksum(bytes, size));
}

uint32_t CloudCacheManager::ReadBufferChecksum(const void* bytes, size_t size)
{
    MemoryStream stream;
    if (!stream.Open(bytes, size))
        return 0;
    return ReadStreamChecksum(stream);
}

// A profile with no recorded state reads as NoChanges, and asking does not create an entry.
CloudSyncState CloudCacheManager::GetSyncState(const std::string& profileName)
{
    Tables& tables = GetTables();
    std::lock_guard<std::mutex> lock(tables.mLock);
    auto it = tables.mSyncStates.find(profileName);
    return it == tables.mSyncStates.end() ? CloudSyncState::NoChanges : it->second;
}

void CloudCacheManager::SetSyncState(const std::string& profileName, CloudSyncState state)
{
    Tables& tables = GetTables();
    std::lock_guard<std::mutex> lock(tables.mLock);
    tables.mSyncStates[profileName] = state;
}

// Empties memory only, all four tables under one lock. The cache file is not touched, so a later
// Load can bring the previous checksums back.
void CloudCacheManager::Clear()
{
    Tables& tables = GetTables();
    std::lock_guard<std::mutex> lock(tables.mLock);
    tables.mCloud.clear();
    tables.mPreviousCloud.clear();
    tables.mPreviousLocal.clear();
    tables.mSyncStates.clear();
}

}  // namespace vel
