/*
 * Turns a map's files into a header with groups and a list of things whose links agree with each
 * other. Load fills the header and its groups; LoadMapThings fills a list held by the caller, from
 * the text file if it opens and otherwise from the binary one; AddMapThingsToGroups then sorts
 * such a list into the groups, so it needs the header first. Things refer to each other by id,
 * looked up in the list they came with, and a broken link in a text file is dropped or completed
 * without failing the load. A file whose names cannot all be taken is given up whole.
 */
#include "Code/DataStructures/MapData/MapData.h"

#include "Code/DataStructures/MapData/MapFiles.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MapData/MapThingsList.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Helpers/FixedHashSet32.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Helpers/StringHash.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <unordered_set>

namespace vel
{

// -1 until LightChecksOn is first asked, then 0 or 1.
std::atomic<int8_t> MapData::sLightChecksSnapshot{-1};

namespace
{
constexpr const char* kAssertOwner = "MapData";

// Differs from kThingsSettings in three settings: the header may leave out its outer braces, but
// bare keys and missing commas are not allowed.
constexpr JsonParserSettings kHeaderSettings = {
    .allow_bare_keys = 0,
    .allow_comments = 1,
    .allow_braceless_root = 1,
    .allow_missing_commas = 0,
    .allow_equals = 0,
    .allow_triple_quotes = 1,
    .keep_backslashes = 1,
    .allow_control_chars = 1,
    .allow_duplicate_keys = 1,
};

constexpr JsonParserSettings kThingsSettings = {
    .allow_bare_keys = 1,
    .allow_comments = 1,
    .allow_braceless_root = 0,
    .allow_missing_commas = 1,
    .allow_equals = 0,
    .allow_triple_quotes = 1,
    .keep_backslashes = 1,
    .allow_control_chars = 1,
    .allow_duplicate_keys = 1,
};

// Load and ValidateMapThings put StandingGroup in place of this name, so that groups and things
// written with either name meet under one.
HashGuid LegacyStandingGroup()
{
    static const HashGuid id("Art_Standing");
    return id;
}

HashGuid StandingGroup()
{
    static const HashGuid id("Standing");
    return id;
}

// False after a report when `mapName` could reach outside the maps folder.
bool AcceptMapName(const std::string& mapName)
{
    if (IsPlainMapName(mapName))
        return true;
    VEL_LOG(kLogError, "Map name \"%s\" refused: a map name is a file name without folders", mapName.c_str());
    VEL_ASSERT_FAIL_MSG("Map name \"%s\" refused: a map name is a file name without folders", mapName.c_str());
    return false;
}

// The whole file as text; false when it does not open.
bool ReadTextFile(uint32_t directory, const std::string& fileName, std::string& text)
{
    FileStream stream;
    if (!PlatformFile::Open(directory, fileName, PlatformFile::kModeReadBinary, stream))
        return false;
    // Counts from where the stream stands after Open, which need not be the start of the file.
    int64_t size = stream.GetSize() - stream.Tell();
    text.assign(static_cast<size_t>(size > 0 ? size : 0), '\0');
    // Cuts the text to what was really read, so that a short read leaves no zero bytes at its end.
    text.resize(stream.Read(text.data(), text.size()));
    return true;
}

std::string FullPath(uint32_t directory, const std::string& fileName)
{
    return GetFullPath(PlatformFile::CombinePath(FileSystem::GetResourceDirectory(directory), fileName));
}

// True, after the report, when the file's names could not all be taken: the file adds more new
// names than a map may, or the name table is full. Either way the load must not go on with empty
// names in their place.
bool RefuseNames(const HashGuid::InternScope& names, uint32_t directory, const std::string& fileName)
{
    // The limit is tested before the full table, so a file that hits both is reported as
    // corrupted. The caller still has to throw away what it read: this only reports.
    if (names.IsExceeded())
    {
        VEL_LOG(kLogError,
                "Corrupted map file: %s adds more than %u new names (%u bytes) to the name table; %u more refused",
                FullPath(directory, fileName).c_str(), names.GetNewTexts(), names.GetNewBytes(),
                names.GetRefusedTexts());
        VEL_REPORT("names.GetNewTexts() <= kFileNewNameLimit", nullptr, "Corrupted map file");
        return true;
    }
    if (names.IsTableFull())
    {
        VEL_LOG(kLogError, "Map file %s not loaded: the name table is full", FullPath(directory, fileName).c_str());
        return true;
    }
    return false;
}

// The first call fixes the answer. compare_exchange stores the option only while the snapshot is
// -1; later calls fail the exchange and read the stored value. If the option is on at the first
// call and switched off afterwards, the answer stays true until something sets the snapshot back
// to -1. Threads that arrive together all get the value that was stored first.
bool LightChecksOn()
{
    int8_t unset = -1;
    int8_t snapshot = ConfigOptions::UseHalfResolutionOverlays ? 1 : 0;
    MapData::sLightChecksSnapshot.compare_exchange_strong(unset, snapshot);
    return MapData::sLightChecksSnapshot.load() == 1;
}

// The things of the list that reach themselves through their AttachToID links, each reported.
void ReportAttachmentCycles(const std::vector<MapThing*>& things)
{
    for (MapThing* thing : things)
    {
        MapThing* owner = thing;
        // Climbs from owner to owner. A cycle cannot be longer than the list, so things.size()
        // steps are enough to come back to the start. The limit also ends the climb of a thing
        // that only leads into a cycle: with 1 attached to 2, 2 to 3 and 3 to 2, the walk from 1
        // never meets 1 again and stops, while 2 and 3 are each reported.
        for (size_t step = 0; step < things.size() && owner != nullptr && owner->mDef.mAttachToID != 0; ++step)
        {
            owner = MapData::FindMapThing(things, owner->mDef.mAttachToID);
            if (owner != thing)
                continue;
            VEL_LOG(kLogError, "Map thing %d is attached in a cycle: no root passes its group on",
                    static_cast<int>(thing->mDef.mId));
            VEL_ASSERT_FAIL_MSG("Map thing %d is attached in a cycle: no root passes its group on",
                                static_cast<int>(thing->mDef.mId));
            break;
        }
    }
}

// Removes the first occurrence of every id listed more than once, after reporting each repeated
// pair: an id listed three times is reported three times and keeps two entries.
void DropRepeatedAttachments(std::vector<int32_t>& ids)
{
    // Ids are collected first and erased afterwards, because erasing inside the loops would shift
    // the entries that i and j point at. For 7, 9, 7 the first 7 goes and 9, 7 remains.
    std::vector<int32_t> repeated;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        for (size_t j = i + 1; j < ids.size(); ++j)
        {
            if (ids[i] != ids[j])
                continue;
            VEL_ASSERT_FAIL_MSG("Found and removing duplicate AttachedId: %d", static_cast<int>(ids[i]));
            if (std::find(repeated.begin(), repeated.end(), ids[i]) == repeated.end())
                repeated.push_back(ids[i]);
        }
    }
    for (int32_t id : repeated)
        ids.erase(std::find(ids.begin(), ids.end(), id));
}
}  // namespace

