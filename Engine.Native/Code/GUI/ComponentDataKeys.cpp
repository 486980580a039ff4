// The key table of ComponentData: one row per body field, named like its data key, with its reader
// and the type under which the lookup by name offers it.
#include "Code/DataStructures/FieldTable.h"
#include "Code/GUI/ComponentData.h"

namespace vel
{
namespace
{

#define VEL_COMPONENT_DATA_ROW(key, type, defaultValue, reader, reflection, reference)                     \
    ::vel::MakeFieldRow<::vel::FieldReader::reader, decltype(FieldBlock::key), ::vel::TypeId::reflection>( \
        #key, ::vel::FieldKey(#key), ::vel::GameDataType::reference,                                       \
        [](void* block) -> void* { return &static_cast<FieldBlock*>(block)->key; }),

VEL_DEFINE_FIELD_TABLE_OF_ROWS(kComponentDataTable, ComponentDataBody, VEL_COMPONENT_DATA_FIELDS,
                               VEL_COMPONENT_DATA_ROW)

#undef VEL_COMPONENT_DATA_ROW

// Keys the reader handles before the table: they name no field of their own.
static_assert(KeysAreFree(kComponentDataTableRows::kIndex, {"InheritFrom", "Material"}),
              "a hand-read key of ComponentData shares a hash with a field");

}  // namespace

const FieldTable& ComponentData::GetFieldTable()
{
    return kComponentDataTable;
}

}  // namespace vel
