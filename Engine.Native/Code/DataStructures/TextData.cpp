/*
 * Reads the text files of one language into a map of records, token by token and without building
 * a document tree. TextData::Read checks the file's head and loops over the "Texts" array;
 * ReadText turns each object into a record, starting from a parent's fields where one is named.
 * The texts themselves go into one fixed static buffer that all records share, and records hold
 * plain pointers into it. ResetStringsBuffer starts that buffer over, so it must not run while
 * records whose texts are still needed exist. The buffer, its fill count and the Id scratch are
 * unguarded statics, so reading belongs to one thread at a time.
 */
#include "Code/DataStructures/TextData.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/AsciiCase.h"
#include "Code/Helpers/StringHash.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include "ThirdParty/SjsonTokenizer.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Holds the stored texts back to back, each with its NUL. It never moves or grows, which is what
// keeps the pointers in the records valid as more texts are added.
char sStringsBuffer[TextData::kStringsBufferSize];
// Bytes taken so far, which is also the offset where the next text starts.
uint64_t sStringsBufferUsed = 0;
// The Id of the record being read, handed back by ReadText.
char sIdScratch[TextData::kMaxIdLength + 1];

// The message names of the token kinds, by SjsonTokenType.
constexpr const char* kTokenNames[] = {"Unknown",         "ArrayStart ([)", "ArrayEnd (])",
                                       "ObjectStart ({)", "ObjectEnd (})",  "Equal (=)",
                                       "String",          "VerbatimString", "EndOfStream"};

const char* TokenName(SjsonTokenType type)
{
    // A type beyond the table's end is named "Unknown" instead of reading past the array.
    auto index = static_cast<size_t>(type);
    return index < std::size(kTokenNames) ? kTokenNames[index] : kTokenNames[0];
}

