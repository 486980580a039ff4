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

    // Equal parent, offset, tallness and points in use; the slots past the count do not matter.
    bool operator==(const ExtentsSnapshot& o) const
    {
        if (mInheritFrom != o.mInheritFrom || mNumPoints != o.mNumPoints || mOffset.x != o.mOffset.x ||
            mOffset.y != o.mOffset.y || mTallness != o.mTallness)
            return false;
        for (int32_t i = 0; i < mNumPoints && i < static_cast<int32_t>(Extents::kMaxPoints); ++i)
        {
            if (mPoints[i].x != o.mPoints[i].x || mPoints[i].y != o.mPoints[i].y)
                return false;
        }
        return true;
    }
};

}  // namespace vel
