/*
 * Tests CloudCacheManager's checksum tables and the cloud.cache file that keeps part of them.
 * Current cloud checksums are set directly or read from save headers, and adopting copies them
 * into the previous cloud and previous local tables. Save writes just those two tables, and Load
 * replaces them, leaving current checksums and sync states alone. All this state is static, so the
 * fixture clears it around each test. The helpers build cache files byte by byte, which checks the
 * format independently of the code that writes it.
 */
#include "Code/Players/CloudCacheManager.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/LogCapture.h"
#include "Support/SaveFolder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Least significant byte first: 0xA1B2C3D4 becomes D4 C3 B2 A1.
std::string LeU32(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// The name's length, its bytes without a terminator, then the checksum. "A.sav" takes 4 + 5 + 4 =
// 13 bytes.
std::string Entry(const std::string& name, uint32_t checksum)
{
    return LeU32(static_cast<uint32_t>(name.size())) + name + LeU32(checksum);
}

// A cache file: the magic, then the previous cloud and the previous local entries.
std::string CacheFile(const std::vector<std::pair<std::string, uint32_t>>& cloud,
                      const std::vector<std::pair<std::string, uint32_t>>& local)
{
    std::string bytes = "VKB1" + LeU32(static_cast<uint32_t>(cloud.size()));
    for (const auto& [name, checksum] : cloud)
        bytes += Entry(name, checksum);
    bytes += LeU32(static_cast<uint32_t>(local.size()));
    for (const auto& [name, checksum] : local)
        bytes += Entry(name, checksum);
    return bytes;
}

class CloudCacheManagerTest : public testing::Test
{
protected:
    void SetUp() override { CloudCacheManager::Clear(); }
    void TearDown() override
    {
        CloudCacheManager::Clear();
        // One test turns AllowSaveLoad off, which would stop the saving and loading of the tests
        // after it.
        test::RestoreEveryOptionDefault();
    }

    // The previous checksums of `name`, as "cloud/local".
    static std::string Previous(const std::string& name)
    {
        // A name without an entry reads as 0 on either side.
        return std::to_string(CloudCacheManager::GetPreviousCloudChecksum(name)) + "/" +
               std::to_string(CloudCacheManager::GetPreviousLocalChecksum(name));
    }

    test::SaveFolder mSaves;
};

TEST_F(CloudCacheManagerTest, EmptyTablesSaveAsTheMagicAndTwoZeroCounts)
{
    CloudCacheManager::Save();
    // The length is given because the literal would otherwise end at its first null: 4 bytes of
    // magic and two counts of 4.
    EXPECT_EQ(mSaves.Read("cloud.cache"), std::string("VKB1\0\0\0\0\0\0\0\0", 12));
}

TEST_F(CloudCacheManagerTest, AdoptedChecksumsSurviveASaveAndALoad)
{
    CloudCacheManager::SetCloudChecksum("Profile1.sav", 11);
    CloudCacheManager::SetCloudChecksum("Profile1_Temp.sav", 12);
    CloudCacheManager::SetCloudChecksum("Profile2.sav", 21);
    CloudCacheManager::AdoptCloudChecksums("Profile1");
    EXPECT_EQ(Previous("Profile1.sav"), "11/11");
    EXPECT_EQ(Previous("Profile1_Temp.sav"), "12/12");
    EXPECT_EQ(Previous("Profile2.sav"), "0/0") << "another profile's file is left alone";
    // Sets the cloud side alone, so this file loads as "99/0".
    CloudCacheManager::SetPreviousCloudChecksum("Profile2.sav", 99);
    CloudCacheManager::Save();

    CloudCacheManager::Clear();
    EXPECT_EQ(Previous("Profile1.sav"), "0/0");
    // Set after the Clear and before the Load, so the checks below can tell that loading did not
    // reset them.
    CloudCacheManager::SetSyncState("Profile1", CloudSyncState::Conflicted);
    CloudCacheManager::SetCloudChecksum("Profile3.sav", 31);
    CloudCacheManager::Load();
    EXPECT_EQ(Previous("Profile1.sav"), "11/11");
    EXPECT_EQ(Previous("Profile1_Temp.sav"), "12/12");
    EXPECT_EQ(Previous("Profile2.sav"), "99/0");
    EXPECT_EQ(CloudCacheManager::GetSyncState("Profile1"), CloudSyncState::Conflicted) << "the load keeps states";
    EXPECT_EQ(CloudCacheManager::GetCloudChecksum("Profile3.sav"), 31u) << "and cloud checksums";

    CloudCacheManager::AdoptCloudChecksums("");
    EXPECT_EQ(Previous("Profile3.sav"), "31/31") << "an empty filter adopts every file";
}

TEST_F(CloudCacheManagerTest, ALoadedFileReplacesBothPersistedTables)
{
    CloudCacheManager::SetCloudChecksum("Old.sav", 5);
    CloudCacheManager::AdoptCloudChecksums("");
    // The file's local table is empty. Old.sav was in both tables and must be gone from both, so
    // an empty table replaces too.
    mSaves.mFolder.Write("cloud.cache", CacheFile({{"A.sav", 1}, {"B.sav", 2}, {"C.sav", 3}}, {}));
    LogCapture capture;
    CloudCacheManager::Load();
    EXPECT_EQ(Previous("A.sav"), "1/0");
    EXPECT_EQ(Previous("C.sav"), "3/0");
    EXPECT_EQ(Previous("Old.sav"), "0/0");
    EXPECT_TRUE(capture.Contains("Loading Cloud Save cache"));
    EXPECT_TRUE(capture.Contains("Loading from file: Previous cloud checksum for file B.sav = 2"));
}

TEST_F(CloudCacheManagerTest, ADamagedOrMissingFileLeavesTheTablesAsTheyWere)
{
    // 51 bytes: magic 4, count 4, two entries of 13, count 4, one entry of 13.
    const std::string good = CacheFile({{"A.sav", 1}, {"B.sav", 2}}, {{"A.sav", 7}});
    struct Case
    {
        const char* mName;
        std::string mBytes;
    };
    std::vector<Case> cases = {
        {"a huge count", "VKB1" + LeU32(0xFFFFFFFF) + Entry("A.sav", 1) + LeU32(0)},
        {"a name longer than the file", "VKB1" + LeU32(1) + LeU32(1000) + "A.sav" + LeU32(0)},
        {"a name of 261 bytes", CacheFile({{std::string(261, 'n'), 1}}, {})},
        {"no magic", good.substr(4)},
        {"the local table cut off", CacheFile({{"A.sav", 1}}, {})},
    };
    // Removes half of the zero local count from the case just above. This must come before the
    // loop, which appends further cases behind it.
    cases.back().mBytes.resize(cases.back().mBytes.size() - 2);
    // Cuts at 5, 8 and so on up to 50 bytes. At 38 the cloud table is complete and just the local
    // entry is missing.
    for (size_t length = 5; length < good.size(); length += 3)
        cases.push_back({"cut", good.substr(0, length)});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName + std::string(" ") + std::to_string(c.mBytes.size()));
        CloudCacheManager::Clear();
        // Fills both previous tables with an entry that has to outlast the failed load.
        CloudCacheManager::SetCloudChecksum("Kept.sav", 42);
        CloudCacheManager::AdoptCloudChecksums("");
        mSaves.mFolder.Write("cloud.cache", c.mBytes);
        CloudCacheManager::Load();
        EXPECT_EQ(Previous("Kept.sav"), "42/42");
        // Several cases hold a complete A.sav entry before the damage. It must not be taken over:
        // a file is loaded whole or not at all.
        EXPECT_EQ(Previous("A.sav"), "0/0");
    }
    // A name of exactly 260 bytes is read.
    const std::string longest(260, 'n');
    mSaves.mFolder.Write("cloud.cache", CacheFile({{longest, 9}}, {}));
    CloudCacheManager::Load();
    EXPECT_EQ(Previous(longest), "9/0");

    // No file yet: nothing changes.
    mSaves.mDevice.Delete("", "", "cloud.cache");
    CloudCacheManager::Load();
    EXPECT_EQ(Previous(longest), "9/0");
}

