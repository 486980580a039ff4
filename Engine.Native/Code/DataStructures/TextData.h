#pragma once
// TextData: one localised text record, filed in the registry's text map under its Id (which is
// also its mName). Its kind answers Unknown: texts are found through the text map, not by kind.
// The text-file reader comes with the text data.
#include "Code/DataStructures/GameData.h"

#include <cstdint>
#include <string>

namespace vel
{

class TextData : public GameData
{
public:
    // "OverwriteLocalization" (Bool), "DisplayName" and "Description" (String),
    // "DisplayNameMaxLength" and "DescriptionMaxLength" (Int64), else the base fields.
    PropertyInfo GetFieldByName(const char* name);

    std::string DisplayName;
    std::string Description;
    bool OverwriteLocalization = false;
    int64_t DisplayNameMaxLength = 0;
    int64_t DescriptionMaxLength = 0;
};

}  // namespace vel
