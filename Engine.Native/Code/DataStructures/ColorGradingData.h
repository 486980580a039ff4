#pragma once
// ColorGradingData: names a colour-grading lookup-table image by its path; held by value in the
// registry's colour-grading list. The settings-file reader comes with the post-effect settings:
// reading reads nothing yet and reports through sCallRecorder (see Debug/LeastForm.h).
#include "Code/DataStructures/GameData.h"
#include "Code/Debug/LeastForm.h"

#include <string>
#include <string_view>
#include <vector>

namespace vel
{

class ColorGradingData : public GameData
{
public:
    std::string FilePath;  // '/' separators only, no doubled slash

    // Reads the settings file `fileName` of the game folder into `list` ("ReadFile <fileName>").
    static void ReadFile(std::vector<ColorGradingData>& list, std::string_view fileName);

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
