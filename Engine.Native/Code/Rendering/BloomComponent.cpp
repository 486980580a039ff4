/*
 * Holds the bloom's values, moves them along timed transitions and records the passes that draw
 * them. StartTransition fixes the start and target values, Update writes the blend of the two into
 * mCurrent, and Draw, IsActive and CanDrawInPlace read only mCurrent. Draw runs an extracting
 * horizontal blur, a vertical blur and a combine, each over the whole picture or over marked
 * tiles. DrawTiles decides between the two for the blurs and CanTileCombine for the combine. The
 * flag mTo.mIsDefault doubles as the sign that no transition runs.
 */
#include "Code/Rendering/BloomComponent.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/DataStructures/BloomData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <cmath>
#include <numbers>

namespace vel
{

namespace
{

// The taps either side of the centre and the texel distance of the first; the offsets fall
// between texel centres so that each tap's filtered read covers two texels.
constexpr uint32_t kBloomSideTaps = 7;
// The side taps fill 0 to 6 and 8 to 14 around this index, which makes the 15 entries of
// kSampleCount.
constexpr uint32_t kBloomCentreTap = 7;
// With the spacing of 2 the taps lie 1.5, 3.5 and so on to 13.5 texels from the centre, so a blur
// reaches 14 texels to each side.
constexpr float kBloomFirstTapDistance = 1.5f;
constexpr float kBloomTapSpacing = 2.0f;

// exp(-x^2 / (2 sigma^2)) / sqrt(2 pi sigma), in double.
float BloomGaussian(double x, double sigma)
{
    // The divisor is the same for every tap of a pass, so it cancels when ComputeSamples divides
    // by the total. Sigma must be above 0, which ComputeSamples checks before it calls.
    return static_cast<float>(std::exp(-(x * x) / (2.0 * sigma * sigma)) / std::sqrt(2.0 * std::numbers::pi * sigma));
}

// The cubic Hermite curve with zero end tangents over [0, 1].
float BloomEase(float t)
{
    // A clock that stands before the transition's start gives a negative t; the values then stay
    // at the start instead of running backwards.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    // Slow at both ends: t = 0.25 gives 0.1875 - 0.03125 = 0.15625, and t = 0.5 gives exactly 0.5.
    return 3.0f * t * t - 2.0f * t * t * t;
}

float BloomLerp(float from, float to, float s)
{
    return from + (to - from) * s;
}

}  // namespace

// mIsDefault becomes 0 even when the record's values are the neutral ones, so a transition towards
// such a record still runs.
BloomSettings::BloomSettings(const BloomData& data)
    : mName(data.mName),
      mBloomThreshold(data.BloomThreshold),
      mBlurAmount(data.BlurAmount),
      mBloomIntensity(data.BloomIntensity),
      mBaseIntensity(data.BaseIntensity),
      mBloomSaturation(data.BloomSaturation),
      mBaseSaturation(data.BaseSaturation),
      mIsDefault(0)
{
}

// The fallback record keeps mIsDefault at 1. Given to StartTransition with a duration, it starts
// no movement and the current values stay.
BloomSettings BloomSettings::Get(const char* name)
{
    if (const BloomData* data = GameDataManager::GetBloomData(name))
        return BloomSettings(*data);
    // A null name is printed as empty text, because %s needs a valid string.
    VEL_LOG(kLogError, "Bloomsetting %s does not exist", name ? name : "");
    return BloomSettings();
}

// Compares values only: the name and mIsDefault play no part, so a game data record with neutral
// numbers also switches the bloom off.
bool BloomSettings::IsNeutral() const
{
    const BloomSettings neutral;
    // Exact comparison works after a transition because Update ends by copying the target, not by
    // leaving the last interpolated values.
    return mBloomThreshold == neutral.mBloomThreshold && mBlurAmount == neutral.mBlurAmount &&
           mBloomIntensity == neutral.mBloomIntensity && mBaseIntensity == neutral.mBaseIntensity &&
           mBloomSaturation == neutral.mBloomSaturation && mBaseSaturation == neutral.mBaseSaturation;
}

// The manager is borrowed, not owned, and must outlive the component. With null, Draw records
// nothing and CanDrawInPlace returns false.
BloomComponent::BloomComponent(RenderTargetManager* renderTargets) : mRenderTargets(renderTargets) {}

// ComputeSamples sets the size again on each call; sizing the lists here spares the first Draw the
// allocations.
void BloomComponent::Init()
{
    mHorizontalWeights.resize(kSampleCount);
    mHorizontalOffsets.resize(kSampleCount);
    mVerticalWeights.resize(kSampleCount);
    mVerticalOffsets.resize(kSampleCount);
}

bool BloomComponent::IsActive() const
{
    // Reads the values reached, not the target: a transition away from neutral counts as active
    // only once an Update has moved a value.
    return ConfigOptions::DrawBloom && !mCurrent.IsNeutral();
}

void BloomComponent::SetSettings(const BloomSettings& settings)
{
    // While a transition runs, the next Update writes over these values, since it blends mFrom and
    // mTo and does not read mCurrent.
    mCurrent = settings;
}

void BloomComponent::StartTransition(const BloomSettings& settings, float duration, bool useWorldTime)
{
    // A transition with a negative duration could never finish: it applies at once like one of 0.
    if (!(duration > 0.0f))
    {
        mCurrent = settings;
        return;
    }
    // Starting from the values reached lets a transition that replaces a running one continue
    // without a jump.
    mFrom = mCurrent;
    mTo = settings;
    mTransitionDuration = duration;
    // The clock must be chosen before the start is taken: Now reads mUseWorldTime, and a start
    // from the other clock would make the progress meaningless.
    mUseWorldTime = useWorldTime;
    mTransitionStart = Now();
}

BloomSettings BloomComponent::GetTargetSettings() const
{
    // Once a transition has ended the flag is 1 again and the target has been copied to mCurrent,
    // so both branches agree at that moment.
    return mTo.mIsDefault ? mCurrent : mTo;
}

void BloomComponent::Update(float dt)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "FullscreenBloomUpdate", __FILE__, __LINE__);
    if (!ConfigOptions::DrawBloom || mTo.mIsDefault)
        return;
    // The duration is above 0 here, because StartTransition sets mTo only after that check.
    // Progress comes from the clock, so after DrawBloom was off for a while the values jump to
    // where the clock stands.
    const float t = (Now() - mTransitionStart) / mTransitionDuration;
    if (t >= 1.0f)
    {
        // Copy first, then set the flag: the other order would carry the flag into mCurrent and
        // mark game data as the default record.
        mCurrent = mTo;
        mTo.mIsDefault = 1;
        return;
    }
    // A 2 second transition begun at 10.0 has t = 0.25 and s = 0.15625 at 10.5; a threshold going
    // from 0 to 0.8 then stands at 0.125. The name in mCurrent stays the old one until the end.
    const float s = BloomEase(t);
    mCurrent.mBloomThreshold = BloomLerp(mFrom.mBloomThreshold, mTo.mBloomThreshold, s);
    mCurrent.mBlurAmount = BloomLerp(mFrom.mBlurAmount, mTo.mBlurAmount, s);
    mCurrent.mBloomIntensity = BloomLerp(mFrom.mBloomIntensity, mTo.mBloomIntensity, s);
    mCurrent.mBaseIntensity = BloomLerp(mFrom.mBaseIntensity, mTo.mBaseIntensity, s);
    mCurrent.mBloomSaturation = BloomLerp(mFrom.mBloomSaturation, mTo.mBloomSaturation, s);
    mCurrent.mBaseSaturation = BloomLerp(mFrom.mBaseSaturation, mTo.mBaseSaturation, s);
}

