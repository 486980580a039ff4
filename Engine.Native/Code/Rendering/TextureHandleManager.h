#pragma once
// The renderer's pools of texture objects. Only the sprite-font pool exists so far: fonts are taken
// and given back one at a time, from any thread; a font given back is Reset first, which removes
// its texture.
namespace vel
{

class SpriteFont;

class TextureHandleManager
{
public:
    // A blank font marked as in use; null when no memory is left.
    static SpriteFont* AllocateSpriteFont();
    // Null is ignored.
    static void FreeSpriteFont(SpriteFont* font);
};

}  // namespace vel
