/*
 * Runs the group actions of the script against a small, known tree and checks the draw order,
 * visibility, blend mode and membership that result. Unlike a direct call, RunBool and Run pass an
 * action type to the dispatcher in ScriptAction, so they also cover the link from type to action.
 * Order turns the group list into one string, which makes a whole order comparable at a glance.
 * The tree is loaded afresh in SetUp, so each test can change it freely.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Script/ScriptPropertyFixture.h"
#include "Code/World/GroupManager.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// The world's groups replaced by a small tree: X (with the child X1), then P with the children Z
// and Y, drawn "X1 X Z Y P" before the two overlays; the turret is in none of them.
class ScriptActionGroupsTest : public test::ScriptPropertyFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: mWorld, read on the next line, is provided by the base fixture.
        test::ScriptPropertyFixture::SetUp();
        mGroups = mWorld->GetGroupManager();
        // Children are drawn before their parent, and siblings in reverse of their listing, so Y,
        // Z under P ends up as Z Y P.
        mGroups->Load({Group("X", {"X1"}), Group("X1", {}, "X"), Group("P", {"Y", "Z"}), Group("Y", {}, "P"),
                       Group("Z", {}, "P")});
    }

    // Fills in just the ends it is given. A link between two groups has to be stated on both, as a
    // child of one and as the parent of the other.
    static MapThingGroup Group(const char* name, std::vector<const char*> children = {}, const char* parent = nullptr)
    {
        MapThingGroup group{HashGuid(name)};
        for (const char* child : children)
            group.AddChildGroup(HashGuid(child));
        if (parent != nullptr)
            group.SetParentGroup(HashGuid(parent));
        return group;
    }

    std::string Order() const
    {
        std::string order;
        for (const MapThingGroup& group : mGroups->GetGroups())
            order += std::string(order.empty() ? "" : " ") + group.GetName().c_str();
        return order;
    }

    bool RunBool(ScriptActionType action, const std::string& expression)
    {
        ScriptActionArgs args = Call(expression);
        return ScriptAction::RunBool(action, args);
    }

    void Run(ScriptActionType action, const std::string& expression)
    {
        ScriptActionArgs args = Call(expression);
        ScriptAction::RunNoResult(action, args);
    }

    bool Visible(const char* name) const { return mGroups->IsGroupVisible(HashGuid(name)); }

    GroupManager* mGroups = nullptr;
};

TEST_F(ScriptActionGroupsTest, VisibilityReportsWhetherAnyGroupChanged)
{
    // Y is hidden beforehand, so hiding it again changes nothing and the action returns false.
    mGroups->HideGroup(HashGuid("Y"));
    EXPECT_FALSE(RunBool(ScriptActionType::SetGroupVisibility, "{ Name = 'Y', Visible = false }"));
    EXPECT_FALSE(Visible("Y"));
    // Z alone changes here, which is enough for true; the unknown name is passed over. The next
    // call leaves out Visible, which counts as true.
    EXPECT_TRUE(RunBool(ScriptActionType::SetGroupVisibility, "{ Names = { 'Y', 'Z', 'Missing' }, Visible = false }"));
    EXPECT_FALSE(Visible("Y"));
    EXPECT_FALSE(Visible("Z"));
    EXPECT_TRUE(RunBool(ScriptActionType::SetGroupVisibility, "{ Names = { 'Y' } }"));
    EXPECT_TRUE(Visible("Y"));
}

TEST_F(ScriptActionGroupsTest, HasGroupLooksAtTheFirstNameOnly)
{
    // P exists but stands second, so the answer is false; with the names swapped it is true.
    EXPECT_FALSE(RunBool(ScriptActionType::HasGroup, "{ Names = { 'A', 'P' } }"));
    EXPECT_TRUE(RunBool(ScriptActionType::HasGroup, "{ Names = { 'P', 'A' } }"));
    EXPECT_FALSE(RunBool(ScriptActionType::HasGroup, "{}"));
}

TEST_F(ScriptActionGroupsTest, GroupsMoveWithTheirDescendants)
{
    // In front means later in the draw order. X lands right after Y with X1 still before it, and
    // takes over Y's parent P.
    Run(ScriptActionType::InsertGroupInFront, "{ Name = 'X', DestinationName = 'Y' }");
    EXPECT_EQ(Order(), "Z Y X1 X P Overlay ScreenOverlay");
    EXPECT_EQ(mGroups->GetGroup(HashGuid("X"))->GetParentGroup(), HashGuid("P"));
    // Behind means earlier: X1 and X go together to just before Z.
    Run(ScriptActionType::InsertGroupBehind, "{ Name = 'X', DestinationName = 'Z' }");
    EXPECT_EQ(Order(), "X1 X Z Y P Overlay ScreenOverlay");
}

TEST_F(ScriptActionGroupsTest, InsertingAMissingGroupReportsAndLeavesTheOrder)
{
    test::AssertRecorder asserts;
    // The report names both groups and the side, and the order must be the same after both failed
    // calls.
    Run(ScriptActionType::InsertGroupInFront, "{ Names = { 'Ghost' }, DestinationName = 'P' }");
    EXPECT_TRUE(
        asserts.Saw("Cannot insert group 'Ghost' in front of 'P'. 'Ghost' could not be found or does not exist yet."));
    Run(ScriptActionType::InsertGroupBehind, "{ Names = { 'Ghost' }, DestinationName = 'P' }");
    EXPECT_TRUE(asserts.Saw("Cannot insert group 'Ghost' behind 'P'. 'Ghost' could not be found or does not exist yet."));
    EXPECT_EQ(Order(), "X1 X Z Y P Overlay ScreenOverlay");
}

TEST_F(ScriptActionGroupsTest, CreatingAnExistingGroupOnlyOverwritesItsBlendMode)
{
    // Puts the turret in Z first, so the test can tell that creating Z again keeps the members it
    // has.
    Run(ScriptActionType::AddToGroup, "{ Name = 'Z', Id = TURRET }");
    Run(ScriptActionType::CreateGroup, "{ Names = { 'Z', 'Fresh' }, BlendMode = 'ScreenMerge' }");
    // Z keeps its place, while the new group is added at the very end, after the overlays.
    EXPECT_EQ(Order(), "X1 X Z Y P Overlay ScreenOverlay Fresh");
    EXPECT_EQ(mGroups->GetGroup(HashGuid("Z"))->GetBlendMode(), 7);
    EXPECT_TRUE(mGroups->GetGroup(HashGuid("Fresh"))->mDef.mBlendSet);
    EXPECT_EQ(mWorld->GetGroupThingsByName("Z").count(mTurret), 1u);
    // An unknown blend name does not keep the earlier mode: it goes from 7 to 0.
    Run(ScriptActionType::CreateGroup, "{ Name = 'Z', BlendMode = 'sparkly' }");
    EXPECT_EQ(mGroups->GetGroup(HashGuid("Z"))->GetBlendMode(), 0);

    test::AssertRecorder asserts;
    Run(ScriptActionType::CreateGroup, "{ Name = '' }");
    EXPECT_TRUE(asserts.Saw("CreateGroup of an empty name"));
    EXPECT_EQ(mGroups->GetGroupIndex(HashGuid()), -1);
}

TEST_F(ScriptActionGroupsTest, ThingsJoinAndLeaveGroupsByName)
{
    Run(ScriptActionType::AddToGroup, "{ Name = '', Id = TURRET }");
    // Taken as the baseline for the exact list that must return after the group is left again.
    const std::vector<HashGuid> before = mTurret->mGroupNames;
    // The group New does not exist yet and is created on the way, and an id without a thing is
    // passed over. DrawGroup puts the name at the front of the thing's list.
    Run(ScriptActionType::AddToGroup, "{ Names = { 'New' }, Ids = { TURRET, 999999 }, DrawGroup = true }");
    ASSERT_FALSE(mTurret->mGroupNames.empty());
    EXPECT_EQ(mTurret->mGroupNames.front(), HashGuid("New"));
    EXPECT_EQ(mTurret->mGroupNames.size(), before.size() + 1);
    EXPECT_NE(mGroups->FindGroup("New"), nullptr);

    // The unknown id now comes first, so the turret leaves the group only if the loop carries on
    // past it.
    Run(ScriptActionType::RemoveFromGroup, "{ Names = { 'New', 'Missing' }, Ids = { 999999, TURRET } }");
    EXPECT_EQ(mTurret->mGroupNames, before);
    EXPECT_EQ(mWorld->GetGroupThingsByName("New").count(mTurret), 0u);
}

}  // namespace
}  // namespace vel
