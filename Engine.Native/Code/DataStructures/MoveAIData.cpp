#include "Code/DataStructures/MoveAIData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"

#include <cstring>

namespace vel
{
namespace
{
constexpr const char* kFailBehaviorNames[] = {"GOTO_NEAREST_TO_GOAL", "GOTO_LAST_NODE_FILLED"};

VEL_DEFINE_FIELD_TABLE(kMoveAITable, MoveAIData::Def, VEL_MOVE_AI_DATA_FIELDS)
}  // namespace

const EnumInfo EnumNames<MoveAIFailBehavior>::kInfo = MakeEnumInfo("MoveAIData", kFailBehaviorNames);

PropertyInfo MoveAIData::GetFieldByName(const char* name)
{
    if (name != nullptr && strcmp(name, "Name") == 0)
    {
        PropertyInfo info;
        info.mType = TypeId::StringId;
        info.mAddress = &mName;
        info.mDataType = GameDataType::Count;
        return info;
    }
    return LookUpField(kMoveAITable, name, &mDef);
}

bool MoveAIData::SetEnumByName(const char* name, const char* text)
{
    return SetEnumField(kMoveAITable, name, text, &mDef);
}

const FieldTable& MoveAIData::GetFieldTable()
{
    return kMoveAITable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MoveAIData& data)
{
    ReadBlockFields(kMoveAITable, KeyMatch::Text, context, location, &data.mDef, [](const char*) {});
}

}  // namespace vel
