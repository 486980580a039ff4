/*
 * Announces render components to SortScoreSystem, runs its sort pass and checks which scene graph
 * nodes and draw orders come out. The path is the same throughout: Add files an announcement,
 * SortSetup builds a root job, JobSystem runs it, and the graphs are read after the wait. The
 * first fixture uses plain SortComponents to check the bookkeeping, the second uses animations,
 * things and lights of the engine, and the third sorts obstacles in a world. The job system has to
 * be up before a pass starts, so the fixtures start and stop it around each test.
 */
#include "Code/Things/Systems/SortScoreSystem.h"

#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/LightTestSupport.h"
#include "Code/Things/Obstacles/GatedBoundsAnimation.h"
#include "Code/World/DrawListSort.h"
#include "Code/World/DrawListSortTestSupport.h"
#include "Support/AssertRecorder.h"
#include "Support/CallGate.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using test::SortComponent;

class SortScoreSystemTest : public testing::Test
{
protected:
    void SetUp() override { JobSystem::Initialize(2, 4); }
    void TearDown() override { JobSystem::Cleanup(); }

    // The sort boxes are set apart by entity: entity 1 spans 20 to 21 on the first axis and entity
    // 2 spans 40 to 41. The component is held through a unique_ptr, so the returned pointer stays
    // good when the vector grows.
    SortComponent* Make(uint32_t entity, const char* group, SortMode mode = SortMode::Isometric)
    {
        mOwned.push_back(std::make_unique<SortComponent>(entity, mode, 0, 0, HashGuid(group)));
        mOwned.back()->mIsoBox = IsoBox{entity * 20.0f, entity * 20.0f + 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        return mOwned.back().get();
    }

    // Runs a setup's job and waits for it; returns the job's name.
    std::string RunSetup()
    {
        Job* root = mSystem.SortSetup();
        // Read before the job runs, so the name does not depend on the state of a finished job.
        std::string name = JobSystem::GetJobName(root);
        JobSystem::Run(root);
        JobSystem::Wait(root);
        return name;
    }

    SortScoreSystem mSystem;
    std::vector<std::unique_ptr<SortComponent>> mOwned;
};

TEST_F(SortScoreSystemTest, SetupFilesAnnouncementsOnceAndGraphsNumberTheirGroups)
{
    SortComponent* a = Make(1, "Floor");
    SortComponent* b = Make(2, "Floor");
    SortComponent* c = Make(3, "Walls");
    mSystem.Add(a);
    // Announced twice on purpose: the single key update expected below shows that a repeated
    // announcement is filed once.
    mSystem.Add(a);
    mSystem.Add(b);
    mSystem.Add(c);

    EXPECT_EQ(RunSetup(), SortScoreSystem::kJobName);

    EXPECT_EQ(a->mKeyUpdates, 1u);
    EXPECT_FALSE(mSystem.IsPending(a));
    IsometricSceneGraph* floor = mSystem.GetSceneGraph(HashGuid("Floor"));
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetNodes().size(), 2u);
    EXPECT_TRUE(floor->FindOrder(a->mEntity).has_value());
    EXPECT_EQ(mSystem.GetSceneGraph(HashGuid("Walls"))->GetNodes().size(), 1u);
    // A group that nothing was announced for has no graph at all, rather than an empty one.
    EXPECT_EQ(mSystem.GetSceneGraph(HashGuid("Roof")), nullptr);
}

TEST_F(SortScoreSystemTest, OnlyChangedGroupsAreUpdatedAgain)
{
    SortComponent* a = Make(1, "Floor");
    SortComponent* c = Make(3, "Walls");
    mSystem.Add(a);
    mSystem.Add(c);
    RunSetup();
    const IsometricSceneGraph* floor = mSystem.GetSceneGraph(HashGuid("Floor"));
    const IsometricSceneGraph* walls = mSystem.GetSceneGraph(HashGuid("Walls"));
    // The counts are kept as a baseline and the graph pointers are used again after later passes,
    // so a pass must update an existing graph in place and not replace it.
    const uint64_t floorUpdates = floor->GetUpdateCount();
    const uint64_t wallUpdates = walls->GetUpdateCount();

    // Nothing was announced since the last pass, so neither graph may be updated.
    RunSetup();
    EXPECT_EQ(floor->GetUpdateCount(), floorUpdates);
    EXPECT_EQ(walls->GetUpdateCount(), wallUpdates);

    mSystem.Add(c);
    RunSetup();
    EXPECT_EQ(floor->GetUpdateCount(), floorUpdates);
    EXPECT_EQ(walls->GetUpdateCount(), wallUpdates + 1);
}

