/*
 * Checks how a new obstacle record is put into an existing data file, first as a splice on text in
 * memory and then as a whole write through ImAssetSwatch. The splice tests compare complete
 * outputs, so a lost or changed byte anywhere fails them. The write tests work in a temporary
 * directory that stands in for the obstacles resource directory, with a fake or hanging Perforce
 * client. That directory setting and the checkout timeout are shared by the process, so they are
 * saved and put back at the end of each test that changes them.
 */
#include "Code/Debug/DataFileRewrite.h"
#include "Code/Debug/ImAssetSwatch.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/FakeP4.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Fills the fixed-size character arrays with snprintf, which cuts text that is too long and always
// ends it with a zero. The organization is Props throughout, which the write tests rely on: their
// file is Props.sjson.
NewObstacleArgs Args(const char* source, bool copy, const char* name, const char* graphic)
{
    NewObstacleArgs args;
    std::snprintf(args.SourceName, sizeof(args.SourceName), "%s", source);
    std::snprintf(args.SourceOrganization, sizeof(args.SourceOrganization), "%s", "Props");
    args.IsCopy = copy;
    std::snprintf(args.Name, sizeof(args.Name), "%s", name);
    std::snprintf(args.Graphic, sizeof(args.Graphic), "%s", graphic);
    return args;
}

// The record expected from an inherit of Rock named Boulder. It begins with its own line break
// because it is inserted directly after the source's closing brace, and it has CRLF line ends even
// when the surrounding file uses plain LF.
const std::string kInherit = "\r\n    {\r\n"
                             "      Name = \"Boulder\"\r\n"
                             "      InheritFrom = \"Rock\"\r\n"
                             "      DisplayInEditor = true\r\n"
                             "      Thing =\r\n      {\r\n        EditorOutlineDrawBounds = false\r\n"
                             "        Graphic = \"Props/Boulder\"\r\n"
                             "      }\r\n    }\r\n";

// Starts with a marker in the output because a successful splice appends to it; the marker is cut
// off again before the result is returned. On a refusal the marker itself comes back, which
// matches none of the expected files, so a comparison in the caller fails.
std::string Splice(const std::string& text, const NewObstacleArgs& args, std::string& error)
{
    std::string out = "unchanged";
    if (!SpliceObstacleRecord(text, args, "P.sjson", out, error))
        return out;
    return out.substr(std::strlen("unchanged"));
}

// The inherit record stands right after the source's "}", the file's own text after it; the copy
// is the source's own text (comment and other keys kept) with only the two values replaced, placed
// after the whitespace that follows the source. Both line-end forms keep every other byte.
TEST(DataFileRewriteObstacleTest, InheritAndCopyKeepEveryOtherByte)
{
    for (const char* file : {"DataFileWriters/Props.sjson", "DataFileWriters/PropsCrlf.sjson"})
    {
        SCOPED_TRACE(file);
        // Reads in binary mode so that the line ends arrive unchanged on any platform. A file that
        // can't be opened gives an empty string, which the assertion below stops before any offset
        // is computed from it.
        const std::string text = [&] {
            FILE* f = std::fopen(test::DataPath(file).c_str(), "rb");
            std::string bytes;
            for (int c; f != nullptr && (c = std::fgetc(f)) != EOF;)
                bytes += static_cast<char>(c);
            if (f != nullptr)
                std::fclose(f);
            return bytes;
        }();
        ASSERT_FALSE(text.empty());
        const std::string nl = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        std::string error;

        // Four spaces and the brace are five characters, so the offset is just past the brace of
        // the first record and before its line end.
        const size_t rockEnd = text.find("    }" + nl) + 5;
        EXPECT_EQ(Splice(text, Args("Rock", false, "Boulder", "Props/Boulder"), error),
                  text.substr(0, rockEnd) + kInherit + text.substr(rockEnd));

        const size_t treeStart = text.find("    {" + nl + "        // a tree");
        const size_t hiddenStart = text.find("{" + nl + "        Thing = { Graphic = \"Props/Hidden\"");
        // Cuts the Tree record from its opening brace up to, but not including, the line end and
        // four-space indent in front of the next record. Both offsets skip four spaces: treeStart
        // points at the indent, hiddenStart at the brace itself.
        const std::string tree = text.substr(treeStart + 4, hiddenStart - 4 - treeStart - 4 - nl.size());
        std::string copy = tree;
        // The search includes the quotes to hit the whole name; the added 1 steps over the opening
        // quote, so just the four letters are replaced. The graphic path below is ten characters
        // long.
        copy.replace(copy.find("\"Tree\"") + 1, 4, "Sapling");
        copy.replace(copy.find("Props/Tree"), 10, "Props/Sapling");
        // The first part runs up to the next record's brace and so already ends with a line end
        // and indent. The last part starts before that same whitespace, so it appears again after
        // the copy and both records stay on lines of their own.
        EXPECT_EQ(Splice(text, Args("Tree", true, "Sapling", "Props/Sapling"), error),
                  text.substr(0, hiddenStart) + copy + text.substr(hiddenStart - 4 - nl.size()));
    }
}

