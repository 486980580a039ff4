#pragma once
// ProjectileData: the record of a projectile kind. So far it carries the base fields and its
// thing block; its own fields, reader and field lookup come with the projectile records.
#include "Code/DataStructures/GameData.h"

namespace vel
{

class ProjectileData : public GameData
{
public:
    ProjectileData() = default;
    ProjectileData(const ProjectileData&) = delete;
    ProjectileData& operator=(const ProjectileData&) = delete;
    ~ProjectileData() override;

    // The thing block's "Graphic"; empty without a thing block.
    HashGuid GetGraphic() const override;
    ThingData* GetThingData() const override { return mThingData; }
    std::string GetDebugName() const override;
    GameDataType GetType() const override { return GameDataType::Projectile; }
    PropertyInfo GetFieldByName(const char* name) { return GameData::GetFieldByName(name); }

    ThingData* mThingData = nullptr;  // owned
};

}  // namespace vel
