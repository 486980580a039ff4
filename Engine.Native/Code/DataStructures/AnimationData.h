#pragma once
// AnimationData: the record of an animation. So far it carries the base fields; its own fields,
// reader and field lookup come with the animation records.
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
};

}  // namespace vel