// Reads the header file only; the things come from LoadMapThings. Every failure sets
// ScriptManager::HasCrashed and returns early, so callers learn of it there and not from a result.
// mName is set as soon as the file has been read, and so keeps the new name even when the parse or
// the names fail afterwards.
void MapData::Load(const std::string& mapName)
{
    std::string fileName = mapName + std::string(kMapTextExtension);
    std::string text;
    if (!AcceptMapName(mapName) || !ReadTextFile(kResourceMaps, fileName, text))
    {
        VEL_ASSERT_FAIL_MSG("Unable to read MapData for: %s", mapName.c_str());
        ScriptManager::HasCrashed = true;
        return;
    }
    mName = PlatformFile::NormalizePath(fileName);

    JsonGameDataReader reader(text.c_str(), kHeaderSettings);
    if (reader.HasError() || reader.mData == nullptr)
    {
        VEL_ASSERT_FAIL_MSG("[SyntaxError][MapData]  Game is NOT playable, Syntax error in %s:%s",
                            FullPath(kResourceMaps, fileName).c_str(), reader.mError);
        ScriptManager::HasCrashed = true;
        return;
    }
    // Comes after the syntax check, so a map that does not parse gets no new load time.
    UpdateLoadMapScreenCache(fileName);
    VBF_SetCurrentFile(kResourceMaps, fileName.c_str());
    {
        // Lives only for this block, so that the limits count the names this file brings and not
        // those made by the steps below. RefuseNames has to be asked while the scope still exists.
        HashGuid::InternScope names(MapData::kFileNewNameLimit, MapData::kFileNewNameBytes);
        VBF_Deserialize(VBF_ReadContext{reader.mData}, reader.GetRoot(), mDef);
        if (RefuseNames(names, kResourceMaps, fileName))
        {
            // Puts the whole header back to its defaults; otherwise groups with empty names in
            // place of the refused ones would stay behind.
            mDef = MapDataDef();
            ScriptManager::HasCrashed = true;
            return;
        }
    }

    // Renames in every place where a group name is held: the group's own id, its parent and its
    // children. Missing one of them would cut the link between the groups.
    for (MapThingGroup& group : mDef.mThingGroups)
    {
        MapThingGroupDef& def = group.mDef;
        if (def.mId == LegacyStandingGroup())
            def.mId = StandingGroup();
        if (def.mParentGroup == LegacyStandingGroup())
            def.mParentGroup = StandingGroup();
        std::replace(def.mChildGroups.begin(), def.mChildGroups.end(), LegacyStandingGroup(), StandingGroup());
    }
    // Drops children that name no group of this map. It needs a loop of its own: if the renaming
    // were done in the same pass, a group listing "Standing" could come before the one still
    // called "Art_Standing", HasGroup would not find it, and the child would be lost.
    for (MapThingGroup& group : mDef.mThingGroups)
    {
        std::vector<HashGuid>& children = group.mDef.mChildGroups;
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [this](HashGuid child) { return !HasGroup(child); }),
                       children.end());
    }

    // Up to kGroupNameBuckets names the set lives on the stack; a longer list gets a set of its own
    // size, so that no name is ever taken for a duplicate because the set is full.
    size_t groupCount = mDef.mThingGroups.size();
    std::array<uint32_t, kGroupNameBuckets> stackBuckets;
    std::vector<uint32_t> grownBuckets;
    uint32_t* buckets = stackBuckets.data();
    uint64_t bucketCount = kGroupNameBuckets;
    if (groupCount > kGroupNameBuckets)
    {
        // Twice the number of names, rounded up to a power of two, so the set is at most half
        // full: 300 names would ask for 600 and get 1024 buckets.
        bucketCount = std::bit_ceil(uint64_t{groupCount} * 2);
        grownBuckets.resize(bucketCount);
        buckets = grownBuckets.data();
    }
    FixedHashSet32 names;
    names.Init(buckets, bucketCount);
    for (const MapThingGroup& group : mDef.mThingGroups)
    {
        // A repeat is only reported and both groups stay. GetOrAddGroup and MergeGroup then work
        // on the first of them, while AddMapThingsToGroups adds a thing to both. The renaming
        // above can cause this, when a map has both "Art_Standing" and "Standing".
        if (!names.Insert(group.GetName().GetId()))
            VEL_ASSERT_FAIL_MSG("%s has duplicate thing group named: '%s'", mName.c_str(), group.GetName().c_str());
    }
}