void BloomComponent::Reset()
{
    mCurrent = BloomSettings::Get("Off");
    mFrom.mIsDefault = 1;
    // This flag is what stops a running transition; the values left in mTo are not read while it
    // is set.
    mTo.mIsDefault = 1;
}

// Fills both lists in matching order, index for index, as the shader parameters SampleWeights and
// SampleOffsets. One of dx and dy is 0 in each of Draw's calls, which makes the pass horizontal or
// vertical.
void BloomComponent::ComputeSamples(float dx, float dy, std::vector<float>& weights,
                                    std::vector<Vector2>& offsets) const
{
    weights.assign(kSampleCount, 0.0f);
    offsets.assign(kSampleCount, Vector2(0.0f, 0.0f));
    const double sigma = mCurrent.mBlurAmount;
    for (uint32_t i = 0; i < kBloomSideTaps; ++i)
    {
        const float distance = kBloomTapSpacing * static_cast<float>(i) + kBloomFirstTapDistance;
        // Pairs are mirrored about the centre: i = 0 fills indices 6 and 8 at 1.5 texels, i = 6
        // fills 0 and 14 at 13.5 texels.
        offsets[kBloomCentreTap - 1 - i] = Vector2(dx * distance, dy * distance);
        offsets[kBloomCentreTap + 1 + i] = Vector2(-dx * distance, -dy * distance);
    }
    // The curve has no width at 0 and no value below it: such an amount keeps the picture as it is.
    if (!(sigma > 0.0))
    {
        // The weights already sum to 1 here, so the early return skips the division; going on with
        // sigma 0 would divide by zero.
        weights[kBloomCentreTap] = 1.0f;
        return;
    }
    weights[kBloomCentreTap] = BloomGaussian(0.0, sigma);
    float total = weights[kBloomCentreTap];
    for (uint32_t i = 0; i < kBloomSideTaps; ++i)
    {
        // The curve is read at the tap's number, 1 to 7, not at its texel distance, so BlurAmount
        // is a width counted in taps.
        const float weight = BloomGaussian(static_cast<double>(i + 1), sigma);
        weights[kBloomCentreTap - 1 - i] = weight;
        weights[kBloomCentreTap + 1 + i] = weight;
        // The weight counts twice because it was stored on both sides.
        total += 2.0f * weight;
    }
    // Dividing by the total makes the weights sum to 1, so the blur spreads light without
    // brightening or darkening the picture, whatever the BlurAmount.
    for (float& weight : weights)
        weight /= total;
}

