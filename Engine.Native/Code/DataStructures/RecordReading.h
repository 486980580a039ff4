#pragma once
// The reading pattern that every gameplay record follows, written once.
//
// Nested blocks (thing, interaction, life and move-AI blocks, effects) read one object: for each
// entry in file order the current line of the field readers is set, an entry without a key is
// reported ("Invalid property found") and skipped, and the key selects a field. Keys not named
// keep their values, so a block read over a parent's copy refines it key by key.
//
// Top-level records (units, and the projectiles, obstacles and weapons that follow the same
// pattern) add the file around it, through RecordFileReader<Record>: one data file of the kind's
// folder holds, under the kind's top key, an array of record objects. Each object becomes a new
// record that starts from its parent ("InheritFrom", an earlier record of the kind's map), reads
// its own keys over that, and is stored in the map under its name, replacing (and retiring) the
// record the map held under that name. A file that cannot be opened or parsed sets
// ScriptManager::HasCrashed; a file of the wrong shape sets the option InvalidData; either way the
// load goes on with the next file.
//
// A record type provides a default constructor, CopyFromParent(parent), its fields as `mDef` and a
// static ReadRecord(context, object, record, index, map) that calls
// RecordFileReader<Record>::ReadRecord with its field table and the keys it reads itself; its
// source specialises RecordFileTraits<Record> with its folder, texts and duplicate report (and,
// where its kind differs from the pattern, the optional members listed there). Files are read by
// one thread at a time (the loading thread, or a hot reload): the current organization and the
// field readers' current file and line are plain statics.
#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/GameDataMap.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Helpers/StringHash.h"
#include "Code/Platform/PlatformFile.h"
#include "Platform/Os/Memory.h"

#include "ThirdParty/ConfigData.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

// The whole file `path` of the resource folder `directory` after any byte-order mark, NUL-terminated;
// false when it does not open (after the retries of PlatformFile::OpenWithRetry).
bool ReadDataFile(uint32_t directory, std::string_view path, std::vector<char>& text);
// Logs at error level and reports "Invalid property found".
void ReportInvalidProperty();
// Logs at error level and reports "Unknown param found in <label> called <key>": a key that an
// entry of a record's list does not know.
void ReportUnknownParam(const char* label, const char* key);
// The text of a STRING value; null for an absent or null value, and null after the report
// "[JsonReader][TypeError] Expected String. %s::%d" for any other kind.
const char* TakeTextValue(const VBF_ReadContext& context, int32_t location);

// "[JsonReader][TypeError] Expected Object. %s::%d" for a value that is neither an object nor null.
void ReportNotAnObject(const VBF_ReadContext& context, int32_t location);

// Calls `readEntry(key, value)` for each keyed entry of the object at `location`, in file order,
// after setting the current line to the entry's line. Null stands for an empty object; any other
// value that is no object is reported ("Expected Object") and read as one.
template <typename ReadEntry>
void ForEachRecordEntry(const VBF_ReadContext& context, int32_t location, ReadEntry&& readEntry);
// The object's first entry's line (0 when it has none): where a record is said to be defined.
int32_t FirstEntryLine(const VBF_ReadContext& context, int32_t object);

// A block read only from its table: each key found (by `match`) is read with its row's reader;
// `onUnknown(key)` hears every other key.
template <typename OnUnknown>
void ReadBlockFields(const FieldTable& table, KeyMatch match, const VBF_ReadContext& context, int32_t location,
                     void* block, OnUnknown&& onUnknown)
{
    ForEachRecordEntry(context, location,
                       [&](const char* key, int32_t value)
                       {
                           if (!ReadTableField(table, match, context, key, value, block))
                               onUnknown(key);
                       });
}

// The folder and texts of a top-level record kind.
struct RecordFileLabels
{
    uint32_t mDirectory;             // the kind's resource folder
    const char* mTopKey;             // "Units"
    const char* mLabel;              // "UnitData": stream, attribute and duplicate reports
    const char* mFileLabel;          // the label of the two file-structure reports
    const char* mSyntaxErrorPrefix;  // "[SyntaxError][UnitData]  " (the blanks differ by kind)
    // The expression of the duplicate-name report: "unitDataMap.count( unitData->mName ) == 0".
    const char* mDuplicateExpression;
    // Whether each record's file and line go to GameDataManager::SetSourceLocation.
    bool mRecordsSourceLocation;
};

// Specialised by each top-level record in its source:
//     static constexpr RecordFileLabels kLabels;
//     static std::string StreamErrorName(std::string_view path);  // names the file in that report
// and, only where the kind differs from the pattern:
//     static constexpr KeyMatch kKeyMatch;  // Text: every key, the base keys too, is confirmed by
//                                           // its text after its hash (the default is Hash)
//     static constexpr bool kObjectsOnly;   // an array element that is no object gives no record
//     static Record* NewRecord();           // the record's own allocation (default: TaggedNew)
//     static void ReportMissingParent(const VBF_ReadContext& context, int32_t object, HashGuid parent);
template <typename Record>
struct RecordFileTraits;

