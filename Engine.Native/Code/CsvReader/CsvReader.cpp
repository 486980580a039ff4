/*
 * Splits a character stream into rows of text fields, one row per ReadRow call. ReadRow passes
 * over blank and comment lines, then calls ReadField until the row, the input or the reading ends.
 * Parsing goes through Peek and Advance, which call Refill once the block is used up. mEndOfInput
 * and mError are never reset, so a reader serves one pass over its stream.
 */
#include "Code/CsvReader/CsvReader.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

namespace vel
{

CsvReader::CsvReader(FileStream* stream) : mStream(stream)
{
    mBuffer = static_cast<char*>(VEL_ALLOC(size_t(mBufferSize)));
    mCapacity = mBufferSize;
    if (!mBuffer)
        VEL_LOG(kLogError, "CsvReader: no memory for the read buffer");
}

CsvReader::~CsvReader()
{
    VEL_FREE(mBuffer);
    if (mStream)
    {
        mStream->Close();
        VEL_DELETE(mStream);
    }
}

bool CsvReader::ReadRow(std::vector<std::string>& fields)
{
    fields.clear();
    if (mEndOfInput)
        return false;
    SkipEmptyAndCommentLines();
    mEndOfRow = false;
    while (!mEndOfRow && !mEndOfInput && !mError)
    {
        // The field is added before it is read, so empty ones count: "a,,b" gives three fields,
        // and "a," at the end of the input gives "a" and an empty one.
        fields.emplace_back();
        ReadField(fields.back());
    }
    return !mError;
}

// A NUL byte inside the input is data; only the end of the input stops a field.
void CsvReader::ReadField(std::string& field)
{
    field.clear();
    if (Peek() != mQuote)
    {
        for (;;)
        {
            char c = Peek();
            if (c == 0 && mEndOfInput)
                break;
            if (IsLineBreak(c))
            {
                mEndOfRow = true;
                break;
            }
            Advance();
            if (c == mSeparator)
                break;
            field.push_back(c);
        }
        FinishRow();
        return;
    }

    Advance();
    for (;;)
    {
        char c = Peek();
        if (c == 0 && mEndOfInput)
        {
            ReportMalformed(field);
            return;
        }
        Advance();
        if (c != mQuote)
        {
            field.push_back(c);
            continue;
        }
        // A doubled quote stands for one quote character and the field goes on: "a""b" in the
        // input yields a"b.
        if (Peek() == mQuote)
        {
            field.push_back(mQuote);
            Advance();
            continue;
        }
        // After a closing quote only a separator, a line break or the end of the input may follow;
        // "ab"x is malformed.
        char after = Peek();
        if (after == mSeparator)
            Advance();
        else if (IsLineBreak(after))
            mEndOfRow = true;
        else if (!(after == 0 && mEndOfInput))
        {
            ReportMalformed(field);
            return;
        }
        break;
    }
    FinishRow();
}

// Returns 0 both for a NUL byte and at the end of the input, so callers must also look at
// mEndOfInput.
char CsvReader::Peek()
{
    if (mPosition >= mSize && !Refill())
        return 0;
    return mBuffer[mPosition];
}

char CsvReader::Get()
{
    char c = Peek();
    Advance();
    return c;
}

void CsvReader::Advance()
{
    if (mPosition >= mSize && !Refill())
        return;
    ++mPosition;
}

// Overwrites the block, so it may run only when every held character has been consumed. The end is
// noticed by a read that returns nothing, not on taking the last character.
bool CsvReader::Refill()
{
    if (mEndOfInput)
        return false;
    // A missing stream or buffer counts as zero bytes read, and so as the end of the input.
    size_t read = (mStream && mBuffer) ? mStream->Read(mBuffer, size_t(mCapacity)) : 0;
    mPosition = 0;
    mSize = static_cast<int32_t>(read);
    if (read == 0)
    {
        mEndOfInput = true;
        return false;
    }
    return true;
}

// Consumes one line break at most, taking "\r\n" as a single one.
bool CsvReader::SkipNewline()
{
    char c = Peek();
    if (c == '\r' && mSeparator != '\r')
    {
        Advance();
        if (Peek() == '\n')
            Advance();
        return true;
    }
    if (c == '\n')
    {
        Advance();
        return true;
    }
    return false;
}

bool CsvReader::AtNewline()
{
    return IsLineBreak(Peek());
}

// ReadRow tries this only before a row's first field, so a comment character further along is
// ordinary data.
bool CsvReader::SkipComment()
{
    if (Peek() != mComment)
        return false;
    while (!SkipNewline())
    {
        if (Peek() == 0 && mEndOfInput)
            break;
        Advance();
    }
    return true;
}

void CsvReader::SkipEmptyAndCommentLines()
{
    while (!mEndOfInput && (SkipComment() || SkipNewline()))
    {
    }
}

void CsvReader::SkipWhitespace()
{
    for (char c = Peek(); c == ' ' || c == '\t'; c = Peek())
        Advance();
}

bool CsvReader::IsLineBreak(char c) const
{
    return c == '\n' || (c == '\r' && mSeparator != '\r');
}

// The line break that ended the row is consumed; the row stays ended only when there was one.
void CsvReader::FinishRow()
{
    if (mEndOfRow)
        mEndOfRow = SkipNewline();
}

void CsvReader::ReportMalformed(std::string& field)
{
    mError = true;
    VEL_LOG(kLogError, "CSV read error near: %s", field.c_str());
    VEL_ASSERT_FAIL_MSG("CSV read error near: %s", field.c_str());
    // Cleared only after both messages have used the text.
    field.clear();
}

}  // namespace vel
