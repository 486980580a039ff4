#include "Code/GUI/ScreenData.h"

#include "ThirdParty/ConfigData.h"

namespace vel
{

ComponentData* ScreenData::FindComponentData(const std::string& name)
{
    for (ComponentData& record : Components)
    {
        if (record.Name == name)
            return &record;
    }
    return nullptr;
}

const ComponentData* ScreenData::FindComponentData(const std::string& name) const
{
    return const_cast<ScreenData*>(this)->FindComponentData(name);
}

ComponentData& ScreenData::AddComponentData(const std::string& name)
{
    ComponentData& record = Components.emplace_back();
    record.HasData = true;
    record.Name = name;
    return record;
}

void ScreenData::ReadComponentEntries(ConfigData* data, int32_t node)
{
    const int32_t count = ConfigData::ObjectSize(data, node);
    for (int32_t i = 0; i < count; ++i)
    {
        const char* key = ConfigData::ObjectKey(data, node, i);
        const int32_t value = ConfigData::ObjectValue(data, node, i);
        if (key != nullptr && ConfigData::Type(data, value) == ConfigDataType::Object)
            AddComponentData(key).Read(data, value, this);
    }
}

}  // namespace vel
