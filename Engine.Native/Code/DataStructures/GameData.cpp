#include "Code/DataStructures/GameData.h"

#include "Code/Helpers/AsciiCase.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/StringHash.h"

#include <cstring>

namespace vel
{
namespace
{
struct KindName
{
    const char* mName;
    GameDataType mType;
};

constexpr KindName kKindNames[] = {
    {"Unknown", GameDataType::Unknown},     {"Obstacle", GameDataType::Obstacle},
    {"Unit", GameDataType::Unit},           {"Projectile", GameDataType::Projectile},
    {"Weapon", GameDataType::Weapon},       {"Animation", GameDataType::Animation},
    {"Text", GameDataType::Text},           {"Component", GameDataType::Component},
    {"Sound", GameDataType::Sound},         {"Count", GameDataType::Count},
};

// The table entry whose hash matches, confirmed by a full comparison so that two names of equal
// hash never stand for each other.
GameDataType FindKind(const char* name, bool caseSensitive)
{
    uint32_t hash = caseSensitive ? HashStringFnv1a(name) : HashStringFnv1aUpper(name);
    for (const KindName& kind : kKindNames)
    {
        uint32_t kindHash = caseSensitive ? HashStringFnv1a(kind.mName) : HashStringFnv1aUpper(kind.mName);
        if (kindHash != hash)
            continue;
        bool same = caseSensitive ? strcmp(name, kind.mName) == 0 : EqualsNoCaseAscii(name, kind.mName);
        if (same)
            return kind.mType;
    }
    return GameDataType::Unknown;
}
}  // namespace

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
