/*
 * Draws a radial blur whose strength and sample distance can each move to a target over time.
 * SetStrength and SetDistance aim a transition, Update advances both and stores their values, and
 * Draw reads those two floats. Draw renders the source through the effect into BLOOM_TARGET1 and
 * then puts that onto the output. The bloom blurs into the same target, so its contents do not
 * last from one effect to the other.
 */
#include "Code/Rendering/BlurComponent.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderMeshType.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffectType.h"

namespace vel
{

namespace
{

constexpr uint8_t kBlurBlendState = 1;
constexpr uint8_t kBlurDepthState = 0;

}  // namespace

BlurComponent::BlurComponent(RenderTargetManager* renderTargets)
    : mEffect(static_cast<uint8_t>(ShaderEffectType::RadialBlur)), mRenderTargets(renderTargets)
{
}

// The reference is the float that Draw reads. With a duration above 0 it keeps its old value here
// and moves at the next Update.
void BlurComponent::Retarget(TransitionHelper& transition, float& value, float target, float duration)
{
    // A negative duration could never run out either.
    const float seconds = duration > 0.0f ? duration : 0.0f;
    if (transition.mStarted)
        transition.SetTarget(target, seconds);
    else
        transition.Start(0.0f, target, seconds, 0.0f);
    // Update never advances a transition without duration, so its target applies here.
    if (transition.mDuration == 0.0f)
        value = transition.GetValue();
}

void BlurComponent::SetStrength(float target, float duration)
{
    Retarget(mStrengthTransition, mStrength, target, duration);
}

void BlurComponent::SetDistance(float target, float duration)
{
    Retarget(mDistanceTransition, mDistance, target, duration);
}

void BlurComponent::Advance(TransitionHelper& transition, float& value, float dt)
{
    // Without a duration Retarget has already stored the value, and a negative remainder means the
    // transition is over. The value then keeps what was last written.
    if (transition.mDuration == 0.0f || transition.mRemaining < 0.0f)
        return;
    transition.Update(dt);
    value = transition.GetValue();
}

void BlurComponent::Update(float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "BlurComponentUpdate", __FILE__, __LINE__);
    Advance(mStrengthTransition, mStrength, dt);
    Advance(mDistanceTransition, mDistance, dt);
}

void BlurComponent::Reset()
{
    mDistance = 0.0f;
    mStrength = 0.0f;
    // Fresh helpers drop running transitions, which would otherwise write over the zeros at the
    // next Update.
    mStrengthTransition = TransitionHelper();
    mDistanceTransition = TransitionHelper();
}

void BlurComponent::Draw(TextureHandle source, RenderTarget2D* output, const Rectangle& scissor)
{
    static const HashGuid kSampleDistance("sampleDist");
    static const HashGuid kSampleStrength("sampleStrength");
    static const Matrix4 kScreen = Matrix4::Identity();

    // With either value at 0 nothing is recorded and the output is left as it was; the caller must
    // not count on a copy of the source.
    if (!ConfigOptions::DrawBlur || mStrength == 0.0f || mDistance == 0.0f || !mRenderTargets)
        return;
    RenderParams params;
    params.SetFloat(kSampleDistance, mDistance);
    params.SetFloat(kSampleStrength, mStrength);
    RenderTarget2D* scratch = nullptr;
    mRenderTargets->AcquireRenderTarget(scratch, RenderTargetType::BLOOM_TARGET1);
    // The manager has reported a missing target.
    if (scratch)
    {
        DrawManager::SetRenderTarget(scratch, nullptr, nullptr);
        DrawManager::Clear(Color(0xFF000000u), true, false, false);
        DrawManager::Begin(mEffect, kBlurBlendState, kBlurDepthState, 0, &params, &kScreen);
        // The quad takes the scratch target's size, so the source is stretched to fill it whatever
        // its own dimensions.
        const RectangleF whole(0.0f, 0.0f, static_cast<float>(scratch->mWidth), static_cast<float>(scratch->mHeight));
        DrawManager::DrawTexturedQuadNoParallax(source, whole, Color(0xFFFFFFFFu), 0.0f, Vector2(0.0f, 0.0f), 0,
                                                static_cast<uint8_t>(RenderMeshType::Vertical), 1.0f);
        DrawManager::End();
        DrawManager::SetRenderTarget(output, nullptr, nullptr);
        DrawManager::DrawRenderTarget(scratch, scissor, false);
    }
    // Runs without a scratch target too, to pair with the acquire above.
    mRenderTargets->ReleaseRenderTarget(RenderTargetType::BLOOM_TARGET1);
}

}  // namespace vel