TEST_F(SortScoreSystemTest, IdAndSecondaryComponentsLeaveTheirGraph)
{
    SortComponent* a = Make(1, "Floor");
    SortComponent* b = Make(2, "Floor");
    mSystem.Add(a);
    mSystem.Add(b);
    RunSetup();
    // Changing the mode does nothing to the graph by itself; the component has to be announced
    // again for the next pass to take its node out.
    a->mSortMode = SortMode::Id;
    b->mSortMode = SortMode::Secondary;
    mSystem.Add(a);
    mSystem.Add(b);
    RunSetup();
    const IsometricSceneGraph* floor = mSystem.GetSceneGraph(HashGuid("Floor"));
    // The graph itself outlives its last node and can still be looked up.
    EXPECT_EQ(floor->FindNode(a->mEntity), nullptr);
    EXPECT_EQ(floor->FindNode(b->mEntity), nullptr);
}

TEST_F(SortScoreSystemTest, RemoveTakesTheNodeOutOfEveryGraph)
{
    SortComponent* a = Make(1, "Floor");
    mSystem.Add(a);
    RunSetup();
    // Moving to another group and announcing again adds a node in the new graph but leaves the old
    // one in place. That is why Remove has to search every graph and not just that of the current
    // group.
    a->mGroup = HashGuid("Walls");
    mSystem.Add(a);
    RunSetup();
    ASSERT_NE(mSystem.GetSceneGraph(HashGuid("Floor"))->FindNode(a->mEntity), nullptr);
    ASSERT_NE(mSystem.GetSceneGraph(HashGuid("Walls"))->FindNode(a->mEntity), nullptr);
    // Leaves an announcement pending, so that Remove has one to cancel. Without that a later pass
    // would file the removed component again.
    mSystem.Add(a);

    mSystem.Remove(a);

    // No pass runs in between: the nodes are gone as soon as Remove returns.
    EXPECT_EQ(mSystem.GetSceneGraph(HashGuid("Floor"))->FindNode(a->mEntity), nullptr);
    EXPECT_EQ(mSystem.GetSceneGraph(HashGuid("Walls"))->FindNode(a->mEntity), nullptr);
    EXPECT_FALSE(mSystem.IsPending(a));
}

TEST_F(SortScoreSystemTest, EightGroupsSplitIntoOneJobEach)
{
    const char* names[] = {"G0", "G1", "G2", "G3", "G4", "G5", "G6", "G7"};
    for (uint32_t i = 0; i < 8; ++i)
        mSystem.Add(Make(i + 1, names[i]));
    RunSetup();
    for (const char* name : names)
        EXPECT_EQ(mSystem.GetSceneGraph(HashGuid(name))->GetUpdateCount(), 1u) << name;
}

TEST_F(SortScoreSystemTest, ComponentsWithoutEntityOrGroupAreReportedAndStillFiled)
{
    SortComponent* nameless = Make(1, "");
    nameless->mEntity = Entity::Null();
    test::AssertRecorder recorder;
    mSystem.Add(nameless);
    // The two reports come at different times: the null entity is noticed by Add, the missing draw
    // group only when the pass files the component. Neither report stops the component from being
    // filed.
    EXPECT_TRUE(recorder.Saw("Component has Null Entity!"));
    RunSetup();
    EXPECT_TRUE(recorder.Saw("Cannot add a renderComponent without draw group"));
    EXPECT_NE(mSystem.GetSceneGraph(HashGuid()), nullptr);
}

TEST_F(SortScoreSystemTest, ClearDestroysTheGraphsAndAnnouncements)
{
    SortComponent* a = Make(1, "Floor");
    mSystem.Add(a);
    RunSetup();
    // Announced again after the pass, so Clear meets both a finished graph and a pending
    // announcement.
    mSystem.Add(a);
    mSystem.Clear();
    EXPECT_EQ(mSystem.GetSceneGraphCount(), 0u);
    EXPECT_FALSE(mSystem.IsPending(a));
}

