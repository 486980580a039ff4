/*
 * Measures the machine's memory and processors, checks them against a minimum, and maps them to
 * one of three rows of rendering, effects and audio settings. Automatic detection and the explicit
 * low, medium and high setters all end in one shared step that writes the chosen row straight into
 * the option globals. The threshold decisions take plain numbers and read no state, so they can be
 * called with made-up machines. Total physical memory is cached between calls, while video memory
 * and processor count are queried each time.
 */
#include "Code/Debug/ConfigOptionPresets.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/Log.h"

#include <atomic>

namespace vel
{

// Stays unset until a preset is applied; from then on it changes together with the
// GraphicsQualityPreset text.
uint8_t ConfigOptions::sGraphicsQualityLevel = ConfigOptions::kGraphicsQualityUnset;

namespace
{
constexpr uint64_t kMinimumRamMb = 3800;
constexpr uint32_t kMinimumProcessors = 2;
constexpr uint64_t kMinimumRamAndVideoMb = 5600;
constexpr uint64_t kMediumRamMb = 9000;
constexpr uint64_t kMediumVideoMb = 2100;
// An exclusive bound, unlike the other thresholds: 4 processors still give low, 5 can give medium.
constexpr uint32_t kMediumProcessorsAbove = 4;
constexpr uint64_t kHighVideoMb = 4100;
constexpr uint32_t kHighProcessors = 8;

// Every bit but 12 and 13: the two blend features the lower presets switch off.
constexpr int32_t kReducedBlendMask = -12289;
constexpr int32_t kAllBlendMask = -1;

// The rows of kPresets fill these fields by position, so swapping two int32_t fields here would
// still compile but send values to the wrong options.
struct PresetValues
{
    bool mDrawBlur;
    bool mLightAndShadowEffect;
    bool mDrawColorGrading;
    bool mUseLowResAssets;
    bool mDrawBloom;
    int32_t mDrawBlendEnabledMask;
    float mVfxManagerCapMultiplier;
    int32_t mAudioMaxAudibleVoices;
    int32_t mAudioMaxVirtualVoices;
    int32_t mUseOcclusionUnderUnitCount;
    int32_t mMax3DShadows;
    int32_t mPermanentVfxCap;
    int32_t mSecondaryEffectsFrameCap;
    int32_t mAnimationAllowedLODError;
};

// Indexed by GraphicsQualityLevel, so the rows must stay in the order low, medium, high.
constexpr PresetValues kPresets[] = {
    {false, false, true, true, false, kReducedBlendMask, 1.0f, 30, 56, 5, 5, 30, 5, 10},
    {true, true, true, false, true, kReducedBlendMask, 2.0f, 30, 56, 20, 20, 100, 20, 5},
    {true, true, true, false, true, kAllBlendMask, 4.0f, 30, 56, 50, 50, 150, 100, 0},
};

constexpr uint64_t kMiB = 1024 * 1024;

// Asked once; asked again only while the system gives no answer.
uint64_t GetCachedTotalMemory()
{
    // Zero doubles as "no answer yet". Threads that both read zero both ask the system, and the
    // last store stands.
    static std::atomic<uint64_t> sTotalMemory{0};
    uint64_t total = sTotalMemory.load();
    if (total == 0)
    {
        total = GetTotalPhysicalMemory();
        sTotalMemory.store(total);
    }
    return total;
}

// `level` indexes the name table and kPresets unchecked, so it must be one of the three real
// levels, never the unset value. Every option in the row is overwritten, including one changed
// individually beforehand.
void SetPreset(ConfigOptions::GraphicsQualityLevel level)
{
    using namespace ConfigOptions;
    GraphicsQualityPreset = kGraphicsQualityPresetNames[level];
    sGraphicsQualityLevel = level;
    VEL_LOG(kLogInfo, "Set GraphicsQualityPreset: %s", GraphicsQualityPreset.c_str());
    const PresetValues& values = kPresets[level];
    DrawBlur = values.mDrawBlur;
    LightAndShadowEffect = values.mLightAndShadowEffect;
    DrawColorGrading = values.mDrawColorGrading;
    UseLowResAssets = values.mUseLowResAssets;
    DrawBloom = values.mDrawBloom;
    DrawBlendEnabledMask = values.mDrawBlendEnabledMask;
    VfxManagerCapMultiplier = values.mVfxManagerCapMultiplier;
    AudioMaxAudibleVoices = values.mAudioMaxAudibleVoices;
    AudioMaxVirtualVoices = values.mAudioMaxVirtualVoices;
    UseOcclusionUnderUnitCount = values.mUseOcclusionUnderUnitCount;
    Max3DShadows = values.mMax3DShadows;
    PermanentVfxCap = values.mPermanentVfxCap;
    SecondaryEffectsFrameCap = values.mSecondaryEffectsFrameCap;
    AnimationAllowedLODError = values.mAnimationAllowedLODError;
}
}  // namespace

bool ConfigOptions::MeetsMinimumSpec(uint64_t ramMb, uint64_t videoMb, uint32_t processorCount)
{
    // RAM can make up for little video memory, but not the reverse: 4000 MB with 1500 MB of video
    // fails at 5500, while 3000 MB of RAM fails whatever the video memory.
    return ramMb >= kMinimumRamMb && processorCount >= kMinimumProcessors && ramMb + videoMb >= kMinimumRamAndVideoMb;
}

ConfigOptions::GraphicsQualityLevel ConfigOptions::ChooseGraphicsQuality(uint64_t ramMb, uint64_t videoMb,
                                                                         uint32_t processorCount)
{
    // One weak part is enough for low: 8192 MB of RAM is under 9000, so it gives low even with
    // strong graphics.
    if (ramMb < kMediumRamMb || videoMb < kMediumVideoMb || processorCount <= kMediumProcessorsAbove)
        return kGraphicsQualityLow;
    // RAM is not tested again here. With 16000 MB of RAM, 8000 MB of video and 6 processors the
    // result is medium, because 6 is below 8.
    if (videoMb < kHighVideoMb || processorCount < kHighProcessors)
        return kGraphicsQualityMedium;
    return kGraphicsQualityHigh;
}

bool ConfigOptions::DetectSystemMinSpec()
{
    VEL_LOG(kLogInfo, "DetectSystemMinSpec");
    const uint64_t ramMb = GetCachedTotalMemory() / kMiB;
    VEL_LOG(kLogInfo, "Total RAM Megabytes: %llu", static_cast<unsigned long long>(ramMb));
    const uint64_t videoMb = ForgeRenderer::GetDedicatedVideoMemory() / kMiB;
    // Shared memory is only logged; the verdict counts dedicated video memory alone.
    const uint64_t sharedMb = ForgeRenderer::GetSharedSystemMemory() / kMiB;
    VEL_LOG(kLogInfo, "Total Display Memory Megabytes: %llu", static_cast<unsigned long long>(videoMb + sharedMb));
    VEL_LOG(kLogInfo, "VRAM Megabytes: %llu", static_cast<unsigned long long>(videoMb));
    VEL_LOG(kLogInfo, "Shared Memory Megabytes: %llu", static_cast<unsigned long long>(sharedMb));
    const uint32_t processors = GetProcessorCount();
    VEL_LOG(kLogInfo, "Total processor cores: %d", static_cast<int>(processors));
    return MeetsMinimumSpec(ramMb, videoMb, processors);
}

void ConfigOptions::AutoDetectDetailPreset()
{
    VEL_LOG(kLogInfo, "AutoDetectDetailPreset");
    const uint64_t ramMb = GetCachedTotalMemory() / kMiB;
    const uint64_t videoMb = ForgeRenderer::GetDedicatedVideoMemory() / kMiB;
    SetPreset(ChooseGraphicsQuality(ramMb, videoMb, GetProcessorCount()));
}

void ConfigOptions::SetGraphicsQualityPresetLow()
{
    SetPreset(kGraphicsQualityLow);
}

void ConfigOptions::SetGraphicsQualityPresetMedium()
{
    SetPreset(kGraphicsQualityMedium);
}

void ConfigOptions::SetGraphicsQualityPresetHigh()
{
    SetPreset(kGraphicsQualityHigh);
}

}  // namespace vel
