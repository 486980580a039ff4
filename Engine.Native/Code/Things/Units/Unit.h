#pragma once
// Unit: a thing that moves, turns and fights; PlayerUnit (Things/Units/PlayerUnit.h) derives
// from it.
//
// Least form: units are not built yet; a unit is a Thing of mask 0x111, initialised as a plain
// thing from its data's thing block, that holds its move-AI holder and its player-move tracking
// flag (its data's "PlayerControlled"). CanInteract applies the main animation's
// DisableOwnerInteract; the height limit comes with the unit's own data.
#include "Code/Things/Thing.h"
#include "Code/Things/Units/AI/UnitAI.h"

namespace vel
{

class UnitData;

class Unit : public Thing
{
public:
    static constexpr uint32_t kType = 0x111;

    explicit Unit(uint32_t type = kType) : Thing(type) {}

    GameDataType GetDataType() const override { return GameDataType::Unit; }

    bool IsPlayerMoveTracked() const { return mPlayerControlled; }
    // Makes a constructed unit live with the entity from its data and map thing: the thing's
    // initialisation, the data's name and its player flag.
    void Init(Entity entity, UnitData* data, MapThing* mapThing, Vector2 location);
    // Whether the unit may use things at all: not while its main animation's data sets
    // DisableOwnerInteract. Reported as "CanInteract <id>".
    bool CanInteract() const;

    UnitAI mAI;
    bool mPlayerControlled = false;
};

}  // namespace vel
