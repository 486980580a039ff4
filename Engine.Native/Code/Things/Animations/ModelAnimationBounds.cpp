// Where the posed model lies on screen and in the world: its bounds from the bones' boxes, its
// markers (bones looked up by name) and the facing it is drawn with.
#include "Code/Things/Animations/ModelAnimation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Log.h"

#include <cmath>

namespace vel
{

namespace
{

// Projects the bones' boxes through the camera to measure the rectangle a posed model covers in
// the world, and sends marker bones through the same chain of matrices to find their world points.
// GetModelAnchor and GetModelTransform supply the placement that both paths share, so a marker and
// the bounds agree for the same angle and pose. ObbBounds writes its rectangles and heights into
// the owner's GrannyModel and keeps the matrix in mModelViewProjection. The marker lookups rebuild
// the matrix themselves, so they don't depend on ObbBounds having run.
constexpr float kBoundsCos30 = 0.8660254f;
constexpr float kBoundsHalfPi = 1.5707964f;
constexpr double kBoundsDegreesToRadians = 0.017453292519943295;
constexpr float kTallBoundsFactor = 1.5f;
// Zero size, with the anchor half way across and three quarters down: the first two values are
// anchor fractions, as in the rectangles ObbBounds measures.
const RectangleF kNoAnimationBounds(0.5f, 0.75f, 0.0f, 0.0f);

float BoundsRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * kBoundsDegreesToRadians);
}

// Clip space to the world, through the screen fraction.
Vector2 ProjectToWorld(const Matrix4& m, const Vector4& point)
{
    // The w of the point is ignored and taken as 1. The result is divided by the transformed w,
    // then mapped from -1..1 to 0..1 with y flipped: a clip y of 1 gives the fraction 0, the top
    // of the viewport.
    const float in[4] = {point.x, point.y, point.z, 1.0f};
    float clip[4];
    TransformVector(m, in, clip);
    const float x = clip[0] / clip[3];
    const float y = clip[1] / clip[3];
    return ScreenFractionToWorld(x * 0.5f + 0.5f, 1.0f - (y * 0.5f + 0.5f));
}

Vector4 BoneTranslation(const Matrix4& m)
{
    return Vector4{m.mColumns[3][0], m.mColumns[3][1], m.mColumns[3][2], 1.0f};
}

// The result is in the model's own space, since GetBoneMatrix knows nothing of the placement; the
// caller still has to apply GetModelTransform.
Vector4 BoneWorldPosition(const GrannyModel& model, int32_t bone)
{
    return BoneTranslation(model.GetBoneMatrix(bone));
}

// Gives -1 both for a null model file and for a bone that isn't found, so callers test one value.
int32_t FindModelBone(const GrannyModelData* modelData, HashGuid name)
{
    return modelData != nullptr ? Granny3D::GetBoneIndex(modelData, name) : -1;
}

// The 2D extent of projected boxes, started at the anchor.
struct ScreenExtent
{
    Vector2 mMin;
    Vector2 mMax;

    void Add(Vector2 point)
    {
        mMin.x = std::min(mMin.x, point.x);
        mMin.y = std::min(mMin.y, point.y);
        mMax.x = std::max(mMax.x, point.x);
        mMax.y = std::max(mMax.y, point.y);
    }

    // The box's corners are in clip space once transformed: they are projected as they are (w of
    // 1), never through the matrix a second time, which would shrink the extent to nearly a point.
    void AddBox(const Matrix4& clip, const GrannyBoundingBox& box)
    {
        GrannyBoundingBox projected;
        TransformBoundingBox(clip, BoneTranslation(clip), box, projected);
        const Matrix4 asIs = Matrix4::Identity();
        // The y flip in ProjectToWorld swaps which corner is higher, so neither can be taken for
        // the minimum. Add tests each point against both ends of the extent.
        Add(ProjectToWorld(asIs, projected.mMin));
        Add(ProjectToWorld(asIs, projected.mMax));
    }
};

GrannyBoundingBox BindingBox(const MeshBinding& binding, int32_t k)
{
    // The boxes are stored maximum first.
    return GrannyBoundingBox{binding.mBoneBoundingBoxes[2 * k + 1], binding.mBoneBoundingBoxes[2 * k]};
}

bool CheckBindingBoxes(const MeshBinding& binding)
{
    // Each binding needs two vectors, so 3 bindings need 6. On a mismatch the caller skips the
    // whole mesh, because BindingBox indexes the list unchecked.
    const bool matches = static_cast<size_t>(binding.mBindingCount) * 2 == binding.mBoneBoundingBoxes.size();
    VEL_CHECK(matches, "meshBindingCount == boneBounds.size()", nullptr);
    return matches && binding.mBoneIndices != nullptr;
}