std::string TokenText(const SjsonToken& token)
{
    // A token carries a length, so the copy supplies the terminator that "%s" and strtoll need. A
    // NUL inside the token ends the text early.
    return std::string(token.Text, strnlen(token.Text, token.Length));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

void ReportBufferFull()
{
    VEL_LOG(kLogError, "TextData: sStringsBuffer out of space. Increase kStringsBufferSize (%llu)",
            static_cast<unsigned long long>(TextData::kStringsBufferSize));
    VEL_ASSERT_FAIL_MSG("TextData: sStringsBuffer out of space. Increase kStringsBufferSize (%llu)",
                        static_cast<unsigned long long>(TextData::kStringsBufferSize));
}

// The expectation steps of the reader: each takes one token and reports when it is not the one
// expected; the line they name is the reader's.
bool ExpectToken(SjsonTokenizer& reader, SjsonTokenType type, const char* fileName)
{
    // The token is consumed even when it is the wrong one, so a caller cannot try another
    // expectation on it and has to give up.
    if (reader.Next().Type == type)
        return true;
    VEL_ASSERT_FAIL_MSG("[SyntaxError][TextData]: expected %s in %s at line %d", TokenName(type), fileName, reader.mLine);
    return false;
}

bool ExpectString(SjsonTokenizer& reader, const char* fileName, SjsonToken& token)
{
    token = reader.Next();
    // A triple-quoted string does not pass here: keys, Ids and parent names must be plain strings.
    if (token.Type == SjsonTokenType::String)
        return true;
    VEL_ASSERT_FAIL_MSG("[SyntaxError][TextData]: expected String in %s at line %d", fileName, reader.mLine);
    return false;
}

bool ExpectStringOrVerbatim(SjsonTokenizer& reader, const char* fileName, SjsonToken& token)
{
    token = reader.Next();
    if (token.Type == SjsonTokenType::String || token.Type == SjsonTokenType::TripleQuotedString)
        return true;
    VEL_ASSERT_FAIL_MSG("[SyntaxError][TextData]: expected String or VerbatimString in %s at line %d", fileName,
                        reader.mLine);
    return false;
}

bool ExpectStringMaxLength(SjsonTokenizer& reader, const char* fileName, size_t maxLength, SjsonToken& token)
{
    if (!ExpectString(reader, fileName, token))
        return false;
    // A length equal to the maximum passes; the extra byte of sIdScratch leaves room for the NUL
    // of such an Id.
    if (token.Length <= maxLength)
        return true;
    VEL_ASSERT_FAIL_MSG("[SyntaxError][TextData]: exceeded max String size (%llu > %llu) in %s at line %d",
                        static_cast<unsigned long long>(token.Length), static_cast<unsigned long long>(maxLength),
                        fileName, reader.mLine);
    return false;
}

bool ExpectKey(SjsonTokenizer& reader, const char* fileName, const char* key)
{
    SjsonToken token;
    if (!ExpectString(reader, fileName, token))
        return false;
    if (token.Equals(key))
        return true;
    VEL_ASSERT_FAIL_MSG("[SyntaxError][TextData]: expected String with value '%s', got '%s' in %s at line %d", key,
                        TokenText(token).c_str(), fileName, reader.mLine);
    return false;
}

// The file's "lang" serves `language` when the two agree, letter case ignored, over the length of
// the file's text: a file may name just the start of a language code.
bool ServesLanguage(const SjsonToken& lang, const char* language)
{
    // With "en" in the file and "en-US" asked for, two letters are compared and the file serves;
    // the other way round, the third character meets the NUL of "en" and fails. An empty "lang"
    // compares nothing and serves every language.
    for (uint32_t i = 0; i < lang.Length; ++i)
    {
        if (AsciiToLower(lang.Text[i]) != AsciiToLower(language[i]))
            return false;
        // Reached only when both texts hold a NUL here, so `language` is never read past its end.
        if (language[i] == '\0')
            break;
    }
    return true;
}

// The part of the file name after its first backslash and before its first dot after that.
std::string TextOrganization(const char* fileName)
{
    // "en\HelpText.en.sjson" gives "HelpText". Only the first backslash counts, so "a\b\c.sjson"
    // gives "b\c"; a name without a dot is kept to its end.
    std::string name = fileName;
    size_t slash = name.find('\\');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    return name.substr(0, name.find('.'));
}

// Copies the text pointers, not the characters: child and parent share the same bytes of
// sStringsBuffer, so deleting the parent's record later leaves the child's texts intact. Name and
// organization are left out because Read sets them for each record.
void CopyTextFields(const TextData& source, TextData& destination)
{
    destination.OverwriteLocalization = source.OverwriteLocalization;
    destination.DisplayName = source.DisplayName;
    destination.Description = source.Description;
    destination.DisplayNameMaxLength = source.DisplayNameMaxLength;
    destination.DescriptionMaxLength = source.DescriptionMaxLength;
}

// A "DisplayName" or "Description" value; "null" as a plain string gives none.
const char* StoredText(const SjsonToken& value)
{
    // Tested first, so a triple-quoted "null" stays a text of four letters.
    if (value.Type == SjsonTokenType::TripleQuotedString)
        return TextData::AddVerbatimString(value.Text, value.Length);
    // The null replaces a text copied from the parent, which lets a child drop an inherited text.
    // A full buffer gives null as well.
    if (value.Equals("null"))
        return nullptr;
    return TextData::AddString(value.Text, value.Length);
}

int64_t LeadingInteger(const SjsonToken& value)
{
    // Reads as far as the digits go: "40px" gives 40, and a text that starts with no number gives
    // 0 without a report.
    return strtoll(TokenText(value).c_str(), nullptr, 10);
}

// Applies one key to the record. The caller has already taken the value from the reader, so an
// unknown key is skipped simply by doing nothing, and the reports here do not stop the file.
void ReadProperty(SjsonTokenizer& reader, const SjsonToken& key, const SjsonToken& value, TextData& record,
                  const char* fileName)
{
    switch (HashStringFnv1a(key.Text, key.Length))
    {
    case HashStringFnv1a("DisplayName"):
        record.DisplayName = StoredText(value);
        break;
    case HashStringFnv1a("Description"):
        record.Description = StoredText(value);
        break;
    case HashStringFnv1a("OverwriteLocalization"):
        // Any other spelling, "True" included, is reported and leaves the default or inherited
        // value in place.
        if (value.Equals("true") || value.Equals("false"))
            record.OverwriteLocalization = value.Equals("true");
        else
            VEL_ASSERT_FAIL_MSG("[SyntaxError][TextData]: Illegal value '%s' for OverwriteLocalization, must be "
                                "'true' or 'false' in %s at line %d",
                                TokenText(value).c_str(), fileName, reader.mLine);
        break;
    case HashStringFnv1a("DisplayNameMaxLength"):
        record.DisplayNameMaxLength = LeadingInteger(value);
        break;
    case HashStringFnv1a("DescriptionMaxLength"):
        record.DescriptionMaxLength = LeadingInteger(value);
        break;
    case HashStringFnv1a("Id"):
        VEL_ASSERT_FAIL_MSG("[SyntaxError][TextData]: Id must be the first property specified in %s at %d", fileName,
                            reader.mLine);
        break;
    // Too late to honour: copying a parent now would overwrite the keys already read. The key is
    // reported and its value dropped.
    case HashStringFnv1a("InheritFrom"):
        VEL_ASSERT_FAIL_MSG("[SyntaxError][TextData]: InheritFrom must be the first property specified after Id in "
                            "%s at %d",
                            fileName, reader.mLine);
        break;
    default:
        break;
    }
}

// Starts the record from its parent's fields: the parent read earlier into `map`, else the
// registry's text of that Id (which reports a missing one).
bool ReadInheritance(SjsonTokenizer& reader, TextDataMap& map, const char* fileName, TextData& record)
{
    SjsonToken parent;
    if (!ExpectToken(reader, SjsonTokenType::Assign, fileName) ||
        !ExpectStringMaxLength(reader, fileName, TextData::kMaxIdLength, parent))
        return false;
    // The parent's Id gets a string of its own, since sIdScratch already holds the Id of the
    // record being read.
    std::string parentId = TokenText(parent);
    // Only records stored so far are found, so within a file a parent has to stand above its
    // children to be taken from the map.
    auto found = map.find(parentId);
    if (found != map.end())
        CopyTextFields(*found->second, record);
    else
        GameDataManager::CopyInheritedTextData(record, parentId.c_str());
    return true;
}

void DeleteText(TextData* record)
{
    // Counterpart of the TaggedNew in ReadText; a record dropped during reading goes back through
    // the same tagged allocator.
    TaggedDelete(record, __FILE__, __LINE__, "vel::TextData::Read");
}
}  // namespace

