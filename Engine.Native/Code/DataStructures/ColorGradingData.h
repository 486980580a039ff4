#pragma once
// ColorGradingData: names a colour-grading lookup-table image by its path; held by value in the
// registry's colour-grading list. The settings-file reader comes with the post-effect settings.
#include "Code/DataStructures/GameData.h"

#include <string>

namespace vel
{

class ColorGradingData : public GameData
{
public:
    std::string FilePath;  // '/' separators only, no doubled slash
};

}  // namespace vel
