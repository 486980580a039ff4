/*
 * Exercises a map group as a container that files things by id, and as a definition read from
 * text. The group keeps pointers to things that live on the test's stack, so lookups are compared
 * by address rather than by content. Rejected additions and failed removals raise reports, which
 * an AssertRecorder collects while it is in scope.
 */
#include "Code/DataStructures/MapData/MapThingGroup.h"

#include "../DataDoc.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Support/AssertRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
// Builds an obstacle that already names group G. The id is the part that matters to the group,
// since things are filed under it.
MapThing Placed(int32_t id, const char* name)
{
    return MapThing(GameDataType::Obstacle, HashGuid(name), Vector2(1, 1), HashGuid("G"), id);
}

TEST(MapThingGroupTest, AnIdIsFiledOnce)
{
    MapThingGroup group(HashGuid("G"));
    MapThing rock = Placed(4, "Rock");
    MapThing other = Placed(4, "Crate");
    EXPECT_TRUE(group.AddThing(&rock));
    // Created after the first AddThing, so the count covers just the two rejected calls.
    test::AssertRecorder recorder;
    EXPECT_FALSE(group.AddThing(&rock));
    // A different thing with the same id is refused too, and the first one stays filed. The report
    // describes the refused thing, Crate, not the one already held.
    EXPECT_FALSE(group.AddThing(&other));
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(recorder.Saw("Duplicate thing found and removed: MapThing Id = 4, Name = Crate, Type = 1, Groups = (G,)"));
    EXPECT_EQ(group.FindThing(4), &rock);
    EXPECT_EQ(group.GetThings(), std::vector<MapThing*>{&rock});
}

TEST(MapThingGroupTest, RemovingAThingWhoseIdChangedReports)
{
    MapThingGroup group(HashGuid("G"));
    MapThing rock = Placed(4, "Rock");
    MapThing crate = Placed(5, "Crate");
    group.AddThing(&rock);
    group.AddThing(&crate);
    group.RemoveThing(&crate);
    EXPECT_EQ(group.FindThing(5), nullptr);
    // The entry was filed under 4, but removal goes by the thing's present id, 9, and finds
    // nothing. An id must therefore not change while the thing is in a group.
    rock.mDef.mId = 9;
    test::AssertRecorder recorder;
    group.RemoveThing(&rock);
    EXPECT_TRUE(recorder.Saw("Thing Rock did not get removed properly from Map Group G"));
    EXPECT_EQ(group.FindThing(4), &rock) << "the stale entry stays";
}

TEST(MapThingGroupTest, CopiesShareThingsAndMovesEmptyTheSource)
{
    MapThingGroup group(HashGuid("G"));
    MapThing rock = Placed(4, "Rock");
    group.AddThing(&rock);
    group.AddChildGroup(HashGuid("C"));
    group.AddChildGroup(HashGuid("C"));
    EXPECT_EQ(group.GetChildGroups().size(), 2u) << "children are not checked for repeats";
    // Copying duplicates the table but not the things, so both groups point at the same rock.
    MapThingGroup copy(group);
    EXPECT_EQ(copy.FindThing(4), &rock);
    MapThingGroup moved(std::move(group));
    EXPECT_EQ(moved.FindThing(4), &rock);
    EXPECT_EQ(moved.GetChildGroups().size(), 2u);
    // Reading the source after the move is intended here: the test requires that neither things
    // nor child groups remain in it.
    EXPECT_TRUE(group.mDef.mThings.empty());
    EXPECT_TRUE(group.GetChildGroups().empty());
}

TEST(MapThingGroupTest, ReadsADefinition)
{
    MapThingGroup group;
    // Covers several conversions at once: 3.7 is cut to 3, a single object counts as a list of one
    // child, and only that child's Name is kept. Visible is absent and stays true.
    test::ReadObject(R"(Id = "Props" BlendMode = 3.7 ParentGroup = "Art" ChildGroups = { Id = 1 Name = "Kid" }
        Things = [ 1 2 ] NumThings = 5 NumSelectedAsDraw = 2 Other = 1)",
                     group);
    EXPECT_EQ(group.GetName(), HashGuid("Props"));
    EXPECT_TRUE(group.IsVisible());
    EXPECT_FALSE(group.IsLightGroup());
    EXPECT_EQ(group.GetBlendMode(), 3);
    EXPECT_EQ(group.GetParentGroup(), HashGuid("Art"));
    EXPECT_EQ(group.GetChildGroups(), std::vector<HashGuid>{HashGuid("Kid")});
    // The Things entry is not loaded, yet NumThings is stored as written, so a freshly read group
    // can say 5 while holding none.
    EXPECT_TRUE(group.mDef.mThings.empty());
    EXPECT_EQ(group.mDef.mNumThings, 5);
    EXPECT_EQ(group.mDef.mNumSelectedAsDraw, 2);

    MapThingGroup hidden;
    // A bare text is not accepted as a list of children, unlike the single object above.
    test::ReadObject("Visible = false ChildGroups = \"Kid\"", hidden);
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_TRUE(hidden.GetChildGroups().empty());
}
}  // namespace
}  // namespace vel
