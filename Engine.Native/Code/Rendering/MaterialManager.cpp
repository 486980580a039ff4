/*
 * Turns a material field into an ambient number, read directly from an object or looked up by name
 * in a static table that Exit empties.
 */
#include "Code/Rendering/MaterialManager.h"

#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Platform/Os/Log.h"

#include "ThirdParty/ConfigData.h"

namespace vel
{

std::vector<MaterialPreset> MaterialManager::sMaterialPresets = {
    {"Default", 1.0f},
    {"Unlit", 0.0f},
    {"Emissive", 0.0f},
    {"Shadowed", 0.7f},
};

float MaterialManager::GetAmbient(const char* name)
{
    // Comparing a std::string with a null pointer is undefined, so null leaves before the loop.
    if (name == nullptr)
        return 0.0f;
    for (const MaterialPreset& preset : sMaterialPresets)
    {
        if (preset.mName == name)
            return preset.mAmbient;
    }
    return 0.0f;
}

void MaterialManager::ReadAmbient(const VBF_ReadContext& context, int32_t location, float& ambient)
{
    switch (ConfigData::Type(context.pData, location))
    {
    case ConfigDataType::Object:
    {
        int32_t value = ConfigData::ObjectLookup(context.pData, location, "Ambient");
        if (value != 0)
            VBF_Deserialize(context, value, ambient);
        else
            VEL_LOG(kLogInfo, "Didn't find Ambient in Material.");
        break;
    }
    case ConfigDataType::String:
        // Unlike an object without "Ambient", an unknown name overwrites the caller's value:
        // "shadowed" gives 0, "Shadowed" 0.7.
        ambient = GetAmbient(ConfigData::ToString(context.pData, location));
        break;
    default:
        break;
    }
}

void MaterialManager::Exit()
{
    // clear() would keep the capacity; the swapped temporary frees it.
    std::vector<MaterialPreset>().swap(sMaterialPresets);
}

}  // namespace vel
