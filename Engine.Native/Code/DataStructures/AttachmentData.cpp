/*
 * Hands the attachment's field list to the shared table helpers. A single table, built from the
 * macro, serves lookup, name listing and reading, so a field added to the macro reaches all three
 * without a change here.
 */
#include "Code/DataStructures/AttachmentData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/Debug/Assert.h"

namespace vel
{
namespace
{
VEL_DEFINE_FIELD_TABLE(kAttachmentDataTable, AttachmentData::Def, VEL_ATTACHMENT_DATA_FIELDS)
}  // namespace

std::string AttachmentData::ToString() const
{
    return std::string("Name: ") + mDef.mName.c_str() + ", ToBone: " + mDef.mToBone.c_str();
}

PropertyInfo AttachmentData::GetFieldByName(const char* key)
{
    // The table describes Def, so the address that goes with it is &mDef rather than this.
    return LookUpField(kAttachmentDataTable, key, &mDef);
}

void AttachmentData::GetFieldNames(std::vector<const char*>& names)
{
    AppendFieldNames(kAttachmentDataTable, names);
}

bool AttachmentData::SetEnumFieldFromString(const char*, const char*)
{
    return false;
}

const FieldTable& AttachmentData::GetFieldTable()
{
    return kAttachmentDataTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, AttachmentData& attachment)
{
    ReadBlockFields(kAttachmentDataTable, KeyMatch::Text, context, location, &attachment.mDef, [](const char*) {});
    // Checked only after the whole object is read, as the two keys may stand anywhere in it.
    VEL_CHECK(!attachment.mDef.mName.empty(), "!mDef.mName.empty()", nullptr);
    VEL_CHECK(!attachment.mDef.mToBone.empty(), "!mDef.mToBone.empty()", nullptr);
}

}  // namespace vel
