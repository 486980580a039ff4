/*
 * Checks how a group reference is read from JSON-like text into a MapThingGroupId. Each test
 * parses a small document, looks up the value under "v" and hands its index to VBF_Deserialize
 * together with a context that points at the reader's data. The reader therefore has to stay alive
 * until the read is done. Reports and the current line number are observed through state outside
 * the object being read.
 */
#include "Code/DataStructures/MapData/MapThingGroupId.h"

#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
// One input text, the name expected after the read, and the number of reports the read should
// raise.
struct Case
{
    const char* mText;
    const char* mExpected;
    size_t mReports;
};

TEST(MapThingGroupIdTest, ReadsTheNameAndDropsTheId)
{
    const Case cases[] = {
        {"v = {Id = 4 Name = \"Lights\"}", "Lights", 0},
        {"v = {Name = \"null\" Id = 4}", "", 0},
        {"v = {Id = 4}", "Before", 0},
        {"v = {Id = 4 Colour = 3 Name = \"Props\"}", "Props", 0},
        {"v = \"Lights\"", "Before", 1},
        {"v = [1]", "Before", 1},
    };
    for (const Case& c : cases)
    {
        JsonGameDataReader reader(c.mText);
        ASSERT_FALSE(reader.HasError()) << c.mText;
        VBF_ReadContext context;
        context.pData = reader.mData;
        int32_t value = ConfigData::ObjectLookup(reader.mData, reader.GetRoot(), "v");
        test::AssertRecorder recorder;
        // Starts with a known name so that an untouched target can be told from one that was
        // cleared.
        MapThingGroupId group{HashGuid("Before")};
        VBF_Deserialize(context, value, group);
        EXPECT_EQ(group.mName, HashGuid(c.mExpected)) << c.mText;
        EXPECT_EQ(recorder.Count(), c.mReports) << c.mText;
        if (c.mReports != 0)
        {
            EXPECT_TRUE(recorder.Saw("Couldn't Parse MapThingGroupId")) << c.mText;
        }
    }
}

TEST(MapThingGroupIdTest, EachEntrySetsTheCurrentLine)
{
    JsonGameDataReader reader("v = {\n  Id = 4\n  Name = \"Lights\"\n}");
    ASSERT_FALSE(reader.HasError());
    VBF_ReadContext context;
    context.pData = reader.mData;
    VBF_SetCurrentLine(0);
    MapThingGroupId group;
    VBF_Deserialize(context, ConfigData::ObjectLookup(reader.mData, reader.GetRoot(), "v"), group);
    EXPECT_EQ(VBF_GetCurrentLine(), 3);
}
}  // namespace
}  // namespace vel
