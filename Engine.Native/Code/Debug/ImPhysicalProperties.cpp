// The physical properties window: skew, intensity, opacity, colour offsets, flips, the material
// and the colour of the whole selection, each control through the live editor's edits.
#include "Code/Debug/ImPhysicalProperties.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/MaterialManager.h"
#include "Code/World/World.h"
#include "Linux/Code/Clipboard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <imgui.h>

namespace vel
{

// Puts the sliders of relative editing at their starting positions. There only the distance a
// slider moves counts, not where it stands; opacity and ambient start in the middle of 0..1 so
// that they can move both ways.
void ImPhysicalProperties::ResetRelativeValues()
{
    sRelativeValues.mSkewAngle = 0.0f;
    sRelativeValues.mSkewScale = 1.0f;
    sRelativeValues.mIntensity = 1.0f;
    sRelativeValues.mOpacity = 0.5f;
    sRelativeValues.mHue = 0.0f;
    sRelativeValues.mSaturation = 0.0f;
    sRelativeValues.mValue = 0.0f;
    sRelativeValues.mAmbient = 0.5f;
    sRelativeDeltas = PhysicalPropertyValues();
}

// Takes a colour over into the window's values without editing the selection. Opacity follows from
// alpha: 255 gives 1.0 and 51 gives 0.2.
void ImPhysicalProperties::SetColor(Color color)
{
    PhysicalPropertyValues& values = sCurrentValues;
    values.mColor = color;
    values.mOpacity = static_cast<float>(color.Alpha()) / 255.0f;
    // The conversion works on components in 0..1 and writes the last three arguments. A grey has
    // no hue of its own and comes out with hue and saturation 0.
    ImGui::ColorConvertRGBtoHSV(static_cast<float>(color.Red()) / 255.0f, static_cast<float>(color.Green()) / 255.0f,
                                static_cast<float>(color.Blue()) / 255.0f, values.mColorHue, values.mColorSaturation,
                                values.mColorValue);
}

// Only fills the value the slider shows; the selection is not edited. The limits are the ones the
// Intensity row uses.
void ImPhysicalProperties::SetIntensity(float intensity)
{
    sCurrentValues.mIntensity = std::clamp(intensity, kMinIntensity, kMaxIntensity);
}

// The limits match the Hue, Saturation and Value rows in DrawContents, so change them in both
// places.
void ImPhysicalProperties::SetHsvOffsets(float hue, float saturation, float value)
{
    sCurrentValues.mHue = std::clamp(hue, -0.5f, 0.5f);
    sCurrentValues.mSaturation = std::clamp(saturation, -1.0f, 1.0f);
    sCurrentValues.mValue = std::clamp(value, -1.0f, 1.0f);
}

// The angle is stored as given; its row limits it to 0..180 when next drawn with relative editing
// off.
void ImPhysicalProperties::SetSkewAngle(float angle)
{
    sCurrentValues.mSkewAngle = angle;
}

void ImPhysicalProperties::SetSkew(float angle, float scale)
{
    sCurrentValues.mSkewAngle = angle;
    sCurrentValues.mSkewScale = scale;
}

namespace
{
constexpr int32_t kAlphaChannel = 0;
constexpr int32_t kPaletteColumns = 6;
// Rows 0 to 12 hold hues; entries from index 13 * 6 = 78 on are greys.
constexpr int32_t kGreyRow = 13;
constexpr const char* kCustomPreset = "Custom";
constexpr const char* kResetPreset = "Reset";

// Lets the palette be filled only once, so that swatches changed by drag and drop aren't
// overwritten on the next frame.
bool sPaletteBuilt = false;

// Describes one slider. The member pointer picks the same field in the current values, the
// relative values and the deltas, so the three addresses always belong together. For rows drawn by
// PhysicalPropertyRow the label is also the property name given to the live editor, so rewording
// it changes which property is asked for.
struct SliderRow
{
    const char* mLabel;
    float PhysicalPropertyValues::*mField;
    float mStep;
    float mMin;
    float mMax;
};

// Fills the palette with HSV entries: the row gives the hue, the column the saturation. Entry 8 is
// row 1, column 2, so hue 1/13, saturation about 0.67 and value 0.8.
void BuildPhysicalPalette()
{
    if (sPaletteBuilt)
        return;
    sPaletteBuilt = true;
    for (int32_t i = 0; i < ImPhysicalProperties::kPaletteSize; ++i)
    {
        const int32_t row = i / kPaletteColumns;
        const int32_t column = i % kPaletteColumns;
        float* entry = ImPhysicalProperties::sPalette[i];
        // The grey row gets hue 1.0, which doesn't show because its saturation is 0.
        entry[0] = static_cast<float>(row) / 13.0f;
        entry[1] = row < kGreyRow ? 1.0f - static_cast<float>(column) * 0.16666667f : 0.0f;
        // The six greys run from black to white in steps of 0.2.
        entry[2] = row < kGreyRow ? 0.8f : static_cast<float>(column) * 0.2f;
        entry[3] = 1.0f;
    }
}

// The delta of the row in relative editing, else its value.
float PhysicalEditAmount(const SliderRow& row)
{
    // Use this right after the row's slider has reported a change: on the next frame without a
    // change the delta is 0 again.
    return ConfigOptions::ValueRelativeEditing ? ImPhysicalProperties::sRelativeDeltas.*row.mField
                                               : ImPhysicalProperties::sCurrentValues.*row.mField;
}

// Draws the row and reports a change but leaves the edit to the caller, for properties that need
// their own LiveEditor call.
bool PhysicalSlider(const SliderRow& row)
{
    return ImPhysicalProperties::PropertySliderFloatEx(row.mLabel, &(ImPhysicalProperties::sCurrentValues.*row.mField),
                                                       &(ImPhysicalProperties::sRelativeValues.*row.mField),
                                                       &(ImPhysicalProperties::sRelativeDeltas.*row.mField), row.mStep,
                                                       row.mMin, row.mMax);
}

// Draws the row and also applies a change to the selection, through PropertySlider.
void PhysicalPropertyRow(const SliderRow& row)
{
    ImPhysicalProperties::PropertySlider(row.mLabel, &(ImPhysicalProperties::sCurrentValues.*row.mField),
                                         &(ImPhysicalProperties::sRelativeValues.*row.mField),
                                         &(ImPhysicalProperties::sRelativeDeltas.*row.mField), row.mStep, row.mMin,
                                         row.mMax);
}

// Asks about the item submitted last, so it must directly follow the widget it explains.
void WrappedTooltip(const char* text, float wrap)
{
    if (!ImGui::IsItemHovered())
        return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(wrap);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// The name is kept as a pointer, not copied, so its characters must outlive the choice: callers
// pass literals or names held in MaterialManager::sMaterialPresets. Without setAmbient the current
// ambient factor stays, as for "Custom".
void ChoosePreset(const char* name, int32_t index, float ambient, bool setAmbient)
{
    PhysicalPropertyValues& values = ImPhysicalProperties::sCurrentValues;
    values.mPresetName = name;
    values.mPresetIndex = index;
    if (setAmbient)
        values.mAmbient = ambient;
}

// Index 0 is "Custom", 1 is "Reset", and the loaded presets follow from 2 in their list order, so
// index 3 is the second loaded preset.
void DrawPresets()
{
    PhysicalPropertyValues& values = ImPhysicalProperties::sCurrentValues;
    const int32_t before = values.mPresetIndex;
    if (ImGui::BeginCombo("Presets", values.mPresetName != nullptr ? values.mPresetName : ""))
    {
        if (ImGui::Selectable(kCustomPreset, values.mPresetIndex == 0))
            ChoosePreset(kCustomPreset, 0, 0.0f, false);
        if (ImGui::Selectable(kResetPreset, values.mPresetIndex == 1))
            ChoosePreset(kResetPreset, 1, 0.0f, true);
        int32_t index = 2;
        for (const MaterialPreset& preset : MaterialManager::sMaterialPresets)
        {
            if (ImGui::Selectable(preset.mName.c_str(), values.mPresetIndex == index))
                ChoosePreset(preset.mName.c_str(), index, preset.mAmbient, true);
            ++index;
        }
        ImGui::EndCombo();
    }
    // Edits only when the index moved; picking the entry already chosen leaves the selection
    // alone.
    if (values.mPresetIndex == before)
        return;
    // A preset sets the factor itself, whatever the editing mode.
    const bool relative = ConfigOptions::ValueRelativeEditing;
    // The flag is the one behind the "Value Relative" checkbox, so it has to be put back after the
    // edits on every path, or the user's mode would change.
    ConfigOptions::ValueRelativeEditing = false;
    LiveEditor::SetSelectionMaterial(values.mPresetName != nullptr ? values.mPresetName : "");
    LiveEditor::AdjustSelectionProperty("Ambient", values.mAmbient, 0.0f, 1.0f);
    ConfigOptions::ValueRelativeEditing = relative;
    // Sent once, after both the material and its ambient factor are set.
    LiveEditor::SendSelectionData();
}
}  // namespace

// Each entry is hue, saturation, value and alpha. All are zero until DrawContents first builds the
// palette.
float ImPhysicalProperties::sPalette[kPaletteSize][4] = {};

// Replaces red, green and blue, keeps the current alpha and applies the result to the selection.
// The window's HSV values aren't touched here.
void ImPhysicalProperties::SetColorFromRgb(float red, float green, float blue)
{
    // Clamps before the cast, since converting a float outside the byte's range is undefined. The
    // fraction is dropped: 0.5 becomes 127.
    const auto byte = [](float component) {
        return static_cast<uint8_t>(std::clamp(component * 255.0f, 0.0f, 255.0f));
    };
    Color& colour = sCurrentValues.mColor;
    colour = Color(byte(red), byte(green), byte(blue), colour.Alpha());
    LiveEditor::SetSelectionRgb(colour);
}

// Callers store the HSV values themselves. Reading them back from the rounded bytes would lose the
// hue for greys and black, and the picker would jump.
void ImPhysicalProperties::SetColorFromHsv(float hue, float saturation, float value)
{
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    ImGui::ColorConvertHSVtoRGB(hue, saturation, value, red, green, blue);
    SetColorFromRgb(red, green, blue);
}

bool ImPhysicalProperties::PropertySliderFloatEx(const char* label, float* value, float* relativeValue,
                                                 float* relativeDeltaValue, float step, float minimum, float maximum)
{
    if (value == nullptr || relativeValue == nullptr || relativeDeltaValue == nullptr)
    {
        VEL_ASSERT_FAIL_MSG("Invalid pointer passed to PropertySliderFloatEx");
        return false;
    }
    // With a shared address, a relative edit would also overwrite the absolute value.
    if (value == relativeValue)
    {
        VEL_ASSERT_FAIL_MSG("value and relativeValue should not point to the same address!");
        return false;
    }
    // With a shared address, writing the delta would overwrite the slider's position.
    if (relativeValue == relativeDeltaValue)
    {
        VEL_ASSERT_FAIL_MSG("relativeValue and relativeDeltaValue should not point to the same address!");
        return false;
    }
    // Every row has buttons labelled "-" and "+"; the field's address as ID scope keeps them
    // apart.
    ImGui::PushID(value);
    // Must be read before the controls below can move the value, as the delta is measured from it.
    const float remembered = *relativeValue;
    const bool relative = ConfigOptions::ValueRelativeEditing;
    float* edited = relative ? relativeValue : value;
    bool changed = false;
    // The step's sign is ignored, so "-" always lowers and "+" always raises. Going past a limit
    // is corrected by the clamp after the slider.
    if (ImGui::Button("-"))
    {
        *edited -= std::fabs(step);
        changed = true;
    }
    ImGui::SameLine();
    if (ImGui::Button("+"))
    {
        *edited += std::fabs(step);
        changed = true;
    }
    ImGui::SameLine();
    // Narrows the slider to make room for the two buttons on its line.
    ImGui::SetNextItemWidth(ImGui::CalcItemWidth() * 0.75f);
    // The slider has to be submitted on every frame, also after a button click; |= still calls it
    // where || would skip it. ImGui accepts typed values outside the range, which the clamp then
    // brings back.
    changed |= ImGui::SliderFloat(label, edited, minimum, maximum, "%.3f");
    *edited = std::clamp(*edited, minimum, maximum);
    ImGui::PopID();
    // The delta is taken after the clamp, so it holds the real movement: from 0.95, a step of 0.1
    // with maximum 1.0 gives 0.05. "+" at the maximum still counts as a change, with a delta of 0.
    if (!changed)
        *relativeDeltaValue = 0.0f;
    else if (relative)
        *relativeDeltaValue = *relativeValue - remembered;
    return changed;
}

// Draws the row and, on a change, passes the label to the live editor as the property's name, with
// the delta or the value depending on the editing mode.
bool ImPhysicalProperties::PropertySlider(const char* label, float* value, float* relativeValue,
                                          float* relativeDeltaValue, float step, float minimum, float maximum)
{
    if (!PropertySliderFloatEx(label, value, relativeValue, relativeDeltaValue, step, minimum, maximum))
        return false;
    LiveEditor::AdjustSelectionProperty(label, ConfigOptions::ValueRelativeEditing ? *relativeDeltaValue : *value,
                                        minimum, maximum);
    return true;
}

std::string ImPhysicalProperties::FormatColor()
{
    const Color colour = sCurrentValues.mColor;
    // With channels of 0..255 the longest text has 30 characters, well within the buffer.
    char text[64];
    std::snprintf(text, sizeof(text), "Color = { %d, %d, %d, %d }", colour.Red(), colour.Green(), colour.Blue(),
                  colour.Alpha());
    return text;
}

void ImPhysicalProperties::Draw()
{
    if (!mOpen || !ConfigOptions::EditingMode)
        return;
    const float scale = ImGui::GetIO().FontGlobalScale;
    // The width the palette column takes: without it the window starts 950 - 168 = 782 units wide
    // instead of 950.
    const float paletteWidth = ConfigOptions::ImPhysicalPropertiesEnableColorEditing ? 0.0f : 168.0f;
    PlaceOnFirstUse(3);
    // Applied once per run, so the user's own resizing stays, and switching the palette later
    // doesn't resize the window.
    ImGui::SetNextWindowSize(ImVec2((950.0f - paletteWidth) * scale, 525.0f * scale), ImGuiCond_Once);
    if (ImGui::Begin(kTitle, &mOpen, ImGuiWindowFlags_NoNavInputs))
        DrawContents();
    // ImGui needs End even when Begin returned false for a collapsed window. The mouse check after
    // it therefore also runs while the window is collapsed.
    ImGui::End();
    // The release ends the gesture: the next edit takes a new undo snapshot.
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Left))
        LiveEditor::sPropertyEditStarted = false;
}

