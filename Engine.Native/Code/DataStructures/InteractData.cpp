/*
 * Builds one field table from the VEL_INTERACT_DATA_FIELDS list and uses it both to find a block's
 * field by name and to fill a block from data, so a field added to the list reaches lookup and
 * reading together.
 */
#include "Code/DataStructures/InteractData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/Debug/Assert.h"

namespace vel
{
namespace
{
VEL_DEFINE_FIELD_TABLE(kInteractTable, InteractData, VEL_INTERACT_DATA_FIELDS)
}  // namespace

PropertyInfo InteractData::GetFieldByName(const char* name)
{
    return LookUpField(kInteractTable, name, this);
}

bool InteractData::SetEnumByName(const char*, const char*)
{
    return false;
}

const FieldTable& InteractData::GetFieldTable()
{
    return kInteractTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, InteractData& data)
{
    ReadBlockFields(kInteractTable, KeyMatch::Text, context, location, &data,
                    [](const char* key) { VEL_ASSERT_FAIL_MSG("Unknown InteractData attribute: %s", key); });
}

}  // namespace vel
