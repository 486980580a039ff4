#pragma once
// Entity: the 32-bit id of an entity: the slot index in its manager (bits 0-21, 1 to 32767; 0 is
// never handed out), the slot's 8-bit generation (bits 22-29) and the number of the manager that
// made it (bits 30-31). The word 0 is the Null entity, never alive. An id kept after its entity was
// destroyed is stale: its generation no longer matches the slot's, until the slot has been reused
// 256 times.
#include <bit>
#include <cstdint>

namespace vel
{

enum class ManagerId : uint32_t
{
    World = 0,   // things, and the animations of the "World" and "Debug" layers
    Gui = 1,     // the animations of the "GUI" layer
    Launch = 2,  // the animations of the "Launch" layer
    Count = 3,
};

struct Entity
{
    uint32_t mIndex : 22 = 0;
    uint32_t mGeneration : 8 = 0;
    uint32_t mManager : 2 = 0;

    static constexpr Entity Null() { return Entity{}; }
    static constexpr Entity FromWord(uint32_t word) { return std::bit_cast<Entity>(word); }
    constexpr uint32_t ToWord() const { return std::bit_cast<uint32_t>(*this); }
    constexpr bool IsNull() const { return ToWord() == 0; }
    constexpr bool operator==(const Entity& other) const { return ToWord() == other.ToWord(); }
};

static_assert(sizeof(Entity) == 4);

}  // namespace vel