// Does not ask IsActive: the passes are recorded for neutral values too, so the caller decides
// whether to draw. The render target bound on return is not the one bound before.
void BloomComponent::Draw(ForgeTexture* source, RenderTarget2D* output, const Rectangle& scissor)
{
    static const HashGuid kThreshold("BloomThreshold");
    static const HashGuid kWeights("SampleWeights");
    static const HashGuid kOffsets("SampleOffsets");
    static const HashGuid kBloomIntensity("BloomIntensity");
    static const HashGuid kBaseIntensity("BaseIntensity");
    static const HashGuid kBloomSaturation("BloomSaturation");
    static const HashGuid kBaseSaturation("BaseSaturation");
    static const HashGuid kBase("Base");
    static const HashGuid kTiles("BloomTiles");

    if (!mRenderTargets)
        return;
    RenderTarget2D* first = nullptr;
    RenderTarget2D* second = nullptr;
    mRenderTargets->AcquireRenderTarget(first, RenderTargetType::BLOOM_TARGET1);
    mRenderTargets->AcquireRenderTarget(second, RenderTargetType::BLOOM_TARGET2);
    // The manager has reported a missing target; without both there is nothing to blur into. A
    // picture bloomed in place is read from BLOOM_TARGET3 while the combine writes over it.
    RenderTarget2D* spare = mRenderTargets->GetRenderTarget(RenderTargetType::BLOOM_TARGET3);
    const bool inPlace = source == output;
    // BLOOM_TARGET3 matters only in place, where it holds a copy of the base; it must match the
    // first target's size.
    if (first && second && first->mWidth > 0 && first->mHeight > 0 &&
        (!inPlace || (spare && spare->mWidth == first->mWidth && spare->mHeight == first->mHeight)))
    {
        const auto firstWidth = static_cast<int32_t>(first->mWidth);
        const auto firstHeight = static_cast<int32_t>(first->mHeight);
        const Rectangle& full = Resolution::sFullViewport;

        // DrawTiles binds the mask and the tile grid as render targets, so it has to finish before
        // the blur's own target is bound.
        const bool tiled = DrawTiles(source, *first);
        RenderTarget2D* tiles = tiled ? mRenderTargets->GetRenderTarget(RenderTargetType::BLOOM_TILES) : nullptr;
        // Where the bloom is black, the combine at full base intensity and saturation writes the
        // base itself: the picture as it is, with the combine on the marked tiles only. The
        // vertical blur's untouched tiles are then never read, so its target needs no clearing.
        const bool tiledCombine = tiled && CanTileCombine(second->mWidth, second->mHeight, scissor);
        // In place, a combine of the whole picture reads a copy of the whole.
        if (inPlace && !tiledCombine)
        {
            const RenderParams none;
            DrawManager::SetRenderTarget(spare, nullptr, nullptr);
            DrawManager::DrawFullscreenTexture(source, static_cast<int32_t>(spare->mWidth),
                                               static_cast<int32_t>(spare->mHeight),
                                               static_cast<uint32_t>(ShaderEffectType::Blit2D), &none);
            // From here on the extract and the combine read the copy, which leaves the original
            // free to be written as the output.
            source = spare;
        }
        // A blur of nothing: black, and opaque as the extract's pass writes it.
        const Color nothing(0, 0, 0, 255);

        RenderParams horizontal;
        horizontal.SetFloat(kThreshold, mCurrent.mBloomThreshold);
        // Offsets are in texture coordinates: on a target 1280 wide the step is 1/1280 and the
        // nearest taps lie 1.5/1280 away.
        ComputeSamples(1.0f / static_cast<float>(firstWidth), 0.0f, mHorizontalWeights, mHorizontalOffsets);
        horizontal.SetFloatArray(kWeights, mHorizontalWeights);
        horizontal.SetFloat2Array(kOffsets, mHorizontalOffsets);
        DrawManager::SetRenderTarget(first, nullptr, nullptr);
        if (tiled)
        {
            // The blocks of tiles at and beside the marked ones go black first: the vertical blur
            // then reads only pixels written this frame.
            RenderParams fill;
            fill.SetTexture(kTiles, tiles);
            // A fill block is 32 * 2 = 64 pixels on a side. The fill must precede the blur, which
            // draws its tiles over the black.
            DrawManager::DrawFullscreenTiles(tiles, firstWidth, firstHeight, static_cast<int32_t>(kTileSize * kFillTiles),
                                             static_cast<uint32_t>(ShaderEffectType::BloomTileFill), &fill);
            horizontal.SetTexture(kTiles, tiles);
            DrawManager::DrawFullscreenTiles(
                source, firstWidth, firstHeight, static_cast<int32_t>(kTileSize),
                static_cast<uint32_t>(ShaderEffectType::GaussianBlurWithBloomExtractTiles), &horizontal);
        }
        else
        {
            DrawManager::DrawFullscreenTexture(source, firstWidth, firstHeight,
                                               static_cast<uint32_t>(ShaderEffectType::GaussianBlurWithBloomExtract),
                                               &horizontal);
        }

        RenderParams vertical;
        // The step comes from the first target's height because that is the texture this pass
        // reads.
        ComputeSamples(0.0f, 1.0f / static_cast<float>(firstHeight), mVerticalWeights, mVerticalOffsets);
        vertical.SetFloatArray(kWeights, mVerticalWeights);
        vertical.SetFloat2Array(kOffsets, mVerticalOffsets);
        DrawManager::SetRenderTarget(second, nullptr, nullptr);
        if (tiled)
        {
            vertical.SetTexture(kTiles, tiles);
            // A combine over the whole picture reads all of the second target, while the blur
            // writes marked tiles only; without the clear, old contents would show between them.
            if (!tiledCombine)
                DrawManager::Clear(nothing, true, false, false);
            DrawManager::DrawFullscreenTiles(first, static_cast<int32_t>(second->mWidth),
                                             static_cast<int32_t>(second->mHeight), static_cast<int32_t>(kTileSize),
                                             static_cast<uint32_t>(ShaderEffectType::GaussianBlurTiles), &vertical);
        }
        else
        {
            DrawManager::DrawFullscreenTexture(first, static_cast<int32_t>(second->mWidth),
                                               static_cast<int32_t>(second->mHeight),
                                               static_cast<uint32_t>(ShaderEffectType::GaussianBlur), &vertical);
        }

        RenderParams combine;
        combine.SetFloat(kBloomIntensity, mCurrent.mBloomIntensity);
        combine.SetFloat(kBaseIntensity, mCurrent.mBaseIntensity);
        combine.SetFloat(kBloomSaturation, mCurrent.mBloomSaturation);
        combine.SetFloat(kBaseSaturation, mCurrent.mBaseSaturation);
        combine.SetTexture(kBase, source);
        // This copy must be recorded before the combine, which destroys the base in the tiles it
        // writes.
        if (inPlace && tiledCombine)
        {
            // The marked tiles' base, read while the combine writes over it in the picture.
            RenderParams copy;
            copy.SetTexture(kTiles, tiles);
            DrawManager::SetRenderTarget(spare, nullptr, nullptr);
            DrawManager::DrawFullscreenTiles(source, full.width, full.height, static_cast<int32_t>(kTileSize),
                                             static_cast<uint32_t>(ShaderEffectType::Blit2DTiles), &copy);
            // Replaces the base set above; the combine would otherwise read the picture it is
            // writing.
            combine.SetTexture(kBase, spare);
        }
        DrawManager::SetRenderTarget(output, nullptr, nullptr);
        if (tiledCombine)
        {
            const RenderParams none;
            // The tiled combine leaves unmarked tiles alone, so a separate output needs the plain
            // picture first. In place it is already there.
            if (!inPlace)
                DrawManager::DrawFullscreenTextureScissored(source, full.width, full.height, scissor,
                                                            static_cast<uint32_t>(ShaderEffectType::Blit2D), &none);
            combine.SetTexture(kTiles, tiles);
            DrawManager::DrawFullscreenTiles(second, full.width, full.height, static_cast<int32_t>(kTileSize),
                                             static_cast<uint32_t>(ShaderEffectType::BloomCombineTiles), &combine,
                                             &scissor);
        }
        else
        {
            DrawManager::DrawFullscreenTextureScissored(second, full.width, full.height, scissor,
                                                        static_cast<uint32_t>(ShaderEffectType::BloomCombine),
                                                        &combine);
        }
    }
    // Outside the condition on purpose: both targets were acquired above, so both are released
    // even when nothing could be drawn.
    mRenderTargets->ReleaseRenderTarget(RenderTargetType::BLOOM_TARGET1);
    mRenderTargets->ReleaseRenderTarget(RenderTargetType::BLOOM_TARGET2);
}

