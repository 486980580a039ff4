// Writes the seed corpora of the fuzz targets from the same fixtures that their tests use:
//   FuzzSeeds <tests/data/fuzz>
// creates SaveContainer/, SaveHeaderFormat/, Luabins/, ProgressLoad/, ContentReader/, GameData/, DropZip/, MapData/,
// ModelFile/, ModelLoad/, Polygon/, AudioBank/, AudioStream/, ControlsFile/, LooseArt/ and P4Output/ below the folder
// (existing seeds of the same names are replaced; others are left alone). The game-data seeds are the data files of
// each kind in tests/data/GameData, one per seed and the first two together (the animations' in
// tests/data/AnimationData); the dropped-zip seeds are small archives written by libzip with fixed entry times, so
// their bytes do not change between runs; the map-data seeds are the test map of tests/data/MapData: its header, its
// text thing list, that list in both binary forms, a binary list with more new names than a map may add, and a small
// map-screen cache. The model-file seeds are the demo models and the test chain (of the figure's animations only the
// idle and one walk), and small files of the cases the model loading code treats apart: a bone name used twice, 91 bone
// bindings, 4 vertex components, a texture coordinate of 1.01, textures without alpha, with two images or with blocks,
// a foreign track group and none. The model-load seeds are a road byte followed by the demo figure or the fallback
// model, optimized or source, a bone name used twice and a model with its own animation. The polygon seeds are pairs of
// shapes apart, touching, overlapping, moving and degenerate, with non-finite and huge coordinates among them. The
// audio-bank seeds are packed from tests/data/audio/Fixture.sjson: small banks, a short voice bank and a WAV file,
// whole, cut in half and doubled, and banks edited behind re-computed checksums. The audio-stream seeds are its
// Vorbis-coded bank and voice bank, whole, cut and damaged inside a coded stream, and a short WAV file. The
// controls-file seeds are the files ControlsDump --save writes (one control, and the controls the key-mapping screen
// lists) and the edge cases the controls file's tests read: a pad word for a control without a pad default, an unknown
// middle record, the older form without the magic, a cut file, a huge count, an unknown pad bit with the flag set and a
// record of another version.
#include "../../tests/Code/DataStructures/MapData/ThingBinWriter.h"
#include "../../tests/Code/Helpers/Serialization/ContentFixtures.h"
#include "../../tests/Code/Rendering/SpriteFontWriter.h"
#include "Code/DataStructures/MapData/LoadMapScreenCache.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/SaveFormat.h"
#include "Platform/AudioEngine/BankSource.h"
#include "Platform/AudioEngine/BankWriter.h"
#include "Platform/Model/ModelDemoContent.h"
#include "Platform/Model/ModelFileWriter.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stb/stb_image_write.h>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

