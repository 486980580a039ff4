#pragma once
// Field tables: the one description of a data record's fields from which its code is made, so that
// the members, their defaults, the data reader, the by-name lookup and the dumps cannot drift
// apart. A record lists its fields once, as an X-macro of rows in declaration order:
//
//     X(Member, Key, Type, Default, Reader, Reflection, Reference)
//
//   Member      the field's own name; the member is m<Member>, and the lookup by name and the
//               dumps use this name (unless the block's FieldNames renames it)
//   Key         the data key: a text, or HashedKey(hash) for a key that data files give only by its
//               FNV-1a hash (whatever its text)
//   Type        the member's type; Default its value in a new record
//   Reader      how a data value is stored (FieldReader below); None for a field that no data key
//               sets, Custom for a key that the record's own reader handles
//   Reflection  the TypeId under which the lookup by name offers the field; None hides it
//   Reference   the GameDataType of the record that the field names; Count when it names none
//
// The record's header declares the members (VEL_FIELD_MEMBER, FieldTableMembers.h). Its source makes
// the table, a constant, with
//
//     VEL_DEFINE_FIELD_TABLE(kTable, LifeData, VEL_LIFE_DATA_FIELDS)
//
// Making a row checks at compile time that the reader can store the member's type and that the
// reflected TypeId describes it; the table checks that no two rows share a key hash or a name
// hash, and KeysAreFree (over kTableRows::kIndex) that the keys a record reads by hand do not
// collide with its rows.
//
// The tables are constant data: any thread may read them. Reading data and writing through the
// answers of a lookup change the record without locks, on the thread that owns the record.
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/EnumInfo.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/StringHash.h"
#include "Code/Helpers/Vector2.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

namespace vel
{

struct VBF_ReadContext;

// How a data value is stored into a field (the readers are those of Helpers/Serialization).
enum class FieldReader : uint8_t
{
    None,      // no data key sets the field; it is reached by name only
    Custom,    // the record's own reader handles the key
    Bool,      // false and true; other values are reported and leave the field
    Float,     // a number; null and type errors store 0
    Int32,     // a number truncated toward zero; null and type errors store 0
    Degrees,   // a number of degrees stored in radians; null leaves the field
    Id,        // a text interned ("null" is the id of that text)
    IdOrNull,  // a text interned, "null" giving the empty id
    Path,      // a path name: slashes folded, "null" empty, interned
    PathText,  // read as text (a number printed, an object by its first value), then as a path
    SoundCue,  // a sound event name
    Color,     // an object of channels from 0 to 1
    Vector2,   // an object with X and Y
    Enum,      // a text naming an enumerator, letter case ignored
    Kind,      // a record kind's name (GameDataType), letter case ignored; an unknown name is Unknown
    Text,      // a text kept as it is (a number printed, an object by its first value, null empty)
};

// What a field holds, derived from its type.
enum class FieldStorage : uint8_t
{
    Other,  // lists, pointers and blocks: only the record's own code reads them
    Bool,
    Int32,
    Float,
    Id,
    SoundCue,
    Color,
    Vector2,
    Enum8,
    Enum32,
    String,
};

// The data key of a row known only by its FNV-1a hash.
struct HashedKey
{
    uint32_t mHash;
};

struct FieldKey
{
    constexpr FieldKey(const char* text) : mText(text), mHash(HashStringFnv1a(text)) {}
    constexpr FieldKey(HashedKey key) : mText(nullptr), mHash(key.mHash) {}

