#include "Code/Debug/ImPhysicalProperties.h"

#include <algorithm>
#include <imgui.h>

namespace vel
{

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

void ImPhysicalProperties::SetColor(Color color)
{
    PhysicalPropertyValues& values = sCurrentValues;
    values.mColor = color;
    values.mOpacity = static_cast<float>(color.Alpha()) / 255.0f;
    ImGui::ColorConvertRGBtoHSV(static_cast<float>(color.Red()) / 255.0f, static_cast<float>(color.Green()) / 255.0f,
                                static_cast<float>(color.Blue()) / 255.0f, values.mColorHue, values.mColorSaturation,
                                values.mColorValue);
}

void ImPhysicalProperties::SetIntensity(float intensity)
{
    sCurrentValues.mIntensity = std::clamp(intensity, kMinIntensity, kMaxIntensity);
}

void ImPhysicalProperties::SetHsvOffsets(float hue, float saturation, float value)
{
    sCurrentValues.mHue = std::clamp(hue, -0.5f, 0.5f);
    sCurrentValues.mSaturation = std::clamp(saturation, -1.0f, 1.0f);
    sCurrentValues.mValue = std::clamp(value, -1.0f, 1.0f);
}

void ImPhysicalProperties::SetSkewAngle(float angle)
{
    sCurrentValues.mSkewAngle = angle;
}

void ImPhysicalProperties::SetSkew(float angle, float scale)
{
    sCurrentValues.mSkewAngle = angle;
    sCurrentValues.mSkewScale = scale;
}

}  // namespace vel
