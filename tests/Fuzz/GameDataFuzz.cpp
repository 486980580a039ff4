// Fuzzes the record-file readers through the registry's load steps. Byte 0 picks the kind (0 units,
// 1 projectiles, 2 weapons, 3 obstacles, 4 texts, 5 animations); the rest holds the text of one data
// file, or of two separated by a NUL byte, which the load step reads in that order as two files of
// the kind's folder (a temporary folder of its own), so that inheritance and duplicates reach across
// files. Every record is then copied and checked. Texts are loaded for German: the first file is
// German, the second the English help text, which fills the gaps, may overwrite, and is
// spell-checked. Animations: the second file lies in the model-animation folder, which the load
// reads first. The name table returns to its state before each input, so that names of one input
// never fill it for the next.
//
// Data reports (the readers' assertions) are the expected answer to bad input and are counted, not
// findings; an assertion from anywhere else, a sanitizer report or a broken invariant aborts.
#include "FuzzSupport.h"

#include "Code/DataStructures/AnimationData.h"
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
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Extents.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
using namespace vel;

std::string sFolder;
using fuzz::Check;

// The data readers report bad input through assertions and go on; anything else is a finding.
bool OnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    // Model animation records load their model files, which the data names and the fuzzed tree
    // does not hold: the model module reports them.
    return fuzz::AcceptReportsFrom(
        {"Code/DataStructures/", "Code/Helpers/Serialization/FieldReaders", "Code/Helpers/Granny3D"}, expression,
        message, file, line);
}

void WriteFile(const std::string& folder, const char* name, const char* text, size_t length)
{
    fuzz::WriteFile(FileSystem::JoinPath(folder, name), text, length);
}

void CheckThing(const ThingData& thing)
{
    Check(thing.mDef.mPoints.size() <= Extents::kMaxPoints, "at most the points users take");
    ThingData copy(thing);
    Check((copy.mDef.mInteract == nullptr) == (thing.mDef.mInteract == nullptr), "a copy has an interaction block");
    Check(copy.mDef.mInteract == nullptr || copy.mDef.mInteract != thing.mDef.mInteract, "copies share nothing");
    Check(copy.mDef.mPoints.size() == thing.mDef.mPoints.size(), "a copy has every point");
}

void CheckUnits()
{
    for (const auto& entry : GameDataManager::sUnitDataMap)
    {
        const UnitData& unit = *entry.second;
        Check(entry.first == unit.mName, "a record is stored under its name");
        Check(unit.mDef.mThing && unit.mDef.mLife && unit.mDef.mMoveAI, "a read record has its sub-records");
        CheckThing(*unit.mDef.mThing);
        UnitData copy;
        copy.Release();
        copy.CopyFrom(unit);
        Check(copy.mDef.mThing != unit.mDef.mThing && copy.mDef.mLife != unit.mDef.mLife &&
                  copy.mDef.mMoveAI != unit.mDef.mMoveAI,
              "a copy has sub-records of its own");
        Check(copy.mDef.mThing->mDef.mGraphic == unit.mDef.mThing->mDef.mGraphic, "a copy has the same graphic");
    }
}

void CheckProjectiles()
{
    for (const auto& entry : GameDataManager::sProjectileDataMap)
    {
        ProjectileData& projectile = *entry.second;
        Check(entry.first == projectile.mName, "a record is stored under its name");
        Check(projectile.mDef.mThing != nullptr, "a read record has its thing block");
        CheckThing(*projectile.mDef.mThing);
        for (const EffectData& effect : projectile.mDef.mEffects)
            Check(projectile.FindEffect(effect.mName) != nullptr, "every effect is found by its name");
        ProjectileData copy;
        copy.Release();
        copy.Copy(projectile);
        Check(copy.mDef.mThing != nullptr && copy.mDef.mThing != projectile.mDef.mThing,
              "a copy has a thing block of its own");
        Check(copy.mDef.mEffects.size() == projectile.mDef.mEffects.size(), "a copy has every effect");
    }
}

