#pragma once
// For fixtures that make the App with App::Instance: DestroyTestApp deletes it as the platform
// application does at exit, then brings back what the App's shut-down ended for the process (the
// string-id table, the option registry, the material table), so the next test of the same program starts as in a
// process that never had an App.
#include "Code/App.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Rendering/MaterialManager.h"
#include "Platform/Os/Memory.h"

namespace vel::test
{

inline void DestroyTestApp()
{
    if (!App::Exists())
        return;
    std::vector<MaterialPreset> materials = MaterialManager::sMaterialPresets;
    VEL_DELETE(App::Instance());
    HashGuid::InitInternTable();
    ConfigOptions::RegisterAll();
    MaterialManager::sMaterialPresets = materials;
}

}  // namespace vel::test