// A model whose root holds no slot, or a slot without an animation file, shows its rest pose.
bool PlaysAnimation(const GrannyModel& model)
{
    const int32_t slot = model.mRootAnimation.mBaseAnim.mAnimInstanceId;
    const GrannyAnimationSlot* animation = slot >= 0 ? Granny3D::GetAnimation(slot) : nullptr;
    return animation != nullptr && animation->mAnimation != nullptr;
}

}  // namespace

Vector2 ScreenFractionToWorld(float fx, float fy)
{
    const Camera& camera = Camera::Instance();
    return camera.ScreenToWorld(Vector2(fx * static_cast<float>(camera.mViewportWidth),
                                        fy * static_cast<float>(camera.mViewportHeight)));
}

// Each output axis starts at the translation and adds, per input axis, the smaller product to the
// minimum and the larger to the maximum. A coefficient of -2 over the range 1..3 gives -2 and -6,
// so -6 goes to the minimum: a negative coefficient can't turn the box inside out. The translation
// column of `m` isn't read, so callers pass it separately. The inputs are copied first, which lets
// `out` be the same object as `box`.
void TransformBoundingBox(const Matrix4& m, const Vector4& translation, const GrannyBoundingBox& box,
                          GrannyBoundingBox& out)
{
    const float t[3] = {translation.x, translation.y, translation.z};
    const float boxMin[3] = {box.mMin.x, box.mMin.y, box.mMin.z};
    const float boxMax[3] = {box.mMax.x, box.mMax.y, box.mMax.z};
    float outMin[3] = {t[0], t[1], t[2]};
    float outMax[3] = {t[0], t[1], t[2]};
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            const float a = m.mColumns[j][i] * boxMin[j];
            const float b = m.mColumns[j][i] * boxMax[j];
            outMin[i] += std::min(a, b);
            outMax[i] += std::max(a, b);
        }
    }
    out.mMin = Vector4{outMin[0], outMin[1], outMin[2], 1.0f};
    out.mMax = Vector4{outMax[0], outMax[1], outMax[2], 1.0f};
}

// The entity's Rotation is the starting value and the record's options add to it; without a record
// it is returned alone.
float ModelAnimation::GetModelAngle() const
{
    float angle = 0.0f;
    if (EntityManager::IsAlive(mEntity))
    {
        if (const void* address =
                EntityManager::ForEntity(mEntity)->GetComponent(mEntity, ComponentManager::Rotation, nullptr))
            angle = LoadComponentValue<Rotation>(address);
    }
    if (pData == nullptr)
        return angle;
    if (pData->mDef.mUseOwnAngle)
        angle += mBody.GetAngle() + mBody.GetAngleTransitionValue();
    if (pData->mDef.mAngleFromOwner == OwnerInheritMode::Maintain)
    {
        // A unit contributes its cosmetic angle instead of its body's, so the model follows the
        // facing the unit shows.
        if (const Unit* unit = vel::cast<Unit>(mOwner))
            angle += unit->mCosmeticAngle;
        else if (const BodyComponent* ownerBody = GetOwnerBody())
            angle += ownerBody->GetAngle() + ownerBody->GetAngleTransitionValue();
    }
    // This converts the finished sum, so it has to stay after the additions above.
    if (pData->mDef.mUseIsometricAngle)
        angle = IsoUnprojectAngle(angle);
    return angle;
}

Vector2 ModelAnimation::GetModelAnchor() const
{
    Vector2 anchor = GetDrawLocation(GetLocation(), 1.0f);
    // Height moves the point up, towards smaller y: a height of 100 lifts it by about 86.6.
    // Parallax then acts on the lifted point.
    anchor.y -= GetZLocation() * kBoundsCos30;
    const float parallax = GetParallax();
    if (parallax != 1.0f)
        Camera::Instance().ApplyParallax(anchor, parallax);
    return anchor;
}

Matrix4 ModelAnimation::GetModelTransform(Vector2 anchor, float angle) const
{
    const float rotationX = pData != nullptr ? pData->mDef.mGrannyRotationX : 0.0f;
    const float rotationY = pData != nullptr ? pData->mDef.mGrannyRotationY : 0.0f;
    const float s = GetScale();
    const Matrix4 translation =
        Matrix4::Translation(anchor.x - mOrigin.x, (anchor.y - mOrigin.y) * 2.0f, 0.0f);
    // The rightmost factor acts first: scale, turn about y, tilt about x, then placement. The
    // record's rotations are in degrees and are converted, whereas `angle` is already in radians.
    // With all of them at zero, the quarter turns of -90 degrees about x and +90 about y remain.
    const Matrix4 model = translation * Matrix4::RotationX(BoundsRadians(rotationX) - kBoundsHalfPi) *
                          Matrix4::RotationY(angle + BoundsRadians(rotationY) + kBoundsHalfPi) *
                          Matrix4::Scale(s, s, s);
    return Camera::Instance().GetViewProjection() * model;
}

