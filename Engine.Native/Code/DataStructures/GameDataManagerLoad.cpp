// The load steps of the game-data registry, and the full load that runs them in their order.
#include "Code/DataStructures/GameDataManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/BloomData.h"
#include "Code/DataStructures/ColorGradingData.h"
#include "Code/DataStructures/MapGroupData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/TextData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Profiler.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/AsciiCase.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Perforce.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Linux/Code/WindowsFile.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vel
{
namespace
{
// The ".gr2.lz4" ending of an optimised model file.
constexpr size_t kOptimisedModelSuffixLength = 8;
// A "packagever" file of this size or more is not a version.
constexpr uint64_t kMaxPackageVersionFileSize = 1024;
// The version-control client's answer is at most this long, its NUL included.
constexpr uint32_t kVersionAnswerSize = 16;

// The seconds since `startUs`, which then becomes now: the timer of one step.
double TakeStepSeconds(uint64_t& startUs)
{
    uint64_t now = Clock::GetTimeUs();
    double seconds = static_cast<double>(now - startUs) / 1000000.0;
    startUs = now;
    return seconds;
}

// The folder's listing (WindowsFile::DirectoryGetFiles); a folder the start-up never set has none.
std::vector<std::string> ListFolder(uint32_t directory, std::string_view subfolder, std::string_view pattern)
{
    if (FileSystem::GetResourceDirectory(directory).empty())
        return {};
    return WindowsFile::DirectoryGetFiles(directory, subfolder, pattern);
}

// The "*.sjson" files of the folder (or of its `subfolder`) in ascending byte order of their
// paths (upper case first), so that parents in files named earlier are read first whatever the
// listing's own order.
std::vector<std::string> ListDataFilesSorted(uint32_t directory, std::string_view subfolder = "")
{
    std::vector<std::string> files = ListFolder(directory, subfolder, "*.sjson");
    std::sort(files.begin(), files.end());
    return files;
}

// The kind's main file first, then the folder's other "*.sjson" files in byte order. A folder that
// does not exist reads nothing; one that lacks its main file has it reported by the reader.
std::vector<std::string> MainFileFirst(uint32_t directory, const char* mainFile)
{
    if (!FileSystem::IsDirectory(FileSystem::ResolvePath(directory, "")))
        return {};
    std::vector<std::string> files = {mainFile};
    for (std::string& file : ListDataFilesSorted(directory))
    {
        if (file != mainFile)
            files.push_back(std::move(file));
    }
    return files;
}

template <typename T>
void RetireAll(GameDataMap<T>& map)
{
    for (auto& entry : map)
        GameDataManager::RetireData(entry.second);
    map.clear();
}

// Files whose base name starts with '.' or '#' are kept out of a load, as are, where
// `skipUnnamed`, those whose base name is empty (a file named only ".sjson").
bool IsSkippedDataFile(const std::string& path, bool skipUnnamed)
{
    std::string base = PlatformFile::GetFileName(path);
    if (base.empty())
        return skipUnnamed;
    return base[0] == '.' || base[0] == '#';
}

void ReadAnimationFiles(uint32_t directory)
{
    for (const std::string& file : ListDataFilesSorted(directory))
    {
        if (!IsSkippedDataFile(file, true))
            AnimationData::ReadFile(GameDataManager::sAnimationDataMap, directory, file);
    }
}

void CheckAnimationAttachments()
{
    for (const auto& entry : GameDataManager::sAnimationDataMap)
    {
        for (const AttachmentData& attachmentData : entry.second->mDef.mAttachments)
        {
            VEL_CHECK(GameDataManager::GetAnimationData(attachmentData.mDef.mName) != nullptr,
                      "GetAnimationData( attachmentData.mDef.mName ) != nullptr", nullptr,
                      "Unknown attachment animation '%s' on anim '%s'", attachmentData.mDef.mName.c_str(),
                      entry.second->mName.c_str());
        }
    }
}

// A weapon whose control names none of the registered controls never fires from the player's input:
// each one is reported with its name and the control's. A program that registers no controls (the
// data tools) has nothing to check them against.
void CheckWeaponControls()
{
    if (Controls::sControlsById.empty())
        return;
    for (const auto& entry : GameDataManager::sWeaponDataMap)
    {
        const HashGuid control = entry.second->mDef.mControl;
        if (!control.empty() && Controls::GetControl(control) == nullptr)
            VEL_LOG(kLogError, "Weapon %s names the control \"%s\", which does not exist", entry.second->mName.c_str(),
                    control.c_str());
    }
}

// Logs the model files that no model load and no animation used.
void ReportUnusedModels()
{
    std::vector<HashGuid> unused;
    for (const auto& entry : GameDataManager::sGrannyFileUsage)
    {
        if (entry.second == GrannyFileUsage::Unused)
            unused.push_back(entry.first);
    }
    std::sort(unused.begin(), unused.end(), [](HashGuid a, HashGuid b) { return a.GetId() < b.GetId(); });
    VEL_LOG(kLogInfo, "WARNING: %d / %d Unused granny files", static_cast<int>(unused.size()),
            static_cast<int>(GameDataManager::sGrannyFileUsage.size()));
    for (HashGuid name : unused)
        VEL_RAWLOG(kLogInfo, "\t%s\n", name.c_str());
}

// A folder entered through a link may lead back up the tree.
bool IsLinkedFolder(uint32_t directory, const std::string& folder)
{
    std::error_code error;
    return std::filesystem::is_symlink(FileSystem::ResolvePath(directory, folder), error);
}

// Each text read from a default-language file into `texts` joins the registry's map
// unless the map has its Id already; one marked OverwriteLocalization replaces the map's.
void MergeDefaultLanguageTexts(TextDataMap& texts)
{
    for (auto& [id, text] : texts)
    {
        auto registered = GameDataManager::sTextDataMap.find(id);
        if (registered == GameDataManager::sTextDataMap.end())
        {
            GameDataManager::sTextDataMap.emplace(id, text);
        }
        else if (text->OverwriteLocalization)
        {
            TaggedDelete(registered->second, __FILE__, __LINE__, "vel::GameDataManager::ReadTextData");
            registered->second = text;
        }
        else
        {
            TaggedDelete(text, __FILE__, __LINE__, "vel::GameDataManager::ReadTextData");
        }
    }
    texts.clear();
}

bool IsSpellCheckedText(const std::string& baseName)
{
    return baseName == "HelpText.en" || baseName == "CodexText.en" || baseName == "PatchNotes.en";
}

void ReadDictionary()
{
    if (!PlatformFile::FileExists(kResourceText, "Dictionary.txt"))
        return;
    uint64_t startUs = Clock::GetTimeUs();
    uint64_t size = PlatformFile::GetFileSize(kResourceText, "Dictionary.txt");
    if (size == 0)
        return;
    std::vector<char> buffer(static_cast<size_t>(size));
    for (std::string& word :
         PlatformFile::ReadLines(kResourceText, "Dictionary.txt", buffer.data(), static_cast<uint32_t>(buffer.size())))
        GameDataManager::sSpellCheckDictionary.insert(std::move(word));
    VEL_LOG(kLogInfo, "Read SpellCheck dictionary took %f seconds", TakeStepSeconds(startUs));
}

// The folder the asset manager loads texture packages from.
uint32_t PackageFolder()
{
    return GameAssetManager::sInstance != nullptr ? GameAssetManager::sInstance->mPackageDirectory
                                                  : GameAssetManager::sPackagePath;
}
}  // namespace

void GameDataManager::ReadGameData()
{
    uint64_t loadStartUs = Clock::GetTimeUs();
    uint64_t stepStartUs = loadStartUs;
    sHaveMarkedCaches = false;
    ClearSourceLocations();
    ReadDataPackageVersion();
    ReadAllUnitData();
    VEL_LOG(kLogInfo, "ReadUnitData took %f seconds", TakeStepSeconds(stepStartUs));
    ReadUnitPackages();
    ReadAllWeaponData();
    VEL_LOG(kLogInfo, "ReadWeaponData took %f seconds", TakeStepSeconds(stepStartUs));
    ReadAllProjectileData();
    VEL_LOG(kLogInfo, "Projectile took %f seconds", TakeStepSeconds(stepStartUs));
    ReadAllObstacleData();
    VEL_LOG(kLogInfo, "ReadObstacleData took %f seconds", TakeStepSeconds(stepStartUs));
    ReadMiscSmallData();
    VEL_LOG(kLogInfo, "Other Data took %f seconds", TakeStepSeconds(stepStartUs));
    ReadAllGrannyFilePaths();
    VEL_LOG(kLogInfo, "ReadAllGrannyFilePaths took %f seconds", TakeStepSeconds(stepStartUs));
    ReadAnimationData();
    VEL_LOG(kLogInfo, "ReadAnimationData took %f seconds", TakeStepSeconds(stepStartUs));
    ReadTextData();
    VEL_LOG(kLogInfo, "ReadTextData took %f seconds", TakeStepSeconds(stepStartUs));
    VEL_LOG(kLogInfo, "ReadGameData took %f seconds", TakeStepSeconds(loadStartUs));
}

void GameDataManager::ReadLaunchData()
{
    VEL_LOG(kLogInfo, "Reading game data from %s", FileSystem::GetResourceDirectory(kResourceGame).c_str());
    RetireAll(sUnitDataMap);
    for (auto& entry : sTextDataMap)
        RetireData(entry.second);
    sTextDataMap.clear();
    RetireAll(sLaunchAnimationDataMap);
    AnimationData::ReadFile(sLaunchAnimationDataMap, kResourceAnimations, "LaunchAnimations.sjson");
}

void GameDataManager::ReadAllUnitData()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GameDataManager::ReadAllUnitData", __FILE__, __LINE__);
    VEL_LOG(kLogInfo, "Reading game data from %s", FileSystem::GetResourceDirectory(kResourceGame).c_str());
    std::vector<std::string> files = ListDataFilesSorted(kResourceUnits);
    RetireAll(sUnitDataMap);
    for (const std::string& file : files)
        UnitData::ReadFile(sUnitDataMap, file);
    sUnitPackageMap.clear();
}

