/*
 * Calls the world's draw-list methods directly, on probe drawables that remember the depths they
 * were drawn at. The first two tests hand DrawComponents and DrawComponentsWithMerge ready lists
 * with a start depth and a slice, then compare each probe's depth with the formula. The third
 * fills the world's per-group lists by hand, lets AssembleDrawList join them and compares the
 * order. The fixture owns the probes, while the world's lists hold plain pointers to them, so the
 * probes must outlive each call that reads those lists.
 */
#include "Code/World/World.h"

#include "Code/ECS/EntityTestSupport.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/World/GroupManager.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vel
{
namespace
{

// A drawable that keeps the depths it was drawn at.
class DepthProbe : public IRenderComponent
{
public:
    // The key is fixed here and UpdateSortKey does nothing, so a probe keeps the place in the
    // order that its test chose.
    explicit DepthProbe(uint64_t key = 0) : IRenderComponent(IRenderComponent::kType) { mSortKey = key; }
    void UpdateSortKey() override {}
    void PrepareDraw() override { ++mPrepared; }
    void Draw(float depth) override { mDepths.push_back(depth); }
    // An empty group will do, because the tests file probes into group lists by hand.
    HashGuid GetGroup() const override { return HashGuid(); }

    int32_t mPrepared = 0;
    std::vector<float> mDepths;
};

// Gives each test a fresh world with its own group manager and no groups loaded; LoadGroups adds
// them where a test needs visibility.
class WorldDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mWorld = std::make_unique<World>();
        mWorld->mGroupManager = VEL_NEW(GroupManager);
    }

    void TearDown() override
    {
        // The world's lists may still point at these probes, so nothing may draw between this step
        // and the reset.
        mProbes.clear();
        mWorld.reset();
    }

    // A probe without an entity stands for a dead component. The pointer stays valid as more
    // probes are added, since the vector moves the owners and not the probes.
    DepthProbe* Probe(uint64_t key, bool alive = true)
    {
        mProbes.push_back(std::make_unique<DepthProbe>(key));
        if (alive)
            mProbes.back()->mEntity = mEntities.Create();
        return mProbes.back().get();
    }

    void LoadGroups(std::initializer_list<std::pair<const char*, bool>> groups)
    {
        std::vector<MapThingGroup> list;
        for (const auto& [name, visible] : groups)
        {
            list.emplace_back(HashGuid(name));
            list.back().SetVisible(visible);
        }
        mWorld->GetGroupManager()->Load(list);
    }

    std::unique_ptr<World> mWorld;
    test::EntityScope mEntities;
    std::vector<std::unique_ptr<DepthProbe>> mProbes;
};

TEST_F(WorldDrawTest, ComponentsFallThroughTheirSliceAndADeadOneKeepsItsSlot)
{
    DepthProbe* a = Probe(1);
    DepthProbe* dead = Probe(2, false);
    DepthProbe* c = Probe(3);
    DepthProbe* d = Probe(4);
    // Four slots share 0.25, so the step is 0.0625: a at 0.5, the dead one's 0.4375 unused, c at
    // 0.375 and d at 0.3125. These values are exact in binary, which allows plain equality.
    mWorld->DrawComponents({a, dead, c, d}, {}, 0.5f, 0.25f);
    EXPECT_EQ(a->mDepths, std::vector<float>{0.5f});
    EXPECT_TRUE(dead->mDepths.empty());
    EXPECT_EQ(c->mDepths, std::vector<float>{0.5f - 2.0f * 0.25f / 4.0f});
    EXPECT_EQ(d->mDepths, std::vector<float>{0.5f - 3.0f * 0.25f / 4.0f});

    mWorld->DrawComponents({}, {a}, 0.5f, 0.25f);
    EXPECT_EQ(a->mDepths.size(), 1u) << "an empty list draws nothing; its text list has no boxes";
}

TEST_F(WorldDrawTest, MergeComponentsInterleaveWithTheBaseGroupByKey)
{
    const std::vector<IRenderComponent*> base = {Probe(10), Probe(20), Probe(30)};
    DepthProbe* first = Probe(5);
    DepthProbe* middle = Probe(25);
    DepthProbe* dead = Probe(26, false);
    DepthProbe* last = Probe(40);
    // Three base components share 0.3, a step of 0.1. Key 5 precedes them all and gets half a
    // step, 0.95. Key 25 follows two of them and gets 2.5 steps, 0.75. Key 40 is past the end and
    // is held to the last slot, 3 - 1 + 0.5 = 2.5 steps, so 0.75 again.
    mWorld->DrawComponentsWithMerge({first, middle, dead, last}, {}, base, 1.0f, 0.3f);
    EXPECT_FLOAT_EQ(first->mDepths.at(0), 1.0f - 0.5f * 0.3f / 3.0f);
    EXPECT_FLOAT_EQ(middle->mDepths.at(0), 1.0f - 2.5f * 0.3f / 3.0f) << "behind 20, in front of 30";
    EXPECT_TRUE(dead->mDepths.empty());
    EXPECT_FLOAT_EQ(last->mDepths.at(0), 1.0f - (3.0f - 1.0f + 0.5f) * 0.3f / 3.0f);
}

TEST_F(WorldDrawTest, AssemblyGivesEachVisibleGroupItsThingsThenAnimationsThenLights)
{
    LoadGroups({{"A", true}, {"Hidden", false}, {"B", true}});
    const HashGuid a("A");
    const HashGuid b("B");
    const HashGuid hidden("Hidden");
    DepthProbe* thingA = Probe(1);
    DepthProbe* thingB = Probe(2);
    DepthProbe* thingHidden = Probe(3);
    DepthProbe* animB = Probe(4);
    DepthProbe* lightA = Probe(5);
    DepthProbe* lightB = Probe(6);
    mWorld->mGroupDrawLists[a] = {thingA};
    mWorld->mGroupDrawLists[b] = {thingB};
    mWorld->mGroupDrawLists[hidden] = {thingHidden};
    mWorld->mAnimationDrawLists[b] = {animB};
    mWorld->mLightDrawLists[a] = {lightA};
    mWorld->mLightDrawLists[b] = {lightB};
    mWorld->mLightDrawLists[HashGuid("Overlay")] = {};

    // The joined list is not sorted by key: it holds keys 1, 2, 5, 4, 6, the things of both groups
    // first and then each group's animations and lights. Within its own list group B has 2, 4, 6.
    // The hidden group's key 3 appears nowhere.
    mWorld->AssembleDrawList();
    // Draw order follows the group manager's order; "Overlay" and "ScreenOverlay" come last.
    const std::vector<IRenderComponent*> expected = {thingA, thingB, lightA, animB, lightB};
    EXPECT_EQ(mWorld->mDrawList, expected);
    EXPECT_EQ(mWorld->mGroupDrawLists[a], (std::vector<IRenderComponent*>{thingA, lightA}));
    EXPECT_EQ(mWorld->mGroupDrawLists[b], (std::vector<IRenderComponent*>{thingB, animB, lightB}));
    EXPECT_TRUE(mWorld->mGroupDrawLists.contains(HashGuid("Overlay"))) << "a visible group gets an empty list";
}

}  // namespace
}  // namespace vel