// Things, animations and lights of the engine in one group's graph.
class SortScoreSystemKindsTest : public test::LightFixture
{
protected:
    void SetUp() override
    {
        LightFixture::SetUp();
        JobSystem::Initialize(2, 4);
        LoadGroups({"Standing"});
    }
    // The job system stops first, while the things its jobs may read still exist.
    void TearDown() override
    {
        JobSystem::Cleanup();
        LightFixture::TearDown();
    }

    // The component's node after a pass that announced it; null when it has none.
    const IsometricSceneGraph::Node* Sorted(IRenderComponent& component)
    {
        mSystem.Add(&component);
        Job* root = mSystem.SortSetup();
        JobSystem::Run(root);
        JobSystem::Wait(root);
        const IsometricSceneGraph* graph = mSystem.GetSceneGraph(HashGuid("Standing"));
        return graph != nullptr ? graph->FindNode(component.mEntity) : nullptr;
    }

    static Animation* FreeSprite(const char* texture, Vector2 location)
    {
        Animation* sprite = AnimationManager::sManagers[0]->NewDatalessAnimation(HashGuid(texture), location, Vector2());
        // The group has to be the one Sorted looks in, or the node would not be found.
        sprite->mGroup = HashGuid("Standing");
        return sprite;
    }

    SortScoreSystem mSystem;
};

TEST_F(SortScoreSystemKindsTest, AFreeAnimationAndAnAnimationsLightCoverTheirBounds)
{
    MakeTexture("Spark", 40, 40);
    Animation* spark = FreeSprite("Spark", Vector2(500.0f, 500.0f));
    ASSERT_NE(spark, nullptr);
    spark->mSortMode = SortMode::Isometric;
    const Rectangle bounds = spark->GetBounds(1.0f);
    ASSERT_EQ(bounds.width, 40);
    ASSERT_EQ(bounds.height, 40);

    const IsometricSceneGraph::Node* node = Sorted(*spark);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->DrawArea, bounds);
    // The tie value is the location's y. Here x is 500 as well; the overlay test, placed at 200,
    // 300, tells the two apart.
    EXPECT_EQ(node->TieValue, 500.0f);
    EXPECT_FALSE(node->OverlayVfx);

    // A light carried by the animation, sorted while the graph orders it, covers the same place.
    MakeTexture("Halo", 10, 10);
    // The halo's texture is 10 by 10, so an area equal to the spark's 40 by 40 bounds can only
    // come from the animation that carries the light.
    Light* halo = mLights.AddLight(HashGuid("Halo"), spark);
    halo->mSortMode = SortMode::Isometric;
    node = Sorted(*halo);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->DrawArea, bounds);
    EXPECT_EQ(node->TieValue, 500.0f);
}

TEST_F(SortScoreSystemKindsTest, OverlayEffectsJoinTheGraphEvenWhenTheySortFromTheirParent)
{
    AnimationData& glint = AddAnimationRecord("Glint");
    glint.mDef.mOverlayVfx = true;
    Animation* overlay = CreateWorldAnimation("Glint", Vector2(200.0f, 300.0f));
    ASSERT_NE(overlay, nullptr);
    overlay->mGroup = HashGuid("Standing");
    // On its own this mode keeps a component out of the graph, as the end of the test shows. The
    // overlay flag overrides it, and the node records both facts.
    overlay->mSortMode = SortMode::FromParent;
    const IsometricSceneGraph::Node* node = Sorted(*overlay);
    ASSERT_NE(node, nullptr) << "an overlay effect is in the graph whatever its sort mode";
    EXPECT_TRUE(node->OverlayVfx);
    EXPECT_TRUE(node->SortFromParent);
    EXPECT_EQ(node->TieValue, 300.0f);

    Thing& torch = AddThing(7, Vector2(100.0f, 100.0f), "Standing");
    torch.mAnimation = CreateWorldAnimationOn("Glint", &torch);
    ASSERT_NE(torch.mAnimation, nullptr);
    torch.mSortMode = SortMode::FromParent;
    node = Sorted(torch);
    ASSERT_NE(node, nullptr) << "so is a thing whose main animation is one";
    EXPECT_TRUE(node->OverlayVfx);

    // The flag sits on the record both animations share, so clearing it reaches them without
    // making them again. The next announcement of each takes its node out.
    glint.mDef.mOverlayVfx = false;
    EXPECT_EQ(Sorted(*overlay), nullptr) << "without it, sorting from the parent leaves the graph";
    EXPECT_EQ(Sorted(torch), nullptr);
    // Lets go of the animation before the fixture is torn down.
    torch.mAnimation = nullptr;
}

