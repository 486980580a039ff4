/*
 * Serves field lookup and data reading from one table made of the VEL_LIFE_DATA_FIELDS list, so
 * the two cannot name different fields.
 */
#include "Code/DataStructures/LifeData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/Debug/Assert.h"

namespace vel
{
namespace
{
VEL_DEFINE_FIELD_TABLE(kLifeTable, LifeData, VEL_LIFE_DATA_FIELDS)
}  // namespace

PropertyInfo LifeData::GetFieldByName(const char* name)
{
    return LookUpField(kLifeTable, name, this);
}

bool LifeData::SetEnumByName(const char*, const char*)
{
    // The signature matches blocks that do have enum fields; here both arguments are ignored.
    return false;
}

const FieldTable& LifeData::GetFieldTable()
{
    return kLifeTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, LifeData& data)
{
    // The matching uses no text, so two keys in the list must not share a hash.
    ReadBlockFields(kLifeTable, KeyMatch::Hash, context, location, &data,
                    [](const char* key) { VEL_ASSERT_FAIL_MSG("Unknown LifeData attribute: %s", key); });
}

}  // namespace vel
