// The DataFileWriter tool, started as a program on a content root of its own: new obstacle records
// added by inheriting or copying, refusals that leave the file as it was, and the check-out of a
// read-only file through a version-control client the test puts first on PATH.
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"
#include "Support/ToolProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{
namespace fs = std::filesystem;

// Each test works on its own copy of the fixture below mFolder: SetUp places it, Add runs the tool
// on it, and the checks compare the bytes on disk with earlier ones. InstallClient has to come
// before Add, because the tool inherits PATH when it starts.
class DataFileWriterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Binary mode keeps the line ends as they are, which the byte comparisons below depend on.
        // A fixture that cannot be opened leaves mOriginal empty, and the assertion then keeps the
        // test body from running.
        std::ifstream fixture(test::DataPath("DataFileWriters/Props.sjson"), std::ios::binary);
        std::ostringstream bytes;
        bytes << fixture.rdbuf();
        mOriginal = bytes.str();
        ASSERT_FALSE(mOriginal.empty());
        mFolder.Write("Content/Game/Obstacles/Props.sjson", mOriginal);
        ::chmod(DataFile().c_str(), 0640);
    }

    std::string DataFile() const { return mFolder.File("Content/Game/Obstacles/Props.sjson"); }
    // Gives the permission bits without the file type; -1 marks a failed stat and equals none of
    // the expected modes.
    int Mode() const
    {
        struct stat info = {};
        return ::stat(DataFile().c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
    }

    // A "p4" first on PATH that notes its arguments one per line in "p4.log" and then runs `then`.
    void InstallClient(const std::string& then)
    {
        // The loop appends, so p4.log gathers the arguments of all calls until a test removes it.
        // The given command runs last and so sets the script's exit status: "exit 1" refuses,
        // while a chmod passes on its own status.
        mFolder.Write("bin/p4", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + mFolder.File("p4.log") +
                                    "\"; done\n" + then + "\n");
        ::chmod(mFolder.File("bin/p4").c_str(), 0755);
        // An unset PATH comes back as a null pointer, which must not go into a std::string. The
        // old value stays behind the bin folder because the script's chmod is still looked up
        // there.
        const char* path = std::getenv("PATH");
        // The new value is joined before emplace destroys an earlier ScopedEnv, so the text behind
        // getenv's pointer is read first. After a second call bin simply stands in front twice.
        mPath.emplace("PATH", (mFolder.File("bin") + ":" + (path != nullptr ? path : "")).c_str());
    }

    // The how argument is the bare option --inherit or --copy, and an empty content means the root
    // that SetUp filled. Callers judge the save by the "result" line, since a refused save also
    // exits with 0.
    test::ToolRun Add(const std::string& source, const char* how, const std::string& name, const std::string& graphic,
                      const std::string& content = std::string())
    {
        return test::RunTool("DataFileWriter",
                             {"--content", content.empty() ? mFolder.File("Content") : content, "add", "--source",
                              source, "--organization", "Props", how, "--name", name, "--graphic", graphic},
                             test::ToolErrors::Discard);
    }

    test::TempDir mFolder;
    std::string mOriginal;
    // Stays empty until InstallClient is called, so other tests keep the PATH they were started
    // with. Declared last, it is destroyed before the folder its value points into.
    std::optional<test::ScopedEnv> mPath;
};

