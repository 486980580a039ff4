#pragma once
// The full-screen bloom: the bright parts of the world picture extracted and blurred horizontally
// into BLOOM_TARGET1, blurred vertically into BLOOM_TARGET2 and laid over the picture. A dark
// picture has little or nothing above the threshold, and the two blurs of 15 taps a pixel are most
// of the bloom's cost on a software rasteriser: with the option DrawBloomTiles (on by default) a
// mask marks the 8 x 8 blocks above the threshold (BLOOM_MASK), the 32 x 32 tiles with a block
// within a blur's reach of one are marked (BLOOM_TILES, with the box of those blocks, and apart
// for the horizontal blur's shorter reach up and down), and the blurs draw those boxes only. What
// the second blur reads around them is drawn black first, what a blur of nothing writes, in blocks
// of 2 x 2 tiles, so the first blur's target is never cleared whole. The picture is the one the
// whole-screen blurs draw. At full base intensity and saturation the combine of a black bloom
// writes the base itself, so the combine too draws the boxes only, over a copy of the picture;
// drawn in place (the picture is the output), not even the copy is needed: the boxes' base goes
// to BLOOM_TARGET3 first. Its values are named settings records of the game data
// ("BloomSettings.sjson"), which scripts move to over a duration along a smooth curve, in world
// time or in the screen manager's running time. Main thread only; Draw records render commands.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"

#include <vector>

namespace vel
{

class BloomData;
class ForgeTexture;
class RenderTarget2D;
class RenderTargetManager;
struct Rectangle;

// One set of bloom values, copied freely. A default record holds the neutral values, which draw
// nothing.
struct BloomSettings
{
    BloomSettings() = default;
    explicit BloomSettings(const BloomData& data);

    // The record of that name in the game data; a name without one is logged ("Bloomsetting %s
    // does not exist") and gives the neutral record.
    static BloomSettings Get(const char* name);
    // True when the six values equal the neutral ones.
    bool IsNeutral() const;

    HashGuid mName;
    float mBloomThreshold = 0.0f;
    float mBlurAmount = 0.0f;
    float mBloomIntensity = 0.0f;
    float mBaseIntensity = 1.0f;
    float mBloomSaturation = 1.0f;
    float mBaseSaturation = 1.0f;
    // 1 for the neutral default rather than game data; as a transition's target, no transition runs.
    uint8_t mIsDefault = 1;
};

class BloomComponent
{
public:
    static constexpr uint32_t kSampleCount = 15;
    static constexpr uint32_t kMaskBlock = 8;
    static constexpr uint32_t kTileSize = 32;
    // The first blur's target is made ready in blocks of 2 x 2 tiles.
    static constexpr uint32_t kFillTiles = 2;
    // A tile's column and row travel in a colour's bytes.
    static constexpr uint32_t kMaxTilesAcross = 255;
    // Four grids of tiles a frame (the two blurs, the tiles' base and the combine) and the grid of
    // fill blocks leave the frame's other Draw2D commands a quarter of their capacity; a larger
    // picture blurs whole.
    static constexpr uint32_t kMaxTileCommands = 12288;

    // The mask's and the tiles' texels across an image of `pixels`, rounded up.
    static uint32_t GetMaskSize(uint32_t pixels) { return (pixels + kMaskBlock - 1) / kMaskBlock; }
    static uint32_t GetTileCount(uint32_t pixels) { return (pixels + kTileSize - 1) / kTileSize; }
    // The fill blocks across `tiles` tiles, rounded up.
    static uint32_t GetFillBlockCount(uint32_t tiles) { return (tiles + kFillTiles - 1) / kFillTiles; }
    // The Draw2D commands of a frame's tiles over an image of width x height.
    static uint64_t GetTileCommandCount(uint32_t width, uint32_t height)
    {
        const uint64_t across = GetTileCount(width);
        const uint64_t down = GetTileCount(height);
        return 4 * across * down + static_cast<uint64_t>(GetFillBlockCount(static_cast<uint32_t>(across))) *
                                       GetFillBlockCount(static_cast<uint32_t>(down));
    }
    // Whether an image of width x height is drawn in tiles at all.
    static bool FitsTileGrid(uint32_t width, uint32_t height)
    {
        return GetTileCount(width) <= kMaxTilesAcross && GetTileCount(height) <= kMaxTilesAcross &&
               GetTileCommandCount(width, height) <= kMaxTileCommands;
    }
    // The mask and the tile grid stand for a picture of width x height, whose grid fits a frame.
    static bool TilesServe(const RenderTarget2D* mask, const RenderTarget2D* tiles, uint32_t width, uint32_t height);

    explicit BloomComponent(RenderTargetManager* renderTargets);

    // Sizes the four sample lists.
    void Init();
    // The option DrawBloom is on and the current values are not the neutral ones.
    bool IsActive() const;
    // The developer commands that step through the bloom's intermediate buffers; this renderer
    // shows none of them, so they do nothing.
    void NextDebugBuffer() {}
    void PrevDebugBuffer() {}
    // The current values at once; a running transition goes on.
    void SetSettings(const BloomSettings& settings);
    // Moves from the values reached to `settings` over `duration` seconds (at once for 0 or less),
    // timed by the world's clock or the screen manager's.
    void StartTransition(const BloomSettings& settings, float duration, bool useWorldTime);
    // The running transition's target, else the current values.
    BloomSettings GetTargetSettings() const;
    // How far the running transition has come on its clock, in [0, 1]; 1 when none runs.
    float GetTransitionProgress() const;
    // Advances the running transition (the step is not read: the transition follows its clock).
    // Nothing moves while DrawBloom is off.
    void Update(float dt);
    // The current values become "Off" and no transition runs.
    void Reset();
    // Records the bloom of `source` into `output`, the combine clipped to `scissor`. `source` may be
    // `output` itself: the bloom is then drawn in place.
    void Draw(ForgeTexture* source, RenderTarget2D* output, const Rectangle& scissor);
    // Whether the bloom of a picture drawn into `target` can be drawn in place, with the tiles and
    // without a copy of the whole picture: it is active, the tiles serve, the base is kept at full
    // intensity and saturation, and `scissor` and the full viewport are the whole target.
    bool CanDrawInPlace(const RenderTarget2D* target, const Rectangle& scissor) const;

    // The sample weights and texture-coordinate offsets of one blur pass for the current
    // BlurAmount, with texel steps (dx, dy). A BlurAmount of 0 or less blurs nothing: the centre
    // weight is 1 and every other 0.
    void ComputeSamples(float dx, float dy, std::vector<float>& weights, std::vector<Vector2>& offsets) const;

    // The values in use.
    const BloomSettings& GetCurrentValues() const { return mCurrent; }

private:
    float Now() const;
    // Marks the tiles of `source` the blurs draw; false (nothing recorded) when the tiles cannot
    // serve: the option is off, a target is missing or the image has more tiles than a colour holds.
    bool DrawTiles(ForgeTexture* source, const RenderTarget2D& first);
    // The tiles serve a picture of that size, and the combine can keep to them.
    bool CanTileCombine(uint32_t width, uint32_t height, const Rectangle& scissor) const;

    bool mUseWorldTime = true;
    float mTransitionStart = 0.0f;
    float mTransitionDuration = 0.0f;
    RenderTargetManager* mRenderTargets = nullptr;
    BloomSettings mCurrent;
    BloomSettings mFrom;
    BloomSettings mTo;
    std::vector<float> mHorizontalWeights;
    std::vector<Vector2> mHorizontalOffsets;
    std::vector<float> mVerticalWeights;
    std::vector<Vector2> mVerticalOffsets;
};

}  // namespace vel
