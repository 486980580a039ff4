// Reads game-data records from a content folder with the game's own readers and prints them:
//
//   GameDataDump CONTENT KIND... [--language CODE] [--get TYPE NAME FIELD]
//   GameDataDump --field-names TYPE
//       KIND: units, weapons, projectiles, obstacles, animations, texts, all
//
// CONTENT is a folder holding "Game/" (and, for all, "GR2/", "Packages/1080p/" and "packagever").
// Each kind is read as the full load reads it; every report of the readers (assertions and error
// lines) is printed as it happens, then the state flags the readers set, then each record in name
// order: a line naming it and a "Key = value" line per field (blocks as "Thing.Key" or
// "Life.Key", lists as "Points[i]", "Using[i].Key" or "Effects[i].Key", floats to 9 digits, enums
// by their text, names and texts quoted, absent texts null). Animations are read as the full load
// reads them (the model-animation folder, then the animation folder) and print, after their fields,
// their lists under the list's first key ("Random[i]", "Slides[i].Key", "MaskData[i].Skeleton[j].Key"),
// the names of their frames ("FrameNames[i]") and the length of their frame cache ("FramesCache").
// all runs the whole full load, printing its log lines too ("INFO ..."), then prints every kind.
// Texts are read for the language CODE ("en" by default). With --get only the one field FIELD of
// the record NAME of the kind TYPE ("Weapon", "unit", any letter case) is printed after the
// reports, as "FIELD = value", read by name as scripts read it (enums as numbers; None when there
// is none). --field-names prints the names that tools list for the kind TYPE (Unit, Weapon or
// Animation, any letter case), one per line.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/TextData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Value.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include "../Common/AssertLines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace vel;

// Warnings and errors; the information lines only trace the load, and are printed for the full
// load alone, whose steps they time.
bool sPrintInfoLines = false;

void PrintLogLine(void*, uint32_t level, const char* line, size_t length)
{
    if ((level & (kLogWarning | kLogError)) != 0)
        printf("LOG %.*s", static_cast<int>(length), line);
    else if (sPrintInfoLines && (level & kLogInfo) != 0)
        printf("INFO %.*s", static_cast<int>(length), line);
}

std::string Quoted(const char* text)
{
    return std::string("\"") + text + "\"";
}

std::string FloatText(float value)
{
    char text[32];
    snprintf(text, sizeof(text), "%.9g", value);
    return text;
}

std::string EnumText(const FieldInfo& row, uint32_t value)
{
    return value < row.mEnum->mCount ? row.mEnum->mNames[value] : "<" + std::to_string(value) + ">";
}

std::string VectorText(const Vector2& vector)
{
    return "(" + FloatText(vector.x) + ", " + FloatText(vector.y) + ")";
}

// The field's value as text; empty for the kinds a record prints itself.
std::string ValueText(const FieldInfo& row, void* block)
{
    const void* field = row.mAddress(block);
    switch (row.mStorage)
    {
    case FieldStorage::Bool:
        return *static_cast<const bool*>(field) ? "true" : "false";
    case FieldStorage::Int32:
        return std::to_string(*static_cast<const int32_t*>(field));
    case FieldStorage::Float:
        return FloatText(*static_cast<const float*>(field));
    case FieldStorage::Id:
        return Quoted(static_cast<const HashGuid*>(field)->c_str());
    case FieldStorage::SoundCue:
    {
        const SoundCue& cue = *static_cast<const SoundCue*>(field);
        return Quoted(cue.IsValid() ? cue.mName.c_str() : "");
    }
    case FieldStorage::Color:
    {
        uint32_t packed = static_cast<const Color*>(field)->mPacked;
        char text[48];
        snprintf(text, sizeof(text), "(%u, %u, %u, %u)", packed & 0xFFu, (packed >> 8) & 0xFFu, (packed >> 16) & 0xFFu,
                 packed >> 24);
        return text;
    }
    case FieldStorage::Vector2:
        return VectorText(*static_cast<const Vector2*>(field));
    case FieldStorage::Enum8:
        return EnumText(row, *static_cast<const uint8_t*>(field));
    case FieldStorage::Enum32:
        return EnumText(row, *static_cast<const uint32_t*>(field));
    case FieldStorage::String:
        return Quoted(static_cast<const std::string*>(field)->c_str());
    case FieldStorage::Other:
        break;
    }
    return "";
}