    const char* mText;  // null for a key known only by its hash
    uint32_t mHash;
};

struct FieldInfo
{
    const char* mName;  // the member's name: the lookup by name and the dumps use it
    const char* mKey;   // the data key's text; null when the key is known only by its hash
    uint32_t mKeyHash;  // FNV-1a of the data key
    FieldReader mReader;
    FieldStorage mStorage;
    TypeId mReflectedType;    // None: not offered by name
    GameDataType mReference;  // Count: names no record
    const EnumInfo* mEnum;    // the enumerators of an enum field, else null
    void* (*mAddress)(void* block);
    uint32_t mNameLength;  // of mName, so that a lookup by name compares no more than it must
};

// One entry of a table's sorted hash index: a hash and the row it belongs to.
struct FieldIndexEntry
{
    uint32_t mHash;
    uint32_t mRow;
};

constexpr uint32_t kNoFieldRow = UINT32_MAX;

// The slots of the name index: a power of two, at least four times the rows, so a probe always
// meets an empty slot (mRow kNoFieldRow) soon: a name that is not there costs little more than
// one that is.
constexpr size_t FieldNameSlotCount(size_t rows)
{
    return std::bit_ceil(rows * 4 < 8 ? size_t{8} : rows * 4);
}

struct FieldTable
{
    const FieldInfo* mRows;
    uint32_t mCount;
    const FieldIndexEntry* mByKey;  // every row, sorted by key hash
    // The rows offered by name, open addressing (linear probes) on HashFieldName of the name.
    const FieldIndexEntry* mByName;
    uint32_t mNameSlotMask;
    // Per row, its field's offset in the block plus one, learnt from the row's mAddress the first
    // time a lookup by name answers with it; 0 until then.
    std::atomic<int32_t>* mNameOffsets;
};

template <size_t N>
struct FieldIndex
{
    std::array<FieldIndexEntry, N> mByKey{};
    std::array<FieldIndexEntry, FieldNameSlotCount(N)> mByName{};
    bool mUnique = false;  // no two rows share a key hash, nor a name hash
};

// A name as the lookups by name take it: the text, its length and its HashFieldName, found once
// however many tables the lookup asks. A null text finds nothing.
struct FieldNameKey
{
    explicit FieldNameKey(const char* text)
        : mText(text),
          mLength(text != nullptr ? __builtin_strlen(text) : 0),
          mHash(text != nullptr ? HashFieldName(text, mLength) : 0)
    {
    }

    const char* mText;
    size_t mLength;
    uint32_t mHash;
};

template <typename T>
constexpr FieldStorage StorageOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return FieldStorage::Bool;
    else if constexpr (std::is_same_v<T, int32_t>)
        return FieldStorage::Int32;
    else if constexpr (std::is_same_v<T, float>)
        return FieldStorage::Float;
    else if constexpr (std::is_same_v<T, HashGuid>)
        return FieldStorage::Id;
    else if constexpr (std::is_same_v<T, SoundCue>)
        return FieldStorage::SoundCue;
    else if constexpr (std::is_same_v<T, Color>)
        return FieldStorage::Color;
    else if constexpr (std::is_same_v<T, Vector2>)
        return FieldStorage::Vector2;
    else if constexpr (std::is_enum_v<T> && sizeof(T) == 1)
        return FieldStorage::Enum8;
    else if constexpr (std::is_enum_v<T> && sizeof(T) == 4)
        return FieldStorage::Enum32;
    else if constexpr (std::is_same_v<T, std::string>)
        return FieldStorage::String;
    else
        return FieldStorage::Other;
}

constexpr bool ReaderStores(FieldReader reader, FieldStorage storage)
{
    switch (reader)
    {
    case FieldReader::None:
    case FieldReader::Custom:
        return true;
    case FieldReader::Bool:
        return storage == FieldStorage::Bool;
    case FieldReader::Float:
    case FieldReader::Degrees:
        return storage == FieldStorage::Float;
    case FieldReader::Int32:
        return storage == FieldStorage::Int32;
    case FieldReader::Id:
    case FieldReader::IdOrNull:
    case FieldReader::Path:
    case FieldReader::PathText:
        return storage == FieldStorage::Id;
    case FieldReader::SoundCue:
        return storage == FieldStorage::SoundCue;
    case FieldReader::Color:
        return storage == FieldStorage::Color;
    case FieldReader::Vector2:
        return storage == FieldStorage::Vector2;
    case FieldReader::Enum:
        return storage == FieldStorage::Enum8 || storage == FieldStorage::Enum32;
    case FieldReader::Kind:
        return storage == FieldStorage::Enum8;
    case FieldReader::Text:
        return storage == FieldStorage::String;
    }
    return false;
}

// An Enum8 answer may describe a 32-bit enumeration whose values fit its low byte.
constexpr bool ReflectsAs(TypeId type, FieldStorage storage)
{
    switch (type)
    {
    case TypeId::None:
        return true;
    case TypeId::Bool:
        return storage == FieldStorage::Bool;
    case TypeId::Int32:
        return storage == FieldStorage::Int32;
    case TypeId::Float:
        return storage == FieldStorage::Float;
    case TypeId::StringId:
        return storage == FieldStorage::Id;
    case TypeId::SoundCue:
        return storage == FieldStorage::SoundCue;
    case TypeId::Color:
        return storage == FieldStorage::Color;
    case TypeId::Vector2:
        return storage == FieldStorage::Vector2;
    case TypeId::Enum8:
        return storage == FieldStorage::Enum8 || storage == FieldStorage::Enum32;
    case TypeId::Enum32:
        return storage == FieldStorage::Enum32;
    case TypeId::String:
        return storage == FieldStorage::String;
    default:
        return false;
    }
}

