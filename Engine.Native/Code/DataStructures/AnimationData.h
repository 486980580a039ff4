#pragma once
// AnimationData: the record of an animation. So far it carries the base fields and the flags that
// things read of their animations; its other fields, reader and field lookup come with the
// animation records.
#include "Code/DataStructures/GameData.h"

namespace vel
{

class AnimationData : public GameData
{
public:
    // "Name AnimationData".
    std::string GetDebugName() const override { return std::string(mName.c_str()) + " AnimationData"; }
    GameDataType GetType() const override { return GameDataType::Animation; }
    PropertyInfo GetFieldByName(const char* name) { return GameData::GetFieldByName(name); }

    bool mDieWithOwner = false;        // stops when its owner thing is disposed
    bool mOwnerInvulnerable = false;   // the owner takes no hits while this is its main animation
    bool mOwnerUntargetable = false;   // the owner cannot be targeted meanwhile
    bool mOwnerImmobile = false;       // forces on the owner are ignored meanwhile
    bool mFlipWithMap = false;         // may be flipped although it has several angles
    int32_t mNumAngles = 1;            // drawing angles of a 3D-rendered animation
};

}  // namespace vel
