#pragma once
// ConstantAnimation: an animation that shows one texture for its whole life (type mask 0x20021,
// pool type 2, which serves both Constant and ConstantNoUpdate records). A ConstantNoUpdate
// animation is never in its manager's update list and reuses its draw record (mCachedDrawable) from
// frame to frame until something marks it dirty (Animation::MarkDirty); a Constant one rebuilds it
// every frame and lives until its timers end it. The cached record's mesh-cache key carries the
// entity's index and its manager (bits 22-23), so animations of two managers never share a cached
// mesh. It has no members of its own, so its copies and moves are the Animation's.
#include "Code/Things/Animations/Animation.h"

namespace vel
{

class ConstantAnimation : public Animation
{
public:
    static constexpr uint32_t kType = 0x20021;
    static constexpr uint8_t kPoolType = 2;

    ConstantAnimation() : Animation(kType) {}

    // Builds the draw record, or copies the cached one while nothing changed; then the child's.
    void PrepareDraw() override;
    void Draw(float depth) override;
    // Fetches the texture and origin; no frame or play-speed component is added.
    void Init(AnimationData* data, HashGuid group, Vector2 location, Thing* owner, bool muted,
              Animation* spawner) override;
    // Alive until finished; a looping record begins its cycle again instead.
    void Update(float dt) override;
    int32_t UpdateChain(float dt) override;
    void SubmitDrawable(uint32_t index) override;
    TextureHandle GetTexture() const override { return GetBaseTexture(); }
    Rectangle GetDrawRect() const override;
    void Restart() override;
    // Reloads a texture that is not valid first.
    TextureHandle GetBaseTexture() const override;
    // The record's FilePath texture and its origin (the texture's centre when the record gives
    // none); marks the draw record dirty.
    void ReloadTexture() override;
    Rectangle GetLocalBounds(Vector2 location, float zLocation, float scale) const override;

    // The mesh-cache key bits of an entity: its index (22 bits) and its manager above them.
    static uint32_t MeshCacheKeyOf(Entity entity);

private:
    // Whether the bounds turn with the draw rotation: a record that rotates, or a body at an angle.
    bool IsTurned() const;
};

}  // namespace vel
