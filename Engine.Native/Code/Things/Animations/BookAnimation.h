#pragma once
// BookAnimation: an animation that pages through the frames of its record's book of textures
// (type mask 0x8021, pool type 0), or plays the movie of its record's VideoTexture.
//
// Frames: the entity's AnimFrame holds the fractional position, advanced by the frame driver Init
// gives the entity (play speed, camera distance or distance per frame) and copied back into
// mFramePosition each step; Update turns it into the whole frame mFrame, clamped to the record's
// [StartFrame, EndFrame], and applies the end rules (loop, ping-pong, hold, stop). Update and
// UpdateChain run on the manager's update jobs and write the entity through its command buffer
// only; Init and CopyFrame run on the main thread and write it directly.
//
// Copies share the movie (one more reference; the last one releases it) and copy the rest; a move
// takes the movie over and leaves the source's reference empty.
#include "Code/Things/Animations/Animation.h"

#include <memory>

namespace vel
{

namespace Bink
{
class Movie;
}

class BookAnimation : public Animation
{
public:
    static constexpr uint32_t kType = 0x8021;
    static constexpr uint8_t kPoolType = 0;

    BookAnimation() : Animation(kType) {}
    BookAnimation(const BookAnimation& other) = default;
    BookAnimation(BookAnimation&& other) = default;
    BookAnimation& operator=(const BookAnimation& other) = default;
    BookAnimation& operator=(BookAnimation&& other) = default;
    ~BookAnimation() override = default;

    // Builds the draw record of the frame's texture, then the child's.
    void PrepareDraw() override;
    // Takes back one preparation and submits the record at the depth (through the movie with one),
    // then the child's.
    void Draw(float depth) override;
    // Sets the whole frame (the first frame, the last one playing backwards, or a random one), the
    // entity's AnimFrame, the movie and the frame driver.
    void Init(AnimationData* data, HashGuid group, Vector2 location, Thing* owner, bool muted,
              Animation* spawner) override;
    void Update(float dt) override;
    // The child's chain, the frame's slide events once per reached frame; kChainFinished once the
    // animation is no longer alive.
    int32_t UpdateChain(float dt) override;
    // Takes the other's fractional position (main thread: the entity is written directly).
    void CopyFrame(const Animation* other) override;
    void SubmitDrawable(uint32_t index) override;
    TextureHandle GetTexture() const override;
    Rectangle GetDrawRect() const override;
    // With AllowRestart the book also begins again at StartFrame.
    void Restart() override;
    // The movie's texture, else the frame texture of the angle and frame.
    TextureHandle GetBaseTexture() const override;
    // Fetches every frame texture of every angle again.
    void ReloadTexture() override;
    // The texture's rectangle about the origin at the draw location, scaled (a movie frame's visible
    // part in its atlas scale), stretched by the owner's skew and turned by the draw rotation; empty
    // at the location without texture.
    Rectangle GetLocalBounds(Vector2 location, float zLocation, float scale) const override;
    float GetFacingAngle() const override;
    // Also lets the movie go and forgets the textures.
    void Cleanup(bool disposing) override;
    Vector2 GetTipLocation() const override;
    Vector2 GetPointLocation(HashGuid pointName) const override;
    // The frames left to EndFrame at the entity's play speed times its multiplier.
    float GetTimeRemaining() const override;
    // Also lets the movie go and forgets the last drawn texture.
    void Defaults() override;
    // Jumps to EndFrame playing backwards, else to StartFrame, then begins the cycle.
    void Replay(bool restart) override;

    // The angle index times NumFrames plus the frame: the frame number a movie shows.
    int32_t GetFrameIndex() const;
    // The angle index of the body angle (plus the owner body's while the record maintains the
    // owner's angle).
    int32_t GetAngleIndex() const;
    // Opens the record's movie; without one, with LiveCreateTextures, builds the record's frames.
    void OpenMovie(AnimationData* data);
    // Gives the entity what advances its frame: camera distance, distance, the record's play speed,
    // nothing for a record with a duration, else 60 frames a second.
    void SetUpFrameDriver();
    // The texture of the atlas frame; empty for a record whose frames were never built (one made in
    // code), which draws and bounds nothing without a report.
    TextureHandle GetFrameTexture(int32_t atlasFrameIndex) const;
    bool HasFrames() const;
    // The movie's own scale of its pixels; 1 without a movie or for a scale of 0.
    float GetMovieScale() const;
    // A new whole frame (and position); queued to the entity's AnimFrame, so an update job may
    // call it. Nothing when the frame is the current one.
    void JumpToFrame(int32_t frame);

    // The movie of the record's VideoTexture, or empty.
    std::shared_ptr<Bink::Movie> mMovie;
    // The texture of the frame last prepared for drawing; 0 none.
    TextureHandle mLastDrawTexture;
    // mFrame changed since the frame events were last processed.
    bool mFrameChanged = false;

protected:
    // The slide kind, a book under its own mask.
    explicit BookAnimation(uint32_t type) : Animation(type) {}
};

}  // namespace vel
