#pragma once
// MapData: the header record of one map: its name, its bounds, the header values and its list of
// map groups. A map is up to three files sharing its name (MapFiles.h): the header ".map_text", the
// placed things ".thing_text" and, when that text file is missing, the binary ".thing_bin"
// (MapThingsList.h).
//
// A loading task creates an empty record and calls, in this order, Load (the header),
// LoadMapThings (into a list of its own) and AddMapThingsToGroups; the map things then live in the
// groups' things tables, and whoever deletes the map deletes them (DeleteMapThing) and the record.
// Map things that no group took (no group of their primary name, or a refused duplicate id) stay
// the caller's to release. Loading touches only the record and the list being loaded, the string
// ids and game data read before maps; MapData has no lock and goes to the world only afterwards.
//
// Failures are reported as assertions and loading carries on where it can: a header that does not
// open or parse sets ScriptManager::HasCrashed and leaves the constructor's values; a map name that
// is not a plain name (MapFiles.h) is refused the same way.
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class MapThing;
struct PropertyInfo;
struct VBF_ReadContext;

// The header block: what ".map_text" holds.
struct MapDataDef
{
    Vector2 mTimeLapseCameraLocation;
    float mTimeLapseCameraZoom = 1.0f;
    float mBrightness = 0.5f;
    std::vector<MapThingGroup> mThingGroups;  // in file order
    Color mBackdropColor = Color(0xFFFFFFFFu);
    Vector3 mAmbientLightColor = Vector3(1.0f, 1.0f, 1.0f);
};

class MapData
{
public:
    // At most this many light groups per map; each further one is reported.
    static constexpr int32_t kMaxLightGroups = 3;
    // The duplicate-name check keeps up to this many group names in a set on the stack.
    static constexpr uint32_t kGroupNameBuckets = 256;
    // The most names one map file may add to the process-wide name table, and their bytes: well
    // above any real map (a few hundred names), far below the table's room, so that no file can
    // fill it. A file past either is refused as corrupt; one read while the table is full, too.
    static constexpr uint32_t kFileNewNameLimit = 4096;
    static constexpr uint32_t kFileNewNameBytes = 256 * 1024;

    // Reads the header "<mapName>.map_text" of the maps folder: sets mName, stamps the map in the
    // map-screen cache, reads the header block, renames the legacy group "Art_Standing" to
    // "Standing", drops child links to groups the header lacks and reports repeated group names.
    void Load(const std::string& mapName);
    // Appends the map's things: from "<mapName>.thing_text" when it opens (then ValidateMapThings),
    // else from "<mapName>.thing_bin" of the binary maps folder. `things` is empty on entry.
    static void LoadMapThings(std::vector<MapThing*>& things, const std::string& mapName);
    // Files each map thing into the groups named by its primary group, marks the groups that hold
    // light objects (reporting mixed groups and more than kMaxLightGroups), and sets mBounds to the
    // 2-sigma box of the filed things' locations, widened to cover any bounds set before.
    void AddMapThingsToGroups(const std::vector<MapThing*>& things);
    // The clean-up of a list read from text: the legacy primary group renamed, repeated and
    // one-sided attachments dropped, missing owners forgotten, every root's primary group handed
    // down to everything attached to it. Things attached in a cycle are reported.
    static void ValidateMapThings(std::vector<MapThing*>& things);
    // Gives every thing reachable through attachments from `thing` its primary group as their own
    // primary group. Each thing is walked once, so an attachment cycle ends the walk.
    static void PropagateGroupToAttached(MapThing& thing, const std::vector<MapThing*>& things);
    // The first map thing of the list with that id, or null.
    static MapThing* FindMapThing(const std::vector<MapThing*>& things, int32_t id);
    // True when "<mapName>.map_text" of the maps folder opens for reading.
    static bool MapFileExists(std::string mapName);

    // Stamps the record of `headerFileName` ("<map>.map_text") in the map-screen cache with the
    // current UTC time (LoadMapScreenCache.h).
    static void UpdateLoadMapScreenCache(const std::string& headerFileName);

    float GetBrightness() const { return mDef.mBrightness; }
    Rectangle& GetBounds() { return mBounds; }
    void SetName(std::string name) { mName = std::move(name); }

    bool HasGroup(HashGuid name) const;
    // The group of that name, appended (constructed with the name) when there is none. The
    // reference lasts until the group list changes.
    MapThingGroup& GetOrAddGroup(HashGuid name);
    // Adds the child names of `group` that the group of the same name lacks, in order, and returns
    // that group; appends a copy of `group` when no group has its name.
    MapThingGroup& MergeGroup(const MapThingGroup& group);

    // "TimeLapseCameraZoom" and "Brightness" (Float), "BackdropColor" (Color); exact names.
    PropertyInfo GetFieldByName(const char* name);
    static void GetFieldNames(std::vector<const char*>& names);
    // Called when the world exits; the record holds nothing to release.
    void Shutdown() {}

    // Whether the light-group checks run: the option UseHalfResolutionOverlays as the first call of
    // AddMapThingsToGroups in the process found it (-1 until then). Tests reset it.
    static std::atomic<int8_t> sLightChecksSnapshot;

    std::string mName;
    Rectangle mBounds;
    MapDataDef mDef;
};

// The header reader: the six keys of MapDataDef, compared exactly; other keys are skipped.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapDataDef& def);
// The map-thing list reader: one new map thing per item of an array (or one for an object),
// appended after those the list holds; any other value leaves the list.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, std::vector<MapThing*>& things);

}  // namespace vel