void CheckWeapons()
{
    for (const auto& entry : GameDataManager::sWeaponDataMap)
    {
        WeaponData& weapon = *entry.second;
        Check(entry.first == weapon.mName, "a record is stored under its name");
        Check(weapon.mDef.mChargeTimeFrames < 0 ||
                  weapon.mDef.mChargeTime == static_cast<float>(weapon.mDef.mChargeTimeFrames) / 60.0f,
              "a frame count wins over seconds");
        for (const EffectData& effect : weapon.mDef.mEffects)
            Check(weapon.FindEffect(effect.mName) != nullptr, "every effect is found by its name");
        for (const char* name : {"Type", "ProjectileOffsetStart", "ChargeTime", "Name"})
            Check(weapon.GetFieldByName(name).mAddress != nullptr, "the lookup finds the record's fields");
        WeaponData copy(weapon);
        Check(copy.mDef.mEffects.size() == weapon.mDef.mEffects.size(), "a copy has every effect");
    }
}

void CheckObstacles()
{
    for (const auto& entry : GameDataManager::sObstacleDataMap)
    {
        ObstacleData& obstacle = *entry.second;
        Check(entry.first == obstacle.mName, "a record is stored under its name");
        Check(obstacle.GetThingData() != nullptr && obstacle.GetLifeData() != nullptr, "a read record has its blocks");
        CheckThing(*obstacle.GetThingData());
        ObstacleData copy(obstacle);
        Check(copy.GetThingData() != obstacle.GetThingData() && copy.GetLifeData() != obstacle.GetLifeData(),
              "a copy has blocks of its own");
        Check(copy.mDef.mDisplayInEditor == obstacle.mDef.mDisplayInEditor, "a copy keeps every field");
        Check(obstacle.GetFieldByName("MaxCollisionZ").mAddress == &obstacle.mDef.mMaxCollisionZ,
              "the lookup finds the record's fields");
    }
}

void CheckTexts()
{
    for (const auto& [id, text] : GameDataManager::sTextDataMap)
    {
        Check(id == text->mName.c_str(), "a text is stored under its Id");
        Check(id.size() <= TextData::kMaxIdLength, "an Id fits its limit");
        // The texts point into the strings buffer and end there.
        for (const char* field : {text->DisplayName, text->Description})
            Check(field == nullptr || strlen(field) < TextData::GetStringsBufferUsed(), "a text ends in the buffer");
        // An empty Id is stored like any other but never looked up.
        Check(id.empty() || GameDataManager::GetDisplayName(id.c_str()) == text->DisplayName,
              "the lookup finds the text");
        GameDataManager::GetDescriptionOrDisplayName(id.c_str());
    }
    Check(TextData::GetStringsBufferUsed() <= TextData::GetStringsBufferSize(), "the buffer holds what it counts");
}

void CheckAnimations()
{
    for (const auto& entry : GameDataManager::sAnimationDataMap)
    {
        AnimationData& animation = *entry.second;
        const AnimationDef& def = animation.mDef;
        Check(entry.first == animation.mName, "a record is stored under its name");
        Check(def.mNumAngles >= 1, "every record has an angle");
        Check(animation.mFramesCache.size() == animation.mFrames.size(), "one cache entry per frame");
        Check(animation.mFrames.size() <= static_cast<size_t>(AnimationData::kMaxFrameEntries), "frames are bounded");
        Check(def.mType != AnimationType::Random || !def.mRandom.empty(), "a random record has entries to pick");
        for (const AttachmentData& forced : def.mForceInheritAttachments)
        {
            bool joined = false;
            for (const AttachmentData& attachment : def.mAttachments)
                joined = joined || attachment.mDef.mName == forced.mDef.mName;
            Check(joined, "force-inherited attachments join the attachments");
        }
        for (float angle : {-7.0f, 0.0f, 1.0f, 3.5f, 6.2f, 1.0e30f})
            animation.GetAngleIndex(angle);
        for (int32_t frame : {-1, 0, def.mStartFrame, def.mEndFrame, static_cast<int32_t>(animation.mFrames.size())})
        {
            animation.TryGetFrameName(frame);
            animation.GetAngleFrameIndex(def.mNumAngles - 1, frame);
        }
        if (!animation.mFramesCache.empty())
            animation.GetFrameTexture(0);
        animation.RefreshFramesCache();
        animation.UpdateFramesCached();
        AnimationData copy;
        copy.CopyDef(animation);
        Check(copy.mDef.mSlides.size() == def.mSlides.size() && copy.mDef.mMaskData.size() == def.mMaskData.size(),
              "a copy has every entry");
        Check(animation.GetFieldByName("PlaySpeed").mAddress == &animation.mDef.mPlaySpeed,
              "the lookup finds the record's fields");
    }
}

