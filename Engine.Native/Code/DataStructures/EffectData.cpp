/*
 * Reads status effects and gives access to their fields by name. Keys of the base record and a few
 * special ones are handled in a switch, and the rest go through the field table, which also serves
 * lookup and the setting of enumerations. The duration is settled last, once all keys have been
 * read.
 */
#include "Code/DataStructures/EffectData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"

#include <cstring>
#include <string_view>

namespace vel
{

// Scripts know the change type by this name.
template <>
struct FieldNames<EffectData::Def>
{
    // Changes only the name offered to lookups; the data key stays "ChangeType". The
    // specialisation has to stand before the table definition that uses it.
    static constexpr const char* Rename(const char* member)
    {
        return std::string_view(member) == "ChangeType" ? "m_changeType" : member;
    }
};

namespace
{
// The position of a text is its enumeration value, so the order must follow EffectType: "TAG" is
// at index 9, as is EffectType::TAG.
constexpr const char* kEffectTypeNames[] = {"SPEED",
                                      "GRIP",
                                      "DAMAGE_OUTPUT",
                                      "DAMAGE_TAKEN",
                                      "DAMAGE_OVER_TIME",
                                      "DAMAGE_OVER_DISTANCE",
                                      "DELAYED_KNOCKBACK",
                                      "CHARM",
                                      "PROJECTILE_DEFENSE",
                                      "TAG",
                                      "INVULNERABLE",
                                      "UNKNOWN"};
constexpr const char* kTriggerNames[] = {"Unknown", "Fire", "FireEnd", "Charging"};
constexpr const char* kChangeTypeNames[] = {"ADD", "MULTIPLY"};

// Frames of the DurationFrames count per second.
constexpr float kEffectFramesPerSecond = 60.0f;

// The switch in VBF_Deserialize runs before the table, so a field sharing a hash with one of its
// keys would never be read; the assertion below stops the build instead.
VEL_DEFINE_FIELD_TABLE(kEffectTable, EffectData::Def, VEL_EFFECT_DATA_FIELDS)
static_assert(KeysAreFree(kEffectTableRows::kIndex, {VEL_RECORD_BASE_KEYS, "Opacity"}),
              "an effect field has the hash of a key the effect reader handles itself");
}  // namespace

const EnumInfo EnumNames<EffectType>::kInfo = MakeEnumInfo("EffectData", kEffectTypeNames);
const EnumInfo EnumNames<EffectTrigger>::kInfo = MakeEnumInfo("EffectData", kTriggerNames);
const EnumInfo EnumNames<EffectChangeType>::kInfo = MakeEnumInfo("EffectData", kChangeTypeNames);

PropertyInfo EffectData::GetFieldByName(const char* name)
{
    // The null test keeps strcmp from a null pointer; a null name goes on to the table lookup.
    if (name != nullptr && strcmp(name, "Name") == 0)
        return GameData::GetFieldByName(name);
    return LookUpField(kEffectTable, name, &mDef);
}

bool EffectData::SetEnumByName(const char* name, const char* text)
{
    // As unknown text stores 0, a misspelt "Type" ends as SPEED, not as the default UNKNOWN, which
    // is 11.
    return SetEnumField(kEffectTable, name, text, &mDef);
}

const FieldTable& EffectData::GetFieldTable()
{
    return kEffectTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, EffectData& effect)
{
    ForEachRecordEntry(context, location,
                       [&](const char* key, int32_t value)
                       {
                           switch (HashStringFnv1a(key))
                           {
                           case HashStringFnv1a("Name"):
                               VBF_DeserializeHashGuidOrNull(context, value, effect.mName);
                               return;
                           case HashStringFnv1a("Organization"):
                               VBF_Deserialize(context, value, effect.mOrganization);
                               return;
                           case HashStringFnv1a("InheritFrom"):
                               return;
                           case HashStringFnv1a("Opacity"):
                           {
                               // Read into a local so that the key counts as known and is not
                               // reported below.
                               float dropped = 0.0f;
                               VBF_Deserialize(context, value, dropped);
                               return;
                           }
                           default:
                               break;
                           }
                           // The report uses the name held so far, so an unknown key placed before
                           // "Name" is reported under the earlier name.
                           if (!ReadTableField(kEffectTable, KeyMatch::Hash, context, key, value, &effect.mDef))
                               RecordFile::ReportUnknownAttribute("EffectData", key, effect.mName);
                       });
    // Done after the loop so that key order does not matter: 90 frames give 1.5 seconds. A count
    // already in the effect before reading also applies, even if the object gives only "Duration";
    // zero or less leaves the duration alone.
    if (effect.mDef.mDurationFrames > 0)
        effect.mDef.mDuration = static_cast<float>(effect.mDef.mDurationFrames) / kEffectFramesPerSecond;
}

}  // namespace vel