TEST_F(CloudCacheManagerTest, LookupsAddNothingAndStatesStartUnchanged)
{
    EXPECT_EQ(CloudCacheManager::GetCloudChecksum("Never.sav"), 0u);
    // Adopting everything would turn an entry left by the lookup into a saved one, making the file
    // longer than its 12 bytes.
    CloudCacheManager::AdoptCloudChecksums("");
    CloudCacheManager::Save();
    EXPECT_EQ(mSaves.Read("cloud.cache").size(), 12u) << "the lookup added no entry";
    EXPECT_EQ(CloudCacheManager::GetSyncState("Profile4"), CloudSyncState::NoChanges);
    CloudCacheManager::SetSyncState("Profile4", CloudSyncState::NewerCloudSave);
    EXPECT_EQ(CloudCacheManager::GetSyncState("Profile4"), CloudSyncState::NewerCloudSave);
    EXPECT_EQ(CloudCacheManager::GetSyncState("profile4"), CloudSyncState::NoChanges) << "names are byte-wise";
}

TEST_F(CloudCacheManagerTest, ChecksumsAreReadFromTheContainerHeader)
{
    // A checksummed container's header: magic, then the stored checksum word.
    const std::string save = "VKB1" + LeU32(0xA1B2C3D4) + "payload";
    test::TempDir remoteFolder;
    remoteFolder.Write("Profile1.sav", save);
    // Six bytes, so just the two low bytes of the checksum word are there.
    remoteFolder.Write("Short.sav", "VKB1\x01\x02");
    // The device finds its folder through this shared slot, so it is pointed at the remote folder
    // before Init.
    FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, remoteFolder.Path());
    PCSaveDevice remote;
    ASSERT_TRUE(remote.Init());

    // Set in advance so that an untouched entry can be told from one overwritten with 0.
    CloudCacheManager::SetCloudChecksum("Missing.sav", 77);
    CloudCacheManager::FetchCloudChecksums(&remote, {"Profile1.sav", "Short.sav", "Missing.sav"});
    EXPECT_EQ(CloudCacheManager::GetCloudChecksum("Profile1.sav"), 0xA1B2C3D4u);
    EXPECT_EQ(CloudCacheManager::GetCloudChecksum("Short.sav"), 0x0201u) << "missing bytes read as zero";
    EXPECT_EQ(CloudCacheManager::GetCloudChecksum("Missing.sav"), 77u) << "a file not read keeps its entry";
    EXPECT_EQ(CloudCacheManager::ReadDeviceChecksum(&remote, "Profile1.sav"), 0xA1B2C3D4u);
    // A direct read gives 0 for a file or device it cannot read, whereas the fetch keeps the old
    // value.
    EXPECT_EQ(CloudCacheManager::ReadDeviceChecksum(&remote, "Missing.sav"), 0u);
    EXPECT_EQ(CloudCacheManager::ReadDeviceChecksum(nullptr, "Profile1.sav"), 0u);
    // There is nothing to compare: the call has to return without using the null device.
    CloudCacheManager::FetchCloudChecksums(nullptr, {"Profile1.sav"});
    remote.Shutdown();
    // Puts the slot back to the fixture's save folder once the remote device is shut down.
    FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, mSaves.mFolder.Path());

    // The same header read from memory, with no device involved.
    EXPECT_EQ(CloudCacheManager::ReadBufferChecksum(save.data(), save.size()), 0xA1B2C3D4u);
    CloudCacheManager::SetCloudChecksumFromBuffer("Buffer.sav", save.data(), save.size());
    EXPECT_EQ(CloudCacheManager::GetCloudChecksum("Buffer.sav"), 0xA1B2C3D4u);
}

