// The map properties window: the running map's backdrop colour, brightness and ambient light. Each
// change is applied to the running map at once, marked unsaved and recorded for undo; the colour
// editors record once per editing gesture.
#include "Code/Debug/ImMapProperties.h"

#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/ToolsUI/UndoRedoRecord.h"
#include "Code/World/Map.h"
#include "Code/World/World.h"

#include <algorithm>
#include <imgui.h>

namespace vel
{

namespace
{
constexpr float kMapFieldStep = 0.05f;
constexpr float kIntensityTolerance = 1e-4f;

// Whether the colour editor's gesture already left its undo record: the record is taken at the
// gesture's first change (the value from before the gesture), later frames of it only store.
bool sBackdropGestureRecorded = false;
bool sAmbientGestureRecorded = false;

bool IsZeroIntensity(float intensity)
{
    return ApproximatelyEqual(intensity, 0.0f, kIntensityTolerance);
}

void ApplyAndMark(Map* map)
{
    if (map != nullptr)
        map->ApplyMapData();
    LiveEditor::MarkUnsavedChanges();
}

// Records what an editing gesture changes; `recorded` is cleared once the editor is let go.
template <typename Record>
void NoteGestureChange(bool active, bool& recorded, Record record)
{
    if (!recorded)
        record();
    recorded = active;
}
}  // namespace

Vector3 ImMapProperties::sAmbientColor;
float ImMapProperties::sAmbientIntensity = 1.0f;

Color ImMapProperties::PackColor(float red, float green, float blue, float alpha)
{
    const auto pack = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
    return Color(pack(red), pack(green), pack(blue), pack(alpha));
}

void ImMapProperties::SetMapBackdropColor(Map* map, MapData* data, Color colour)
{
    const Color old = data->mDef.mBackdropColor;
    data->mDef.mBackdropColor = colour;
    ApplyAndMark(map);
    LiveEditor::sUndoRedoManager.AddRecord(
        new UndoRedoRecord3<Map*, MapData*, Color>(&SetMapBackdropColor, map, data, old, "Set Map Backdrop Color"));
}

void ImMapProperties::SetMapBrightness(Map* map, MapData* data, float brightness)
{
    const float old = data->mDef.mBrightness;
    data->mDef.mBrightness = brightness;
    ApplyAndMark(map);
    LiveEditor::sUndoRedoManager.AddRecord(
        new UndoRedoRecord3<Map*, MapData*, float>(&SetMapBrightness, map, data, old, "Set Map Brightness"));
}

void ImMapProperties::SetMapAmbientColor(Map* map, MapData* data, Vector3 colour)
{
    const Vector3 old = data->mDef.mAmbientLightColor;
    data->mDef.mAmbientLightColor = colour;
    sAmbientColor = colour;
    ApplyAndMark(map);
    LiveEditor::sUndoRedoManager.AddRecord(new UndoRedoRecord3<Map*, MapData*, Vector3>(
        &SetMapAmbientColor, map, data, old, "Set Map Ambient Light Color"));
}

void ImMapProperties::SetMapAmbientIntensity(Map* map, MapData* data, Vector3 colour, float intensity)
{
    // The colour follows the intensity as a factor; from or to an intensity of 0 there is no factor
    // and the colour is taken as given, so the record (the resulting colour and the previous
    // intensity) always brings back the colour and intensity from before, and its own record the
    // change again.
    const float previous = sAmbientIntensity;
    sAmbientIntensity = intensity;
    Vector3 result = colour;
    if (!IsZeroIntensity(previous) && !IsZeroIntensity(intensity))
    {
        const float factor = intensity / previous;
        result = Vector3(colour.x * factor, colour.y * factor, colour.z * factor);
    }
    data->mDef.mAmbientLightColor = result;
    sAmbientColor = result;
    ApplyAndMark(map);
    LiveEditor::sUndoRedoManager.AddRecord(new UndoRedoRecord4<Map*, MapData*, Vector3, float>(
        &SetMapAmbientIntensity, map, data, result, previous, "Set Map Ambient Light Color (Intensity)"));
}

void ImMapProperties::Draw()
{
    if (!mOpen || !ConfigOptions::EditingMode)
        return;
    PlaceOnFirstUse(2);
    if (ImGui::Begin(kTitle, &mOpen, ImGuiWindowFlags_NoNavInputs))
    {
        FitWindowFontScaleToMonitor();
        DrawContents();
    }
    ImGui::End();
}

void ImMapProperties::DrawContents()
{
    World* world = World::Instance();
    if (world == nullptr)
    {
        ImGui::TextUnformatted("No World!");
        return;
    }
    Map* map = &world->mMap;
    MapData* data = map->mData;
    if (data == nullptr)
    {
        ImGui::TextUnformatted("Map Data Unavailable!");
        return;
    }
    MapDataDef& def = data->mDef;
    bool changed = false;

    const Color backdrop = def.mBackdropColor;
    float backdropValues[4] = {
        static_cast<float>(backdrop.Red()) / 255.0f, static_cast<float>(backdrop.Green()) / 255.0f,
        static_cast<float>(backdrop.Blue()) / 255.0f, static_cast<float>(backdrop.Alpha()) / 255.0f};
    const bool backdropChanged = ImGui::ColorEdit4("Backdrop Color", backdropValues);
    const bool backdropActive = ImGui::IsItemActive();
    if (backdropChanged)
    {
        const Color packed = PackColor(backdropValues[0], backdropValues[1], backdropValues[2], backdropValues[3]);
        NoteGestureChange(backdropActive, sBackdropGestureRecorded, [&] { SetMapBackdropColor(map, data, packed); });
        def.mBackdropColor = packed;
        changed = true;
    }
    else if (!backdropActive)
        sBackdropGestureRecorded = false;

    float brightness = def.mBrightness;
    if (ImGui::InputFloat("Brightness", &brightness, kMapFieldStep, 0.0f, "%.3f"))
    {
        SetMapBrightness(map, data, brightness);
        changed = true;
    }

    ImGui::TextUnformatted("Ambient Light Settings");
    ImGui::Separator();
    if (ImGui::IsWindowAppearing())
        sAmbientColor = def.mAmbientLightColor;

    float intensity = sAmbientIntensity;
    if (ImGui::InputFloat("Intensity", &intensity, kMapFieldStep, 0.0f, "%.3f"))
    {
        SetMapAmbientIntensity(map, data, sAmbientColor, intensity);
        changed = true;
    }

    float ambient[3] = {sAmbientColor.x, sAmbientColor.y, sAmbientColor.z};
    const bool ambientChanged = ImGui::ColorEdit3("Ambient Light Color", ambient);
    const bool ambientActive = ImGui::IsItemActive();
    if (ambientChanged)
    {
        const Vector3 colour(ambient[0], ambient[1], ambient[2]);
        NoteGestureChange(ambientActive, sAmbientGestureRecorded, [&] { SetMapAmbientColor(map, data, colour); });
        sAmbientColor = colour;
        changed = true;
    }
    else if (!ambientActive)
        sAmbientGestureRecorded = false;

    if (changed)
    {
        def.mAmbientLightColor = sAmbientColor;
        ApplyAndMark(map);
    }
}

}  // namespace vel
