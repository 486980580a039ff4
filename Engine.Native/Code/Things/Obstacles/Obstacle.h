#pragma once
// Obstacle: a placed or spawned thing that stands in the world (walls, props, pickups), owned by
// the obstacle manager; a Thing of mask 0x91.
//
// Least form: obstacles are not built yet. An obstacle answers its data kind, and marking it dead
// or queueing its removal also queues it for destruction in the obstacle manager.
#include "Code/Things/Thing.h"

namespace vel
{

class Obstacle : public Thing
{
public:
    static constexpr uint32_t kType = 0x91;

    Obstacle() : Thing(kType) {}

    GameDataType GetDataType() const override { return GameDataType::Obstacle; }
    void MarkDead() override;
    void QueueRemoval() override;
};

}  // namespace vel
