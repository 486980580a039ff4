/*
 * Fills a GUI component's record from its config entry and answers questions about it. Read first
 * copies the body of the inherited record, then ReadFields writes the entry's keys over it.
 * Reading and lookup by name go through one field table, which leads from a key to a reader and to
 * an address inside the body. The getters at the end only combine fields that are already stored.
 */
#include "Code/GUI/ComponentData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/Debug/Assert.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GUIFieldReaders.h"
#include "Code/GUI/ScreenData.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Rendering/MaterialManager.h"
#include "Platform/Os/Log.h"

#include <cstring>

namespace vel
{
namespace
{

constexpr const char* kInheritFromKey = "InheritFrom";
constexpr const char* kMaterialKey = "Material";

bool IsKey(const char* key, const char* known)
{
    return HashStringFnv1a(key) == HashStringFnv1a(known) && std::strcmp(key, known) == 0;
}

// The keys whose reader is the record's own: texts with "null" for none, and the enumerations,
// whose unknown texts leave the field.
void ReadCustomField(ComponentData& record, const FieldInfo& row, const VBF_ReadContext& context, int32_t location)
{
    // The address identifies the member, so the branches below compare pointers instead of key
    // texts.
    void* field = row.mAddress(static_cast<ComponentDataBody*>(&record));
    if (field == &record.Justification || field == &record.TextJustification)
    {
        VBF_DeserializeJustification(context, location, *static_cast<Justification*>(field));
    }
    else if (field == &record.VerticalJustification)
    {
        VBF_DeserializeVerticalJustification(context, location, record.VerticalJustification);
    }
    else if (field == &record.GamepadSelectionStyle)
    {
        ReadGamepadSelectionStyle(context, location, record.GamepadSelectionStyle);
    }
    else
    {
        // Every Custom row not matched above is taken to be a std::string. A new Custom key of
        // another type needs its own branch before this one, or the cast would treat its memory as
        // a string.
        auto& text = *static_cast<std::string*>(field);
        VBF_Deserialize(context, location, text);
        // An entry can thus drop a text that it inherited.
        if (text == "null")
            text.clear();
    }
}

}  // namespace

HashGuid DebugFontId()
{
    // Interned on the first call, so records constructed during static initialisation can already
    // use it as their default Font.
    static const HashGuid sId = HashGuid::Intern(DEBUG_NAME);
    return sId;
}

void ComponentData::Reset()
{
    *this = ComponentData();
}

void ComponentData::Read(ConfigData* data, int32_t node, const ScreenData* screen)
{
    // Location 0 means the entry has no InheritFrom key.
    const int32_t parentLocation = ConfigData::ObjectLookup(data, node, kInheritFromKey);
    if (parentLocation != 0)
    {
        const char* parentName = ConfigData::Type(data, parentLocation) == ConfigDataType::String
                                     ? ConfigData::ToString(data, parentLocation)
                                     : "";
        const ComponentData* parent = screen != nullptr ? screen->FindComponentData(parentName) : nullptr;
        // The casts limit the assignment to the body, so this record keeps its own HasData and
        // Name. A record that names itself is neither copied nor reported.
        if (parent != nullptr && parent != this)
            static_cast<ComponentDataBody&>(*this) = static_cast<const ComponentDataBody&>(*parent);
        else if (parent == nullptr)
            VEL_REPORT("false", nullptr);
    }
    // Must follow the copy, which would otherwise overwrite the entry's own values. With a parent
    // at X 10, Y 5 and an entry that gives only Y 8, the result is X 10, Y 8.
    ReadFields(data, node);
}

int32_t ComponentData::ReadFields(ConfigData* data, int32_t node)
{
    const VBF_ReadContext context{data};
    const FieldTable& table = GetFieldTable();
    const int32_t count = ConfigData::ObjectSize(data, node);
    // File order matters: when a key occurs twice, the later value is written over the earlier
    // one.
    for (int32_t i = 0; i < count; ++i)
    {
        VBF_SetCurrentLine(ConfigData::ObjectLine(data, node, i));
        const char* key = ConfigData::ObjectKey(data, node, i);
        if (key == nullptr)
        {
            VEL_LOG(kLogError, "Invalid property found");
            VEL_REPORT("Invalid property found", nullptr, "Invalid property found");
            continue;
        }
        const int32_t location = ConfigData::ObjectValue(data, node, i);
        // Read has already applied this key. It has to be passed over here, or it would be
        // reported as an unknown attribute.
        if (IsKey(key, kInheritFromKey))
            continue;
        // Material has no row in the table; it feeds Ambient. If an entry holds both keys, they
        // act on the same field in file order.
        if (IsKey(key, kMaterialKey))
        {
            MaterialManager::ReadAmbient(context, location, Ambient);
            continue;
        }
        // The key's text is compared after its hash matched: an unknown key that shares a known
        // key's hash must not write that field.
        const FieldInfo* row = FindFieldByKey(table, key, KeyMatch::Text);
        if (row == nullptr)
        {
            VEL_REPORT("Unknown ComponentData attribute", nullptr, "Unknown ComponentData attribute: %s", key);
            continue;
        }
        if (row->mReader == FieldReader::Custom)
            ReadCustomField(*this, *row, context, location);
        else
            ReadField(*row, context, location, static_cast<ComponentDataBody*>(this));
    }
    // Counts skipped entries too, so it is not the number of fields written.
    return count;
}

PropertyInfo ComponentData::GetFieldByName(const char* name)
{
    const FieldNameKey key(name);
    // Name lies outside the body and has no table row, so it is answered before the lookup. The
    // returned address points into this record and is valid only while the record lives.
    if (key.mLength == 4 && std::memcmp(name, "Name", 4) == 0)
        return PropertyInfo{TypeId::String, &Name, false, GameDataType::Animation};
    return LookUpField(GetFieldTable(), key, static_cast<ComponentDataBody*>(this));
}

bool ComponentData::SetEnumFieldByName(const char* name, const char* text)
{
    if (name == nullptr)
        return false;
    const FieldInfo* row = FindFieldByName(GetFieldTable(), name);
    // Rows without an enumeration, such as X or Font, are refused here, before anything is
    // written.
    if (row == nullptr || row->mEnum == nullptr)
        return false;
    return SetEnumField(GetFieldTable(), name, text != nullptr ? text : "", static_cast<ComponentDataBody*>(this));
}

::vel::Justification ComponentData::GetTextJustification() const
{
    // Inside the class the plain word Justification means the member, which hides the enumeration
    // of that name; the type therefore needs its ::vel:: prefix.
    return TextJustification == ::vel::Justification::UNKNOWN ? Justification : TextJustification;
}

Color ComponentData::GetColor() const
{
    // FromFloats takes alpha first and red last; swapping the order would exchange red and blue.
    return Color::FromFloats(Alpha, Blue, Green, Red);
}

Color ComponentData::GetSelectedColor() const
{
    // An unset alpha of -1 would be clamped to 0 and make the colour fully transparent, hence the
    // replacement by 1. Unset colour channels do clamp to 0, so a default record gives opaque
    // black.
    return Color::FromFloats(SelectedAlpha < 0.0f ? 1.0f : SelectedAlpha, SelectedBlue, SelectedGreen, SelectedRed);
}

Color ComponentData::GetTargetColor() const
{
    // Unset targets come out as black here. Whether a target is set can only be told from the
    // negative fields themselves.
    return Color::FromFloats(1.0f, BlueTarget, GreenTarget, RedTarget);
}

Color ComponentData::GetTextColor() const
{
    return Color::FromFloats(TextAlpha, TextBlue, TextGreen, TextRed);
}

Color ComponentData::GetFlashColor() const
{
    return Color::FromFloats(1.0f, FlashBlue, FlashGreen, FlashRed);
}

LanguageScaleModifiers ComponentData::GetScaleModifiers() const
{
    // Copied one by one: a language factor added to the field list must be added here as well, or
    // GetScaleModifier will not see it.
    LanguageScaleModifiers modifiers;
    modifiers.LangCnScaleModifier = LangCnScaleModifier;
    modifiers.LangKoScaleModifier = LangKoScaleModifier;
    modifiers.LangJaScaleModifier = LangJaScaleModifier;
    modifiers.LangFrScaleModifier = LangFrScaleModifier;
    modifiers.LangItScaleModifier = LangItScaleModifier;
    modifiers.LangDeScaleModifier = LangDeScaleModifier;
    modifiers.LangEsScaleModifier = LangEsScaleModifier;
    modifiers.LangPlScaleModifier = LangPlScaleModifier;
    modifiers.LangPtBrScaleModifier = LangPtBrScaleModifier;
    modifiers.LangRuScaleModifier = LangRuScaleModifier;
    modifiers.NonEnglishScaleModifier = NonEnglishScaleModifier;
    return modifiers;
}

float ComponentData::GetScaleModifier(HashGuid language) const
{
    return Language::GetScaleModifier(language, GetScaleModifiers());
}

void VBF_Deserialize(const VBF_ReadContext&, int32_t, ComponentData&)
{
    VEL_REPORT("false", nullptr);
}

}  // namespace vel
