/*
 * Reloads the game's content after a watched file changed, choosing by the file's path how much to
 * read again. Text files get the text read alone, while any other file has the general game data
 * read again, with fonts and animations added when the path calls for them. Both routes then share
 * the same tail: screens, audio, units, obstacles, the animation managers and last the script
 * callback. sHotLoading is true from before the first read until after the last step.
 */
#include "Code/Debug/DebugHotLoad.h"

#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/UnitManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <string_view>

namespace vel
{
namespace Debug
{
namespace
{

constexpr uint32_t kTextDirectory = 28;        // "Content/Game/Text"
constexpr uint32_t kAnimationsDirectory = 29;  // "Content/Game/Animations"

bool IsPathSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Whether `path` lies inside `folder`. Watcher paths join folders with '\' while the resource
// directories use '/': the two separators compare equal here. The folder must end at a separator
// of the path, so that a sibling file such as "TextStyles.sjson" is not taken for the "Text" folder.
bool IsInFolder(std::string_view path, std::string_view folder)
{
    while (!folder.empty() && IsPathSeparator(folder.back()))
        folder.remove_suffix(1);
    // The size test comes before the index: it keeps path[folder.size()] in range, and a path
    // equal to the folder itself is not inside it. With the folder "Game/Text",
    // "Game\Text\a.sjson" has '\' at index 9 and passes, while "Game/TextStyles.sjson" has 'S'
    // there and fails.
    if (folder.empty() || path.size() <= folder.size() || !IsPathSeparator(path[folder.size()]))
        return false;
    for (size_t i = 0; i < folder.size(); ++i)
    {
        const bool same = path[i] == folder[i] || (IsPathSeparator(path[i]) && IsPathSeparator(folder[i]));
        if (!same)
            return false;
    }
    return true;
}

// Plain, case-sensitive substring test over the whole path, so a directory name matches as well as
// a file name: "GUI" contains "UI", "Gui" does not.
bool Contains(std::string_view path, std::string_view text)
{
    return path.find(text) != std::string_view::npos;
}

void ClearSourceLocations(GameDataType type)
{
    GameDataManager::sSourceLocations[static_cast<uint32_t>(type)].clear();
}

}  // namespace

void HotLoadFile(const char* path)
{
    const std::string_view file = path != nullptr ? path : "";
    VEL_LOG(kLogInfo, "Begin hot loading %s", path);
    sHotLoading = true;

    if (IsInFolder(file, FileSystem::GetResourceDirectory(kTextDirectory)))
    {
        ClearSourceLocations(GameDataType::Text);
        GameDataManager::ReadTextData();
    }
    else
    {
        for (uint32_t type = 0; type < static_cast<uint32_t>(GameDataType::Count); ++type)
        {
            // Text is not read again in this branch and animations only further down, so their
            // source locations must survive this sweep.
            if (type != static_cast<uint32_t>(GameDataType::Animation) && type != static_cast<uint32_t>(GameDataType::Text))
                ClearSourceLocations(static_cast<GameDataType>(type));
        }
        GameDataManager::ReadAllUnitData();
        GameDataManager::ReadAllWeaponData();
        GameDataManager::ReadAllProjectileData();
        GameDataManager::ReadAllObstacleData();
        GameDataManager::ReadMiscSmallData();
        if (Contains(file, "Fonts"))
            Fonts::ReloadForLanguage(Language::sCurrent.mCode);
        if (IsInFolder(file, FileSystem::GetResourceDirectory(kAnimationsDirectory)))
        {
            ClearSourceLocations(GameDataType::Animation);
            GameDataManager::ReadAnimationData();
            // Marking twice is reported unless the flag is cleared first.
            GameDataManager::sHaveMarkedCaches = false;
            GameDataManager::MarkCachesPermanent();
            // Set by hand, so that the flag ends true whatever the call above does with it.
            GameDataManager::sHaveMarkedCaches = true;
        }
    }

    // Outside the branches above, so a text file whose path contains one of these words reloads
    // the screens too.
    if (Contains(file, "Screen") || Contains(file, "Dialog") || Contains(file, "UI"))
        App::Instance()->mScreenManager->HotLoadScreens();
    AudioManager::ReloadAudioData();

    UnitManager::HotLoad(path);
    ObstacleManager::Instance()->HotLoad(path);
    for (AnimationLayer layer : {AnimationLayer::World, AnimationLayer::GUI, AnimationLayer::Debug})
    {
        // A layer may have no manager, in which case it is skipped.
        if (AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(layer)])
            manager->ReloadAnimationData(path);
    }
    // Called after the native reloads, so script code reacts to the new data, and while
    // sHotLoading is still set.
    ScriptManager::CallFunction("OnHotLoadXML");

    DebugPrintf(kDebugPrintCategoryDefault, "Hot Loaded: %s", path);
    VEL_LOG(kLogInfo, "Done hot loading %s", path);
    sHotLoading = false;
}

}  // namespace Debug
}  // namespace vel