// Every field of the table that holds a plain value.
void PrintFields(const std::string& prefix, const FieldTable& table, void* block)
{
    for (uint32_t i = 0; i < table.mCount; ++i)
    {
        const FieldInfo& row = table.mRows[i];
        if (row.mStorage != FieldStorage::Other)
            printf("%s%s = %s\n", prefix.c_str(), row.mName, ValueText(row, block).c_str());
    }
}

void PrintThing(const std::string& prefix, ThingData* thing)
{
    if (thing == nullptr)
    {
        printf("%s = null\n", prefix.c_str());
        return;
    }
    const ThingData::Def& def = thing->mDef;
    for (size_t i = 0; i < def.mPoints.size(); ++i)
        printf("%s.Points[%zu] = %s\n", prefix.c_str(), i, VectorText(def.mPoints[i]).c_str());
    for (size_t i = 0; i < def.mUsing.size(); ++i)
    {
        printf("%s.Using[%zu].Name = %s\n", prefix.c_str(), i, Quoted(def.mUsing[i].mName.c_str()).c_str());
        printf("%s.Using[%zu].Scale = %s\n", prefix.c_str(), i, FloatText(def.mUsing[i].mScale).c_str());
    }
    if (def.mInteract != nullptr)
        PrintFields(prefix + ".Interact.", InteractData::GetFieldTable(), def.mInteract);
    else
        printf("%s.Interact = null\n", prefix.c_str());
    PrintFields(prefix + ".", ThingData::GetFieldTable(), thing);
}

void PrintBaseFields(const GameData& record)
{
    printf("Name = %s\n", Quoted(record.mName.c_str()).c_str());
    printf("Organization = %s\n", Quoted(record.mOrganization.c_str()).c_str());
    printf("InheritFrom = %s\n", Quoted(record.mInheritFrom.c_str()).c_str());
}

void PrintUnit(UnitData& unit)
{
    printf("UnitData %s\n", Quoted(unit.mName.c_str()).c_str());
    PrintBaseFields(unit);
    PrintFields("", UnitData::GetFieldTable(), &unit.mDef);
    PrintThing("Thing", unit.mDef.mThing);
    if (unit.mDef.mLife != nullptr)
        PrintFields("Life.", LifeData::GetFieldTable(), unit.mDef.mLife);
    if (unit.mDef.mMoveAI != nullptr)
        PrintFields("MoveAI.", MoveAIData::GetFieldTable(), &unit.mDef.mMoveAI->mDef);
}

void PrintEffects(std::vector<EffectData>& effects)
{
    for (size_t i = 0; i < effects.size(); ++i)
    {
        std::string prefix = "Effects[" + std::to_string(i) + "].";
        EffectData& effect = effects[i];
        printf("%sName = %s\n", prefix.c_str(), Quoted(effect.mName.c_str()).c_str());
        printf("%sOrganization = %s\n", prefix.c_str(), Quoted(effect.mOrganization.c_str()).c_str());
        PrintFields(prefix, EffectData::GetFieldTable(), &effect.mDef);
    }
}

void PrintProjectile(ProjectileData& projectile)
{
    printf("ProjectileData %s\n", Quoted(projectile.mName.c_str()).c_str());
    PrintBaseFields(projectile);
    PrintFields("", ProjectileData::GetFieldTable(), &projectile.mDef);
    PrintThing("Thing", projectile.mDef.mThing);
    PrintEffects(projectile.mDef.mEffects);
}

template <typename T>
std::vector<T*> InNameOrder(const GameDataMap<T>& map)
{
    std::vector<T*> records;
    for (const auto& entry : map)
        records.push_back(entry.second);
    std::sort(records.begin(), records.end(),
              [](const T* a, const T* b) { return strcmp(a->mName.c_str(), b->mName.c_str()) < 0; });
    return records;
}

