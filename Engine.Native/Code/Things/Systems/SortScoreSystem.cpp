#include "Code/Things/Systems/SortScoreSystem.h"

#include "Code/App.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/JobSystemParallelFor.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Light.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <compare>

namespace vel
{
namespace
{

HashGuid DrawGroupOf(HashGuid group)
{
    const World* world = World::Instance();
    const GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    return groups != nullptr ? groups->GetDrawGroup(group) : group;
}

Rectangle CurrentMapBounds()
{
    World* world = World::Instance();
    const Rectangle* bounds = world != nullptr ? world->mMap.GetBounds() : nullptr;
    return bounds != nullptr ? *bounds : Rectangle();
}

// Whether the animation's data asks to be sorted as an effect laid over what it overlaps.
bool AsksForOverlay(const Animation* animation)
{
    return animation != nullptr && animation->Data() != nullptr && animation->Data()->mDef.mOverlayVfx;
}

// The node of a component that takes part in its graph; false for one that stays out of it.
bool MakeNode(IRenderComponent& component, IsometricSceneGraph::Node& node)
{
    node = IsometricSceneGraph::Node{};
    SortScoreSystem::FillKindFields(component, node);
    if (component.mSortMode != SortMode::Isometric && !node.OverlayVfx)
        return false;
    node.Key = component.mEntity;
    node.Box = component.GetIsoBox();
    node.Footprint = IsoBox::GetScreenExtent(node.Box);
    node.SortFromParent = component.mSortMode == SortMode::FromParent;
    return true;
}

// The graph decides a pair given together in one batch twice, once from each side, and keeps the
// later decision; where the boxes leave the pair open (the same box, or each inside the other) the
// two decisions differ, so the batch's order settles the pair. The pending set hands the components
// over in the order of their addresses, which changes from run to run; the batch goes in an order of
// the world's own instead: ascending tie value, so that the node a tie puts in front (the larger
// value) decides last, then ascending entity.
void OrderBatch(std::vector<IsometricSceneGraph::Node>& nodes)
{
    // A total order of the floats, so that not even a NaN leaves two nodes unordered.
    std::sort(nodes.begin(), nodes.end(), [](const IsometricSceneGraph::Node& a, const IsometricSceneGraph::Node& b) {
        const std::strong_ordering byTie = std::strong_order(a.TieValue, b.TieValue);
        return byTie != 0 ? byTie < 0 : a.Key.ToWord() < b.Key.ToWord();
    });
}

// The loop's body: the system sorts each piece of groups.
struct SortGroupsBody
{
    SortScoreSystem* mSystem = nullptr;
    void operator()(Span<HashGuid> groups) const { mSystem->SortGroups(groups); }
};

}  // namespace

bool SortScoreSystem::FillKindFields(const IRenderComponent& component, IsometricSceneGraph::Node& node)
{
    if (const Thing* thing = component.cast<Thing>())
    {
        node.DrawArea = thing->GetSortDrawArea();
        node.TieValue = static_cast<float>(thing->mSortValue);
        node.DrawEmbeddedBehind = thing->mData != nullptr && thing->mData->mDef.mDrawEmbeddedBehind;
        node.DrawVfxOnTop = thing->DrawVfxOnTop();
        node.OverlayVfx = AsksForOverlay(thing->mAnimation);
        return true;
    }
    if (const Animation* animation = component.cast<Animation>())
    {
        node.DrawArea = animation->GetSortArea();
        node.TieValue = animation->GetLocation().y;
        node.OverlayVfx = AsksForOverlay(animation);
        return true;
    }
    if (const Light* light = component.cast<Light>())
    {
        node.DrawArea = ToRectangle(light->GetDrawBounds());
        node.TieValue = light->GetLocation().y;
        return true;
    }
    return false;
}

SortScoreSystem::SortScoreSystem() = default;
SortScoreSystem::~SortScoreSystem() = default;

void SortScoreSystem::Add(IRenderComponent* component)
{
    std::lock_guard<std::mutex> lock(mLock);
    VEL_CHECK(!component->mEntity.IsNull(), "renderComponent->mEntity != Entity::Null()", nullptr,
              "Component has Null Entity!");
    mPending.insert(component);
}

void SortScoreSystem::Remove(IRenderComponent* component)
{
    std::lock_guard<std::mutex> lock(mLock);
    for (auto& [group, graph] : mSceneGraphs)
        graph->RemoveNode(component->mEntity);
    mPending.erase(component);
}

Job* SortScoreSystem::SortSetup()
{
    std::lock_guard<std::mutex> lock(mLock);
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Sort Setup", __FILE__, __LINE__);
        for (IRenderComponent* component : mPending)
        {
            component->UpdateSortKey();
            const HashGuid group = DrawGroupOf(component->GetGroup());
            VEL_CHECK(!group.empty(), "group != MapThingGroupId()", nullptr,
                      "Cannot add a renderComponent without draw group");
            mGroupLists[group.GetId()].push_back(component);
            mChangedGroups.insert(group.GetId());
        }
        mPending.clear();
        ProfileZone::End(zone);
    }

