#include "Code/Rendering/TextureHandleManager.h"

#include "Code/Debug/LeastForm.h"

#include "Code/Rendering/SpriteFont.h"
#include "Platform/Os/Memory.h"

namespace vel
{

SpriteFont* TextureHandleManager::AllocateSpriteFont()
{
    SpriteFont* font = VEL_NEW(SpriteFont);
    if (font)
        font->mPoolIndex = 0;
    return font;
}

void TextureHandleManager::CleanUp()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The renderer", "TextureHandleManager CleanUp");
}

void TextureHandleManager::FreeSpriteFont(SpriteFont* font)
{
    if (!font)
        return;
    font->Reset();
    VEL_DELETE(font);
}

}  // namespace vel
