#pragma once
// The selection of live projectiles by name and firing weapon that the projectile actions and the
// weapon actions share. A projectile matches when no names and no weapon are given, when its name
// is one of the names (compared as text), or when a weapon name is given and the weapon that fired
// it (while it still belongs to the owner it fired for) has that name.
#include "Code/Helpers/HashGuid.h"

#include <string>
#include <vector>

namespace vel
{

class Projectile;

class ProjectileNameMatch
{
public:
    // Keeps a reference to `names`, which must outlive the match.
    ProjectileNameMatch(const std::vector<std::string>& names, HashGuid weaponName)
        : mNames(names),
          mWeaponName(weaponName)
    {
    }

    // Neither names nor a weapon were given: everything matches.
    bool IsOpen() const { return mNames.empty() && mWeaponName.empty(); }
    bool HasName(HashGuid name) const;
    bool Matches(const Projectile& projectile) const;
    // A weapon's shots match by the weapon's name, or by the name of the projectile data it fires.
    bool MatchesWeapon(HashGuid weaponName, HashGuid projectileName) const;

private:
    const std::vector<std::string>& mNames;
    HashGuid mWeaponName;
};

}  // namespace vel