// Adds the map's things to the list. The text file wins whenever it opens: a syntax error in it,
// or a root that is not an array or is empty, ends the load without a try at the binary file.
// ValidateMapThings is called here for the text form only.
void MapData::LoadMapThings(std::vector<MapThing*>& things, const std::string& mapName)
{
    VEL_LOG(kLogInfo, "Opening map: %s", mapName.c_str());
    if (!AcceptMapName(mapName))
        return;
    std::string textName = mapName + std::string(kThingTextExtension);
    std::string text;
    if (ReadTextFile(kResourceMaps, textName, text))
    {
        JsonGameDataReader reader(text.c_str(), kThingsSettings);
        if (reader.HasError() || reader.mData == nullptr)
        {
            VEL_ASSERT_FAIL_MSG("[SyntaxError][MapData::LoadMapThings]  Game is NOT playable, Syntax error in %s:%s",
                                FullPath(kResourceMaps, textName).c_str(), reader.mError);
            ScriptManager::HasCrashed = true;
            return;
        }
        VBF_SetCurrentFile(kResourceMaps, textName.c_str());
        int32_t root = reader.GetRoot();
        if (ConfigData::Type(reader.mData, root) != ConfigDataType::Array ||
            ConfigData::ArraySize(reader.mData, root) == 0)
            return;
        HashGuid::InternScope names(MapData::kFileNewNameLimit, MapData::kFileNewNameBytes);
        VBF_Deserialize(VBF_ReadContext{reader.mData}, root, things);
        if (RefuseNames(names, kResourceMaps, textName))
        {
            // Hands over the whole list, not just the things of this file, so the caller should
            // pass in a list with nothing in it to keep.
            DeleteMapThings(things);
            return;
        }
        ValidateMapThings(things);
        return;
    }

    std::string binaryName = mapName + std::string(kThingBinExtension);
    FileStream stream;
    if (!PlatformFile::Open(kResourceMapsBinary, binaryName, PlatformFile::kModeReadBinary, stream))
    {
        VEL_LOG(kLogError, "MapThings Bin File not Found! : %s", binaryName.c_str());
        VEL_ASSERT_FAIL_MSG("MapThings Bin File not Found! : %s", binaryName.c_str());
        return;
    }
    BinaryLoadData data(false);
    bool loaded = data.Load(stream);
    // The file's content is in `data` by now, and the decoding below no longer needs the stream.
    stream.Close();
    if (!loaded)
    {
        VEL_LOG(kLogError, "Corrupted map file: %s could not be read whole", binaryName.c_str());
        VEL_ASSERT_FAIL_MSG("Corrupted map file");
        return;
    }
    HashGuid::InternScope names(MapData::kFileNewNameLimit, MapData::kFileNewNameBytes);
    if (MapThingsList::Load(data, things) && RefuseNames(names, kResourceMapsBinary, binaryName))
        DeleteMapThings(things);
}