TEST_F(DataFileWriterTest, AddsInheritingAndCopiedRecordsAndRefusesNamesThatWouldHarmTheFile)
{
    const test::ToolRun inherit = Add("Rock", "--inherit", "Boulder", "Props/Boulder");
    ASSERT_EQ(inherit.mExitCode, 0) << inherit.mOutput;
    EXPECT_EQ(inherit.mLines, std::vector<std::string>{"result saved"});
    const std::string rockEnd = "Tallness = 10 }\n    }";
    const size_t at = mOriginal.find(rockEnd) + rockEnd.size();
    // Both ends come from mOriginal, so one comparison also proves that no other byte changed. The
    // new record uses CRLF although Rock's lines end in LF, and it holds just its own fields:
    // Rock's Tallness is left to the InheritFrom link.
    std::string expected = mOriginal.substr(0, at) +
                           "\r\n    {\r\n      Name = \"Boulder\"\r\n      InheritFrom = \"Rock\"\r\n"
                           "      DisplayInEditor = true\r\n      Thing =\r\n      {\r\n"
                           "        EditorOutlineDrawBounds = false\r\n        Graphic = \"Props/Boulder\"\r\n"
                           "      }\r\n    }\r\n" +
                           mOriginal.substr(at);
    EXPECT_EQ(mFolder.Read("Content/Game/Obstacles/Props.sjson"), expected) << "right after Rock's closing brace";

    const test::ToolRun copy = Add("Tree", "--copy", "Sapling", "Props/Sapling");
    EXPECT_EQ(copy.mLines, std::vector<std::string>{"result saved"}) << copy.mOutput;
    const std::string now = mFolder.Read("Content/Game/Obstacles/Props.sjson");
    // A copy takes over the source's text instead of linking to it: Sapling has Tree's parent
    // Rock, with the LF and indent of that text, where an inherited record would name Tree.
    EXPECT_NE(now.find("Name = \"Sapling\"\n        InheritFrom = \"Rock\""), std::string::npos) << now;
    EXPECT_NE(now.find("Graphic = \"Props/Sapling\" // leafy"), std::string::npos) << "Tree's own text, comment kept";
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a save that
    // dropped the old bits would show here.
    EXPECT_EQ(Mode(), 0640) << "the file keeps its permission bits";

    // Names are refused for two reasons: a record already has the name, or its text would break
    // the file. Names are written between double quotes, so the quote in Bad"Name would end the
    // string early.
    struct Refusal
    {
        std::string mName;
        std::string mMessage;
    } refusals[] = {
        {"Tree", "a record named Tree already exists"},
        {"Bad\"Name", "the name or graphic holds characters a data file cannot keep: Bad\"Name"},
    };
    for (const Refusal& refusal : refusals)
    {
        const test::ToolRun run = Add("Rock", "--inherit", refusal.mName, "Props/X");
        EXPECT_EQ(run.mExitCode, 0);
        EXPECT_EQ(run.Line("result "), "result failed") << run.mOutput;
        EXPECT_NE(run.mOutput.find("ASSERT Unable to save changes to " + DataFile() + ", " + refusal.mMessage),
                  std::string::npos)
            << run.mOutput;
        EXPECT_EQ(mFolder.Read("Content/Game/Obstacles/Props.sjson"), now) << refusal.mName;
    }
    EXPECT_EQ(mFolder.Names("Content/Game/Obstacles"), std::vector<std::string>{"Props.sjson"})
        << "no temporary file is left";
}

TEST_F(DataFileWriterTest, AReadOnlyFileIsOpenedForEditAndOnlyAGrantedCheckOutIsWritten)
{
    // A writable file runs no client.
    InstallClient("exit 0");
    EXPECT_EQ(Add("Rock", "--inherit", "Boulder", "Props/Boulder").Line("result "), "result saved");
    EXPECT_FALSE(fs::exists(mFolder.File("p4.log")));

    // A client that refuses: the file stays read-only and unchanged.
    const std::string before = mFolder.Read("Content/Game/Obstacles/Props.sjson");
    ::chmod(DataFile().c_str(), 0444);
    InstallClient("exit 1");
    const test::ToolRun refused = Add("Rock", "--inherit", "Pebble", "Props/Pebble");
    EXPECT_EQ(refused.Line("result "), "result failed") << refused.mOutput;
    EXPECT_TRUE(
        refused.Has("ASSERT Unable to save changes to " + DataFile() + ", failed to open for edit in Perforce."))
        << refused.mOutput;
    // The path is the third argument, which the granting client below relies on when it changes
    // $3. Because the script appends, equality also proves a single call, provided the log is
    // removed before the next run.
    EXPECT_EQ(mFolder.Read("p4.log"), "-s\nedit\n" + DataFile() + "\n") << "exactly these three arguments";
    EXPECT_EQ(mFolder.Read("Content/Game/Obstacles/Props.sjson"), before);
    EXPECT_EQ(Mode(), 0444);

    // A client that grants write access to the file it was given: the save goes through.
    fs::remove(mFolder.File("p4.log"));
    // The client itself makes the file writable. Adding the owner's write bit to 0444 gives 0644,
    // the mode expected after the save; 0444 would mean that the tool had put the old bits back.
    InstallClient("chmod u+w \"$3\"");
    const test::ToolRun granted = Add("Rock", "--inherit", "Pebble", "Props/Pebble");
    EXPECT_EQ(granted.Line("result "), "result saved") << granted.mOutput;
    EXPECT_EQ(mFolder.Read("p4.log"), "-s\nedit\n" + DataFile() + "\n");
    EXPECT_NE(mFolder.Read("Content/Game/Obstacles/Props.sjson").find("Name = \"Pebble\""), std::string::npos);
    EXPECT_EQ(Mode(), 0644) << "the bits the check-out gave";
    EXPECT_EQ(mFolder.Names("Content/Game/Obstacles"), std::vector<std::string>{"Props.sjson"});
}