TEST_F(CloudCacheManagerTest, NothingIsReadOrWrittenWhileSavingIsOff)
{
    mSaves.mFolder.Write("cloud.cache", CacheFile({{"A.sav", 1}}, {}));
    // Set after the file is in place, so there is something that Load must ignore.
    ConfigOptions::AllowSaveLoad = false;
    CloudCacheManager::Load();
    EXPECT_EQ(Previous("A.sav"), "0/0");
    // Gives Save an entry that would change the file if it were written.
    CloudCacheManager::SetPreviousCloudChecksum("B.sav", 2);
    CloudCacheManager::Save();
    EXPECT_EQ(mSaves.Read("cloud.cache"), CacheFile({{"A.sav", 1}}, {}));
}

TEST_F(CloudCacheManagerTest, ALargeCacheIsWrittenWhole)
{
    // Well beyond the first 4096 bytes of the buffer.
    for (int i = 0; i < 400; ++i)
        CloudCacheManager::SetCloudChecksum("Profile1_Run" + std::to_string(i) + ".sav", static_cast<uint32_t>(i + 1));
    CloudCacheManager::AdoptCloudChecksums("");
    CloudCacheManager::Save();
    EXPECT_GT(mSaves.Read("cloud.cache").size(), 4096u);
    CloudCacheManager::Clear();
    CloudCacheManager::Load();
    // The last name set, with checksum 399 + 1. Finding it on both sides shows that the end of
    // each table was written.
    EXPECT_EQ(Previous("Profile1_Run399.sav"), "400/400");
}

}  // namespace
}  // namespace vel