void PrintUnits()
{
    for (UnitData* unit : InNameOrder(GameDataManager::sUnitDataMap))
        PrintUnit(*unit);
}

void PrintWeapon(WeaponData& weapon)
{
    printf("WeaponData %s\n", Quoted(weapon.mName.c_str()).c_str());
    PrintBaseFields(weapon);
    PrintFields("", WeaponData::GetFieldTable(), &weapon.mDef);
    PrintEffects(weapon.mDef.mEffects);
}

void PrintWeapons()
{
    for (WeaponData* weapon : InNameOrder(GameDataManager::sWeaponDataMap))
        PrintWeapon(*weapon);
}

void PrintProjectiles()
{
    for (ProjectileData* projectile : InNameOrder(GameDataManager::sProjectileDataMap))
        PrintProjectile(*projectile);
}

void PrintObstacles()
{
    for (ObstacleData* obstacle : InNameOrder(GameDataManager::sObstacleDataMap))
    {
        printf("ObstacleData %s\n", Quoted(obstacle->mName.c_str()).c_str());
        PrintBaseFields(*obstacle);
        PrintFields("", ObstacleData::GetFieldTable(), &obstacle->mDef);
        PrintThing("Thing", obstacle->GetThingData());
        if (obstacle->GetLifeData() != nullptr)
            PrintFields("Life.", LifeData::GetFieldTable(), obstacle->GetLifeData());
    }
}

std::string TextOrNull(const char* text)
{
    return text != nullptr ? Quoted(text) : "null";
}