// Reads one object whose opening brace the caller has already taken, through to its closing brace.
// The order is fixed: Id, then an optional InheritFrom, then the other keys. On failure it returns
// an empty result, and a record already allocated is deleted first. The returned Id points into
// sIdScratch and lasts only until the next call.
TextRecordRead ReadText(SjsonTokenizer& reader, TextDataMap& map, const char* fileName)
{
    SjsonToken id;
    if (!ExpectKey(reader, fileName, "Id") || !ExpectToken(reader, SjsonTokenType::Assign, fileName) ||
        !ExpectStringMaxLength(reader, fileName, TextData::kMaxIdLength, id))
        return {};
    size_t idLength = strnlen(id.Text, id.Length);
    memcpy(sIdScratch, id.Text, idLength);
    sIdScratch[idLength] = '\0';

    TextData* record = TaggedNew<TextData>(__FILE__, __LINE__, "vel::ReadText");
    if (record == nullptr)
        return {};
    SjsonToken key = reader.Next();
    VEL_ASSERT(key.Type == SjsonTokenType::String);
    // Inheritance is settled before any other key, so that the record's own keys then overwrite
    // the copied fields one by one.
    if (key.Equals("InheritFrom"))
    {
        if (!ReadInheritance(reader, map, fileName, *record))
        {
            DeleteText(record);
            return {};
        }
        key = reader.Next();
    }
    // Each turn takes key, equal sign and value, then the token after them; the first token that
    // is no plain string ends the record.
    while (key.Type == SjsonTokenType::String)
    {
        SjsonToken value;
        if (!ExpectToken(reader, SjsonTokenType::Assign, fileName) || !ExpectStringOrVerbatim(reader, fileName, value))
        {
            DeleteText(record);
            return {};
        }
        ReadProperty(reader, key, value, *record, fileName);
        key = reader.Next();
    }
    VEL_ASSERT(key.Type == SjsonTokenType::ObjectEnd);
    return {sIdScratch, record};
}