bool BloomComponent::CanTileCombine(uint32_t width, uint32_t height, const Rectangle& scissor) const
{
    const Rectangle& full = Resolution::sFullViewport;
    // The sums are taken in 64 bits so that a scissor with a very large width or height cannot
    // overflow. The scissor may exceed the viewport but not cut into it.
    const bool whole = scissor.x <= 0 && scissor.y <= 0 && static_cast<int64_t>(scissor.x) + scissor.width >= full.width &&
                       static_cast<int64_t>(scissor.y) + scissor.height >= full.height;
    // The equality tests are exact: a base intensity of 0.99 darkens the unmarked tiles too, so
    // the combine must then cover the whole picture.
    return ConfigOptions::DrawBloomTiles && mCurrent.mBaseIntensity == 1.0f && mCurrent.mBaseSaturation == 1.0f &&
           whole && full.x == 0 && full.y == 0 && static_cast<uint32_t>(full.width) == width &&
           static_cast<uint32_t>(full.height) == height;
}

bool BloomComponent::TilesServe(const RenderTarget2D* mask, const RenderTarget2D* tiles, uint32_t width,
                                uint32_t height)
{
    // A 1920 x 1080 picture needs a 240 x 135 mask and 60 x 34 tiles; its 4 * 2040 + 510 = 8670
    // commands fit. At 3840 x 2160 the tiles alone take 32640, above the limit of 12288, so it
    // blurs whole.
    return mask != nullptr && tiles != nullptr && mask->mWidth == GetMaskSize(width) &&
           mask->mHeight == GetMaskSize(height) && tiles->mWidth == GetTileCount(width) &&
           tiles->mHeight == GetTileCount(height) && FitsTileGrid(width, height);
}

