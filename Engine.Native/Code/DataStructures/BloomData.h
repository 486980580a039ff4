#pragma once
// BloomData: a named set of bloom parameters, held by value in the registry's bloom list and found
// by name (GameDataManager::GetBloomData); the renderer's bloom settings copy the six values, in
// this order, when they switch to a record. The bloom file is expected to hold a record "Off".
//
// "BloomSettings.sjson" of the game data folder: the root's first key is "BloomSettings" or
// "BloomSetting", its value an array of records or a single record. Files are read on the loading
// thread, one at a time.
#include "Code/DataStructures/GameData.h"

#include <string_view>
#include <vector>

namespace vel
{

class BloomData : public GameData
{
public:
    // Reads the settings file `fileName` into `list`: an array resizes the list and reads record i
    // into element i, a single object makes a list of one. A file that does not open or parse
    // reports and sets ScriptManager::HasCrashed; a wrong first root key reports and sets the
    // option InvalidData; either way the list stays as it was.
    static void ReadFile(std::vector<BloomData>& list, std::string_view fileName);
    // "Name" ("null" gives the empty id) and the six parameters, compared exactly; other keys are
    // skipped without a report.
    static void ReadRecord(const VBF_ReadContext& context, int32_t location, BloomData& record);

    float BloomThreshold = 0.0f;
    float BlurAmount = 0.0f;
    float BloomIntensity = 0.0f;
    float BaseIntensity = 0.0f;
    float BloomSaturation = 0.0f;
    float BaseSaturation = 0.0f;
};

// BloomData::ReadRecord: the element reader of the list reader.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, BloomData& record);

}  // namespace vel