TEST_F(DataFileWriterTest, TheDemoObstacleFileTakesANewRecordAndBadCommandLinesEndWithStatusTwo)
{
    fs::create_directories(mFolder.File("Demo/Game/Obstacles"));
    fs::copy_file(test::DataPath("../../Content/Game/Obstacles/Props.sjson"),
                  mFolder.File("Demo/Game/Obstacles/Props.sjson"));
    const test::ToolRun demo = Add("Crate", "--inherit", "BigCrate", "Props/Crate", mFolder.File("Demo"));
    EXPECT_EQ(demo.mLines, std::vector<std::string>{"result saved"}) << demo.mOutput;

    // In order: no content root, neither --inherit nor --copy, an unknown command, and both
    // options at once. The first list spells out its type because the loop deduces the element
    // type from it; the bare braces after it have none.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"add", "--source", "Rock", "--organization", "Props", "--inherit", "--name", "A",
                                   "--graphic", "B"},
          {"--content", mFolder.File("Content"), "add", "--source", "Rock", "--organization", "Props", "--name", "A",
           "--graphic", "B"},
          {"--content", mFolder.File("Content"), "remove"},
          {"--content", mFolder.File("Content"), "add", "--source", "Rock", "--organization", "Props", "--inherit",
           "--copy", "--name", "A", "--graphic", "B"}})
        EXPECT_EQ(test::RunTool("DataFileWriter", arguments, test::ToolErrors::Discard).mExitCode, 2);
}

// The extent editor's save over tests/data/DataFileWriters/Extents.
class DataFileWriterExtentsTest : public testing::Test
{
protected:
    // mProps keeps the obstacle file as it was before any save, while Props reads the disk anew at
    // each call.
    void SetUp() override
    {
        fs::copy(test::DataPath("DataFileWriters/Extents"), mFolder.File("Content"), fs::copy_options::recursive);
        mProps = mFolder.Read("Content/Game/Obstacles/Props.sjson");
    }

