// The draw manager's render-thread side: the executors that turn a replayed frame's commands into
// the renderer's batches. A drawable picks its effect by draw mode; modes 0, 3 and 7 share a
// sub-batch with the drawables of the same mode before them, the modes whose uniforms belong to one
// drawable (1, 2, 4, 5 and 6) begin a sub-batch each, and text runs share one while their effect
// and uniforms stay the same. Models and their
// shadows have executors of their own (DrawManagerExecuteModels.cpp).
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Rendering/TextureHandleManager.h"

namespace vel
{

namespace
{

// Maps a channel value of 0 to 255 onto 0.0 to 1.0, so 51 becomes 0.2 and 255 becomes 1.0.
constexpr float kChannel = 1.0f / 255.0f;
// Stands for "no effect": ExecuteBegin then only records the batch, and BeginSubBatch reports it
// and changes nothing.
constexpr uint8_t kNoEffect = static_cast<uint8_t>(ShaderEffectType::Max);

// Draw modes of a Drawable; kTextDrawMode is what a text run leaves as the last one.
enum DrawMode : uint8_t
{
    kDrawModeNormal = 0,
    kDrawModeMovie = 1,
    kDrawModeOutline = 2,
    kDrawModeLight = 3,
    kDrawModeLightAndShadow = 4,
    kDrawModeMultiplyAndLerp = 5,
    kDrawModeAddColorMultiplyAndLerp = 6,
    kDrawModeAddColor = 7,
    // ResolveDrawMode reports this value and anything above it and draws them as mode 0, so a
    // drawable that arrives with 9 is not taken for text.
    kDrawModeInvalid = 8,
    // Lies outside what ResolveDrawMode can return, so the first drawable after a text run always
    // sees a changed mode and begins a sub-batch of its own.
    kTextDrawMode = 9,
};

// The Movie's planes the executors bind.
constexpr uint32_t kPlaneCb = 2;
constexpr uint32_t kPlaneAlpha = 3;
// The light modes use these fixed states in place of the batch's own, which the other modes take
// from sRenderSide.
constexpr uint8_t kLightBlendState = ForgeCommonBlendState::Multiplicative2x;
constexpr uint8_t kLightDepthState = ForgeCommonDepthState::DepthRead;
constexpr uint8_t kLightAndShadowDepthState = ForgeCommonDepthState::None;
constexpr uint8_t kTextBlendState = ForgeCommonBlendState::AlphaBlend;
constexpr uint8_t kTextDepthState = ForgeCommonDepthState::None;

// The values a fancy text run sends to its effect, gathered so that one comparison tells whether
// the run can join the one before it.
struct TextUniforms
{
    Vector2 mTexelSize;
    float mOutlineThickness = 0.0f;
    Color mOutlineColor;
    float mShadowBlur = 0.0f;
    Color mShadowColor;
    Vector2 mShadowOffset;
    float mScale = 0.0f;

