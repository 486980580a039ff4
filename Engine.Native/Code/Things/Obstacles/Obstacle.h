#pragma once
// Obstacle: a placed or spawned thing that stands in the world (walls, props, pickups), owned by
// the obstacle manager; a Thing of mask 0x91.
//
// Least form: obstacles are not built yet. An obstacle answers its data kind, is initialised as a
// plain thing from its data's thing block, keeps its handle, its parent obstacle's handle, its
// attached obstacles' handles and its attachment sort index (numbered by whoever builds the tree),
// and marking it dead or queueing its removal also queues it for destruction in the obstacle
// manager.
#include "Code/Things/Thing.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel
{

class ObstacleData;

class Obstacle : public Thing
{
public:
    static constexpr uint32_t kType = 0x91;

    Obstacle() : Thing(kType) {}

    // The limit of mChildren: an obstacle holds at most kMaxChildren - 1 attached obstacles.
    static constexpr size_t kMaxChildren = 64;

    GameDataType GetDataType() const override { return GameDataType::Obstacle; }
    void MarkDead() override;
    void QueueRemoval() override;

    // Makes a constructed obstacle live from its data and map thing: the thing's initialisation,
    // the data's name, the given groups and the extra group (at the back).
    void Init(uint32_t handle, const ObstacleData* data, MapThing* mapThing, Vector2 location,
              const std::vector<HashGuid>& groupNames, HashGuid extraGroup);
    // Appends the attached obstacle's handle and makes this obstacle its parent; past the limit the
    // child is added and reported.
    void AddChild(uint32_t childHandle);
    // Makes the obstacle behave as an attached obstacle. Least form: attached obstacles move with
    // their parent through the thing's attachment, so only the draw systems re-file it.
    void Refresh();

    // The manager's handle of this obstacle (0: none).
    uint32_t mHandle = 0;
    // The handle of the obstacle this one is attached to (0: none, a root).
    uint32_t mParentHandle = 0;
    // The place of the obstacle in its attachment tree's draw order; members of a tree are drawn by it.
    uint32_t mAttachSortIndex = 0;
    // Handles of the obstacles attached to this one, in attachment order.
    std::vector<uint32_t> mChildren;
};

}  // namespace vel