void ModelAnimation::ObbBounds(float angle)
{
    if (mOwner == nullptr)
        return;
    GrannyModel& model = mOwner->mGrannyModel;
    if (model.mModelFileName.empty() || !Camera::Instance().mHasUpdated)
        return;
    const Vector2 anchor = GetModelAnchor();
    // Stored before the exits below, so the matrix follows the anchor and angle even when the
    // rectangles aren't measured.
    mModelViewProjection = GetModelTransform(anchor, angle);
    VEL_CHECK(mModelData != nullptr, "mModelData != nullptr", nullptr);
    if (mModelData == nullptr)
        return;
    if (!PlaysAnimation(model))
    {
        model.mBoundsRect = kNoAnimationBounds;
        model.mTallBoundsRect = kNoAnimationBounds;
        return;
    }
    ProfileZone zone;
    ProfileZone::Begin(zone, "ObbBounds", __FILE__, __LINE__);
    // Starting at the anchor keeps it inside the extent, so the fractions computed at the end
    // can't be negative.
    ScreenExtent extent{anchor, anchor};
    // The two start inverted so that the first box replaces them. Only the main model's boxes move
    // them; attachments widen the rectangle on screen but not the model's height.
    float top = -kGrannyBoundsStart;
    float bottom = kGrannyBoundsStart;
    for (const GrannyMeshData& mesh : mModelData->mMeshes)
    {
        if (mesh.mKind != GrannyMeshKind::Ordinary || !CheckBindingBoxes(mesh.mBinding))
            continue;
        for (int32_t k = 0; k < mesh.mBinding.mBindingCount; ++k)
        {
            const Matrix4 bone = model.GetBoneMatrix(mesh.mBinding.mBoneIndices[k]);
            const GrannyBoundingBox box = BindingBox(mesh.mBinding, k);
            GrannyBoundingBox modelBox;
            // This box stays in model space and serves the height alone; the screen extent needs
            // the bone multiplied by the view-projection.
            TransformBoundingBox(bone, BoneTranslation(bone), box, modelBox);
            top = std::max(top, modelBox.mMax.y);
            bottom = std::min(bottom, modelBox.mMin.y);
            extent.AddBox(mModelViewProjection * bone, box);
        }
    }
    for (const AttachmentAnim& attachment : mAttachmentAnims)
    {
        const GrannyModel* child = model.GetChildModel(attachment.mChildModelName);
        // An attachment whose bone was not found hangs nowhere: its boxes stay out of the bounds.
        if (child == nullptr || attachment.mModelData == nullptr || child->mAttachBoneIndex < 0)
            continue;
        // Read from the right: the child's bone, the attachment's offset, the bone it hangs on,
        // then the main model's placement. TryGetMarkerLocation uses the same order.
        const Matrix4 attachClip =
            mModelViewProjection * model.GetBoneMatrix(child->mAttachBoneIndex) * child->mAttachOffset;
        for (const GrannyMeshData& mesh : attachment.mModelData->mMeshes)
        {
            if (mesh.mKind != GrannyMeshKind::Ordinary || !CheckBindingBoxes(mesh.mBinding))
                continue;
            for (int32_t k = 0; k < mesh.mBinding.mBindingCount; ++k)
                extent.AddBox(attachClip * child->GetBoneMatrix(mesh.mBinding.mBoneIndices[k]),
                              BindingBox(mesh.mBinding, k));
        }
    }
    const float width = std::ceil(extent.mMax.x - extent.mMin.x);
    const float height = std::ceil(extent.mMax.y - extent.mMin.y);
    const float modelHeight = std::ceil(top - bottom);
    // Measured against the padded view, so a model partly off screen keeps its bounds.
    const Rectangle& view = Camera::Instance().mExtendedViewRect;
    // Written as !(x > 0) so that NaN is rejected as well as zero, which is the width when no box
    // was counted. With a view 2000 wide, 4000 passes and 4001 doesn't. A rejected measurement
    // leaves the previous rectangles and heights in place.
    if (width > 2.0f * static_cast<float>(view.width) || !(width > 0.0f) ||
        height > 2.0f * static_cast<float>(view.height) || !(height > 0.0f))
    {
        if (ConfigOptions::DebugPrintAnimations)
            VEL_LOG(kLogInfo, "Ignoring wrong model scales x: %f, y: %f for model %s", static_cast<double>(width),
                    static_cast<double>(height), model.mModelFileName.c_str());
        return;
    }
    const float fractionX = (anchor.x - extent.mMin.x) / width;
    model.mBoundsRect = RectangleF(fractionX, (anchor.y - extent.mMin.y) / height, width, height);
    model.mModelHeight = modelHeight;
    model.mModelBottom = bottom;
    const float tallHeight = kTallBoundsFactor * height;
    // The top edge stays put and the extra half is added below. With the anchor at y 450, the top
    // at 300 and a height of 200, the fraction is 0.75; the tall height of 300 gives 0.5, and both
    // put the top at 300.
    model.mTallBoundsRect = RectangleF(fractionX, (anchor.y - extent.mMin.y) / tallHeight, width, tallHeight);
}