void GameDataManager::ReadAllWeaponData()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GameDataManager::ReadAllWeaponData", __FILE__, __LINE__);
    std::vector<std::string> files = MainFileFirst(kResourceWeapons, "Weapons.sjson");
    RetireAll(sWeaponDataMap);
    for (const std::string& file : files)
        WeaponData::ReadFile(sWeaponDataMap, file);
    CheckWeaponControls();
}

void GameDataManager::ReadAllProjectileData()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GameDataManager::ReadAllProjectileData", __FILE__, __LINE__);
    std::vector<std::string> files = MainFileFirst(kResourceProjectiles, "Projectiles.sjson");
    RetireAll(sProjectileDataMap);
    for (const std::string& file : files)
        ProjectileData::ReadFile(sProjectileDataMap, file);
}

void GameDataManager::ReadAllObstacleData()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GameDataManager::ReadAllObstacleData", __FILE__, __LINE__);
    std::vector<std::string> files = ListDataFilesSorted(kResourceObstacles);
    RetireAll(sObstacleDataMap);
    for (const std::string& file : files)
        ObstacleData::ReadFile(sObstacleDataMap, file);
}

void GameDataManager::ReadMiscSmallData()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::GameDataManager::ReadMiscSmallData", __FILE__, __LINE__);
    BloomData::ReadFile(sBloomData, "BloomSettings.sjson");
    ColorGradingData::ReadFile(sColorGradingData, "ColorGrading.sjson");
    MapGroupData::ReadFile(sMapGroupData, "MapGroups.sjson");
}