// The load step of a kind, the folders it reads, the names of the two files, and the check of what
// it read, by the input's first byte.
struct Kind
{
    void (*mRead)();
    uint32_t mDirectory;
    const char* mFirst;
    uint32_t mSecondDirectory;
    const char* mSecond;
    void (*mCheck)();
};

// The projectile and weapon steps read their main file first, then the others in byte order ("A"
// included).
constexpr Kind kKinds[] = {
    {GameDataManager::ReadAllUnitData, kResourceUnits, "A.sjson", kResourceUnits, "B.sjson", CheckUnits},
    {GameDataManager::ReadAllProjectileData, kResourceProjectiles, "Projectiles.sjson", kResourceProjectiles, "A.sjson",
     CheckProjectiles},
    {GameDataManager::ReadAllWeaponData, kResourceWeapons, "Weapons.sjson", kResourceWeapons, "A.sjson", CheckWeapons},
    {GameDataManager::ReadAllObstacleData, kResourceObstacles, "A.sjson", kResourceObstacles, "B.sjson",
     CheckObstacles},
    {GameDataManager::ReadTextData, kResourceText, "de/A.sjson", kResourceText, "en/HelpText.en.sjson", CheckTexts},
    {GameDataManager::ReadAnimationData, kResourceAnimations, "A.sjson", kResourceModelAnimations, "A.sjson",
     CheckAnimations},
};

HashGuid::InternMark sNamesBeforeInput;

// The spell check's word list.
constexpr char kDictionary[] = "a\nthe\nplay\nquit\n";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(OnAssert);
    Log::SetConsoleLevels(0);
    sFolder = fuzz::MakeTemporaryFolder("orvane-gamedata-fuzz");
    for (const Kind& kind : kKinds)
    {
        for (uint32_t directory : {kind.mDirectory, kind.mSecondDirectory})
        {
            std::string folder = FileSystem::JoinPath(sFolder, std::to_string(directory));
            Check(FileSystem::CreateDirectories(folder), "a folder for each kind");
            FileSystem::SetResourceDirectory(directory, folder);
        }
    }
    std::string text = FileSystem::GetResourceDirectory(kResourceText);
    for (const char* language : {"de", "en"})
        Check(FileSystem::CreateDirectories(FileSystem::JoinPath(text, language)), "a folder for each language");
    WriteFile(text, "Dictionary.txt", kDictionary, sizeof(kDictionary) - 1);
    Language::sCurrent = Language(HashGuid("de"));
    ConfigOptions::SpellCheck = true;
    PlatformFile::SetRetrySleepHook([](uint32_t) {});
    sNamesBeforeInput = HashGuid::MarkInternTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const Kind& kind = kKinds[data[0] % std::size(kKinds)];
    std::string folder = FileSystem::GetResourceDirectory(kind.mDirectory);
    std::string secondFolder = FileSystem::GetResourceDirectory(kind.mSecondDirectory);
    const char* text = reinterpret_cast<const char*>(data) + 1;
    size_t length = size - 1;
    const char* split = static_cast<const char*>(memchr(text, '\0', length));
    size_t first = split ? static_cast<size_t>(split - text) : length;
    WriteFile(folder, kind.mFirst, text, first);
    std::string second = FileSystem::JoinPath(secondFolder, kind.mSecond);
    if (split != nullptr)
        WriteFile(secondFolder, kind.mSecond, split + 1, length - first - 1);
    else
        std::remove(second.c_str());

    kind.mRead();
    kind.mCheck();
    GameDataManager::Release();
    HashGuid::RollBackInternTable(sNamesBeforeInput);
    ScriptManager::HasCrashed = false;
    ConfigOptions::InvalidData = false;
    return 0;
}
