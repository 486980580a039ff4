#pragma once
// UnitData: the record of a unit kind. So far it carries the base fields and its thing block;
// its own fields, reader and field lookup come with the unit records.
#include "Code/DataStructures/GameData.h"

namespace vel
{

class UnitData : public GameData
{
public:
    UnitData() = default;
    UnitData(const UnitData&) = delete;
    UnitData& operator=(const UnitData&) = delete;
    ~UnitData() override;

    // The thing block's "Graphic"; empty without a thing block.
    HashGuid GetGraphic() const override;
    ThingData* GetThingData() const override { return mThingData; }
    std::string GetDebugName() const override;
    GameDataType GetType() const override { return GameDataType::Unit; }
    PropertyInfo GetFieldByName(const char* name) { return GameData::GetFieldByName(name); }

    ThingData* mThingData = nullptr;  // owned
};

}  // namespace vel
