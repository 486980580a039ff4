/*
 * Ties AdditiveData to one field table made from the header's field list, so that lookup by name
 * and reading from data files share the same keys.
 */
#include "Code/DataStructures/AdditiveData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"

namespace vel
{
namespace
{
VEL_DEFINE_FIELD_TABLE(kAdditiveDataTable, AdditiveData, VEL_ADDITIVE_DATA_FIELDS)
}  // namespace

std::string AdditiveData::ToString() const
{
    return std::string();
}

PropertyInfo AdditiveData::GetFieldByName(const char* key)
{
    return LookUpField(kAdditiveDataTable, key, this);
}

bool AdditiveData::SetEnumFieldFromString(const char*, const char*)
{
    return false;
}

const FieldTable& AdditiveData::GetFieldTable()
{
    return kAdditiveDataTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, AdditiveData& additive)
{
    // Text matching compares the key itself, so a key that merely shares a field's hash goes to
    // the unknown-key report.
    ReadBlockFields(kAdditiveDataTable, KeyMatch::Text, context, location, &additive,
                    [](const char* key) { ReportUnknownParam("AdditiveData", key); });
}

}  // namespace vel
