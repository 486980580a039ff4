#pragma once
// DatalessAnimation: an animation made without a data record of its own, showing a texture named by
// its path (type mask 0x40021, pool type 4). Every dataless animation reads one shared record
// (SharedData, made on first use) that takes placement, scale, angle, group, flips, flash, shake and
// add colour from the owner and updates only while visible, so the shared Animation code reads
// ordinary record values. It never ends by itself: its owner or manager destroys it.
//
// Set-up is InitAtLocation or InitOnThing (not Init): neither adds components, takes an id or
// applies a record. The origin is the texture's centre. Like the constant kind it reuses its draw
// record while nothing marks it dirty, under a mesh-cache key of its entity's index and manager.
//
// With an owner, each submission adds the kilobytes of its on-screen rectangle (4 bytes a pixel) to
// an overlay counter of the owner's last group; submissions run on several threads, so the
// counters are atomic (GetOverlayKilobytes, ResetOverlayKilobytes).
//
// Copies copy the texture path; the rest is the Animation's.
#include "Code/Things/Animations/Animation.h"

#include <string>

namespace vel
{

class DatalessAnimation : public Animation
{
public:
    static constexpr uint32_t kType = 0x40021;
    static constexpr uint8_t kPoolType = 4;
    // The overlay counters kept at once; a group past them is not counted.
    static constexpr uint32_t kOverlayGroupCount = 64;

    DatalessAnimation() : Animation(kType) {}

    // Sets the animation up at a location (with a draw offset) showing the texture of the path.
    void InitAtLocation(HashGuid texturePath, Vector2 location, Vector2 drawOffset);
    // Sets the animation up attached to the thing.
    void InitOnThing(HashGuid texturePath, Thing* thing, Vector2 drawOffset);

    void PrepareDraw() override;
    // Takes back one preparation, counts the owner's overlay kilobytes and submits at the depth.
    void Draw(float depth) override;
    // Alive, every other flag cleared.
    void Update(float dt) override;
    // Never reports an end.
    int32_t UpdateChain(float dt) override;
    void SubmitDrawable(uint32_t index) override;
    TextureHandle GetTexture() const override { return GetBaseTexture(); }
    Rectangle GetDrawRect() const override;
    const char* GetName() const override { return mTexturePath.c_str(); }
    TextureHandle GetBaseTexture() const override;
    // The texture of the path, its centre as origin; a path without texture is reported ("Missing
    // Texture :%s") and leaves origin (0, 0) and no texture data.
    void ReloadTexture() override;
    Rectangle GetLocalBounds(Vector2 location, float zLocation, float scale) const override;
    // "DatalessAnimation TexturePath = <path>" and, with an owner, ", <owner>".
    std::string GetDebugText() const override;

    // The record every dataless animation reads.
    static AnimationData* SharedData();
    // Frees the storage of the shared record's lists; called by GameDataManager::Release after the
    // records.
    static void ReleaseStatics();

    // The kilobytes of a screen rectangle of 4-byte pixels at the factor (1, or 0.75 for
    // half-resolution overlays), rounded down.
    static int32_t OverlayKilobytes(int32_t width, int32_t height, float factor);
    static int32_t GetOverlayKilobytes(HashGuid group);
    static void ResetOverlayKilobytes();
    // Adds to the group's counter; any thread.
    static void AddOverlayKilobytes(HashGuid group, int32_t kilobytes);

    std::string mTexturePath;
};

}  // namespace vel
