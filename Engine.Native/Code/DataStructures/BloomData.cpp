/*
 * Loads bloom records from a settings file. ReadFile has LoadSettingsFile open the file and find
 * the records, then passes their location to the list reader, which comes back through
 * VBF_Deserialize to ReadRecord for the elements. ReadRecord matches keys against a small table of
 * member pointers.
 */
#include "Code/DataStructures/BloomData.h"

#include "Code/DataStructures/RecordReading.h"
#include "Code/DataStructures/SettingsFile.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"

#include <cstring>

namespace vel
{
namespace
{
constexpr SettingsFileLabels kBloomLabels = {
    "BloomData",
    "[SyntaxError][BloomData] ",
    {"BloomSettings", "BloomSetting"},
    "BloomSetting should start with \"BloomSettings\" or \"BloomSetting\" Key",
};

// Pairs a data key with the float member it fills, so that a new parameter needs only a row in
// kParameters.
struct ParameterKey
{
    const char* mKey;
    float BloomData::*mField;
};

constexpr ParameterKey kParameters[] = {
    {"BloomThreshold", &BloomData::BloomThreshold},   {"BlurAmount", &BloomData::BlurAmount},
    {"BloomIntensity", &BloomData::BloomIntensity},   {"BaseIntensity", &BloomData::BaseIntensity},
    {"BloomSaturation", &BloomData::BloomSaturation}, {"BaseSaturation", &BloomData::BaseSaturation},
};
}  // namespace

void BloomData::ReadFile(std::vector<BloomData>& list, std::string_view fileName)
{
    int32_t records = 0;
    // Sets records to the location of the record value; a null reader means the load failed, and
    // the list is then not touched.
    std::unique_ptr<JsonGameDataReader> reader = LoadSettingsFile(kBloomLabels, fileName, records);
    if (reader)
        VBF_Deserialize(VBF_ReadContext{reader->mData}, records, list);
}

void BloomData::ReadRecord(const VBF_ReadContext& context, int32_t location, BloomData& record)
{
    ForEachRecordEntry(context, location,
                       [&](const char* key, int32_t value)
                       {
                           if (strcmp(key, "Name") == 0)
                           {
                               VBF_DeserializeHashGuidOrNull(context, value, record.mName);
                               return;
                           }
                           for (const ParameterKey& parameter : kParameters)
                           {
                               if (strcmp(key, parameter.mKey) == 0)
                               {
                                   // For "BlurAmount" the second row matches and the value lands
                                   // in record.BlurAmount. A parameter the object does not name
                                   // keeps what the record held, 0 in a new one.
                                   VBF_Deserialize(context, value, record.*parameter.mField);
                                   return;
                               }
                           }
                       });
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, BloomData& record)
{
    BloomData::ReadRecord(context, location, record);
}

}  // namespace vel
