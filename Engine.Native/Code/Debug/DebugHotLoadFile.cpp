#include "Debug/DebugHotLoad.h"

#include "Audio/AudioManager.h"
#include "Debug/DebugPrint.h"
#include "GUI/Fonts.h"
#include "Helpers/Localization/Language.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Script/ScriptManager.h"
#include "Things/Animations/AnimationManager.h"
#include "Things/Obstacles/ObstacleManager.h"
#include "Things/Units/UnitManager.h"

#include <string_view>

namespace vel
{
namespace Debug
{
namespace
{

constexpr uint32_t kTextDirectory = 28;        // "Content/Game/Text"

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Watcher paths join folders with '\' while the resource directories use '/': the two separators
// compare equal here.
bool PathStartsWith(std::string_view path, std::string_view folder)
{
    if (folder.empty() || path.size() < folder.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i)
    {
        const bool same = path[i] == folder[i] || (IsSeparator(path[i]) && IsSeparator(folder[i]));
        if (!same)
            return false;
    }
    return true;
}

bool Contains(std::string_view path, std::string_view text)
{
    return path.find(text) != std::string_view::npos;
}

}  // namespace

void HotLoadFile(const char* path)
{
    const std::string_view file = path != nullptr ? path : "";
    VEL_LOG(kLogInfo, "Begin hot loading %s", path);
    sHotLoading = true;

    if (!PathStartsWith(file, FileSystem::GetResourceDirectory(kTextDirectory)) && Contains(file, "Fonts"))
        Fonts::ReloadForLanguage(Language::sCurrent.mCode);
    AudioManager::ReloadAudioData();

    UnitManager::HotLoad(path);
    ObstacleManager::Instance()->HotLoad(path);
    for (AnimationLayer layer : {AnimationLayer::World, AnimationLayer::GUI, AnimationLayer::Debug})
    {
        if (AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(layer)])
            manager->HotLoad(path);
    }
    ScriptManager::CallFunction("OnHotLoadXML");

    DebugPrintf(kDebugPrintCategoryDefault, "Hot Loaded: %s", path);
    VEL_LOG(kLogInfo, "Done hot loading %s", path);
    sHotLoading = false;
}

}  // namespace Debug
}  // namespace vel