    test::ToolRun Save(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> all = {"--content", mFolder.File("Content"), "extents"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return test::RunTool("DataFileWriter", all, test::ToolErrors::Discard);
    }
    std::string Props() const { return mFolder.Read("Content/Game/Obstacles/Props.sjson"); }
    std::string PropsPath() const { return mFolder.File("Content/Game/Obstacles/Props.sjson"); }

    test::TempDir mFolder;
    std::string mProps;
};

TEST_F(DataFileWriterExtentsTest, TheExtentsMoveToTheEndOfTheThingBlockRoundedAndEveryOtherByteStays)
{
    // Values are rounded to whole numbers, halves away from zero: 12.5 becomes 13, -12.5 becomes
    // -13, -4.5 becomes -5 and 0.4 becomes 0. Rounding halves to even would give 12 and -4, and a
    // floor after adding 0.5 would give -12.
    const test::ToolRun rock = Save({"--kind", "obstacle", "--organization", "Props", "--name", "Rock", "--tallness",
                                     "12.5", "--offset", "-12.5,0.4", "--point", "1.5,2", "--point", "3,-4.5"});
    ASSERT_EQ(rock.mExitCode, 0) << rock.mOutput;
    EXPECT_EQ(rock.mLines,
              (std::vector<std::string>{"log info Saved changes to " + PropsPath(), "result saved", "unsaved 0"}));
    // Tallness first, Offset and Points among other fields (the nested Offset is no field of the
    // block); the first of the two records named Rock.
    const std::string thingStart = "        Thing = {\n            ";
    // Finds the first Thing block of this layout, so Rock has to come before others like it in the
    // fixture. The offset in close is that of the block's closing brace, as the added length ends
    // just before it.
    const size_t thing = mProps.find(thingStart);
    const size_t close =
        mProps.find("            Scale = 2\n        }") + std::string("            Scale = 2\n        ").size();
    // The new fields go in where the closing brace stood. The eight blanks before it stay and gain
    // two more ahead of Tallness, the new lines end in CRLF, and the brace returns behind six
    // blanks.
    const std::string expected = mProps.substr(0, thing) + thingStart + "Graphic = \"Props/Rock\"\n            " +
                                 "Nested = { Offset = { X = 9 Y = 9 } }\n            Scale = 2\n        " +
                                 "  Tallness = 13\r\n" + "        Offset = { X = -13 Y = 0 }\r\n" +
                                 "        Points = [\r\n" + "          { X = 2 Y = 2 }\r\n" +
                                 "          { X = 3 Y = -5 }\r\n" + "        ]\r\n" + "      " + mProps.substr(close);
    EXPECT_EQ(Props(), expected);
    EXPECT_NE(Props().find("Name = \"Rock\"\n        Thing = { Tallness = 99 }"), std::string::npos);

    // A new parent in place of the file's own; no points: the block keeps no Points field.
    const std::string before = Props();
    // Zeros count as given values: Tallness = 0 and the zero Offset are written, not skipped as
    // defaults. The file already holds Rock's new extents, so the comparison starts from before
    // and not from mProps.
    const test::ToolRun tree = Save({"--kind", "obstacle", "--organization", "Props", "--name", "Tree", "--parent",
                                     "Crate", "--tallness", "0", "--offset", "0,0"});
    EXPECT_EQ(tree.Line("result "), "result saved") << tree.mOutput;
    const std::string treeOld = "InheritFrom = \"Rock\"\n        Thing = {\n            Graphic = \"Props/Tree\" // "
                                "leafy\n            Points = [ { X = 1 Y = 1 } ]\n        }";
    const std::string treeNew = "InheritFrom = \"Crate\"\n        Thing = {\n            Graphic = \"Props/Tree\" // "
                                "leafy\n            Tallness = 0\r\n        Offset = { X = 0 Y = 0 }\r\n      }";
    ASSERT_NE(before.find(treeOld), std::string::npos);
    std::string expectedTree = before;
    expectedTree.replace(before.find(treeOld), treeOld.size(), treeNew);
    EXPECT_EQ(Props(), expectedTree);

    // A unit file (CRLF) under its own key.
    const test::ToolRun grunt =
        Save({"--kind", "unit", "--organization", "Enemies", "--name", "Grunt", "--tallness", "7", "--offset", "1,-1"});
    EXPECT_EQ(grunt.Line("result "), "result saved") << grunt.mOutput;
    EXPECT_EQ(mFolder.Read("Content/Game/Units/Enemies.sjson"),
              "{\r\nUnits = [\r\n    {\r\n        Name = \"Grunt\"\r\n        Thing = { Tallness = 7\r\n"
              "        Offset = { X = 1 Y = -1 }\r\n      }\r\n    }\r\n]\r\n}\r\n");
    EXPECT_EQ(mFolder.Names("Content/Game/Obstacles"), (std::vector<std::string>{"Props.sjson", "Unbraced.sjson"}))
        << "no temporary file is left";
}

TEST_F(DataFileWriterExtentsTest, RecordsItCannotRewriteLeaveTheFileAndTheUnsavedFlag)
{
    // The lines are the tool's complete output in order. Where a file cannot be used, its own
    // reason comes first and the general "check log" message follows; the unsupported kind names
    // no file at all. A good save would end with "unsaved 0".
    struct Case
    {
        std::vector<std::string> mArguments;
        std::vector<std::string> mLines;
    } cases[] = {
        {{"--kind", "obstacle", "--organization", "Props", "--name", "Hidden"},
         {"log error Unable to save changes to " + PropsPath() + ", encountered unexpected end of file.",
          "ASSERT Unable to save changes to " + PropsPath() + ", encountered unexpected end of file.",
          "log error Unable to save changes to " + PropsPath() + ", check log for additional errors",
          "ASSERT Unable to save changes to " + PropsPath() + ", check log for additional errors", "result failed",
          "unsaved 1"}},
        {{"--kind", "obstacle", "--organization", "Props", "--name", "Bare"},
         {"log error Unable to save changes to " + PropsPath() + ", encountered badly formatted Thing field.",
          "ASSERT Unable to save changes to " + PropsPath() + ", encountered badly formatted Thing field.",
          "log error Unable to save changes to " + PropsPath() + ", check log for additional errors",
          "ASSERT Unable to save changes to " + PropsPath() + ", check log for additional errors", "result failed",
          "unsaved 1"}},
        {{"--kind", "obstacle", "--organization", "Unbraced", "--name", "Rock"},
         {"ASSERT Unable to save changes to " + mFolder.File("Content/Game/Obstacles/Unbraced.sjson") +
              ", expected '{', encountered: s",
          "log error Unable to save changes to " + mFolder.File("Content/Game/Obstacles/Unbraced.sjson") +
              ", check log for additional errors",
          "ASSERT Unable to save changes to " + mFolder.File("Content/Game/Obstacles/Unbraced.sjson") +
              ", check log for additional errors",
          "result failed", "unsaved 1"}},
        {{"--kind", "projectile", "--organization", "Props", "--name", "Rock"},
         {"ASSERT Unable to save game data type: 3, not Obstacle or Unit", "result failed", "unsaved 1"}},
        {{"--kind", "obstacle", "--organization", "Missing", "--name", "Rock"},
         {"log error ResourceDirector(31): Missing.sjson Create Read Stream Had Errors.",
          "ASSERT ResourceDirector(31): Missing.sjson Create Read Stream Had Errors.",
          "log error Unable to save changes to " + mFolder.File("Content/Game/Obstacles/Missing.sjson") +
              ", check log for additional errors",
          "ASSERT Unable to save changes to " + mFolder.File("Content/Game/Obstacles/Missing.sjson") +
              ", check log for additional errors",
          "result failed", "unsaved 1"}},
    };
    // Not const, because the loop appends the tallness and offset that the cases share. Index 5 in
    // the message is the value after --name.
    for (Case& c : cases)
    {
        for (const char* value : {"--tallness", "1", "--offset", "0,0"})
            c.mArguments.push_back(value);
        const test::ToolRun run = Save(c.mArguments);
        EXPECT_EQ(run.mExitCode, 0);
        EXPECT_EQ(run.mLines, c.mLines) << c.mArguments[5];
    }
    // One check after the loop covers all the failed saves. The folder listing also shows that
    // asking for the organization Missing creates no Missing.sjson.
    EXPECT_EQ(Props(), mProps);
    EXPECT_EQ(mFolder.Names("Content/Game/Obstacles"), (std::vector<std::string>{"Props.sjson", "Unbraced.sjson"}));
    EXPECT_EQ(
        Save({"--kind", "obstacle", "--organization", "Props", "--name", "Rock", "--tallness", "x", "--offset", "0,0"})
            .mExitCode,
        2);
}

}  // namespace
}  // namespace vel
