// The extents splice: the edited parent, tallness, offset and points of one obstacle or unit
// record written into its data file's own text. Only the record's parent entry and the three
// extents fields of its Thing block are replaced; every other byte is copied as it stands.
#include "Code/Debug/DataFileRewrite.h"
#include "Code/Debug/DataFileRewriteText.h"
#include "Code/Debug/ExtentsSnapshot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vel
{
namespace
{
namespace text = DataFileRewriteText;

// A number as the data file keeps it: rounded to the nearest integer, halves away from zero, in
// decimal whatever the process locale.
std::string ExtentsNumber(float value)
{
    const double rounded = std::round(static_cast<double>(value));
    const double clamped = std::clamp(rounded, -2147483648.0, 2147483647.0);
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), static_cast<int64_t>(clamped));
    return std::string(digits, result.ptr);
}

// The splice's reader over the file's text with the failure it ended on.
struct ExtentsSplice
{
    const char* mText;
    SjsonTokenizer mReader;
    std::string mPath;
    SpliceFailure& mFailure;

    text::TokenSpan Next() { return text::SpanOf(mReader.Next(), mText); }
    bool Fail(const char* what, bool logged)
    {
        mFailure.mMessage = text::Format("Unable to save changes to %s, %s", mPath.c_str(), what);
        mFailure.mLogged = logged;
        return false;
    }
    bool Is(const text::TokenSpan& span, const char* name) const
    {
        return span.Type == SjsonTokenType::String && span.Length == std::strlen(name) &&
               std::memcmp(mText + span.At, name, span.Length) == 0;
    }
    size_t Start(const text::TokenSpan& span) const { return text::StartOf(span, mText); }
};
}  // namespace

