#pragma once
// BookAnimation: an animation that pages through the frames of its record's book of textures
// (type mask 0x8021, pool type 0), or plays the movie of its record's VideoTexture. Paging and
// movies come with the animation kinds; until then a book animation draws and times itself as
// every kind does (AnimationLeastForm.cpp, BookAnimationLeastForm.cpp).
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

    void PrepareDraw() override;
    void Draw(float depth) override;
    void Update(float dt) override;
    int32_t UpdateChain(float dt) override;
    void SubmitDrawable(uint32_t index) override;
    Rectangle GetLocalBounds(Vector2 location, float zLocation, float scale) const override;
    // Also lets the movie go and forgets the last drawn texture.
    void Defaults() override;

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