template <FieldReader kReader, typename T, TypeId kReflection>
constexpr FieldInfo MakeFieldRow(const char* name, FieldKey key, GameDataType reference, void* (*address)(void*))
{
    constexpr FieldStorage storage = StorageOf<T>();
    static_assert(ReaderStores(kReader, storage), "the reader cannot store this field's type");
    static_assert(ReflectsAs(kReflection, storage), "the field's type cannot be offered as this TypeId");
    static_assert(kReader != FieldReader::Kind || std::is_same_v<T, GameDataType>, "only a kind reads as a kind");
    const EnumInfo* names = nullptr;
    if constexpr (std::is_enum_v<T>)
        names = &EnumNames<T>::kInfo;
    const auto nameLength = static_cast<uint32_t>(std::char_traits<char>::length(name));
    return FieldInfo{name, key.mText, key.mHash, kReader, storage, kReflection, reference, names, address, nameLength};
}

// The name under which a block's row is offered by name and dumped: the member's own, unless the
// block specialises FieldNames to offer a field under another name (one that scripts already use).
template <typename Block>
struct FieldNames
{
    static constexpr const char* Rename(const char* member) { return member; }
};

template <size_t N>
constexpr bool IsStrictlyAscending(const std::array<FieldIndexEntry, N>& entries)
{
    for (size_t i = 1; i < N; ++i)
    {
        if (entries[i - 1].mHash >= entries[i].mHash)
            return false;
    }
    return true;
}

template <size_t N>
constexpr FieldIndex<N> MakeFieldIndex(const FieldInfo (&rows)[N])
{
    FieldIndex<N> index;
    std::array<FieldIndexEntry, N> names{};
    for (size_t i = 0; i < N; ++i)
    {
        index.mByKey[i] = FieldIndexEntry{rows[i].mKeyHash, static_cast<uint32_t>(i)};
        names[i] = FieldIndexEntry{HashFieldName(rows[i].mName), static_cast<uint32_t>(i)};
    }
    auto byHash = [](const FieldIndexEntry& a, const FieldIndexEntry& b) { return a.mHash < b.mHash; };
    std::sort(index.mByKey.begin(), index.mByKey.end(), byHash);

    const size_t mask = index.mByName.size() - 1;
    for (FieldIndexEntry& slot : index.mByName)
        slot = FieldIndexEntry{0, kNoFieldRow};
    for (const FieldIndexEntry& name : names)
    {
        if (rows[name.mRow].mReflectedType == TypeId::None)
            continue;
        size_t slot = name.mHash & mask;
        while (index.mByName[slot].mRow != kNoFieldRow)
            slot = (slot + 1) & mask;
        index.mByName[slot] = name;
    }
    std::sort(names.begin(), names.end(), byHash);
    index.mUnique = IsStrictlyAscending(index.mByKey) && IsStrictlyAscending(names);
    return index;
}

template <size_t N>
constexpr FieldTable MakeFieldTable(const FieldInfo (&rows)[N], const FieldIndex<N>& index,
                                    std::atomic<int32_t> (&nameOffsets)[N])
{
    return FieldTable{rows, static_cast<uint32_t>(N), index.mByKey.data(), index.mByName.data(),
                      static_cast<uint32_t>(index.mByName.size() - 1), nameOffsets};
}

