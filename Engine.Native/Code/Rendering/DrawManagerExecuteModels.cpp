// Model drawing's executors (render thread): ordinary model draws, thumbnails, the shadow pass and
// the shadow-cast quad. Each model mesh is drawn through its render mesh with per-batch uniforms
// and a bone palette built from the read slot's bone matrices in the thread's bump allocator,
// rewound after every mesh so that skinning makes no heap allocation.
//
// The model registry is read under the read side of its lock. A model missing from it, or whose
// mesh count is no longer the recorded one (a hot load between recording and replay), is reported
// and skipped; so is a mesh whose palette would read past the slot's bone matrices.
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/ReadWriteLock.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/Span.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/TextureHandleManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vel
{
namespace
{

// Replays recorded model draws into render batches. Each executor looks up its drawable in the
// read slot, derives a world matrix from it, then walks the registry's meshes under the read lock
// and keeps those whose mKind suits the pass. The recorded render meshes run parallel to the
// registry's, so one index serves both, and the mesh counts are compared before any indexing.
// DrawModelMesh is the common last step for model passes: it binds textures, object matrix and
// bone palette, and batches the mesh. The shadow-cast executor uses no registry data and batches
// one quad built from a second drawable.
constexpr float kModelChannel = 1.0f / 255.0f;
// Values of Drawable::mDrawMode that the model executor treats specially: 5 lets the extension's
// lerp colour through, 7 turns on ShouldAdd. Other modes send a zero lerp colour and ShouldAdd 0.
constexpr uint8_t kModelDrawModeLerp = 5;
constexpr uint8_t kModelDrawModeAdd = 7;
constexpr float kModelSizeSteps = 10.0f;
constexpr float kShadowFadeHeight = 400.0f;
constexpr uint32_t kModelMatrixFloats = 16;

// Degrees to radians with the double constant, rounded to float.
float ModelRadians(float degrees)
{
    return static_cast<float>(degrees * (std::numbers::pi / 180.0));
}

constexpr float kModelQuarterTurn = static_cast<float>(std::numbers::pi / 2.0);
constexpr float kModelHalfTurn = static_cast<float>(std::numbers::pi);

// The strings must match the uniform and effect names that the shaders declare, since each lookup
// goes through the hash of the string.
struct ModelUniformNames
{
    HashGuid mObjDepth{"ObjDepth"};
    HashGuid mObjToWorld{"ObjToWorld"};
    HashGuid mBoneMatrices{"BoneMatrices"};
    HashGuid mObjColor{"ObjColor"};
    HashGuid mShouldAdd{"ShouldAdd"};
    HashGuid mLerpColor{"LerpColor"};
    HashGuid mTextureOffset{"TextureOffset"};
    HashGuid mMaskAnimation{"MaskAnimation"};
    HashGuid mMaskAlpha{"MaskAlpha"};
    HashGuid mTotalHeight{"TotalHeight"};
    HashGuid mStartHeight{"StartHeight"};
    HashGuid mDiscardHeight{"DiscardHeight"};
    HashGuid mShadowProj{"ShadowProj"};
    HashGuid mShadowMat{"ShadowMat"};
    HashGuid mAlpha{"Alpha"};
    HashGuid mShadowCastEffect{"ShadowCast3D"};
};

const ModelUniformNames& ModelUniforms()
{
    // Built on the first call and reused afterwards, so the names are not hashed again for every
    // mesh.
    static const ModelUniformNames sNames;
    return sNames;
}

// The model's record when it is there and still has the recorded mesh count; null (reported)
// otherwise. The caller holds the registry's read lock.
const GrannyModelData* FindReplayedModel(HashGuid model, uint32_t meshCount)
{
    const GrannyModelDataMap& models = Granny3D::GetModelData();
    const auto found = models.find(model);
    VEL_CHECK(found != models.end(), "itr != Granny3D::GetModelData().end()", nullptr, "Model %s is not loaded",
              model.c_str());
    // Tested again after the report so that end() is never dereferenced. The pointer returned
    // below points into the registry and must not outlive the caller's lock.
    if (found == models.end())
        return nullptr;
    const GrannyModelData& data = found->second;
    VEL_CHECK(data.mMeshes.size() == meshCount, "modelData.mMeshes.size() == command.mMeshCount", nullptr,
              "Model %s has %zu meshes where %u were recorded; not drawn", model.c_str(), data.mMeshes.size(),
              meshCount);
    // Equality matters because the executors use one index for the registry's meshes and the
    // command's render meshes. With 3 recorded and 4 loaded now, the pairs could no longer be
    // relied on.
    return data.mMeshes.size() == meshCount ? &data : nullptr;
}

// Builds the mesh's bone palette in the bump allocator and hands it to "BoneMatrices"; false (and
// nothing set) when a palette entry lies past the read slot's bone matrices.
bool SetBonePalette(const GrannyMeshData& mesh, uint32_t boneStart, ThreadBumpAllocator& allocator)
{
    const MeshBinding& binding = mesh.mBinding;
    const std::vector<Matrix4>& bones = RenderCommands::GetReadBoneMatrices();
    // A negative binding count is taken as 0. The mesh then passes the next test even with a null
    // palette, and is drawn with an empty matrix array.
    const uint32_t count = static_cast<uint32_t>(std::max(binding.mBindingCount, 0));
    auto* palette = static_cast<Matrix4*>(allocator.Alloc(uint64_t{count} * sizeof(Matrix4), alignof(Matrix4)));
    if (count != 0 && (!palette || !binding.mBoneIndices))
        return false;
    for (uint32_t k = 0; k < count; ++k)
    {
        // Mesh bindings count from the model's first bone, and boneStart moves them to the model's
        // place in the slot: start 40 and binding 3 read matrix 43. The sum is 64-bit so that it
        // cannot wrap back into range, and a negative binding is refused separately below.
        const uint64_t bone = uint64_t{boneStart} + static_cast<uint32_t>(binding.mBoneIndices[k]);
        VEL_CHECK(binding.mBoneIndices[k] >= 0 && bone < bones.size(), "bone < boneMatrices.size()", nullptr,
                  "Bone binding %u reads matrix %llu of %zu; mesh not drawn", k,
                  static_cast<unsigned long long>(bone), bones.size());
        if (binding.mBoneIndices[k] < 0 || bone >= bones.size())
            return false;
        palette[k] = bones[bone];
    }
    // Reached only when every entry has been checked and copied, so a half-filled palette never
    // gets to the uniform.
    ForgeRenderer::CmdRecord_SetResourceDataMatrixArrayPerBatch(ModelUniforms().mBoneMatrices,
                                                                Span<const Matrix4>(palette, count));
    return true;
}

void SetModelColour(HashGuid name, Color colour, uint8_t alpha)
{
    // Brings 8-bit channels to the range 0 to 1, so 51 becomes 0.2. Alpha is a parameter of its
    // own because an outline takes its colour from one field of the drawable and its alpha from
    // another.
    ForgeRenderer::CmdRecord_SetResourceDataFloat4PerBatch(name, colour.Red() * kModelChannel,
                                                           colour.Green() * kModelChannel, colour.Blue() * kModelChannel, alpha * kModelChannel);
}

// The render mesh of one model mesh with its two textures, then the palette and the object
// matrix; draws unless the palette failed. The allocator is rewound either way.
void DrawModelMesh(RenderMesh* renderMesh, const GrannyMeshData& mesh, ForgeTexture* texture,
                   ForgeTexture* secondTexture, const Matrix4& objToWorld, uint32_t boneStart)
{
    ThreadBumpAllocator& allocator = App::GetThreadBumpAllocator();
    // Taken before the palette is allocated, so rewinding to it releases exactly what this mesh
    // used. The rewind has to come after AddToBatch, because the palette lies in that memory.
    const uint64_t mark = allocator.mOffset;
    renderMesh->mTexture = texture;
    renderMesh->mSecondTexture = secondTexture;
    RenderMesh::InitFromModelMesh(*renderMesh, mesh);
    ForgeRenderer::CmdRecord_SetResourceDataMatrixPerBatch(ModelUniforms().mObjToWorld, objToWorld);
    // A failed palette leaves the textures and object matrix set but adds no batch, so this mesh
    // is dropped and the caller's loop goes on with the next one.
    if (SetBonePalette(mesh, boneStart, allocator))
        ForgeRenderer::AddToBatch(renderMesh, false);
    allocator.Rewind(mark);
}

ForgeTexture* WhiteModelTexture()
{
    return DrawManager::GetWhiteTextureHandle().GetTexture();
}

ForgeTexture* BlankModelTexture()
{
    return DrawManager::GetBlankTextureHandle().GetTexture();
}

// The atlas rectangle of a texture handle over its texture's size; (0, 0, 1, 1) without one.
void ModelTextureOffset(TextureHandle handle, float (&offset)[4])
{
    const TextureData* data = TextureHandleManager::Get(handle);
    const ForgeTexture* texture = handle.GetTexture();
    // Returning here leaves the array untouched, so the caller must have filled it beforehand. The
    // size test also keeps the divisions below from dividing by zero.
    if (!data || !texture || texture->mWidth == 0 || texture->mHeight == 0)
        return;
    const Rectangle& rect = data->mAtlasEntry.mRect;
    const float width = static_cast<float>(texture->mWidth);
    const float height = static_cast<float>(texture->mHeight);
    // Texels become fractions of the whole texture: a rectangle at x 256 with width 128 in a
    // texture 1024 wide gives offset 0.25 and extent 0.125.
    offset[0] = static_cast<float>(rect.x) / width;
    offset[1] = static_cast<float>(rect.y) / height;
    offset[2] = static_cast<float>(rect.width) / width;
    offset[3] = static_cast<float>(rect.height) / height;
}

const DrawableExt& ModelDrawableExt(const Drawable& drawable)
{
    static const DrawableExt sDefaultModelExt;
    // Index 0 means that the drawable has no extension. In that case, or when the lookup gives
    // null, the shared default is returned, so callers can use the reference without a test.
    const DrawableExt* ext = drawable.mDrawableExtIndex != 0
                                 ? RenderCommands::GetReadDrawableExt(drawable.mDrawableExtIndex)
                                 : nullptr;
    return ext ? *ext : sDefaultModelExt;
}

bool HasModelMeshes(const RenderCommandDraw3D& command, const GrannyModelData& data)
{
    VEL_CHECK(!command.mMeshes.empty(), "meshes.size()", nullptr);
    // The mesh loops run to the registry's count while indexing command.mMeshes, so the command
    // needs at least that many entries. Extra ones do no harm.
    return command.mMeshes.size() >= data.mMeshes.size();
}

}  // namespace

// Rounds the on-screen scale up to the next tenth, so a model's size changes in steps as the zoom
// moves. With zoom 1.23 and a resolution scale of 1, 12.3 rounds up to 13 and the factor is 1.3. A
// negative zoom counts as 0 and gives 0.
float DrawManager::GetModelSizeFactor(float zoom)
{
    return std::ceil(std::max(zoom, 0.0f) * Resolution::sScale.x * kModelSizeSteps) / kModelSizeSteps;
}

// Places an ordinary model. The product acts from right to left: the drawable's own transform
// first, then uniform scale, turn about Y, tilt about X, and translation last. Changing that order
// would make the model orbit the origin instead of turning in place.
Matrix4 DrawManager::BuildModelMatrix(const Drawable& drawable, float zoom)
{
    const Matrix4 rx = Matrix4::RotationX(ModelRadians(drawable.mRotation3D.x) - kModelQuarterTurn);
    // mShaderParams[1] is added without conversion, so it has to be in radians already, while
    // mRotation3D is in degrees.
    const Matrix4 ry =
        Matrix4::RotationY(drawable.mShaderParams[1] + ModelRadians(drawable.mRotation3D.y) + kModelQuarterTurn);
    Matrix4 translation;
    float scale = drawable.mScale.x;
    // With no effect size the model stands at its position less its origin. If either axis is set,
    // it is placed by a pivot inside a rectangle instead, and the position is not used at all.
    if (drawable.mEffectSize.x == 0.0f && drawable.mEffectSize.y == 0.0f)
    {
        // Y is doubled here, in the branch below and in the shadow's matrix and projection centre.
        // These must change together, or model and shadow drift apart vertically.
        translation = Matrix4::Translation(
            drawable.mPosition.x - drawable.mOrigin.x,
            (drawable.mPosition.y - drawable.mOrigin.y + drawable.mVerticalOffset) * 2.0f, 0.0f);
    }
    else
    {
        const float k = GetModelSizeFactor(zoom);
        // The rectangle's size grows with the stepped zoom but its offset does not: offset 100,
        // pivot 0.5, size 200 and factor 1.3 put the model at x = 230. The model's scale takes the
        // same factor, so it keeps its proportion to the rectangle.
        translation = Matrix4::Translation(
            drawable.mEffectOffset.x + drawable.mEffectPivot.x * drawable.mEffectSize.x * k,
            (drawable.mEffectOffset.y + drawable.mEffectPivot.y * drawable.mEffectSize.y * k) * 2.0f, 0.0f);
        scale *= k;
    }
    return translation * rx * ry * Matrix4::Scale(scale, scale, scale) * drawable.mTransform;
}

// Falls linearly from 1 on the ground to 0 at height 400: height 100 gives 0.75. The clamp keeps
// greater heights at 0 and negative ones at 1. The result shrinks the shadow model and is not
// applied to its alpha.
float DrawManager::GetShadowFade(float height)
{
    return std::clamp(1.0f - height / kShadowFadeHeight, 0.0f, 1.0f);
}

// Follows the direct placement of BuildModelMatrix with two differences: half a turn more about X,
// and a scale reduced by the height in mPosition.z. At height 400 or more the scale is 0 and the
// shadow collapses to a point. The effect size plays no part here, even when it is set.
Matrix4 DrawManager::BuildShadowModelMatrix(const Drawable& drawable)
{
    const float scale = drawable.mScale.x * GetShadowFade(drawable.mPosition.z);
    const Matrix4 translation =
        Matrix4::Translation(drawable.mPosition.x - drawable.mOrigin.x,
                             (drawable.mPosition.y - drawable.mOrigin.y + drawable.mVerticalOffset) * 2.0f, 0.0f);
    const Matrix4 ry =
        Matrix4::RotationY(drawable.mShaderParams[1] + ModelRadians(drawable.mRotation3D.y) + kModelQuarterTurn);
    const Matrix4 rx = Matrix4::RotationX(kModelHalfTurn + ModelRadians(drawable.mRotation3D.x) - kModelQuarterTurn);
    return translation * rx * ry * Matrix4::Scale(scale, scale, scale) * drawable.mTransform;
}

void DrawManager::ExecuteDrawModel(const RenderCommandDraw3D& command, uint32_t drawableIndex, uint32_t boneOffset,
                                   HashGuid modelId)
{
    const Drawable* drawable = RenderCommands::GetReadDrawable(drawableIndex);
    if (!drawable)
        return;
    const ModelUniformNames& names = ModelUniforms();
    // Set once before the loop, so all meshes of the model share one depth value.
    ForgeRenderer::CmdRecord_SetResourceDataFloat(names.mObjDepth, drawable->mDepth);
    const Matrix4 objToWorld = BuildModelMatrix(*drawable, RenderCommands::GetRenderCameraZoom());

    // Held to the end of the function, because data and the mesh references taken in the loop
    // point into the registry. The matrix is computed before this, so the lock is not held for it.
    ReadLockScope registry(Granny3D::GetModelDataLock());
    const GrannyModelData* data = FindReplayedModel(modelId, command.mMeshCount);
    if (!data || !HasModelMeshes(command, *data))
        return;
    const DrawableExt& ext = ModelDrawableExt(*drawable);
    const Color lerp = drawable->mDrawMode == kModelDrawModeLerp ? ext.mLerpColor : Color(0, 0, 0, 0);
    float textureOffset[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // Counts ordinary meshes only, since the texture slots skip the other kinds. For the kinds
    // ordinary, shadow, outline, ordinary, the last mesh has index 3 but uses texture slot 1.
    uint32_t ordinary = 0;
    for (size_t i = 0; i < data->mMeshes.size(); ++i)
    {
        const GrannyMeshData& mesh = data->mMeshes[i];
        ForgeTexture* texture = WhiteModelTexture();
        ForgeTexture* secondTexture = BlankModelTexture();
        const bool outline = mesh.mKind == GrannyMeshKind::Outline;
        // Shadow meshes are drawn by ExecuteDrawModelShadow. The skip comes before the counter, so
        // they take up no texture slot.
        if (mesh.mKind == GrannyMeshKind::Shadow)
            continue;
        if (mesh.mKind != GrannyMeshKind::Ordinary && !outline)
            VEL_ASSERT_FAIL_MSG("Unknown Mesh Type");
        if (mesh.mKind == GrannyMeshKind::Ordinary)
        {
            // Past the sixth ordinary mesh there are no texture slots: white and blank.
            VEL_CHECK(ordinary < DrawableExt::kModelTextures, "modelTextureIndex < ArrayCount( ext.mModelTextures )",
                      nullptr, "Currently supporting models with %zu meshes (excluding outline and shadow meshes).",
                      static_cast<size_t>(DrawableExt::kModelTextures));
            if (ordinary < DrawableExt::kModelTextures)
            {
                const TextureHandle first = ext.mModelTextures[ordinary];
                // The two textures fall back independently: a missing first one leaves white, a
                // missing second one leaves blank. Only the first supplies the atlas rectangle.
                if (ForgeTexture* found = first.GetTexture())
                {
                    texture = found;
                    ModelTextureOffset(first, textureOffset);
                }
                if (ForgeTexture* found = ext.mModelSecondTextures[ordinary].GetTexture())
                    secondTexture = found;
            }
            ++ordinary;
        }

        ForgeRenderer::CmdRecord_SetResourceDataFloat4PerBatch(names.mMaskAnimation, ext.mMaskAnimation.x,
                                                               ext.mMaskAnimation.y, ext.mMaskAnimation.z,
                                                               ext.mMaskAnimation.w);
        ForgeRenderer::CmdRecord_SetResourceDataFloatPerBatch(names.mMaskAlpha, ext.mMaskAlpha);
        ForgeRenderer::CmdRecord_SetResourceDataFloatPerBatch(names.mTotalHeight, drawable->mTotalHeight);
        ForgeRenderer::CmdRecord_SetResourceDataFloatPerBatch(names.mStartHeight, drawable->mStartHeight);
        // The shader gets the complement: a stored 0.25 is sent as 0.75, and 0 is sent as 1.
        ForgeRenderer::CmdRecord_SetResourceDataFloatPerBatch(names.mDiscardHeight, 1.0f - drawable->mDiscardHeight);
        const bool addColour = drawable->mDrawMode == kModelDrawModeAdd;
        // An outline has its own colour but takes the alpha of mColor, so it fades together with
        // the model. In mode 7 it is coloured like the body, yet ShouldAdd below stays 0 for it.
        if (outline && !addColour)
            SetModelColour(names.mObjColor, drawable->mOutlineColor, drawable->mColor.Alpha());
        else
            SetModelColour(names.mObjColor, drawable->mColor, drawable->mColor.Alpha());
        ForgeRenderer::CmdRecord_SetResourceDataFloatPerBatch(names.mShouldAdd, addColour && !outline ? 1.0f : 0.0f);
        ForgeRenderer::CmdRecord_SetResourceDataFloat4PerBatch(names.mTextureOffset, textureOffset[0],
                                                               textureOffset[1], textureOffset[2], textureOffset[3]);
        SetModelColour(names.mLerpColor, lerp, lerp.Alpha());
        // The index i counts skipped meshes too, which keeps each render mesh paired with the
        // registry mesh it was recorded for.
        DrawModelMesh(command.mMeshes[i], mesh, texture, secondTexture, objToWorld, boneOffset);
    }
}

void DrawManager::ExecuteDrawModelThumbnail(const RenderCommandDraw3D& command, uint32_t drawableIndex,
                                            uint32_t boneOffset, HashGuid modelId)
{
    const Drawable* drawable = RenderCommands::GetReadDrawable(drawableIndex);
    if (!drawable)
        return;
    // Thumbnails use a simpler placement than BuildModelMatrix: Y is not doubled, no quarter turns
    // are added, position z is used, and x and y scale separately while depth keeps scale 1. The
    // scale comes from DrawModelThumbnail, which fits the model to its fixed camera.
    const Matrix4 translation =
        Matrix4::Translation(drawable->mPosition.x - drawable->mOrigin.x, drawable->mPosition.y - drawable->mOrigin.y,
                             drawable->mPosition.z);
    const Matrix4 rx = Matrix4::RotationX(ModelRadians(drawable->mRotation3D.x));
    const Matrix4 ry = Matrix4::RotationY(drawable->mShaderParams[1] + ModelRadians(drawable->mRotation3D.y));
    const Matrix4 objToWorld = translation * rx * ry * Matrix4::Scale(drawable->mScale.x, drawable->mScale.y, 1.0f);

    ReadLockScope registry(Granny3D::GetModelDataLock());
    const GrannyModelData* data = FindReplayedModel(modelId, command.mMeshCount);
    if (!data || !HasModelMeshes(command, *data))
        return;
    const DrawableExt& ext = ModelDrawableExt(*drawable);
    ForgeTexture* texture = WhiteModelTexture();
    float textureOffset[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t ordinary = 0;
    for (size_t i = 0; i < data->mMeshes.size(); ++i)
    {
        const GrannyMeshData& mesh = data->mMeshes[i];
        if (mesh.mKind != GrannyMeshKind::Ordinary)
            continue;
        // A mesh without a texture of its own keeps the previous mesh's, with its atlas rectangle.
        if (ordinary < DrawableExt::kModelTextures)
        {
            const TextureHandle handle = ext.mModelTextures[ordinary];
            if (ForgeTexture* found = handle.GetTexture())
            {
                texture = found;
                ModelTextureOffset(handle, textureOffset);
            }
        }
        // Advances for untextured meshes too, matching how DrawModelThumbnail hands out the slots,
        // so later meshes still find their own texture.
        ++ordinary;
        ForgeRenderer::CmdRecord_SetResourceDataFloat4PerBatch(ModelUniforms().mTextureOffset, textureOffset[0],
                                                               textureOffset[1], textureOffset[2], textureOffset[3]);
        DrawModelMesh(command.mMeshes[i], mesh, texture, nullptr, objToWorld, boneOffset);
    }
}

void DrawManager::ExecuteDrawModelShadow(const RenderCommandDraw3D& command, uint32_t drawableIndex,
                                         uint32_t boneOffset, HashGuid modelId)
{
    const Drawable* drawable = RenderCommands::GetReadDrawable(drawableIndex);
    if (!drawable)
        return;
    const Matrix4 objToWorld = BuildShadowModelMatrix(*drawable);
    // Centred on the same point as the translation in BuildShadowModelMatrix, so the model lands
    // in the middle of the shadow target. The larger side of the effect size is used for both
    // axes, which keeps the view square.
    const Matrix4 projection = BuildShadowProjection(
        drawable->mPosition.x - drawable->mOrigin.x,
        (drawable->mPosition.y - drawable->mOrigin.y + drawable->mVerticalOffset) * 2.0f,
        std::max(drawable->mEffectSize.x, drawable->mEffectSize.y));

    ReadLockScope registry(Granny3D::GetModelDataLock());
    const GrannyModelData* data = FindReplayedModel(modelId, command.mMeshCount);
    if (!data || !HasModelMeshes(command, *data))
        return;
    for (size_t i = 0; i < data->mMeshes.size(); ++i)
    {
        const GrannyMeshData& mesh = data->mMeshes[i];
        // The opposite filter to ExecuteDrawModel: only the meshes made for shadows are drawn, in
        // plain white. A model without any adds nothing to the shadow target.
        if (mesh.mKind != GrannyMeshKind::Shadow)
            continue;
        ForgeRenderer::CmdRecord_SetResourceDataMatrixPerBatch(ModelUniforms().mShadowProj, projection);
        DrawModelMesh(command.mMeshes[i], mesh, WhiteModelTexture(), nullptr, objToWorld, boneOffset);
    }
}

// Draws the finished shadow target onto the ground. drawableIndex is the model's drawable, which
// gives size and opacity. castIndex is the one DrawShadowCast allocated, which gives position,
// quad and texture.
void DrawManager::ExecuteShadowCast(RenderMesh* mesh, uint32_t drawableIndex, uint32_t castIndex)
{
    const Drawable* drawable = RenderCommands::GetReadDrawable(drawableIndex);
    const Drawable* cast = RenderCommands::GetReadDrawable(castIndex);
    VEL_CHECK(mesh != nullptr, "meshes.size()", nullptr);
    if (!mesh || !drawable || !cast)
        return;
    const ModelUniformNames& names = ModelUniforms();
    ForgeRenderer::ResetResourceData(names.mShadowCastEffect, names.mShadowMat);
    // Built by the same function as the shadow pass, with the size again taken from the model's
    // drawable, so both steps cover an equal area. The centre is the cast drawable's, whose y
    // already includes the model's height.
    ForgeRenderer::CmdRecord_SetResourceDataMatrixPerBatch(
        names.mShadowMat,
        BuildShadowProjection(cast->mPosition.x - cast->mOrigin.x,
                              (cast->mPosition.y - cast->mOrigin.y + cast->mVerticalOffset) * 2.0f,
                              std::max(drawable->mEffectSize.x, drawable->mEffectSize.y)));
    ForgeRenderer::ResetResourceData(names.mShadowCastEffect, names.mAlpha);
    // Opacity falls as the effect progresses: alpha 255 with progress 0.25 gives 0.75, and
    // progress 1 makes the shadow invisible.
    ForgeRenderer::CmdRecord_SetResourceDataFloatPerBatch(
        names.mAlpha, drawable->mColor.Alpha() * kModelChannel * (1.0f - drawable->mEffectProgress));
    // The quad depends on the cast drawable's values, so it is built at replay and has to be in
    // the mesh before the mesh is batched.
    RenderMesh::BuildShadowQuad(*mesh, *cast);
    mesh->mTexture = cast->mTexture.GetTexture();
    mesh->mSecondTexture = nullptr;
    ForgeRenderer::AddToBatch(mesh, false);
}

}  // namespace vel