// Makes the two sides of each attachment agree: an owner lists exactly the things whose
// mAttachToID names it. Say thing 5 lists 7 and 9, 7 is attached to 5, 9 to nothing, and 8 is
// attached to 5 without being listed. The 9 is removed and 8 is added, which leaves 7, 8. The
// order of the things does not matter, since an id added early to a later owner passes that
// owner's own check.
void MapData::ValidateMapThings(std::vector<MapThing*>& things)
{
    for (MapThing* thing : things)
    {
        MapThingDef& def = thing->mDef;
        if (thing->GetFirstGroup() == LegacyStandingGroup())
            def.mGroupNames.front() = StandingGroup();
        DropRepeatedAttachments(def.mAttachedIDs);
        std::vector<int32_t>& attached = def.mAttachedIDs;
        // The child's mAttachToID decides: a listed id that is not in the map, or whose thing
        // names another owner, is dropped from the list.
        attached.erase(std::remove_if(attached.begin(), attached.end(),
                                      [&](int32_t id)
                                      {
                                          MapThing* child = FindMapThing(things, id);
                                          return child == nullptr || child->mDef.mAttachToID != def.mId;
                                      }),
                       attached.end());
        // 0 means attached to nothing. An owner id that is not found is set to 0 below, which
        // makes the thing a root for the next loop.
        if (def.mAttachToID == 0)
            continue;
        MapThing* owner = FindMapThing(things, def.mAttachToID);
        if (owner == nullptr)
            def.mAttachToID = 0;
        else if (std::find(owner->mDef.mAttachedIDs.begin(), owner->mDef.mAttachedIDs.end(), def.mId) ==
                 owner->mDef.mAttachedIDs.end())
            owner->mDef.mAttachedIDs.push_back(def.mId);
    }
    // Must wait until all links are repaired, since the walk follows mAttachedIDs. It starts from
    // roots only; things in a cycle have no root, keep the groups they had and are reported at the
    // end.
    for (MapThing* thing : things)
    {
        if (thing->mDef.mAttachToID == 0)
            PropagateGroupToAttached(*thing, things);
    }
    ReportAttachmentCycles(things);
}

