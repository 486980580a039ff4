/*
 * Turns data text into the enumerators of four one-byte enumerations by looking the text up in a
 * name array and casting its position to the enumeration, so array order alone ties a text to its
 * value.
 */
#include "Code/DataStructures/ThingEnums.h"

namespace vel
{
namespace
{
// The position is the value: "sprite" matches entry 3 and becomes MeshType::Sprite. Reordering
// this array without the enumeration would silently change what existing data means.
constexpr const char* kMeshTypeNames[] = {"Flat", "Vertical", "Mesh", "Sprite"};
constexpr const char* kSortModeNames[] = {"Isometric", "FromParent", "Id", "Secondary"};
constexpr const char* kJustificationNames[] = {"LEFT", "RIGHT", "CENTER", "UNKNOWN"};
constexpr const char* kVerticalJustificationNames[] = {"TOP", "BOTTOM", "CENTER"};
}  // namespace

const EnumInfo EnumNames<MeshType>::kInfo = MakeEnumInfo("ThingData", kMeshTypeNames);
const EnumInfo EnumNames<SortMode>::kInfo = MakeEnumInfo("ThingData", kSortModeNames);
const EnumInfo EnumNames<Justification>::kInfo = MakeEnumInfo("ThingData", kJustificationNames);
const EnumInfo EnumNames<VerticalJustification>::kInfo = MakeEnumInfo("ThingData", kVerticalJustificationNames);

MeshType ParseMeshType(const char* text)
{
    // The cast has no range check of its own; it relies on the array holding exactly one text per
    // enumerator.
    return static_cast<MeshType>(ParseEnum(EnumNames<MeshType>::kInfo, text));
}

SortMode ParseSortMode(const char* text)
{
    return static_cast<SortMode>(ParseEnum(EnumNames<SortMode>::kInfo, text));
}

Justification ParseJustification(const char* text)
{
    return static_cast<Justification>(ParseEnum(EnumNames<Justification>::kInfo, text));
}

VerticalJustification ParseVerticalJustification(const char* text)
{
    return static_cast<VerticalJustification>(ParseEnum(EnumNames<VerticalJustification>::kInfo, text));
}

}  // namespace vel
