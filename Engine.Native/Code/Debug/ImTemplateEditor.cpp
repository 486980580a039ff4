// The template editor's window, grab and apply.
#include "Code/Debug/ImTemplateEditor.h"

#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/Value.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cstdio>
#include <imgui.h>

namespace vel
{

namespace
{
// One numeric property of the template: the labels it is drawn with, the option that switches it
// on, the template value it edits and the limits for that value. DrawContents and WriteTemplate
// both loop over these rows, so a switch shown in the window is the same one that gates the write.
struct TemplateRow
{
    const char* mLabel;
    const char* mSwitchLabel;
    // Points at the config option itself, so ticking the checkbox changes the setting directly.
    bool* mSwitch;
    float* mValue;
    float mStep;
    float mMin;
    float mMax;
};

// The rows in their order; a separator follows "Ambient" and "Value".
TemplateRow kTemplateRows[] = {
    {"Scale", "###Scale", &ConfigOptions::ImTemplateEditorEnableScale, &ImTemplateEditor::sTemplateScale, 0.1f, 0.01f,
     999.0f},
    {"Angle", "###Angle", &ConfigOptions::ImTemplateEditorEnableAngle, &ImTemplateEditor::sTemplateAngle, 1.0f, 0.0f,
     360.0f},
    {"Ambient", "###Ambient", &ConfigOptions::ImTemplateEditorEnableAmbient, &ImTemplateEditor::sTemplateAmbient, 0.01f,
     -1.0f, 1.0f},
    {"Hue", "###Hue", &ConfigOptions::ImTemplateEditorEnableHue, &ImTemplateEditor::sTemplateHue, 0.01f, -1.0f, 1.0f},
    {"Saturation", "###Saturation", &ConfigOptions::ImTemplateEditorEnableSaturation,
     &ImTemplateEditor::sTemplateSaturation, 0.01f, -1.0f, 1.0f},
    {"Value", "###Value", &ConfigOptions::ImTemplateEditorEnableValue, &ImTemplateEditor::sTemplateValue, 0.01f, -1.0f,
     1.0f},
};

// Clamps to 0..1 first, since converting an out-of-range float to a byte is undefined. The
// fraction is dropped, not rounded: 0.5 gives 127.5 and so 127, and 1.2 gives 255.
uint8_t PackTemplateComponent(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

float UnpackTemplateByte(uint8_t byte)
{
    return static_cast<float>(byte) / 255.0f;
}

// `format` must hold exactly one floating-point conversion. The line is cut at 95 characters, the
// buffer size less its terminator.
void AppendTemplateLine(std::string& text, const char* format, double value)
{
    char line[96];
    std::snprintf(line, sizeof(line), format, value);
    text += line;
}

// A checkbox whose tooltip shows also while it is drawn disabled.
bool SwitchWithTooltip(const char* label, bool* value, const char* tooltip)
{
    const bool changed = ImGui::Checkbox(label, value);
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", tooltip);
    return changed;
}
}  // namespace

// Clearing the source before the early returns means a failed grab also disables ApplyTemplate,
// even though the values of an earlier grab stay visible.
void ImTemplateEditor::GrabTemplate()
{
    sTemplateEditor.Open();
    sTemplateSource = nullptr;
    World* world = World::Instance();
    if (LiveEditor::sSelectedIds.empty() || world == nullptr)
        return;
    Thing* thing = world->GetThing(LiveEditor::sSelectedIds.front());
    if (thing == nullptr || thing->GetMapThing() == nullptr)
        return;
    const MapThing* record = thing->GetMapThing();
    sTemplateSource = record;
    const MapThingDef& def = record->mDef;
    sTemplateColor[0] = UnpackTemplateByte(def.mColor.Red());
    sTemplateColor[1] = UnpackTemplateByte(def.mColor.Green());
    sTemplateColor[2] = UnpackTemplateByte(def.mColor.Blue());
    // With the switch off, the template keeps the alpha it had, from an earlier grab or from the
    // colour editor.
    if (ConfigOptions::ImTemplateEditorEnableGrabAlphaFromSelection)
        sTemplateColor[3] = UnpackTemplateByte(def.mColor.Alpha());
    sTemplateScale = def.mScale;
    sTemplateAngle = def.mAngle;
    sTemplateAmbient = def.mAmbient;
    sTemplateHue = def.mHue;
    sTemplateSaturation = def.mSaturation;
    sTemplateValue = def.mValue;
}

// Does nothing while the window is closed, even after a good grab. The source is only tested
// against null here, so it need not still point to a live record.
void ImTemplateEditor::ApplyTemplate()
{
    if (!sTemplateEditor.mOpen || sTemplateSource == nullptr)
        return;
    LiveEditor::ForEachSelected([](Thing& thing) {
        MapThing* record = thing.GetMapThing();
        if (record == nullptr)
            return;
        // Must come before WriteTemplate changes the record, so that the snapshot holds the old
        // values for undo. It runs once for each thing that has a record.
        LiveEditor::RecordSelectionChange();
        const std::string text = WriteTemplate(*record);
        LiveEditor::SetLastEditedProperty(thing, "ApplyTemplate", Value(text));
        LiveEditor::ApplyMapThing(thing);
    });
}

// Only fields whose switch is on are touched, and the returned text lists just those. With every
// switch off the record is unchanged and the text is an opening and a closing brace on two lines.
std::string ImTemplateEditor::WriteTemplate(MapThing& record)
{
    MapThingDef& def = record.mDef;
    std::string text = "{\n";
    const bool colour = ConfigOptions::ImTemplateEditorEnableColor;
    const bool alpha = ConfigOptions::ImTemplateEditorEnableApplyAlphaToSelection;
    if (colour)
    {
        // With alpha switched off, the record's own alpha is carried over and still appears as the
        // fourth number of the text. A template alpha of 0.5 is written as 127 when it is on.
        def.mColor = Color(PackTemplateComponent(sTemplateColor[0]), PackTemplateComponent(sTemplateColor[1]),
                           PackTemplateComponent(sTemplateColor[2]),
                           alpha ? PackTemplateComponent(sTemplateColor[3]) : def.mColor.Alpha());
        char line[64];
        std::snprintf(line, sizeof(line), "  Color = { %d, %d, %d, %d }\n", def.mColor.Red(), def.mColor.Green(),
                      def.mColor.Blue(), def.mColor.Alpha());
        text += line;
        LiveEditor::MarkUnsavedChanges();
    }
    else if (alpha)
    {
        // Reached only when colour is off and alpha is on: red, green and blue stay the record's
        // own.
        def.mColor = Color::WithAlphaByte(def.mColor, PackTemplateComponent(sTemplateColor[3]));
        char line[32];
        std::snprintf(line, sizeof(line), "  Alpha = %d\n", def.mColor.Alpha());
        text += line;
        LiveEditor::MarkUnsavedChanges();
    }
    // Paired with kTemplateRows by index, so both lists need the same order and length. Adding or
    // moving a row in one alone would write a value into the wrong field.
    float* const fields[] = {&def.mScale, &def.mAngle, &def.mAmbient, &def.mHue, &def.mSaturation, &def.mValue};
    for (size_t i = 0; i < std::size(kTemplateRows); ++i)
    {
        const TemplateRow& row = kTemplateRows[i];
        if (!*row.mSwitch)
            continue;
        *fields[i] = *row.mValue;
        // The label becomes part of the format string, so a row label must not contain a percent
        // sign. A scale of 1.5 gives "Scale = 1.500000", indented by two spaces.
        AppendTemplateLine(text, (std::string("  ") + row.mLabel + " = %f\n").c_str(),
                           static_cast<double>(*row.mValue));
        LiveEditor::MarkUnsavedChanges();
    }
    text += "}";
    return text;
}

void ImTemplateEditor::Draw()
{
    if (!mOpen || !ConfigOptions::EditingMode)
        return;
    PlaceOnFirstUse(4);
    if (ImGui::Begin(kTitle, &mOpen, ImGuiWindowFlags_NoNavInputs))
        DrawContents();
    // ImGui needs End after every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
}

void ImTemplateEditor::DrawContents()
{
    FitWindowFontScaleToMonitor();
    if (sTemplateSource == nullptr)
        ImGui::TextColored(ImVec4(1.0f, 0.0f, 0.0f, 1.0f), "<No Selection>");
    bool switched = SwitchWithTooltip("###Color", &ConfigOptions::ImTemplateEditorEnableColor,
                                      "ON: applying the template will update the RGB of selected objects\nOFF: "
                                      "applying the template will not modify the RGB of selected objects");
    ImGui::SameLine();
    ImGui::ColorEdit4("Color", sTemplateColor);
    // The call stands on the right of |= so that it runs whatever `switched` already holds; a
    // short-circuiting || would stop drawing this checkbox after an earlier change.
    switched |=
        SwitchWithTooltip("Grab Alpha from Selection", &ConfigOptions::ImTemplateEditorEnableGrabAlphaFromSelection,
                          "ON: GrabTemplate copies the selection's alpha into the template\nOFF: GrabTemplate "
                          "does not copy the selection's alpha");
    switched |=
        SwitchWithTooltip("Apply Alpha to Selection", &ConfigOptions::ImTemplateEditorEnableApplyAlphaToSelection,
                          "ON: ApplyTemplate will update the alpha of selected objects\nOFF: ApplyTemplate "
                          "will not modify the alpha of selected objects");
    ImGui::Separator();
    for (const TemplateRow& row : kTemplateRows)
    {
        // Text after ### is used for the ID and not shown, which keeps the checkbox apart from the
        // input field of the same name.
        switched |= ImGui::Checkbox(row.mSwitchLabel, row.mSwitch);
        // Reads the switch after the checkbox, so a click greys or frees the field in the same
        // frame.
        ImGui::BeginDisabled(!*row.mSwitch);
        ImGui::SameLine();
        *row.mValue = std::clamp(*row.mValue, row.mMin, row.mMax);
        // The clamp runs before the field is drawn, so a typed or grabbed value beyond the limits
        // is pulled in on the next drawn frame: a scale of 2000 becomes 999.
        ImGui::InputFloat(row.mLabel, row.mValue, row.mStep, 0.0f, "%.3f");
        ImGui::EndDisabled();
        if (row.mValue == &sTemplateAmbient || row.mValue == &sTemplateValue)
            ImGui::Separator();
    }
    if (ImGui::Button("Grab Template"))
        GrabTemplate();
    ImGui::SameLine();
    if (ImGui::Button("Apply Template"))
        ApplyTemplate();
    // Saves the profile once per frame at most, and only when a checkbox changed. Editing the
    // template's colour or numbers does not trigger a save.
    if (switched)
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
}

namespace LiveEditor
{
void GrabTemplate()
{
    ImTemplateEditor::GrabTemplate();
}

void ApplyTemplate()
{
    ImTemplateEditor::ApplyTemplate();
}
}  // namespace LiveEditor

}  // namespace vel
