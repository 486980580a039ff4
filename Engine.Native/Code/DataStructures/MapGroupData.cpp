#include "Code/DataStructures/MapGroupData.h"

#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/MapData/MapFiles.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/DataStructures/SettingsFile.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Linux/Code/WindowsFile.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cstring>

namespace vel
{
namespace
{
constexpr SettingsFileLabels kMapGroupLabels = {
    "MapGroupData",
    "[SyntaxError][MapGroupData] ",
    {"MapGroups", "MapGroup"},
    "MapGroups should start with \"MapGroups\" or \"MapGroup\" Key",
};

void ReadTextOrNull(const VBF_ReadContext& context, int32_t location, std::string& text)
{
    VBF_Deserialize(context, location, text);
    if (text == "null")
        text.clear();
}

// Appends the maps that each pattern of the list selects, in the order the search gives them.
void AddMatchingMaps(const VBF_ReadContext& context, int32_t location, std::vector<std::string>& maps)
{
    std::vector<std::string> patterns;
    VBF_Deserialize(context, location, patterns);
    for (const std::string& pattern : patterns)
    {
        if (!IsPlainMapName(pattern))
        {
            VEL_LOG(kLogError, "Map group pattern \"%s\" refused: a pattern names files of the maps folder only",
                    pattern.c_str());
            VEL_ASSERT_FAIL_MSG("Map group pattern \"%s\" refused: a pattern names files of the maps folder only",
                                pattern.c_str());
            continue;
        }
        std::string filePattern = pattern + std::string(kMapTextExtension);
        for (const std::string& file : WindowsFile::DirectoryGetFiles(kResourceMaps, "", filePattern))
            maps.push_back(PlatformFile::GetFileName(file));
    }
}
}  // namespace

void MapGroupData::ReadFile(std::vector<MapGroupData>& list, std::string_view fileName)
{
    int32_t records = 0;
    std::unique_ptr<JsonGameDataReader> reader = LoadSettingsFile(kMapGroupLabels, fileName, records);
    if (reader)
        VBF_Deserialize(VBF_ReadContext{reader->mData}, records, list);
}

bool MapGroupData::HasMap(const std::string& name) const
{
    return std::find(Maps.begin(), Maps.end(), name) != Maps.end();
}

PropertyInfo MapGroupData::GetFieldByName(const char* name)
{
    if (name == nullptr || strcmp(name, "Name") != 0)
        return PropertyInfo();
    return PlainFieldInfo(TypeId::String, &Name);
}

bool MapGroupData::SetEnumFieldFromString(const char*, const char*)
{
    return false;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapGroupData& group)
{
    ForEachRecordEntry(context, location,
                       [&](const char* key, int32_t value)
                       {
                           if (strcmp(key, "Name") == 0)
                               ReadTextOrNull(context, value, group.Name);
                           else if (strcmp(key, "Maps") == 0 || strcmp(key, "Map") == 0)
                               AddMatchingMaps(context, value, group.Maps);
                           else if (strcmp(key, "Using") == 0)
                               VBF_Deserialize(context, value, group.Using);
                       });
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MapGroupUsing& entry)
{
    ForEachRecordEntry(context, location,
                       [&](const char* key, int32_t value)
                       {
                           if (strcmp(key, "Name") == 0)
                               ReadTextOrNull(context, value, entry.Name);
                           else if (strcmp(key, "Type") == 0)
                               VBF_Deserialize(context, value, entry.Type);
                       });
}

}  // namespace vel
