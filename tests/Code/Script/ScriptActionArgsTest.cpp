/*
 * Checks how the Lua table of a script call is read as C++ values: ids, names, parameters,
 * durations, colours, scalars and sets of things. Each test has the host evaluate a table
 * expression into a ScriptActionArgs and then calls the getters on it. Singular keys win over
 * plural ones, and a list that was once filled is kept in the object, while the scalar getters go
 * back to the table. Some tests change mTable between two reads to show that difference, so the
 * order of their calls matters. Copies and moves are covered last, since they must carry the kept
 * lists but not the calling thread.
 */
#include "Code/Script/ScriptActionArgs.h"

#include "Code/Helpers/Value.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class ScriptActionArgsTest : public testing::Test
{
protected:
    // A member, so each test gets a host of its own, and things or tables made in one test are not
    // seen by the next.
    test::ScriptTestHost mHost;
};

// One table expression and the ids GetIds must return for it; the expression doubles as the
// failure message.
struct ArgsIdCase
{
    const char* mTable;
    std::vector<int32_t> mIds;
};

TEST_F(ScriptActionArgsTest, IdListsTakeTheSingularKeyBeforeThePlural)
{
    // The singular key replaces the list and is not joined with it: Id = 5 beside Ids = { 6, 7 }
    // gives only 5. Text is converted, so '12' becomes 12. The last row shows that destination
    // keys never leak into GetIds.
    const ArgsIdCase cases[] = {
        {"{ Id = 5, Ids = { 6, 7 } }", {5}},
        {"{ Ids = { 6, 7 } }", {6, 7}},
        {"{ Id = '12' }", {12}},
        {"{ DestinationId = 3, DestinationIds = { 4 } }", {}},
    };
    for (const ArgsIdCase& item : cases)
    {
        // Fresh arguments for each row, because a filled list would be kept and returned for the
        // next table.
        ScriptActionArgs args = mHost.MakeArgs(item.mTable);
        EXPECT_EQ(args.GetIds(), item.mIds) << item.mTable;
    }
    ScriptActionArgs destinations = mHost.MakeArgs("{ DestinationId = 3, DestinationIds = { 4 } }");
    EXPECT_EQ(destinations.GetDestinationIds(), (std::vector<int32_t>{3}));
    destinations = mHost.MakeArgs("{ DestinationIds = { 4, 9 } }");
    EXPECT_EQ(destinations.GetDestinationIds(), (std::vector<int32_t>{4, 9}));
}