// The order in which two components are made (so where they live) and in which they are announced,
// each way round: the draw order must follow from the world alone.
struct Arrival
{
    bool mNearMadeFirst;
    bool mNearAnnouncedFirst;
};
// All four combinations, so that an order taken from addresses or from the sequence of
// announcements would fail in at least one of them.
constexpr Arrival kArrivals[] = {{true, true}, {true, false}, {false, true}, {false, false}};

// Labels a failure with its case: {true, false} gives "near made first, far announced first".
std::string Describe(const Arrival& arrival)
{
    return std::string(arrival.mNearMadeFirst ? "near made first, " : "far made first, ") +
           (arrival.mNearAnnouncedFirst ? "near announced first" : "far announced first");
}

TEST_F(SortScoreSystemKindsTest, APairTheBoxesLeaveOpenPutsTheNearerInFrontWhateverTheArrival)
{
    // Two sprites whose pictures overlap and whose sort boxes are one and the same: neither box is
    // in front of the other, so the pair is left to the order of the graph's batch.
    MakeTexture("Spark", 40, 40);
    const IsoBox shared{100.0f, 140.0f, 200.0f, 240.0f, 0.0f, 30.0f};
    for (const Arrival& arrival : kArrivals)
    {
        SCOPED_TRACE(Describe(arrival));
        const Vector2 nearAt(500.0f, 520.0f);
        const Vector2 farAt(500.0f, 500.0f);
        // When the far one is made first, first stands at farAt and second at nearAt, and the
        // lines below map them back to near and far by the same flag. The pictures are 40 high and
        // their locations 20 apart, so they overlap.
        Animation* first = FreeSprite("Spark", arrival.mNearMadeFirst ? nearAt : farAt);
        Animation* second = FreeSprite("Spark", arrival.mNearMadeFirst ? farAt : nearAt);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        Animation* nearSprite = arrival.mNearMadeFirst ? first : second;
        Animation* farSprite = arrival.mNearMadeFirst ? second : first;
        for (Animation* sprite : {nearSprite, farSprite})
        {
            sprite->mSortMode = SortMode::Isometric;
            sprite->mIsoBox = shared;
        }

        // A new system for each arrival keeps the sprites of earlier rounds out of the graph,
        // since they share the group, the box and the places.
        SortScoreSystem system;
        system.Add(arrival.mNearAnnouncedFirst ? nearSprite : farSprite);
        system.Add(arrival.mNearAnnouncedFirst ? farSprite : nearSprite);
        Job* root = system.SortSetup();
        JobSystem::Run(root);
        JobSystem::Wait(root);

        const IsometricSceneGraph* graph = system.GetSceneGraph(HashGuid("Standing"));
        ASSERT_NE(graph, nullptr);
        const std::optional<int32_t> nearOrder = graph->FindOrder(nearSprite->mEntity);
        const std::optional<int32_t> farOrder = graph->FindOrder(farSprite->mEntity);
        ASSERT_TRUE(nearOrder.has_value());
        ASSERT_TRUE(farOrder.has_value());
        // A higher order means drawn later, and so on top.
        EXPECT_GT(*nearOrder, *farOrder) << "the sprite nearer the camera is drawn over the other";
    }
}

