#pragma once
// MaskData: a named bone mask of a model animation, made of bone ranges (SkeletonData), from which
// the model builds a track mask: one element of an animation record's "MaskData" ("Masks") list.
// A mask owns its list of ranges; copying a mask copies them.
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct FieldTable;
struct PropertyInfo;
struct VBF_ReadContext;

// Keys are matched exactly, letter case included. BoneCount and Depth -1 mean "to the end".
#define VEL_SKELETON_DATA_FIELDS(X)                                      \
    X(BoneStart, "BoneStart", HashGuid, HashGuid(), Id, StringId, Count) \
    X(BoneCount, "BoneCount", int32_t, -1, Int32, Int32, Count)          \
    X(Upwards, "Upwards", bool, false, Bool, Bool, Count)                \
    X(Weight, "Weight", float, 0.0f, Float, Float, Count)                \
    X(Depth, "Depth", int32_t, -1, Int32, Int32, Count)

// One bone range of a mask: the bones from BoneStart, up or down the skeleton, with their weight.
struct SkeletonData
{
    VEL_SKELETON_DATA_FIELDS(VEL_FIELD_MEMBER)

    // The empty text.
    std::string ToString() const;
    // The member offered under `key` (exact text); None and no address for any other key.
    PropertyInfo GetFieldByName(const char* key);
    // No member is an enumeration: always false, nothing changes.
    bool SetEnumFieldFromString(const char* key, const char* value);

    static const FieldTable& GetFieldTable();
};

// Skeleton is read by the mask's own reader and not offered by name.
#define VEL_MASK_DATA_FIELDS(X)                                \
    X(Name, "Name", HashGuid, HashGuid(), Id, StringId, Count) \
    X(Skeleton, "Skeleton", std::vector<SkeletonData>, {}, Custom, None, Count)

struct MaskData
{
    VEL_MASK_DATA_FIELDS(VEL_FIELD_MEMBER)

    // The empty text.
    std::string ToString() const;
    // The member offered under `key` (exact text): Name only.
    PropertyInfo GetFieldByName(const char* key);
    // No member is an enumeration: always false, nothing changes.
    bool SetEnumFieldFromString(const char* key, const char* value);

    static const FieldTable& GetFieldTable();
};

// One range from an object; an unknown key is reported ("Unknown param found in SkeletonData
// called %s") and skipped.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, SkeletonData& range);
// Appends ranges: one per item of an array, one for an object; any other value adds none. Each new
// range starts from the defaults.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, std::vector<SkeletonData>& ranges);
// One mask from an object: "Skeleton" replaces the ranges read so far; an unknown key is reported
// ("Unknown param found in MaskData called %s") and skipped.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MaskData& mask);

}  // namespace vel
