#pragma once
// AttachmentData: an animation attached to a bone of a model animation, with its offset, rotation
// and scale: one element of an animation record's "Attachments" or "ForceInheritAttachments"
// list. A plain value whose members stand in mDef. The registry checks, after every animation
// file is read, that each Name names an animation record.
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

// Keys are matched exactly, letter case included. Rotations are held as given (no degrees).
#define VEL_ATTACHMENT_DATA_FIELDS(X)                              \
    X(Name, "Name", HashGuid, HashGuid(), Id, StringId, Animation) \
    X(ToBone, "ToBone", HashGuid, HashGuid(), Id, StringId, Count) \
    X(Active, "Active", bool, true, Bool, Bool, Count)             \
    X(OffsetX, "OffsetX", float, 0.0f, Float, Float, Count)        \
    X(OffsetY, "OffsetY", float, 0.0f, Float, Float, Count)        \
    X(OffsetZ, "OffsetZ", float, 0.0f, Float, Float, Count)        \
    X(RotationX, "RotationX", float, 0.0f, Float, Float, Count)    \
    X(RotationY, "RotationY", float, 0.0f, Float, Float, Count)    \
    X(RotationZ, "RotationZ", float, 0.0f, Float, Float, Count)    \
    X(ScaleX, "ScaleX", float, 1.0f, Float, Float, Count)          \
    X(ScaleY, "ScaleY", float, 1.0f, Float, Float, Count)          \
    X(ScaleZ, "ScaleZ", float, 1.0f, Float, Float, Count)

class AttachmentData
{
public:
    struct Def
    {
        VEL_ATTACHMENT_DATA_FIELDS(VEL_FIELD_MEMBER)
    };

    // "Name: <name>, ToBone: <bone>".
    std::string ToString() const;
    // The member offered under `key` (exact text); None and no address for any other key.
    PropertyInfo GetFieldByName(const char* key);
    // Appends the twelve names in member order.
    static void GetFieldNames(std::vector<const char*>& names);
    // No member is an enumeration: always false, nothing changes.
    bool SetEnumFieldFromString(const char* key, const char* value);

    static const FieldTable& GetFieldTable();

    Def mDef;
};

// Reads one object's keys into `attachment`; unknown keys are ignored. An attachment left without
// a Name or a ToBone is reported ("!mDef.mName.empty()", "!mDef.mToBone.empty()") and kept.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, AttachmentData& attachment);

}  // namespace vel
