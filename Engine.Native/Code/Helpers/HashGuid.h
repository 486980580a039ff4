#pragma once
// String ids. A HashGuid is the byte offset of its text in one process-wide, append-only intern
// buffer of kInternBufferSize bytes, so equal texts give equal ids, id 0 is the empty text, and
// c_str() reads the text in place with one bounds test and an addition. Texts are never removed
// or moved: an id's text stays readable, without a lock, until the process ends.
//
// Any thread may intern, find or read; finding, and interning a known text, take no lock. The
// first intern (usually from a static initialiser) opens the table. Capacity: 8 MiB of text (each
// text takes its length plus a NUL) and 262,144 texts; past either, Intern logs an error, reports
// an assertion and answers id 0 (the table is left unchanged). After ShutdownInternTable, Intern refuses with an error and id 0 and Find
// answers 0, while earlier ids stay readable; InitInternTable opens the same table again with
// every id kept.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vel
{

constexpr uint32_t kInternBufferSize = 0x800000;

class StringInternTable;

class HashGuid
{
public:
    constexpr HashGuid() = default;
    // Interns a NUL-terminated text; null gives id 0.
    explicit HashGuid(const char* text) : mId(Intern(text).mId) {}
    // An id kept elsewhere (a record, a packed key); IsValid guards its text.
    static constexpr HashGuid FromId(uint32_t id)
    {
        HashGuid guid;
        guid.mId = id;
        return guid;
    }

    static void InitInternTable();
    static void ShutdownInternTable();

    // The id of `text`, interned when new. `length` counts bytes (only its low 32 bits count);
    // 0 measures up to the NUL, and the text always ends at its first NUL. Null gives id 0.
    static HashGuid Intern(const char* text, size_t length = 0);
    static HashGuid InternString(std::string_view text);
    // The id of an already interned text, else id 0; never inserts.
    static HashGuid Find(const char* text, size_t length = 0);
    static HashGuid FindString(std::string_view text);
    // For overlays: the counts may trail a concurrent intern.
    static void GetInternTableStats(uint32_t& count, uint32_t& bytes);

    // False (after the "HashGuid out of bounds" report) for an id outside the buffer.
    bool IsValid() const { return mId < kInternBufferSize || ReportOutOfBounds(); }
    // An id outside the buffer reads as the empty text.
    const char* c_str() const { return IsValid() ? sInternBuffer + mId : ""; }
    // The empty text: "no name given".
    bool empty() const { return mId == 0; }
    uint32_t GetId() const { return mId; }

    bool operator==(const HashGuid& other) const = default;

    // Text comparisons. An id outside the buffer equals and contains nothing.
    bool Equals(const char* text) const;  // null counts as the empty text
    bool EqualsString(std::string_view text) const;
    bool NotEqualsString(std::string_view text) const { return !EqualsString(text); }
    bool EqualsNoCase(const char* text) const;  // ASCII case only; null counts as the empty text
    bool EqualsNoCaseString(std::string_view text) const;
    bool Contains(const char* text) const;  // the empty (or null) text occurs in every text
    bool ContainsString(std::string_view text) const;
    bool ContainsHashGuid(HashGuid other) const;

private:
    friend void DumpStringInternTable();

    bool ReportOutOfBounds() const;
    static StringInternTable& Table();

    // The process-wide intern buffer (zero-filled static storage, so every id below
    // kInternBufferSize reads a terminated text even before the table opens).
    static char sInternBuffer[kInternBufferSize];

    uint32_t mId = 0;
};

static_assert(sizeof(HashGuid) == 4, "a string id is one 32-bit offset");

// Logs the count and every interned text with its ordinal and id.
void DumpStringInternTable();

}  // namespace vel