void PrintTexts()
{
    std::vector<const std::string*> ids;
    for (const auto& entry : GameDataManager::sTextDataMap)
        ids.push_back(&entry.first);
    std::sort(ids.begin(), ids.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    for (const std::string* id : ids)
    {
        const TextData& text = *GameDataManager::sTextDataMap.at(*id);
        printf("TextData %s\n", Quoted(id->c_str()).c_str());
        printf("Organization = %s\n", Quoted(text.mOrganization.c_str()).c_str());
        printf("OverwriteLocalization = %s\n", text.OverwriteLocalization ? "true" : "false");
        printf("DisplayName = %s\n", TextOrNull(text.DisplayName).c_str());
        printf("Description = %s\n", TextOrNull(text.Description).c_str());
        printf("DisplayNameMaxLength = %lld\n", static_cast<long long>(text.DisplayNameMaxLength));
        printf("DescriptionMaxLength = %lld\n", static_cast<long long>(text.DescriptionMaxLength));
    }
}

template <typename T>
void PrintEntries(const std::string& key, std::vector<T>& entries, const FieldTable& table)
{
    for (size_t i = 0; i < entries.size(); ++i)
        PrintFields(key + "[" + std::to_string(i) + "].", table, &entries[i]);
}

void PrintNames(const char* key, const std::vector<HashGuid>& names)
{
    for (size_t i = 0; i < names.size(); ++i)
        printf("%s[%zu] = %s\n", key, i, Quoted(names[i].c_str()).c_str());
}

void PrintAnimation(AnimationData& animation)
{
    AnimationDef& def = animation.mDef;
    printf("AnimationData %s\n", Quoted(animation.mName.c_str()).c_str());
    PrintBaseFields(animation);
    PrintFields("", AnimationData::GetFieldTable(), &def);
    PrintEntries("AdditiveData", def.mAdditiveData, AdditiveData::GetFieldTable());
    for (size_t i = 0; i < def.mAttachments.size(); ++i)
        PrintFields("Attachments[" + std::to_string(i) + "].", AttachmentData::GetFieldTable(),
                    &def.mAttachments[i].mDef);
    for (size_t i = 0; i < def.mForceInheritAttachments.size(); ++i)
        PrintFields("ForceInheritAttachments[" + std::to_string(i) + "].", AttachmentData::GetFieldTable(),
                    &def.mForceInheritAttachments[i].mDef);
    PrintEntries("FrameData", def.mFrameData, FrameData::GetFieldTable());
    PrintEntries("BlendData", def.mBlendData, BlendData::GetFieldTable());
    for (size_t i = 0; i < def.mMaskData.size(); ++i)
    {
        std::string prefix = "MaskData[" + std::to_string(i) + "]";
        PrintFields(prefix + ".", MaskData::GetFieldTable(), &def.mMaskData[i]);
        PrintEntries(prefix + ".Skeleton", def.mMaskData[i].mSkeleton, SkeletonData::GetFieldTable());
    }
    PrintEntries("Slides", def.mSlides, SlideData::GetFieldTable());
    PrintNames("ExtraGrannyAnimations", def.mExtraGrannyAnimations);
    PrintNames("GrannyModelMaskTextures", def.mGrannyModelMaskTextures);
    PrintNames("Random", def.mRandom);
    PrintNames("CreateAnimations", def.mCreateAnimations);
    PrintNames("RequiredOwnerAnimations", def.mRequiredOwnerAnimations);
    PrintNames("BlockingOwnerAnimations", def.mBlockingOwnerAnimations);
    PrintNames("FrameNames", animation.mFrames);
    printf("FramesCache = %zu\n", animation.mFramesCache.size());
}

void PrintAnimations()
{
    for (AnimationData* animation : InNameOrder(GameDataManager::sAnimationDataMap))
        PrintAnimation(*animation);
}

// As the full load reads them: the model files' names first, which the model records are checked
// against, then the animation files of both folders.
void ReadAnimations()
{
    GameDataManager::ReadAllGrannyFilePaths();
    GameDataManager::ReadAnimationData();
}

void ReadAll()
{
    sPrintInfoLines = true;
    GameDataManager::ReadGameData();
    sPrintInfoLines = false;
}

void PrintAll()
{
    printf("Data package version = %s\n", Quoted(GameDataManager::GetDataPackageVersion()).c_str());
    PrintUnits();
    PrintWeapons();
    PrintProjectiles();
    PrintObstacles();
    PrintAnimations();
    PrintTexts();
}

struct Kind
{
    const char* mName;
    void (*mRead)();
    void (*mPrint)();
};

constexpr Kind kKinds[] = {
    {"units", GameDataManager::ReadAllUnitData, PrintUnits},
    {"weapons", GameDataManager::ReadAllWeaponData, PrintWeapons},
    {"projectiles", GameDataManager::ReadAllProjectileData, PrintProjectiles},
    {"obstacles", GameDataManager::ReadAllObstacleData, PrintObstacles},
    {"animations", ReadAnimations, PrintAnimations},
    {"texts", GameDataManager::ReadTextData, PrintTexts},
    {"all", ReadAll, PrintAll},
};

const Kind* FindKind(const char* name)
{
    for (const Kind& kind : kKinds)
    {
        if (strcmp(kind.mName, name) == 0)
            return &kind;
    }
    return nullptr;
}

// The folders of the full load below CONTENT, as the start-up maps them.
void MapContentFolders(const std::string& content)
{
    struct Folder
    {
        uint32_t mDirectory;
        const char* mPath;
    };
    const Folder folders[] = {
        {kResourceContent, ""},
        {kResourceGame, "Game"},
        {kResourceUnits, "Game/Units"},
        {kResourceWeapons, "Game/Weapons"},
        {kResourceProjectiles, "Game/Projectiles"},
        {kResourceObstacles, "Game/Obstacles"},
        {kResourceText, "Game/Text"},
        {kResourceAnimations, "Game/Animations"},
        {kResourceModelAnimations, "Game/Animations/Model"},
        {kResourceModels, "GR2"},
        {kResourceOptimisedModels, "GR2/_Optimized"},
        {kResourcePackages1080, "Packages/1080p"},
    };
    for (const Folder& folder : folders)
        FileSystem::SetResourceDirectory(folder.mDirectory, FileSystem::JoinPath(content, folder.mPath));
}

// A value read by name, written as the field dumps write theirs.
std::string PropertyText(const Value& value)
{
    switch (value.GetType())
    {
    case TypeId::None:
        return "None";
    case TypeId::Bool:
        return value.ToBool() ? "true" : "false";
    case TypeId::Int32:
    case TypeId::Int64:
        return std::to_string(value.ToInt64());
    case TypeId::Float:
        return FloatText(value.ToFloat());
    case TypeId::SoundCue:
    {
        SoundCue cue;
        value.TryGetSoundCue(cue);
        return Quoted(cue.IsValid() ? cue.mName.c_str() : "");
    }
    default:
    {
        std::string text;
        return value.TryToDisplayString(text) ? Quoted(text.c_str()) : "<unprintable>";
    }
    }
}

// The field to print alone (--get).
struct Query
{
    const char* mType = nullptr;
    const char* mName = nullptr;
    const char* mField = nullptr;
};

void Usage()
{
    fprintf(stderr, "usage: GameDataDump CONTENT KIND... [--language CODE] [--get TYPE NAME FIELD]   "
                    "(KIND: units, weapons, projectiles, obstacles, animations, texts, all)\n"
                    "       GameDataDump --field-names TYPE   (TYPE: Unit, Weapon, Animation)\n");
}

// The names tools list for a kind; false for a kind without such a list.
bool PrintFieldNames(const char* kindName)
{
    std::vector<const char*> names;
    switch (GameDataTypeFromName(kindName))
    {
    case GameDataType::Unit:
        UnitData::GetFieldNames(names);
        break;
    case GameDataType::Weapon:
        WeaponData::GetFieldNames(names);
        break;
    case GameDataType::Animation:
        AnimationData::GetFieldNames(names);
        break;
    default:
        return false;
    }
    for (const char* name : names)
        printf("%s\n", name);
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && strcmp(argv[1], "--field-names") == 0)
    {
        if (PrintFieldNames(argv[2]))
            return 0;
        Usage();
        return 2;
    }
    std::vector<const Kind*> kinds;
    Query query;
    const char* language = "en";
    for (int i = 2; i < argc; ++i)
    {
        if (strcmp(argv[i], "--language") == 0 && i + 1 < argc)
        {
            language = argv[++i];
            continue;
        }
        if (strcmp(argv[i], "--get") == 0 && i + 4 == argc)
        {
            query = Query{argv[i + 1], argv[i + 2], argv[i + 3]};
            break;
        }
        const Kind* kind = FindKind(argv[i]);
        if (kind == nullptr)
        {
            fprintf(stderr, "GameDataDump: unknown kind %s\n", argv[i]);
            Usage();
            return 2;
        }
        kinds.push_back(kind);
    }
    if (kinds.empty())
    {
        Usage();
        return 2;
    }
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    int sink = Log::AddSink(PrintLogLine, nullptr);
    SetAssertHandler(PrintAssertLine);
    MapContentFolders(argv[1]);
    Language::sCurrent = Language(HashGuid(language));
    // The texture packages of the full-size folder, whose names give units their packages.
    GameAssetManager assets;
    GameAssetManager::Initialize(&assets, kResourcePackages1080);
    GameAssetManager::sInstance = &assets;

    for (const Kind* kind : kinds)
        kind->mRead();
    if (query.mField != nullptr)
    {
        Value value = GameDataManager::GetPropertyValue(query.mType, query.mName, query.mField);
        printf("%s = %s\n", query.mField, PropertyText(value).c_str());
    }
    Log::RemoveSink(sink);
    if (query.mField == nullptr)
    {
        printf("ScriptManager::HasCrashed = %s\n", ScriptManager::HasCrashed ? "true" : "false");
        printf("InvalidData = %s\n", ConfigOptions::InvalidData ? "true" : "false");
        for (const Kind* kind : kinds)
            kind->mPrint();
    }
    GameDataManager::Release();
    GameAssetManager::sInstance = nullptr;
    return 0;
}