bool SpliceExtents(std::string_view fileText, const char* topLevelKey, const std::string& recordName,
                   const ExtentsSnapshot& snapshot, std::string_view path, std::string& out, SpliceFailure& failure)
{
    const std::string owned(fileText);  // the tokenizer stops at a terminating zero
    const char* data = owned.c_str();
    const size_t size = std::strlen(data);
    ExtentsSplice s{data, SjsonTokenizer{data, size, data, 0}, std::string(path), failure};
    failure = SpliceFailure();

    if (const std::string opening = text::ReadOpeningTokens(s.mReader, topLevelKey); !opening.empty())
        return s.Fail(opening.c_str(), false);

    // The record: the first element of the array whose first key is Name with the record's name.
    const char* const kEndOfFile = "encountered unexpected end of file.";
    bool found = false;
    while (!found)
    {
        const text::TokenSpan element = s.Next();
        if (element.Type == SjsonTokenType::EndOfText || element.Type == SjsonTokenType::ArrayEnd)
            return s.Fail(kEndOfFile, true);
        if (element.Type != SjsonTokenType::ObjectStart)
            continue;
        int depth = 1;
        for (int read = 0; depth > 0; ++read)
        {
            const text::TokenSpan token = s.Next();
            if (token.Type == SjsonTokenType::EndOfText)
                return s.Fail(kEndOfFile, true);
            const bool expected = (read == 0 && s.Is(token, "Name")) ||
                                  (read == 1 && token.Type == SjsonTokenType::Assign) ||
                                  (read == 2 && s.Is(token, recordName.c_str()));
            if (read < 3 && !expected)
                read = 3;  // not this record: the rest of the object is skipped
            else if (read == 2)
            {
                found = true;
                break;
            }
            if (token.Type == SjsonTokenType::ObjectStart)
                ++depth;
            else if (token.Type == SjsonTokenType::ObjectEnd)
                --depth;
        }
    }

    std::string result;
    // The token after the name value; the file is copied up to it.
    text::TokenSpan current = s.Next();
    if (current.Type == SjsonTokenType::EndOfText)
        return s.Fail(kEndOfFile, true);
    result.append(data, s.Start(current));
    size_t resume = s.Start(current);
    const bool ownParent = s.Is(current, "InheritFrom");
    const std::string parent = snapshot.mInheritFrom.empty() ? std::string() : snapshot.mInheritFrom.c_str();
    if (!parent.empty())
    {
        if (!IsDataFileText(parent, true))
            return s.Fail(("the name or graphic holds characters a data file cannot keep: " + parent).c_str(), true);
        // Written in place of the file's own entry, or before the next key with a blank between.
        result += text::Format("InheritFrom = \"%s\"%s", parent.c_str(), ownParent ? "" : " ");
    }
    if (ownParent)
    {
        if (s.Next().Type != SjsonTokenType::Assign || s.Next().Type != SjsonTokenType::String)
            return s.Fail("encountered badly formatted InheritFrom field.", true);
        resume = static_cast<size_t>(s.mReader.mPosition - data);
        current = s.Next();
    }

    // The record's own Thing block, a direct field of the record.
    int recordDepth = 1;
    while (!(recordDepth == 1 && s.Is(current, "Thing")))
    {
        if (current.Type == SjsonTokenType::EndOfText)
            return s.Fail(kEndOfFile, true);
        if (current.Type == SjsonTokenType::ObjectStart)
            ++recordDepth;
        else if (current.Type == SjsonTokenType::ObjectEnd && --recordDepth == 0)
            return s.Fail("encountered badly formatted Thing field.", true);
        current = s.Next();
    }
    if (s.Next().Type != SjsonTokenType::Assign || s.Next().Type != SjsonTokenType::ObjectStart)
        return s.Fail("encountered badly formatted Thing field.", true);
    result.append(data + resume, s.Start(current) - resume);

    // The block copied without its extents fields, which are skipped by their fixed shapes.
    size_t segment = s.Start(current);
    bool lastSegmentEmpty = true;
    int depth = 1;
    current = s.Next();
    for (;;)
    {
        if (current.Type == SjsonTokenType::EndOfText)
            return s.Fail(kEndOfFile, true);
        const bool closing = current.Type == SjsonTokenType::ObjectEnd && depth == 1;
        const bool field =
            depth == 1 && (s.Is(current, "Tallness") || s.Is(current, "Offset") || s.Is(current, "Points"));
        if (!closing && !field)
        {
            if (current.Type == SjsonTokenType::ObjectStart)
                ++depth;
            else if (current.Type == SjsonTokenType::ObjectEnd)
                --depth;
            current = s.Next();
            continue;
        }
        const size_t length = s.Start(current) - segment;
        result.append(data + segment, length);
        lastSegmentEmpty = length == 0;
        if (closing)
            break;
        auto expect = [&](SjsonTokenType type, const char* word = nullptr) {
            const text::TokenSpan token = s.Next();
            return token.Type == type && (word == nullptr || s.Is(token, word));
        };
        bool shaped = true;
        if (s.Is(current, "Tallness"))
            shaped = expect(SjsonTokenType::Assign) && expect(SjsonTokenType::String);
        else if (s.Is(current, "Offset"))
            shaped = expect(SjsonTokenType::Assign) && expect(SjsonTokenType::ObjectStart) &&
                     expect(SjsonTokenType::String, "X") && expect(SjsonTokenType::Assign) &&
                     expect(SjsonTokenType::String) && expect(SjsonTokenType::String, "Y") &&
                     expect(SjsonTokenType::Assign) && expect(SjsonTokenType::String) &&
                     expect(SjsonTokenType::ObjectEnd);
        else
        {
            shaped = expect(SjsonTokenType::Assign) && expect(SjsonTokenType::ArrayStart);
            for (text::TokenSpan token = s.Next(); shaped && token.Type != SjsonTokenType::ArrayEnd; token = s.Next())
            {
                if (token.Type == SjsonTokenType::EndOfText)
                    return s.Fail(kEndOfFile, true);
            }
        }
        if (!shaped)
            return s.Fail("encountered badly formatted Thing field.", true);
        current = s.Next();
        segment = s.Start(current);
    }

    // The new extents at the end of the block, then the rest of the file from its closing brace.
    result += (lastSegmentEmpty ? "" : "  ") + std::string("Tallness = ") + ExtentsNumber(snapshot.mTallness) + "\r\n";
    result += "        Offset = { X = " + ExtentsNumber(snapshot.mOffset.x) +
              " Y = " + ExtentsNumber(snapshot.mOffset.y) + " }\r\n";
    const int32_t points = std::clamp<int32_t>(snapshot.mNumPoints, 0, static_cast<int32_t>(Extents::kMaxPoints));
    if (points > 0)
    {
        result += "        Points = [\r\n";
        for (int32_t i = 0; i < points; ++i)
            result += "          { X = " + ExtentsNumber(snapshot.mPoints[i].x) +
                      " Y = " + ExtentsNumber(snapshot.mPoints[i].y) + " }\r\n";
        result += "        ]\r\n";
    }
    result += "      ";
    result.append(data + s.Start(current), size - s.Start(current));
    out += result;
    return true;
}

}  // namespace vel
