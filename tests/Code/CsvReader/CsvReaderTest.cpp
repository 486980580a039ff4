/*
 * Runs CsvReader over small files and checks the rows it returns, its error reports and its
 * single-byte calls. The tests write their text to table.csv in a temporary folder, open it as a
 * FileStream and hand that stream to a reader, without deleting the stream themselves. Most
 * expectations sit in tables that pair an input with its rows, so a new parsing rule usually needs
 * just one more entry.
 */
#include "Code/CsvReader/CsvReader.h"

#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Rows = std::vector<std::vector<std::string>>;

class CsvReaderTest : public testing::Test
{
protected:
    // Returns the reader before any row is read, for tests that look at the fields of a failing
    // call or step through single bytes.
    CsvReader Open(const std::string& content)
    {
        mDir.Write("table.csv", content);
        FileStream* stream = VEL_NEW(FileStream);
        // Opened as binary so that the \r\n and lone \r of the inputs reach the reader unchanged.
        EXPECT_TRUE(stream->OpenPath(mDir.File("table.csv"), kFileRead | kFileBinary));
        return CsvReader(stream);
    }

    // Every row up to the first false; the row without fields that ends an input with a final line
    // break is kept.
    Rows ReadAll(const std::string& content)
    {
        mDir.Write("table.csv", content);
        FileStream* stream = VEL_NEW(FileStream);
        EXPECT_TRUE(stream->OpenPath(mDir.File("table.csv"), kFileRead | kFileBinary));
        CsvReader reader(stream);
        Rows rows;
        std::vector<std::string> fields;
        // One vector serves all rows, so push_back stores a copy. Whatever the failing call leaves
        // in it is dropped here.
        while (reader.ReadRow(fields))
            rows.push_back(fields);
        return rows;
    }

    test::TempDir mDir;
};

TEST_F(CsvReaderTest, RowsAndFields)
{
    struct Case
    {
        const char* name;
        // A std::string, because the NUL case must give its length of 5; a C string would end
        // after the a.
        std::string content;
        Rows rows;
    };
    // A separator opens another field, so "a,b,\n" has three, the last one empty. The {} after it
    // is the row read between the final line break and the end of the input; "a,b\nc" has no such
    // row, and an empty input consists of nothing else.
    const Case cases[] = {
        {"trailing separator", "a,b,\n", {{"a", "b", ""}, {}}},
        {"no final line break", "a,b\nc", {{"a", "b"}, {"c"}}},
        {"doubled quotes", "\"x\"\"y\",z", {{"x\"y", "z"}}},
        {"separators and breaks inside quotes", "\"a,b\nc\",d\n", {{"a,b\nc", "d"}, {}}},
        {"quote inside a plain field", "ab\"c,d", {{"ab\"c", "d"}}},
        {"comments and empty lines", "# head\n\na,b\n\n# note\nc # not a comment\n",
         {{"a", "b"}, {"c # not a comment"}, {}}},
        {"spaces make a field", "   \n", {{"   "}, {}}},
        {"line ends", "a\r\nb\rc\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
        {"quoted field then line end", "\"a\"\r\n\"b\"", {{"a"}, {"b"}}},
        {"empty quoted field", "\"\",x", {{"", "x"}}},
        {"only comments", "# a\n# b", {{}}},
        {"empty input", "", {{}}},
        {"NUL is data", std::string("a\0b,c", 5), {{std::string("a\0b", 3), "c"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.content), c.rows) << c.name;
}

TEST_F(CsvReaderTest, RowsLongerThanTheBlockAreReadWhole)
{
    std::string longField(10000, 'w');
    // The doubled quote sits between 5000 q and 5000 r and reads back as one character, giving a
    // field of 10001.
    std::string quoted = "\"" + std::string(5000, 'q') + "\"\"" + std::string(5000, 'r') + "\"";
    Rows rows = ReadAll(longField + "," + quoted + "\nend");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], longField);
    EXPECT_EQ(rows[0][1], std::string(5000, 'q').append(1, '"').append(5000, 'r'));
    EXPECT_EQ(rows[1], std::vector<std::string>{"end"});
}

TEST_F(CsvReaderTest, MalformedQuotingEndsTheReading)
{
    struct Case
    {
        const char* name;
        const char* content;
        std::vector<std::string> fieldsSoFar;
        const char* near;
    };
    // The field that fails stays as an empty string behind those already read, and the report
    // quotes the text from just after its opening quote.
    const Case cases[] = {
        {"letter after closing quote", "a,\"bc\"d,e\nf", {"a", ""}, "CSV read error near: bc"},
        {"input ends inside quotes", "x,\"open", {"x", ""}, "CSV read error near: open"},
    };
    for (const Case& c : cases)
    {
        test::AssertRecorder recorder;
        LogCapture capture(kLogError);
        CsvReader reader = Open(c.content);
        std::vector<std::string> fields;
        EXPECT_FALSE(reader.ReadRow(fields)) << c.name;
        EXPECT_EQ(fields, c.fieldsSoFar) << c.name;
        EXPECT_TRUE(capture.Contains(c.near)) << c.name;
        EXPECT_TRUE(recorder.Saw(c.near)) << c.name;
        // The failure is final: the next call returns false again and also clears the fields left
        // by the first.
        EXPECT_FALSE(reader.ReadRow(fields)) << c.name;
        EXPECT_TRUE(fields.empty());
    }
}

TEST_F(CsvReaderTest, ByteLevelOperations)
{
    CsvReader reader = Open("#c\r\n  x\n");
    EXPECT_TRUE(reader.SkipComment());
    EXPECT_FALSE(reader.SkipComment());
    reader.SkipWhitespace();
    EXPECT_EQ(reader.Get(), 'x');
    EXPECT_TRUE(reader.AtNewline());
    EXPECT_TRUE(reader.SkipNewline());
    // At the end Peek and Get both give 0, Refill returns false, and a further Advance changes
    // nothing that Get can see.
    EXPECT_EQ(reader.Peek(), 0);
    EXPECT_FALSE(reader.Refill());
    reader.Advance();
    EXPECT_EQ(reader.Get(), 0);
}

TEST_F(CsvReaderTest, NoBufferMemoryReadsAsEmpty)
{
    mDir.Write("table.csv", "a,b\n");
    FileStream* stream = VEL_NEW(FileStream);
    ASSERT_TRUE(stream->OpenPath(mDir.File("table.csv"), kFileRead));
    LogCapture capture(kLogError);
    std::vector<std::string> fields;
    // Fails each allocation while the reader is constructed. The stream is opened before, and the
    // hook comes off before the first row is read, so only the reader's own memory is refused.
    Memory::SetFailureHook([](size_t, const char*, int) { return true; });
    {
        CsvReader reader(stream);
        Memory::SetFailureHook(nullptr);
        // Without a buffer the reader acts as on an empty input: one row without fields, then
        // false.
        EXPECT_TRUE(reader.ReadRow(fields));
        EXPECT_TRUE(fields.empty());
        EXPECT_FALSE(reader.ReadRow(fields));
    }
    EXPECT_TRUE(capture.Contains("no memory"));
}

}  // namespace
}  // namespace vel
