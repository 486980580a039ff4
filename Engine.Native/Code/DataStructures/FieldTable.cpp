/*
 * Connects data keys and field names to the members of a record through tables built at compile
 * time. A data key reaches its row by binary search in the index sorted by key hash, a name by
 * probing the index of reflected rows. From the row, ReadField picks a typed reader and writes
 * into the block, LookUpField answers with the field's type and address, and SetEnumField stores
 * an enumerator from its text. Blocks travel as void*, so the caller must pair each table with a
 * block of its own type.
 */
#include "Code/DataStructures/FieldTable.h"

#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/Helpers/Serialization/FieldReaders.h"

#include <cstring>
#include <string>

namespace vel
{
namespace
{
// The first entry of `entries` (sorted by hash) with that hash, or null.
const FieldIndexEntry* FindHash(const FieldIndexEntry* entries, uint32_t count, uint32_t hash)
{
    const FieldIndexEntry* end = entries + count;
    const FieldIndexEntry* found = std::lower_bound(
        entries, end, hash, [](const FieldIndexEntry& entry, uint32_t value) { return entry.mHash < value; });
    // lower_bound stops at the first hash not below the one sought: among 10, 20 and 40, a search
    // for 30 stops at 40, so equality must still be tested.
    return found != end && found->mHash == hash ? found : nullptr;
}

// The thing block's "Light": any value the text reader takes (a number printed, an object by its
// first value), "null" for none, then the path rules.
void ReadPathText(const VBF_ReadContext& context, int32_t location, HashGuid& path)
{
    std::string text;
    VBF_Deserialize(context, location, text);
    // Cleared before normalising, so "null" goes on as an empty path; only this lower-case
    // spelling counts.
    if (text == "null")
        text.clear();
    path = HashGuid::InternString(NormaliseDataPath(text.c_str()));
}

void StoreEnum(FieldStorage storage, uint32_t value, void* field)
{
    // The width must follow the member: a four-byte write into a one-byte field would overwrite
    // its neighbours. The narrow store keeps the low byte, so 300 would become 44.
    if (storage == FieldStorage::Enum8)
        *static_cast<uint8_t*>(field) = static_cast<uint8_t>(value);
    else
        *static_cast<uint32_t*>(field) = value;
}

void ReadEnum(const FieldInfo& row, const VBF_ReadContext& context, int32_t location, void* field)
{
    const char* text = TakeTextValue(context, location);
    // Without a text the field keeps its value, whereas an unknown text overwrites it with 0.
    if (text != nullptr)
        StoreEnum(row.mStorage, ParseEnum(*row.mEnum, text), field);
}
}  // namespace

const FieldInfo* FindFieldByKey(const FieldTable& table, const char* key, KeyMatch match)
{
    const FieldIndexEntry* entry = FindHash(table.mByKey, table.mCount, HashStringFnv1a(key));
    if (entry == nullptr)
        return nullptr;
    const FieldInfo& row = table.mRows[entry->mRow];
    // The key index holds every row, those of reader None too, so they are turned away here.
    if (row.mReader == FieldReader::None)
        return nullptr;
    // A row made from a HashedKey has no text to compare, so it is found only with KeyMatch::Hash.
    if (match == KeyMatch::Text && (row.mKey == nullptr || strcmp(row.mKey, key) != 0))
        return nullptr;
    return &row;
}

const FieldInfo* FindFieldByName(const FieldTable& table, const FieldNameKey& name)
{
    if (name.mText == nullptr)
        return nullptr;
    // Name hashes are unique within a table: the first slot of the hash is the only candidate.
    for (uint32_t slot = name.mHash & table.mNameSlotMask;; slot = (slot + 1) & table.mNameSlotMask)
    {
        const FieldIndexEntry& entry = table.mByName[slot];
        // An empty slot is what ends a failed probe. Three rows get 16 slots, so the mask is 15
        // and a probe at slot 15 wraps to 0.
        if (entry.mRow == kNoFieldRow)
            return nullptr;
        if (entry.mHash != name.mHash)
            continue;
        const FieldInfo& row = table.mRows[entry.mRow];
        // A name outside the table can share a row's hash, so the text decides; the length test
        // keeps memcmp within both texts.
        const bool same = row.mNameLength == name.mLength && memcmp(row.mName, name.mText, name.mLength) == 0;
        return same ? &row : nullptr;
    }
}

const FieldInfo* FindFieldByName(const FieldTable& table, const char* name)
{
    return FindFieldByName(table, FieldNameKey(name));
}

void ReadField(const FieldInfo& row, const VBF_ReadContext& context, int32_t location, void* block)
{
    // The casts below rely on MakeFieldRow having checked the reader against the member's type.
    void* field = row.mAddress(block);
    switch (row.mReader)
    {
    case FieldReader::None:
    case FieldReader::Custom:
        break;
    case FieldReader::Bool:
        VBF_Deserialize(context, location, *static_cast<bool*>(field));
        break;
    case FieldReader::Float:
        VBF_Deserialize(context, location, *static_cast<float*>(field));
        break;
    case FieldReader::Int32:
        VBF_Deserialize(context, location, *static_cast<int32_t*>(field));
        break;
    case FieldReader::Degrees:
        VBF_DeserializeDegrees(context, location, *static_cast<float*>(field));
        break;
    case FieldReader::Id:
        VBF_Deserialize(context, location, *static_cast<HashGuid*>(field));
        break;
    case FieldReader::IdOrNull:
        VBF_DeserializeHashGuidOrNull(context, location, *static_cast<HashGuid*>(field));
        break;
    case FieldReader::Path:
        VBF_DeserializeStringOrNull(context, location, *static_cast<HashGuid*>(field));
        break;
    case FieldReader::PathText:
        ReadPathText(context, location, *static_cast<HashGuid*>(field));
        break;
    case FieldReader::SoundCue:
        VBF_DeserializeSoundCue(context, location, *static_cast<SoundCue*>(field));
        break;
    case FieldReader::Color:
        VBF_DeserializeColorFloats(context, location, *static_cast<Color*>(field));
        break;
    case FieldReader::Vector2:
        VBF_Deserialize(context, location, *static_cast<Vector2*>(field));
        break;
    case FieldReader::Enum:
        ReadEnum(row, context, location, field);
        break;
    case FieldReader::Kind:
        VBF_Deserialize(context, location, *static_cast<GameDataType*>(field));
        break;
    case FieldReader::Text:
        VBF_Deserialize(context, location, *static_cast<std::string*>(field));
        break;
    }
}

bool ReadTableField(const FieldTable& table, KeyMatch match, const VBF_ReadContext& context, const char* key,
                    int32_t location, void* block)
{
    const FieldInfo* row = FindFieldByKey(table, key, match);
    // ReadField would store nothing for a Custom row, and true would tell the caller that the key
    // was dealt with.
    if (row == nullptr || row->mReader == FieldReader::Custom)
        return false;
    ReadField(*row, context, location, block);
    return true;
}

PropertyInfo LookUpField(const FieldTable& table, const FieldNameKey& name, void* block)
{
    const FieldInfo* row = FindFieldByName(table, name);
    return row != nullptr ? FieldPropertyInfo(table, *row, block) : PropertyInfo();
}

PropertyInfo LookUpField(const FieldTable& table, const char* name, void* block)
{
    return LookUpField(table, FieldNameKey(name), block);
}

void AppendFieldNames(const FieldTable& table, std::vector<const char*>& names)
{
    for (uint32_t i = 0; i < table.mCount; ++i)
    {
        // The name index leaves out the same rows, so each name listed can be looked up.
        if (table.mRows[i].mReflectedType != TypeId::None)
            names.push_back(table.mRows[i].mName);
    }
}

bool SetEnumField(const FieldTable& table, const char* name, const char* text, void* block)
{
    const FieldInfo* row = FindFieldByName(table, FieldNameKey(name));
    if (row == nullptr || row->mEnum == nullptr || text == nullptr)
        return false;
    // Kind rows carry an mEnum as well and pass the test above; they branch off here because
    // ParseEnum would report an unknown text.
    if (row->mReader == FieldReader::Kind)
        *static_cast<GameDataType*>(row->mAddress(block)) = GameDataTypeFromName(text);
    else
        StoreEnum(row->mStorage, ParseEnum(*row->mEnum, text), row->mAddress(block));
    return true;
}

}  // namespace vel