// The opening yard's statue and, north of it, the healing font: the statue's head rises over the
// font in the picture, and the statue stands nearer, so it is drawn after the font.
class SortScoreSystemYardTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The base setup comes first and its job system is then replaced. TearDown puts one back
        // before the base teardown runs.
        JobSystem::Cleanup();
        JobSystem::Initialize(2, 4);
        ObstacleData& statue = AddObstacleData("Statue", true, false, 48.0f);
        statue.GetThingData()->mDef.mTallness = 180.0f;
        ObstacleData& font = AddObstacleData("HealingFont", true, false, 40.0f);
        font.GetThingData()->mDef.mTallness = 56.0f;
        // A flat diamond 40 wide and 20 deep around the font's location.
        font.GetThingData()->mDef.mPoints = {{-20.0f, 0.0f}, {0.0f, -10.0f}, {20.0f, 0.0f}, {0.0f, 10.0f}};
    }

    void TearDown() override
    {
        // The animations are the test's own: no obstacle may take them down with it.
        for (Obstacle* obstacle : mShown)
            obstacle->mAnimation = nullptr;
        JobSystem::Cleanup();
        JobSystem::Initialize(1, 3);
        WorldFixture::TearDown();
    }

    // The obstacle of the record at the location, shown by a picture standing on it.
    Obstacle& Place(const char* name, Vector2 location)
    {
        Obstacle& obstacle = ObstacleOf(Spawn(name, location));
        // The obstacle keeps a bare pointer to an animation the fixture owns, which is why
        // TearDown has to clear it.
        obstacle.mAnimation = &mAnimations.emplace_back(location, mPassGate);
        obstacle.mSortMode = SortMode::Isometric;
        // The picture was swapped after the obstacle was made, so a draw rectangle computed
        // earlier must not be used again.
        obstacle.MarkDrawRectDirty();
        mShown.push_back(&obstacle);
        return obstacle;
    }

    // The animation needs a gate, but a gate for one arrival opens at once and holds nothing up.
    // It is declared before the animations that use it and so outlives them.
    test::CallGate mPassGate{1, test::CallGate::Mode::Together};
    // A deque, because adding at its end leaves earlier elements where they are and the obstacles
    // point at them. A vector could move them as it grows.
    std::deque<test::GatedBoundsAnimation> mAnimations;
    std::vector<Obstacle*> mShown;
};

TEST_F(SortScoreSystemYardTest, TheStatueIsDrawnOverTheFontWhateverTheArrival)
{
    float offset = 0.0f;
    for (const Arrival& arrival : kArrivals)
    {
        SCOPED_TRACE(Describe(arrival));
        // Each pair stands apart from the ones before it.
        const Vector2 statueAt(-260.0f + offset, -180.0f);
        const Vector2 fontAt(-240.0f + offset, -240.0f);
        // The statues stand at x -260, 740, 1740 and 2740. All pairs live in one world, and this
        // distance keeps a pair from overlapping the others.
        offset += 1000.0f;
        Obstacle* statue = nullptr;
        Obstacle* font = nullptr;
        if (arrival.mNearMadeFirst)
        {
            statue = &Place("Statue", statueAt);
            font = &Place("HealingFont", fontAt);
        }
        else
        {
            font = &Place("HealingFont", fontAt);
            statue = &Place("Statue", statueAt);
        }
        // Without an overlap the pair's order would not matter and the checks below would prove
        // nothing, so this is required first.
        ASSERT_TRUE(Rectangle::Intersects(statue->GetSortDrawArea(), font->GetSortDrawArea()));

        SortScoreSystem system;
        system.Add(arrival.mNearAnnouncedFirst ? statue : font);
        system.Add(arrival.mNearAnnouncedFirst ? font : statue);
        Job* root = system.SortSetup();
        JobSystem::Run(root);
        JobSystem::Wait(root);

        const IsometricSceneGraph* graph = system.GetSceneGraph(kGroup);
        ASSERT_NE(graph, nullptr);
        // Starts in the opposite of the expected order, whatever the arrival, so a sort that
        // changed nothing would fail.
        std::vector<IRenderComponent*> drawList = {statue, font};
        DrawListSort::Sort(drawList, graph);
        // The front of the list is drawn first, so what stands at the back ends up on top.
        EXPECT_EQ(drawList.front(), font);
        EXPECT_EQ(drawList.back(), statue) << "the statue covers the font";
    }
}

}  // namespace
}  // namespace vel
