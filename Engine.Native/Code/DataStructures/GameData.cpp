/*
 * Answers by-name queries for the base fields of data records and turns kind names into
 * GameDataType values. Both work in two steps: a hash discards candidates cheaply, then a text
 * comparison confirms the match. A record class with a field table enters through
 * GetTableFieldByName, which tries the table's rows first and falls back to the base fields with
 * the same key. Kind names arrive as plain text or as a value in a data block, and both routes end
 * in the same search.
 */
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
    // Both sides must be hashed by the same variant, or equal names would be skipped before they
    // are compared. For example, "weapon" without case sensitivity matches the entry at index 4
    // and gives GameDataType::Weapon; with it no entry matches and the result is Unknown.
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
    return GetFieldByName(FieldNameKey(name));
}

PropertyInfo GameData::GetFieldByName(const FieldNameKey& name)
{
    if (name.mText == nullptr)
        return PropertyInfo();
    // Case labels are compile-time constants, so two of these names with equal hashes would not
    // compile. A foreign name can still share a hash, which is why each case compares the text
    // too.
    switch (name.mHash)
    {
    case HashFieldName("Name"):
        if (strcmp(name.mText, "Name") == 0)
            return PlainFieldInfo(TypeId::StringId, &mName);
        break;
    case HashFieldName("Organization"):
        if (strcmp(name.mText, "Organization") == 0)
            return PlainFieldInfo(TypeId::StringId, &mOrganization);
        break;
    case HashFieldName("InheritFrom"):
        if (strcmp(name.mText, "InheritFrom") == 0)
            return PlainFieldInfo(TypeId::StringId, &mInheritFrom);
        break;
    default:
        break;
    }
    return PropertyInfo();
}

PropertyInfo GameData::GetTableFieldByName(const FieldTable& table, void* fields, const char* name)
{
    // Rows not offered by name are never found, so a row found always answers with a type.
    const FieldNameKey key(name);
    // The key is built once so that its hash serves both searches. A table row named like a base
    // field wins over it.
    if (const FieldInfo* row = FindFieldByName(table, key))
        return FieldPropertyInfo(table, *row, fields);
    return GetFieldByName(key);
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
