#pragma once
// System detection and the graphics quality presets. At start-up the application measures the
// machine (total memory, the graphics adapter's memory, logical processors), refuses one below the
// minimum, and on the first run picks a preset; the settings screen applies presets by hand. A
// preset sets fifteen options at once; it neither applies nor saves them (the caller does).
// Main thread only.
#include <cstdint>

namespace vel
{
namespace ConfigOptions
{
enum GraphicsQualityLevel : uint8_t
{
    kGraphicsQualityLow = 0,
    kGraphicsQualityMedium = 1,
    kGraphicsQualityHigh = 2,
    kGraphicsQualityUnset = 3,  // before any preset was applied
};

// The preset applied last. The animation manager reads it: at Low it skips animations marked for
// exclusion at low quality.
extern uint8_t sGraphicsQualityLevel;

// Measures the machine, logs the figures and says whether it meets the minimum.
bool DetectSystemMinSpec();
// Measures the machine and applies the preset it can carry.
void AutoDetectDetailPreset();
void SetGraphicsQualityPresetLow();
void SetGraphicsQualityPresetMedium();
void SetGraphicsQualityPresetHigh();

// The rules behind the two detections, in MiB and logical processors: at least 3800 MiB of memory,
// 2 processors, and 5600 MiB of memory and video memory together.
bool MeetsMinimumSpec(uint64_t ramMb, uint64_t videoMb, uint32_t processorCount);
// Low below 9000 MiB of memory, 2100 MiB of video memory or with 4 processors or fewer; else
// Medium below 4100 MiB of video memory or 8 processors; else High.
GraphicsQualityLevel ChooseGraphicsQuality(uint64_t ramMb, uint64_t videoMb, uint32_t processorCount);
}  // namespace ConfigOptions
}  // namespace vel
