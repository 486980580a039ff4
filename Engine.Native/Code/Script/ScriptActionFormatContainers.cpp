// The actions that make text boxes on things and named format containers, and the one operation
// that configures both from a call's keys.
#include "Code/Script/ScriptAction.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Script/LuaTableExtentions.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <algorithm>
#include <string>

namespace vel
{
namespace
{

// Smaller fonts cannot be read on things.
constexpr int32_t kMinimumFontSize = 14;

// Maps a channel of 0 to 255 onto 0 to 1, so 51 gives 0.2. The cast comes first because an integer
// channel must not be divided as a whole number.
float ByteFraction(uint8_t channel)
{
    return static_cast<float>(channel) / 255.0f;
}

// The data keys that CreateTextBox and CreateFormatContainer read by name when the call does not
// apply its whole table to the record.
void ReadDataKeys(const ScriptActionArgs& args, ComponentData& data)
{
    const LuaTable& table = args.mTable;
    // Font, FontSize, TextSymbolScale, Width and Height fall back to what the record already
    // holds. From OffsetX on, a missing key writes a fixed default instead, except for ScaleSpeed.
    data.Font = args.GetHashGuid("Font", data.Font);
    data.FontSize = args.GetInt("FontSize", data.FontSize);
    // A size of 0 passes the check and 13 is reported. The check changes nothing: the size given
    // stays in the record.
    VEL_CHECK(data.FontSize == 0 || data.FontSize >= kMinimumFontSize, "data.mFontSize == 0 || data.mFontSize >= 14",
              nullptr, "FontSize %d too small", data.FontSize);
    data.TextSymbolScale = args.GetFloat("TextSymbolScale", data.TextSymbolScale);
    data.Width = args.GetFloat("Width", data.Width);
    data.Height = args.GetFloat("Height", data.Height);
    // Offsets are read as whole numbers and only then stored as floats.
    data.OffsetX = static_cast<float>(args.GetInt("OffsetX", 0));
    data.OffsetY = static_cast<float>(args.GetInt("OffsetY", 0));
    data.Justification = LuaTableExtentions::GetJustification(table, "Justification", Justification::CENTER);
    data.VerticalJustification =
        LuaTableExtentions::GetVerticalJustification(table, "VerticalJustification", VerticalJustification::CENTER);
    data.LocationZWithOwner = args.GetBool("LocationZWithOwner", true);
    data.OutlineThickness = args.GetFloat("OutlineThickness", 0.0f);
    data.ShadowBlur = args.GetFloat("ShadowBlur", 50.0f);
    // The default of -1 marks a missing key and leaves ScaleSpeed alone. A duration of 0.25 gives
    // a speed of 4.
    if (const float duration = args.GetFloat("ScaleDuration", -1.0f); duration >= 0.0f)
        data.ScaleSpeed = 1.0f / duration;
    data.ScaleWithOwner = args.GetBool("ScaleWithOwner", false);
    data.VariableAutoFormat = args.GetString("VariableAutoFormat", "");
}

}  // namespace

// Sets a record property for each entry of the table. InitTextBox uses it in two ways: on the
// call's whole table with useAssert off, as that table also holds keys such as Id that steer the
// call, and on DataProperties with useAssert on.
void ApplyComponentDataProperties(const LuaTable& properties, ComponentData& data, bool useAssert)
{
    for (LuaKey key = properties.Next(LuaKey()); key.IsSet(); key = properties.Next(key))
    {
        const std::string name = key.toString();
        // The value has to be fetched with the key's own type, since Lua keeps the integer key 1
        // and the string key "1" apart. Only the property name is turned into text.
        const Value value = key.type == LuaKeyStr ? properties.GetValue(key.strVal) : properties.GetValue(key.intVal);
        ReflectionHelper::SetPropertyByName(&data, name.c_str(), value, ValueChangeType::Absolute, useAssert);
    }
}

// Adds one box to the thing of Id and leaves all its set-up to InitTextBox. Names may satisfy the
// optional assert, but only Id picks the thing.
void ScriptAction::CreateTextBox(ScriptActionArgs& args)
{
    if (ConfigOptions::EmptyScriptActionAsserts)
        LuaAssert(args, !args.GetIds().empty() || !args.GetNames().empty(), "Empty ScriptAction Call!");
    int32_t id = 0;
    World* world = World::Instance();
    if (!args.IsValid() || world == nullptr || !args.mTable.TryGetInt("Id", id))
        return;
    Thing* thing = world->GetThing(id);
    if (thing == nullptr)
        return;
    // An exhausted pool gives no box (it reports the overflow); the call then changes nothing.
    GUIComponentTextBox* box = thing->EnsureText()->AddTextBox();
    if (box != nullptr)
        InitTextBox(args, box, thing);
}

// Makes a box that belongs to no thing and is found again by its name. It shares InitTextBox with
// CreateTextBox and passes a null owner.
void ScriptAction::CreateFormatContainer(ScriptActionArgs& args)
{
    const std::string name = args.GetString("Name", "");
    GUIComponentTextBox* container = TextSystem::CreateFormatContainer(name);
    if (container == nullptr)
        return;
    // The reset runs before the names are written and the call's keys applied, so it cannot wipe
    // them.
    container->ResetState();
    container->mDataName = name;
    container->mData.Name = name;
    InitTextBox(args, container, nullptr);
}

void ScriptAction::ModifyFormatContainer(ScriptActionArgs& args)
{
    GUIComponentTextBox* container = TextSystem::FindFormatContainer(args.GetString("Name", ""));
    if (container == nullptr)
        return;
    // The default colour doubles as "no colour given", so a call that asks for exactly that colour
    // leaves the container as it is.
    if (args.GetColorByName("Color", Color()) != Color())
        container->SetTextColor(args.GetColor());
}

// Sets up a box for both create actions; a null owner means a format container. Later steps
// overwrite earlier ones in the record: first the call's own keys, then spacing, colours and
// shadow, and DataProperties last.
void ScriptAction::InitTextBox(ScriptActionArgs& args, GUIComponentTextBox* box, Thing* owner)
{
    if (box == nullptr)
        return;
    std::string position;
    // Fills position with where the call came from, which is then kept as the box's text source.
    // Format containers are formatted as CreateTextBox calls too.
    FormatCall(ScriptActionType::CreateTextBox, args, "", sCallLogLine, position);
    TextSystem::SetTextSource(box, position);

    // A box on a thing lies in the world, while a format container has no owner and does not.
    box->mIsInWorldSpace = owner != nullptr;
    // The scale is held between 0 and 1, so a script asking for 1.5 gets 1.
    box->SetScale(std::clamp(args.GetFloat("Scale", 1.0f), 0.0f, 1.0f));

    // The presence of RawText decides, not its content: even an empty one keeps Text from being
    // read. Its text is set as given, without the localized lookup that Text goes through.
    if (args.HasKey("RawText"))
    {
        const char* raw = args.GetString("RawText", "");
        if (ConfigOptions::SpellCheck)
            GameDataManager::SpellCheck(raw, owner != nullptr ? owner->GetDebugName() : "");
        box->SetText(raw);
    }
    else if (const char* text = LuaTableExtentions::GetString(args.mTable, "Text", ""); text[0] != '\0')
    {
        // Text is an identifier to localize; UseDescription picks its description instead of its
        // display name.
        if (args.GetBool("UseDescription", false))
            box->SetLocalizedDescription(text);
        else
            box->SetLocalizedDisplayName(text);
    }

    // Kept in a variable because CharacterFadeColor falls back to it further down.
    const Color colour = args.GetColorByName("Color", Color(255, 255, 255, 255));
    box->SetTextColor(colour);

    const char* luaKey = args.GetString("LuaKey", "");
    if (luaKey[0] != '\0')
        box->SetLuaValue(luaKey, args.mTable.GetValue("LuaValue"));

    // By default the box starts at opacity 0 with a target of 1, so it appears by fading in. A
    // FadeOpacity of 1 shows it at full strength from the start.
    box->mOpacity = args.GetFloat("FadeOpacity", 0.0f);
    box->mTargetOpacity = args.GetFloat("FadeTarget", 1.0f);
    box->mScaleModifier = args.GetFloat("ScaleModifier", 1.0f);
    box->mScaleTarget = args.GetFloat("ScaleTarget", 1.0f);
    box->mSkipDraw = args.GetBool("SkipDraw", false);

    // A reference, so the writes below go straight into the box's own record.
    ComponentData& data = box->mData;
    data.HasData = true;
    // The two ways differ for missing keys: the whole-table way touches only properties the call
    // names, while ReadDataKeys also writes its defaults.
    if (args.GetBool("AutoSetDataProperties", false))
        ApplyComponentDataProperties(args.mTable, data, false);
    else
        ReadDataKeys(args, data);

    // Has to follow the step above, which may have put the call's font into the record.
    box->SetFont(data.Font);

    data.LineSpacingTop = args.GetFloat("LineSpacingTop", 0.0f);
    data.LineSpacingBottom = args.GetFloat("LineSpacingBottom", 0.0f);
    data.LineSpacingLeft = args.GetFloat("LineSpacingLeft", 0.0f);
    data.LineSpacingRight = args.GetFloat("LineSpacingRight", 0.0f);
    box->mBlockTooltip = args.GetBool("BlockTooltip", false);

    // Each colour group is written only when its key is present, so a call without it keeps the
    // record's channels.
    if (args.HasKey("CharacterFadeColor"))
    {
        const Color fade = args.GetColorByName("CharacterFadeColor", colour);
        data.CharacterFadeRed = ByteFraction(fade.Red());
        data.CharacterFadeGreen = ByteFraction(fade.Green());
        data.CharacterFadeBlue = ByteFraction(fade.Blue());
    }
    if (args.HasKey("OutlineColor"))
    {
        const Color outline = args.GetColorByName("OutlineColor", Color());
        data.TextOutlineRed = ByteFraction(outline.Red());
        data.TextOutlineGreen = ByteFraction(outline.Green());
        data.TextOutlineBlue = ByteFraction(outline.Blue());
    }
    if (args.HasKey("ShadowColor"))
    {
        const Color shadow = args.GetColorByName("ShadowColor", Color());
        data.ShadowRed = ByteFraction(shadow.Red());
        data.ShadowGreen = ByteFraction(shadow.Green());
        data.ShadowBlue = ByteFraction(shadow.Blue());
        // Of the three colours the shadow alone passes its alpha on to the record.
        data.ShadowAlpha = ByteFraction(shadow.Alpha());
    }
    // Without the key the record keeps its offsets; the 3 by 3 fallback is not applied to such a
    // call.
    if (args.HasKey("ShadowOffset"))
    {
        const Vector2 offset = args.GetVector2("ShadowOffset", Vector2(3.0f, 3.0f));
        data.ShadowOffsetX = offset.x;
        data.ShadowOffsetY = offset.y;
    }

    LuaTable properties;
    // Applied last so that it wins: Width 200 in the call and 300 in DataProperties leave 300 in
    // the record.
    if (args.mTable.TryGetTable("DataProperties", properties))
        ApplyComponentDataProperties(properties, data, true);

    if (args.GetBool("Hide", false))
        box->Hide();
    box->mAppendToId = args.GetInt("AppendToId", 0);
}

}  // namespace vel
