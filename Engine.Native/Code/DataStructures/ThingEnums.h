#pragma once
// The enumerations of the thing definitions, which other definitions (animations, GUI
// components, weapons) use as well, and their parsers from data text. Each is stored in 8 bits;
// an enumerator's value is its position in the list.
#include "Code/DataStructures/EnumInfo.h"

#include <cstdint>

namespace vel
{

enum class MeshType : uint8_t
{
    Flat = 0,
    Vertical = 1,
    Mesh = 2,
    Sprite = 3,
};

enum class SortMode : uint8_t
{
    Isometric = 0,
    FromParent = 1,
    Id = 2,
    Secondary = 3,
};

enum class Justification : uint8_t
{
    LEFT = 0,
    RIGHT = 1,
    CENTER = 2,
    UNKNOWN = 3,
};

enum class VerticalJustification : uint8_t
{
    TOP = 0,
    BOTTOM = 1,
    CENTER = 2,
};

// Each enumeration's texts; a text that names no enumerator is reported as
// "Unknown ThingData enum value: %s".
template <>
struct EnumNames<MeshType>
{
    static const EnumInfo kInfo;
};
template <>
struct EnumNames<SortMode>
{
    static const EnumInfo kInfo;
};
template <>
struct EnumNames<Justification>
{
    static const EnumInfo kInfo;
};
template <>
struct EnumNames<VerticalJustification>
{
    static const EnumInfo kInfo;
};

// The enumerator named by `text` regardless of ASCII letter case; any other text is reported and
// gives the first enumerator.
MeshType ParseMeshType(const char* text);
SortMode ParseSortMode(const char* text);
Justification ParseJustification(const char* text);
VerticalJustification ParseVerticalJustification(const char* text);

}  // namespace vel
