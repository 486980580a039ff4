#pragma once
// MapGroupData: a named set of maps, held by value in the registry's map-group list; the registry
// names a map by its group where it has one (GameDataManager::GetMapGroupName).
//
// "MapGroups.sjson" of the game data folder: the root's first key is "MapGroups" or "MapGroup", its
// value an array of groups or a single group. A group's "Maps" (or "Map") patterns select the maps
// of the maps folder: each pattern, followed by ".map_text", is matched against the header files
// there ('*' and '?', any letter case; an empty pattern selects every map). Patterns are file-name
// patterns only: one holding '/', '\', ".." or ':' is reported and selects nothing.
//
// Read on the loading thread at start-up and again by a hot load, which reads over the list it
// holds: names and "Using" are replaced, while Maps receives the names found after those it held.
#include "Code/DataStructures/GameDataType.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

struct PropertyInfo;
struct VBF_ReadContext;

struct MapGroupUsing
{
    GameDataType Type = GameDataType::Animation;
    std::string Name;
};

class MapGroupData
{
public:
    // Reads the map-groups file `fileName` into `list` (an array resizes the list and reads group i
    // into element i, a single object makes a list of one). A file that does not open or parse
    // reports and sets ScriptManager::HasCrashed; a wrong first root key reports and sets the option
    // InvalidData; either way the list stays as it was.
    static void ReadFile(std::vector<MapGroupData>& list, std::string_view fileName);

    // True when Maps holds exactly `name`.
    bool HasMap(const std::string& name) const;
    // "Name" as String; any other name gives the default PropertyInfo.
    PropertyInfo GetFieldByName(const char* name);
    // The record has no enumerated fields: always false.
    bool SetEnumFieldFromString(const char* field, const char* value);
    // The record holds nothing to release.
    void Shutdown() {}

    std::string Name;
    std::vector<std::string> Maps;  // map file names without extension
    std::vector<MapGroupUsing> Using;
};

// A group object: "Name" (the text "null" gives an empty name), "Maps" and "Map" (arrays of
// patterns, each appending the maps it selects), "Using"; other keys are skipped without a report.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapGroupData& group);
// A using object: "Name" ("null" gives empty) and "Type" (a GameDataType name).
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapGroupUsing& entry);

}  // namespace vel