// Every refusal leaves the output untouched and says why (no message for a source that is not there).
TEST(DataFileRewriteObstacleTest, RefusalsWriteNothing)
{
    // A record with its name before its graphic, the order a copy needs. The last two cases break
    // that order or leave the graphic out and get the same message, while an inherit works without
    // a graphic in the source, as the test with two sources shows.
    const std::string good = "{ Obstacles = [ { Name = \"A\" Thing = { Graphic = \"G\" } } ] }";
    struct Case
    {
        std::string text;
        NewObstacleArgs args;
        // A part of the expected error. Empty means that the source was not found, and then the
        // error itself must come back empty.
        std::string message;
    } cases[] = {
        {"Obstacles = [ { Name = \"A\" } ]", Args("A", false, "B", "G"), "P.sjson, expected '{', encountered: s"},
        {"{ Units = [ ] }", Args("A", false, "B", "G"), "P.sjson, unexpected end of stream"},
        {"{ Obstacles [ ] }", Args("A", false, "B", "G"), "expected '=', encountered: ["},
        {"{ Obstacles = { } }", Args("A", false, "B", "G"), "expected '[', encountered: {"},
        {"{ Obstacles = [ x ] }", Args("A", false, "B", "G"), "expected '{', encountered: x"},
        {"{ Obstacles = [ { Name = \"A\" ", Args("A", false, "B", "G"), "expected '}', encountered: "},
        {good, Args("Z", false, "B", "G"), ""},
        {good, Args("A", true, "A", "G"), "a record named A already exists"},
        {"{ Obstacles = [ { Name = \"B\" } { Name = \"A\" } ] }", Args("A", false, "B", "G"),
         "a record named B already exists"},
        {"{ Obstacles = [ { Thing = { Graphic = \"G\" } Name = \"A\" } ] }", Args("A", true, "B", "G"),
         "originalObject.Name.At < originalObject.Graphic.At"},
        {"{ Obstacles = [ { Name = \"A\" } ] }", Args("A", true, "B", "G"),
         "originalObject.Name.At < originalObject.Graphic.At"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string out = "before";
        // Old text in the error shows that the splice clears it for a missing source instead of
        // leaving the message of an earlier call.
        std::string error = "stale";
        EXPECT_FALSE(SpliceObstacleRecord(c.text, c.args, "P.sjson", out, error));
        EXPECT_EQ(out, "before");
        if (c.message.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Two records of the source's name: the new one goes in once, after the first.
// A file cut right after the source record (its array and root left open): the new record still
// goes in after the source and every byte of the file stays, where the record and the text before
// the source were once lost.
TEST(DataFileRewriteObstacleTest, ASourceAtTheEndOfTheTextKeepsTheWholeFile)
{
    const std::string text = "{\nObstacles = [\n    {\n        Name = \"Rock\"\n"
                             "        Thing = { Graphic = \"Props/Rock\" }\n    }\n";
    // The array and root are never closed here, so the last brace in the text is the one that ends
    // the Rock record.
    const size_t rockEnd = text.rfind('}') + 1;
    std::string error;
    EXPECT_EQ(Splice(text, Args("Rock", false, "Boulder", "Props/Boulder"), error),
              text.substr(0, rockEnd) + kInherit + text.substr(rockEnd));
    // The copy goes after the whitespace that follows the source, here the final line end, so the
    // entire original text must come first.
    const std::string copied = Splice(text, Args("Rock", true, "Pebble", "Props/Pebble"), error);
    EXPECT_EQ(copied.substr(0, text.size()), text) << error;
    EXPECT_NE(copied.find("Name = \"Pebble\""), std::string::npos);
}

// The new record goes directly behind the first source's brace and therefore before the comma,
// which then follows the new record. The second A stays as it was.
TEST(DataFileRewriteObstacleTest, InsertsOnceAtTheFirstOfTwoSources)
{
    const std::string text = "{ Obstacles = [ { Name = \"A\" }, { Name = \"A\" } ] }";
    std::string error;
    const std::string out = Splice(text, Args("A", false, "Boulder", "Props/Boulder"), error);
    // Builds the expected record from the shared one by swapping the four letters of Rock, which
    // occur first in the InheritFrom value, for A.
    EXPECT_EQ(out, "{ Obstacles = [ { Name = \"A\" }" + kInherit.substr(0, kInherit.find("Rock")) + "A" +
                       kInherit.substr(kInherit.find("Rock") + 4) + ", { Name = \"A\" } ] }");
}

// The "Obstacles" key stands after other keys of the root, past a value and a nested key that read
// the same: both splices find the array and keep every other byte.
TEST(DataFileRewriteObstacleTest, TheObstaclesKeyIsFoundAfterOtherRootKeys)
{
    // Two decoys come before the real array: a nested key with the value 2 and a string that reads
    // Obstacles. A plain text search would stop at the first of them.
    const std::string head = "{ Defaults = { Scale = 1 Obstacles = 2 } Kind = \"Obstacles\" Obstacles = [ { Name = "
                             "\"Rock\" Thing = { Graphic = \"r\" } }";
    const std::string text = head + " ] }";
    std::string error;
    EXPECT_EQ(Splice(text, Args("Rock", false, "Boulder", "Props/Boulder"), error), head + kInherit + " ] }") << error;
    EXPECT_EQ(Splice(text, Args("Rock", true, "Pebble", "p"), error),
              head + " { Name = \"Pebble\" Thing = { Graphic = \"p\" } } ] }")
        << error;
    // A root with one plain key before the array.
    const std::string plain = "{ Defaults = { Scale = 1 } Obstacles = [ { Name = \"Rock\" Thing = { Graphic = \"r\" } } ] }";
    // The first pair of closing braces ends Thing and then the record; adding 3 steps past both
    // and the space between them. The brace after Scale is followed by a key and does not match.
    const size_t rockEnd = plain.find("} }") + 3;
    EXPECT_EQ(Splice(plain, Args("Rock", false, "Boulder", "Props/Boulder"), error),
              plain.substr(0, rockEnd) + kInherit + plain.substr(rockEnd))
        << error;
    // A root whose only "Obstacles" is a value or a nested key has no array to write into.
    for (const char* none : {"{ Kind = \"Obstacles\" }", "{ Defaults = { Obstacles = [ { Name = \"Rock\" } ] } }"})
    {
        std::string out = "before";
        EXPECT_FALSE(SpliceObstacleRecord(none, Args("Rock", false, "Boulder", "G"), "P.sjson", out, error)) << none;
        EXPECT_EQ(out, "before");
        EXPECT_NE(error.find("P.sjson, unexpected end of stream"), std::string::npos) << error;
    }
}

TEST(DataFileRewriteObstacleTest, TextsThatCouldChangeTheFileAreRefused)
{
    // The second argument says whether path separators may appear: a/b is refused without it,
    // while both slash forms pass with it. Two dots in a row are refused either way, though single
    // dots are fine.
    EXPECT_TRUE(IsDataFileText("Rock_2-b.c", false));
    EXPECT_TRUE(IsDataFileText("Props/Rock\\A", true));
    for (const char* bad : {"", "Bad\"Name", "a}b", "a\nb", "a b", "../x", "a/b"})
        EXPECT_FALSE(IsDataFileText(bad, false)) << bad;
    EXPECT_FALSE(IsDataFileText("Props/../x", true));
}

// The whole write: the file is replaced with its permission bits, no temporary file is left, and a
// refused name, a duplicate or a read-only file leave the file byte-identical.
TEST(DataFileRewriteObstacleTest, SwatchAddReplacesOnlyOnSuccess)
{
    test::TempDir root;
    const std::string original = "{\r\nObstacles = [\r\n    {\r\n        Name = \"Rock\"\r\n"
                                 "        Thing = { Graphic = \"Props/Rock\" }\r\n    }\r\n]\r\n}\r\n";
    root.Write("Obstacles/Props.sjson", original);
    // Kept so that the last line of the test can put the directory back for tests that run later
    // in the same process.
    const std::string saved = FileSystem::GetResourceDirectory(kResourceObstacles);
    FileSystem::SetResourceDirectory(kResourceObstacles, root.File("Obstacles"));
    ::chmod(root.File("Obstacles/Props.sjson").c_str(), 0640);

    // A client that answers nothing and changes nothing: a read-only file stays read-only.
    test::FakeP4 client;
    ImAssetSwatch swatch;
    {
        // Each refusal in this block raises an assert, which the recorder catches so that its text
        // can be checked. The successful add runs after the block.
        test::AssertRecorder asserts;
        swatch.mNewObstacleArgs = Args("Rock", false, "Bad\"Name", "Props/B");
        EXPECT_FALSE(swatch.AddObstacleRecord());
        EXPECT_TRUE(asserts.Saw("characters a data file cannot keep: Bad\"Name"));
        swatch.mNewObstacleArgs = Args("Rock", false, "Rock", "Props/B");
        EXPECT_FALSE(swatch.AddObstacleRecord());
        EXPECT_TRUE(asserts.Saw("a record named Rock already exists"));
        ::chmod(root.File("Obstacles/Props.sjson").c_str(), 0444);
        // The arguments are now valid and the file is read-only. The fake client leaves the mode
        // as it is, so the add must give up after the attempted checkout.
        swatch.mNewObstacleArgs = Args("Rock", false, "Boulder", "Props/Boulder");
        EXPECT_FALSE(swatch.AddObstacleRecord());
        EXPECT_TRUE(asserts.Saw("failed to open for edit in Perforce."));
        // One call in total also proves that the bad name and the duplicate, both tried on a
        // writable file, never reached the client.
        EXPECT_EQ(client.Calls(),
                  (std::vector<std::vector<std::string>>{{"-s", "edit", root.File("Obstacles/Props.sjson")}}))
            << "only the read-only file is opened for edit";
        ::chmod(root.File("Obstacles/Props.sjson").c_str(), 0640);
        EXPECT_EQ(root.Read("Obstacles/Props.sjson"), original);
    }
    swatch.mNewObstacleArgs = Args("Rock", false, "Boulder", "Props/Boulder");
    EXPECT_TRUE(swatch.AddObstacleRecord());
    // The brace that closes Thing has a single space before it, so the first match of four spaces,
    // brace and CRLF is the end of the record.
    const size_t rockEnd = original.find("    }\r\n") + 5;
    EXPECT_EQ(root.Read("Obstacles/Props.sjson"), original.substr(0, rockEnd) + kInherit + original.substr(rockEnd));
    struct stat info = {};
    ASSERT_EQ(::stat(root.File("Obstacles/Props.sjson").c_str(), &info), 0);
    // The mask drops the file type bits. A replacement file made with default permissions would be
    // unlikely to have 0640, so this shows that the old mode was carried over.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(root.Names("Obstacles"), std::vector<std::string>{"Props.sjson"});
    EXPECT_EQ(client.Calls().size(), 1u) << "a writable file runs no client";
    FileSystem::SetResourceDirectory(kResourceObstacles, saved);
}

TEST(DataFileRewriteObstacleTest, AClientThatHangsIsStoppedAndTheReadOnlyFileIsLeftAsItWas)
{
    test::TempDir root;
    const std::string original = "{\r\nObstacles = [\r\n    {\r\n        Name = \"Rock\"\r\n"
                                 "        Thing = { Graphic = \"Props/Rock\" }\r\n    }\r\n]\r\n}\r\n";
    root.Write("Obstacles/Props.sjson", original);
    ::chmod(root.File("Obstacles/Props.sjson").c_str(), 0444);
    // The exec turns the shell into the sleep, so stopping the started process ends the sleep too
    // and leaves no child running. Its 30 seconds are far beyond the 200 ms limit set below.
    root.Write("bin/p4", "#!/bin/sh\nexec sleep 30\n");
    ::chmod(root.File("bin/p4").c_str(), 0755);
    const char* path = std::getenv("PATH");
    // The script's directory goes in front so that it is found before an installed client. The
    // rest of the path stays, as the script needs it to find sleep. An unset PATH becomes an empty
    // string, since a null pointer can't be appended.
    test::ScopedEnv client("PATH", (root.File("bin") + ":" + (path != nullptr ? path : "")).c_str());
    const std::string saved = FileSystem::GetResourceDirectory(kResourceObstacles);
    FileSystem::SetResourceDirectory(kResourceObstacles, root.File("Obstacles"));
    const uint32_t limit = sDataFileCheckoutTimeoutMs;
    sDataFileCheckoutTimeoutMs = 200;
    {
        test::AssertRecorder asserts;
        ImAssetSwatch swatch;
        swatch.mNewObstacleArgs = Args("Rock", false, "Boulder", "Props/Boulder");
        EXPECT_FALSE(swatch.AddObstacleRecord());
        EXPECT_TRUE(asserts.Saw("failed to open for edit in Perforce."));
    }
    // Restored before the checks on the file, as the shortened limit is shared with other tests.
    sDataFileCheckoutTimeoutMs = limit;
    EXPECT_EQ(root.Read("Obstacles/Props.sjson"), original);
    EXPECT_EQ(root.Names("Obstacles"), std::vector<std::string>{"Props.sjson"});
    ::chmod(root.File("Obstacles/Props.sjson").c_str(), 0640);
    FileSystem::SetResourceDirectory(kResourceObstacles, saved);
}

}  // namespace
}  // namespace vel
