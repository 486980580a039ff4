/*
 * Loads colour-grading records from a settings file and stamps them with the file they came from.
 * ReadFile puts the file's id in sCurrentOrganization before it starts the list reader, because
 * ReadRecord has no parameter for it and picks it up from there. Image paths are brought to one
 * form on the way in.
 */
#include "Code/DataStructures/ColorGradingData.h"

#include "Code/DataStructures/RecordReading.h"
#include "Code/DataStructures/SettingsFile.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Platform/PlatformFile.h"

#include <cstring>

namespace vel
{

HashGuid ColorGradingData::sCurrentOrganization;

namespace
{
constexpr SettingsFileLabels kColorGradingLabels = {
    "ColorGradingData",
    "[SyntaxError][ColorGradingData] ",
    {"ColorGrading", "ColorGradings"},
    "ColorGradings should start with \"ColorGrading\" or \"ColorGradings\" Key",
};
}  // namespace

void ColorGradingData::ReadFile(std::vector<ColorGradingData>& list, std::string_view fileName)
{
    int32_t records = 0;
    std::unique_ptr<JsonGameDataReader> reader = LoadSettingsFile(kColorGradingLabels, fileName, records);
    if (!reader)
        return;
    // Must be set before the list is read, and only once the load has succeeded, so the early
    // return above leaves no stale id behind.
    sCurrentOrganization = HashGuid::InternString(PlatformFile::NormalizePath(fileName));
    VBF_Deserialize(VBF_ReadContext{reader->mData}, records, list);
    sCurrentOrganization = HashGuid();
}

void ColorGradingData::ReadRecord(const VBF_ReadContext& context, int32_t location, ColorGradingData& record)
{
    // Assigned ahead of the keys so that a record's own "Organization" can replace it. Outside
    // ReadFile this is the empty id.
    record.mOrganization = sCurrentOrganization;
    ForEachRecordEntry(context, location,
                       [&](const char* key, int32_t value)
                       {
                           if (strcmp(key, "Name") == 0)
                           {
                               VBF_DeserializeHashGuidOrNull(context, value, record.mName);
                           }
                           else if (strcmp(key, "Organization") == 0)
                           {
                               VBF_Deserialize(context, value, record.mOrganization);
                           }
                           else if (strcmp(key, "FilePath") == 0)
                           {
                               VBF_Deserialize(context, value, record.FilePath);
                               // The text "null" is tested on the raw value and stands for no
                               // path.
                               record.FilePath =
                                   record.FilePath == "null" ? std::string() : CleanDataPath(record.FilePath);
                           }
                       });
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, ColorGradingData& record)
{
    ColorGradingData::ReadRecord(context, location, record);
}

std::string CleanDataPath(std::string_view path)
{
    // The copy supplies the terminating zero that a string_view need not have. For example, a\b//c
    // becomes a/b/c.
    return NormaliseDataPath(std::string(path).c_str());
}

}  // namespace vel
