#pragma once
// BloomData: a named set of bloom parameters, held by value in the registry's bloom list. The
// settings-file reader comes with the post-effect settings: reading reads nothing yet and reports
// through sCallRecorder (see Debug/LeastForm.h).
#include "Code/DataStructures/GameData.h"
#include "Code/Debug/LeastForm.h"

#include <string_view>
#include <vector>

namespace vel
{

class BloomData : public GameData
{
public:
    float BloomThreshold = 0.0f;
    float BlurAmount = 0.0f;
    float BloomIntensity = 0.0f;
    float BaseIntensity = 0.0f;
    float BloomSaturation = 0.0f;
    float BaseSaturation = 0.0f;

    // Reads the settings file `fileName` of the game folder into `list` ("ReadFile <fileName>").
    static void ReadFile(std::vector<BloomData>& list, std::string_view fileName);

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
