#pragma once
// SlideAnimation: a book animation that shows one slide of its record's list at a time (type mask
// 0x18021, pool type 1). mFrame is the 1-based slide shown. Each slide stays for its own number of
// frames at 60 a second (a random number drawn when it begins, when the slide gives a range; 0
// skips it) on a countdown that carries its overshoot into the next slide. The show steps forwards
// or backwards, at most one slide per step, and loops, ping-pongs (the end slides are not repeated
// at the turns), holds its last slide or ends (mHalted) as the record says.
//
// Update runs on the manager's update jobs and only counts down; UpdateChain, on the main thread,
// rumbles, steps the slides and ends the show. A duration restart is queued on the entity command
// buffer.
//
// Copies copy the slide list; a move takes it over and leaves the source's empty (the book part
// as BookAnimation says).
#include "Code/Things/Animations/BookAnimation.h"

#include <vector>

namespace vel
{

class SlideAnimation : public BookAnimation
{
public:
    static constexpr uint32_t kType = 0x18021;
    static constexpr uint8_t kPoolType = 1;

    // A slide's state: its frames (0: skipped) and the sound channel it started (0: none).
    struct SlideInfo
    {
        int32_t mDurationFrames = 0;
        uint32_t mSoundChannel = 0;
    };

    SlideAnimation() : BookAnimation(kType) {}
    SlideAnimation(const SlideAnimation& other) = default;
    SlideAnimation(SlideAnimation&& other) = default;
    SlideAnimation& operator=(const SlideAnimation& other) = default;
    SlideAnimation& operator=(SlideAnimation&& other) = default;
    ~SlideAnimation() override = default;

    // Sets up the record, the movie and the slides; a new show starts forwards.
    void Init(AnimationData* data, HashGuid group, Vector2 location, Thing* owner, bool muted,
              Animation* spawner) override;
    void Update(float dt) override;
    int32_t UpdateChain(float dt) override;
    // Stopped, or the slides have ended.
    bool IsFinished() const override;
    // Takes the other slide animation's slide; nothing for any other kind.
    void CopyFrame(const Animation* other) override;
    // With AllowRestart the slides are set up again.
    void Restart() override;
    TextureHandle GetTexture() const override { return GetBaseTexture(); }
    // The texture of the current slide.
    TextureHandle GetBaseTexture() const override;
    // The book's scale times the current slide's Scale.
    float GetDrawScale() const override;
    // Fetches every slide texture at every angle again.
    void ReloadTexture() override;
    // Also fades the slide sounds.
    void Cleanup(bool disposing) override;
    // The time left on this slide and the later slides' frames, without loops or random draws.
    float GetTimeRemaining() const override;
    // Also forgets the slides; the first slide is 1.
    void Defaults() override;

    // Seconds left on the current slide; below 0 between steps once it is over.
    float mSlideTimeLeft = 0.0f;
    std::vector<SlideInfo> mSlideInfos;

private:
    void setupSlideIndex();
    void cleanupSlideInfos();
    void nextSlide();
    void previousSlide();
    void moveSlides(bool forwards);
    void stepSlide();
    void beginSlide();
    bool isSlideTimeUp() const;
    void onSlidesEnded();
    void clampSlideIndex();
    // No further cycle is refused and the record loops.
    bool mayLoop() const;
    // Queues the entity's countdown back to its duration (a looping show's next cycle).
    void queueDurationRestart();
    // Made during the world step now running (World and Debug layers only).
    bool MadeThisWorldStep() const;
    int32_t slideCount() const { return static_cast<int32_t>(mSlideInfos.size()); }
};

}  // namespace vel
