// Fuzzes the map-data readers. Byte 0 picks the reader; the rest is the content of one file, written
// to a temporary folder and read the way a map load reads it:
//   0  a binary thing list "Fuzz.thing_bin" (no text list beside it)
//   1  a map header "Fuzz.map_text"
//   2  a text thing list "Fuzz.thing_text", cleaned and filed into the groups of a fixed header
//   3  the map-screen cache, stamped for "Fuzz.map_text"
// A header or text list read without a data report is written again by the editor's map writer
// and read back: the second writing must equal the first, byte for byte.
//
// Data reports (the readers' assertions) are the expected answer to bad input and are counted, not
// findings; an assertion from anywhere else, a sanitizer report or a broken invariant aborts.
#include "FuzzSupport.h"

#include "Code/DataStructures/MapData/LoadMapScreenCache.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
using namespace vel;

std::string sFolder;
using fuzz::Check;

// Groups for the text list to be filed into, one of them a parent of another.
constexpr const char kHeader[] = "\"ThingGroups\": [ { \"Id\": \"A\", \"ChildGroups\": [\"B\"] }, "
                                 "{ \"Id\": \"B\", \"ParentGroup\": \"A\" }, { \"Id\": \"Standing\" } ]";

// The data readers and the sets they use report bad input through assertions and go on; anything
// else is a finding.
uint32_t sDataReports = 0;

bool OnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    ++sDataReports;
    return fuzz::AcceptReportsFrom(
        {"Code/DataStructures/", "Code/Helpers/Serialization/FieldReaders", "Code/Helpers/FixedHashSet32"}, expression,
        message, file, line);
}

