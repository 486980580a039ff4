// Fuzzes the splices of the data-file writers over arbitrary bytes as the file text. Byte 0 picks
// the splice: bit 1 clear, the obstacle record splice (bit 0: copy instead of inherit); bit 1 set,
// the extents splice of the record "Rock" (bit 2: with a parent, bit 3: with points). The rest is
// the whole data file. A failed splice must hand nothing on; a successful one must give text the
// tokenizer reads to its end, and a new obstacle record must leave every other byte as it was.
//
// The splice's reports on a malformed array are the expected answer to bad input; an assertion
// from anywhere else, a sanitizer report or a broken invariant aborts.
#include "FuzzSupport.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/DataFileRewrite.h"
#include "Code/Debug/ExtentsSnapshot.h"
#include "ThirdParty/SjsonTokenizer.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
using namespace vel;
using fuzz::Check;

bool OnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return fuzz::AcceptReportsFrom({"DataFileRewrite"}, expression, message, file, line);
}

void Fill(char (&field)[256], const char* value)
{
    std::strncpy(field, value, sizeof(field) - 1);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(&OnAssert);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string before = "unchanged";
    std::string out = before;
    if ((data[0] & 2) != 0)
    {
        ExtentsSnapshot snapshot;
        if ((data[0] & 4) != 0)
            snapshot.mInheritFrom = HashGuid::Intern("Crate");
        if ((data[0] & 8) != 0)
        {
            snapshot.mNumPoints = 3;
            snapshot.mPoints[1] = Vector2(-2.5f, 7.25f);
            snapshot.mPoints[2] = Vector2(1e12f, -1e12f);
        }
        snapshot.mOffset = Vector2(0.5f, -0.5f);
        snapshot.mTallness = 12.5f;
        SpliceFailure failure;
        if (!SpliceExtents(text, "Obstacles", "Rock", snapshot, "Props.sjson", out, failure))
        {
            Check(out == before, "a failed splice hands nothing on");
            return 0;
        }
    }
    else
    {
        NewObstacleArgs args;
        Fill(args.SourceName, "Rock");
        Fill(args.SourceOrganization, "Props");
        Fill(args.Name, "Boulder");
        Fill(args.Graphic, "Props/Boulder");
        args.IsCopy = (data[0] & 1) != 0;
        std::string error;
        if (!SpliceObstacleRecord(text, args, "Props.sjson", out, error))
        {
            Check(out == before, "a failed splice hands nothing on");
            return 0;
        }
        // Every byte of the file stays as it was around the one inserted record.
        const std::string result = out.substr(before.size());
        Check(result.size() > text.size(), "a splice adds a record");
        size_t prefix = 0;
        while (prefix < text.size() && result[prefix] == text[prefix])
            ++prefix;
        size_t suffix = 0;
        while (suffix < text.size() - prefix && result[result.size() - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;
        Check(prefix + suffix == text.size(), "every byte outside the new record is kept");
        Check(result.find("Boulder") != std::string::npos, "the new record names itself");
    }
    const std::string result = out.substr(before.size());
    // The tokenizer stops at a NUL byte: a file holding one is read up to it, as the loader does.
    const std::string readable(result.c_str());
    SjsonTokenizer reader{readable.c_str(), readable.size(), readable.c_str(), 0};
    for (size_t tokens = 0;; ++tokens)
    {
        Check(tokens <= readable.size() + 1, "the tokenizer moves on");
        if (reader.Next().Type == SjsonTokenType::EndOfText)
            break;
    }
    Check(reader.mPosition >= readable.c_str() && reader.mPosition <= readable.c_str() + readable.size(),
          "the tokenizer ends inside the text");
    return 0;
}
