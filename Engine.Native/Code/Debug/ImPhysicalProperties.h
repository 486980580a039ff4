#pragma once
// The physical-properties tool window: sliders for the selection's colour, intensity, skew and
// similar properties and the material presets. Its state is file-level: the values shown in
// absolute mode (sCurrentValues, refreshed by the live editor's selection summary), the sliders'
// own positions in relative mode (sRelativeValues) and each relative slider's change this frame
// (sRelativeDeltas). Each control either sets the property of every selected thing (absolute
// editing) or adds its change to each thing's own value (ValueRelativeEditing); the edits and
// their undo snapshots are the live editor's. Main thread only.
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/Helpers/Color.h"

#include <cstdint>
#include <string>

namespace vel
{

struct PhysicalPropertyValues
{
    float mSkewAngle = 0.0f;
    float mSkewScale = 0.0f;
    float mIntensity = 0.0f;
    float mOpacity = 0.0f;  // 0 to 1: the colour's alpha
    float mHue = 0.0f;
    float mSaturation = 0.0f;
    float mValue = 0.0f;
    bool mFlipHorizontally = false;
    bool mFlipVertically = false;
    int32_t mPresetIndex = 0;
    const char* mPresetName = nullptr;
    float mAmbient = 0.0f;
    Color mColor = Color(0xFFFFFFFFu);
    // The colour in hue, saturation and value, 0 to 1 each.
    float mColorHue = 0.0f;
    float mColorSaturation = 0.0f;
    float mColorValue = 0.0f;
};

class ImPhysicalProperties : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "Physical Property Editor";

    int32_t BringToFront() override { return BringWindowToFront(kTitle); }
    static constexpr float kMinIntensity = 1.0f;
    static constexpr float kMaxIntensity = 20.0f;
    static constexpr int32_t kPaletteSize = 84;

    // Puts the relative sliders back to their starting positions.
    static void ResetRelativeValues();
    // The receivers of the selection summary, writing sCurrentValues.
    static void SetColor(Color color);
    static void SetIntensity(float intensity);
    static void SetHsvOffsets(float hue, float saturation, float value);
    static void SetSkewAngle(float angle);
    static void SetSkew(float angle, float scale);
    // The colour's red, green and blue (0 to 1 each) into sCurrentValues, alpha kept, then given
    // to the selection with each thing's own alpha.
    static void SetColorFromRgb(float red, float green, float blue);
    static void SetColorFromHsv(float hue, float saturation, float value);
    // One slider row ("-", "+", the slider) on `value` (absolute editing) or `relativeValue`
    // (relative editing), clamped to minimum..maximum; in relative mode `relativeDeltaValue` gets
    // this frame's change (0 without one). True when the row changed.
    static bool PropertySliderFloatEx(const char* label, float* value, float* relativeValue, float* relativeDeltaValue,
                                      float step, float minimum, float maximum);
    // PropertySliderFloatEx, then a change given to the selection's property of the label's name.
    static bool PropertySlider(const char* label, float* value, float* relativeValue, float* relativeDeltaValue,
                               float step, float minimum, float maximum);
    // "Color = { r, g, b, a }" of sCurrentValues' colour.
    static std::string FormatColor();
    // The window's frame.
    void Draw();

    static inline PhysicalPropertyValues sCurrentValues;
    static inline PhysicalPropertyValues sRelativeValues;
    static inline PhysicalPropertyValues sRelativeDeltas;
    // Hue, saturation, value and alpha of each swatch, built on first use; dropped colours replace
    // entries for the rest of the process.
    static float sPalette[kPaletteSize][4];

private:
    void DrawContents();
};

extern ImPhysicalProperties sPhysicalProperties;

}  // namespace vel
