#pragma once
// ThingManager: the owner of one family of things (units, projectiles, obstacles). The world keeps
// its three managers in the order units, projectiles, obstacles, steps them in that order inside a
// profiler zone named by each manager's name, clears them between maps and lets each add its
// visible things to the frame's draw lists.
#include "Code/World/GroupDrawMap.h"

namespace vel
{

class ThingManager
{
public:
    ThingManager() = default;
    virtual ~ThingManager() = default;
    ThingManager(const ThingManager&) = delete;
    ThingManager& operator=(const ThingManager&) = delete;

    virtual void Update(float dt) = 0;
    // Lets go of every thing of the family.
    virtual void Clear() = 0;
    // Adds the family's visible things to the group lists, and to the text or 3D-model lists where
    // they draw there too.
    virtual void GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists) = 0;

    const char* GetName() const { return mName; }

protected:
    const char* mName = "ThingManager";
};

}  // namespace vel
