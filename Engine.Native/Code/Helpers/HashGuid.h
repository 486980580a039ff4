#pragma once
// String ids. A HashGuid is the byte offset of its text in one process-wide, append-only intern
// buffer of kInternBufferSize bytes, so equal texts give equal ids, id 0 is the empty text, and
// c_str() reads the text in place with one bounds test and an addition. Texts are never removed
// or moved: an id's text stays readable, without a lock, until the process ends.
//
// Any thread may intern, find or read; finding, and interning a known text, take no lock. The
// first intern (usually from a static initialiser) opens the table. Capacity: 8 MiB of text (each
// text takes its length plus a NUL) and 262,144 texts; past either, Intern logs an error, reports
// an assertion and answers id 0 (the table is left unchanged). After ShutdownInternTable, Intern
// refuses with an error and id 0 and Find answers 0, while earlier ids stay readable;
// InitInternTable opens the same table again with every id kept. Since the table never shrinks, a
// load of outside data bounds what it may add with an InternScope.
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

    // Bounds what one load of outside data adds to the table. While a scope lives, interning on its
    // thread counts each text that is new to the table; a new text past the scope's count or bytes
    // (each text takes its length plus a NUL) is refused with id 0 and nothing is added. A table
    // that refuses for want of room reports that once, on its first refusal; within the scope it
    // then refuses new texts silently. Scopes nest: the innermost one counts.
    class InternScope
    {
    public:
        InternScope(uint32_t newTextLimit, uint32_t newByteLimit);
        ~InternScope();
        InternScope(const InternScope&) = delete;
        InternScope& operator=(const InternScope&) = delete;

        // A new text was refused because one of the scope's limits was reached.
        bool IsExceeded() const { return mRefusedTexts > 0; }
        // The table itself refused a new text (full, or shut down).
        bool IsTableFull() const { return mTableFull; }
        uint32_t GetNewTexts() const { return mNewTexts; }
        uint32_t GetNewBytes() const { return mNewBytes; }
        uint32_t GetRefusedTexts() const { return mRefusedTexts; }

    private:
        friend class HashGuid;

        uint32_t mTextLimit;
        uint32_t mByteLimit;
        uint32_t mNewTexts = 0;
        uint32_t mNewBytes = 0;
        uint32_t mRefusedTexts = 0;
        bool mTableFull = false;
        InternScope* mOuter;
    };

    // For fuzzing and tools that read many unrelated inputs in one process: the table's state, and
    // a return to it that forgets every text interned since (their ids must never be used again).
    // No other thread may use the table during the return.
    struct InternMark
    {
        uint32_t mBytesUsed = 0;
        uint32_t mTextCount = 0;
    };
    static InternMark MarkInternTable();
    static void RollBackInternTable(const InternMark& mark);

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
    bool StartsWith(const char* text) const;  // the empty (or null) text begins every text

private:
    friend void DumpStringInternTable();

    bool ReportOutOfBounds() const;
    static StringInternTable& Table();
    static HashGuid InternWithin(InternScope& scope, const char* text, uint32_t length);

    // The process-wide intern buffer (zero-filled static storage, so every id below
    // kInternBufferSize reads a terminated text even before the table opens).
    static char sInternBuffer[kInternBufferSize];

    uint32_t mId = 0;
};

static_assert(sizeof(HashGuid) == 4, "a string id is one 32-bit offset");

// Logs the count and every interned text with its ordinal and id.
void DumpStringInternTable();

}  // namespace vel
