/*
 * Reads weapon records and gives access to their fields by name. The shared record reader fills
 * plain fields from kWeaponTable and calls back here for the effect list and the projectile offset
 * start; once a record's keys are done, its frame counts are turned into seconds. Inheritance
 * relies on CopyFromParent, which takes over the parent's whole mDef, so what a child's keys do
 * not touch, frame counts included, stays as the parent had it. Effects are held by value in a
 * vector, so copying mDef copies them too.
 */
#include "Code/DataStructures/WeaponData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/GUI/GUIFieldReaders.h"
#include "Code/Platform/ResourceDirectories.h"

#include <algorithm>

namespace vel
{

// The file-level reports say "WeaponsData"; the stream, syntax and record reports "WeaponData".
template <>
struct RecordFileTraits<WeaponData>
{
    static constexpr RecordFileLabels kLabels = {kResourceWeapons,
                                                 "Weapons",
                                                 "WeaponData",
                                                 "WeaponsData",
                                                 "[SyntaxError][WeaponData]  ",
                                                 "weaponDatas.count( weaponData->mName ) == 0",
                                                 false};

    // The stream error shows the path as it was passed in, folder and extension included, where
    // the unit reader shows the bare file name.
    static std::string StreamErrorName(std::string_view path) { return std::string(path); }
};

namespace
{
using WeaponReader = RecordFileReader<WeaponData>;

// Positions must follow WeaponType, since ParseWeaponType casts the position found here: "Ram"
// gives 2, which is RAM.
constexpr const char* kWeaponTypeNames[] = {"GUN", "BLINK", "RAM"};

// Frames of the frame-count keys per second.
constexpr float kWeaponFramesPerSecond = 60.0f;

// "Effect" joins the base keys in the check below because it has no row of its own. A field whose
// name hashed to the same value would be taken for the effect list.
VEL_DEFINE_FIELD_TABLE(kWeaponTable, WeaponData::Def, VEL_WEAPON_DATA_FIELDS)
static_assert(KeysAreFree(kWeaponTableRows::kIndex, {VEL_RECORD_BASE_KEYS, "Effect"}),
              "a weapon field has the hash of a key the weapon reader handles itself");

// A weapon's effect starts firing with the weapon unless its object says otherwise.
void ReadWeaponEffect(const VBF_ReadContext& context, int32_t location, EffectData& effect)
{
    // Set before the object is read, so that a trigger given in the object overrides it; the other
    // way round Fire would always win.
    effect.mDef.mTrigger = EffectTrigger::Fire;
    VBF_Deserialize(context, location, effect);
}

// An effect key replaces the list: one effect per array item (an item that is no object leaves
// its effect at the defaults, after the object reader's report), or one for an object; any other
// value leaves the list empty.
void ReadWeaponEffects(const VBF_ReadContext& context, int32_t location, std::vector<EffectData>& effects)
{
    // Inherited effects go first: a child giving one effect under a parent with three ends with
    // one, and an empty array leaves none.
    effects.clear();
    switch (ConfigData::Type(context.pData, location))
    {
    case ConfigDataType::Array:
    {
        int count = ConfigData::ArraySize(context.pData, location);
        // The list gets its full size up front, so no element moves while the effects are being
        // read into it.
        effects.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            ReadWeaponEffect(context, ConfigData::ArrayItem(context.pData, location, i), effects[i]);
        break;
    }
    case ConfigDataType::Object:
        effects.emplace_back();
        ReadWeaponEffect(context, location, effects.back());
        break;
    default:
        break;
    }
}

float FramesToSeconds(int32_t frames)
{
    // For example, 90 frames give 1.5 seconds.
    return static_cast<float>(frames) / kWeaponFramesPerSecond;
}
}  // namespace

const EnumInfo EnumNames<WeaponType>::kInfo = MakeEnumInfo("WeaponData", kWeaponTypeNames);

WeaponData::WeaponData(HashGuid organization)
{
    mOrganization = organization;
}

WeaponData::WeaponData(const WeaponData& source) : GameData()
{
    CopyFrom(source);
}

WeaponData& WeaponData::operator=(const WeaponData& source)
{
    return CopyFrom(source);
}

PropertyInfo WeaponData::GetFieldByName(const char* name)
{
    return GetTableFieldByName(kWeaponTable, &mDef, name);
}

bool WeaponData::SetEnumFieldByName(const char* name, const char* text)
{
    return SetEnumField(kWeaponTable, name, text, &mDef);
}

void WeaponData::GetFieldNames(std::vector<const char*>& names)
{
    AppendFieldNames(kWeaponTable, names);
}

WeaponData& WeaponData::CopyFrom(const WeaponData& source)
{
    if (&source == this)
        return *this;
    GameData::operator=(source);
    mDef = source.mDef;
    return *this;
}

WeaponData& WeaponData::CopyFromParent(const WeaponData& parent)
{
    const GameData identity = *this;
    CopyFrom(parent);
    GameData::operator=(identity);
    return *this;
}

WeaponData& WeaponData::ConvertFramesToSeconds()
{
    // The default of -1 means no count was given, while 0 is a real count and sets 0 seconds. An
    // inherited count still applies: a child that gives only ChargeTime 2 under a parent with
    // ChargeTimeFrames 30 ends at 0.5 seconds, unless it also gives a negative count.
    if (mDef.mChargeTimeFrames >= 0)
        mDef.mChargeTime = FramesToSeconds(mDef.mChargeTimeFrames);
    if (mDef.mDisableOwnerForDurationFrames >= 0)
        mDef.mDisableOwnerForDuration = FramesToSeconds(mDef.mDisableOwnerForDurationFrames);
    return *this;
}

EffectData* WeaponData::FindEffect(HashGuid name)
{
    auto found = std::find_if(mDef.mEffects.begin(), mDef.mEffects.end(),
                              [name](const EffectData& effect) { return effect.mName == name; });
    // The pointer leads into the vector itself, so it lasts only until the effect list is resized
    // or replaced.
    return found != mDef.mEffects.end() ? &*found : nullptr;
}

void WeaponData::ReadFile(GameDataMap<WeaponData>& map, std::string_view path)
{
    WeaponReader::ReadFile(map, path);
}

void WeaponData::ReadRecord(const VBF_ReadContext& context, int32_t location, WeaponData& record, int32_t,
                            GameDataMap<WeaponData>& map)
{
    WeaponReader::ReadRecord(context, location, record, map, kWeaponTable, [&](const char* key, int32_t value) {
        switch (HashStringFnv1a(key))
        {
        // Both spellings replace the list, so in a record that gives both, the one read last
        // decides.
        case HashStringFnv1a("Effects"):
        case HashStringFnv1a("Effect"):
            ReadWeaponEffects(context, value, record.mDef.mEffects);
            return true;
        case HashStringFnv1a("ProjectileOffsetStart"):
            VBF_DeserializeJustification(context, value, record.mDef.mProjectileOffsetStart);
            return true;
        default:
            return false;
        }
    });
    // Runs after the last key, so the result does not depend on whether the seconds or the frames
    // came first in the record.
    record.ConvertFramesToSeconds();
}

const FieldTable& WeaponData::GetFieldTable()
{
    return kWeaponTable;
}

WeaponType ParseWeaponType(const char* text)
{
    return static_cast<WeaponType>(ParseEnum(EnumNames<WeaponType>::kInfo, text));
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t root, GameDataMap<WeaponData>& map)
{
    RecordFileReader<WeaponData>::ReadRoot(context, root, map);
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, WeaponType& type)
{
    const char* text = TakeTextValue(context, location);
    if (text != nullptr)
        type = ParseWeaponType(text);
}

}  // namespace vel
