#include "Code/DataStructures/GameData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/AsciiCase.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/StringHash.h"

#include <cstring>
#include <iterator>

namespace vel
{
namespace
{
// Indexed by GameDataType.
constexpr const char* kKindNames[] = {"Unknown",   "Obstacle", "Unit",      "Projectile", "Weapon",
                                      "Animation", "Text",     "Component", "Sound",      "Count"};

// The kind whose name's hash matches, confirmed by a full comparison so that two names of equal
// hash never stand for each other.
GameDataType FindKind(const char* name, bool caseSensitive)
{
    uint32_t hash = caseSensitive ? HashStringFnv1a(name) : HashStringFnv1aUpper(name);
    for (size_t kind = 0; kind < std::size(kKindNames); ++kind)
    {
        const char* kindName = kKindNames[kind];
        uint32_t kindHash = caseSensitive ? HashStringFnv1a(kindName) : HashStringFnv1aUpper(kindName);
        if (kindHash != hash)
            continue;
        bool same = caseSensitive ? strcmp(name, kindName) == 0 : EqualsNoCaseAscii(name, kindName);
        if (same)
            return static_cast<GameDataType>(kind);
    }
    return GameDataType::Unknown;
}
}  // namespace

const EnumInfo EnumNames<GameDataType>::kInfo = MakeEnumInfo("GameDataType", kKindNames);

HashGuid GameData::GetGraphic() const
{
    const ThingData* thing = GetThingData();
    return thing != nullptr ? thing->mDef.mGraphic : HashGuid();
}

std::string GameData::GetDebugName() const
{
    return std::string(" ") + mName.c_str();
}

PropertyInfo GameData::GetFieldByName(const char* name)
{
    if (name == nullptr)
        return PropertyInfo();
    switch (HashStringFnv1a(name))
    {
    case HashStringFnv1a("Name"):
        if (strcmp(name, "Name") == 0)
            return PlainFieldInfo(TypeId::StringId, &mName);
        break;
    case HashStringFnv1a("Organization"):
        if (strcmp(name, "Organization") == 0)
            return PlainFieldInfo(TypeId::StringId, &mOrganization);
        break;
    case HashStringFnv1a("InheritFrom"):
        if (strcmp(name, "InheritFrom") == 0)
            return PlainFieldInfo(TypeId::StringId, &mInheritFrom);
        break;
    default:
        break;
    }
    return PropertyInfo();
}

PropertyInfo GameData::GetTableFieldByName(const FieldTable& table, void* fields, const char* name)
{
    PropertyInfo info = LookUpField(table, name, fields);
    return info.mType != TypeId::None ? info : GetFieldByName(name);
}

GameDataType GameDataTypeFromName(const char* name, bool caseSensitive)
{
    if (name == nullptr)
        return GameDataType::Unknown;
    return FindKind(name, caseSensitive);
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, GameDataType& type)
{
    if (ConfigData::Type(context.pData, location) == ConfigDataType::String)
        type = GameDataTypeFromName(ConfigData::ToString(context.pData, location), false);
}

}  // namespace vel