// Draws the controls and applies each change in the frame it happens: a row first updates the
// shared values, then the matching LiveEditor call edits the selection.
void ImPhysicalProperties::DrawContents()
{
    FitWindowFontScaleToMonitor();
    // Returns before the first BeginChild, so no pane is left open.
    if (World::Instance() == nullptr)
    {
        ImGui::TextUnformatted("No World!");
        return;
    }
    // Must be asked before BeginChild, which makes the pane the current window.
    if (ImGui::IsWindowAppearing())
        ResetRelativeValues();
    const float scale = ImGui::GetIO().FontGlobalScale;
    const float wrap = 950.0f * scale;

    ImGui::BeginChild("###left-pane", ImVec2(400.0f * scale, 0.0f), false);
    ImGui::Checkbox("Selection Relative", &ConfigOptions::SelectionRelativeEditing);
    WrappedTooltip(
        "ON: Flipping multiple objects uses the center point of the selection.\nOFF: Flipping multiple objects "
        "flips each object independently across its center point.",
        wrap);
    ImGui::SameLine();
    // The checkbox has already stored its new state when the second condition reads it, so the
    // values are reset only on switching relative editing on.
    if (ImGui::Checkbox("Value Relative", &ConfigOptions::ValueRelativeEditing) && ConfigOptions::ValueRelativeEditing)
        ResetRelativeValues();
    WrappedTooltip(
        "ON: Each object in the selection sets its property relative to the change in the slider value.\nOFF: "
        "Each object in the selection sets its property to the absolute value of the slider.",
        wrap);
    if (ImGui::Checkbox("Color Palette", &ConfigOptions::ImPhysicalPropertiesEnableColorEditing))
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, false, true);

    ImGui::NewLine();
    ImGui::TextUnformatted("Squash and Stretch");
    // Each row lists label, field, button step, minimum and maximum.
    static const SliderRow kSkewAngle = {"SkewAngle", &PhysicalPropertyValues::mSkewAngle, 1.0f, 0.0f, 180.0f};
    static const SliderRow kSkewScale = {"SkewScale", &PhysicalPropertyValues::mSkewScale, 0.01f, 1.0f, 3.0f};
    static const SliderRow kIntensity = {"Intensity", &PhysicalPropertyValues::mIntensity, 0.1f, kMinIntensity,
                                         kMaxIntensity};
    static const SliderRow kOpacity = {"Opacity", &PhysicalPropertyValues::mOpacity, 0.1f, 0.0f, 1.0f};
    static const SliderRow kHue = {"Hue", &PhysicalPropertyValues::mHue, 0.01f, -0.5f, 0.5f};
    static const SliderRow kSaturation = {"Saturation", &PhysicalPropertyValues::mSaturation, 0.01f, -1.0f, 1.0f};
    static const SliderRow kValue = {"Value", &PhysicalPropertyValues::mValue, 0.01f, -1.0f, 1.0f};
    static const SliderRow kAmbient = {"Ambient", &PhysicalPropertyValues::mAmbient, 0.01f, 0.0f, 1.0f};
    PhysicalPropertyRow(kSkewAngle);
    PhysicalPropertyRow(kSkewScale);
    ImGui::NewLine();
    // Intensity and opacity have their own LiveEditor calls, so these rows use PhysicalSlider and
    // send the selection's data themselves.
    if (PhysicalSlider(kIntensity))
    {
        LiveEditor::SetSelectionIntensity(PhysicalEditAmount(kIntensity), kMinIntensity, kMaxIntensity);
        LiveEditor::SendSelectionData();
    }
    if (PhysicalSlider(kOpacity))
    {
        LiveEditor::SetSelectionColorChannel(kAlphaChannel, PhysicalEditAmount(kOpacity));
        LiveEditor::SendSelectionData();
    }
    PhysicalPropertyRow(kHue);
    PhysicalPropertyRow(kSaturation);
    PhysicalPropertyRow(kValue);
    ImGui::NewLine();

    // Each click flips the selection once more; the boxes only keep their own flag.
    if (ImGui::Checkbox("Flip Horizontally", &sCurrentValues.mFlipHorizontally))
    {
        LiveEditor::FlipSelectionHorizontal();
        LiveEditor::QueueSendSelectionData();
    }
    ImGui::SameLine();
    if (ImGui::Checkbox("Flip Vertically", &sCurrentValues.mFlipVertically))
    {
        LiveEditor::FlipSelectionVertical();
        LiveEditor::QueueSendSelectionData();
    }

    ImGui::NewLine();
    ImGui::TextUnformatted("Material Properties");
    // Drawn before the ambient row, so that a newly chosen preset's factor is already in the
    // slider on the same frame.
    DrawPresets();
    if (PhysicalSlider(kAmbient))
    {
        LiveEditor::AdjustSelectionProperty("Ambient", PhysicalEditAmount(kAmbient), 0.0f, 1.0f);
        LiveEditor::SendSelectionData();
    }
    ImGui::EndChild();

    ImGui::SameLine();
    ImGui::BeginChild("###right-pane", ImVec2(550.0f * scale, 0.0f), false);
    BuildPhysicalPalette();
    // The picker needs three floats in a row, so it works on a copy that is written back only on a
    // change.
    float hsv[3] = {sCurrentValues.mColorHue, sCurrentValues.mColorSaturation, sCurrentValues.mColorValue};
    // Keeps the picker's input in HSV, so the values don't pass through RGB and the hue survives
    // at zero saturation.
    constexpr ImGuiColorEditFlags kHsvFlags = ImGuiColorEditFlags_InputHSV | ImGuiColorEditFlags_DisplayHSV;
    if (ImGui::ColorPicker3("###color", hsv,
                            kHsvFlags | ImGuiColorEditFlags_NoSmallPreview | ImGuiColorEditFlags_NoSidePreview))
    {
        sCurrentValues.mColorHue = hsv[0];
        sCurrentValues.mColorSaturation = hsv[1];
        sCurrentValues.mColorValue = hsv[2];
        SetColorFromHsv(hsv[0], hsv[1], hsv[2]);
    }
    const bool palette = ConfigOptions::ImPhysicalPropertiesEnableColorEditing;
    if (palette)
    {
        ImGui::SameLine();
        ImGui::BeginGroup();
        ImGui::TextUnformatted("Current");
        constexpr ImGuiColorEditFlags kSwatchFlags =
            ImGuiColorEditFlags_InputHSV | ImGuiColorEditFlags_NoPicker | ImGuiColorEditFlags_NoAlpha;
        ImGui::ColorButton(
            "##current",
            ImVec4(sCurrentValues.mColorHue, sCurrentValues.mColorSaturation, sCurrentValues.mColorValue, 1.0f),
            kSwatchFlags, ImVec2(60.0f * scale, 40.0f * scale));
        ImGui::Separator();
        ImGui::TextUnformatted("Palette");
        for (int32_t i = 0; i < kPaletteSize; ++i)
        {
            float* entry = sPalette[i];
            // All swatches share one label, so the index has to tell them apart.
            ImGui::PushID(i);
            // Every sixth swatch starts a new line. The vertical spacing is used sideways too,
            // which makes the grid's gaps equal.
            if (i % kPaletteColumns != 0)
                ImGui::SameLine(0.0f, ImGui::GetStyle().ItemSpacing.y);
            if (ImGui::ColorButton("##palette", ImVec4(entry[0], entry[1], entry[2], entry[3]),
                                   kSwatchFlags | ImGuiColorEditFlags_NoTooltip, ImVec2(18.0f * scale, 18.0f * scale)))
            {
                sCurrentValues.mColorHue = entry[0];
                sCurrentValues.mColorSaturation = entry[1];
                sCurrentValues.mColorValue = entry[2];
                SetColorFromHsv(entry[0], entry[1], entry[2]);
            }
            if (ImGui::BeginDragDropTarget())
            {
                // The colour payloads carry red, green and blue; the swatches keep HSV.
                if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(IMGUI_PAYLOAD_TYPE_COLOR_3F))
                {
                    // This payload has no alpha, so the swatch keeps its own.
                    const float* rgb = static_cast<const float*>(payload->Data);
                    ImGui::ColorConvertRGBtoHSV(rgb[0], rgb[1], rgb[2], entry[0], entry[1], entry[2]);
                }
                if (const ImGuiPayload* payload = ImGui::AcceptDragDropPayload(IMGUI_PAYLOAD_TYPE_COLOR_4F))
                {
                    const float* rgba = static_cast<const float*>(payload->Data);
                    ImGui::ColorConvertRGBtoHSV(rgba[0], rgba[1], rgba[2], entry[0], entry[1], entry[2]);
                    // The alpha stays with the swatch; a click passes on only hue, saturation and
                    // value.
                    entry[3] = rgba[3];
                }
                ImGui::EndDragDropTarget();
            }
            ImGui::PopID();
        }
        ImGui::EndGroup();
    }
    // The button spans the right pane: 550 with the palette, 550 - 168 = 382 without. The
    // temporary string lives until the copy call returns.
    if (ImGui::Button("Copy Color to Clipboard", ImVec2((palette ? 550.0f : 382.0f) * scale, 0.0f)))
        CopyTextToClipboard(FormatColor().c_str());
    ImGui::EndChild();
}

namespace LiveEditor
{
// Goes by mOpen, which the window's own close button also clears. An open window is still drawn
// only in editing mode.
void TogglePhysicalEditor()
{
    if (sPhysicalProperties.mOpen)
        sPhysicalProperties.Close();
    else
        sPhysicalProperties.Open();
}
}  // namespace LiveEditor

}  // namespace vel
