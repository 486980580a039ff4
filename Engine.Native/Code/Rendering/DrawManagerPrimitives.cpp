// The draw manager's ready-made drawing calls: rectangles, textured quads, polygons, lines and the
// shapes made of them, screen blits, text and the model sprite.
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Fonts.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/World/Camera.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vel
{

// Size in pixels of the content of each model target, indexed by the same targetIndex that
// DrawModelSprite takes. An entry with a zero or negative side counts as not set, and
// DrawModelSprite then uses the target's own width and height.
Vector2 DrawManager::sModelTargetSizes[DrawManager::kModelTargetCount];
// May be null. TakeModelTarget tests it and reports a missing target, so code that runs after it
// has returned a target can use this pointer without a test of its own.
RenderTargetManager* DrawManager::sRenderTargets = nullptr;

namespace
{

constexpr float kShapeLineThickness = 3.0f;
// Arrow heads: at least this long, else this share of the arrow; they start this share along it
// and spread by this angle either side of the shaft.
constexpr float kArrowHeadMinLength = 10.0f;
constexpr float kArrowHeadShare = 0.075f;
constexpr float kArrowHeadStart = 0.33f;
constexpr float kArrowHeadSpread = kPi / 6.0f;
// Blend and depth states of a full-screen quad's batch: opaque copy, no depth test.
constexpr uint8_t kFullscreenBlendState = 5;
constexpr uint8_t kFullscreenDepthState = 1;
// Handed to Begin as the batch flag when DrawFullscreenTiles has set a scissor rectangle; the
// full-screen batches without one pass 0.
constexpr uint8_t kScissoredBatchFlag = 1;
constexpr uint8_t kAlphaBlendState = 1;
constexpr Color kOpaqueWhite(0xFFFFFFFFu);
constexpr Color kOpaqueBlack(0xFF000000u);
constexpr int32_t kDebugFontSize = 14;
// Right and centre are the two alignments DrawDebugString tests for; any other value leaves the
// text starting at its position.
constexpr uint8_t kAlignRight = 1;
constexpr uint8_t kAlignCentre = 2;
// The camera magnification of a model sprite is rounded up to this many steps per unit.
constexpr float kModelScaleSteps = 10.0f;
constexpr float kModelTexelStep = 2.0f;
// Source rectangle for the untiled full-screen quad. The -1 sides are a marker for the whole
// texture, not a size to calculate with.
const Rectangle kWholeSource(0, 0, -1, -1);

// The matrix is a function-local static, built on the first call, so the address
// DrawFullscreenQuad hands to Begin stays valid after the batch has ended.
const Matrix4& ScreenMatrix()
{
    static const Matrix4 kIdentity = Matrix4::Identity();
    return kIdentity;
}

// Every path here that allocates a drawable or appends a blit asks this first. With a capacity of
// zero there is no slot to write, so callers return before touching the drawable storage.
bool PrimitivesHaveFrameRing()
{
    return RenderCommands::GetDrawablesCapacity() != 0;
}

// A fresh Drawable of the write slot, a copy of the default one.
Drawable& NewDrawable(uint32_t& index)
{
    Drawable* drawable = DrawManager::AllocDrawable(index);
    *drawable = DrawManager::kDefaultDrawable;
    return *drawable;
}

// Appends the Draw command of a filled-in primitive; the primitive's own request already told
// the recorder what it draws.
RenderCommandDraw* SubmitPrimitive(uint32_t index)
{
    return DrawManager::IsValidDrawableIndex(index) ? RenderCommands::AddDraw(index) : nullptr;
}

void RecordLine(Vector2 start, Vector2 end, float thickness, Color colour, bool noParallax, float parallax,
                float verticalOffset)
{
    // A request is a large record; without a recorder nobody reads it.
    if (!DrawManager::sRecorder)
        return;
    DrawRequest request;
    request.mKind = DrawRequest::Kind::Line;
    request.mStart = start;
    request.mEnd = end;
    request.mThickness = thickness;
    request.mColor = colour;
    request.mNoParallax = noParallax;
    request.mParallax = parallax;
    request.mVerticalOffset = verticalOffset;
    DrawManager::Record(request);
}

// One line quad from `start`, `length` long at the screen angle `angle`.
RenderCommandDraw* SubmitLineQuad(Vector2 start, float angle, float length, float thickness, Color colour,
                                  bool noParallax, float parallax, float verticalOffset)
{
    if (!PrimitivesHaveFrameRing())
        return nullptr;
    uint32_t index = 0;
    Drawable& drawable = NewDrawable(index);
    drawable.mTexture = DrawManager::GetWhiteTextureHandle();
    // The screen's y runs down, so subtracting the offset lifts the line: a start at y 100 with an
    // offset of 20 is drawn at y 80.
    drawable.mDestRect = RectangleF(start.x, start.y - verticalOffset, length, thickness);
    // Half the thickness puts the pivot on the quad's centre line at its left edge. A 3 pixel line
    // then lies 1.5 pixels either side of the start point and turns about that point.
    drawable.mOrigin = Vector2(0.0f, thickness / 2.0f);
    // Angles are measured with y up, while the quad's rotation follows the screen with y down,
    // hence the change of sign.
    drawable.mRotation = -angle;
    drawable.mMeshType = RenderMeshType::Vertical;
    drawable.mNoParallax = noParallax ? 1 : 0;
    drawable.mParallax = parallax;
    drawable.mColor = colour;
    return SubmitPrimitive(index);
}

// A line between two points as the shapes draw it, without a request of its own.
void SubmitLineBetween(Vector2 start, Vector2 end, Color colour, bool noParallax)
{
    SubmitLineQuad(start, AngleTo(start, end), Vector2Length(end - start), kShapeLineThickness, colour, noParallax,
                   1.0f, 0.0f);
}

// Sets what the three textured-quad calls have in common and leaves position, destination and
// parallax to them. The mesh type arrives as a plain byte and is cast without a range check, so it
// has to be a RenderMeshType value.
void FillTexturedQuad(Drawable& drawable, TextureHandle texture, Color colour, float rotation, Vector2 origin,
                      uint8_t flip, uint8_t meshType, float vertexScalar)
{
    drawable.mTexture = texture;
    drawable.mColor = colour;
    drawable.mRotation = rotation;
    drawable.mOrigin = origin;
    drawable.mFlip = flip;
    drawable.mMeshType = static_cast<RenderMeshType>(meshType);
    drawable.mVertexScalar = vertexScalar;
}

// The index goes straight into the tables, so it must be below kModelTargetCount; TakeModelTarget
// checks that first. The MSAA option is read on each call, so a changed setting picks the other
// table from the next call on.
RenderTargetType ModelTargetType(uint32_t targetIndex)
{
    static constexpr RenderTargetType kPlain[DrawManager::kModelTargetCount] = {
        RenderTargetType::RENDER_3D, RenderTargetType::RENDER_3D_2, RenderTargetType::RENDER_3D_3};
    static constexpr RenderTargetType kMultisampled[DrawManager::kModelTargetCount] = {
        RenderTargetType::RENDER_3D_MSAA, RenderTargetType::RENDER_3D_MSAA_2, RenderTargetType::RENDER_3D_MSAA_3};
    return ConfigOptions::MSAA ? kMultisampled[targetIndex] : kPlain[targetIndex];
}

// The model target, taken and let go at once (the model pass has drawn it already); null after a
// report.
RenderTarget2D* TakeModelTarget(uint32_t targetIndex)
{
    // Stays null when there is no manager or the index is out of range, so both cases end in the
    // same report and the same null result as a failed acquire.
    RenderTarget2D* target = nullptr;
    RenderTargetManager* targets = DrawManager::sRenderTargets;
    if (targets && targetIndex < DrawManager::kModelTargetCount)
    {
        const RenderTargetType type = ModelTargetType(targetIndex);
        targets->AcquireRenderTarget(target, type);
        targets->ReleaseRenderTarget(type);
    }
    VEL_CHECK(target != nullptr, "rt", nullptr);
    return target;
}

// The parameters of the Granny3DSprite batch for one model drawable on a target of `size` pixels.
void FillModelSpriteParams(RenderParams& params, const Drawable& drawable, Vector2 size, float scale)
{
    static const HashGuid kTextureSizeX("textureSizeX");
    static const HashGuid kTextureSizeY("textureSizeY");
    static const HashGuid kOffsetX("offsetX");
    static const HashGuid kOffsetY("offsetY");
    static const HashGuid kTexelX("texelX");
    static const HashGuid kTexelY("texelY");
    static const HashGuid kEffectProgress("effectProgress");
    static const HashGuid kEffectOutlineThickness("effectOutlineThickness");
    static const HashGuid kEffectOutlineColor("effectOutlineColor");
    static const HashGuid kEffectTexture("EffectTexture");
    static const HashGuid kEffectTextureOffset("effectTextureOffset");

    // The part of the target that holds the model. With an effect size of 200, a scale of 1.5 and
    // a target 1000 pixels wide this gives 200 * 1.5 / 1000 = 0.3.
    params.SetFloat(kTextureSizeX, drawable.mEffectSize.x * scale / size.x);
    // The height scale shrinks the sampled part together with the quad DrawModelSprite builds, so
    // a shortened model is cut and not squashed.
    params.SetFloat(kTextureSizeY, drawable.mEffectSize.y * scale / size.y * drawable.mHeightScale);
    params.SetFloat(kOffsetX, drawable.mEffectOffset.x / size.x);
    params.SetFloat(kOffsetY, drawable.mEffectOffset.y / size.y);
    params.SetFloat(kTexelX, kModelTexelStep);
    params.SetFloat(kTexelY, kModelTexelStep);
    params.SetFloat(kEffectProgress, drawable.mEffectProgress);
    params.SetFloat(kEffectOutlineThickness, drawable.mEffectOutlineThickness);
    const Color outline = drawable.mEffectOutlineColor;
    // The shader takes the colour as floats from 0 to 1, so each byte is divided by 255.
    params.SetFloat4(kEffectOutlineColor, outline.Red() / 255.0f, outline.Green() / 255.0f, outline.Blue() / 255.0f,
                     outline.Alpha() / 255.0f);
    ForgeTexture* effectTexture = drawable.mEffectTexture.GetTexture();
    const TextureData* frame = TextureHandleManager::Get(drawable.mEffectTexture);
    // The effect texture is optional. Its size is tested as well because the atlas offsets below
    // divide by it.
    if (effectTexture && frame && effectTexture->mWidth > 0 && effectTexture->mHeight > 0)
    {
        const Rectangle& source = frame->mAtlasEntry.mRect;
        const float width = static_cast<float>(effectTexture->mWidth);
        const float height = static_cast<float>(effectTexture->mHeight);
        params.SetTexture(kEffectTexture, effectTexture);
        // Offset in the first two values, extent in the last two, as fractions of the whole
        // texture. A 32 pixel wide frame at x 64 in a 256 pixel wide atlas gives 0.25 and 0.125.
        params.SetFloat4(kEffectTextureOffset, source.x / width, source.y / height, source.width / width,
                         source.height / height);
    }
    else
    {
        // A plain white texture with its full range stands in, so the effect texture parameter is
        // set on both paths and does not keep a value from elsewhere.
        params.SetTexture(kEffectTexture, const_cast<ForgeTexture*>(DrawManager::GetWhiteTexture()));
        params.SetFloat4(kEffectTextureOffset, 0.0f, 0.0f, 1.0f, 1.0f);
    }
}

}  // namespace

RenderCommandDraw* DrawManager::DrawRectangle(const RectangleF& rect, Color colour)
{
    // Recorded before the frame ring is tested, so a recorder hears of the rectangle even when no
    // drawable can be made for it.
    if (sRecorder)
    {
        DrawRequest request;
        request.mKind = DrawRequest::Kind::Rectangle;
        request.mRectangle = rect;
        request.mColor = colour;
        request.mNoParallax = true;
        Record(request);
    }
    if (!PrimitivesHaveFrameRing())
        return nullptr;
    uint32_t index = 0;
    Drawable& drawable = NewDrawable(index);
    drawable.mTexture = GetWhiteTextureHandle();
    drawable.mDestRect = rect;
    drawable.mColor = colour;
    drawable.mNoParallax = 1;
    return SubmitPrimitive(index);
}

// Places the quad by position and one scale for both axes; the destination rectangle keeps the
// default drawable's value. The other textured quads work the other way round and set only the
// destination.
void DrawManager::DrawTextureAt(TextureHandle texture, const Vector4& position, Color colour, float scale,
                                float rotation, Vector2 origin, uint8_t flip, uint8_t meshType, float vertexScalar)
{
    if (!PrimitivesHaveFrameRing())
        return;
    uint32_t index = 0;
    Drawable& drawable = NewDrawable(index);
    FillTexturedQuad(drawable, texture, colour, rotation, origin, flip, meshType, vertexScalar);
    drawable.mPosition = position;
    drawable.mScale = Vector2(scale, scale);
    drawable.mNoParallax = 1;
    SubmitDrawable(index);
}

void DrawManager::DrawTexturedQuadNoParallax(TextureHandle texture, const RectangleF& destination, Color colour,
                                             float rotation, Vector2 origin, uint8_t flip, uint8_t meshType,
                                             float vertexScalar)
{
    if (!PrimitivesHaveFrameRing())
        return;
    uint32_t index = 0;
    Drawable& drawable = NewDrawable(index);
    FillTexturedQuad(drawable, texture, colour, rotation, origin, flip, meshType, vertexScalar);
    drawable.mDestRect = destination;
    drawable.mNoParallax = 1;
    SubmitDrawable(index);
}

// The parallax counterpart of DrawTexturedQuadNoParallax. It returns the appended command so the
// caller can go on working with it, and null when there is no frame ring or no drawable slot.
RenderCommandDraw* DrawManager::DrawTexturedQuad(TextureHandle texture, const RectangleF& destination, Color colour,
                                                 float rotation, float parallax, Vector2 origin, uint8_t flip,
                                                 uint8_t meshType, float vertexScalar)
{
    if (!PrimitivesHaveFrameRing())
        return nullptr;
    uint32_t index = 0;
    Drawable& drawable = NewDrawable(index);
    FillTexturedQuad(drawable, texture, colour, rotation, origin, flip, meshType, vertexScalar);
    drawable.mDestRect = destination;
    drawable.mNoParallax = 0;
    drawable.mParallax = parallax;
    RenderCommandDraw* command = SubmitPrimitive(index);
    // Recorded only after the command exists, because the request refers to the drawable by its
    // index: it must be valid and already filled in. The depth is the default one, since nothing
    // above changes it.
    if (command && sRecorder)
    {
        DrawRequest request;
        request.mKind = DrawRequest::Kind::Drawable;
        request.mDrawableIndex = index;
        request.mDepth = drawable.mDepth;
        Record(request);
    }
    return command;
}

void DrawManager::DrawPolygon(TextureHandle texture, const std::vector<Vector2>& points, Color colour, float rotation,
                              float parallax, bool noParallax)
{
    // The fan turns about its first point; without one there is nothing to draw.
    if (points.empty() || !PrimitivesHaveFrameRing())
        return;
    uint32_t index = 0;
    Drawable& drawable = NewDrawable(index);
    drawable.mTexture = texture;
    drawable.mColor = colour;
    drawable.mRotation = rotation;
    drawable.mParallax = parallax;
    drawable.mNoParallax = noParallax ? 1 : 0;
    // The first point becomes the pivot, which is why an empty list has to be turned away before
    // this line.
    drawable.mOrigin = points.front();
    uint32_t extIndex = 0;
    DrawableExt* extension = AllocDrawableExt(extIndex);
    // The points live in a separate extension slot. When none is left the drawable keeps its
    // default extension index and is submitted without points.
    if (IsValidDrawableExtIndex(extIndex))
    {
        drawable.mDrawableExtIndex = extIndex;
        // Assigning replaces whatever points the slot held before, and copies the caller's, so the
        // caller's vector may change or go away after the call.
        extension->mPoints.assign(points.begin(), points.end());
    }
    SubmitDrawable(index);
}

RenderCommandDraw* DrawManager::DrawLine(Vector2 start, Vector2 end, float thickness, Color colour, bool noParallax,
                                         float parallax, float verticalOffset)
{
    // Comes before the quad, whose frame ring test may return early, so the request does not
    // depend on whether the line could be drawn.
    RecordLine(start, end, thickness, colour, noParallax, parallax, verticalOffset);
    return SubmitLineQuad(start, AngleTo(start, end), Vector2Length(end - start), thickness, colour, noParallax, parallax,
                   verticalOffset);
}

void DrawManager::DrawRotatedLine(Vector2 start, float angle, float length, float thickness, Color colour,
                                  bool noParallax)
{
    // The recorder stores lines by their two ends, so the end point is worked out from angle and
    // length for it; the quad uses angle and length directly.
    RecordLine(start, PointAtAngle(start, angle, length), thickness, colour, noParallax, 1.0f, 0.0f);
    SubmitLineQuad(start, angle, length, thickness, colour, noParallax, 1.0f, 0.0f);
}

// Made of three DrawRotatedLine calls, the shaft and two head strokes. There is no request for the
// arrow itself, so a recorder gets three Line requests.
void DrawManager::DrawArrow(Vector2 from, Vector2 to, float thickness, Color colour, bool noParallax)
{
    const float angle = AngleTo(from, to);
    const float length = Vector2Length(to - from);
    DrawRotatedLine(from, angle, length, thickness, colour, noParallax);
    const Vector2 headStart(from.x + (to.x - from.x) * kArrowHeadStart, from.y + (to.y - from.y) * kArrowHeadStart);
    // An arrow 200 long gets strokes of 200 * 0.075 = 15; one of 100 would get 7.5 and is raised
    // to 10. The minimum applies below a length of about 133.
    const float headLength = std::max(kArrowHeadMinLength, length * kArrowHeadShare);
    // Subtracting half a turn points the stroke back towards `from`, and the spread opens it by 30
    // degrees. For a shaft at 0 the two strokes lie at -150 and -210 degrees.
    DrawRotatedLine(headStart, angle - kPi + kArrowHeadSpread, headLength, thickness, colour, noParallax);
    DrawRotatedLine(headStart, angle - kPi - kArrowHeadSpread, headLength, thickness, colour, noParallax);
}

// Draws the circle as `segments` equal chords, each its own drawable, starting at the right and
// going anticlockwise on screen. The count is a float; a whole number closes the ring exactly
// once.
void DrawManager::DrawCircle(Vector2 centre, float radius, float segments, Color colour, bool noParallax)
{
    if (sRecorder)
    {
        DrawRequest request;
        request.mKind = DrawRequest::Kind::Circle;
        request.mStart = centre;
        request.mRadius = radius;
        request.mSegments = segments;
        request.mColor = colour;
        request.mNoParallax = noParallax;
        Record(request);
    }
    // A zero radius is still recorded but has nothing to draw, as every chord would have no
    // length.
    if (radius == 0.0f || !PrimitivesHaveFrameRing())
        return;
    const float step = kTwoPi / segments;
    const float cosine = std::cos(step);
    const float sine = std::sin(step);
    // The first chord runs from (radius, 0) to (radius * cosine, radius * sine), and the others
    // are that chord turned. With radius 10 and 4 segments the step is 90 degrees, the chord is
    // (-10, 10), its length about 14.14 and its rotation -135 degrees.
    const float chordX = radius * (cosine - 1.0f);
    const float chordY = radius * sine;
    const float chord = std::sqrt(chordX * chordX + chordY * chordY);
    float rotation = -std::atan2(chordY, chordX);
    // The point on the circle relative to the centre, y up; the screen's y runs down.
    float x = radius;
    float y = 0.0f;
    for (float drawn = 0.0f; drawn < segments; drawn += 1.0f)
    {
        uint32_t index = 0;
        Drawable& drawable = NewDrawable(index);
        drawable.mTexture = GetWhiteTextureHandle();
        drawable.mDestRect = RectangleF(centre.x + x, centre.y - y, chord, kShapeLineThickness);
        drawable.mOrigin = Vector2(0.0f, kShapeLineThickness / 2.0f);
        drawable.mRotation = rotation;
        drawable.mMeshType = RenderMeshType::Vertical;
        drawable.mNoParallax = noParallax ? 1 : 0;
        drawable.mColor = colour;
        SubmitPrimitive(index);
        // Turns the point by one step using the sine and cosine already at hand, so no
        // trigonometry is needed per chord. The new x is kept aside because the line for y still
        // needs the old one.
        const float nextX = x * cosine - y * sine;
        y = x * sine + y * cosine;
        x = nextX;
        // Goes down because the point moves anticlockwise, while the drawable's rotation is
        // counted in the screen's direction.
        rotation -= step;
    }
}

void DrawManager::DrawEllipse(Vector2 centre, float radius, float xFactor, float yFactor, float segments,
                              Color colour, bool noParallax)
{
    if (sRecorder)
    {
        DrawRequest request;
        request.mKind = DrawRequest::Kind::Ellipse;
        request.mStart = centre;
        request.mRadius = radius;
        request.mFactor = {xFactor, yFactor};
        request.mSegments = segments;
        request.mColor = colour;
        request.mNoParallax = noParallax;
        Record(request);
    }
    // Unlike the circle's, the chords here differ in length, so each end point is computed
    // separately. The frame ring test sits in SubmitLineQuad and is made for every chord.
    const float step = kTwoPi / segments;
    const auto onEllipse = [&](float angle) {
        // The point is taken around the origin so that the factors stretch only the radius and
        // leave the centre where it is. Radius 50 with factors 2 and 1 reaches 100 to each side
        // and 50 up and down.
        const Vector2 point = PointAtAngle(Vector2(0.0f, 0.0f), angle, radius);
        return Vector2(point.x * xFactor + centre.x, point.y * yFactor + centre.y);
    };
    float angle = 0.0f;
    for (float drawn = 0.0f; drawn < segments; drawn += 1.0f, angle += step)
        SubmitLineBetween(onEllipse(angle), onEllipse(angle + step), colour, noParallax);
}

void DrawManager::DrawArc(Vector2 centre, float radius, float startAngle, float endAngle, float segments,
                          Color colour, bool noParallax)
{
    if (sRecorder)
    {
        DrawRequest request;
        request.mKind = DrawRequest::Kind::Arc;
        request.mStart = centre;
        request.mRadius = radius;
        request.mAngles = Vector2(startAngle, endAngle);
        request.mSegments = segments;
        request.mColor = colour;
        request.mNoParallax = noParallax;
        Record(request);
    }
    // The two straight edges join the centre to the ends of the arc, which gives a pie slice
    // outline. They and the chords go through DrawLine, so a recorder gets the Arc request
    // followed by a Line request for each edge and chord.
    DrawLine(centre, PointAtAngle(centre, startAngle, radius), kShapeLineThickness, colour, noParallax, 1.0f, 0.0f);
    DrawLine(centre, PointAtAngle(centre, endAngle, radius), kShapeLineThickness, colour, noParallax, 1.0f, 0.0f);
    // The chords run from the start angle to the end angle the short way, which is downwards when
    // the end lies less than half a turn below the start.
    const float sweep = AngleDifference(startAngle, endAngle);
    // From 90 degrees to 0 in 3 segments the difference of -90 wraps to 270, which is over half a
    // turn, so the step is -30 and the chords run 90, 60, 30, 0. From 0 to 90 the step is +30.
    const float step = (WrapAngle(endAngle - startAngle) > kPi ? -sweep : sweep) / segments;
    float angle = startAngle;
    for (float drawn = 0.0f; drawn < segments; drawn += 1.0f, angle += step)
        DrawLine(PointAtAngle(centre, angle, radius), PointAtAngle(centre, angle + step, radius), kShapeLineThickness,
                 colour, noParallax, 1.0f, 0.0f);
}

void DrawManager::Draw2D(ForgeTexture* texture, const Rectangle& destination, Color colour, const Rectangle& source)
{
    // A null texture is reported even when there is no frame ring, and then skipped; it does not
    // reach the command list.
    VEL_CHECK(texture != nullptr, "texture != nullptr", nullptr);
    if (texture && PrimitivesHaveFrameRing())
        RenderCommands::AddDraw2D(texture, destination, colour, source);
}

// The same as Draw2D but with a destination in floats, for quads that do not sit on whole pixels.
void DrawManager::Draw2DF(ForgeTexture* texture, const RectangleF& destination, Color colour, const Rectangle& source)
{
    VEL_CHECK(texture != nullptr, "texture != nullptr", nullptr);
    if (texture && PrimitivesHaveFrameRing())
        RenderCommands::AddDraw2D(texture, destination, colour, source);
}

namespace
{

// One quad, or with a tile size a grid of tiles of that size (the last ones cut to fit), each
// reading the texture's pixels under it and carrying its column and row in its colour's red and
// green bytes.
void DrawFullscreenQuad(const ForgeTexture* texture, int32_t width, int32_t height, uint32_t effect,
                        const RenderParams* params, uint8_t flag, int32_t tileSize = 0)
{
    // Begin, the single request and End run even with a null texture; only the quads are left out.
    // Testing the texture here also keeps Draw2D from reporting it.
    DrawManager::Begin(effect, kFullscreenBlendState, kFullscreenDepthState, flag, params, &ScreenMatrix());
    DrawRequest request;
    request.mKind = DrawRequest::Kind::FullscreenTexture;
    request.mRectangle = RectangleF(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    request.mTexture = texture;
    request.mEffect = effect;
    request.mNoParallax = true;
    DrawManager::Record(request);
    if (texture && tileSize <= 0)
        DrawManager::Draw2D(const_cast<ForgeTexture*>(texture), Rectangle(0, 0, width, height), kOpaqueWhite,
                            kWholeSource);
    // A tile size of zero or less keeps this loop from running, which also matters because the
    // step would never advance.
    for (int32_t y = 0; texture && tileSize > 0 && y < height; y += tileSize)
    {
        for (int32_t x = 0; x < width; x += tileSize)
        {
            // A 100 by 50 area with tiles of 40 gives columns at 0, 40 and 80, the last 20 wide,
            // and rows at 0 and 40, the last 10 high: six tiles.
            const Rectangle tile(x, y, std::min(tileSize, width - x), std::min(tileSize, height - y));
            // Each place fits in one byte, so columns and rows are distinct only up to 256 of
            // them; the next one would read as 0 again.
            const Color place(static_cast<uint8_t>(x / tileSize), static_cast<uint8_t>(y / tileSize), 0, 255);
            // The tile serves as both destination and source, so pixels are copied one to one with
            // no scaling.
            DrawManager::Draw2D(const_cast<ForgeTexture*>(texture), tile, place, tile);
        }
    }
    DrawManager::End();
}

}  // namespace

void DrawManager::DrawFullscreenTexture(const ForgeTexture* texture, int32_t width, int32_t height, uint32_t effect,
                                        const RenderParams* params)
{
    DrawFullscreenQuad(texture, width, height, effect, params, 0);
}

void DrawManager::DrawFullscreenTextureScissored(const ForgeTexture* texture, int32_t width, int32_t height,
                                                 const Rectangle& scissor, uint32_t effect,
                                                 const RenderParams* params)
{
    // A tile size of 0 asks for the single quad, so this shares the saving and restoring of the
    // scissor with the tiled call.
    DrawFullscreenTiles(texture, width, height, 0, effect, params, &scissor);
}

void DrawManager::DrawFullscreenTiles(const ForgeTexture* texture, int32_t width, int32_t height, int32_t tileSize,
                                      uint32_t effect, const RenderParams* params, const Rectangle* scissor)
{
    if (!scissor)
    {
        DrawFullscreenQuad(texture, width, height, effect, params, 0, tileSize);
        return;
    }
    // The caller's scissor is saved before the change and put back after the batch has ended, so
    // later drawing is not clipped by this one.
    const Rectangle previous = GetScissor();
    SetScissor(*scissor);
    DrawFullscreenQuad(texture, width, height, effect, params, kScissoredBatchFlag, tileSize);
    SetScissor(previous);
}

void DrawManager::DrawRenderTarget(RenderTarget2D* target, const Rectangle& scissor, bool inverted)
{
    const ShaderEffectType effect = inverted ? ShaderEffectType::Blit2DInv : ShaderEffectType::Blit2D;
    // A null target gets a size of zero and is passed on; the batch is then begun and ended
    // without a quad.
    const int32_t width = target ? static_cast<int32_t>(target->mWidth) : 0;
    const int32_t height = target ? static_cast<int32_t>(target->mHeight) : 0;
    const RenderParams none;
    DrawFullscreenTextureScissored(target, width, height, scissor, static_cast<uint32_t>(effect), &none);
}

// The text is taken by value: it is copied into the request, measured, and only then moved into
// the drawable, so nothing may read it after that move.
void DrawManager::DrawDebugString(Vector2& outSize, std::string text, Vector2 position, Color colour,
                                  uint8_t alignment)
{
    DrawRequest request;
    request.mKind = DrawRequest::Kind::DebugString;
    request.mStart = position;
    request.mColor = colour;
    request.mText = text;
    request.mAlignment = alignment;
    Record(request);
    // Set before the early returns, so the caller gets a zero size, not an old value, when there
    // is no font.
    outSize = Vector2(0.0f, 0.0f);
    // Before the fonts have loaded there is no font to draw or measure with.
    if (!Fonts::IsInitialized())
        return;
    const FontHandle handle = Fonts::GetFontHandle(DEBUG_NAME, kDebugFontSize);
    SpriteFont* font = Fonts::GetSpriteFont(handle);
    if (!font)
        return;
    const Vector2 size = font->MeasureString(text);
    TextDrawable drawable;
    drawable.mFont = font;
    drawable.mColor = colour;
    drawable.mOutlineColor = kOpaqueBlack;
    drawable.mOutlineThickness = 1.0f;
    drawable.mPosition = position;
    drawable.mScale = handle.mRatio;
    // The origin stays in the measured, unscaled units, while the size handed back is multiplied
    // by the ratio. Right-aligned text measuring 80 with a ratio of 0.5 has an origin of 80 and
    // reports a width of 40.
    drawable.mOrigin =
        Vector2(alignment == kAlignRight ? size.x : (alignment == kAlignCentre ? size.x / 2.0f : 0.0f), 0.0f);
    drawable.mText = std::move(text);
    DrawString(drawable);
    outSize = Vector2(size.x * handle.mRatio, size.y * handle.mRatio);
}

void DrawManager::DrawModelSprite(uint32_t drawableIndex, int32_t unused, const Rectangle& viewport,
                                  uint32_t targetIndex)
{
    // Both targets are read before anything is changed, because the sprite is drawn with the
    // colour target alone and the pair is bound again at the end.
    RenderTarget2D* colorTarget = GetColorTarget();
    RenderTarget2D* depthTarget = GetDepthTarget();
    VEL_CHECK(IsValidDrawableIndex(drawableIndex), "IsValidDrawableIndex(index)", nullptr);
    if (!IsValidDrawableIndex(drawableIndex))
        return;
    // A copy, so the quad's own drawable, allocated further down, cannot alter the values read
    // from here on.
    const Drawable drawable = *GetDrawable(drawableIndex);
    // Nothing may be drawn from a target that is not there.
    RenderTarget2D* target = TakeModelTarget(targetIndex);
    // The returns up to this point come before any change of target, viewport or batch, so there
    // is nothing to restore.
    if (!target)
        return;
    // This index is in range because TakeModelTarget returns null for one that is not; keep this
    // line after that call.
    Vector2 size = sModelTargetSizes[targetIndex];
    // Raising each side to at least 1 keeps the divisions in FillModelSpriteParams from dividing
    // by zero.
    if (size.x <= 0.0f || size.y <= 0.0f)
        size = Vector2(static_cast<float>(std::max(target->mWidth, 1u)), static_cast<float>(std::max(target->mHeight, 1u)));

    // Binding without a depth target leaves depth out of the sprite's pass. The viewport is set
    // after each of the two target switches in this method.
    SetRenderTarget(colorTarget, nullptr, nullptr);
    SetViewport(viewport);
    const float magnification = std::max(0.0f, Camera::Instance().GetZoom() * Resolution::sScale.x);
    // A magnification of 1.23 becomes 12.3 steps, rounded up to 13, so the scale is 1.3. Small
    // zoom changes therefore often keep the same scale.
    const float scale = std::ceil(magnification * kModelScaleSteps) / kModelScaleSteps;
    RenderParams params;
    FillModelSpriteParams(params, drawable, size, scale);
    Begin(static_cast<uint32_t>(ShaderEffectType::Granny3DSprite), kAlphaBlendState, kFullscreenDepthState, 0,
          &params, nullptr);

    const float x = drawable.mPosition.x;
    const float y = drawable.mPosition.y - drawable.mOrigin.y + drawable.mVerticalOffset;
    // The pivot is taken from the unscaled height, so a shortened model keeps its feet in place.
    const RectangleF quad(x - drawable.mEffectPivot.x * drawable.mEffectSize.x,
                          y - drawable.mEffectPivot.y * drawable.mEffectSize.y, drawable.mEffectSize.x,
                          drawable.mEffectSize.y * drawable.mHeightScale);
    const TextureHandle image = sRenderTargets->GetHandle(target);
    const auto vertical = static_cast<uint8_t>(RenderMeshType::Vertical);
    // The quad is drawn inside the batch begun above, with the target's picture as its texture. On
    // the parallax path DrawTexturedQuad records a Drawable request of its own before the
    // ModelSprite request below.
    if (drawable.mNoParallax)
        DrawTexturedQuadNoParallax(image, quad, kOpaqueWhite, 0.0f, Vector2(0.0f, 0.0f), 0, vertical, 1.0f);
    else
        DrawTexturedQuad(image, quad, kOpaqueWhite, 0.0f, 1.0f, Vector2(0.0f, 0.0f), 0, vertical, 1.0f);
    DrawRequest request;
    request.mKind = DrawRequest::Kind::ModelSprite;
    request.mDrawableIndex = drawableIndex;
    // The request has no field of its own for the model target here, so the flag byte carries its
    // index; it is below kModelTargetCount by now.
    request.mFlag = static_cast<uint8_t>(targetIndex);
    Record(request);
    End();
    SetRenderTarget(colorTarget, depthTarget, nullptr);
    SetViewport(viewport);
}

}  // namespace vel
