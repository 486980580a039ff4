#include "Code/DataStructures/TextData.h"

#include <cstring>

namespace vel
{
namespace
{
PropertyInfo Field(TypeId type, void* address)
{
    PropertyInfo info;
    info.mType = type;
    info.mAddress = address;
    info.mDataType = GameDataType::Count;
    return info;
}
}  // namespace

PropertyInfo TextData::GetFieldByName(const char* name)
{
    if (name == nullptr)
        return PropertyInfo();
    if (strcmp(name, "OverwriteLocalization") == 0)
        return Field(TypeId::Bool, &OverwriteLocalization);
    if (strcmp(name, "DisplayName") == 0)
        return Field(TypeId::String, &DisplayName);
    if (strcmp(name, "Description") == 0)
        return Field(TypeId::String, &Description);
    if (strcmp(name, "DisplayNameMaxLength") == 0)
        return Field(TypeId::Int64, &DisplayNameMaxLength);
    if (strcmp(name, "DescriptionMaxLength") == 0)
        return Field(TypeId::Int64, &DescriptionMaxLength);
    return GameData::GetFieldByName(name);
}

}  // namespace vel
