#pragma once
// The physical-properties tool window: sliders for the selection's colour, intensity, skew and
// similar properties and the material presets. Its state is file-level: the values shown in
// absolute mode (sCurrentValues, refreshed by the live editor's selection summary), the sliders'
// own positions in relative mode (sRelativeValues) and each relative slider's change this frame
// (sRelativeDeltas). The window is drawn by the editor window framework; its contents are a
// stand-in (ImPhysicalPropertiesLeastForm.cpp). Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/Helpers/Color.h"

#include <cstdint>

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

    // Puts the relative sliders back to their starting positions.
    static void ResetRelativeValues();
    // The receivers of the selection summary, writing sCurrentValues.
    static void SetColor(Color color);
    static void SetIntensity(float intensity);
    static void SetHsvOffsets(float hue, float saturation, float value);
    static void SetSkewAngle(float angle);
    static void SetSkew(float angle, float scale);
    // The window's frame.
    void Draw();

    static inline PhysicalPropertyValues sCurrentValues;
    static inline PhysicalPropertyValues sRelativeValues;
    static inline PhysicalPropertyValues sRelativeDeltas;

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

extern ImPhysicalProperties sPhysicalProperties;

}  // namespace vel