TEST_F(ScriptActionArgsTest, NameListsTakeTheSingularKeyBeforeThePlural)
{
    // The rule applies to each key pair separately: 'A' hides Names, while DestinationNames has no
    // singular beside it and is read in full.
    ScriptActionArgs both = mHost.MakeArgs("{ Name = 'A', Names = { 'B' }, DestinationNames = { 'C', 'E' } }");
    EXPECT_EQ(both.GetNames(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(both.GetDestinationNames(), (std::vector<std::string>{"C", "E"}));
    ScriptActionArgs plural = mHost.MakeArgs("{ Names = { 'B', 'D' } }");
    EXPECT_EQ(plural.GetNames(), (std::vector<std::string>{"B", "D"}));
}

// A filled list is never read again; an empty one is read at every request.
TEST_F(ScriptActionArgsTest, FilledListsAreCachedAndEmptyOnesReadAgain)
{
    ScriptActionArgs filled = mHost.MakeArgs("{ Ids = { 6 } }");
    EXPECT_EQ(filled.GetIds(), (std::vector<int32_t>{6}));
    // Id would win over Ids if the table were read again, so still getting 6 proves that the kept
    // list was used.
    filled.mTable.SetInt("Id", int64_t{9});
    EXPECT_EQ(filled.GetIds(), (std::vector<int32_t>{6}));

    ScriptActionArgs empty = mHost.MakeArgs("{ Ids = {} }");
    EXPECT_TRUE(empty.GetIds().empty());
    EXPECT_TRUE(empty.GetNames().empty());
    // The keys are added only after both lists were asked for and came back empty; the new values
    // must show up in the next request.
    empty.mTable.SetInt("Id", int64_t{9});
    empty.mTable.SetString("Name", "Late");
    EXPECT_EQ(empty.GetIds(), (std::vector<int32_t>{9}));
    EXPECT_EQ(empty.GetNames(), (std::vector<std::string>{"Late"}));
}

TEST_F(ScriptActionArgsTest, ParamsComeFromAListOfTexts)
{
    EXPECT_EQ(mHost.MakeArgs("{ Param = { 'a', 'b' } }").GetParams(), (std::vector<std::string>{"a", "b"}));
    // A bare text is not taken as a list of one: the result is empty.
    EXPECT_TRUE(mHost.MakeArgs("{ Param = 'a' }").GetParams().empty());
    // "Params" wins when both keys are there, and the number 3 arrives as the text "3".
    EXPECT_EQ(mHost.MakeArgs("{ Params = { 'p', 3 }, Param = { 'q' } }").GetParams(),
              (std::vector<std::string>{"p", "3"}));
    // A present "Params" that holds no list wins over "Param" all the same.
    EXPECT_TRUE(mHost.MakeArgs("{ Params = 1, Param = { 'q' } }").GetParams().empty());
}

TEST_F(ScriptActionArgsTest, ArgumentsWithoutATableReadEverythingAsAbsent)
{
    // The expression is a number, so there is no table behind the arguments. The getters must then
    // return their fallbacks or empty lists instead of failing.
    ScriptActionArgs args = mHost.MakeArgs("5");
    EXPECT_FALSE(args.IsValid());
    // Opaque white is the answer only when there is no table. An empty table gives colour 0, 0, 0,
    // 0, as the colour cases further down show.
    EXPECT_EQ(args.GetColor().mPacked, Color(255, 255, 255, 255).mPacked);
    EXPECT_EQ(args.GetColorByName("Tint", Color(1, 2, 3, 4)).mPacked, Color(1, 2, 3, 4).mPacked);
    EXPECT_TRUE(args.GetNames().empty());
    EXPECT_TRUE(args.GetIds().empty());
    EXPECT_TRUE(args.GetParams().empty());
    EXPECT_EQ(args.GetFloat("Duration", 2.5f), 2.5f);
    EXPECT_STREQ(args.GetString("Name", "none"), "none");
    EXPECT_EQ(args.GetHashGuid("Name", HashGuid("Fallback")), HashGuid("Fallback"));
    // The same text as for an empty table, so the debug output does not tell the two apart.
    EXPECT_EQ(args.ToString(), "({  })");
    World::ThingSet things;
    args.GetThingIds(things);
    EXPECT_TRUE(things.empty());
}

TEST_F(ScriptActionArgsTest, DurationNeedsBothEndsAndFractionEither)
{
    // MinDuration alone makes no range, so the plain Duration of 3 is used.
    EXPECT_EQ(mHost.MakeArgs("{ MinDuration = 1, Duration = 3 }").GetDuration(), 3.0f);
    EXPECT_EQ(mHost.MakeArgs("{ Fraction = 0.25 }").GetFraction(), 0.25f);
    EXPECT_EQ(mHost.MakeArgs("{ Delay = 1.5 }").GetDelay(), 1.5f);
    // The values are drawn at random from a range that includes its lower end and excludes the
    // upper one, hence the repeated draws. The plain keys hold 9, far outside both ranges, so
    // falling back to them would be noticed.
    for (int draw = 0; draw < 20; ++draw)
    {
        const float duration = mHost.MakeArgs("{ MinDuration = 1, MaxDuration = 2, Duration = 9 }").GetDuration();
        EXPECT_GE(duration, 1.0f);
        EXPECT_LT(duration, 2.0f);
        // For fractions one end is enough: with only MaxFraction given the range starts at 0.
        const float fraction = mHost.MakeArgs("{ MaxFraction = 0.5, Fraction = 9 }").GetFraction();
        EXPECT_GE(fraction, 0.0f);
        EXPECT_LT(fraction, 0.5f);
    }
}

// A table expression and the colour GetColor must make of it.
struct ArgsColorCase
{
    const char* mTable;
    Color mColor;
};

TEST_F(ScriptActionArgsTest, ColoursFollowTheirChannelRules)
{
    // R, G and B are bytes that wrap: 300 becomes 300 - 256 = 44 and -1 becomes 255. A is a
    // fraction: 0.5 * 255 = 127.5 is cut to 127, 2 is held at 255, and a missing or NaN alpha
    // gives 0. A Color list holds fractions, has alpha 1 when it names only three, and makes R and
    // A beside it irrelevant.
    const ArgsColorCase cases[] = {
        {"{ R = 255, G = 128, B = 0 }", Color(255, 128, 0, 0)},
        {"{ R = 255, G = 128, B = 0, A = 2 }", Color(255, 128, 0, 255)},
        {"{ R = 300, G = -1, B = '7', A = 0.5 }", Color(44, 255, 7, 127)},
        {"{ A = 0/0 }", Color(0, 0, 0, 0)},
        {"{ Color = { 1, 0, 0 }, R = 9, A = 0 }", Color(255, 0, 0, 255)},
        {"{}", Color(0, 0, 0, 0)},
    };
    for (const ArgsColorCase& item : cases)
        EXPECT_EQ(mHost.MakeArgs(item.mTable).GetColor().mPacked, item.mColor.mPacked) << item.mTable;

    ScriptActionArgs named = mHost.MakeArgs("{ Tint = { 0, 0, 1, 1 } }");
    EXPECT_EQ(named.GetColorByName("Tint", Color(1, 2, 3, 4)).mPacked, Color(0, 0, 255, 255).mPacked);
    // The fallback is used only when the key is missing.
    EXPECT_EQ(named.GetColorByName("Other", Color(1, 2, 3, 4)).mPacked, Color(1, 2, 3, 4).mPacked);
}

TEST_F(ScriptActionArgsTest, ScalarReadersTakeKeysAsTextOrIds)
{
    // Values are stored in other types than they are asked for: '2.5' is read as a float, 'true'
    // as a bool, and 3.9 as an int is cut to 3, not rounded. Keys may be given as text or as a
    // HashGuid.
    ScriptActionArgs args = mHost.MakeArgs(
        "{ Speed = '2.5', Count = 3.9, On = 'true', Label = 'Gate', Offset = { 4, 5 }, Value = 7, Queue = 'Always' }");
    EXPECT_EQ(args.GetFloat(HashGuid("Speed"), 0.0f), 2.5f);
    EXPECT_EQ(args.GetInt("Count", 0), 3);
    EXPECT_TRUE(args.GetBool(HashGuid("On"), false));
    EXPECT_STREQ(args.GetString(HashGuid("Label"), nullptr), "Gate");
    EXPECT_EQ(args.GetHashGuid("Label", HashGuid()), HashGuid("Gate"));
    EXPECT_EQ(args.GetVector2("Offset", Vector2()), Vector2(4.0f, 5.0f));
    EXPECT_EQ(args.GetValue().ToFloat(), 7.0f);
    EXPECT_EQ(args.GetQueueMode(), SpeechQueueMode::Always);
    // Without a Queue key the mode is NeverQueue.
    EXPECT_EQ(mHost.MakeArgs("{}").GetQueueMode(), SpeechQueueMode::NeverQueue);
    EXPECT_TRUE(args.HasKey("Offset"));
    EXPECT_FALSE(args.HasKey("Missing"));
    EXPECT_TRUE(args.GetTable("Offset", LuaTable()).IsValid());
}

TEST_F(ScriptActionArgsTest, TargetThingsJoinIdsAndGroupsOnce)
{
    Thing& door = mHost.AddThing(1000001, {"Door"});
    Thing& other = mHost.AddThing(1000002, {"Door"});
    Thing& far = mHost.AddThing(1000003, {"Far"});
    // The door is reached twice, by its id and through its group 'Door', yet appears once in the
    // set. The id 44 and the group 'Nowhere' match nothing and are ignored.
    ScriptActionArgs args =
        mHost.MakeArgs("{ Ids = { 1000001, 44 }, Names = { 'Door', 'Nowhere' }, DestinationId = 1000003 }");
    World::ThingSet things;
    args.GetThingIds(things);
    EXPECT_EQ(things, (World::ThingSet{&door, &other}));
    World::ThingSet destinations;
    args.GetDestinationThingIds(destinations);
    // The destination goes only into the destination set; it was absent from the first one.
    EXPECT_EQ(destinations, (World::ThingSet{&far}));
}

TEST_F(ScriptActionArgsTest, DebugTextShowsStringKeysAndSubTablesByName)
{
    EXPECT_EQ(mHost.MakeArgs("{ Name = 'Door' }").ToString(), "({ Name = Door })");
    EXPECT_EQ(mHost.MakeArgs("{}").ToString(), "({  })");
    // The unnamed entry 'skipped' has a number as its key and is left out. A sub-table with a Name
    // is shown by that name, and a bool prints as an empty value.
    const std::string text = mHost.MakeArgs("{ Target = { Name = 'Door' }, Flag = true, 'skipped' }").ToString();
    EXPECT_NE(text.find("Target = { Name = Door, }"), std::string::npos) << text;
    // Lua does not fix the order in which keys are visited, so Flag may come before Target or at
    // the end, and both forms are accepted.
    EXPECT_TRUE(text.find("Flag = , ") != std::string::npos || text.find("Flag =  })") != std::string::npos) << text;
    EXPECT_EQ(text.find("skipped"), std::string::npos) << text;
    EXPECT_EQ(mHost.MakeArgs("{ Spot = { ObjectId = 7 } }").ToString(), "({ Spot = { ObjectId = 7, } })");
    // A sub-table without a name or an object id is printed by its own ToString, so the expected
    // text is built from an equal table.
    EXPECT_EQ(mHost.MakeArgs("{ List = { 1 } }").ToString(), "({ List = " + mHost.MakeTable("{ 1 }").ToString() + " })");
}

// Copies serve delayed actions and game events, which outlive the calling coroutine.
TEST_F(ScriptActionArgsTest, CopiesKeepFilledListsAndDropTheCallingThread)
{
    ScriptActionArgs args = mHost.MakeArgs("{ Names = { 'A' } }");
    ASSERT_NE(args.mCallingState, nullptr);
    // Fills the list before the copy is made. Without this call the copy would read its names
    // later and find 'Changed'.
    args.GetNames();
    ScriptActionArgs copy(args);
    args.mTable.SetString("Name", "Changed");
    EXPECT_EQ(copy.GetNames(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(copy.mCallingState, nullptr);
    // The copy shares the Lua table: a change made through the original is visible here, although
    // the names it had already read stay 'A'.
    EXPECT_STREQ(copy.GetString("Name", nullptr), "Changed");

    ScriptActionArgs moved(std::move(copy));
    // Reads the member and not the getter, which could fill an empty list from the table and hide
    // a list lost in the move.
    EXPECT_EQ(moved.mNames, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(copy.mNames.empty());  // NOLINT(bugprone-use-after-move): the source is left empty
    EXPECT_FALSE(copy.IsValid());

    {
        // Destroyed at the end of this block. That must not release the table that args still
        // refers to, which the checks after it confirm.
        ScriptActionArgs second(args);
    }
    EXPECT_TRUE(args.IsValid());
    EXPECT_STREQ(args.GetString("Name", nullptr), "Changed");
}

}  // namespace
}  // namespace vel