// Only looks targets up and acquires none, so it can be asked before the picture is drawn. Draw
// itself accepts more: in place without tiles it falls back to a full copy.
bool BloomComponent::CanDrawInPlace(const RenderTarget2D* target, const Rectangle& scissor) const
{
    if (!IsActive() || !target || !mRenderTargets)
        return false;
    for (RenderTargetType type : {RenderTargetType::BLOOM_TARGET1, RenderTargetType::BLOOM_TARGET2,
                                  RenderTargetType::BLOOM_TARGET3})
    {
        const RenderTarget2D* bloom = mRenderTargets->GetRenderTarget(type);
        if (!bloom || bloom->mWidth != target->mWidth || bloom->mHeight != target->mHeight)
            return false;
    }
    const RenderTarget2D* mask = mRenderTargets->GetRenderTarget(RenderTargetType::BLOOM_MASK);
    const RenderTarget2D* tiles = mRenderTargets->GetRenderTarget(RenderTargetType::BLOOM_TILES);
    return TilesServe(mask, tiles, target->mWidth, target->mHeight) &&
           CanTileCombine(target->mWidth, target->mHeight, scissor);
}

bool BloomComponent::DrawTiles(ForgeTexture* source, const RenderTarget2D& first)
{
    static const HashGuid kThreshold("BloomThreshold");
    if (!ConfigOptions::DrawBloomTiles || !source)
        return false;
    RenderTarget2D* mask = mRenderTargets->GetRenderTarget(RenderTargetType::BLOOM_MASK);
    RenderTarget2D* tiles = mRenderTargets->GetRenderTarget(RenderTargetType::BLOOM_TILES);
    // The tiles stand for the blurs' pixels one to one: the picture must be the blur target's size.
    if (source->mWidth != first.mWidth || source->mHeight != first.mHeight ||
        !TilesServe(mask, tiles, first.mWidth, first.mHeight))
        return false;
    // Acquired only after the checks have passed, so the early returns have nothing to release.
    mRenderTargets->AcquireRenderTarget(RenderTargetType::BLOOM_MASK);
    mRenderTargets->AcquireRenderTarget(RenderTargetType::BLOOM_TILES);
    RenderParams marking;
    // Must be the threshold the horizontal pass extracts with; a higher one here would leave
    // bright blocks unmarked and their bloom undrawn.
    marking.SetFloat(kThreshold, mCurrent.mBloomThreshold);
    DrawManager::SetRenderTarget(mask, nullptr, nullptr);
    DrawManager::DrawFullscreenTexture(source, static_cast<int32_t>(mask->mWidth), static_cast<int32_t>(mask->mHeight),
                                       static_cast<uint32_t>(ShaderEffectType::BloomMask), &marking);
    const RenderParams none;
    DrawManager::SetRenderTarget(tiles, nullptr, nullptr);
    // The second pass reduces the mask to one texel for each tile, so it depends on the mask drawn
    // just before.
    DrawManager::DrawFullscreenTexture(mask, static_cast<int32_t>(tiles->mWidth), static_cast<int32_t>(tiles->mHeight),
                                       static_cast<uint32_t>(ShaderEffectType::BloomTiles), &none);
    mRenderTargets->ReleaseRenderTarget(RenderTargetType::BLOOM_MASK);
    mRenderTargets->ReleaseRenderTarget(RenderTargetType::BLOOM_TILES);
    return true;
}

float BloomComponent::GetTransitionProgress() const
{
    // The second test also guards the division below.
    if (mTo.mIsDefault || !(mTransitionDuration > 0.0f))
        return 1.0f;
    // Linear in time, not eased: at 0.25 the values have covered only 0.15625 of their way. The
    // clamp matters when the clock has passed the end but Update has not yet run.
    const float t = (Now() - mTransitionStart) / mTransitionDuration;
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

float BloomComponent::Now() const
{
    // The clocks are unrelated, so a time from one must not be compared with a time from the
    // other; mUseWorldTime changes only together with mTransitionStart.
    return mUseWorldTime ? World::CurrentTime() : static_cast<float>(ScreenManager::GetRunningTime());
}

}  // namespace vel
