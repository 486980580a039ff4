#pragma once
// Obstacle: a placed or spawned thing that stands in the world (walls, props, pickups), owned by
// the obstacle manager; a Thing of mask 0x91.
//
// An obstacle answers its data kind, keeps its handle, its parent obstacle's handle, its attached
// obstacles' handles and its attachment sort index (numbered by whoever builds the tree), and
// marking it dead or queueing its removal also queues it for destruction in the obstacle manager.
// It is filed in the grid under its handle: always with all obstacles, and with the
// footstep-reaction obstacles when its data names a footstep sound or effect; each move queues a
// refile. Its own behaviour comes with obstacles; until then it is initialised as a plain thing
// from its data's thing block, and the attached behaviour and the collision moves are stand-ins
// (ObstacleLeastForm.cpp).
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
    // Moves the thing and queues the grid refile of its new bounds.
    void SetLocation(Vector2 location) override;
    // Files the obstacle at the grid's next update under the categories its data gives and the
    // cells of its bounds; nothing for an obstacle without a handle.
    void QueueGridRefile();
    void MarkDead() override;
    void QueueRemoval() override;

    // Makes a constructed obstacle live from its data and map thing: the thing's initialisation,
    // the data's name, the given groups and the extra group (at the back), and the magnetism and
    // vacuum components its data asks for.
    void Init(uint32_t handle, const ObstacleData* data, MapThing* mapThing, Vector2 location,
              const std::vector<HashGuid>& groupNames, HashGuid extraGroup);
    // Appends the attached obstacle's handle and makes this obstacle its parent; past the limit the
    // child is added and reported.
    void AddChild(uint32_t childHandle);
    // Makes the obstacle behave as an attached obstacle.
    void Refresh();
    // Moves by delta with collision handling, in equal sub-steps of under 8 units
    // (int(|delta| / 8) + 1 of them from a squared length of 64).
    void MoveWithCollision(Vector2 delta);
    // Moves by delta together with the obstacles chained to it; attached obstacles follow through
    // their attachment.
    void MoveWithChain(Vector2 delta);
    // The number of sub-steps MoveWithCollision takes for delta.
    static int32_t GetCollisionSubsteps(Vector2 delta);

private:
    void CreateMotionComponents(const ObstacleData& data);

public:

    // The obstacle's own data (null before Init); it outlives the obstacle.
    const ObstacleData* mObstacleData = nullptr;
    // The manager's handle of this obstacle (0: none).
    uint32_t mHandle = 0;
    // The handle of the obstacle this one is attached to (0: none, a root).
    uint32_t mParentHandle = 0;
    // The place of the obstacle in its attachment tree's draw order; members of a tree are drawn by it.
    uint32_t mAttachSortIndex = 0;
    // Handles of the obstacles attached to this one, in attachment order.
    std::vector<uint32_t> mChildren;
    // The grid categories the obstacle was last filed under (a GridCategory bit mask).
    uint32_t mGridCategories = 0;
};

}  // namespace vel