    // The defaulted comparison covers every member, so a uniform added to the struct splits
    // batches without further code. Floats compare exactly: thicknesses of 1.0 and 1.001 do not
    // share a batch.
    bool operator==(const TextUniforms& o) const = default;
};

// The render-side batch state: what the last executed Begin set, and what the drawables since.
struct RenderSideBatch
{
    uint8_t mBlendState = 0;
    uint8_t mDepthState = 0;
    // The effect that mode 0 returns to after another mode. It stays kNoEffect until a Begin
    // brings a real one, and a return to mode 0 before that is reported by BeginSubBatch.
    uint8_t mEffect = kNoEffect;
    Matrix4 mTransform = Matrix4::Identity();
    uint8_t mBatchKind = 0;
    // Compared with the next drawable's mode to decide whether the two share a sub-batch. It
    // changes only once something has been drawn, so a skipped drawable does not break a run.
    uint8_t mLastDrawMode = kDrawModeNormal;
    RenderTarget2D* mColorTarget = nullptr;
    uint8_t mTextEffect = kNoEffect;
    // UseHalfResolutionOverlays as read at the first light drawn since the start (the option takes
    // effect on a restart); -1 until then.
    int8_t mHalfResolutionOverlays = -1;
    // The text uniforms last set; a scale of 0 never matches a drawn text's.
    float mSimpleScale = 0.0f;
    // Kept apart from mSimpleScale because each text effect is compared with its own last values.
    // A plain run between two equal fancy runs still separates them, through mTextEffect.
    TextUniforms mFancy;
};

// Shared by the executors without a lock, so they must all run on the same thread. The values
// carry over from one command to the next until a Begin or ResetRenderSide replaces them.
RenderSideBatch sRenderSide;

// The uniform names, hashed once.
struct ExecuteUniformNames
{
    HashGuid mMultiplier{"Multiplier"};
    HashGuid mOutlineThreshold{"u_outlineThreshold"};
    HashGuid mStepSize{"u_StepSize"};
    HashGuid mTexture3{"Texture3"};
    HashGuid mTexture4{"Texture4"};
    HashGuid mShadowMap{"ShadowMap"};
    HashGuid mAtlasRect{"AtlasRect"};
    HashGuid mResolution{"Resolution"};
    HashGuid mLerpColor{"LerpColor"};
    HashGuid mTexelSize{"u_TexelSize"};
    HashGuid mOutlineThickness{"u_OutlineThickness"};
    HashGuid mOutlineColor{"u_OutlineColor"};
    HashGuid mShadowBlur{"u_ShadowBlur"};
    HashGuid mScale{"u_Scale"};
    HashGuid mShadowColor{"u_ShadowColor"};
    HashGuid mShadowOffset{"u_ShadowOffset"};
    HashGuid mResolutionScale{"u_ResolutionScale"};
};

const ExecuteUniformNames& Uniforms()
{
    // Built on the first call, so the strings are hashed once and not for each uniform set.
    static const ExecuteUniformNames kNames;
    return kNames;
}

// The extension of drawables without a valid one: white colours, everything else 0.
const DrawableExt& DefaultDrawableExt()
{
    static const DrawableExt kDefault = [] {
        DrawableExt ext;
        // Assigned after default construction, so these two are zero here whatever defaults
        // DrawableExt gives them.
        ext.mMaskAlpha = 0.0f;
        ext.mMaskAnimation = Vector4{};
        return ext;
    }();
    return kDefault;
}

// A non-null pointer is not enough: a texture whose pool index is -1 counts as not drawable as
// well.
bool IsDrawableTexture(const ForgeTexture* texture)
{
    return texture != nullptr && texture->mPoolIndex != -1;
}

// Both destination forms of a screen quad.
template <typename Destination>
void DrawScreenQuad(ForgeTexture* texture, const Destination& destination, const Rectangle& source, Color colour,
                    const Vector4& vertexExtra, RenderMesh* mesh)
{
    VEL_CHECK(IsDrawableTexture(texture), "texture->IsValid()", nullptr);
    VEL_CHECK(mesh != nullptr, "mesh", nullptr);
    // Repeats the conditions of the checks, so a bad texture or a missing mesh is skipped even
    // where execution continues past a failed check.
    if (!IsDrawableTexture(texture) || !mesh)
        return;
    // Overwrites the caller's mesh with the quad before adding it, so whatever the mesh held
    // before is lost.
    RenderMesh::BuildScreenQuad(*mesh, texture, destination, source, colour, vertexExtra);
    DrawManager::DrawCurrentMesh(mesh);
}

void SetColorUniform(HashGuid name, Color colour)
{
    // The channels go out in the order red, green, blue, alpha: an opaque colour of 255, 51, 0 is
    // sent as 1.0, 0.2, 0.0, 1.0.
    ForgeRenderer::CmdRecord_SetResourceDataFloat4(name, colour.Red() * kChannel, colour.Green() * kChannel,
                                                   colour.Blue() * kChannel, colour.Alpha() * kChannel);
}

// A new sub-batch of the drawable about to be drawn.
void NewSubBatch(const Matrix4& view, uint8_t effect, uint8_t blendState, uint8_t depthState)
{
    // Has to come first: the meshes gathered so far belong to the old effect and states, which
    // BeginSubBatch is about to replace.
    DrawManager::EndSubBatch();
    DrawManager::BeginSubBatch(view, effect, blendState, depthState, 0);
}

// The light batch's view: the batch's, scaled to a smaller target while half-resolution overlays
// are on.
Matrix4 LightView()
{
    // Reads the option once and keeps the answer, so all lights agree on it even if the option
    // changes meanwhile. ResetRenderSide puts the -1 back, after which the next light reads it
    // again.
    if (sRenderSide.mHalfResolutionOverlays < 0)
        sRenderSide.mHalfResolutionOverlays = ConfigOptions::UseHalfResolutionOverlays ? 1 : 0;
    const RenderTarget2D* target = sRenderSide.mColorTarget;
    const Rectangle full = Resolution::sFullViewport;
    // Without a colour target or with an empty viewport there is no ratio to scale by, so the
    // batch's transform is used as it is. The size test also keeps the divisions below from
    // dividing by zero.
    if (sRenderSide.mHalfResolutionOverlays == 0 || !target || full.width <= 0 || full.height <= 0)
        return sRenderSide.mTransform;
    // A target of 960 by 540 under a full viewport of 1920 by 1080 scales x and y by 0.5. A target
    // of the viewport's size scales by 1 and leaves the view unchanged.
    return sRenderSide.mTransform * Matrix4::Scale(static_cast<float>(target->mWidth) / static_cast<float>(full.width),
                                                   static_cast<float>(target->mHeight) / static_cast<float>(full.height),
                                                   1.0f);
}

// "AtlasRect" and "Resolution" of a light-and-shadow drawable, from the mip its scale selects.
void SetShadowAtlasUniforms(const Drawable& drawable)
{
    const TextureData* mip = TextureHandleManager::SelectMip(drawable.mTexture, drawable.mScale.x);
    if (!mip || !mip->mTexturePtr)
        return;
    const Rectangle& source = mip->mAtlasEntry.mRect;
    const float atlasWidth = static_cast<float>(mip->mTexturePtr->mWidth);
    const float atlasHeight = static_cast<float>(mip->mTexturePtr->mHeight);
    // An empty frame or texture has no rectangle to map into.
    if (source.width <= 0 || source.height <= 0 || atlasWidth <= 0.0f || atlasHeight <= 0.0f)
        return;
    const float width = static_cast<float>(source.width);
    const float height = static_cast<float>(source.height);
    // Holds the frame's offset in the atlas and the inverse of its share of it, so that (uv - xy)
    // * zw runs from 0 to 1 across the frame. A 128 by 64 frame at (256, 128) in a 1024 by 512
    // atlas gives 0.25, 0.25, 8, 8; the frame's middle at u = 0.3125 maps to 0.0625 * 8 = 0.5.
    ForgeRenderer::CmdRecord_SetResourceDataFloat4(Uniforms().mAtlasRect, static_cast<float>(source.x) / atlasWidth,
                                                   static_cast<float>(source.y) / atlasHeight, atlasWidth / width,
                                                   atlasHeight / height);
    // The frame's size in pixels after scaling, with the same scale that selected the mip: 128 by
    // 64 at 0.5 gives 64 by 32.
    ForgeRenderer::CmdRecord_SetResourceDataFloat2(Uniforms().mResolution, width * drawable.mScale.x,
                                                   height * drawable.mScale.x);
}

// The effective mode: movies draw as mode 1, an unknown mode (reported) as mode 0, and a movie
// mode without a movie to show as mode 0 with the drawable's own texture.
uint8_t ResolveDrawMode(const Drawable& drawable, const TextureData& data)
{
    const AtlasNameSuffix suffix = data.mAtlasEntry.mNameSuffix;
    // A Bink suffix marks a movie frame by itself, while an entry without a suffix needs a movie
    // on the drawable. Any other suffix leaves the choice to mDrawMode, even if the drawable has a
    // movie. For a movie frame mDrawMode is ignored.
    const bool movieFrame = suffix == AtlasNameSuffix::Bink || (suffix == AtlasNameSuffix::None && drawable.mMovie);
    if (movieFrame)
        return drawable.mMovie ? kDrawModeMovie : kDrawModeNormal;
    uint8_t mode = drawable.mDrawMode;
    if (mode >= kDrawModeInvalid)
    {
        VEL_REPORT("false", nullptr, "Invalid draw mode %u", static_cast<uint32_t>(mode));
        mode = kDrawModeNormal;
    }
    // PrepareDrawMode dereferences mMovie in the movie mode, so that mode must not leave here
    // without one.
    if (mode == kDrawModeMovie && !drawable.mMovie)
        return kDrawModeNormal;
    return mode;
}

// A movie plane's texture; the white texture for a plane the movie does not have.
ForgeTexture* PlaneOrWhite(const Bink::Movie& movie, uint32_t plane)
{
    // The index is tested against the number of handles: a movie with three handles has none at
    // index 3 and gets the white texture there. So does a handle that yields no texture.
    ForgeTexture* texture = plane < movie.mHandles.size() ? movie.mHandles[plane].GetTexture() : nullptr;
    return texture ? texture : DrawManager::GetWhiteTextureHandle().GetTexture();
}

// Begins what the mode needs and sets its uniforms; false when the drawable draws nothing.
bool PrepareDrawMode(uint8_t mode, const Drawable& drawable, const DrawableExt& ext)
{
    const RenderSideBatch& batch = sRenderSide;
    // ExecuteBegin sets the last mode to 0, so the first ordinary drawables after it use the state
    // it set. Modes 0, 0, 7, 7, 0 after a Begin make two new sub-batches: one at the first 7 and
    // one at the final 0.
    const bool modeChanged = batch.mLastDrawMode != mode;
    switch (mode)
    {
    case kDrawModeMovie:
    {
        NewSubBatch(batch.mTransform, static_cast<uint8_t>(ShaderEffectType::YUVA), batch.mBlendState, batch.mDepthState);
        // Bound after the sub-batch has begun, so the textures go with the new effect and not with
        // the batch just ended. The other modes set their uniforms in the same order for the same
        // reason.
        ForgeRenderer::SetResourceTexture(Uniforms().mTexture3, "Texture3", PlaneOrWhite(*drawable.mMovie, kPlaneCb));
        ForgeRenderer::SetResourceTexture(Uniforms().mTexture4, "Texture4", PlaneOrWhite(*drawable.mMovie, kPlaneAlpha));
        return true;
    }
    case kDrawModeOutline:
        NewSubBatch(batch.mTransform,
                    static_cast<uint8_t>(ConfigOptions::EditingMode ? ShaderEffectType::EditorOutline
                                                                    : ShaderEffectType::Outline),
                    batch.mBlendState, batch.mDepthState);
        ForgeRenderer::CmdRecord_SetResourceDataFloat(Uniforms().mOutlineThreshold, ext.mOutlineThreshold);
        ForgeRenderer::CmdRecord_SetResourceDataFloat2(Uniforms().mStepSize, ext.mStepSize.x, ext.mStepSize.y);
        // The editor's outline is drawn in the drawable's colour, which its effect takes as a uniform.
        if (ConfigOptions::EditingMode)
            SetColorUniform(Uniforms().mOutlineColor, drawable.mColor);
        return true;
    case kDrawModeLight:
        // Lights set no uniforms of their own, so a run of them needs the scaled view and the
        // light states only once, at its first drawable.
        if (modeChanged)
            NewSubBatch(LightView(), static_cast<uint8_t>(ShaderEffectType::Light), kLightBlendState, kLightDepthState);
        return true;
    case kDrawModeLightAndShadow:
        // Tested before NewSubBatch, so a drawable without a shadow map leaves the open sub-batch
        // as it is and the next drawable can still join it.
        if (!ext.mShadowMap)
            return false;
        // Takes the batch's own transform, not LightView's scaled one, and turns depth off where
        // the plain light reads it.
        NewSubBatch(batch.mTransform, static_cast<uint8_t>(ShaderEffectType::LightAndShadow), kLightBlendState,
                    kLightAndShadowDepthState);
        ForgeRenderer::SetResourceTexture(Uniforms().mShadowMap, "ShadowMap", ext.mShadowMap);
        SetShadowAtlasUniforms(drawable);
        return true;
    case kDrawModeMultiplyAndLerp:
    case kDrawModeAddColorMultiplyAndLerp:
        // Both modes take their lerp colour from the extension, so the drawable is expected to
        // bring one. Without a valid index the colour comes from DefaultDrawableExt.
        VEL_CHECK(drawable.mDrawableExtIndex != 0, "drawable.mDrawableExtIndex != 0", nullptr);
        NewSubBatch(batch.mTransform,
                    static_cast<uint8_t>(mode == kDrawModeMultiplyAndLerp ? ShaderEffectType::MultiplyAndLerp
                                                                          : ShaderEffectType::AddColorMultiplyAndLerp),
                    batch.mBlendState, batch.mDepthState);
        SetColorUniform(Uniforms().mLerpColor, ext.mLerpColor);
        return true;
    case kDrawModeAddColor:
        if (modeChanged)
            NewSubBatch(batch.mTransform, static_cast<uint8_t>(ShaderEffectType::AddColor), batch.mBlendState,
                        batch.mDepthState);
        return true;
    default:
        // Coming back from another mode restores the effect, transform and states that the batch
        // stored. Only mode 0 gets here, since ResolveDrawMode lets no unknown mode through.
        if (modeChanged)
            NewSubBatch(batch.mTransform, batch.mEffect, batch.mBlendState, batch.mDepthState);
        return true;
    }
}

// A drawable whose atlas entry asks for it is drawn alone with the alpha-lit effect.
void DrawWithAlphaLighting(RenderMesh* mesh)
{
    // Remembered so that the drawables after this one continue in the effect they share;
    // transform, blend and depth are not touched.
    const uint8_t effect = ForgeRenderer::GetShaderEffect();
    // Closes the batch gathered so far before the effect changes, or its meshes would be recorded
    // with the alpha-lit one.
    ForgeRenderer::CmdRecord_End();
    ForgeRenderer::SetShaderEffect(static_cast<uint8_t>(ShaderEffectType::Lighting3DAlpha));
    DrawManager::DrawCurrentMesh(mesh);
    // Closes the batch holding just this mesh while the alpha-lit effect is still set; restoring
    // the effect first would lose it for the mesh.
    ForgeRenderer::CmdRecord_End();
    ForgeRenderer::SetShaderEffect(effect);
}

bool IsLightMode(uint8_t mode)
{
    return mode == kDrawModeLight || mode == kDrawModeLightAndShadow;
}

// The text effect of a run: the plain one when it has no outline, blur or shadow offset.
uint8_t ChooseTextEffect(const TextDrawable& text)
{
    // Thickness and blur count only above zero, but a shadow offset counts in either direction: an
    // offset of (-2, 0) makes the run fancy, a thickness of -1 does not. OnlyFancyText rules out
    // the plain effect altogether.
    const bool plain = text.mOutlineThickness <= 0.0f && text.mShadowBlur <= 0.0f && text.mShadowOffset.x == 0.0f &&
                       text.mShadowOffset.y == 0.0f && !ConfigOptions::OnlyFancyText;
    return static_cast<uint8_t>(plain ? ShaderEffectType::DistanceFieldText : ShaderEffectType::DistanceFieldFancy);
}

}  // namespace

void DrawManager::ExecuteBegin(uint8_t blendState, uint8_t depthState, uint8_t rendererFlag, uint8_t effect,
                               const RenderParams& params, const Matrix4& transform)
{
    // Without an effect the renderer is left alone, yet the states and transform below are still
    // recorded for the drawables whose mode brings its own effect.
    if (effect != kNoEffect)
    {
        ForgeRenderer::SetShaderEffect(effect);
        ForgeRenderer::SetTransform(transform);
        ForgeRenderer::SetScissorEnabled(rendererFlag == 1 ? 1 : 0);
        const Vector2 camera = RenderCommands::GetRenderCameraPosition();
        ForgeRenderer::SetCameraPosition(camera.x, camera.y, 0.0f);
        ForgeRenderer::SetCameraZoom(RenderCommands::GetRenderCameraZoom());
        ForgeRenderer::SetBlendState(blendState);
        ForgeRenderer::SetDepthState(depthState);
        // Comes after the transform, camera position and zoom, here and in BeginSubBatch, so that
        // the matrices reflect the new values.
        ForgeRenderer::UpdateCameraMatrices();
        // Applied once per Begin, with the batch's effect already set; BeginSubBatch does not
        // repeat it.
        RenderParams::Apply(params);
        // The multiplier follows the blend state: 1.0 for Multiplicative, 2.0 for
        // Multiplicative2x. Any other blend state leaves the uniform as it was.
        if (effect == static_cast<uint8_t>(ShaderEffectType::Multiplicative))
        {
            if (blendState == ForgeCommonBlendState::Multiplicative)
                ForgeRenderer::CmdRecord_SetResourceDataFloat(Uniforms().mMultiplier, 1.0f);
            else if (blendState == ForgeCommonBlendState::Multiplicative2x)
                ForgeRenderer::CmdRecord_SetResourceDataFloat(Uniforms().mMultiplier, 2.0f);
        }
    }
    sRenderSide.mBlendState = blendState;
    sRenderSide.mDepthState = depthState;
    sRenderSide.mEffect = effect;
    sRenderSide.mTransform = transform;
    sRenderSide.mBatchKind = 0;
    // Matches the effect just set, so an ordinary drawable needs no sub-batch. It also keeps a
    // text run from joining one drawn before this Begin.
    sRenderSide.mLastDrawMode = kDrawModeNormal;
}

void DrawManager::ExecuteEnd()
{
    ForgeRenderer::CmdRecord_End();
}

// Sets the renderer up as ExecuteBegin does but leaves sRenderSide alone, so the batch's own
// effect and transform remain there for mode 0 to return to. The caller must have ended the
// previous sub-batch. Only a flag of 1 turns the scissor on.
void DrawManager::BeginSubBatch(const Matrix4& viewMatrix, uint8_t effect, uint8_t blendState, uint8_t depthState,
                                uint8_t flag)
{
    if (effect == kNoEffect)
    {
        VEL_REPORT("0", nullptr);
        return;
    }
    ForgeRenderer::SetShaderEffect(effect);
    ForgeRenderer::SetTransform(viewMatrix);
    ForgeRenderer::SetScissorEnabled(flag == 1 ? 1 : 0);
    const Vector2 camera = RenderCommands::GetRenderCameraPosition();
    ForgeRenderer::SetCameraPosition(camera.x, camera.y, 0.0f);
    ForgeRenderer::SetCameraZoom(RenderCommands::GetRenderCameraZoom());
    ForgeRenderer::SetBlendState(blendState);
    ForgeRenderer::SetDepthState(depthState);
    ForgeRenderer::UpdateCameraMatrices();
}

void DrawManager::EndSubBatch()
{
    ForgeRenderer::CmdRecord_End();
}

void DrawManager::ExecuteDraw(RenderMesh* mesh, uint32_t drawableIndex)
{
    const Drawable& drawable = *RenderCommands::GetReadDrawable(drawableIndex);
    const DrawableExt& ext = IsValidDrawableExtIndex(drawable.mDrawableExtIndex)
                                 ? *RenderCommands::GetReadDrawableExt(drawable.mDrawableExtIndex)
                                 : DefaultDrawableExt();
    const TextureData* data = TextureHandleManager::Get(drawable.mTexture);
    // This rejection and the one for a missing mesh come before any batch state changes, so the
    // next drawable is batched as if this one had not been there.
    if (!data)
    {
        VEL_REPORT("false", nullptr, "Invalid Texture Handle in drawable, skipping draw.");
        return;
    }
    if (!mesh)
    {
        VEL_REPORT("mesh", nullptr);
        return;
    }
    const uint8_t mode = ResolveDrawMode(drawable, *data);
    // The blend state in force before the light modes, which later ordinary drawables return to.
    if (IsLightMode(mode) && !IsLightMode(sRenderSide.mLastDrawMode))
        sRenderSide.mBlendState = ForgeRenderer::GetBlendState();
    if (!PrepareDrawMode(mode, drawable, ext))
        return;
    // Taken after PrepareDrawMode, which may have changed the effect, and before
    // DrawWithAlphaLighting swaps in its temporary one.
    ForgeRenderer::SetLast2DEffect(ForgeRenderer::GetShaderEffect());
    // The alpha-lit effect replaces only the ordinary one; drawables in the other modes keep their
    // effect even if the atlas entry has the flag.
    if (mode == kDrawModeNormal && (data->mAtlasEntry.mFlags & TextureAtlasEntry::kFlagPackage3) != 0)
        DrawWithAlphaLighting(mesh);
    else
        DrawCurrentMesh(mesh);
    // Stores the resolved mode, not mDrawMode: a movie frame whose own mode is 0 must count as a
    // movie, or an ordinary drawable after it would stay in the movie's effect.
    sRenderSide.mLastDrawMode = mode;
}

void DrawManager::ExecuteDrawString(const RenderCommandDrawString& command)
{
    const TextDrawable& text = command.mDrawable;
    const SpriteFont* font = text.mFont;
    const ForgeTexture* fontTexture = font ? font->GetTexture() : nullptr;
    VEL_CHECK(fontTexture != nullptr, "font && font->GetTexture()", nullptr);
    // An empty texture has no texel size, and the divisions below would divide by zero.
    if (!fontTexture || fontTexture->mWidth == 0 || fontTexture->mHeight == 0)
        return;
    const uint8_t effect = ChooseTextEffect(text);
    const bool fancy = effect == static_cast<uint8_t>(ShaderEffectType::DistanceFieldFancy);
    // Filled for plain runs too, but compared and stored only for fancy ones.
    TextUniforms uniforms;
    // The size of one texel in texture coordinates: a 1024 by 512 font texture gives 1/1024 and
    // 1/512.
    uniforms.mTexelSize = Vector2(1.0f / static_cast<float>(fontTexture->mWidth),
                                  1.0f / static_cast<float>(fontTexture->mHeight));
    uniforms.mOutlineThickness = text.mOutlineThickness;
    uniforms.mOutlineColor = text.mOutlineColor;
    uniforms.mShadowBlur = text.mShadowBlur;
    uniforms.mShadowColor = text.mShadowColor;
    uniforms.mShadowOffset = text.mShadowOffset;
    uniforms.mScale = text.mScale;
    const bool cacheDiffers = fancy ? !(sRenderSide.mFancy == uniforms) : sRenderSide.mSimpleScale != text.mScale;
    // A run joins the previous one only if its uniforms match, nothing of another mode was drawn
    // in between and the effect is the same. Two plain runs at scale 1.0 share a batch; a third at
    // 1.5 begins a new one.
    const bool newBatch =
        cacheDiffers || sRenderSide.mLastDrawMode != kTextDrawMode || sRenderSide.mTextEffect != effect;
    if (newBatch)
    {
        // The old batch is ended before any uniform changes, so its glyphs keep the values they
        // were added under.
        EndSubBatch();
        sRenderSide.mTextEffect = effect;
        // Set ahead of the uniforms below, which are meant for this effect; BeginSubBatch sets it
        // again with the remaining states.
        ForgeRenderer::SetShaderEffect(effect);
    }
    const ExecuteUniformNames& names = Uniforms();
    if (fancy)
    {
        ForgeRenderer::CmdRecord_SetResourceDataFloat2(names.mTexelSize, uniforms.mTexelSize.x, uniforms.mTexelSize.y);
        ForgeRenderer::CmdRecord_SetResourceDataFloat(names.mOutlineThickness, text.mOutlineThickness);
        SetColorUniform(names.mOutlineColor, text.mOutlineColor);
        ForgeRenderer::CmdRecord_SetResourceDataFloat(names.mShadowBlur, text.mShadowBlur);
        SetColorUniform(names.mShadowColor, text.mShadowColor);
        ForgeRenderer::CmdRecord_SetResourceDataFloat2(names.mShadowOffset, text.mShadowOffset.x, text.mShadowOffset.y);
        sRenderSide.mFancy = uniforms;
    }
    else
    {
        sRenderSide.mSimpleScale = text.mScale;
    }
    ForgeRenderer::CmdRecord_SetResourceDataFloat(names.mScale, text.mScale);
    ForgeRenderer::CmdRecord_SetResourceDataFloat(names.mResolutionScale, Resolution::sScale.x);
    // Text is placed by the resolution's scale matrix, not by the batch's transform. mMarquee
    // serves as the flag, so a value of 1 turns the scissor on for the run.
    if (newBatch)
        BeginSubBatch(Resolution::sScaleMatrix, effect, kTextBlendState, kTextDepthState, text.mMarquee);
    sRenderSide.mLastDrawMode = kTextDrawMode;
    // The glyphs join the batch as meshes of their own kind, which starts them in the last 2D
    // effect: the text's, while they are added.
    const uint8_t last2DEffect = ForgeRenderer::GetLast2DEffect();
    ForgeRenderer::SetLast2DEffect(effect);
    font->Draw(text);
    ForgeRenderer::SetLast2DEffect(last2DEffect);
}

void DrawManager::ExecuteDrawDepth(RenderMesh* mesh, uint8_t kind)
{
    // The kind comes with the command and not from sRenderSide, so depth draws neither read nor
    // change the 2D batch state.
    ForgeRenderer::AddToBatch(mesh, kind != 0);
}

// Adds the mesh under whatever effect and states are in force; the caller must have set them up
// beforehand.
void DrawManager::DrawCurrentMesh(RenderMesh* mesh)
{
    ForgeRenderer::AddToBatch(mesh, sRenderSide.mBatchKind != 0);
}

void DrawManager::ExecuteDraw2D(ForgeTexture* texture, const Rectangle& destination, const Rectangle& source,
                                Color colour, const Vector4& vertexExtra, RenderMesh* mesh)
{
    // Goes straight to the batch in force, without resolving a draw mode or beginning a sub-batch.
    DrawScreenQuad(texture, destination, source, colour, vertexExtra, mesh);
}

void DrawManager::ExecuteDraw2DF(ForgeTexture* texture, const RectangleF& destination, const Rectangle& source,
                                 Color colour, const Vector4& vertexExtra, RenderMesh* mesh)
{
    DrawScreenQuad(texture, destination, source, colour, vertexExtra, mesh);
}

void DrawManager::ExecuteClear(bool clearColor, bool clearDepth, Color colour, float depth, float stencil,
                               bool clearThird)
{
    // The colour is scaled to 0.0 to 1.0 here, while depth and stencil are passed on as given.
    ForgeRenderer::SetClearActions(clearColor ? 1 : 0, clearDepth ? 1 : 0, clearThird, colour.Red() * kChannel,
                                   colour.Green() * kChannel, colour.Blue() * kChannel, colour.Alpha() * kChannel,
                                   depth, stencil);
}

void DrawManager::ExecuteSetRenderTarget(RenderTarget2D* colorTarget, RenderTarget2D* thirdTarget,
                                         RenderTarget2D* depthTarget)
{
    ForgeRenderer::SetRenderTargets(colorTarget, thirdTarget, depthTarget);
    // A target counts only if it has a render target behind it and a size above zero. Otherwise,
    // as with no colour target, the full viewport is used.
    const bool sized = colorTarget && colorTarget->GetRenderTarget() && colorTarget->mWidth > 0 && colorTarget->mHeight > 0;
    if (sized)
        ForgeRenderer::SetViewport(0, 0, static_cast<int32_t>(colorTarget->mWidth),
                                   static_cast<int32_t>(colorTarget->mHeight));
    else
    {
        const Rectangle full = GetFullViewport();
        ForgeRenderer::SetViewport(full.x, full.y, full.width, full.height);
    }
    // Kept so that LightView can compare the target's size with the full viewport. The pointer is
    // not owned, so the target must outlive its use here, until another is set or ResetRenderSide
    // clears it.
    sRenderSide.mColorTarget = colorTarget;
}

void DrawManager::ExecuteSetViewport(const Rectangle& viewport)
{
    ForgeRenderer::SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void DrawManager::ExecuteSetScissor(const Rectangle& scissor)
{
    // Sets only the rectangle; whether it applies depends on the flag given to ExecuteBegin or
    // BeginSubBatch.
    ForgeRenderer::SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
}

void DrawManager::ExecuteResetAmbientLight()
{
    ForgeRenderer::SetAmbientLight(1.0f, 1.0f, 1.0f);
}

void DrawManager::ExecuteSetAmbientLight(float red, float green, float blue)
{
    // The channels are passed on unscaled, unlike the Color of ExecuteClear, so full light is 1.0
    // and not 255.
    ForgeRenderer::SetAmbientLight(red, green, blue);
}

void DrawManager::ResetRenderSide()
{
    // Forgets the colour target, the last text uniforms and the stored overlay option along with
    // the batch. The renderer's own state is not touched, so a Begin has to follow before ordinary
    // drawables.
    sRenderSide = RenderSideBatch();
}

void DrawManager::ClearRenderBatchKind()
{
    // Leaves the other fields as they are, so the drawables that follow can still share the open
    // sub-batch.
    sRenderSide.mBatchKind = 0;
}

}  // namespace vel