// Returns true for a file read to its end and also for one of another language, which is skipped.
// A false return does not empty the map: records stored before the failure stay there.
bool TextData::Read(TextDataMap& map, const char* fileName, const char* language)
{
    std::vector<char> text;
    if (!ReadDataFile(kResourceText, fileName, text))
    {
        VEL_ASSERT_FAIL_MSG("TextData %s Create Stream Had Errors.", fileName);
        ScriptManager::HasCrashed = true;
        return false;
    }
    VBF_SetCurrentFile(kResourceText, fileName);
    HashGuid organization = HashGuid::InternString(TextOrganization(fileName));

    // The size leaves out the NUL that ReadDataFile puts after the text.
    SjsonTokenizer reader{text.data(), text.size() - 1, text.data(), 1};
    if (!ExpectToken(reader, SjsonTokenType::ObjectStart, fileName) || !ExpectKey(reader, fileName, "lang") ||
        !ExpectToken(reader, SjsonTokenType::Assign, fileName))
        return false;
    // A file for another language is no error, so it leaves before "Texts" is looked at, without a
    // report and without using the buffer.
    if (!ServesLanguage(reader.Next(), language))
        return true;
    if (!ExpectKey(reader, fileName, "Texts") || !ExpectToken(reader, SjsonTokenType::Assign, fileName) ||
        !ExpectToken(reader, SjsonTokenType::ArrayStart, fileName))
        return false;

    std::string fullPath =
        GetFullPath(PlatformFile::CombinePath(FileSystem::GetResourceDirectory(kResourceText), fileName));
    SjsonToken token = reader.Next();
    while (token.Type == SjsonTokenType::ObjectStart)
    {
        // Marks the line where the record opens. The duplicate report below uses it, because by
        // then the reader's own line has moved on to the record's end.
        VBF_SetCurrentLine(reader.mLine);
        TextRecordRead read = ReadText(reader, map, fileName);
        if (read.mRecord == nullptr)
        {
            VEL_ASSERT_FAIL_MSG("[SyntaxError][TextData]  Game is NOT playable, Syntax error in %s", fullPath.c_str());
            ScriptManager::HasCrashed = true;
            return false;
        }
        auto found = map.find(read.mId);
        // The later record wins. The old one is deleted and its entry erased first, since emplace
        // would keep an existing entry and the new record would be lost. The old texts keep their
        // room in the buffer until it is reset.
        if (found != map.end())
        {
            VEL_REPORT("false", "TextData", "Found Duplicate text Id: %s in %s:%d", read.mId, fullPath.c_str(),
                       VBF_GetCurrentLine());
            DeleteText(found->second);
            map.erase(found);
        }
        read.mRecord->mName = HashGuid::InternString(read.mId);
        read.mRecord->mOrganization = organization;
        map.emplace(read.mId, read.mRecord);
        token = reader.Next();
    }
    // The array's end must be followed by the root's closing brace; whatever stands after that is
    // not read.
    if (token.Type == SjsonTokenType::ArrayEnd)
        return ExpectToken(reader, SjsonTokenType::ObjectEnd, fileName);
    VEL_ASSERT_FAIL_MSG("[SyntaxError][TextData]: expected %s in %s at line %d", TokenName(SjsonTokenType::ArrayEnd),
                        fileName, reader.mLine);
    return false;
}

const char* TextData::AddString(const char* text, size_t length)
{
    // The added 1 is the NUL: with 10 bytes used, a text of 5 is copied to offset 10 and leaves 16
    // used. A text that does not fit takes no room, so a shorter one may still be stored later.
    if (sStringsBufferUsed + length + 1 > kStringsBufferSize)
    {
        ReportBufferFull();
        return nullptr;
    }
    char* copy = sStringsBuffer + sStringsBufferUsed;
    memcpy(copy, text, length);
    copy[length] = '\0';
    sStringsBufferUsed += length + 1;
    return copy;
}

