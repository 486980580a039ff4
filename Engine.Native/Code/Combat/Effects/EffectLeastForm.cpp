// Stand-ins of the effect's operations until effects act with combat: dealing an effect's damage
// and showing its consumed animation do nothing, and no effect blocks or reflects a projectile.
// Each reports through Effect::sCallRecorder: "DealDamage <name> <0|1>", "SpawnConsumedFx <name>",
// "TryBlockProjectile <name> <projectile id>" (answering false).
#include "Code/Combat/Effects/Effect.h"

#include "Code/Combat/Projectiles/Projectile.h"

#include <string>

namespace vel
{

LeastFormCallRecorder Effect::sCallRecorder;

void Effect::DealDamage(bool consumed)
{
    ReportLeastFormCall(sCallRecorder, "The effect",
                        std::string("DealDamage ") + mName.c_str() + (consumed ? " 1" : " 0"));
}

void Effect::SpawnConsumedFx()
{
    ReportLeastFormCall(sCallRecorder, "The effect", std::string("SpawnConsumedFx ") + mName.c_str());
}

bool Effect::TryBlockProjectile(Projectile* projectile)
{
    ReportLeastFormCall(sCallRecorder, "The effect",
                        std::string("TryBlockProjectile ") + mName.c_str() + " " +
                            std::to_string(projectile != nullptr ? projectile->mId : -1));
    return false;
}

}  // namespace vel
