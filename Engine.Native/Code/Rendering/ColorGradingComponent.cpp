/*
 * Fades between 3D colour tables and draws a picture through the one or two in play. SetLut and
 * ClearLut move the current table into the previous slot and start a fade; Update turns the chosen
 * clock into mProgress from 0 to 1; IsActive and Draw then read the two pointers and the progress.
 * The pointers decide the case: current alone fades in, previous alone fades out, both together
 * blend. A fade moves only while Update keeps being called, since Draw does not look at the clock.
 */
#include "Code/Rendering/ColorGradingComponent.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderMeshType.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/World/World.h"

#include <algorithm>

namespace vel
{

TextureHandle ColorGradingComponent::sNeutralLut;

namespace
{

constexpr uint8_t kGradingBlendState = 5;
constexpr uint8_t kGradingDepthState = 1;
constexpr const char* kNeutralLutName = "EffectHelpers/RGBTable32x1";

// One number is passed on as the size, the slice count, which fits a table whose three sides are
// equal.
float LutSize(const Texture3D* lut)
{
    return static_cast<float>(lut->mDepth);
}

}  // namespace

void ColorGradingComponent::Reset()
{
    mPreviousLut = nullptr;
    mCurrentLut = nullptr;
    mTransitionStart = 0.0f;
    mTransitionDuration = 0.0f;
    mProgress = 0.0f;
    mLutName.clear();
}

void ColorGradingComponent::SetLut(const char* name, float duration, bool useWorldTime)
{
    if (!ConfigOptions::DrawColorGrading)
        return;
    const char* lutName = name ? name : "";
    // Must come before the lookup overwrites the current table. If the lookup gives null, previous
    // set and current null is just the state that Draw shows as a fade-out.
    mPreviousLut = mCurrentLut;
    mCurrentLut = FindLut(lutName);
    VEL_CHECK(mCurrentLut != nullptr, "pCurrentLut != nullptr", nullptr, "Missing ColorGrading texture: %s", lutName);
    StartFade(duration, useWorldTime);
    mLutName = lutName;
}

void ColorGradingComponent::ClearLut(float duration, bool useWorldTime)
{
    mPreviousLut = mCurrentLut;
    mCurrentLut = nullptr;
    StartFade(duration, useWorldTime);
    mLutName.clear();
}

void ColorGradingComponent::ReloadLut()
{
    mCurrentLut = FindLut(mLutName.c_str());
}

void ColorGradingComponent::Update()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "ColorGradingUpdate", __FILE__, __LINE__);
    // Written as a negated test so that 0, negative and NaN durations all finish at once and never
    // reach the division. With a start of 10 and a duration of 2, a clock at 10.5 gives 0.25.
    if (!(mTransitionDuration > 0.0f))
        mProgress = 1.0f;
    else
        mProgress = std::clamp((Now() - mTransitionStart) / mTransitionDuration, 0.0f, 1.0f);
}

bool ColorGradingComponent::IsActive() const
{
    return ConfigOptions::DrawColorGrading && !ConfigOptions::ColorGradingScreenshot &&
           (mCurrentLut != nullptr || (mPreviousLut != nullptr && mProgress < 1.0f));
}

void ColorGradingComponent::Draw(ForgeTexture* source, int32_t width, int32_t height, RenderTarget2D* output)
{
    static const HashGuid kLut("ColorGradingLUT");
    static const HashGuid kLutSize("LUTSize");
    static const HashGuid kPreviousLut("PrevColorGradingLUT");
    static const HashGuid kPreviousLutSize("PrevLUTSize");
    static const HashGuid kLerp("Lerp");
    static const Matrix4 kScreen = Matrix4::Identity();

    RenderParams params;
    ShaderEffectType effect = ShaderEffectType::ColorGrading;
    if (mPreviousLut && !mCurrentLut)
    {
        params.SetTexture3D(kLut, mPreviousLut);
        params.SetFloat(kLutSize, LutSize(mPreviousLut));
        // The weight falls as the progress rises: at progress 0.25 the old table still counts
        // 0.75.
        params.SetFloat(kLerp, 1.0f - mProgress);
    }
    else if (mPreviousLut)
    {
        // The previous table is kept after the fade has ended, so this branch then goes on drawing
        // with Lerp at 1.
        params.SetTexture3D(kPreviousLut, mPreviousLut);
        params.SetTexture3D(kLut, mCurrentLut);
        params.SetFloat(kPreviousLutSize, LutSize(mPreviousLut));
        params.SetFloat(kLutSize, LutSize(mCurrentLut));
        params.SetFloat(kLerp, mProgress);
        effect = ShaderEffectType::ColorGradingLerp;
    }
    else
    {
        VEL_CHECK(mCurrentLut != nullptr, "pCurrentLut", nullptr);
        // Without any table there is nothing to grade with.
        if (!mCurrentLut)
            return;
        params.SetTexture3D(kLut, mCurrentLut);
        params.SetFloat(kLutSize, LutSize(mCurrentLut));
        params.SetFloat(kLerp, mProgress);
    }
    DrawManager::SetRenderTarget(output, nullptr, nullptr);
    DrawManager::Begin(static_cast<uint32_t>(effect), kGradingBlendState, kGradingDepthState, 0, &params, &kScreen);
    if (source)
        DrawManager::Draw2D(source, Rectangle(0, 0, width, height), Color(0xFFFFFFFFu), Rectangle(0, 0, -1, -1));
    DrawManager::End();
}

void ColorGradingComponent::LoadNeutralLut()
{
    if (GameAssetManager* assets = GameAssetManager::sInstance)
        sNeutralLut = assets->GetTexture(HashGuid(kNeutralLutName), "ColorGradingComponent");
}

void ColorGradingComponent::DrawNeutralLut()
{
    if (!ConfigOptions::ColorGradingScreenshot)
        return;
    // Cancels the horizontal resolution scale so that one texel covers one pixel: at a scale of
    // 1.5 the table is drawn at about 0.667. A scale of 0 would divide by zero and falls back to
    // 1.
    const float scale = Resolution::sScale.x != 0.0f ? 1.0f / Resolution::sScale.x : 1.0f;
    DrawManager::DrawTextureAt(sNeutralLut, Vector4{0.0f, 0.0f, 0.0f, 0.0f}, Color(0xFFFFFFFFu), scale, 0.0f,
                               Vector2(0.0f, 0.0f), 0, static_cast<uint8_t>(RenderMeshType::Vertical), 1.0f);
}

Texture3D* ColorGradingComponent::FindLut(const char* name)
{
    GameAssetManager* assets = GameAssetManager::sInstance;
    return assets ? assets->GetTexture3D(name) : nullptr;
}

float ColorGradingComponent::Now() const
{
    return mUseWorldTime ? World::CurrentTime() : static_cast<float>(ScreenManager::GetRunningTime());
}

void ColorGradingComponent::StartFade(float duration, bool useWorldTime)
{
    mTransitionDuration = duration;
    mUseWorldTime = useWorldTime;
    // Now() picks its clock by mUseWorldTime, so the flag has to be set first; otherwise the start
    // would be taken from the previous fade's clock.
    mTransitionStart = Now();
    mProgress = duration > 0.0f ? 0.0f : 1.0f;
}

}  // namespace vel
