#pragma once
// The map properties window: the running map's lighting (backdrop colour, brightness, ambient light
// colour and its intensity) for editing. Every change is applied to the running map at once,
// marked unsaved and recorded on the editor's undo manager; each setter is also the callable its
// undo record holds. Main thread only.
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Vector3.h"

namespace vel
{

class Map;
class MapData;

class ImMapProperties : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "Map Properties";

    int32_t BringToFront() override { return BringWindowToFront(kTitle); }
    void Draw();

    // Each component clamped to 0..1, times 255, truncated.
    static Color PackColor(float red, float green, float blue, float alpha);
    static void SetMapBackdropColor(Map* map, MapData* data, Color colour);
    static void SetMapBrightness(Map* map, MapData* data, float brightness);
    static void SetMapAmbientColor(Map* map, MapData* data, Vector3 colour);
    // The intensity and the ambient colour it scales; the record holds the resulting colour and the
    // previous intensity, which bring the state before back.
    static void SetMapAmbientIntensity(Map* map, MapData* data, Vector3 colour, float intensity);

    // The ambient colour being edited, loaded from the map each time the window comes into view;
    // the intensity shown, kept for the whole process.
    static Vector3 sAmbientColor;
    static float sAmbientIntensity;

private:
    void DrawContents();
};

extern ImMapProperties sMapProperties;

}  // namespace vel
