#pragma once
// The draw-record fields the sprite kinds (book, slide, constant, dataless) fill alike, and their
// flash. Each kind places the record itself (position, texture, scale, parallax) and then calls
// these on the record it took from the draw manager; both read the animation only, so the draw
// jobs may call them for different animations at once.
#include "Code/Rendering/Drawable.h"

namespace vel
{

class Animation;

// Skew (the owner's), isometric skew, origin, post-rotate scale, rotation r and the second rotation,
// sprite effects, the vertical offset (the draw offset's lift at the base draw scale, so an upright
// sprite sorts at its ground point), mesh type, ambient, screen-space flag and the colours.
void FillSpriteDrawRecord(const Animation& animation, Drawable& drawable, float rotation);

// A running flash draws the flash colour through an extension record (selector 6 with add colour,
// else 5) and starts its expired count again; otherwise the selector is 7 with add colour, 3 or 4
// for a light's sprite (with or without shadow), else the default. Returns the selector chosen.
uint8_t ApplySpriteFlash(const Animation& animation, Drawable& drawable);

}  // namespace vel
