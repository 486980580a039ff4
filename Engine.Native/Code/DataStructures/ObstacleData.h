#pragma once
// ObstacleData: the record of an obstacle kind. So far it carries the base fields and its thing
// block; its own fields, reader and field lookup come with the obstacle records.
#include "Code/DataStructures/GameData.h"

namespace vel
{

class ObstacleData : public GameData
{
public:
    ObstacleData() = default;
    ObstacleData(const ObstacleData&) = delete;
    ObstacleData& operator=(const ObstacleData&) = delete;
    ~ObstacleData() override;

    // The thing block's "Graphic"; empty without a thing block.
    HashGuid GetGraphic() const override;
    ThingData* GetThingData() const override { return mThingData; }
    std::string GetDebugName() const override;
    GameDataType GetType() const override { return GameDataType::Obstacle; }
    PropertyInfo GetFieldByName(const char* name) { return GameData::GetFieldByName(name); }

    ThingData* mThingData = nullptr;  // owned
};

}  // namespace vel
