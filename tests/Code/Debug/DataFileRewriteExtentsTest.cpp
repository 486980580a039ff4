// The extents splice on small texts: the shapes of fields it refuses, and what a failure leaves.
#include "Code/Debug/DataFileRewrite.h"
#include "Code/Debug/ExtentsSnapshot.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// Wraps the field text in a complete file with one record named Rock, so that a case differs from
// its neighbours just in the fields under test.
std::string File(const std::string& record)
{
    return "{\nObstacles = [\n    {\n        Name = \"Rock\"\n        " + record + "\n    }\n]\n}\n";
}

TEST(DataFileRewriteExtentsTest, FieldsOfAnotherShapeAndCutTextsAreRefusedWithNothingWritten)
{
    struct Case
    {
        std::string mText;
        std::string mMessage;
        // True for failures met inside the Rock record, false for the last two cases, which fail
        // before any record is reached.
        bool mLogged;
    } cases[] = {
        {File("Thing = { Offset = 3 }"), "encountered badly formatted Thing field.", true},
        {File("Thing = { Offset = { X = 1 } }"), "encountered badly formatted Thing field.", true},
        {File("Thing = { Tallness = { } }"), "encountered badly formatted Thing field.", true},
        {File("Thing = [ ]"), "encountered badly formatted Thing field.", true},
        {File("InheritFrom = { } Thing = { }"), "encountered badly formatted InheritFrom field.", true},
        {File("Other = { Thing = { Tallness = 1 } }"), "encountered badly formatted Thing field.", true},
        {"{\nObstacles = [\n    {\n        Name = \"Rock\"\n        Thing = { Points = [ { X = 1",
         "encountered unexpected end of file.", true},
        {"{\nObstacles = [\n    {\n        Name = \"Rock\"\n        Thing = { Tallness = 1",
         "encountered unexpected end of file.", true},
        {"{\nUnits = [ ]\n}\n", "unexpected end of stream", false},
        {"{\nObstacles [ ]\n}\n", "expected '=', encountered: [", false},
    };
    ExtentsSnapshot snapshot;
    for (const Case& c : cases)
    {
        // A value the splice would have to overwrite or extend; finding it intact shows that a
        // refusal leaves the output alone.
        std::string out = "kept";
        SpliceFailure failure;
        EXPECT_FALSE(SpliceExtents(c.mText, "Obstacles", "Rock", snapshot, "P.sjson", out, failure)) << c.mText;
        EXPECT_EQ(failure.mMessage, "Unable to save changes to P.sjson, " + c.mMessage) << c.mText;
        EXPECT_EQ(failure.mLogged, c.mLogged) << c.mText;
        EXPECT_EQ(out, "kept");
    }
}

// The Offset inside Light must survive as it is, while Thing itself, which has no Offset of its
// own, gets a new one from the snapshot. The parent is written before Thing, on the same line.
TEST(DataFileRewriteExtentsTest, ExtentsKeysInsideNestedObjectsAreCopiedAndAParentGoesBeforeTheNextKey)
{
    ExtentsSnapshot snapshot;
    snapshot.mInheritFrom = HashGuid::Intern("Crate");
    // Expected in the file as -1: the half is rounded away from zero, not cut to 0.
    snapshot.mTallness = -0.5f;
    std::string out;
    SpliceFailure failure;
    ASSERT_TRUE(SpliceExtents(File("Thing = {Light = { Offset = { X = 1 Y = 1 } } Tallness = 2}"), "Obstacles", "Rock",
                              snapshot, "P.sjson", out, failure))
        << failure.mMessage;
    EXPECT_EQ(out, "{\nObstacles = [\n    {\n        Name = \"Rock\"\n        InheritFrom = \"Crate\" Thing = {Light = "
                   "{ Offset = { X = 1 Y = 1 } } Tallness = -1\r\n        Offset = { X = 0 Y = 0 }\r\n      }\n    "
                   "}\n]\n}\n");

    // A parent name that could break the file's quotes is refused.
    snapshot.mInheritFrom = HashGuid::Intern("Bad\"Parent");
    // The text still holds the result of the successful splice, so it is emptied first; otherwise
    // the check below could not show that nothing was written.
    out.clear();
    EXPECT_FALSE(SpliceExtents(File("Thing = { }"), "Obstacles", "Rock", snapshot, "P.sjson", out, failure));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace vel