    const size_t count = mChangedGroups.size();
    HashGuid* ids = nullptr;
    if (count > 0 && App::Exists())
        ids = static_cast<HashGuid*>(App::Instance()->mFrameAllocator.Alloc(sizeof(HashGuid) * count, alignof(HashGuid)));
    if (ids == nullptr)
    {
        mHeapGroupIds.resize(count);
        ids = mHeapGroupIds.data();
    }
    size_t next = 0;
    for (uint32_t id : mChangedGroups)
    {
        ids[next++] = HashGuid::FromId(id);
        if (!mSceneGraphs.contains(id))
            mSceneGraphs.emplace(id, std::make_unique<IsometricSceneGraph>(CurrentMapBounds()));
    }
    mChangedGroups.clear();
    return JobSystem::ParallelForSpan(Span<HashGuid>(ids, count), SortGroupsBody{this}, 1, kJobName);
}

void SortScoreSystem::SortGroups(Span<HashGuid> groups)
{
    std::vector<IsometricSceneGraph::Node> nodes;
    for (uint64_t i = 0; i < groups.Size(); ++i)
    {
        const HashGuid group = groups[i];
        ProfileZone zone;
        ProfileZone::Begin(zone, group.c_str(), __FILE__, __LINE__);
        std::vector<IRenderComponent*>& list = mGroupLists[group.GetId()];
        const auto graphEntry = mSceneGraphs.find(group.GetId());
        VEL_CHECK(graphEntry != mSceneGraphs.end(), "itr != mSceneGraphs.end()", nullptr, "No scene graph for %s",
                  group.c_str());
        if (graphEntry == mSceneGraphs.end())
        {
            list.clear();
            ProfileZone::End(zone);
            continue;
        }
        IsometricSceneGraph& graph = *graphEntry->second;
        nodes.clear();
        for (IRenderComponent* component : list)
        {
            IsometricSceneGraph::Node node;
            if (component->mSortMode == SortMode::Id || component->mSortMode == SortMode::Secondary ||
                !MakeNode(*component, node))
                graph.RemoveNode(component->mEntity);
            else
                nodes.push_back(node);
        }
        list.clear();
        OrderBatch(nodes);
        if (!nodes.empty() && graph.UpdateNodes(Span<const IsometricSceneGraph::Node>(nodes.data(), nodes.size())))
            graph.Sort();
        ProfileZone::End(zone);
    }
}

IsometricSceneGraph* SortScoreSystem::GetSceneGraph(HashGuid drawGroup) const
{
    const auto entry = mSceneGraphs.find(drawGroup.GetId());
    return entry != mSceneGraphs.end() ? entry->second.get() : nullptr;
}

void SortScoreSystem::Clear()
{
    std::lock_guard<std::mutex> lock(mLock);
    mGroupLists.clear();
    mPending.clear();
    mSceneGraphs.clear();
}

bool SortScoreSystem::IsPending(IRenderComponent* component) const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mPending.contains(component);
}

}  // namespace vel
