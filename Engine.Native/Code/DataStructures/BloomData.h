#pragma once
// BloomData: a named set of bloom parameters, held by value in the registry's bloom list. The
// settings-file reader comes with the post-effect settings.
#include "Code/DataStructures/GameData.h"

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
};

}  // namespace vel
