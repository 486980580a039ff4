#pragma once
// GameDataManager: the process-wide registry of the game's data records. It has no instance: its
// containers are static and every operation is a static function. The load steps fill the
// containers on one thread at a time; afterwards the game looks records up by kind and name. The
// registry has no lock: lookups run only after loading has finished.
//
// The keyed record maps own their records (created with the tagged allocator); Release destroys
// them. A record that leaves its map while the program runs (replaced by a later record of the same
// name, or dropped when its kind is read again) is retired: kept, unreachable by name, until
// Release destroys it with the rest, so that a pointer into it that something still holds never
// dangles and nothing leaks.
// Lookups that find a record report the use to the asset recorder.
#include "Code/DataStructures/GameDataMap.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vel
{

class AnimationData;
class BloomData;
class ColorGradingData;
class GameData;
class MapGroupData;
class ObstacleData;
class ProjectileData;
class TextData;
class UnitData;
class Value;
class WeaponData;
struct Color;

// Where a record was defined, for the editor tools.
struct GameDataSourceLocation
{
    std::string file;
    int32_t line = 0;
};

using SourceLocationMap = std::unordered_map<std::string, GameDataSourceLocation>;

// Values of sGrannyFileUsage.
enum class GrannyFileUsage : uint8_t
{
    Unused = 0,
    LoadedModel = 1,
    NamedByAnimation = 2,
};

class GameDataManager
{
public:
    // Record lookups by name; the empty id finds nothing. Weapons, projectiles, obstacles (the
    // empty id included) and launch animations report a missing name; units, animations and texts
    // answer null silently. The id of "null" never names an animation.
    static UnitData* GetUnitData(HashGuid name);
    static WeaponData* GetWeaponData(HashGuid name);
    static ProjectileData* GetProjectileData(HashGuid name);
    static ObstacleData* GetObstacleData(HashGuid name);
    static AnimationData* GetAnimationData(HashGuid name);
    // Records no use.
    static AnimationData* GetLaunchAnimationData(HashGuid name);
    // Null for a null or empty Id.
    static TextData* GetTextData(const char* id);
    // Obstacle, Unit, Projectile, Weapon, Animation and Text records; null for other kinds.
    static GameData* GetData(GameDataType type, HashGuid name);
    // The first obstacle whose name is exactly `name`; records no use and never reports.
    static ObstacleData* FindObstacleData(const char* name);

    // The texture package of a unit, or the empty id.
    static HashGuid GetUnitPackage(HashGuid unitName);
    // Empties `children`, then lists the units that inherit directly from `parent` (its text
    // compared regardless of ASCII case).
    static void FindUnitsInheritingFrom(std::vector<UnitData*>& children, HashGuid parent);

    // Stored under the record's kind and name text; a kind of Count or above is reported and
    // nothing is stored (or the empty location is answered).
    static void SetSourceLocation(const GameData& record, const char* file, int32_t line);
    static GameDataSourceLocation GetSourceLocation(const GameData& record);
    static void ClearSourceLocations();

    // The field `property` of the record `recordName` of the kind named `kindName` (any letter
    // case), through the kind's own field lookup; a None value when any of the three is unknown.
    static Value GetPropertyValue(const char* kindName, const char* recordName, const char* property);

    // The first bloom or colour-grading setting whose name equals `name` regardless of ASCII case.
    static BloomData* GetBloomData(const char* name);
    static ColorGradingData* GetColorGradingData(const char* name);
    // The first map group named exactly `name`.
    static MapGroupData* GetMapGroupData(const char* name);
    // The first map group (in file order) whose Maps holds exactly `mapName`.
    static MapGroupData* FindMapGroupContaining(const char* mapName);
    // The name of that group, or `mapName` itself when no group holds it.
    static const char* GetMapGroupName(const char* mapName);

    // One of the 140 web colour names in PascalCase ("CornflowerBlue", "Gray"; exact case), or
    // "Transparent", "TransparentBlack" or "TransparentWhite". Any other name is reported and
    // gives opaque white.
    static Color GetNamedColor(const char* name);

    // The data package version text; empty until the load has run.
    static const char* GetDataPackageVersion();

    // Destroys every record and empties every container, in a fixed order; then clears the asset
    // recorder. Called once at shut-down.
    static void Release();
    // Keeps a record that left its map until Release.
    static void RetireData(GameData* record);

    // The full load, run once on a loading thread while the launch screen shows: the data package
    // version, units and their texture packages, weapons, projectiles, obstacles, the small
    // settings files, the model paths, animations and texts, in that order, each step's time
    // logged ("ReadUnitData took %f seconds" ...) and the whole load's last. Clears
    // sHaveMarkedCaches and the source locations first.
    static void ReadGameData();
    // The launch screen's animations ("LaunchAnimations.sjson" of the animation folder), read on
    // the main thread while the application starts; empties the unit, text and launch-animation
    // maps first.
    static void ReadLaunchData();

    // The single load steps, which the full load runs in its fixed order and content hot loading
    // runs one by one.
    // Logs "Reading game data from %s" (the game folder), reads every "*.sjson" file of the unit
    // folder in byte-wise order of their names into a fresh sUnitDataMap (the records it held are
    // retired) and empties sUnitPackageMap.
    static void ReadAllUnitData();
    // Read the kind's main file ("Weapons.sjson", "Projectiles.sjson") of its folder, then the
    // folder's other "*.sjson" files in byte-wise order of their names, into a fresh map (the
    // records it held are retired). A folder that does not exist reads nothing.
    static void ReadAllWeaponData();
    static void ReadAllProjectileData();
    // Every "*.sjson" file of the obstacle folder in byte-wise order, into a fresh map.
    static void ReadAllObstacleData();
    // "BloomSettings.sjson", "ColorGrading.sjson" and "MapGroups.sjson" of the game folder, each
    // into its list.
    static void ReadMiscSmallData();
    // Gives every unit the texture package named like it, or else its nearest ancestor's: lists
    // "*.pkg" of the asset manager's package folder (logging "Preparing to load packages from
    // %s"). Nothing without an asset manager.
    static void ReadUnitPackages();
    // Records the optimised models ("*.gr2.lz4" of "Content/GR2/_Optimized", each unused so far)
    // and the ".gr2" model files of the folders below "Content/GR2", by base name.
    static void ReadAllGrannyFilePaths();
    // The ".gr2" files of the subfolders of `folder` (relative to "Content/GR2", empty for the
    // folder itself), and of theirs; linked folders are not entered, so a link back up ends.
    static void ReadGrannyFilePathsInFolder(const std::string& folder);
    // The model animations, then the others, in byte-wise order of their files (a file whose base
    // name is empty or starts with '.' or '#' is skipped); then every attachment is checked and the
    // models nothing used are logged ("WARNING: %d / %d Unused granny files").
    static void ReadAnimationData();
    // The digits of "packagever" in the content folder (when under 1024 bytes), or of the
    // version-control client's answer when it gives one; logs "Data package version: %s".
    static void ReadDataPackageVersion();
    // Marks the data caches permanent once per full load: a second call without clearing
    // sHaveMarkedCaches first is reported (and runs all the same); sets the flag. Every animation
    // without a video texture refreshes its frame cache and goes to sCachedAnimations or, while
    // some frame is not loaded, to sUncachedAnimations.
    static void MarkCachesPermanent();
    // Refreshes the frame caches of sUncachedAnimations, in order; records stay in their list.
    static void CacheAnimationTextures();

    // Texts (GameDataManagerText.cpp).
    // Rebuilds the text map: the current language's files, then the default language's ("en") for
    // the Ids it lacks or marks OverwriteLocalization, then the files for every language at the
    // top of the text folder. With the option SpellCheck the dictionary ("Dictionary.txt") is read
    // and the default language's help, codex and patch-note texts are checked.
    static void ReadTextData();
    static bool HasTextData(const char* id);
    // The text exists and has a description that is not empty.
    static bool HasDescription(const char* id);
    // "ZZZZZZ" with the option ZTesting, else the Id with TextDebugShowIds; else the text's
    // display name (which may be null) or, without a text, the Id.
    static const char* GetDisplayName(const char* id);
    // The same options; else the text's description as stored (maybe null), or a placeholder text
    // without one. An empty Id is reported first.
    static const char* GetDescription(const char* id);
    static const char* GetShortDescription(const char* id);
    // The same options; the Id without a text; else the description when it is not empty, else the
    // display name.
    static const char* GetDescriptionOrDisplayName(const char* id);
    // Starts `destination` from the registered text `parentId`: its five fields are copied and the
    // parent answered; a missing parent is reported ("Inheriting from missing TextData: %s") and
    // answers null.
    static TextData* CopyInheritedTextData(TextData& destination, const char* parentId);
    // Looks the words of `text` up in the dictionary and reports each one missing ("Word not in
    // dictionary: %s (Id: %s)"); words in braces, and those starting with a digit, '\', '@', '-' or
    // '+' or holding a UTF-8 punctuation byte, are not looked up.
    static void SpellCheck(const char* text, const char* id);
    // SpellCheck of every text's display name and description.
    static void SpellCheckTexts(TextDataMap texts);

    static GameDataMap<UnitData> sUnitDataMap;
    static GameDataMap<WeaponData> sWeaponDataMap;
    static GameDataMap<ProjectileData> sProjectileDataMap;
    static GameDataMap<ObstacleData> sObstacleDataMap;
    static GameDataMap<AnimationData> sAnimationDataMap;
    static GameDataMap<AnimationData> sLaunchAnimationDataMap;
    static TextDataMap sTextDataMap;
    static std::unordered_map<HashGuid, HashGuid, HashGuidHash> sUnitPackageMap;
    static std::unordered_map<HashGuid, GrannyFileUsage, HashGuidHash> sGrannyFileUsage;
    // Paths of ".gr2" files relative to "Content/GR2".
    static std::unordered_map<HashGuid, std::string, HashGuidHash> sGrannyFilePaths;
    static std::array<SourceLocationMap, static_cast<size_t>(GameDataType::Count)> sSourceLocations;
    static std::unordered_set<std::string> sSpellCheckDictionary;
    static std::vector<BloomData> sBloomData;
    static std::vector<ColorGradingData> sColorGradingData;
    static std::vector<MapGroupData> sMapGroupData;
    // Not owning: records of sAnimationDataMap.
    static std::vector<AnimationData*> sCachedAnimations;
    static std::vector<AnimationData*> sUncachedAnimations;
    // Records that left their maps, owned until Release.
    static std::vector<GameData*> sRetiredData;
    static std::string sDataPackageVersion;
    static bool sHaveMarkedCaches;
};

}  // namespace vel
