/*
 * Gives texts their ids and compares ids with texts, on top of one shared StringInternTable.
 * Interning goes straight to the table unless the calling thread has an InternScope open; then
 * InternWithin looks the text up first and charges only new ones to the innermost scope. The
 * comparisons test IsValid before they read the text, so a bad id is reported and answers false.
 */
#include "Code/Helpers/HashGuid.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/StringInternTable.h"

#include <cstring>

namespace vel
{
namespace
{
// ASCII only, whatever locale the process runs in: names compare the same in every language.
char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Lengths are compared first, so the loop can index both texts; bytes outside A to Z have to match
// exactly.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

// The innermost intern scope of this thread, if any.
thread_local HashGuid::InternScope* tInternScope = nullptr;
}  // namespace

char HashGuid::sInternBuffer[kInternBufferSize];

// Created on first use, so static initialisers in other source files can intern whatever order
// they run in.
StringInternTable& HashGuid::Table()
{
    // Never destroyed: ids are read until the process ends, after every static destructor.
    static StringInternTable* sTable = new StringInternTable(sInternBuffer);
    return *sTable;
}

void HashGuid::InitInternTable()
{
    Table().Init();
}

void HashGuid::ShutdownInternTable()
{
    Table().Shutdown();
}

// Scopes form a stack per thread through mOuter, so they have to end in reverse order on the
// thread that opened them, as local variables do.
HashGuid::InternScope::InternScope(uint32_t newTextLimit, uint32_t newByteLimit)
    : mTextLimit(newTextLimit), mByteLimit(newByteLimit), mOuter(tInternScope)
{
    tInternScope = this;
}

HashGuid::InternScope::~InternScope()
{
    tInternScope = mOuter;
}

HashGuid::InternMark HashGuid::MarkInternTable()
{
    const StringInternTable& table = Table();
    return {table.GetBytesUsed(), table.GetTextCount()};
}

void HashGuid::RollBackInternTable(const InternMark& mark)
{
    Table().RollBack(mark.mBytesUsed, mark.mTextCount);
}

HashGuid HashGuid::Intern(const char* text, size_t length)
{
    if (!text)
        return HashGuid();
    if (tInternScope)
        return InternWithin(*tInternScope, text, static_cast<uint32_t>(length));
    return FromId(Table().Intern(text, static_cast<uint32_t>(length)));
}

// Interns under the scope's limits. Known texts cost nothing and are still found once the limits
// are reached or the table is full.
HashGuid HashGuid::InternWithin(InternScope& scope, const char* text, uint32_t length)
{
    StringInternTable& table = Table();
    // Measured here so that the scope is charged for the same bytes the table is given; strnlen
    // also stops at length when no NUL comes first.
    const uint32_t measured = length == 0 ? static_cast<uint32_t>(strlen(text)) : static_cast<uint32_t>(strnlen(text, length));
    if (measured == 0)
        return HashGuid();
    const uint32_t known = table.Find(text, measured);
    if (known != 0)
        return FromId(known);
    // The table reported its first refusal; later ones in the same load would only repeat it.
    if (scope.mTableFull)
        return HashGuid();
    // Summed in 64 bits so that a huge text cannot wrap round and pass the limit. With a limit of
    // 10 bytes, "North" takes 6 and "East" would make 11, so it is refused.
    const uint64_t bytes = static_cast<uint64_t>(scope.mNewBytes) + measured + 1;
    if (scope.mNewTexts >= scope.mTextLimit || bytes > scope.mByteLimit)
    {
        // The counts of accepted texts stay as they were, so a shorter text may still fit in the
        // bytes left.
        ++scope.mRefusedTexts;
        return HashGuid();
    }
    const uint32_t id = table.Intern(text, measured);
    // The text is not empty here, so id 0 can only mean a refusal.
    if (id == 0)
    {
        scope.mTableFull = true;
        return HashGuid();
    }
    // Charged only after the table accepted the text; the sum fits 32 bits because it passed
    // mByteLimit.
    ++scope.mNewTexts;
    scope.mNewBytes = static_cast<uint32_t>(bytes);
    return FromId(id);
}

HashGuid HashGuid::InternString(std::string_view text)
{
    // An empty view may point at unterminated characters: it must not be measured.
    if (text.empty())
        return Intern("");
    // A load's scope counts what it adds, and a size whose low 32 bits are 0 measures the text:
    // both take Intern's way.
    const auto length = static_cast<uint32_t>(text.size());
    if (tInternScope || length == 0)
        return Intern(text.data(), text.size());
    return FromId(Table().InternExact(text.data(), length));
}

HashGuid HashGuid::Find(const char* text, size_t length)
{
    if (!text)
        return HashGuid();
    return FromId(Table().Find(text, static_cast<uint32_t>(length)));
}

// Looks up without adding, so an unknown text and the empty text both give id 0.
HashGuid HashGuid::FindString(std::string_view text)
{
    if (text.empty())
        return HashGuid();
    const auto length = static_cast<uint32_t>(text.size());
    if (length == 0)
        return Find(text.data(), text.size());
    return FromId(Table().FindExact(text.data(), length));
}

void HashGuid::GetInternTableStats(uint32_t& count, uint32_t& bytes)
{
    const StringInternTable& table = Table();
    count = table.GetTextCount();
    bytes = table.GetBytesUsed();
}

// Returns false so that IsValid can use it as the right side of its test and report only bad ids.
bool HashGuid::ReportOutOfBounds() const
{
    VEL_REPORT("mId >= 0 && mId < kInternBufferSize", nullptr, "HashGuid out of bounds");
    return false;
}

bool HashGuid::Equals(const char* text) const
{
    if (!IsValid())
        return false;
    return strcmp(c_str(), text ? text : "") == 0;
}

// The view compares lengths too, so a text with a NUL inside equals no id, as interned texts end
// at their first NUL.
bool HashGuid::EqualsString(std::string_view text) const
{
    if (!IsValid())
        return false;
    return std::string_view(c_str()) == text;
}

bool HashGuid::EqualsNoCase(const char* text) const
{
    if (!IsValid())
        return false;
    return EqualsIgnoringAsciiCase(c_str(), text ? text : "");
}

bool HashGuid::EqualsNoCaseString(std::string_view text) const
{
    if (!IsValid())
        return false;
    return EqualsIgnoringAsciiCase(c_str(), text);
}

bool HashGuid::Contains(const char* text) const
{
    if (!IsValid())
        return false;
    return !text || strstr(c_str(), text) != nullptr;
}

bool HashGuid::ContainsString(std::string_view text) const
{
    if (!IsValid())
        return false;
    return std::string_view(c_str()).find(text) != std::string_view::npos;
}

// Id 0 is the empty text, which every valid id contains.
bool HashGuid::ContainsHashGuid(HashGuid other) const
{
    if (!IsValid() || !other.IsValid())
        return false;
    return strstr(c_str(), other.c_str()) != nullptr;
}

// Compares only as many characters as text has: "North" begins "NorthWest". An interned text
// shorter than that differs at its NUL.
bool HashGuid::StartsWith(const char* text) const
{
    if (!IsValid())
        return false;
    return !text || strncmp(c_str(), text, strlen(text)) == 0;
}

void DumpStringInternTable()
{
    HashGuid::Table().Dump();
}

}  // namespace vel