std::string PathOf(const char* folder, const char* name)
{
    return FileSystem::JoinPath(FileSystem::JoinPath(sFolder, folder), name);
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    uint8_t buffer[4096];
    for (size_t got = 0; (got = fread(buffer, 1, sizeof(buffer), file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    fclose(file);
    return bytes;
}

void CheckThings(const std::vector<MapThing*>& things)
{
    for (const MapThing* thing : things)
        Check(thing != nullptr, "every listed map thing exists");
}

void ReadBinaryList(const uint8_t* bytes, size_t length)
{
    fuzz::WriteFile(PathOf("bin", "Fuzz.thing_bin"), bytes, length);
    std::vector<MapThing*> things;
    MapData::LoadMapThings(things, "Fuzz");
    CheckThings(things);
    for (const MapThing* thing : things)
        Check(thing->mDef.mName.IsValid(), "a read name is an interned id");
    DeleteMapThings(things);
}

// The header as the editor writes it: its groups with their counters at 0.
std::string WriteHeader(const MapData& map)
{
    std::vector<MapThingGroup> groups = map.mDef.mThingGroups;
    for (MapThingGroup& group : groups)
    {
        MapThingGroupDef& def = group.mDef;
        def.mNumThings = def.mNumThingsSelectable = def.mNumThingsVisible = def.mNumThingsFrozen = 0;
        def.mNumSelectedAsLogic = def.mNumSelectedAsDraw = 0;
    }
    return LiveEditor::BuildMapText(map.mDef, groups);
}

// The list as the editor writes it: sorted by id (a stable sort, so shared ids keep their order).
std::string WriteThings(const std::vector<MapThing*>& things)
{
    std::vector<const MapThing*> records(things.begin(), things.end());
    std::stable_sort(records.begin(), records.end(),
                     [](const MapThing* a, const MapThing* b) { return a->mDef.mId < b->mDef.mId; });
    return LiveEditor::BuildThingText(records);
}

void ReadHeaderBack(const MapData& map)
{
    const std::string written = WriteHeader(map);
    fuzz::WriteFile(PathOf("Maps", "Fuzz.map_text"), written.data(), written.size());
    MapData again;
    again.Load("Fuzz");
    Check(WriteHeader(again) == written, "a written header reads back to the same records");
}

void ReadTextListBack(const std::vector<MapThing*>& things)
{
    const std::string written = WriteThings(things);
    fuzz::WriteFile(PathOf("Maps", "Fuzz.thing_text"), written.data(), written.size());
    std::vector<MapThing*> again;
    MapData::LoadMapThings(again, "Fuzz");
    Check(WriteThings(again) == written, "a written thing list reads back to the same records");
    DeleteMapThings(again);
}

void ReadHeader(const uint8_t* bytes, size_t length)
{
    fuzz::WriteFile(PathOf("Maps", "Fuzz.map_text"), bytes, length);
    MapData map;
    const uint32_t reports = sDataReports;
    map.Load("Fuzz");
    if (sDataReports == reports)
        ReadHeaderBack(map);
    for (const MapThingGroup& group : map.mDef.mThingGroups)
    {
        for (HashGuid child : group.mDef.mChildGroups)
            Check(map.HasGroup(child), "every child link names a group of the map");
        Check(group.GetName() != HashGuid("Art_Standing"), "the legacy group is renamed");
    }
}

void ReadTextList(const uint8_t* bytes, size_t length)
{
    fuzz::WriteFile(PathOf("Maps", "Fuzz.map_text"), kHeader, sizeof(kHeader) - 1);
    fuzz::WriteFile(PathOf("Maps", "Fuzz.thing_text"), bytes, length);
    MapData map;
    map.Load("Fuzz");
    std::vector<MapThing*> things;
    const uint32_t reports = sDataReports;
    MapData::LoadMapThings(things, "Fuzz");
    CheckThings(things);
    if (sDataReports == reports)
        ReadTextListBack(things);
    // What the clean-up promises holds for a list whose ids are unique: an id shared by two things
    // finds only the first of them.
    std::unordered_set<int32_t> ids;
    for (const MapThing* thing : things)
        ids.insert(thing->mDef.mId);
    for (const MapThing* thing : ids.size() == things.size() ? things : std::vector<MapThing*>())
    {
        for (int32_t id : thing->mDef.mAttachedIDs)
        {
            const MapThing* attached = MapData::FindMapThing(things, id);
            Check(attached != nullptr && attached->mDef.mAttachToID == thing->mDef.mId,
                  "an attachment left after the clean-up points back at its owner");
        }
    }
    map.AddMapThingsToGroups(things);
    DeleteMapThings(things);
    std::remove(PathOf("Maps", "Fuzz.thing_text").c_str());
}

void StampCache(const uint8_t* bytes, size_t length)
{
    std::string cache = PathOf("Temp", kLoadMapScreenCacheFile);
    fuzz::WriteFile(cache, bytes, length);
    std::vector<LoadMapScreenCacheRecord> before;
    bool readable = ParseLoadMapScreenCache(bytes, length, before);
    MapData::UpdateLoadMapScreenCache("Fuzz.map_text");
    std::vector<uint8_t> written = ReadFile(cache);
    if (!readable)
    {
        Check(written == std::vector<uint8_t>(bytes, bytes + length), "a damaged cache is kept as it was");
        return;
    }
    std::vector<LoadMapScreenCacheRecord> after;
    Check(ParseLoadMapScreenCache(written.data(), written.size(), after), "a rewritten cache reads back");
    Check(after.size() == before.size(), "a rewritten cache keeps every record");
    for (size_t i = 0; i < after.size(); ++i)
        Check(after[i].mNameField == before[i].mNameField, "a rewritten cache keeps the names in order");
}

// The other readers' header loads stamp the cache too: each input starts without one.
void StampCacheAlone(const uint8_t* bytes, size_t length)
{
    StampCache(bytes, length);
    std::remove(PathOf("Temp", kLoadMapScreenCacheFile).c_str());
}

using Reader = void (*)(const uint8_t*, size_t);
constexpr Reader kReaders[] = {ReadBinaryList, ReadHeader, ReadTextList, StampCacheAlone};

// The name table as it was before the first input: every input starts from it, so a finding
// belongs to one input and reproduces alone (the table never shrinks, and a long run would fill
// it otherwise).
HashGuid::InternMark sNames;

// Names the readers keep in statics are interned once here, before the mark, so that no rollback
// takes them away.
void WarmUp()
{
    constexpr const char kThings[] = "[ { Id: 1 Name: \"Warm\" GroupNames: [ \"Art_Standing\" ] } ]";
    ReadTextList(reinterpret_cast<const uint8_t*>(kThings), sizeof(kThings) - 1);
    std::remove(PathOf("Temp", kLoadMapScreenCacheFile).c_str());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(OnAssert);
    Log::SetConsoleLevels(0);
    sFolder = fuzz::MakeTemporaryFolder("orvane-mapdata-fuzz");
    for (const char* folder : {"Maps", "bin", "Temp"})
        FileSystem::CreateDirectories(FileSystem::JoinPath(sFolder, folder));
    FileSystem::SetResourceDirectory(kResourceMaps, FileSystem::JoinPath(sFolder, "Maps"));
    FileSystem::SetResourceDirectory(kResourceMapsBinary, FileSystem::JoinPath(sFolder, "bin"));
    FileSystem::SetResourceDirectory(kResourceTemp, FileSystem::JoinPath(sFolder, "Temp"));
    PlatformFile::SetRetrySleepHook([](uint32_t) {});
    ConfigOptions::UseHalfResolutionOverlays = true;
    WarmUp();
    sNames = HashGuid::MarkInternTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    kReaders[data[0] % std::size(kReaders)](data + 1, size - 1);
    HashGuid::RollBackInternTable(sNames);
    ScriptManager::HasCrashed = false;
    ConfigOptions::InvalidData = false;
    return 0;
}
