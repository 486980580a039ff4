// The obstacle record splice: a short record that inherits from a picked one, or a copy of the
// picked record's own text with its name and graphic replaced, written into the data file's text.
#include "Code/Debug/Assert.h"
#include "Code/Debug/DataFileRewrite.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"
#include "ThirdParty/ConfigData.h"
#include "ThirdParty/JsonParser.h"
#include "ThirdParty/SjsonTokenizer.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vel
{

namespace
{

constexpr size_t kLineBufferBytes = 512;

struct TokenSpan
{
    SjsonTokenType Type = SjsonTokenType::None;
    size_t At = 0;      // offset of the token's text in the file
    size_t Length = 0;  // of the text (a quoted string's text leaves out its quotes)
    size_t End = 0;     // offset just after the token, closing quote included
};

// The four tokens of one object of the array: its "{", its Name value, its Graphic value and the
// token that closed it.
struct ObstacleObject
{
    TokenSpan Open;
    TokenSpan Name;
    TokenSpan Graphic;
    TokenSpan Close;
};

TokenSpan SpanOf(const SjsonToken& token, const char* text)
{
    TokenSpan span;
    span.Type = token.Type;
    span.At = static_cast<size_t>(token.Text - text);
    span.Length = token.Type == SjsonTokenType::EndOfText ? 0 : token.Length;
    span.End = span.At + span.Length;
    if (token.Type == SjsonTokenType::String && span.At > 0 && text[span.At - 1] == '"' && text[span.End] == '"')
        ++span.End;
    else if (token.Type == SjsonTokenType::TripleQuotedString)
        span.End += 3;
    return span;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char line[kLineBufferBytes];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    return line;
}

// The character just before the tokenizer's position, as the messages show it.
char LastCharacter(const SjsonTokenizer& reader)
{
    return reader.mPosition > reader.mText ? reader.mPosition[-1] : '\0';
}

// Scans one object whose "{" has just been read; the tokenizer ends after its closing token.
ObstacleObject ScanObstacleObject(SjsonTokenizer& reader, const char* text)
{
    ObstacleObject object;
    int depth = 1;
    bool inThing = false;
    while (depth > 0)
    {
        const SjsonToken token = reader.Next();
        switch (token.Type)
        {
        case SjsonTokenType::ObjectStart:
            ++depth;
            break;
        case SjsonTokenType::ObjectEnd:
            if (depth == 1)
                object.Close = SpanOf(token, text);
            else if (depth == 2)
                inThing = false;
            --depth;
            break;
        case SjsonTokenType::EndOfText:
            object.Close = SpanOf(token, text);
            return object;
        case SjsonTokenType::String:
            if (depth == 1 && token.Equals("Name"))
            {
                if (reader.Next().Type == SjsonTokenType::Assign)
                    object.Name = SpanOf(reader.Next(), text);
            }
            else if (depth == 1 && token.Equals("Thing"))
            {
                inThing = true;
            }
            else if (inThing && token.Equals("Graphic"))
            {
                if (reader.Next().Type == SjsonTokenType::Assign)
                    object.Graphic = SpanOf(reader.Next(), text);
            }
            break;
        default:
            break;
        }
    }
    return object;
}

bool ValueIs(std::string_view text, const TokenSpan& span, std::string_view value)
{
    return span.Type == SjsonTokenType::String && text.substr(span.At, span.Length) == value;
}

}  // namespace

bool IsDataFileText(std::string_view text, bool allowPath)
{
    if (text.empty() || text.find("..") != std::string_view::npos)
        return false;
    for (const char c : text)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain && !(allowPath && (c == '/' || c == '\\')))
            return false;
    }
    return true;
}

