#pragma once
// The element of the editor's map-thing undo records: a copy of one thing's map record and the
// thing's id, so the record can be put back on whatever thing has that id when the step runs.
#include "Code/DataStructures/MapData/MapThing.h"

#include <cstdint>

namespace vel
{

struct MapThingChange
{
    MapThing mMapThing;
    int32_t mId = 0;
};

}  // namespace vel
