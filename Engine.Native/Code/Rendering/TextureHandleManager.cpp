#include "Rendering/TextureHandleManager.h"

#include "Platform/Os/Memory.h"
#include "Rendering/SpriteFont.h"

namespace vel
{

SpriteFont* TextureHandleManager::AllocateSpriteFont()
{
    SpriteFont* font = VEL_NEW(SpriteFont);
    if (font)
        font->mPoolIndex = 0;
    return font;
}

void TextureHandleManager::FreeSpriteFont(SpriteFont* font)
{
    if (!font)
        return;
    font->Reset();
    VEL_DELETE(font);
}

}  // namespace vel
