/*
 * Reads a JSON data file into memory, parses it, and locates the array of records under its first
 * top-level key. RecordFile::Load gets the bytes from ReadDataFile, hands them to the parser and
 * then registers the path as the current file. FindRecordArray and the reporting helpers put that
 * current file in their messages, so Load has to succeed first. The current line is shared in the
 * same way: ParentName sets it, while TakeTextValue and ReportDuplicate print whatever was set
 * last.
 */
#include "Code/DataStructures/RecordReading.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstring>
#include <vector>

namespace vel
{
namespace
{
// The text of the object's "Name" entry, or "" when it has none that is text.
const char* NameEntryText(const VBF_ReadContext& context, int32_t object)
{
    // The lookup result is not tested by itself; a missing entry ends up as "" because its type is
    // not String.
    int32_t name = ConfigData::ObjectLookup(context.pData, object, "Name");
    return ConfigData::Type(context.pData, name) == ConfigDataType::String ? ConfigData::ToString(context.pData, name)
                                                                          : "";
}
}  // namespace

// Returns false only when the file can't be opened. An empty file still succeeds and yields a
// single terminator, so emptiness is left for the parser to judge.
bool ReadDataFile(uint32_t directory, std::string_view path, std::vector<char>& text)
{
    FileStream stream;
    if (!PlatformFile::OpenWithRetry(directory, path, PlatformFile::kModeReadBinary, stream))
        return false;
    int64_t size = stream.GetSize();
    // One extra byte is kept for the terminator: a 10-byte file gives 11 chars and a read of at
    // most 10, so the index written below stays in range. A zero or negative size gives one char
    // and a read of 0.
    text.assign(static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
    size_t read = stream.Read(text.data(), text.size() - 1);
    // After a short read the text ends where the data ended, though the vector keeps its full
    // length.
    text[read] = '\0';
    stream.Close();
    return true;
}

void ReportInvalidProperty()
{
    VEL_LOG(kLogError, "Invalid property found");
    VEL_ASSERT_FAIL_MSG("Invalid property found");
}

void ReportUnknownParam(const char* label, const char* key)
{
    VEL_LOG(kLogError, "Unknown param found in %s called %s", label, key);
    VEL_ASSERT_FAIL_MSG("Unknown param found in %s called %s", label, key);
}

// Null is accepted silently as "no text", while other non-string types assert. Both give nullptr,
// so callers must test the result and can't tell the two apart.
const char* TakeTextValue(const VBF_ReadContext& context, int32_t location)
{
    switch (ConfigData::Type(context.pData, location))
    {
    case ConfigDataType::String:
        return ConfigData::ToString(context.pData, location);
    case ConfigDataType::Null:
        return nullptr;
    default:
        VEL_ASSERT_FAIL_MSG("[JsonReader][TypeError] Expected String. %s::%d", VBF_GetCurrentFile().c_str(),
                            VBF_GetCurrentLine());
        return nullptr;
    }
}

// Null passes as quietly as Object does. Nothing is returned, so a caller that needs to stop must
// check the type itself.
void ReportNotAnObject(const VBF_ReadContext& context, int32_t location)
{
    ConfigDataType type = ConfigData::Type(context.pData, location);
    if (type != ConfigDataType::Object && type != ConfigDataType::Null)
        VEL_ASSERT_FAIL_MSG("[JsonReader][TypeError] Expected Object. %s::%d", VBF_GetCurrentFile().c_str(),
                            VBF_GetCurrentLine());
}

// An empty object gives 0, since it has no entry to take a line from.
int32_t FirstEntryLine(const VBF_ReadContext& context, int32_t object)
{
    return ConfigData::ObjectSize(context.pData, object) > 0 ? ConfigData::ObjectLine(context.pData, object, 0) : 0;
}

std::unique_ptr<JsonGameDataReader> RecordFile::Load(const RecordFileLabels& labels, std::string_view path,
                                                     std::string (*streamErrorName)(std::string_view path))
{
    std::vector<char> text;
    if (!ReadDataFile(labels.mDirectory, path, text))
    {
        VEL_ASSERT_FAIL_MSG("%s %s Create Stream Had Errors.", labels.mLabel, streamErrorName(path).c_str());
        ScriptManager::HasCrashed = true;
        return nullptr;
    }
    // No length is passed, so the terminator added by ReadDataFile marks the end of the text.
    auto reader = std::make_unique<JsonGameDataReader>(text.data());
    if (reader->HasError() || reader->mData == nullptr)
    {
        std::string fullPath =
            GetFullPath(PlatformFile::CombinePath(FileSystem::GetResourceDirectory(labels.mDirectory), path));
        VEL_ASSERT_FAIL_MSG("%sGame is NOT playable, Syntax error in %s:%s", labels.mSyntaxErrorPrefix,
                            fullPath.c_str(), reader->mError);
        ScriptManager::HasCrashed = true;
        return nullptr;
    }
    // Reached only after a clean parse; when loading fails, the previously registered file stays
    // current.
    VBF_SetCurrentFile(labels.mDirectory, std::string(path).c_str());
    return reader;
}

// Looks at entry 0 of the root and ignores later keys. On failure it sets
// ConfigOptions::InvalidData and returns 0.
int32_t RecordFile::FindRecordArray(const RecordFileLabels& labels, const VBF_ReadContext& context, int32_t root)
{
    const char* firstKey = ConfigData::ObjectKey(context.pData, root, 0);
    std::string file = VBF_GetCurrentFile();
    // A null key skips the name check, leaving the array check below to decide.
    if (firstKey != nullptr && strcmp(firstKey, labels.mTopKey) != 0)
    {
        int32_t line = ConfigData::ObjectLine(context.pData, root, 0);
        VEL_LOG(kLogError, "[SyntaxError][%s] should start with \"%s\" key %s:%d", labels.mFileLabel, labels.mTopKey,
                file.c_str(), line);
        VEL_ASSERT_FAIL_MSG("[SyntaxError][%s] should start with \"%s\" key %s:%d", labels.mFileLabel,
                            labels.mTopKey, file.c_str(), line);
        ConfigOptions::InvalidData = true;
        return 0;
    }
    int32_t records = ConfigData::ObjectValue(context.pData, root, 0);
    if (ConfigData::Type(context.pData, records) != ConfigDataType::Array)
    {
        // The value's own first entry when it is an object, else the top key's line.
        int32_t line = ConfigData::ObjectSize(context.pData, records) > 0 ? FirstEntryLine(context, records)
                                                                        : FirstEntryLine(context, root);
        VEL_LOG(kLogError, "[SyntaxError][%s] expected [ in %s:%d", labels.mFileLabel, file.c_str(), line);
        VEL_ASSERT_FAIL_MSG("[SyntaxError][%s] expected [ in %s:%d", labels.mFileLabel, file.c_str(), line);
        ConfigOptions::InvalidData = true;
        return 0;
    }
    return records;
}

// The first "InheritFrom" entry decides, and the match is case-sensitive. An absent entry and a
// value that isn't text both give a default HashGuid.
HashGuid RecordFile::ParentName(const VBF_ReadContext& context, int32_t object)
{
    int count = ConfigData::ObjectSize(context.pData, object);
    for (int i = 0; i < count; ++i)
    {
        const char* key = ConfigData::ObjectKey(context.pData, object, i);
        if (key == nullptr || strcmp(key, "InheritFrom") != 0)
            continue;
        // Must come before TakeTextValue, whose type error prints the current line.
        VBF_SetCurrentLine(ConfigData::ObjectLine(context.pData, object, i));
        const char* parent = TakeTextValue(context, ConfigData::ObjectValue(context.pData, object, i));
        return parent ? HashGuid::Intern(parent) : HashGuid();
    }
    return HashGuid();
}

void RecordFile::ReportMissingParent(HashGuid organization, const VBF_ReadContext& context, int32_t object,
                                     HashGuid parent)
{
    const char* name = NameEntryText(context, object);
    VEL_LOG(kLogError, "%s: %s trying to inherit from %s which does not exist", organization.c_str(), name,
            parent.c_str());
    VEL_ASSERT_FAIL_MSG("%s: %s trying to inherit from %s which does not exist", organization.c_str(), name,
                        parent.c_str());
}

// Prints the current line as it stands, so the caller must have set it to the duplicate record's
// position beforehand.
void RecordFile::ReportDuplicate(const RecordFileLabels& labels, HashGuid name)
{
    std::string file = VBF_GetCurrentFile();
    VEL_LOG(kLogError, "Duplicate %s Name: %s %s:%d", labels.mLabel, name.c_str(), file.c_str(), VBF_GetCurrentLine());
    VEL_REPORT(labels.mDuplicateExpression, nullptr, "Duplicate %s Name: %s %s:%d", labels.mLabel, name.c_str(),
               file.c_str(), VBF_GetCurrentLine());
}

void RecordFile::ReportUnknownAttribute(const char* label, const char* key, HashGuid recordName)
{
    VEL_ASSERT_FAIL_MSG("Unknown %s attribute: %s in %s", label, key, recordName.c_str());
}

}  // namespace vel
