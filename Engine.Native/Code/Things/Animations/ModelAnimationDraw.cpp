// The model's rectangles on the map (from the measured bounds once the model was prepared, else
// from its model file's box) and the draw order's test of a marker against a bone.
#include "Code/Things/Animations/ModelAnimation.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"

#include <algorithm>
#include <cmath>

namespace vel
{

namespace
{

constexpr float kDrawCos30 = 0.8660254f;
// The file's box is drawn twice its size, its anchor seven tenths down.
constexpr float kFileBoxScale = 2.0f;
constexpr float kFileBoxAnchorY = 0.7f;

}  // namespace

Rectangle ModelAnimation::GetModelBoundsRect(Vector2 location, float height, float parallax, bool tall) const
{
    const RectangleF bounds = mOwner == nullptr ? RectangleF()
                              : tall            ? mOwner->mGrannyModel.mTallBoundsRect
                                                : mOwner->mGrannyModel.mBoundsRect;
    Vector2 point = GetDrawLocation(location, 1.0f);
    point.y -= height * kDrawCos30;
    if (parallax != 1.0f)
        Camera::Instance().ApplyParallax(point, parallax);
    if (bounds.width > 0.0f && bounds.height > 0.0f)
    {
        point.x -= std::clamp(bounds.x, 0.0f, 1.0f) * bounds.width;
        point.y -= std::clamp(bounds.y, 0.0f, 1.0f) * bounds.height;
    }
    return Rectangle(static_cast<int32_t>(std::floor(point.x)), static_cast<int32_t>(std::floor(point.y)),
                     TruncateToInt32(bounds.width), TruncateToInt32(bounds.height));
}

Rectangle ModelAnimation::GetLocalBounds(Vector2 location, float zLocation, float parallax) const
{
    if (mOwner != nullptr && mOwner->mGrannyModel.mBoundsRect.width > 0.0f &&
        mOwner->mGrannyModel.mBoundsRect.height > 0.0f)
        return GetModelBoundsRect(location, zLocation, parallax, true);
    const float s = GetScale();
    const float width = (mModelBoundsMax.x - mModelBoundsMin.x) * s * kFileBoxScale;
    const float height = (mModelBoundsMax.y - mModelBoundsMin.y) * s * kFileBoxScale;
    Vector2 point = GetDrawLocation(location, 1.0f);
    point.x -= width * 0.5f;
    point.y -= height * kFileBoxAnchorY;
    point.y -= zLocation * kDrawCos30;
    if (parallax != 1.0f)
        Camera::Instance().ApplyParallax(point, parallax);
    return Rectangle(TruncateToInt32(point.x), TruncateToInt32(point.y), TruncateToInt32(width),
                     TruncateToInt32(height));
}

}  // namespace vel

namespace vel
{

namespace
{

// The depth (z over w) of a point under a clip-space matrix.
float ClipDepth(const Matrix4& m, const Vector4& point)
{
    const float in[4] = {point.x, point.y, point.z, 1.0f};
    float clip[4];
    TransformVector(m, in, clip);
    return clip[2] / clip[3];
}

Vector4 DrawBonePosition(const Matrix4& bone)
{
    return Vector4{bone.mColumns[3][0], bone.mColumns[3][1], bone.mColumns[3][2], 1.0f};
}

}  // namespace

bool ModelAnimation::IsMarkerBehindBone(HashGuid marker, HashGuid reference) const
{
    if (mOwner == nullptr)
        return false;
    const GrannyModel& model = mOwner->mGrannyModel;
    const int32_t referenceBone = Granny3D::FindBoneIndex(model.mModelFileName, reference);
    if (referenceBone == -1)
    {
        VEL_REPORT("false", mOwner->GetDebugName(), "Root bone %s not found in model %s", reference.c_str(),
                   model.mModelFileName.c_str());
        return false;
    }
    const Matrix4 m = GetModelTransform(GetModelAnchor(), GetModelAngle());
    const float referenceDepth = ClipDepth(m, DrawBonePosition(model.GetBoneMatrix(referenceBone)));
    const int32_t markerBone = mModelData != nullptr ? Granny3D::GetBoneIndex(mModelData, marker) : -1;
    if (markerBone >= 0)
        return ClipDepth(m, DrawBonePosition(model.GetBoneMatrix(markerBone))) > referenceDepth;
    for (const AttachmentAnim& attachment : mAttachmentAnims)
    {
        const GrannyModel* child = model.GetChildModel(attachment.mChildModelName);
        if (child == nullptr || child->mAttachBoneIndex < 0 || attachment.mModelData == nullptr)
            continue;
        const int32_t bone = Granny3D::GetBoneIndex(attachment.mModelData, marker);
        if (bone < 0)
            continue;
        const Matrix4 hung = m * model.GetBoneMatrix(child->mAttachBoneIndex) * child->mAttachOffset;
        return ClipDepth(hung, DrawBonePosition(child->GetBoneMatrix(bone))) > referenceDepth;
    }
    return false;
}

}  // namespace vel
