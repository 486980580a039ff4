#pragma once
// ColorGradingData: names a colour-grading lookup-table image by its path; held by value in the
// registry's colour-grading list and found by name (GameDataManager::GetColorGradingData).
//
// "ColorGrading.sjson" of the game data folder: the root's first key is "ColorGrading" or
// "ColorGradings", its value an array of records or a single record. A record's organization is
// the normalised file name unless it names its own. Files are read on the loading thread, one at a
// time (sCurrentOrganization is a plain static).
#include "Code/DataStructures/GameData.h"

#include <string>
#include <string_view>
#include <vector>

namespace vel
{

class ColorGradingData : public GameData
{
public:
    // As BloomData::ReadFile, with this kind's texts.
    static void ReadFile(std::vector<ColorGradingData>& list, std::string_view fileName);
    // "Name" ("null" gives the empty id), "Organization" and "FilePath" ("null" gives the empty path,
    // any other is cleaned with CleanDataPath), compared exactly; other keys are skipped without a
    // report, an entry without a key is reported.
    static void ReadRecord(const VBF_ReadContext& context, int32_t location, ColorGradingData& record);

    // The interned normalised name of the file being read; the empty id between files.
    static HashGuid sCurrentOrganization;

    std::string FilePath;  // '/' separators only, no doubled slash
};

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, ColorGradingData& record);

// The path with every '\' made '/' and every run of slashes made one: the form of data paths.
std::string CleanDataPath(std::string_view path);

}  // namespace vel