void GameDataManager::ReadUnitPackages()
{
    if (GameAssetManager::sInstance == nullptr)
        return;
    uint32_t folder = GameAssetManager::sInstance->mPackageDirectory;
    VEL_LOG(kLogInfo, "Preparing to load packages from %s", FileSystem::GetResourceDirectory(folder).c_str());
    ProfileZone zone;
    ProfileZone::Begin(zone, "Load Unit Pkgs", __FILE__, __LINE__);
    std::unordered_set<HashGuid, HashGuidHash> packages;
    for (const std::string& file : ListFolder(folder, "", "*.pkg"))
    {
        if (PlatformFile::IsFileExtension(file, "pkg"))
            packages.insert(HashGuid::InternString(PlatformFile::GetFileName(file)));
    }
    // Each package goes down the inheritance tree from the unit of its name, up to the units that
    // have a package of their own.
    std::vector<UnitData*> children;
    for (HashGuid package : packages)
    {
        auto owner = sUnitDataMap.find(package);
        if (owner == sUnitDataMap.end())
            continue;
        std::vector<UnitData*> pending = {owner->second};
        std::unordered_set<const UnitData*> visited = {owner->second};
        while (!pending.empty())
        {
            UnitData* unit = pending.back();
            pending.pop_back();
            sUnitPackageMap[unit->mName] = package;
            FindUnitsInheritingFrom(children, unit->mName);
            for (UnitData* child : children)
            {
                if (packages.count(child->mName) == 0 && visited.insert(child).second)
                    pending.push_back(child);
            }
        }
    }
}

void GameDataManager::ReadAllGrannyFilePaths()
{
    for (const std::string& path : ListFolder(kResourceOptimisedModels, "", "*.lz4"))
    {
        size_t extensionPos = path.size() - kOptimisedModelSuffixLength;
        VEL_CHECK(extensionPos < path.size() && EqualsNoCaseAscii(path.c_str() + extensionPos, ".gr2.lz4"),
                  "extensionPos < path.size() && stricmp( path.c_str() + extensionPos, \".gr2.lz4\" ) == 0", nullptr);
        if (extensionPos < path.size())
            sGrannyFileUsage[HashGuid::InternString(path.substr(0, extensionPos))] = GrannyFileUsage::Unused;
    }
    sGrannyFilePaths.clear();
    ReadGrannyFilePathsInFolder("");
}

