#pragma once
// GUIComponentImage: one texture anchored by its record's justification, tinted, mirrored by flip
// bits, flashed, and cut horizontally to a fill fraction (loading bars, slider tracks). Main thread
// only.
#include "Code/GUI/GUIComponent.h"
#include "Code/Rendering/TextureHandle.h"

namespace vel
{

class GUIComponentImage : public GUIComponent
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_IMAGE;
    static constexpr uint8_t kFlipHorizontal = 1;
    static constexpr uint8_t kFlipVertical = 2;

    GUIComponentImage() = default;
    explicit GUIComponentImage(Vector2 position) : GUIComponent(position) {}

    // False without a valid texture.
    bool ShouldDraw() override;
    // The texture goes, then the base state.
    void ResetState() override;
    bool HasGraphic() override { return mTexture.IsValid(); }
    void Draw() override;
    // The fixed size (else the texture's) times the scale, the width cut to the fill fraction, at
    // mPosition by the justification (BOTTOM taken as CENTER), plus the area offsets.
    Rectangle GetBounds() override;
    // The texture size times the scale and the record's ScaleX/ScaleY (the size it is drawn at), its
    // origin on the position (mapped to the screen in world space); fixed size, area offsets and
    // fill do not enter.
    Rectangle GetScreenBounds() override;
    // The fill fraction toward its target, the tint toward the set colour.
    void Update(float seconds) override;
    // False without a valid texture, else the base rule.
    bool ContainsPoint(Vector2 point) override;
    // The tint and the component colour both.
    void SetColor(Color colour) override;
    uint32_t GetComponentType() override { return kComponentType; }

    // The texture of `graphic` (the missing-texture picture for an unknown one), asked for in the
    // record's name ("GUIComponentImage" without one); nothing for the empty id.
    void SetGraphic(HashGuid graphic);
    // The source rectangle becomes the left `fraction` (clamped to [0, 1]) of the texture.
    void SetFillFraction(float fraction);
    // The point of the texture on the draw position, by the justification.
    Vector2 GetTextureOrigin() const;

    float mFillTarget = 0.0f;
    Color mImageColor{255, 255, 255, 255};
    TextureHandle mTexture;
    // Width and height -1: the whole texture.
    Rectangle mSourceRect{0, 0, -1, -1};
    uint8_t mFlip = 0;
    float mFillFraction = 1.0f;
};

}  // namespace vel
