#pragma once
// AttachmentData: an animation attached to a bone of a model animation. Present so far: the names
// the registry checks after the animations are read; the offsets, rotations and scales and the
// reader come with the animation records.
#include "Code/Helpers/HashGuid.h"

namespace vel
{

class AttachmentData
{
public:
    struct Def
    {
        HashGuid mName;    // the animation record attached
        HashGuid mToBone;  // the bone it is attached to
    };

    Def mDef;
};

}  // namespace vel
