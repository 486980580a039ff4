#pragma once
// Unit: a thing that moves, turns and fights; PlayerUnit (Things/Units/PlayerUnit.h) derives
// from it.
//
// Least form: units are not built yet; a unit holds only its move-AI holder and its player-move
// tracking flag (its data's "PlayerControlled").
#include "Code/Helpers/Rtti.h"
#include "Code/Things/Units/AI/UnitAI.h"

namespace vel
{

class Unit : public Rtti
{
public:
    static constexpr uint32_t kType = 0x111;

    explicit Unit(uint32_t type = kType) : Rtti(type) {}

    bool IsPlayerMoveTracked() const { return mPlayerControlled; }

    UnitAI mAI;
    bool mPlayerControlled = false;
};

}  // namespace vel