// The optional members of RecordFileTraits, with their defaults.
template <typename Traits>
constexpr KeyMatch RecordKeyMatch()
{
    if constexpr (requires { Traits::kKeyMatch; })
        return Traits::kKeyMatch;
    else
        return KeyMatch::Hash;
}

template <typename Traits>
constexpr bool RecordObjectsOnly()
{
    if constexpr (requires { Traits::kObjectsOnly; })
        return Traits::kObjectsOnly;
    else
        return false;
}

// The parts of the file pattern that do not depend on the record's type.
namespace RecordFile
{
// Reads and parses the file `path` of the kind's folder; null after the report (and
// ScriptManager::HasCrashed) when it cannot be opened or does not parse. Makes it the field
// readers' current file.
std::unique_ptr<JsonGameDataReader> Load(const RecordFileLabels& labels, std::string_view path,
                                         std::string (*streamErrorName)(std::string_view path));
// The array of records under the top key, or 0 after the report (and InvalidData) when the root's
// first key is not the top key or its value is no array. Keys after the first are never read.
int32_t FindRecordArray(const RecordFileLabels& labels, const VBF_ReadContext& context, int32_t root);
// The name of the parent the object gives, or 0: an absent, null or empty "InheritFrom" names
// none (the empty id is no record's name), and a value that is no text is reported and names none.
HashGuid ParentName(const VBF_ReadContext& context, int32_t object);
// "%s: %s trying to inherit from %s which does not exist" with the file's organization, the
// object's "Name" text ("" without one) and the parent's name; logged and reported.
void ReportMissingParent(HashGuid organization, const VBF_ReadContext& context, int32_t object, HashGuid parent);
// "Duplicate <label> Name: <name> <current file>:<current line>", logged and reported.
void ReportDuplicate(const RecordFileLabels& labels, HashGuid name);
// "Unknown <label> attribute: <key> in <record name>".
void ReportUnknownAttribute(const char* label, const char* key, HashGuid recordName);
}  // namespace RecordFile

template <typename Record>
class RecordFileReader
{
public:
    using Traits = RecordFileTraits<Record>;
    using Map = GameDataMap<Record>;

    // Reads the data file `path` (relative to the kind's folder) into `map`.
    static void ReadFile(Map& map, std::string_view path);
    // The same for a kind whose files lie in more than one folder: `path` of the folder `directory`.
    static void ReadFile(Map& map, uint32_t directory, std::string_view path);
    // The file level: checks the top key, then reads every element of its array into a new record
    // (Record::ReadRecord) and stores it in `map` under its name.
    static void ReadRoot(const VBF_ReadContext& context, int32_t root, Map& map);
    // One record object: the current organization, the parent, then every entry. "Name",
    // "Organization" and "InheritFrom" are read here; any other key goes first to
    // `readKey(key, value)`, which reads the keys the kind handles itself and answers false for the
    // rest, then to the kind's `table` (matched by hash alone, read into record.mDef). A key that
    // neither takes is reported ("Unknown <label> attribute"). Ends by telling the registry where
    // the record was defined, where the kind records that. Keys are matched as the kind's traits
    // say (RecordKeyMatch).
    template <typename ReadKey>
    static void ReadRecord(const VBF_ReadContext& context, int32_t object, Record& record, Map& map,
                           const FieldTable& table, ReadKey&& readKey);

    // The interned normalised path of the file being read, 0 between files.
    static inline HashGuid sCurrentOrganization;

private:
    static constexpr KeyMatch kKeyMatch = RecordKeyMatch<Traits>();

    static Record* NewRecord();
    // The hash of `key` is that of the base key `text`: with text matching the text must agree too.
    static bool IsBaseKey(const char* key, const char* text);
    static void Store(Map& map, Record* record);
};

// The keys that RecordFileReader reads itself: a record's table must leave them free.
#define VEL_RECORD_BASE_KEYS "Name", "Organization", "InheritFrom"

template <typename ReadEntry>
void ForEachRecordEntry(const VBF_ReadContext& context, int32_t location, ReadEntry&& readEntry)
{
    if (ConfigData::Type(context.pData, location) != ConfigDataType::Object)
    {
        ReportNotAnObject(context, location);
        return;
    }
    int count = ConfigData::ObjectSize(context.pData, location);
    for (int i = 0; i < count; ++i)
    {
        VBF_SetCurrentLine(ConfigData::ObjectLine(context.pData, location, i));
        const char* key = ConfigData::ObjectKey(context.pData, location, i);
        if (key == nullptr)
        {
            ReportInvalidProperty();
            continue;
        }
        readEntry(key, ConfigData::ObjectValue(context.pData, location, i));
    }
}

