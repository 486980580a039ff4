#pragma once
// One state of the extent editor: the parent record, the outline points, the offset and the
// tallness of the record being edited. The editor's undo history is a list of these; saving writes
// the current one into the record's data file.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Extents.h"

#include <cstdint>

namespace vel
{

struct ExtentsSnapshot
{
    HashGuid mInheritFrom;  // the parent record's name; empty for none
    Vector2 mPoints[Extents::kMaxPoints] = {};
    int32_t mNumPoints = 0;
    Vector2 mOffset;
    float mTallness = 0.0f;
};

}  // namespace vel