bool SpliceObstacleRecord(std::string_view fileText, const NewObstacleArgs& args, std::string_view path,
                          std::string& out, std::string& error)
{
    const std::string owned(fileText);  // the tokenizer stops at a terminating zero
    const char* text = owned.c_str();
    const std::string shownPath(path);
    SjsonTokenizer reader{text, owned.size(), text, 0};
    auto failWith = [&](const char* expected) {
        error = Format("Unable to save changes to %s, expected '%s', encountered: %c", shownPath.c_str(), expected,
                       LastCharacter(reader));
        return false;
    };

    if (reader.Next().Type != SjsonTokenType::ObjectStart)
        return failWith("{");
    if (!reader.Next().Equals("Obstacles"))
    {
        error = Format("Unable to save changes to %s, unexpected end of stream", shownPath.c_str());
        return false;
    }
    if (reader.Next().Type != SjsonTokenType::Assign)
        return failWith("=");
    if (reader.Next().Type != SjsonTokenType::ArrayStart)
        return failWith("[");

    std::string written;
    bool found = false;
    bool pending = false;
    ObstacleObject source;
    const std::string_view sourceName = args.SourceName;
    const std::string_view newName = args.Name;
    for (;;)
    {
        const SjsonToken next = reader.Next();
        const TokenSpan current = SpanOf(next, text);
        if (next.Type == SjsonTokenType::EndOfText)
        {
            if (!found)
            {
                error.clear();
                return false;
            }
            written.append(owned, source.Close.End, std::string::npos);
            out += written;
            return true;
        }
        if (pending)
        {
            pending = false;
            if (!args.IsCopy)
            {
                written.append(owned, 0, source.Close.End);
                written += "\r\n    {\r\n";
                written += Format("      Name = \"%s\"\r\n", args.Name);
                written += Format("      InheritFrom = \"%s\"\r\n", args.SourceName);
                written += "      DisplayInEditor = true\r\n";
                written += "      Thing =\r\n      {\r\n        EditorOutlineDrawBounds = false\r\n";
                written += Format("        Graphic = \"%s\"\r\n", args.Graphic);
                written += "      }\r\n    }\r\n";
            }
            else
            {
                written.append(owned, 0,
                               current.Type == SjsonTokenType::String && current.At > 0 && text[current.At - 1] == '"'
                                   ? current.At - 1
                                   : current.At);
                if (source.Graphic.Type == SjsonTokenType::None || !(source.Name.At < source.Graphic.At))
                {
                    error = "originalObject.Name.At < originalObject.Graphic.At";
                    return false;
                }
                written.append(owned, source.Open.At, source.Name.At - source.Open.At);
                written += newName;
                written.append(owned, source.Name.At + source.Name.Length,
                               source.Graphic.At - (source.Name.At + source.Name.Length));
                written += args.Graphic;
                written.append(owned, source.Graphic.At + source.Graphic.Length,
                               source.Close.End - (source.Graphic.At + source.Graphic.Length));
            }
        }
        if (next.Type == SjsonTokenType::ArrayEnd)
        {
            if (reader.Next().Type != SjsonTokenType::ObjectEnd)
                (void)AssertFailedMessage(__FILE__, __LINE__, "false",
                                          "Unable to save changes to %s, expected '}', encountered: %c",
                                          shownPath.c_str(), LastCharacter(reader));
            continue;
        }
        if (next.Type != SjsonTokenType::ObjectStart)
            return failWith("{");
        ObstacleObject object = ScanObstacleObject(reader, text);
        if (object.Close.Type != SjsonTokenType::ObjectEnd)
            return failWith("}");
        object.Open = current;
        if (ValueIs(owned, object.Name, newName))
        {
            error =
                Format("Unable to save changes to %s, a record named %s already exists", shownPath.c_str(), args.Name);
            return false;
        }
        if (!found && ValueIs(owned, object.Name, sourceName))
        {
            found = true;
            pending = true;
            source = object;
        }
    }
}

std::string ObstacleDataFilePath(const NewObstacleArgs& args)
{
    return FileSystem::ToSystemPath(FileSystem::JoinPath(FileSystem::GetResourceDirectory(kResourceObstacles),
                                                         std::string(args.SourceOrganization) + ".sjson"));
}

bool AddObstacleRecordToFile(const NewObstacleArgs& args)
{
    const std::string path = ObstacleDataFilePath(args);
    auto fail = [&](const std::string& message) {
        if (!message.empty())
            (void)AssertFailedMessage(__FILE__, __LINE__, "false", "%s", message.c_str());
        return false;
    };
    if (!IsDataFileText(args.Name, false) || !IsDataFileText(args.Graphic, true) ||
        !IsDataFileText(args.SourceName, true) || !IsDataFileText(args.SourceOrganization, false))
        return fail(Format("Unable to save changes to %s, the name or graphic holds characters a data file "
                           "cannot keep: %s",
                           path.c_str(), IsDataFileText(args.Name, false) ? args.Graphic : args.Name));
    struct stat info = {};
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0)
        return fail(Format("Unable to save changes to %s, failed to open for edit in Perforce.", path.c_str()));
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return fail(Format("ObstacleData %s Create Read Stream Had Errors.",
                           (std::string(args.SourceOrganization) + ".sjson").c_str()));
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string spliced;
    std::string error;
    if (!SpliceObstacleRecord(bytes.str(), args, path, spliced, error))
        return fail(error);
    ConfigData* tree = ConfigData::Create(VBF_realloc, nullptr, 0, 0);
    char parseError[kJsonErrorBytes] = {};
    const bool parses =
        tree != nullptr && JsonParseWithError(spliced.c_str(), &tree, kSjsonSettings, parseError, sizeof(parseError));
    ConfigData::Free(tree);
    if (!parses)
        return fail(
            Format("Unable to save changes to %s, the rewritten file does not parse: %s", path.c_str(), parseError));
    if (!WriteFileCrashSafe(path, spliced))
        return fail(Format("Unable to save changes to %s, failed to overwrite existing file", path.c_str()));
    return true;
}

}  // namespace vel
