#pragma once
// GameDataType: the kinds of data records, one byte, under which the game-data registry files and
// finds records and under which a reflected field names the record it refers to. Count (the
// number of kinds) also marks a field that names no record.
#include "Code/DataStructures/EnumInfo.h"

#include <cstdint>

namespace vel
{

enum class GameDataType : uint8_t
{
    Unknown = 0,
    Obstacle = 1,
    Unit = 2,
    Projectile = 3,
    Weapon = 4,
    Animation = 5,
    Text = 6,
    Component = 7,
    Sound = 8,
    Count = 9,
};

// The kinds' names, "Count" included, for the field tables and dumps; data text names a kind
// through GameDataTypeFromName (GameData.h), which reports nothing.
template <>
struct EnumNames<GameDataType>
{
    static const EnumInfo kInfo;
};

}  // namespace vel
