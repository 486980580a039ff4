#pragma once
// Reads comma-separated text row by row from a stream: quoted fields, doubled quotes inside quotes,
// line breaks inside quoted fields, comment lines (starting with #) and empty lines. The stream is
// read in 4096-byte blocks into one buffer allocated once; no more than one block is held.
// A malformed quoted field logs "CSV read error near: <text so far>", reports an assertion and
// ends the reading: every later ReadRow returns false. A stream read failure is the end of input.
// One reader per thread.
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class FileStream;

class CsvReader
{
public:
    // Takes ownership of `stream` (made with VEL_NEW; closed and deleted with the reader).
    explicit CsvReader(FileStream* stream);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // The next row's fields (the list is cleared first). False at the end of the input and after
    // an error; a call that finds only empty and comment lines before the end returns true with
    // no fields.
    bool ReadRow(std::vector<std::string>& fields);
    void ReadField(std::string& field);

    char Peek();
    char Get();
    void Advance();
    bool Refill();
    bool SkipNewline();
    bool AtNewline();
    bool SkipComment();
    void SkipEmptyAndCommentLines();
    void SkipWhitespace();

private:
    bool IsLineBreak(char c) const;
    void FinishRow();
    void ReportMalformed(std::string& field);

    FileStream* mStream;
    char* mBuffer;
    int32_t mPosition = 0;
    int32_t mSize = 0;
    int32_t mCapacity;
    bool mEndOfInput = false;
    bool mEndOfRow = false;
    bool mError = false;
    int32_t mBufferSize = 4096;
    char mSeparator = ',';
    char mQuote = '"';
    char mComment = '#';
};

}  // namespace vel