// Stores a triple-quoted text on one line. It measures the rewritten size, writes the text
// straight into the free part of the buffer, trims both ends there and claims only what is left.
// Null when the buffer cannot hold it.
const char* TextData::AddVerbatimString(const char* text, size_t length)
{
    // Counts what the second loop will write, by the same rules; the two must change together or
    // the room check no longer covers the writing. A line break becomes four characters (blank,
    // backslash, n, blank), carriage returns and tabs vanish, so "a", CR, LF, "b" counts 6.
    size_t rewritten = 0;
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == '\n')
            rewritten += 4;
        else if (text[i] != '\r' && text[i] != '\t')
            ++rewritten;
    }
    // Checks the size before trimming, as the untrimmed text is written first. A text may thus be
    // refused although its trimmed form would have fitted.
    if (sStringsBufferUsed + rewritten + 1 > kStringsBufferSize)
    {
        ReportBufferFull();
        return nullptr;
    }
    char* out = sStringsBuffer + sStringsBufferUsed;
    size_t size = 0;
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == '\n')
        {
            memcpy(out + size, " \\n ", 4);
            size += 4;
        }
        else if (text[i] != '\r' && text[i] != '\t')
        {
            out[size++] = text[i];
        }
    }
    // Blanks and line-break marks at both ends go; the last character left always stays.
    size_t first = 0;
    // Stopping short of the last character keeps the look at out[first + 1] inside the text. A
    // value of a single line break is written as four characters, loses the first three here and
    // is stored as one blank.
    while (size > 0 && first < size - 1)
    {
        if (IsBlank(out[first]))
            first += 1;
        else if (out[first] == '\\' && out[first + 1] == 'n')
            first += 2;
        else
            break;
    }
    size_t last = size;  // one past the last kept character
    // At least two characters remain whenever the body runs, so out[last - 2] never reaches before
    // `first`.
    while (last > first + 1)
    {
        if (IsBlank(out[last - 1]))
            last -= 1;
        else if (out[last - 1] == 'n' && out[last - 2] == '\\')
            last -= 2;
        else
            break;
    }
    size_t kept = last - first;
    // Source and target overlap when leading characters were dropped, which memcpy does not allow.
    memmove(out, out + first, kept);
    out[kept] = '\0';
    // Only the kept characters and their NUL are claimed; the trimmed tail is overwritten by the
    // next text.
    sStringsBufferUsed += kept + 1;
    return out;
}

void TextData::ResetStringsBuffer()
{
    // Nothing is cleared, but the next texts overwrite the old ones, so pointers handed out
    // earlier then show other text.
    sStringsBufferUsed = 0;
}

uint64_t TextData::GetStringsBufferUsed()
{
    return sStringsBufferUsed;
}

PropertyInfo TextData::GetFieldByName(const char* name)
{
    // The address points into this record, so the returned info is usable only as long as the
    // record lives.
    auto field = [](TypeId type, void* address)
    {
        PropertyInfo info;
        info.mType = type;
        info.mAddress = address;
        info.mDataType = GameDataType::Count;
        return info;
    };
    if (name == nullptr)
        return PropertyInfo();
    if (strcmp(name, "OverwriteLocalization") == 0)
        return field(TypeId::Bool, &OverwriteLocalization);
    if (strcmp(name, "DisplayName") == 0)
        return field(TypeId::CString, &DisplayName);
    if (strcmp(name, "Description") == 0)
        return field(TypeId::CString, &Description);
    if (strcmp(name, "DisplayNameMaxLength") == 0)
        return field(TypeId::Int64, &DisplayNameMaxLength);
    if (strcmp(name, "DescriptionMaxLength") == 0)
        return field(TypeId::Int64, &DescriptionMaxLength);
    // Names that are not among the five text fields are left to the base class.
    return GameData::GetFieldByName(name);
}

}  // namespace vel
