#include "Code/GUI/GenericComponents/GUIComponentImage.h"

#include "Code/Helpers/GameAssetManager.h"

namespace vel
{

bool GUIComponentImage::ShouldDraw()
{
    return mTexture.IsValid() && GUIComponent::ShouldDraw();
}

void GUIComponentImage::ResetState()
{
    mTexture = TextureHandle();
    GUIComponent::ResetState();
}

bool GUIComponentImage::ContainsPoint(Vector2 point)
{
    return mTexture.IsValid() && GUIComponent::ContainsPoint(point);
}

void GUIComponentImage::SetColor(Color colour)
{
    mImageColor = colour;
    mColor = colour;
}

void GUIComponentImage::SetGraphic(HashGuid graphic)
{
    if (graphic.empty() || GameAssetManager::sInstance == nullptr)
        return;
    mTexture =
        GameAssetManager::sInstance->GetTexture(graphic, mData.Name.empty() ? "GUIComponentImage" : mData.Name.c_str());
}

}  // namespace vel
