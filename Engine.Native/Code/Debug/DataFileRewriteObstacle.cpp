// The obstacle record splice: a short record that inherits from a picked one, or a copy of the
// picked record's own text with its name and graphic replaced, written into the data file's text.
#include "Code/Debug/Assert.h"
#include "Code/Debug/DataFileRewrite.h"
#include "Code/Debug/DataFileRewriteText.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"
#include "ThirdParty/SjsonTokenizer.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace vel
{

namespace
{

// The four tokens of one object of the array: its "{", its Name value, its Graphic value and the
// token that closed it.
struct ObstacleObject
{
    DataFileRewriteText::TokenSpan Open;
    DataFileRewriteText::TokenSpan Name;
    // Keeps type None when no Graphic value is found under Thing; the copy branch of the splice
    // refuses such a source.
    DataFileRewriteText::TokenSpan Graphic;
    // Its type tells how the scan ended: ObjectEnd for a complete object, EndOfText when the text
    // ran out first.
    DataFileRewriteText::TokenSpan Close;
};

// Scans one object whose "{" has just been read; the tokenizer ends after its closing token.
ObstacleObject ScanObstacleObject(SjsonTokenizer& reader, const char* text)
{
    ObstacleObject object;
    // Starts at 1 for the brace the caller has already read. Only braces move it, so arrays inside
    // the record leave it unchanged.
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
            // Depth 1 is the record's own brace; a close at depth 2 ends a direct child block, so
            // a Graphic in a sibling block after Thing is not taken.
            if (depth == 1)
                object.Close = DataFileRewriteText::SpanOf(token, text);
            else if (depth == 2)
                inThing = false;
            --depth;
            break;
        // Needed to end the loop on an unclosed object, whose depth would not come back to zero.
        case SjsonTokenType::EndOfText:
            object.Close = DataFileRewriteText::SpanOf(token, text);
            return object;
        case SjsonTokenType::String:
            if (depth == 1 && token.Equals("Name"))
            {
                // The "=" and the value are consumed here, so a record named "Thing" or "Graphic"
                // does not have its value read as a key.
                if (reader.Next().Type == SjsonTokenType::Assign)
                    object.Name = DataFileRewriteText::SpanOf(reader.Next(), text);
            }
            else if (depth == 1 && token.Equals("Thing"))
            {
                inThing = true;
            }
            else if (inThing && token.Equals("Graphic"))
            {
                if (reader.Next().Type == SjsonTokenType::Assign)
                    object.Graphic = DataFileRewriteText::SpanOf(reader.Next(), text);
            }
            break;
        default:
            break;
        }
    }
    return object;
}

bool ValueIs(std::string_view text, const DataFileRewriteText::TokenSpan& span, std::string_view value)
{
    // The type test comes first because a span that was not found has length 0 and would otherwise
    // equal an empty value.
    return span.Type == SjsonTokenType::String && text.substr(span.At, span.Length) == value;
}

}  // namespace

