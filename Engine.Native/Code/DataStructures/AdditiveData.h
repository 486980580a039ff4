#pragma once
// AdditiveData: a model animation played additively over the record's own, with a weight, a mask
// and a direction: one element of an animation record's "AdditiveData" ("Additives") list. A plain
// value.
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <string>

namespace vel
{

struct FieldTable;
struct PropertyInfo;
struct VBF_ReadContext;

// Keys are matched exactly, letter case included.
#define VEL_ADDITIVE_DATA_FIELDS(X)                            \
    X(Name, "Name", HashGuid, HashGuid(), Id, StringId, Count) \
    X(Mask, "Mask", HashGuid, HashGuid(), Id, StringId, Count) \
    X(Weight, "Weight", float, 1.0f, Float, Float, Count)      \
    X(Direction, "Direction", HashGuid, HashGuid(), Id, StringId, Count)

struct AdditiveData
{
    VEL_ADDITIVE_DATA_FIELDS(VEL_FIELD_MEMBER)

    // The empty text.
    std::string ToString() const;
    // The member offered under `key` (exact text); None and no address for any other key.
    PropertyInfo GetFieldByName(const char* key);
    // No member is an enumeration: always false, nothing changes.
    bool SetEnumFieldFromString(const char* key, const char* value);

    static const FieldTable& GetFieldTable();
};

// Reads one object's keys into `additive`; an unknown key is reported ("Unknown param found in
// AdditiveData called %s") and skipped.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, AdditiveData& additive);

}  // namespace vel
