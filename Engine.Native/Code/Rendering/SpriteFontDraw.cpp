// Laying sprite-font text out as glyph meshes on the render thread, and the font viewer's glyph
// outlines.
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/SpriteFont.h"
#include "Platform/Os/Log.h"

#include <imgui.h>

namespace vel
{
namespace
{
// Bits of the flip flags, which can be set together: 3 flips both ways.
constexpr uint8_t kFlipHorizontal = 1;
constexpr uint8_t kFlipVertical = 2;
// Glyph meshes join the open batch as this kind (the text kind of the batch append).
constexpr uint8_t kGlyphBatchKind = 1;

// The font viewer's outline colours.
constexpr Color kGlyphBoxHovered(0xFFFFFFFFu);
constexpr Color kGlyphBoxPlain(0xFF32CD32u);
constexpr Color kGlyphBoxTallest(0xFF00FFFFu);

// The frame (replay count) whose text last found the mesh pool empty: reported once per frame.
int64_t sGlyphPoolReportedFrame = -1;

// Takes a mesh for one glyph, or gives null when the pool is empty. The reported frame is shared
// by all fonts, so only the first text to run dry in a frame is named.
RenderMesh* TakeGlyphMesh(const std::string& fontName, std::string_view text)
{
    if (RenderCommands::GetFreeRenderMeshCount() != 0)
        return RenderCommands::TakeRenderMesh();
    const int64_t frame = RenderCommands::GetReadCount();
    if (frame != sGlyphPoolReportedFrame)
    {
        sGlyphPoolReportedFrame = frame;
        const int length = static_cast<int>(text.size());
        VEL_LOG(kLogError, "Ran out of usable RENDER_MESHES, please add more. Font %s drops the rest of \"%.*s\"",
                fontName.c_str(), length, text.data());
        VEL_REPORT("false", nullptr,
                   "Ran out of usable RENDER_MESHES, please add more. Font %s drops the rest of "
                   "\"%.*s\"",
                   fontName.c_str(), length, text.data());
    }
    return nullptr;
}

ImU32 ToImGuiColor(Color colour)
{
    // Both keep red in the low byte and alpha in the high one.
    return colour.mPacked;
}
}  // namespace

void SpriteFont::BuildTextTransform(std::string_view text, Vector2 position, float rotation, Vector2& origin,
                                    Vector2& scale, uint8_t flipFlags, Matrix4& transform) const
{
    Vector2 adjust(0.0f, 0.0f);
    // Measuring walks the whole text, so it is done only when a flip needs the size.
    if (flipFlags & (kFlipHorizontal | kFlipVertical))
    {
        const Vector2 size = MeasureString(text);
        if (flipFlags & kFlipHorizontal)
        {
            origin.x = -origin.x;
            scale.x = -scale.x;
            adjust.x = -size.x;
        }
        if (flipFlags & kFlipVertical)
        {
            origin.y = -origin.y;
            scale.y = -scale.y;
            adjust.y = static_cast<float>(mLineSpacing) - size.y;
        }
    }
    Matrix4 local = Matrix4::Scale(scale.x, scale.y, 1.0f);
    // Mirrors the text within its own box. With origin 10, scale 2 and width 100, pens 0 and 100
    // land at -20 and 180; flipped, the offset is -20 + 200 = 180 and they land at 180 and -20.
    local.mColumns[3][0] = -origin.x * scale.x + scale.x * adjust.x;
    local.mColumns[3][1] = -origin.y * scale.y + scale.y * adjust.y;
    // Scale and origin apply first and the rotation after them, so the text turns about its
    // origin. The position is added last and is not rotated.
    transform = Matrix4::RotationZ(rotation) * local;
    transform.mColumns[3][0] += position.x;
    transform.mColumns[3][1] += position.y;
}

void SpriteFont::Draw(const TextDrawable& drawable) const
{
    const bool hasTexture = mTexture && mTexture->mPoolIndex != -1;
    VEL_CHECK(hasTexture, "pTexture && pTexture->IsValid()", nullptr);
    if (!hasTexture)
        return;
    // The text ends at its first NUL.
    const std::string_view text(drawable.mText.c_str());
    // Copies, since BuildTextTransform writes negated values back. The code below relies on those
    // values, so the transform has to be built before the scale is used.
    Vector2 origin = drawable.mOrigin;
    Vector2 scale(drawable.mScale, drawable.mScale);
    Matrix4 transform;
    BuildTextTransform(text, drawable.mPosition, drawable.mRotation, origin, scale, drawable.mFlip, transform);
    const int32_t pad = static_cast<int32_t>(mOutlineExtraSpace);
    const bool box = drawable.mSpoiler != 0;
    // A spoiler hides the text: each character becomes a piece of the white texture instead of its
    // glyph.
    ForgeTexture* texture = box ? DrawManager::GetWhiteTextureHandle().GetTexture() : mTexture;
    // The half is an integer: a pad of 3 gives 1.
    const Vector2 glyphOrigin(0.0f, static_cast<float>(pad / 2) * scale.y);

    Vector2 pen(0.0f, 0.0f);
    uint32_t line = 0;
    // The glyph before the pen, null after a line break or a missing character.
    const SpriteFontGlyph* previous = nullptr;
    size_t position = 0;
    // The pen moves by the same rules as in MeasureText. Keep the two in step, as a flip places
    // the text by the measured size.
    while (position < text.size())
    {
        const char c = text[position];
        if (c == '\r' || c == '\n')
        {
            ++position;
            previous = nullptr;
            if (c == '\n')
            {
                ++line;
                pen = Vector2(0.0f, static_cast<float>(mLineSpacing) * static_cast<float>(line));
            }
            continue;
        }
        if (previous)
            pen.x += mSpacing + previous->GetAdvance();
        const size_t length = GetCharacterLength(text.data() + position, text.size() - position);
        previous = LookUpGlyph(text, position, length);
        position += length;
        // A missing character is drawn as the empty glyph: a mesh of no size.
        const SpriteFontGlyph glyph = previous ? *previous : SpriteFontGlyph{};

        Vector2 at = pen;
        // The flipped scale is negative, so adding the width moves the corner to the other side of
        // the glyph image.
        if (drawable.mFlip & kFlipHorizontal)
            at.x += static_cast<float>(glyph.mBounds.width);
        at.x += glyph.mKerning.x;
        if (!box)
        {
            // For a glyph 16 high at line spacing 20 this adds -4, and the cropping offset comes
            // on top. Boxes skip both and start at the line's top.
            if (drawable.mFlip & kFlipVertical)
                at.y += static_cast<float>(glyph.mBounds.height - mLineSpacing);
            at.y += static_cast<float>(glyph.mCropping.y);
        }
        // The w of 1 lets the matrix's translation apply to the point.
        float world[4] = {at.x, at.y, 0.0f, 1.0f};
        TransformVector(transform, world, world);

        // Every character but a line break takes a mesh, even one with an empty glyph. When none
        // is left, the glyphs already handed over stay in the batch.
        RenderMesh* mesh = TakeGlyphMesh(mName, text);
        if (!mesh)
            return;
        Rectangle source = glyph.mBounds;
        if (box)
        {
            // The box takes in the side bearings and the full line height, so the glyph's own
            // outline does not show: bearings 2 and 3 around a width of 12 give 17. Fractions of a
            // bearing are cut off.
            source.x -= static_cast<int32_t>(glyph.mKerning.x);
            source.width += static_cast<int32_t>(glyph.mKerning.x) + static_cast<int32_t>(glyph.mKerning.z);
            source.height = mLineSpacing;
        }
        // Adds the outline's rows above the glyph and keeps the bottom edge: with pad 4, y 100 and
        // height 16 become 96 and 20.
        source.y -= pad;
        source.height += pad;
        Rectangle resolved;
        Vector2 uvMin;
        Vector2 uvMax;
        RenderMesh::ComputeUVs(texture, source, drawable.mFlip, resolved, uvMin, uvMax);
        const Vector2 size(static_cast<float>(resolved.width) * scale.x, static_cast<float>(resolved.height) * scale.y);
        RenderMesh::BuildGlyphQuad(*mesh, Vector4{world[0], world[1], 0.0f, 0.0f}, glyphOrigin, size, drawable.mColor,
                                   Vector4{}, texture, uvMin, uvMax, drawable.mScreenSpace != 0, drawable.mDepth);
        // The transform turned only the glyph's position, so the quad itself is turned here by the
        // same angle. The scale is 1 because the size already contains it.
        RenderMesh::RotateScale(*mesh, Vector2(1.0f, 1.0f), drawable.mRotation);
        DrawManager::ExecuteDrawDepth(mesh, kGlyphBatchKind);
    }
}

void SpriteFont::DrawGlyphBoxes() const
{
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    // Taken as the texture's top left corner. The bounds are added unscaled, so the outlines fit a
    // texture shown at one pixel per texel.
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    const SpriteFontGlyph* tallest = nullptr;
    for (const auto& [key, glyph] : mGlyphs)
    {
        const Rectangle& bounds = glyph.mBounds;
        const ImVec2 min(cursor.x + static_cast<float>(bounds.x), cursor.y + static_cast<float>(bounds.y));
        const ImVec2 max(min.x + static_cast<float>(bounds.width), min.y + static_cast<float>(bounds.height));
        // Comes before the visibility test, so the tallest glyph is found even while it is
        // scrolled out of view. Of equally tall glyphs the first in table order is kept.
        if (!tallest || bounds.height > tallest->mBounds.height)
            tallest = &glyph;
        if (!ImGui::IsRectVisible(min, max))
            continue;
        // The false turns off clipping, so the whole rectangle reacts to the mouse, including a
        // part cut off by the window.
        const bool hovered = ImGui::IsMouseHoveringRect(min, max, false);
        drawList->AddRect(min, max, ToImGuiColor(hovered ? kGlyphBoxHovered : kGlyphBoxPlain), 0.0f, 0, 1.0f);
    }
    // Null only when the font has no glyphs.
    if (!tallest)
        return;
    const Rectangle& bounds = tallest->mBounds;
    const ImVec2 min(cursor.x + static_cast<float>(bounds.x), cursor.y + static_cast<float>(bounds.y));
    // Added after the loop, so it lies over the plain outline of the same glyph.
    drawList->AddRect(min, ImVec2(min.x + static_cast<float>(bounds.width), min.y + static_cast<float>(bounds.height)),
                      ToImGuiColor(kGlyphBoxTallest), 0.0f, 0, 1.0f);
}

}  // namespace vel