bool IsDataFileText(std::string_view text, bool allowPath)
{
    if (text.empty() || text.find("..") != std::string_view::npos)
        return false;
    // An allow list, so quotes, blanks, line breaks and non-ASCII bytes are refused: "Tree_01"
    // passes, "Props/Tree_01" passes only with allowPath, "Tree 01" fails.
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
    // Reads the tokenizer's position when called, so the character shown is the last one consumed
    // at the moment of failure.
    auto failWith = [&](const char* expected) {
        error = DataFileRewriteText::Format("Unable to save changes to %s, expected '%s', encountered: %c",
                                            shownPath.c_str(), expected, DataFileRewriteText::LastCharacter(reader));
        return false;
    };

    if (const std::string opening = DataFileRewriteText::ReadOpeningTokens(reader, "Obstacles"); !opening.empty())
    {
        error = DataFileRewriteText::Format("Unable to save changes to %s, %s", shownPath.c_str(), opening.c_str());
        return false;
    }

    // The result grows here and reaches `out` only at the end of the text, because a duplicate
    // name or a bad token can still turn up after the record has been placed.
    std::string written;
    bool found = false;
    // Set for the one turn of the loop that follows the source record; `found` stays set for the
    // rest of the scan.
    bool pending = false;
    ObstacleObject source;
    const std::string_view sourceName = args.SourceName;
    const std::string_view newName = args.Name;
    for (;;)
    {
        const SjsonToken next = reader.Next();
        const DataFileRewriteText::TokenSpan current = DataFileRewriteText::SpanOf(next, text);
        // The new record goes in at the token after the source, also when that is the end of the
        // text (an array and file left open after the source).
        if (pending)
        {
            pending = false;
            if (!args.IsCopy)
            {
                // Copies the file through the source's closing brace; the rest is appended from
                // that same offset once the scan ends, so the new record sits directly between the
                // two pieces.
                written.append(owned, 0, source.Close.End);
                written += "\r\n    {\r\n";
                // Each %s value here comes from a 256-byte field, so with its fixed text it fits
                // the 512-byte line buffer uncut.
                written += DataFileRewriteText::Format("      Name = \"%s\"\r\n", args.Name);
                written += DataFileRewriteText::Format("      InheritFrom = \"%s\"\r\n", args.SourceName);
                written += "      DisplayInEditor = true\r\n";
                written += "      Thing =\r\n      {\r\n        EditorOutlineDrawBounds = false\r\n";
                written += DataFileRewriteText::Format("        Graphic = \"%s\"\r\n", args.Graphic);
                written += "      }\r\n    }\r\n";
            }
            else
            {
                // The copy keeps the file's own spacing by repeating the gap after the source.
                // With the source ending at 100 and the next token at 106, bytes 0 to 105 go out,
                // then the copy, then everything from 100 on, so the six gap bytes stand on both
                // sides of the copy.
                written.append(owned, 0,
                               current.Type == SjsonTokenType::String && current.At > 0 && text[current.At - 1] == '"'
                                   ? current.At - 1
                                   : current.At);
                // The pieces below are cut in file order, name first. With Graphic absent or ahead
                // of Name, the unsigned length between them would wrap around.
                if (source.Graphic.Type == SjsonTokenType::None || !(source.Name.At < source.Graphic.At))
                {
                    error = "originalObject.Name.At < originalObject.Graphic.At";
                    return false;
                }
                // Name.At lies after the opening quote, so the quotes travel with the surrounding
                // pieces and just the text between them is swapped.
                written.append(owned, source.Open.At, source.Name.At - source.Open.At);
                written += newName;
                written.append(owned, source.Name.At + source.Name.Length,
                               source.Graphic.At - (source.Name.At + source.Name.Length));
                written += args.Graphic;
                written.append(owned, source.Graphic.At + source.Graphic.Length,
                               source.Close.End - (source.Graphic.At + source.Graphic.Length));
            }
        }
        if (next.Type == SjsonTokenType::EndOfText)
        {
            // No record carries the source name: the empty error marks this as the silent case for
            // the caller.
            if (!found)
            {
                error.clear();
                return false;
            }
            written.append(owned, source.Close.End, std::string::npos);
            out += written;
            return true;
        }
        // A source that is last in the array has had its new record placed above by now, ahead of
        // the "]".
        if (next.Type == SjsonTokenType::ArrayEnd)
        {
            if (reader.Next().Type != SjsonTokenType::ObjectEnd)
                (void)AssertFailedMessage(__FILE__, __LINE__, "false",
                                          "Unable to save changes to %s, expected '}', encountered: %c",
                                          shownPath.c_str(), DataFileRewriteText::LastCharacter(reader));
            continue;
        }
        if (next.Type != SjsonTokenType::ObjectStart)
            return failWith("{");
        // Consumes the whole object, so this loop sees only tokens at the array's level.
        ObstacleObject object = ScanObstacleObject(reader, text);
        if (object.Close.Type != SjsonTokenType::ObjectEnd)
            return failWith("}");
        object.Open = current;
        // Tested on every object, before and after the source, and ahead of the source match, so a
        // new name equal to the source's own name is refused as well.
        if (ValueIs(owned, object.Name, newName))
        {
            error = DataFileRewriteText::Format("Unable to save changes to %s, a record named %s already exists",
                                                shownPath.c_str(), args.Name);
            return false;
        }
        // The first match wins; later records with the source's name are passed over.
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
    // Built before the texts are checked because the messages show it; the file itself is not
    // touched until the checks have passed.
    const std::string path = ObstacleDataFilePath(args);
    auto fail = [&](const std::string& message) {
        if (!message.empty())
            (void)AssertFailedMessage(__FILE__, __LINE__, "false", "%s", message.c_str());
        return false;
    };
    // Name and SourceOrganization may hold no separators, which keeps the organization a plain
    // file name within the obstacles folder.
    if (!IsDataFileText(args.Name, false) || !IsDataFileText(args.Graphic, true) ||
        !IsDataFileText(args.SourceName, true) || !IsDataFileText(args.SourceOrganization, false))
        return fail(DataFileRewriteText::Format(
            "Unable to save changes to %s, the name or graphic holds characters a data file "
            "cannot keep: %s",
            path.c_str(), IsDataFileText(args.Name, false) ? args.Graphic : args.Name));
    // A missing file passes this step, since it is not read-only, and fails at the stream test
    // below.
    if (!CheckOutDataFile(path))
        return fail(DataFileRewriteText::Format("Unable to save changes to %s, failed to open for edit in Perforce.",
                                                path.c_str()));
    // Binary mode keeps line endings as they are stored, so bytes outside the new record are
    // written back unchanged.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return fail(DataFileRewriteText::Format("ObstacleData %s Create Read Stream Had Errors.",
                                                (std::string(args.SourceOrganization) + ".sjson").c_str()));
    std::ostringstream bytes;
    bytes << file.rdbuf();
    std::string spliced;
    std::string error;
    if (!SpliceObstacleRecord(bytes.str(), args, path, spliced, error))
        return fail(error);
    std::string parseError;
    // The splice looks at tokens and braces only; the full parser has to accept the result before
    // the file on disk is replaced.
    if (!ParsesAsDataFile(spliced, parseError))
        return fail(DataFileRewriteText::Format("Unable to save changes to %s, the rewritten file does not parse: %s",
                                                path.c_str(), parseError.c_str()));
    if (!WriteFileCrashSafe(path, spliced))
        return fail(DataFileRewriteText::Format("Unable to save changes to %s, failed to overwrite existing file",
                                                path.c_str()));
    return true;
}

}  // namespace vel