void GameDataManager::ReadGrannyFilePathsInFolder(const std::string& folder)
{
    for (const std::string& subfolder : ListFolder(kResourceModels, folder, ""))
    {
        if (IsLinkedFolder(kResourceModels, subfolder))
            continue;
        for (const std::string& file : ListFolder(kResourceModels, subfolder, "*.gr2"))
            sGrannyFilePaths[HashGuid::InternString(PlatformFile::GetFileName(file))] = file;
        ReadGrannyFilePathsInFolder(subfolder);
    }
}

void GameDataManager::ReadAnimationData()
{
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Load Model Anim Data", __FILE__, __LINE__);
        Granny3D::PreLoad();
        RetireAll(sAnimationDataMap);
        ReadAnimationFiles(kResourceModelAnimations);
        Granny3D::PostLoad();
    }
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Load Anim Data", __FILE__, __LINE__);
        ReadAnimationFiles(kResourceAnimations);
    }
    CheckAnimationAttachments();
    ReportUnusedModels();
}

void GameDataManager::ReadDataPackageVersion()
{
    sDataPackageVersion.clear();
    if (PlatformFile::FileExists(kResourceContent, "packagever") &&
        PlatformFile::GetFileSize(kResourceContent, "packagever") < kMaxPackageVersionFileSize)
        sDataPackageVersion = PlatformFile::ReadAllText(kResourceContent, "packagever");
    // The client's number of the last change the package folder holds; each part is one argument.
    std::string packages = FileSystem::GetResourceDirectory(PackageFolder()) + "...#have";
    const char* arguments[] = {"-ztag", "-F", "%change%", "changes", "-m1", packages.c_str()};
    char answer[kVersionAnswerSize];
    if (RunP4Command(arguments, static_cast<uint32_t>(std::size(arguments)), answer, sizeof(answer)) > 0)
        sDataPackageVersion = answer;
    sDataPackageVersion.erase(std::remove_if(sDataPackageVersion.begin(), sDataPackageVersion.end(),
                                             [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); }),
                              sDataPackageVersion.end());
    VEL_LOG(kLogInfo, "Data package version: %s", sDataPackageVersion.c_str());
}

void GameDataManager::ReadTextData()
{
    TextData::ResetStringsBuffer();
    for (auto& entry : sTextDataMap)
        TaggedDelete(entry.second, __FILE__, __LINE__, "vel::GameDataManager::ReadTextData");
    TextDataMap().swap(sTextDataMap);
    if (ConfigOptions::SpellCheck)
        ReadDictionary();

    std::string language = Language::sCurrent.mCode.c_str();
    const char* defaultLanguage = Language::sDefaultLanguage.c_str();
    for (const std::string& file : ListDataFilesSorted(kResourceText, language))
    {
        if (!IsSkippedDataFile(file, true))
            TextData::Read(sTextDataMap, file.c_str(), language.c_str());
    }
    if (language != defaultLanguage)
    {
        for (const std::string& file : ListDataFilesSorted(kResourceText, defaultLanguage))
        {
            if (IsSkippedDataFile(file, false))
                continue;
            TextDataMap texts;
            TextData::Read(texts, file.c_str(), defaultLanguage);
            std::string baseName = PlatformFile::GetFileName(file);
            if (ConfigOptions::SpellCheck && IsSpellCheckedText(baseName))
            {
                uint64_t startUs = Clock::GetTimeUs();
                SpellCheckTexts(texts);
                VEL_LOG(kLogInfo, "SpellCheck %s took %f seconds", baseName.c_str(), TakeStepSeconds(startUs));
            }
            MergeDefaultLanguageTexts(texts);
        }
    }
    for (const std::string& file : ListDataFilesSorted(kResourceText))
    {
        if (!IsSkippedDataFile(file, true))
            TextData::Read(sTextDataMap, file.c_str(), Language::sAnyLanguage.c_str());
    }
}

void GameDataManager::MarkCachesPermanent()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "Mark GameData Caches Permanent", __FILE__, __LINE__);
    VEL_ASSERT(!sHaveMarkedCaches);
    sHaveMarkedCaches = true;
    size_t cached = 0;
    size_t uncached = 0;
    for (auto& entry : sAnimationDataMap)
    {
        AnimationData* animation = entry.second;
        if (!animation->mDef.mVideoTexture.empty())
            continue;
        animation->RefreshFramesCache();
        ++(animation->UpdateFramesCached() ? cached : uncached);
    }
    sCachedAnimations.clear();
    sUncachedAnimations.clear();
    sCachedAnimations.reserve(cached);
    sUncachedAnimations.reserve(uncached);
    for (auto& entry : sAnimationDataMap)
    {
        AnimationData* animation = entry.second;
        if (animation->mDef.mVideoTexture.empty())
            (animation->IsFramesCached() ? sCachedAnimations : sUncachedAnimations).push_back(animation);
    }
}

void GameDataManager::CacheAnimationTextures()
{
    for (AnimationData* animation : sUncachedAnimations)
        animation->RefreshFramesCache();
}

}  // namespace vel
