#pragma once
// The template editor: a template of look properties (colour, alpha, scale, angle, ambient factor,
// hue, saturation, value) grabbed from the first selected thing and applied to every selected
// thing's map record, each property behind its own ImTemplateEditorEnable* switch. The template is
// kept for the process. Main thread only.
#include "Code/Debug/LiveEditorWindow.h"

#include <string>

namespace vel
{

class MapThing;

class ImTemplateEditor : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "Template Editor";

    int32_t BringToFront() override { return BringWindowToFront(kTitle); }
    void Draw();

    // Opens the window and fills the template from the first selected thing's map record (the
    // alpha only with ImTemplateEditorEnableGrabAlphaFromSelection); without one the source is
    // cleared and the values stay.
    static void GrabTemplate();
    // While the window is open and after a grab: for each selected thing in selection order one
    // undo snapshot of the selection, the template written, the change noted and applied.
    static void ApplyTemplate();
    // Writes the switched-on properties into `record` and returns the text of what it wrote.
    static std::string WriteTemplate(MapThing& record);

    static inline float sTemplateColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    static inline float sTemplateScale = 1.0f;
    static inline float sTemplateAngle = 0.0f;
    static inline float sTemplateAmbient = 1.0f;
    static inline float sTemplateHue = 1.0f;
    static inline float sTemplateSaturation = 1.0f;
    static inline float sTemplateValue = 1.0f;
    // The record last grabbed from: only a marker that a grab succeeded, never read through.
    static inline const MapThing* sTemplateSource = nullptr;

private:
    void DrawContents();
};

extern ImTemplateEditor sTemplateEditor;

}  // namespace vel
