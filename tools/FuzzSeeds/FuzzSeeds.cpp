// Writes the seed corpora of the save-container, content-reader and game-data fuzz targets from
// the same fixtures that their tests use:
//   FuzzSeeds <tests/data/fuzz>
// creates SaveContainer/, ContentReader/, GameData/ and MapData/ below the folder (existing seeds of
// the same names are replaced; others are left alone). The game-data seeds are the unit files of
// tests/data/GameData, one per seed and the first two together; the map-data seeds are the test
// map of tests/data/MapData: its header, its text thing list, that list in both binary forms, and
// a small map-screen cache.
#include "../../tests/Code/DataStructures/MapData/ThingBinWriter.h"
#include "../../tests/Code/Helpers/Serialization/ContentFixtures.h"
#include "Code/DataStructures/MapData/LoadMapScreenCache.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/Log.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Platform/Os/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

bool WriteSeed(const std::string& folder, const char* name, const Bytes& bytes)
{
    vel::FileSystem::CreateDirectories(folder);
    vel::FileStream file;
    std::string path = vel::FileSystem::JoinPath(folder, name);
    if (!file.OpenPath(path, vel::kFileWrite | vel::kFileBinary) || file.Write(bytes.data(), bytes.size()) != bytes.size())
    {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}

Bytes Container(const std::string& payload, bool checksum)
{
    vel::BinarySaveData save(payload.size(), checksum);
    save.mStream.Write(payload.data(), payload.size());
    save.Prepare();
    return Bytes(save.mData.begin(), save.mData.begin() + save.mStream.Tell());
}

Bytes FlipLastByte(Bytes bytes)
{
    bytes.back() ^= 0x01;
    return bytes;
}

Bytes Tagged(uint8_t kind, const Bytes& bytes)
{
    Bytes out{kind};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

bool WriteSaveContainerSeeds(const std::string& folder)
{
    Bytes older = {0x27, 0x01, 0x4D, 0x02, 'a', 'b', 'c'};
    return WriteSeed(folder, "checksum-abc", Container("abc", true)) &&
           WriteSeed(folder, "plain-abc", Container("abc", false)) &&
           WriteSeed(folder, "checksum-empty", Container("", true)) &&
           WriteSeed(folder, "older-layout-abc", older) &&
           WriteSeed(folder, "short-header", Bytes{'V', 'K', 'B', '1', 0x01, 0x00}) &&
           WriteSeed(folder, "flipped-payload", FlipLastByte(Container("abc", true)));
}

bool WriteContentReaderSeeds(const std::string& folder)
{
    using vel::test::ContentBytes;
    ContentBytes colour;
    vel::test::AppendTexture(colour, vel::test::kFormatColor, 4, 2, 1, 32);
    ContentBytes compressed;
    vel::test::AppendTexture(compressed, vel::test::kFormatBc1, 8, 8, 2, 40);
    ContentBytes volume;
    vel::test::AppendTexture(volume, vel::test::kFormatColor, 2, 2, 2, 32);
    // Kind bytes: 0 7-bit integer, 1 string, 2 skipped string, 3 big-endian float, 4 character,
    // 5 count (0x85: 7-bit count).
    ContentBytes primitives;
    primitives.U8(0).SevenBit(300).U8(1).SevenBit(2).Raw("hi").U8(2).SevenBit(1).Raw("x");
    primitives.U8(3).Raw("\x3F\x80").U8(0).U8(0).U8(4).Raw("\xE4\xB8\xAD").U8(0x85).SevenBit(3).U8(5).I32(7);
    // Records the reader must refuse: an unknown format, more mip levels than the size allows, a
    // length past the end, and a font whose kerning list is shorter than its characters.
    ContentBytes unknownFormat;
    vel::test::AppendTexture(unknownFormat, 1, 4, 4, 1, 64);
    ContentBytes tooManyLevels;
    vel::test::AppendTexture(tooManyLevels, vel::test::kFormatColor, 4, 4, 4, 88);
    ContentBytes pastTheEnd;
    pastTheEnd.I32(vel::test::kFormatColor).I32(2).I32(2).I32(1).I32(0x7FFFFFFF).Fill(16, 0);
    Bytes shortKernings = vel::test::MakeSpriteFont(6);
    size_t kerningCount = shortKernings.size() - 2 - 3 * 12 - 1;
    shortKernings[kerningCount] = 2;
    auto third = shortKernings.begin() + static_cast<std::ptrdiff_t>(kerningCount + 1 + 2 * 12);
    shortKernings.erase(third, third + 12);
    return WriteSeed(folder, "texture2d-colour", Tagged(0, colour.Get())) &&
           WriteSeed(folder, "texture2d-unknown-format", Tagged(0, unknownFormat.Get())) &&
           WriteSeed(folder, "texture2d-too-many-levels", Tagged(0, tooManyLevels.Get())) &&
           WriteSeed(folder, "texture2d-past-the-end", Tagged(0, pastTheEnd.Get())) &&
           WriteSeed(folder, "font-v6-short-kernings", Tagged(3, shortKernings)) &&
           WriteSeed(folder, "texture2d-bc1-mips", Tagged(0, compressed.Get())) &&
           WriteSeed(folder, "texture3d", Tagged(1, volume.Get())) &&
           WriteSeed(folder, "font-v5", Tagged(2, vel::test::MakeSpriteFont(5))) &&
           WriteSeed(folder, "font-v6", Tagged(3, vel::test::MakeSpriteFont(6))) &&
           WriteSeed(folder, "primitives", Tagged(4, primitives.Get()));
}
std::string ReadText(const std::string& path)
{
    vel::FileStream file;
    std::string text;
    if (file.OpenPath(path, vel::kFileRead | vel::kFileBinary))
    {
        text.resize(static_cast<size_t>(file.GetSize()));
        text.resize(file.Read(text.data(), text.size()));
    }
    return text;
}

// A game-data input: the kind byte, then the files' texts separated by NUL bytes.
Bytes DataFiles(uint8_t kind, const std::vector<std::string>& texts)
{
    Bytes bytes{kind};
    for (size_t i = 0; i < texts.size(); ++i)
    {
        if (i > 0)
            bytes.push_back(0);
        bytes.insert(bytes.end(), texts[i].begin(), texts[i].end());
    }
    return bytes;
}

bool WriteGameDataSeeds(const std::string& folder, const std::string& unitFixtures)
{
    constexpr uint8_t kUnits = 0;
    std::vector<vel::FileSystem::DirectoryEntry> entries;
    if (!vel::FileSystem::ListDirectory(unitFixtures, entries))
    {
        fprintf(stderr, "cannot list %s\n", unitFixtures.c_str());
        return false;
    }
    std::vector<std::string> names;
    for (const vel::FileSystem::DirectoryEntry& entry : entries)
        if (entry.mIsRegularFile)
            names.push_back(entry.mName);
    std::sort(names.begin(), names.end());
    std::vector<std::string> texts;
    for (const std::string& name : names)
    {
        texts.push_back(ReadText(vel::FileSystem::JoinPath(unitFixtures, name)));
        if (!WriteSeed(folder, ("units-" + name).c_str(), DataFiles(kUnits, {texts.back()})))
            return false;
    }
    return texts.size() < 2 || WriteSeed(folder, "units-two-files", DataFiles(kUnits, {texts[0], texts[1]}));
}

Bytes TextBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Reader bytes of tests/Fuzz/MapDataFuzz.cpp: 0 binary thing list, 1 header, 2 text thing list,
// 3 map-screen cache.
bool WriteMapDataSeeds(const std::string& folder, const std::string& maps)
{
    // The test map is made to trip the clean-up's reports; they are expected here.
    vel::SetAssertHandler([](const char*, const char*, const char*, uint32_t, const char*) { return true; });
    vel::Log::SetConsoleLevels(0);
    vel::FileSystem::SetResourceDirectory(vel::kResourceMaps, maps);
    std::vector<vel::MapThing*> things;
    vel::MapData::LoadMapThings(things, "TestMap");
    Bytes compatible = vel::test::MakeThingBin(things, true);
    Bytes compact = vel::test::MakeThingBin(things, false);
    for (vel::MapThing* thing : things)
        vel::DeleteMapThing(thing);
    if (compact.size() <= 8)
    {
        fprintf(stderr, "cannot read the test map's things from %s\n", maps.c_str());
        return false;
    }
    vel::LoadMapScreenCacheRecord stamped{"Fuzz.map_text" + std::string(1, '\0'), {}};
    vel::LoadMapScreenCacheRecord other{"Other.map_text" + std::string(1, '\0'), {}};
    other.mTime.fill(0x11);
    return WriteSeed(folder, "bin-compatible", Tagged(0, compatible)) &&
           WriteSeed(folder, "bin-compact", Tagged(0, compact)) &&
           WriteSeed(folder, "header", Tagged(1, TextBytes(ReadText(vel::FileSystem::JoinPath(maps, "TestMap.map_text"))))) &&
           WriteSeed(folder, "things", Tagged(2, TextBytes(ReadText(vel::FileSystem::JoinPath(maps, "TestMap.thing_text"))))) &&
           WriteSeed(folder, "cache", Tagged(3, vel::EncodeLoadMapScreenCache({other, stamped})));
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: FuzzSeeds <corpus folder>\n");
        return 2;
    }
    std::string root = argv[1];
    bool ok = WriteSaveContainerSeeds(vel::FileSystem::JoinPath(root, "SaveContainer")) &&
              WriteContentReaderSeeds(vel::FileSystem::JoinPath(root, "ContentReader")) &&
              WriteGameDataSeeds(vel::FileSystem::JoinPath(root, "GameData"),
                                 vel::FileSystem::JoinPath(root, "../GameData/Content/Game/Units")) &&
              WriteMapDataSeeds(vel::FileSystem::JoinPath(root, "MapData"),
                                vel::FileSystem::JoinPath(root, "../MapData/Content/Maps"));
    return ok ? 0 : 1;
}