template <typename Record>
void RecordFileReader<Record>::ReadFile(Map& map, std::string_view path)
{
    ReadFile(map, Traits::kLabels.mDirectory, path);
}

template <typename Record>
void RecordFileReader<Record>::ReadFile(Map& map, uint32_t directory, std::string_view path)
{
    RecordFileLabels labels = Traits::kLabels;
    labels.mDirectory = directory;
    std::unique_ptr<JsonGameDataReader> reader = RecordFile::Load(labels, path, &Traits::StreamErrorName);
    if (!reader)
        return;
    sCurrentOrganization = HashGuid::InternString(PlatformFile::NormalizePath(path));
    ReadRoot(VBF_ReadContext{reader->mData}, reader->GetRoot(), map);
    sCurrentOrganization = HashGuid();
}

template <typename Record>
void RecordFileReader<Record>::ReadRoot(const VBF_ReadContext& context, int32_t root, Map& map)
{
    int32_t records = RecordFile::FindRecordArray(Traits::kLabels, context, root);
    int count = records != 0 ? ConfigData::ArraySize(context.pData, records) : 0;
    for (int i = 0; i < count; ++i)
    {
        int32_t object = ConfigData::ArrayItem(context.pData, records, i);
        if (RecordObjectsOnly<Traits>() && ConfigData::Type(context.pData, object) != ConfigDataType::Object)
        {
            ReportNotAnObject(context, object);
            continue;
        }
        Record* record = NewRecord();
        if (record == nullptr)
            continue;
        Record::ReadRecord(context, object, *record, i, map);
        Store(map, record);
    }
}

template <typename Record>
Record* RecordFileReader<Record>::NewRecord()
{
    if constexpr (requires { Traits::NewRecord(); })
        return Traits::NewRecord();
    else
        return TaggedNew<Record>(__FILE__, __LINE__, "vel::VBF_Deserialize");
}

template <typename Record>
bool RecordFileReader<Record>::IsBaseKey(const char* key, const char* text)
{
    return kKeyMatch == KeyMatch::Hash || strcmp(key, text) == 0;
}

template <typename Record>
template <typename ReadKey>
void RecordFileReader<Record>::ReadRecord(const VBF_ReadContext& context, int32_t object, Record& record, Map& map,
                                          const FieldTable& table, ReadKey&& readKey)
{
    record.mOrganization = sCurrentOrganization;
    // The parent comes first wherever "InheritFrom" stands, so that every key refines the copy.
    HashGuid parentName = RecordFile::ParentName(context, object);
    if (!parentName.empty())
    {
        auto parent = map.find(parentName);
        if (parent != map.end())
        {
            record.mInheritFrom = parentName;
            record.CopyFromParent(*parent->second);
        }
        else if constexpr (requires { Traits::ReportMissingParent(context, object, parentName); })
        {
            Traits::ReportMissingParent(context, object, parentName);
        }
        else
        {
            RecordFile::ReportMissingParent(sCurrentOrganization, context, object, parentName);
        }
    }
    int32_t firstLine = FirstEntryLine(context, object);
    ForEachRecordEntry(context, object,
                       [&](const char* key, int32_t value)
                       {
                           switch (HashStringFnv1a(key))
                           {
                           case HashStringFnv1a("Name"):
                               if (!IsBaseKey(key, "Name"))
                                   break;
                               VBF_DeserializeHashGuidOrNull(context, value, record.mName);
                               if (map.count(record.mName) != 0)
                                   RecordFile::ReportDuplicate(Traits::kLabels, record.mName);
                               return;
                           case HashStringFnv1a("Organization"):
                               if (!IsBaseKey(key, "Organization"))
                                   break;
                               VBF_Deserialize(context, value, record.mOrganization);
                               return;
                           case HashStringFnv1a("InheritFrom"):
                               if (!IsBaseKey(key, "InheritFrom"))
                                   break;
                               return;
                           default:
                               break;
                           }
                           if (!readKey(key, value) &&
                               !ReadTableField(table, kKeyMatch, context, key, value, &record.mDef))
                               RecordFile::ReportUnknownAttribute(Traits::kLabels.mLabel, key, record.mName);
                       });
    if (Traits::kLabels.mRecordsSourceLocation)
        GameDataManager::SetSourceLocation(record, VBF_GetCurrentFile().c_str(), firstLine);
}

template <typename Record>
void RecordFileReader<Record>::Store(Map& map, Record* record)
{
    auto [entry, added] = map.try_emplace(record->mName, record);
    if (!added)
    {
        GameDataManager::RetireData(entry->second);
        entry->second = record;
    }
}

}  // namespace vel
