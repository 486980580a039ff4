#pragma once
// BlendData: a blend from another animation into this one (a model animation's transition): one
// element of an animation record's "BlendData" ("Blends") list. A plain value.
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

// Keys are matched exactly, letter case included. Start and Duration are frame counts.
#define VEL_BLEND_DATA_FIELDS(X)                                                             \
    X(BlendTransitionFrom, "BlendTransitionFrom", HashGuid, HashGuid(), Id, StringId, Count) \
    X(Start, "Start", int32_t, -1, Int32, Int32, Count)                                      \
    X(Duration, "Duration", int32_t, 0, Int32, Int32, Count)                                 \
    X(IgnoreFrameData, "IgnoreFrameData", bool, false, Bool, Bool, Count)

struct BlendData
{
    VEL_BLEND_DATA_FIELDS(VEL_FIELD_MEMBER)

    // "BlendData From: <name>, Start: <n>, Duration: <n>, Ignore Frame Data: True|False".
    std::string ToString() const;
    // The member offered under `key` (exact text); None and no address for any other key.
    PropertyInfo GetFieldByName(const char* key);
    // Appends the four names in member order.
    static void GetFieldNames(std::vector<const char*>& names);
    // No member is an enumeration: always false, nothing changes.
    bool SetEnumFieldFromString(const char* key, const char* value);

    static const FieldTable& GetFieldTable();
};

// Reads one object's keys into `blend`; an unknown key is reported ("Unknown param found in
// BlendData called %s") and skipped.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, BlendData& blend);

}  // namespace vel
