/*
 * Checks how script arguments are read from a script table into numbers, texts, lists and sets of
 * things, and that the first answer for a key is kept. Each test builds its arguments from script
 * text through its own host. Where there is a table, the test reads from it, changes it underneath
 * and reads again, so the order of reads and changes is what makes the checks meaningful.
 */
#include "Code/Script/CachedScriptActionArgs.h"

#include "Code/World/World.h"

#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class CachedScriptActionArgsTest : public testing::Test
{
protected:
    test::ScriptTestHost mHost;
};

TEST_F(CachedScriptActionArgsTest, ArgumentsWithoutATableDefaultToTargetsThatNameNothing)
{
    // A thing has to exist, so that the empty sets below show that the defaults match nothing, not
    // that the world is empty.
    mHost.AddThing(1000001, {"Props"});
    CachedScriptActionArgs args(mHost.MakeArgs("5"));
    EXPECT_FALSE(args.IsValid());
    // The defaults are lists of one element, an empty name or the id -1, and not empty lists.
    EXPECT_EQ(args.GetNamesOrDefault(), (std::vector<std::string>{""}));
    EXPECT_EQ(args.GetIdsOrDefault(), (std::vector<int32_t>{-1}));
    EXPECT_EQ(args.GetDestinationNamesOrDefault(), (std::vector<std::string>{""}));
    EXPECT_EQ(args.GetDestinationIdsOrDefault(), (std::vector<int32_t>{-1}));
    World::ThingSet things;
    args.GetThingIds(things);
    args.GetDestinationThingIds(things);
    EXPECT_TRUE(things.empty());
    EXPECT_EQ(args.GetFloat(HashGuid("Distance"), 3.0f), 3.0f);
}

TEST_F(CachedScriptActionArgsTest, TheFirstReadOfAKeyDecidesItsValue)
{
    CachedScriptActionArgs args(mHost.MakeArgs("{ Range = 4, On = true, Count = 2, Label = 'Gate' }"));
    const HashGuid missing("Missing");
    EXPECT_EQ(args.GetFloat(missing, 5.0f), 5.0f);
    // The default of the first read is cached as well: 7.0 is ignored and 5.0 comes back, even
    // once the table has the field.
    EXPECT_EQ(args.GetFloat(missing, 7.0f), 5.0f);

    EXPECT_EQ(args.GetFloat(HashGuid("Range"), 0.0f), 4.0f);
    EXPECT_TRUE(args.GetBool(HashGuid("On"), false));
    EXPECT_EQ(args.GetInt(HashGuid("Count"), 0), 2);
    EXPECT_STREQ(args.GetString(HashGuid("Label"), nullptr), "Gate");
    args.mTable.SetDouble("Range", 9.0);
    args.mTable.SetBool("On", false);
    args.mTable.SetInt("Count", int64_t{8});
    args.mTable.SetString("Label", "Wall");
    args.mTable.SetDouble("Missing", 1.0);
    EXPECT_EQ(args.GetFloat(HashGuid("Range"), 0.0f), 4.0f);
    EXPECT_TRUE(args.GetBool(HashGuid("On"), false));
    EXPECT_EQ(args.GetInt(HashGuid("Count"), 0), 2);
    EXPECT_STREQ(args.GetString(HashGuid("Label"), nullptr), "Gate");
    // The hash is read for the first time after the table has changed to 'Wall', yet it is made
    // from the cached text 'Gate'.
    EXPECT_EQ(args.GetHashGuid(HashGuid("Label"), HashGuid()), HashGuid("Gate"));
    EXPECT_EQ(args.GetFloat(missing, 0.0f), 5.0f);
    // The caches are separate by type: the same field read as an int is read afresh.
    EXPECT_EQ(args.GetInt(HashGuid("Range"), 0), 9);
}

TEST_F(CachedScriptActionArgsTest, TextsOutliveTheTableAndAbsentOnesAreEmpty)
{
    CachedScriptActionArgs args(mHost.MakeArgs("{ Notify = 'Door' }"));
    // A null default comes back as an empty text, so the result can be used as a string.
    EXPECT_STREQ(args.GetString(HashGuid("Absent"), nullptr), "");
    EXPECT_EQ(args.GetHashGuid(HashGuid("Other"), HashGuid("Fallback")), HashGuid("Fallback"));
    const char* notify = args.GetString(HashGuid("Notify"), nullptr);
    // Fills the text cache with 64 more entries, since its growth must not move a text already
    // given out.
    for (int key = 0; key < 64; ++key)
        args.GetString(HashGuid(("Key" + std::to_string(key)).c_str()), "x");
    // With the field cleared and a collection forced, the script side no longer keeps the text
    // alive; only the cache does.
    args.mTable.SetString("Notify", nullptr);
    mHost.Run("collectgarbage()");
    EXPECT_STREQ(notify, "Door");
}

TEST_F(CachedScriptActionArgsTest, ListsAndDistanceAreCachedWithTheirFirstRead)
{
    Thing& door = mHost.AddThing(1000001, {"Door"});
    CachedScriptActionArgs args(mHost.MakeArgs("{ Names = { 'Door' }, Distance = 40 }"));
    World::ThingSet things;
    args.GetThingIds(things);
    EXPECT_EQ(things, (World::ThingSet{&door}));
    // Looking up the things also caches the ids, here the default because the table names none.
    EXPECT_EQ(args.mIds, (std::vector<int32_t>{-1}));
    EXPECT_EQ(args.GetDistance(), 40.0f);
    args.mTable.SetDouble("Distance", 2.0);
    EXPECT_EQ(args.GetDistance(), 40.0f);
}

}  // namespace
}  // namespace vel
