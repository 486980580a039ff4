/*
 * Ties the blend's field list to the shared table helpers, which do the lookup, the listing and
 * the reading from one table.
 */
#include "Code/DataStructures/BlendData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"

namespace vel
{
namespace
{
VEL_DEFINE_FIELD_TABLE(kBlendDataTable, BlendData, VEL_BLEND_DATA_FIELDS)
}  // namespace

std::string BlendData::ToString() const
{
    return std::string("BlendData From: ") + mBlendTransitionFrom.c_str() + ", Start: " + std::to_string(mStart) +
           ", Duration: " + std::to_string(mDuration) + ", Ignore Frame Data: " + (mIgnoreFrameData ? "True" : "False");
}

PropertyInfo BlendData::GetFieldByName(const char* key)
{
    // The members stand in the record itself, so this is the base address the table needs.
    return LookUpField(kBlendDataTable, key, this);
}

void BlendData::GetFieldNames(std::vector<const char*>& names)
{
    AppendFieldNames(kBlendDataTable, names);
}

bool BlendData::SetEnumFieldFromString(const char*, const char*)
{
    return false;
}

const FieldTable& BlendData::GetFieldTable()
{
    return kBlendDataTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, BlendData& blend)
{
    // Text matching compares the spelling: "start" does not match "Start", so it goes to the
    // reporter and mStart keeps its value, -1 in a fresh record.
    ReadBlockFields(kBlendDataTable, KeyMatch::Text, context, location, &blend,
                    [](const char* key) { ReportUnknownParam("BlendData", key); });
}

}  // namespace vel