// One row, over the members of the type FieldBlock that VEL_DEFINE_FIELD_TABLE names.
#define VEL_FIELD_ROW(member, key, type, defaultValue, reader, reflection, reference)                           \
    ::vel::MakeFieldRow<::vel::FieldReader::reader, decltype(FieldBlock::m##member), ::vel::TypeId::reflection>( \
        ::vel::FieldNames<FieldBlock>::Rename(#member), ::vel::FieldKey(key), ::vel::GameDataType::reference,     \
        [](void* block) -> void* { return &static_cast<FieldBlock*>(block)->m##member; }),

// The constant FieldTable `table` over the rows FIELDS of the members of Block; its rows and index
// stand in the namespace <table>Rows.
#define VEL_DEFINE_FIELD_TABLE(table, Block, FIELDS) VEL_DEFINE_FIELD_TABLE_OF_ROWS(table, Block, FIELDS, VEL_FIELD_ROW)

// The same over rows that a record makes with a row macro of its own (one whose X-macro has other
// columns, or names its members otherwise): ROW expands each row of FIELDS to a FieldInfo and a
// comma, over the members of FieldBlock.
#define VEL_DEFINE_FIELD_TABLE_OF_ROWS(table, Block, FIELDS, ROW)                                        \
    namespace table##Rows                                                                                \
    {                                                                                                    \
    using FieldBlock = Block;                                                                            \
    constexpr ::vel::FieldInfo kRows[] = {FIELDS(ROW)};                                                  \
    constexpr auto kIndex = ::vel::MakeFieldIndex(kRows);                                                \
    static_assert(kIndex.mUnique, "two fields of " #Block " share a hash");                              \
    inline std::atomic<int32_t> sNameOffsets[std::size(kRows)] = {};                                     \
    }                                                                                                    \
    constexpr ::vel::FieldTable table =                                                                  \
        ::vel::MakeFieldTable(table##Rows::kRows, table##Rows::kIndex, table##Rows::sNameOffsets);

// True when no key of `keys` has the key hash of a row: the keys a record reads by hand neither
// shadow a row nor are shadowed by one.
template <size_t N>
constexpr bool KeysAreFree(const FieldIndex<N>& index, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
    {
        for (const FieldIndexEntry& entry : index.mByKey)
        {
            if (entry.mHash == HashStringFnv1a(key))
                return false;
        }
    }
    return true;
}

// How a record's reader matches a data key against its rows.
enum class KeyMatch : uint8_t
{
    Hash,  // the FNV-1a hash alone: any key of that hash is the field
    Text,  // the exact text (case counts)
};

// The row that reads `key`, or null: rows of reader None are never found (no data key sets them);
// Custom rows are, for the record's own code to handle.
const FieldInfo* FindFieldByKey(const FieldTable& table, const char* key, KeyMatch match);
// The row offered under `name` (exact text, case counts), or null; rows reflected as None are not.
const FieldInfo* FindFieldByName(const FieldTable& table, const FieldNameKey& name);
const FieldInfo* FindFieldByName(const FieldTable& table, const char* name);

// Stores the value at `location` into the row's field of `block` with the row's reader. A Custom
// or None row is left to its record and reads nothing.
void ReadField(const FieldInfo& row, const VBF_ReadContext& context, int32_t location, void* block);
// Finds `key` and reads it; false when no row reads it (Custom rows included), so that the
// caller reports it in its own words.
bool ReadTableField(const FieldTable& table, KeyMatch match, const VBF_ReadContext& context, const char* key,
                    int32_t location, void* block);

// The address of the field of `table`'s row in `block`. Every block of a table has one type, so
// the offset the row's mAddress gives once serves every later lookup without the call.
inline void* FieldAddressByName(const FieldTable& table, const FieldInfo& row, void* block)
{
    std::atomic<int32_t>& known = table.mNameOffsets[&row - table.mRows];
    int32_t offset = known.load(std::memory_order_relaxed);
    if (offset == 0)
    {
        offset = static_cast<int32_t>(static_cast<char*>(row.mAddress(block)) - static_cast<char*>(block)) + 1;
        known.store(offset, std::memory_order_relaxed);
    }
    return static_cast<char*>(block) + (offset - 1);
}

// The answer of the lookup by name for a row found: the row's type, the field's address in
// `block`, whether it names a record and of which kind.
inline PropertyInfo FieldPropertyInfo(const FieldTable& table, const FieldInfo& row, void* block)
{
    return PropertyInfo{row.mReflectedType, FieldAddressByName(table, row, block), row.mReference != GameDataType::Count,
                        row.mReference};
}

// The by-name lookup: FieldPropertyInfo of the row offered under `name`; a name no row offers
// gives the default PropertyInfo.
PropertyInfo LookUpField(const FieldTable& table, const FieldNameKey& name, void* block);
PropertyInfo LookUpField(const FieldTable& table, const char* name, void* block);
// Appends the names the table offers, in declaration order (texts of static lifetime); the
// vector is not emptied first.
void AppendFieldNames(const FieldTable& table, std::vector<const char*>& names);
// Sets the enum field offered under `name` from `text` (an unknown text stores 0 after its
// report; a kind field takes Unknown without one) and answers true; false and no change for any
// other name or a null text.
bool SetEnumField(const FieldTable& table, const char* name, const char* text, void* block);

}  // namespace vel
