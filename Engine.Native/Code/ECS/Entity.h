#pragma once
// Entity: the 32-bit id of an entity: the slot index in its manager (bits 0-21, 1 to 32767; 0 is
// never handed out), the slot's 8-bit generation (bits 22-29) and the number of the manager that
// made it (bits 30-31). The word 0 is the Null entity, never alive.
#include <cstdint>

namespace vel
{

enum class ManagerId : uint32_t
{
    World = 0,
    Gui = 1,
    Launch = 2,
    Count = 3,
};

struct Entity
{
    uint32_t mIndex : 22 = 0;
    uint32_t mGeneration : 8 = 0;
    uint32_t mManager : 2 = 0;

    static constexpr Entity Null() { return Entity{}; }
    constexpr bool IsNull() const { return mIndex == 0 && mGeneration == 0 && mManager == 0; }
    constexpr bool operator==(const Entity&) const = default;
};

static_assert(sizeof(Entity) == 4);

}  // namespace vel