void MapData::PropagateGroupToAttached(MapThing& thing, const std::vector<MapThing*>& things)
{
    // Depth first: a thing's attachments all take its group before the walk goes below the first
    // of them. The pending list grows as needed; each thing is walked once, which ends the walk in
    // an attachment cycle (ValidateMapThings reports those).
    std::vector<MapThing*> pending{&thing};
    // The starting thing counts as visited, so a link back to it does not queue it again.
    std::unordered_set<const MapThing*> visited{&thing};
    std::vector<MapThing*> owners;
    while (!pending.empty())
    {
        MapThing* owner = pending.back();
        pending.pop_back();
        // Read only now that the thing has its turn, when its own owner has already passed a group
        // on. So the group of the root reaches the whole tree: with a root in A, a child in B and
        // a grandchild in C, the child changes to A first and then hands A to the grandchild.
        HashGuid group = owner->GetFirstGroup();
        owners.clear();
        for (int32_t id : owner->mDef.mAttachedIDs)
        {
            MapThing* attached = FindMapThing(things, id);
            if (attached == nullptr)
                continue;
            if (attached->GetFirstGroup() != group)
            {
                // The group may already stand further back in the list; taking it out first keeps
                // it from being listed twice.
                attached->RemoveGroup(group);
                attached->AddGroup(group, true);
            }
            if (attached->mDef.mAttachedIDs.empty())
                continue;
            if (!visited.insert(attached).second)
                continue;
            owners.push_back(attached);
        }
        // Added in reverse because the walk takes from the back: for attachments b, c the list
        // ends in c, b, and b is walked first.
        pending.insert(pending.end(), owners.rbegin(), owners.rend());
    }
}

// Searches from the start and gives the first thing with that id, or null. The list must hold no
// null pointers. The cost grows with the list, and validation calls this for every link.
MapThing* MapData::FindMapThing(const std::vector<MapThing*>& things, int32_t id)
{
    auto found =
        std::find_if(things.begin(), things.end(), [id](const MapThing* thing) { return thing->mDef.mId == id; });
    return found != things.end() ? *found : nullptr;
}

// Looks for the header text file only, not for the things. A name that IsPlainMapName turns down
// gives false without a report and without asking the file system.
bool MapData::MapFileExists(std::string mapName)
{
    return IsPlainMapName(mapName) &&
           PlatformFile::FileExists(kResourceMaps, mapName + std::string(kMapTextExtension));
}