// `location` is written only on success, so a caller's default survives a failed lookup.
bool ModelAnimation::TryGetMarkerLocation(HashGuid name, Vector2& location, bool& foundElsewhere) const
{
    foundElsewhere = false;
    if (mOwner == nullptr || mOwner->mGrannyModel.mModelFileName.empty())
        return false;
    const GrannyModel& model = mOwner->mGrannyModel;
    Matrix4 m = GetModelTransform(GetModelAnchor(), GetModelAngle());
    int32_t bone = FindModelBone(mModelData, name);
    Vector4 point;
    if (bone >= 0)
    {
        point = BoneWorldPosition(model, bone);
    }
    else
    {
        for (const AttachmentAnim& attachment : mAttachmentAnims)
        {
            const GrannyModel* child = model.GetChildModel(attachment.mChildModelName);
            // A child that hangs on no bone has no index for GetBoneMatrix below, so it is passed
            // over even if it has the marker.
            if (child == nullptr || child->mAttachBoneIndex < 0)
                continue;
            bone = FindModelBone(attachment.mModelData, name);
            if (bone < 0)
                continue;
            point = BoneWorldPosition(*child, bone);
            m = m * model.GetBoneMatrix(child->mAttachBoneIndex) * child->mAttachOffset;
            break;
        }
    }
    if (bone < 0)
    {
        // This search only sets the flag, since no placement is worked out for these children. It
        // covers the whole child map, so an attachment passed over above for lack of a bone can
        // set it too.
        for (const auto& [childName, child] : model.mChildModels)
        {
            if (child != nullptr && Granny3D::FindBoneIndex(child->mModelFileName, name) >= 0)
            {
                foundElsewhere = true;
                break;
            }
        }
        return false;
    }
    location = ProjectToWorld(m, point);
    return true;
}

bool ModelAnimation::GetMarkerLocation(HashGuid name, Vector2& location, bool& behind) const
{
    behind = false;
    bool foundElsewhere = false;
    return TryGetMarkerLocation(name, location, foundElsewhere);
}

Vector2 ModelAnimation::GetMarkerLocation(HashGuid name) const
{
    Vector2 location;
    bool foundElsewhere = false;
    if (TryGetMarkerLocation(name, location, foundElsewhere))
        return location;
    const HashGuid modelFile = mOwner != nullptr ? mOwner->mGrannyModel.mModelFileName : HashGuid();
    VEL_REPORT("false", mOwner != nullptr ? mOwner->GetDebugName() : nullptr,
               "Marker %s not found in Model %s or its children. This could be because model is incompatible with "
               "the bone marker OR the model has been recently changed for the Thing. Please make sure animation "
               "%s is played on a model with the required marker.",
               name.c_str(), modelFile.c_str(), pData != nullptr ? pData->mName.c_str() : mName.c_str());
    // The plain location, without the height lift and parallax that GetModelAnchor applies.
    return GetLocation();
}

Vector2 ModelAnimation::GetPointLocation(HashGuid pointName) const
{
    // Resolves to the overload with one argument, so a missing point is reported and falls back to
    // the animation's location.
    return GetMarkerLocation(pointName);
}

// True doesn't promise that GetMarkerLocation succeeds: the main model file is searched even
// without an owner, and child models count whether or not they hang on a bone.
bool ModelAnimation::HasMarker(HashGuid name) const
{
    if (FindModelBone(mModelData, name) >= 0)
        return true;
    if (mOwner == nullptr)
        return false;
    for (const auto& [childName, child] : mOwner->mGrannyModel.mChildModels)
    {
        if (child != nullptr && Granny3D::FindBoneIndex(child->mModelFileName, name) >= 0)
            return true;
    }
    return false;
}

}  // namespace vel
