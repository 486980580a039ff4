#pragma once
// ThingData: the thing block shared by unit, projectile and obstacle records (owned by pointer by
// each). So far it holds the fields that generic record code reads; the thing-data reader and the
// remaining fields come with the gameplay records.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"

#include <vector>

namespace vel
{

class ThingData
{
public:
    // The default main animation of a thing.
    static const HashGuid kBlankGraphic;

    std::vector<Vector2> Points;  // the thing's shape
    HashGuid Graphic = kBlankGraphic;
    HashGuid Light;
    bool Invisible = false;
};

inline const HashGuid ThingData::kBlankGraphic = HashGuid::Intern("Blank");

}  // namespace vel