// Puts each thing into the groups that carry its first group name, marks the groups that hold
// lights, and widens mBounds around the things placed. No group is created: a thing whose name
// matches none is left out of the groups and of the bounds. Two passes are needed, because the
// deviation in the second is measured from the mean that the first one finds.
void MapData::AddMapThingsToGroups(const std::vector<MapThing*>& things)
{
    const bool lightChecks = LightChecksOn();
    // Clears the marks of earlier calls, so that the flag follows from the things given now.
    for (MapThingGroup& group : mDef.mThingGroups)
        group.mDef.mLightGroup = false;

    Vector2 sum;
    int32_t count = 0;
    for (MapThing* thing : things)
    {
        HashGuid primary = thing->GetFirstGroup();
        ThingData* data = MapThing::GetThingData(thing->mDef.mDataType, thing->mDef.mName);
        bool isLight = data != nullptr && !data->mDef.mLight.empty();
        for (MapThingGroup& group : mDef.mThingGroups)
        {
            // There is no break after a match, so with two groups of one name the thing goes into
            // both and counts twice in the mean.
            if (group.GetName() != primary)
                continue;
            group.AddThing(thing);
            if (isLight && !group.mDef.mLightGroup)
            {
                DebugPrintf(kDebugPrintCategoryDefault, "Group %s marked as Lighting by %s", group.GetName().c_str(),
                            thing->GetDebugString().c_str());
                group.mDef.mLightGroup = true;
            }
            sum += thing->mDef.mLocation;
            ++count;
        }
    }
    // Without a placed thing there is no mean to divide for, and mBounds stays as it is.
    if (count == 0)
        return;

    Vector2 mean(sum.x / static_cast<float>(count), sum.y / static_cast<float>(count));
    float squaresX = 0.0f;
    float squaresY = 0.0f;
    int32_t lightGroupCount = 0;
    for (MapThingGroup& group : mDef.mThingGroups)
    {
        if (group.mDef.mLightGroup && lightChecks)
        {
            // Tested before the increment: with a limit of 3, the first three light groups see 0,
            // 1 and 2 and pass, and the fourth sees 3 and is reported.
            VEL_CHECK(lightGroupCount < kMaxLightGroups, "lightGroupCount < 3", kAssertOwner,
                      "Too many light groups in map %s. Make sure all light objects are part of not more than 3 "
                      "groups.",
                      mName.c_str());
            ++lightGroupCount;
        }
        for (const auto& entry : group.mDef.mThings)
        {
            const MapThing& thing = *entry.second;
            if (group.mDef.mLightGroup && lightChecks)
            {
                ThingData* data = MapThing::GetThingData(thing.mDef.mDataType, thing.mDef.mName);
                if (data == nullptr)
                {
                    VEL_LOG(kLogError, "Could not find thing for thingData: Id = %d, Name = '%s' on Map: %s",
                            static_cast<int>(thing.mDef.mId), thing.mDef.mName.c_str(), mName.c_str());
                    VEL_ASSERT_FAIL_MSG("Could not find thing for thingData: Id = %d, Name = '%s' on Map: %s",
                                        static_cast<int>(thing.mDef.mId), thing.mDef.mName.c_str(), mName.c_str());
                    continue;
                }
                if (data->mDef.mLight.empty())
                {
                    // One thing without light takes the mark from the whole group. The cleared
                    // flag also ends the checks for the rest of its things, so a group is reported
                    // once, while their positions still count below.
                    group.mDef.mLightGroup = false;
                    VEL_REPORT("false", kAssertOwner,
                               "In map %s found non-light object %s (%d) mixed with light objects from group %s. All "
                               "light objects should be kept in their own groups for best performance.",
                               mName.c_str(), thing.mDef.mName.c_str(), static_cast<int>(thing.mDef.mId),
                               group.GetName().c_str());
                }
            }
            float dx = thing.mDef.mLocation.x - mean.x;
            float dy = thing.mDef.mLocation.y - mean.y;
            squaresX += dx * dx;
            squaresY += dy * dy;
        }
    }

    // The bounds reach two standard deviations to each side of the mean, so a single far-off thing
    // does not stretch them fully. With nine things at x = 0 and one at x = 100, the mean is 10
    // and the deviation is sqrt(9000 / 10) = 30: the edges are -50 and 70, and the far thing lies
    // outside.
    float deviationX = std::sqrt(squaresX / static_cast<float>(count));
    float deviationY = std::sqrt(squaresY / static_cast<float>(count));
    // Edges in 64 bits, so that widening and the width never overflow; the result keeps the low
    // 32 bits as the rectangle stores them.
    int64_t left = TruncateToInt32(mean.x - 2.0f * deviationX);
    int64_t right = TruncateToInt32(mean.x + 2.0f * deviationX);
    int64_t top = TruncateToInt32(mean.y - 2.0f * deviationY);
    int64_t bottom = TruncateToInt32(mean.y + 2.0f * deviationY);
    // A width or height of 0 counts as no bounds yet, and the new edges then replace the old ones.
    // Otherwise the result covers both: old bounds from 0 to 10 and new edges of -5 and 15 give x
    // = -5 and width 20. Repeated calls can therefore widen the bounds but not shrink them.
    if (mBounds.width != 0 && mBounds.height != 0)
    {
        left = std::min<int64_t>(left, mBounds.x);
        right = std::max<int64_t>(right, int64_t{mBounds.x} + mBounds.width);
        top = std::min<int64_t>(top, mBounds.y);
        bottom = std::max<int64_t>(bottom, int64_t{mBounds.y} + mBounds.height);
    }
    mBounds = Rectangle(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                        static_cast<int32_t>(bottom - top));
}

bool MapData::HasGroup(HashGuid name) const
{
    return std::any_of(mDef.mThingGroups.begin(), mDef.mThingGroups.end(),
                       [name](const MapThingGroup& group) { return group.GetName() == name; });
}

// Gives the first group of that name. Use the reference before adding further groups, since an
// addition may move the stored ones.
MapThingGroup& MapData::GetOrAddGroup(HashGuid name)
{
    for (MapThingGroup& group : mDef.mThingGroups)
    {
        if (group.GetName() == name)
            return group;
    }
    return mDef.mThingGroups.emplace_back(name);
}

