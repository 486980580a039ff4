// Texture packages: loading an LZ4 package of atlases through GameAssetManager::LoadPackage (and
// unloading it) beside LZ4_decompress_safe of the same chunks alone, the floor any reader pays; and
// 10,000 texture look-ups through GameAssetManager::GetTexture beside a tsl::robin_map of the same
// handles. The atlases name their texture by reference, so the load makes every entry's handle
// without a renderer: 64 atlases of 256 entries (a few MiB, not 64: the handle table holds
// 120,000 entries and a bench has no renderer for embedded pixels).
#include "Code/Debug/Assert.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/PackageWriter.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <benchmark/benchmark.h>
#include <lz4.h>
#include <tsl/robin_map.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{
constexpr int kAtlases = 64;
constexpr int kEntriesPerAtlas = 256;
constexpr int kLookups = 10000;

// Writes the highest byte first: 300 becomes 0, 0, 1, 44. Going through uint32_t keeps the shift
// free of the sign.
void PutInt32(std::vector<uint8_t>& out, int32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

// One length byte, then the characters without a terminator, so a text may have at most 255 bytes.
// An entry name here has 35.
void PutString(std::vector<uint8_t>& out, const std::string& text)
{
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Both the package and the look-up list take their names from here, so a change of the format
// keeps them matched.
std::string EntryName(int atlas, int entry)
{
    char name[64];
    std::snprintf(name, sizeof(name), "Bench/Characters/Atlas%03d/Frame%04d", atlas, entry);
    return name;
}

// A record is a type byte, the body's length in four bytes, the body, a sentinel byte and the
// texture's name. The body is built first because its length precedes it.
PackageWriter MakeAtlases()
{
    PackageWriter writer;
    for (int a = 0; a < kAtlases; ++a)
    {
        std::vector<uint8_t> body;
        PutInt32(body, PackageConstants::AtlasMagic);
        PutInt32(body, 4);
        PutInt32(body, kEntriesPerAtlas);
        for (int e = 0; e < kEntriesPerAtlas; ++e)
        {
            PutString(body, EntryName(a, e));
            // Entries lie on a grid of 16 columns with a step of 64: entry 37 is column 5, row 2,
            // which gives 320 and 128.
            for (int32_t v : {(e % 16) * 64, (e / 16) * 64, 64, 64, 0, 0, 64, 64, 0x3F800000, 0x3F800000})
                PutInt32(body, v);
            body.push_back(0);
            PutInt32(body, 0);
        }
        std::vector<uint8_t> record = {static_cast<uint8_t>(PackageRecord::TextureAtlas)};
        // Three leading words take 12 bytes and each entry 1 + 35 + 40 + 1 + 4 = 81, so the length
        // is 12 + 256 x 81 = 20,748.
        PutInt32(record, static_cast<int32_t>(body.size()));
        record.insert(record.end(), body.begin(), body.end());
        record.push_back(PackageConstants::TextureRefSentinel);
        PutString(record, "Bench/Atlas" + std::to_string(a));
        writer.AddRawRecord(record);
    }
    return writer;
}

// The entries' atlas textures never arrive, which unloading reports for every entry: carry on.
bool ContinueAfterReport(const char*, const char*, const char*, uint32_t, const char*)
{
    return true;
}

// One instance serves all the benchmarks. The report handler and the package folder are set before
// the first load, and the folder is removed when the program ends.
class PackageBenchSetup
{
public:
    PackageBenchSetup()
    {
        Log::SetConsoleLevels(0);
        SetAssertHandler(ContinueAfterReport);
        mFolder = (std::filesystem::temp_directory_path() / "package-bench").string();
        std::filesystem::create_directories(mFolder);
        FileSystem::SetResourceDirectory(kResourcePackages1080, mFolder);
        std::string error;
        PackageWriter writer = MakeAtlases();
        // The file on disk is what LoadPackage reads; the build below, from the same records and
        // settings, keeps the bytes in memory for the LZ4 benchmark and the byte counts.
        writer.Write(mFolder, "Bench", PackageCompression::Lz4, 5, error);
        mFile = writer.Build(PackageCompression::Lz4, 5, error);
        GameAssetManager::Initialize(&mAssets, kResourcePackages1080);
    }
    ~PackageBenchSetup()
    {
        std::error_code ignored;
        // The overload with an error code does not throw, so a failed removal cannot end the
        // program from inside a destructor.
        std::filesystem::remove_all(mFolder, ignored);
    }

    GameAssetManager mAssets;
    std::vector<uint8_t> mFile;
    std::string mFolder;
};

PackageBenchSetup& Setup()
{
    static PackageBenchSetup sSetup;
    return sSetup;
}

// Unloading is part of the timed round, so that the next LoadPackage starts from an unloaded
// package again.
void BM_LoadPackage(benchmark::State& state)
{
    PackageBenchSetup& setup = Setup();
    for (auto _ : state)
    {
        setup.mAssets.LoadPackage(HashGuid("Bench"), 1);
        setup.mAssets.UnloadPackage(HashGuid("Bench"));
        setup.mAssets.ClearPendingList();
        TextureHandleManager::FlushReleases();
    }
    // Counts packed bytes, as BM_Lz4Floor does, so the two rates share one unit.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(setup.mFile.size()));
}
BENCHMARK(BM_LoadPackage)->Unit(benchmark::kMillisecond);

void BM_Lz4Floor(benchmark::State& state)
{
    PackageBenchSetup& setup = Setup();
    std::vector<char> out(PackageConstants::ChunkSize);
    // One chunk: header word, flag byte, big-endian length, then the block.
    const uint8_t* at = setup.mFile.data() + 5;
    // The length sits in bytes 5 to 8 of the file and the block starts at byte 9. The top byte is
    // widened to unsigned first, since shifting it by 24 as an int could reach the sign bit.
    const int32_t length = static_cast<int32_t>((uint32_t(at[0]) << 24) | (uint32_t(at[1]) << 16) |
                                                (uint32_t(at[2]) << 8) | at[3]);
    for (auto _ : state)
        benchmark::DoNotOptimize(LZ4_decompress_safe(reinterpret_cast<const char*>(at + 4), out.data(), length,
                                                     static_cast<int>(out.size())));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(setup.mFile.size()));
}
BENCHMARK(BM_Lz4Floor)->Unit(benchmark::kMillisecond);

std::vector<HashGuid> LookupNames()
{
    std::vector<HashGuid> names;
    // Both indices are reduced to the package's ranges, so every name exists in it: i = 100 gives
    // atlas 36 and entry 700 % 256 = 188.
    for (int i = 0; i < kLookups; ++i)
        names.push_back(HashGuid::InternString(EntryName(i % kAtlases, (i * 7) % kEntriesPerAtlas)));
    return names;
}

// Loading, building the names and unloading stay outside the timed loop; one iteration is 10,000
// look-ups.
void BM_GetTexture(benchmark::State& state)
{
    PackageBenchSetup& setup = Setup();
    setup.mAssets.LoadPackage(HashGuid("Bench"), 1);
    const std::vector<HashGuid> names = LookupNames();
    for (auto _ : state)
        for (HashGuid name : names)
            benchmark::DoNotOptimize(setup.mAssets.GetTexture(name, "Bench"));
    setup.mAssets.UnloadPackage(HashGuid("Bench"));
    setup.mAssets.ClearPendingList();
    TextureHandleManager::FlushReleases();
}
BENCHMARK(BM_GetTexture);

void BM_RobinMapLookup(benchmark::State& state)
{
    PackageBenchSetup& setup = Setup();
    setup.mAssets.LoadPackage(HashGuid("Bench"), 1);
    const std::vector<HashGuid> names = LookupNames();
    tsl::robin_map<uint32_t, TextureHandle> map;
    // Filled while the package is loaded, from the same list the loop reads. Each key is therefore
    // present, and the loop can use the result of find without testing for end; a repeated name
    // only overwrites its own entry.
    for (HashGuid name : names)
        map[name.GetId()] = setup.mAssets.FindTextureHandle(name);
    for (auto _ : state)
        for (HashGuid name : names)
            benchmark::DoNotOptimize(map.find(name.GetId())->second);
    setup.mAssets.UnloadPackage(HashGuid("Bench"));
    setup.mAssets.ClearPendingList();
    TextureHandleManager::FlushReleases();
}
BENCHMARK(BM_RobinMapLookup);

}  // namespace
}  // namespace vel
