#pragma once
// SortScoreSystem: decides which render components take part in the isometric draw order of their
// draw group and keeps one IsometricSceneGraph per draw group (the group under which the group
// manager draws the component's group). Components announce themselves (Add) when something that
// affects their order changed; once per draw pass SortSetup files the announcements into per-group
// lists and returns a job that, one group per piece, turns each changed group's list into graph
// nodes and lets the graph renumber itself. Groups without an announcement keep their last order.
//
// Graphs are created only in SortSetup (main thread) and live until Clear, so while the group jobs
// run the containers are not restructured: each job touches its own groups' lists and graphs.
// Add and Remove may come from a loading thread while a map loads; they, SortSetup and Clear take
// the system's lock. GetSceneGraph is for the main thread and the draw pass's sort jobs, which run
// after the group jobs are done.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Helpers/Span.h"

#include <tsl/robin_map.h>
#include <tsl/robin_set.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace vel
{

class IRenderComponent;
struct Job;

class SortScoreSystem
{
public:
    // The name of the group jobs' root; pieces add " <first>-<end>".
    static constexpr const char* kJobName = "Sort ChangedGroups";

    SortScoreSystem();
    ~SortScoreSystem();
    SortScoreSystem(const SortScoreSystem&) = delete;
    SortScoreSystem& operator=(const SortScoreSystem&) = delete;

    // Announces the component for the next setup; a second announcement in a pass is a no-op. A
    // component without entity is reported ("Component has Null Entity!") and still added.
    void Add(IRenderComponent* component);
    // Removes the component's node from every group's graph and forgets its announcement.
    void Remove(IRenderComponent* component);
    // Files the announced components under their draw groups (updating their sort keys) and returns
    // the root job of the parallel loop over the changed groups, created but not run.
    Job* SortSetup();
    // The draw group's graph; null when the group has none.
    IsometricSceneGraph* GetSceneGraph(HashGuid drawGroup) const;
    // Empties the lists and announcements and destroys every graph; the changed groups stay.
    void Clear();

    // The fields of a component's graph node that its kind gives (a thing, an animation or a light):
    // the draw area, the tie value and the flags. False for any other kind, whose fields stay empty.
    static bool FillKindFields(const IRenderComponent& component, IsometricSceneGraph::Node& node);

    // The group job's body: builds each group's nodes and renumbers its graph when needed.
    void SortGroups(Span<HashGuid> groups);

    // Read access for the debug view and tests.
    bool IsPending(IRenderComponent* component) const;
    size_t GetSceneGraphCount() const { return mSceneGraphs.size(); }

private:
    tsl::robin_set<IRenderComponent*> mPending;
    tsl::robin_map<uint32_t, std::vector<IRenderComponent*>> mGroupLists;
    tsl::robin_set<uint32_t> mChangedGroups;
    tsl::robin_map<uint32_t, std::unique_ptr<IsometricSceneGraph>> mSceneGraphs;
    // The group ids of the last setup when the frame allocator could not hold them.
    std::vector<HashGuid> mHeapGroupIds;
    mutable std::mutex mLock;
};

}  // namespace vel