namespace
{
using Bytes = std::vector<uint8_t>;

bool WriteSeed(const std::string& folder, const char* name, const Bytes& bytes)
{
    vel::FileSystem::CreateDirectories(folder);
    vel::FileStream file;
    std::string path = vel::FileSystem::JoinPath(folder, name);
    if (!file.OpenPath(path, vel::kFileWrite | vel::kFileBinary) ||
        file.Write(bytes.data(), bytes.size()) != bytes.size())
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

// A game save's header (with a short script-state block) as the payload of a container.
Bytes SaveHeaderPayload(size_t locationBytes, uint32_t tagCount)
{
    vel::BinarySaveData save(vel::kSaveDataCapacity, false);
    vel::SaveHeader header;
    header.mVersionWord = vel::SaveFormat::MakeVersionWord(false);
    header.mSaveTime = 1700000000;
    header.mLocation.assign(locationBytes, 'L');
    header.mCompletedRuns = 7;
    header.mSpentShrinePoints = 120;
    header.mMaxMetaUpgradeCost = 40;
    header.mTags = {"Alpha", "Storm", std::string("Zero\0Byte", 9), "\xE2\x98\x85"};
    header.mMapName = "Courtyard01";
    header.mNextMapName = "Crypt01";
    vel::SaveFormat::WriteHeader(save, header);
    vel::SaveFormat::WriteString(save, std::string("\x10\0LZ4", 5));
    Bytes payload(save.mData.begin() + static_cast<std::ptrdiff_t>(save.mHeaderSize),
                  save.mData.begin() + save.mStream.Tell());
    if (tagCount != 4)
    {
        // Overwrite the tag count that follows the 4 + 8 + 4 + L + 16 + 2 fixed bytes.
        const size_t at = 4 + 8 + 4 + locationBytes + 16 + 2;
        for (size_t i = 0; i < 4; ++i)
            payload[at + i] = static_cast<uint8_t>(tagCount >> (8 * i));
    }
    return payload;
}

Bytes Sealed(vel::BinarySaveData& save)
{
    save.Prepare();
    return Bytes(save.mData.begin(), save.mData.begin() + save.mStream.Tell());
}

Bytes CheckpointMarker(uint8_t flag)
{
    vel::BinarySaveData save(vel::kCheckpointDataCapacity, false);
    vel::SaveFormat::WriteCheckpointMarker(save, flag);
    return Sealed(save);
}

// Payloads read behind "VKB1" and a checksum field: whole headers, one ending exactly at the
// header limit, a cut one, a huge tag count, a script-state length past the end, and markers.
bool WriteSaveHeaderFormatSeeds(const std::string& folder)
{
    const Bytes whole = SaveHeaderPayload(11, 4);
    Bytes longBlock = whole;
    longBlock[longBlock.size() - 9] = 0xFF;
    const Bytes marker = CheckpointMarker(1);
    // The container's 8 bytes and the 102 bytes of the other fields leave this much location.
    const size_t locationAtLimit = vel::MAX_SAVE_HEADER_SIZE - 8 - 102;
    return WriteSeed(folder, "header", whole) &&
           WriteSeed(folder, "header-at-limit", SaveHeaderPayload(locationAtLimit, 4)) &&
           WriteSeed(folder, "header-cut", Bytes(whole.begin(), whole.begin() + 40)) &&
           WriteSeed(folder, "huge-tag-count", SaveHeaderPayload(11, 0x7FFFFFFF)) &&
           WriteSeed(folder, "block-past-end", longBlock) &&
           WriteSeed(folder, "marker", Bytes(marker.begin() + 4, marker.end()));
}

// An LZ4 block of literals only (the last sequence of a block has no match), as the save's
// script state is compressed.
Bytes LiteralLz4Block(const std::string& text)
{
    Bytes block;
    const size_t length = text.size();
    block.push_back(static_cast<uint8_t>(std::min<size_t>(length, 15) << 4));
    if (length >= 15)
    {
        size_t rest = length - 15;
        for (; rest >= 255; rest -= 255)
            block.push_back(255);
        block.push_back(static_cast<uint8_t>(rest));
    }
    block.insert(block.end(), text.begin(), text.end());
    return block;
}

Bytes WithBlock(Bytes header, const Bytes& block, uint32_t lengthField)
{
    // SaveHeaderPayload ends with a 5-byte stand-in block (u32 5 and 5 bytes): replace it.
    header.resize(header.size() - 9);
    for (size_t i = 0; i < 4; ++i)
        header.push_back(static_cast<uint8_t>(lengthField >> (8 * i)));
    header.insert(header.end(), block.begin(), block.end());
    return header;
}

// Save payloads for the progress manager's readers: a fixture save whose block is a luabins tuple
// of one table, a header ending at the header limit, an empty block, a block length past the end,
// and the version words 65553 and 16.
bool WriteProgressLoadSeeds(const std::string& folder)
{
    const std::string luabins = std::string("\x01T\0\0\0\0\x01\0\0\0S\x0c\0\0\0LocationNameS\x0b\0\0\0Shrine Hall", 41);
    const Bytes block = LiteralLz4Block(luabins);
    const Bytes save = WithBlock(SaveHeaderPayload(11, 4), block, static_cast<uint32_t>(block.size()));
    Bytes debug = save;
    debug[2] = 0x01;
    Bytes older = save;
    older[0] = 16;
    return WriteSeed(folder, "fixture-save", save) &&
           WriteSeed(folder, "header-at-limit",
                     WithBlock(SaveHeaderPayload(vel::MAX_SAVE_HEADER_SIZE - 8 - 102, 4), block,
                               static_cast<uint32_t>(block.size()))) &&
           WriteSeed(folder, "empty-block", WithBlock(SaveHeaderPayload(11, 4), {}, 0)) &&
           WriteSeed(folder, "block-past-end", WithBlock(SaveHeaderPayload(11, 4), block, 100000)) &&
           WriteSeed(folder, "version-65553", debug) && WriteSeed(folder, "version-16", older);
}

// Byte strings of the serialiser: the cases its tests name, a 250-deep table, a 100,000-deep chain,
// and cut and padded tuples.
bool WriteLuabinsSeeds(const std::string& folder)
{
    const auto text = [](const std::string& bytes) { return Bytes(bytes.begin(), bytes.end()); };
    const std::string u32one("\x01\0\0\0", 4);
    const std::string u32zero("\0\0\0\0", 4);
    const std::string table = std::string("\x01T\x02\0\0\0\x01\0\0\0", 10) + "N" +
                              std::string("\0\0\0\0\0\0\xF0\x3F", 8) + "N" + std::string("\0\0\0\0\0\0\x24\x40", 8) +
                              "N" + std::string("\0\0\0\0\0\0\0\x40", 8) + "N" +
                              std::string("\0\0\0\0\0\0\x34\x40", 8) + "S" + u32one + "x" + "S" + u32one + "y";
    std::string nested = "\x01";
    for (int i = 0; i < 250; ++i)
        nested += "T" + u32one + u32zero + "N" + std::string("\0\0\0\0\0\0\xF0\x3F", 8);
    nested += "1";
    std::string chain = "\x01";
    for (int i = 0; i < 100000; ++i)
        chain += "T" + u32zero + u32one + "1";
    chain += "1";
    return WriteSeed(folder, "empty-tuple", text(std::string("\0", 1))) &&
           WriteSeed(folder, "nil-true-false", text("\x03-10")) && WriteSeed(folder, "table-10-20-x", text(table)) &&
           WriteSeed(folder, "string-with-zero", text(std::string("\x01S\x03\0\0\0a\0b", 9))) &&
           WriteSeed(folder, "nested-250", text(nested)) && WriteSeed(folder, "chain-100000", text(chain)) &&
           WriteSeed(folder, "cut-tuple", text(table.substr(0, 30))) &&
           WriteSeed(folder, "padded-tuple", text(table + "-")) &&
           WriteSeed(folder, "three-pairs-nine-bytes",
                     text(std::string("\x01T\x03\0\0\0\0\0\0\0", 10) + "111111111")) &&
           WriteSeed(folder, "count-251", text("\xFB"));
}

bool WriteSaveContainerSeeds(const std::string& folder)
{
    Bytes older = {0x27, 0x01, 0x4D, 0x02, 'a', 'b', 'c'};
    vel::BinarySaveData save(vel::kSaveDataCapacity, true);
    const Bytes header = SaveHeaderPayload(11, 4);
    save.mStream.Write(header.data(), header.size());
    const Bytes sealedSave = Sealed(save);
    return WriteSeed(folder, "sealed-save", sealedSave) &&
           WriteSeed(folder, "checkpoint-marker", CheckpointMarker(1)) &&
           WriteSeed(folder, "checksum-abc", Container("abc", true)) &&
           WriteSeed(folder, "plain-abc", Container("abc", false)) &&
           WriteSeed(folder, "checksum-empty", Container("", true)) && WriteSeed(folder, "older-layout-abc", older) &&
           WriteSeed(folder, "short-header", Bytes{'V', 'K', 'B', '1', 0x01, 0x00}) &&
           WriteSeed(folder, "flipped-payload", FlipLastByte(Container("abc", true)));
}

// Whole sprite-font files (kind 5): the fixture font of both versions, and files the reader must
// refuse: flags other than 0, format version 7, a kerning list shorter than the characters.
bool WriteFontFileSeeds(const std::string& folder)
{
    constexpr uint8_t kFontFileKind = 5;
    vel::test::FixtureFontOptions older;
    older.mVersion = 5;
    vel::test::FixtureFontOptions flagged;
    flagged.mFlags = 1;
    vel::test::FixtureFontOptions newer;
    newer.mVersion = 7;
    vel::test::FixtureFontOptions shortKernings;
    shortKernings.mKerningCount = 2;
    return WriteSeed(folder, "font-file-v5", Tagged(kFontFileKind, vel::test::MakeFixtureFontFile(older))) &&
           WriteSeed(folder, "font-file-v6", Tagged(kFontFileKind, vel::test::MakeFixtureFontFile())) &&
           WriteSeed(folder, "font-file-flags", Tagged(kFontFileKind, vel::test::MakeFixtureFontFile(flagged))) &&
           WriteSeed(folder, "font-file-version-7", Tagged(kFontFileKind, vel::test::MakeFixtureFontFile(newer))) &&
           WriteSeed(folder, "font-file-short-kernings",
                     Tagged(kFontFileKind, vel::test::MakeFixtureFontFile(shortKernings)));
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
           WriteSeed(folder, "primitives", Tagged(4, primitives.Get())) && WriteFontFileSeeds(folder);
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

// The data fixtures of one kind: one seed per file, and one of the first two files together (the
// kind's main file, which its load step reads first, leading), or of the first file of the folder
// and of the second folder.
struct DataKind
{
    uint8_t mKind;              // the fuzz target's kind byte
    const char* mName;          // seed names start with it
    const char* mFolder;        // the fixtures' folder below tests/data/GameData/Content/Game
    const char* mMainFile;      // null when the kind has none
    const char* mSecondFolder;  // null when both files come from mFolder
};

std::vector<std::string> SortedFileNames(const std::string& folder)
{
    std::vector<vel::FileSystem::DirectoryEntry> entries;
    std::vector<std::string> names;
    if (!vel::FileSystem::ListDirectory(folder, entries))
    {
        fprintf(stderr, "cannot list %s\n", folder.c_str());
        return names;
    }
    for (const vel::FileSystem::DirectoryEntry& entry : entries)
        if (entry.mIsRegularFile)
            names.push_back(entry.mName);
    std::sort(names.begin(), names.end());
    return names;
}

bool WriteGameDataSeeds(const std::string& folder, const std::string& fixtures, const DataKind& kind)
{
    std::string kindFixtures = vel::FileSystem::JoinPath(fixtures, kind.mFolder);
    std::vector<std::string> names = SortedFileNames(kindFixtures);
    if (names.empty())
        return false;
    if (kind.mMainFile != nullptr)
        std::stable_partition(names.begin(), names.end(),
                              [&](const std::string& name) { return name == kind.mMainFile; });
    std::vector<std::string> texts;
    for (const std::string& name : names)
    {
        texts.push_back(ReadText(vel::FileSystem::JoinPath(kindFixtures, name)));
        std::string seed = std::string(kind.mName) + "-" + name;
        if (!WriteSeed(folder, seed.c_str(), DataFiles(kind.mKind, {texts.back()})))
            return false;
    }
    std::string both = std::string(kind.mName) + "-two-files";
    if (kind.mSecondFolder != nullptr)
    {
        std::string secondFixtures = vel::FileSystem::JoinPath(fixtures, kind.mSecondFolder);
        std::vector<std::string> second = SortedFileNames(secondFixtures);
        return !second.empty() &&
               WriteSeed(folder, both.c_str(),
                         DataFiles(kind.mKind,
                                   {texts[0], ReadText(vel::FileSystem::JoinPath(secondFixtures, second.back()))}));
    }
    return texts.size() < 2 || WriteSeed(folder, both.c_str(), DataFiles(kind.mKind, {texts[0], texts[1]}));
}

// Entries are stored or deflated as libzip chooses for their size, each dated 2026-01-01.
bool WriteArchiveSeed(const std::string& folder, const char* name,
                      const std::vector<std::pair<std::string, std::string>>& entries)
{
    constexpr time_t kEntryTime = 1767225600;
    vel::FileSystem::CreateDirectories(folder);
    const std::string path = vel::FileSystem::JoinPath(folder, name);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
    {
        fprintf(stderr, "cannot create %s\n", path.c_str());
        return false;
    }
    for (const auto& [entryName, content] : entries)
    {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        zip_int64_t index = source ? zip_file_add(archive, entryName.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), kEntryTime, 0) != 0)
        {
            fprintf(stderr, "cannot add %s to %s: %s\n", entryName.c_str(), path.c_str(), zip_strerror(archive));
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    if (zip_close(archive) != 0)
    {
        fprintf(stderr, "cannot write %s: %s\n", path.c_str(), zip_strerror(archive));
        zip_discard(archive);
        return false;
    }
    printf("%s\n", path.c_str());
    return true;
}

bool WriteDropZipSeeds(const std::string& folder)
{
    const Bytes container = Container("profile", true);
    const std::string save(container.begin(), container.end());
    const std::string large(4096, 'S');
    return WriteArchiveSeed(folder, "plain-save.zip", {{"Profile1.sav", save}}) &&
           WriteArchiveSeed(folder, "nested-saves.zip",
                            {{"saves/", ""},
                             {"saves/Profile2.sav", save},
                             {"saves/Profile2.v.sav", "marker"},
                             {"notes.txt", "text"},
                             {"saves/Large.sav", large}}) &&
           WriteArchiveSeed(folder, "dot-dot-slash.zip", {{"../evil.sav", save}, {"Good.sav", save}}) &&
           WriteArchiveSeed(folder, "dot-dot-backslash.zip", {{"..\\evil.sav", save}}) &&
           WriteArchiveSeed(folder, "absolute-name.zip", {{"/tmp/evil.sav", save}, {"C:\\evil.sav", save}});
}
constexpr DataKind kDataKinds[] = {
    {0, "units", "Units", nullptr, nullptr},
    {1, "projectiles", "Projectiles", "Projectiles.sjson", nullptr},
    {2, "weapons", "Weapons", "Weapons.sjson", nullptr},
    {3, "obstacles", "Obstacles", nullptr, nullptr},
    // The German texts, and with them the English help text (the last English file by name).
    {4, "texts", "Text/de", nullptr, "Text/en"},
};
// The animation fixtures (tests/data/AnimationData): the effects file leads, and the model file,
// which the load reads first, comes with it.
constexpr DataKind kAnimationSeeds = {5, "animations", "Animations", "Effects.sjson", "Animations/Model"};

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
    // One thing whose group names are more new names than a map file may add to the name table.
    std::vector<std::string> manyNames;
    for (uint32_t i = 0; i < vel::MapData::kFileNewNameLimit + 1000; ++i)
        manyNames.push_back("g" + std::to_string(i));
    vel::MapThing named;
    Bytes hostile = vel::test::ThingBinBytes(false).Header(1).Thing(named, &manyNames).Get();
    vel::LoadMapScreenCacheRecord stamped{"Fuzz.map_text" + std::string(1, '\0'), {}};
    vel::LoadMapScreenCacheRecord other{"Other.map_text" + std::string(1, '\0'), {}};
    other.mTime.fill(0x11);
    return WriteSeed(folder, "bin-compatible", Tagged(0, compatible)) &&
           WriteSeed(folder, "bin-compact", Tagged(0, compact)) &&
           WriteSeed(folder, "bin-many-names", Tagged(0, hostile)) &&
           WriteSeed(folder, "header",
                     Tagged(1, TextBytes(ReadText(vel::FileSystem::JoinPath(maps, "TestMap.map_text"))))) &&
           WriteSeed(folder, "things",
                     Tagged(2, TextBytes(ReadText(vel::FileSystem::JoinPath(maps, "TestMap.thing_text"))))) &&
           WriteSeed(folder, "cache", Tagged(3, vel::EncodeLoadMapScreenCache({other, stamped})));
}

vel::ModelFileContent SmallModel(const char* name)
{
    vel::ModelFileContent content;
    content.mSkeletons.push_back(vel::ModelWriterSkeleton{name, {vel::ModelWriterBone{"Root", -1, 1.0f, {}}}});
    content.mModels.push_back(vel::ModelWriterModel{name, 0, {}});
    return content;
}

vel::ModelWriterMesh SmallMesh(size_t bindings)
{
    vel::ModelWriterMesh mesh;
    mesh.mName = "Mesh";
    mesh.mVertices.resize(3, vel::GrannySkinnedVertex{});
    mesh.mIndices = {0, 1, 2};
    mesh.mBindings.resize(bindings, vel::ModelWriterBinding{"Root", {-1, -1, -1}, {1, 1, 1}});
    return mesh;
}

vel::ModelFileContent TexturedModel(vel::ModelWriterTexture texture)
{
    vel::ModelFileContent content = SmallModel("Textured");
    content.mMeshes.push_back(SmallMesh(1));
    content.mMeshes[0].mMaterials = {1};
    content.mModels[0].mMeshes = {0};
    content.mTextures.push_back(std::move(texture));
    content.mMaterials = {vel::ModelWriterMaterial{{}, 0}, vel::ModelWriterMaterial{{0}, -1}};
    return content;
}

vel::ModelWriterTexture SmallTexture(uint32_t encoding, bool alpha, size_t images, size_t bytes)
{
    vel::ModelWriterTexture texture;
    texture.mFromFileName = "Art/Seed.tga";
    texture.mWidth = 4;
    texture.mHeight = 4;
    texture.mEncoding = encoding;
    texture.mSubFormat = encoding == vel::GrannyS3TCTextureEncoding ? vel::GrannyS3TCBGRA8888InterpolatedAlpha : 0;
    texture.mHasAlpha = alpha;
    texture.mImages.assign(images, {Bytes(bytes, 0x5A)});
    return texture;
}

vel::ModelFileContent AnimationOf(const char* groupName, bool withGroup)
{
    vel::ModelFileContent content = SmallModel("Animated");
    vel::ModelWriterAnimation animation{"Turn", 1.0f, 0.5f, {}};
    if (withGroup)
        animation.mGroups.push_back({groupName, {{"Root", {{}, {}, {}}}}});
    content.mAnimations.push_back(animation);
    return content;
}

bool WriteModelFileSeeds(const std::string& folder)
{
    bool ok = true;
    for (const vel::ModelDemoFile& file : vel::BuildDemoModelFiles(true))
    {
        std::string name = file.mPath.substr(file.mPath.find_last_of('/') + 1);
        bool wanted =
            name.rfind("DemoFigure_", 0) != 0 || name == "DemoFigure_Idle.gr2" || name == "DemoFigure_WalkNorth.gr2";
        ok = ok && (!wanted || WriteSeed(folder, name.c_str(), file.mBytes));
    }
    vel::ModelFileContent twice = SmallModel("Twice");
    twice.mSkeletons[0].mBones.push_back(vel::ModelWriterBone{"Root", 0, 0.5f, {}});
    vel::ModelFileContent bindings = SmallModel("Bindings");
    bindings.mMeshes.push_back(SmallMesh(91));
    vel::ModelFileContent components = SmallModel("Components");
    components.mMeshes.push_back(SmallMesh(1));
    components.mMeshes[0].mComponentNames.pop_back();
    vel::ModelFileContent coordinate = SmallModel("Coordinate");
    coordinate.mMeshes.push_back(SmallMesh(1));
    coordinate.mMeshes[0].mVertices[1].UV[0] = 1.01f;
    using vel::ModelFileWriter;
    return ok && WriteSeed(folder, "bone-name-twice", ModelFileWriter::Write(twice)) &&
           WriteSeed(folder, "ninety-one-bindings", ModelFileWriter::Write(bindings)) &&
           WriteSeed(folder, "four-components", ModelFileWriter::Write(components)) &&
           WriteSeed(folder, "coordinate-1.01", ModelFileWriter::Write(coordinate)) &&
           WriteSeed(
               folder, "texture-without-alpha",
               ModelFileWriter::Write(TexturedModel(SmallTexture(vel::GrannyRawTextureEncoding, false, 1, 48)))) &&
           WriteSeed(folder, "texture-two-images",
                     ModelFileWriter::Write(TexturedModel(SmallTexture(vel::GrannyRawTextureEncoding, true, 2, 64)))) &&
           WriteSeed(
               folder, "texture-blocks",
               ModelFileWriter::Write(TexturedModel(SmallTexture(vel::GrannyS3TCTextureEncoding, true, 1, 16)))) &&
           WriteSeed(folder, "foreign-track-group", ModelFileWriter::Write(AnimationOf("Other", true))) &&
           WriteSeed(folder, "no-track-group", ModelFileWriter::Write(AnimationOf("", false)));
}

// Input of tests/Fuzz/ModelLoadFuzz.cpp: a road byte (0 the optimized file, 1 the source file) and
// the file's bytes. The seeds are the demo figure and the fallback model on both roads, a model
// with a bone name used twice from its source, and a model with an animation of its own on both.
bool WriteModelLoadSeeds(const std::string& folder)
{
    const auto withRoad = [](uint8_t road, const Bytes& file) {
        Bytes seed{road};
        seed.insert(seed.end(), file.begin(), file.end());
        return seed;
    };
    bool ok = true;
    for (const vel::ModelDemoFile& file : vel::BuildDemoModelFiles(false))
    {
        const std::string name = file.mPath.substr(file.mPath.find_last_of('/') + 1);
        if (name != "DemoFigure.gr2" && name != "Blank_Mesh.gr2")
            continue;
        const std::string stem = name.substr(0, name.find('.'));
        const Bytes optimized = withRoad(0, vel::ModelFileWriter::Compress(file.mBytes));
        ok = ok && WriteSeed(folder, ("optimized-" + stem).c_str(), optimized) &&
             WriteSeed(folder, ("source-" + stem).c_str(), withRoad(1, file.mBytes));
    }
    vel::ModelFileContent twice = SmallModel("Twice");
    twice.mSkeletons[0].mBones.push_back(vel::ModelWriterBone{"Root", 0, 0.5f, {}});
    twice.mMeshes.push_back(SmallMesh(1));
    twice.mModels[0].mMeshes = {0};
    // A model whose own animation fits it, so that an instance plays it.
    vel::ModelFileContent animated = AnimationOf("Animated", true);
    animated.mMeshes.push_back(SmallMesh(1));
    animated.mModels[0].mMeshes = {0};
    const Bytes animatedFile = vel::ModelFileWriter::Write(animated);
    return ok && WriteSeed(folder, "source-bone-name-twice", withRoad(1, vel::ModelFileWriter::Write(twice))) &&
           WriteSeed(folder, "source-animated", withRoad(1, animatedFile)) &&
           WriteSeed(folder, "optimized-animated", withRoad(0, vel::ModelFileWriter::Compress(animatedFile)));
}

// Input of tests/Fuzz/PolygonFuzz.cpp: the builder and transform byte, the two point counts, the
// points of A and B and eight parameters as little-endian floats.
struct PolygonSeed
{
    uint8_t mOperation = 0;
    std::vector<vel::Vector2> mA;
    std::vector<vel::Vector2> mB;
    std::array<float, 8> mParameters{};
};

Bytes EncodePolygonSeed(const PolygonSeed& seed)
{
    Bytes bytes = {seed.mOperation, static_cast<uint8_t>(seed.mA.size()), static_cast<uint8_t>(seed.mB.size())};
    const auto append = [&bytes](float value) {
        uint8_t raw[sizeof(float)];
        memcpy(raw, &value, sizeof(value));
        bytes.insert(bytes.end(), raw, raw + sizeof(raw));
    };
    for (const std::vector<vel::Vector2>* points : {&seed.mA, &seed.mB})
    {
        for (const vel::Vector2& point : *points)
        {
            append(point.x);
            append(point.y);
        }
    }
    for (float parameter : seed.mParameters)
        append(parameter);
    return bytes;
}

bool WritePolygonSeeds(const std::string& folder)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<vel::Vector2> square = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const std::vector<vel::Vector2> wide = {{0, 2}, {2, 2}, {2, 0}, {0, 0}};
    const std::vector<vel::Vector2> apart = {{3, 1}, {4, 1}, {4, 0}, {3, 0}};
    const std::vector<vel::Vector2> shifted = {{1, 2}, {3, 2}, {3, 0}, {1, 0}};
    // Operation bytes: builder in the low 3 bits (0 points as given, 1 FromPoints, 5 SetFromLine,
    // 6 FromRect), transform above them (0 Offset, 6 Rotate, 9 Expand).
    const std::pair<const char*, PolygonSeed> seeds[] = {
        {"apart", {0, square, apart, {}}},
        {"moving-into", {0, square, apart, {0, 0, 0, 0, 0, 0, 3, 0}}},
        {"overlapping", {0, wide, shifted, {}}},
        {"coincident", {0, wide, wide, {}}},
        {"clockwise-placed", {1, {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, square, {100, 200, 0, 0, 0, 0, 1, 1}}},
        {"line-of-no-length", {5, {}, square, {3, 4, 3, 4, 2, 0, 0, 0}}},
        {"rotated-rect", {6 | 6 << 3, {}, wide, {10, 20, 30, 40, 25, 40, 0.5f, 0}}},
        {"expand-from-a-corner", {9 << 3, square, wide, {0, 0, 0, 0, 0, 0, 2, 0}}},
        {"not-finite", {0, {{nan, 0}, {inf, 1}, {-inf, -inf}}, square, {nan, inf, -inf, nan, 0, 0, nan, inf}}},
        {"huge",
         {0, {{3e38f, 3e38f}, {-3e38f, 3e38f}, {0, -3e38f}}, wide, {3e38f, -3e38f, 1e30f, 1e30f, 0, 0, 3e38f, 0}}},
        {"empty", {0, {}, {}, {}}},
    };
    for (const auto& [name, seed] : seeds)
    {
        if (!WriteSeed(folder, name, EncodePolygonSeed(seed)))
            return false;
    }
    return true;
}

// Kind bytes of tests/Fuzz/AudioBankFuzz.cpp: 0 sound bank, 1 voice bank, 2 WAV file.
const vel::AudioEngine::PackedBank* FindBank(const vel::AudioEngine::AudioSource& source, const char* name)
{
    for (const vel::AudioEngine::PackedBank& bank : source.mBanks)
        if (bank.mName == name)
            return &bank;
    return nullptr;
}

Bytes Cut(Bytes bytes)
{
    bytes.resize(bytes.size() / 2);
    return bytes;
}

Bytes Doubled(Bytes bytes)
{
    bytes.insert(bytes.end(), bytes.begin(), bytes.end());
    return bytes;
}

// A byte changed inside the events section, with the checksums made right again, so the reader's
// checks behind the checksum see it.
Bytes Rechecksummed(Bytes bytes, size_t offsetInEvents)
{
    constexpr size_t kEventsEntry = 32 + 2 * 32;
    size_t events = 0;
    for (int i = 3; i >= 0; --i)
        events = (events << 8) | bytes[kEventsEntry + 8 + size_t(i)];
    bytes[events + offsetInEvents] ^= 0x5A;
    vel::AudioEngine::RechecksumBankFile(bytes);
    return bytes;
}

// The fixture's smallest banks, a short voice bank of its first actor and a WAV file of a sample,
// each whole, cut and doubled, and banks edited behind their checksums.
bool WriteAudioBankSeeds(const std::string& folder, const std::string& fixtureSource)
{
    using namespace vel::AudioEngine;
    std::string text = ReadText(fixtureSource);
    AudioSource source;
    std::vector<std::string> errors;
    size_t slash = fixtureSource.find_last_of('/');
    if (!ReadAudioSource(text.c_str(), fixtureSource, slash == std::string::npos ? "." : fixtureSource.substr(0, slash),
                         source, errors))
    {
        for (const std::string& error : errors)
            fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    const PackedBank* master = FindBank(source, "MasterBank");
    const PackedBank* strings = FindBank(source, "MasterBank.strings");
    const PackedBank* mouse = FindBank(source, "GUI_Mouse");
    const PackedBank* dev = FindBank(source, "Dev");
    if (!master || !strings || !mouse || !dev || source.mVoiceBanks.empty())
    {
        fprintf(stderr, "%s lacks the banks the seeds are made of\n", fixtureSource.c_str());
        return false;
    }
    Bytes masterBytes = WriteBankFile(master->mContent);
    Bytes mouseBytes = WriteBankFile(mouse->mContent);
    VoiceBankContent voices;
    for (BankSample line : source.mVoiceBanks[0].mContent.mLines)
    {
        line.mFrames = std::min<uint32_t>(line.mFrames, 64);
        line.mPcm.resize(size_t(line.mFrames) * line.mChannels);
        voices.mLines.push_back(line);
    }
    Bytes voiceBytes = WriteVoiceBankFile(voices);
    BankSample wav = dev->mContent.mSamples[0];
    wav.mFrames = std::min<uint32_t>(wav.mFrames, 256);
    wav.mPcm.resize(size_t(wav.mFrames) * wav.mChannels);
    Bytes wavBytes = WriteWavFile(wav);
    return WriteSeed(folder, "bank-master", Tagged(0, masterBytes)) &&
           WriteSeed(folder, "bank-strings", Tagged(0, WriteBankFile(strings->mContent))) &&
           WriteSeed(folder, "bank-gui-mouse", Tagged(0, mouseBytes)) &&
           WriteSeed(folder, "bank-master-cut", Tagged(0, Cut(masterBytes))) &&
           WriteSeed(folder, "bank-gui-mouse-doubled", Tagged(0, Doubled(mouseBytes))) &&
           WriteSeed(folder, "bank-master-rechecksummed-event", Tagged(0, Rechecksummed(masterBytes, 24 + 40))) &&
           WriteSeed(folder, "bank-master-rechecksummed-slice", Tagged(0, Rechecksummed(masterBytes, 24 + 80))) &&
           WriteSeed(folder, "voice-bank", Tagged(1, voiceBytes)) &&
           WriteSeed(folder, "voice-bank-cut", Tagged(1, Cut(voiceBytes))) &&
           WriteSeed(folder, "voice-bank-doubled", Tagged(1, Doubled(voiceBytes))) &&
           WriteSeed(folder, "wav", Tagged(2, wavBytes)) && WriteSeed(folder, "wav-cut", Tagged(2, Cut(wavBytes)));
}

// Kind bytes of tests/Fuzz/AudioStreamFuzz.cpp: 0 voice bank, 1 sound bank, 2 WAV file.
// The fixture's Vorbis-coded voice bank and bank, each whole, cut and with a byte of its first
// coded stream changed (behind a right checksum, so the decoder sees it), and a short WAV file.
bool WriteAudioStreamSeeds(const std::string& folder, const std::string& fixtureSource)
{
    using namespace vel::AudioEngine;
    AudioSource source;
    std::vector<std::string> errors;
    size_t slash = fixtureSource.find_last_of('/');
    if (!ReadAudioSource(ReadText(fixtureSource).c_str(), fixtureSource,
                         slash == std::string::npos ? "." : fixtureSource.substr(0, slash), source, errors))
    {
        for (const std::string& error : errors)
            fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    const PackedBank* coded = FindBank(source, "Coded");
    const PackedVoiceBank* narrator = nullptr;
    for (const PackedVoiceBank& bank : source.mVoiceBanks)
    {
        if (bank.mActor == "Narrator")
            narrator = &bank;
    }
    if (!coded || !narrator || coded->mContent.mSamples.empty() || narrator->mContent.mLines.empty())
    {
        fprintf(stderr, "%s lacks the Vorbis banks the seeds are made of\n", fixtureSource.c_str());
        return false;
    }
    Bytes voiceBytes = WriteVoiceBankFile(narrator->mContent);
    VoiceBankContent damagedVoice = narrator->mContent;
    std::vector<uint8_t>& line = damagedVoice.mLines[0].mCoded;
    line[line.size() / 2] ^= 0x5A;
    Bytes bankBytes = WriteBankFile(coded->mContent);
    BankContent damagedBank = coded->mContent;
    std::vector<uint8_t>& sample = damagedBank.mSamples[0].mCoded;
    sample[sample.size() / 2] ^= 0x5A;
    BankSample wav = coded->mContent.mSamples[0];
    wav.mCodec = BankFormat::kCodecPcm16;
    wav.mFrames = std::min<uint32_t>(wav.mFrames, 480);
    wav.mPcm.resize(size_t(wav.mFrames) * wav.mChannels);
    return WriteSeed(folder, "voice-vorbis", Tagged(0, voiceBytes)) &&
           WriteSeed(folder, "voice-vorbis-cut", Tagged(0, Cut(voiceBytes))) &&
           WriteSeed(folder, "voice-vorbis-damaged", Tagged(0, WriteVoiceBankFile(damagedVoice))) &&
           WriteSeed(folder, "bank-vorbis", Tagged(1, bankBytes)) &&
           WriteSeed(folder, "bank-vorbis-cut", Tagged(1, Cut(bankBytes))) &&
           WriteSeed(folder, "bank-vorbis-damaged", Tagged(1, WriteBankFile(damagedBank))) &&
           WriteSeed(folder, "wav", Tagged(2, WriteWavFile(wav)));
}
}  // namespace

// A controls file as the key-mapping screen's save writes it.
Bytes SavedControls(const std::vector<const char*>& names)
{
    vel::BinarySaveData data(vel::Controls::kControlsFileCapacity, false);
    const uint32_t count = static_cast<uint32_t>(names.size());
    const uint8_t countBytes[4] = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8),
                                   static_cast<uint8_t>(count >> 16), static_cast<uint8_t>(count >> 24)};
    data.mStream.Write(countBytes, sizeof(countBytes));
    for (const char* name : names)
        vel::Controls::GetControl(vel::HashGuid(name))->WriteRecord(data);
    data.Prepare();
    return Bytes(data.mData.begin(), data.mData.begin() + data.mStream.Tell());
}

void AddControlsWord(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

Bytes ControlRecord(const std::string& name, uint32_t version, uint32_t padWord, uint32_t mouseWord, uint8_t padFlag)
{
    Bytes bytes;
    AddControlsWord(bytes, version);
    AddControlsWord(bytes, static_cast<uint32_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    AddControlsWord(bytes, 1);
    AddControlsWord(bytes, 0x57);
    AddControlsWord(bytes, padWord);
    AddControlsWord(bytes, mouseWord);
    bytes.push_back(padFlag);
    bytes.push_back(0);
    return bytes;
}

Bytes ControlsFileOf(uint32_t count, const std::vector<Bytes>& records)
{
    Bytes bytes = {'V', 'K', 'B', '1'};
    AddControlsWord(bytes, count);
    for (const Bytes& record : records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

// An image of `width` x `height` of one colour with a transparent first pixel, encoded as PNG, JPG
// or TGA (by `kind`), behind the first byte that picks the loose-art target's name ending.
Bytes LooseArtSeed(uint8_t ending, char kind, int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height) * 4, 0x80);
    pixels[3] = 0;
    Bytes bytes{ending};
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<Bytes*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (kind == 'p')
        stbi_write_png_to_func(append, &bytes, width, height, 4, pixels.data(), width * 4);
    else if (kind == 'j')
        stbi_write_jpg_to_func(append, &bytes, width, height, 4, pixels.data(), 90);
    else
        stbi_write_tga_to_func(append, &bytes, width, height, 4, pixels.data());
    return bytes;
}

// Loose art: a strip of 8 slices ("_8" picked), and small images of each kind with no ending.
bool WriteLooseArtSeeds(const std::string& folder)
{
    return WriteSeed(folder, "strip-8-png", LooseArtSeed(0, 'p', 64, 8)) &&
           WriteSeed(folder, "image-png", LooseArtSeed(3, 'p', 4, 4)) &&
           WriteSeed(folder, "image-jpg", LooseArtSeed(3, 'j', 4, 4)) &&
           WriteSeed(folder, "image-tga", LooseArtSeed(3, 't', 4, 4));
}

// Version-control answers: depot paths with CR LF and blank lines between messages, one path
// without a line break, a path too short for a name, a workspace name and a date.
bool WriteP4OutputSeeds(const std::string& folder)
{
    const std::string prefix = "//depot/main/Assets/Textures/";
    return WriteSeed(folder, "paths",
                     TextBytes(prefix + "A/B.png\r\n\r\nfile(s) not opened.\n" + prefix + "Fx/C.tga\n")) &&
           WriteSeed(folder, "one-path", TextBytes(prefix + "D.jpg")) &&
           WriteSeed(folder, "short-path", TextBytes(prefix + ".png\n//x")) &&
           WriteSeed(folder, "client", TextBytes("dev_box-01")) && WriteSeed(folder, "date", TextBytes("2026/12/01"));
}

bool WriteControlsFileSeeds(const std::string& folder)
{
    vel::Controls::Initialize();
    const Bytes listed =
        SavedControls({"Attack2",  "Rush",      "Attack1",       "Attack3",   "Shout",   "Use",
                       "MoveUp",   "MoveLeft",  "MoveDown",      "MoveRight", "Gift",    "SpecialInteract",
                       "Reroll",   "Rarify",    "Codex",         "Inventory", "ItemPin", "AdvancedTooltip",
                       "MenuLeft", "MenuRight", "TakeScreenshot"});
    Bytes older;
    AddControlsWord(older, 1);
    AddControlsWord(older, 1);
    older.insert(older.end(), {4, 'R', 'u', 's', 'h'});
    AddControlsWord(older, 2);
    older.insert(older.end(), {1, 0});
    const Bytes cut(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(listed.size() / 2));
    const bool ok =
        WriteSeed(folder, "rush", SavedControls({"Rush"})) && WriteSeed(folder, "listed", listed) &&
        WriteSeed(folder, "moveup-pad-word", ControlsFileOf(1, {ControlRecord("MoveUp", 1, 1, 0, 1)})) &&
        WriteSeed(folder, "unknown-middle",
                  ControlsFileOf(3, {ControlRecord("Attack1", 1, 0x8000, 0, 1), ControlRecord("Nobody", 1, 0, 0, 0),
                                     ControlRecord("Attack2", 1, 0, 0x200000, 0)})) &&
        WriteSeed(folder, "older-form", older) && WriteSeed(folder, "cut", cut) &&
        WriteSeed(folder, "huge-count", ControlsFileOf(0x7FFFFFFF, {ControlRecord("Rush", 1, 0x1000, 0, 1)})) &&
        WriteSeed(folder, "unknown-pad-bit", ControlsFileOf(1, {ControlRecord("Attack1", 1, 0x3, 0x12345, 1)})) &&
        WriteSeed(folder, "other-version",
                  ControlsFileOf(2, {ControlRecord("Rush", 2, 0x1000, 0, 1), ControlRecord("Rush", 1, 0x2000, 0, 1)}));
    vel::Controls::Shutdown();
    return ok;
}

// The audio text fuzz target's inputs: a reader byte (0 settings, 1 voice bank header, 2 GUID list)
// before the bytes of the settings fixture and of the texts the packer writes for the fixture banks.
bool WriteAudioTextSeeds(const std::string& folder, const std::string& fixtureSource, const std::string& settingsFile)
{
    using namespace vel::AudioEngine;
    AudioSource source;
    std::vector<std::string> errors;
    size_t slash = fixtureSource.find_last_of('/');
    if (!ReadAudioSource(ReadText(fixtureSource).c_str(), fixtureSource,
                         slash == std::string::npos ? "." : fixtureSource.substr(0, slash), source, errors))
    {
        for (const std::string& error : errors)
            fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    const PackedVoiceBank* tessaly = nullptr;
    for (const PackedVoiceBank& bank : source.mVoiceBanks)
    {
        if (bank.mActor == "Tessaly")
            tessaly = &bank;
    }
    const std::string settings = ReadText(settingsFile);
    if (tessaly == nullptr || settings.empty())
    {
        fprintf(stderr, "%s or %s lacks the texts the seeds are made of\n", fixtureSource.c_str(),
                settingsFile.c_str());
        return false;
    }
    const auto withReader = [](uint8_t reader, const std::string& text) {
        Bytes bytes{reader};
        bytes.insert(bytes.end(), text.begin(), text.end());
        return bytes;
    };
    return WriteSeed(folder, "settings", withReader(0, settings)) &&
           WriteSeed(folder, "header-with-variations", withReader(1, VoiceHeaderText(*tessaly))) &&
           WriteSeed(folder, "guid-list", withReader(2, GuidListText(source)));
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: FuzzSeeds <corpus folder>\n");
        return 2;
    }
    std::string root = argv[1];
    bool ok = WriteSaveContainerSeeds(vel::FileSystem::JoinPath(root, "SaveContainer")) &&
              WriteSaveHeaderFormatSeeds(vel::FileSystem::JoinPath(root, "SaveHeaderFormat")) &&
              WriteLuabinsSeeds(vel::FileSystem::JoinPath(root, "Luabins")) &&
              WriteProgressLoadSeeds(vel::FileSystem::JoinPath(root, "ProgressLoad")) &&
              WriteContentReaderSeeds(vel::FileSystem::JoinPath(root, "ContentReader")) &&
              WriteDropZipSeeds(vel::FileSystem::JoinPath(root, "DropZip")) &&
              WriteMapDataSeeds(vel::FileSystem::JoinPath(root, "MapData"),
                                vel::FileSystem::JoinPath(root, "../MapData/Content/Maps")) &&
              WriteModelFileSeeds(vel::FileSystem::JoinPath(root, "ModelFile")) &&
              WriteModelLoadSeeds(vel::FileSystem::JoinPath(root, "ModelLoad")) &&
              WritePolygonSeeds(vel::FileSystem::JoinPath(root, "Polygon")) &&
              WriteAudioBankSeeds(vel::FileSystem::JoinPath(root, "AudioBank"),
                                  vel::FileSystem::JoinPath(root, "../audio/Fixture.sjson")) &&
              WriteAudioStreamSeeds(vel::FileSystem::JoinPath(root, "AudioStream"),
                                    vel::FileSystem::JoinPath(root, "../audio/Fixture.sjson")) &&
              WriteAudioTextSeeds(vel::FileSystem::JoinPath(root, "AudioText"),
                                  vel::FileSystem::JoinPath(root, "../audio/Fixture.sjson"),
                                  vel::FileSystem::JoinPath(root, "../audio/Game/Audio.sjson")) &&
              WriteControlsFileSeeds(vel::FileSystem::JoinPath(root, "ControlsFile")) &&
              WriteLooseArtSeeds(vel::FileSystem::JoinPath(root, "LooseArt")) &&
              WriteP4OutputSeeds(vel::FileSystem::JoinPath(root, "P4Output"));
    for (const DataKind& kind : kDataKinds)
        ok = ok && WriteGameDataSeeds(vel::FileSystem::JoinPath(root, "GameData"),
                                      vel::FileSystem::JoinPath(root, "../GameData/Content/Game"), kind);
    ok = ok && WriteGameDataSeeds(vel::FileSystem::JoinPath(root, "GameData"),
                                  vel::FileSystem::JoinPath(root, "../AnimationData/Content/Game"), kAnimationSeeds);
    return ok ? 0 : 1;
}
