#pragma once
// WeaponData: the record of a weapon kind. So far it carries the base fields; its own fields,
// reader and field lookup come with the weapon records.
#include "Code/DataStructures/GameData.h"

namespace vel
{

class WeaponData : public GameData
{
public:
    GameDataType GetType() const override { return GameDataType::Weapon; }
    PropertyInfo GetFieldByName(const char* name) { return GameData::GetFieldByName(name); }
};

}  // namespace vel