// For a name already present, only the child names it lacks are appended, after its own: A, B
// merged with B, C gives A, B, C. Its other values stay, and those of the incoming group are not
// used. A new name gets a copy of the whole group.
MapThingGroup& MapData::MergeGroup(const MapThingGroup& group)
{
    for (MapThingGroup& existing : mDef.mThingGroups)
    {
        if (existing.GetName() != group.GetName())
            continue;
        std::vector<HashGuid>& children = existing.mDef.mChildGroups;
        for (HashGuid child : group.mDef.mChildGroups)
        {
            if (std::find(children.begin(), children.end(), child) == children.end())
                children.push_back(child);
        }
        return existing;
    }
    return mDef.mThingGroups.emplace_back(group);
}

PropertyInfo MapData::GetFieldByName(const char* name)
{
    if (name == nullptr)
        return PropertyInfo();
    // The hash picks the case and strcmp confirms it, so an unknown name that happens to share a
    // hash still ends in the empty PropertyInfo. The result points into mDef and is good only as
    // long as this object.
    switch (HashStringFnv1a(name))
    {
    case HashStringFnv1a("TimeLapseCameraZoom"):
        if (strcmp(name, "TimeLapseCameraZoom") == 0)
            return PlainFieldInfo(TypeId::Float, &mDef.mTimeLapseCameraZoom);
        break;
    case HashStringFnv1a("Brightness"):
        if (strcmp(name, "Brightness") == 0)
            return PlainFieldInfo(TypeId::Float, &mDef.mBrightness);
        break;
    case HashStringFnv1a("BackdropColor"):
        if (strcmp(name, "BackdropColor") == 0)
            return PlainFieldInfo(TypeId::Color, &mDef.mBackdropColor);
        break;
    default:
        break;
    }
    return PropertyInfo();
}

void MapData::GetFieldNames(std::vector<const char*>& names)
{
    // Appends without clearing. These are the names GetFieldByName answers to; a field added there
    // belongs here too.
    names.insert(names.end(), {"TimeLapseCameraZoom", "Brightness", "BackdropColor"});
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapDataDef& def)
{
    // Keys are compared as exact text, capitals included. Other keys are passed over without a
    // report, and a value whose key is absent keeps what `def` already holds.
    ForEachRecordEntry(context, location,
                       [&](const char* key, int32_t value)
                       {
                           if (strcmp(key, "TimeLapseCameraLocation") == 0)
                               VBF_Deserialize(context, value, def.mTimeLapseCameraLocation);
                           else if (strcmp(key, "TimeLapseCameraZoom") == 0)
                               VBF_Deserialize(context, value, def.mTimeLapseCameraZoom);
                           else if (strcmp(key, "Brightness") == 0)
                               VBF_Deserialize(context, value, def.mBrightness);
                           else if (strcmp(key, "ThingGroups") == 0)
                               VBF_Deserialize(context, value, def.mThingGroups);
                           else if (strcmp(key, "BackdropColor") == 0)
                               VBF_Deserialize(context, value, def.mBackdropColor);
                           else if (strcmp(key, "AmbientLightColor") == 0)
                               VBF_Deserialize(context, value, def.mAmbientLightColor);
                       });
}

// Accepts an array of things or a single object as a list of one, and appends to what is there;
// any other type changes nothing. An item that yields no thing is left out, so no null pointer
// enters the list, which FindMapThing and the validation rely on.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, std::vector<MapThing*>& things)
{
    auto readOne = [&](int32_t item)
    {
        MapThing* thing = nullptr;
        VBF_Deserialize(context, item, thing);
        if (thing != nullptr)
            things.push_back(thing);
    };
    ConfigDataType type = ConfigData::Type(context.pData, location);
    if (type == ConfigDataType::Object)
    {
        readOne(location);
        return;
    }
    if (type != ConfigDataType::Array)
        return;
    int count = ConfigData::ArraySize(context.pData, location);
    things.reserve(things.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        readOne(ConfigData::ArrayItem(context.pData, location, i));
}

}  // namespace vel
