#include "Code/Things/Animations/ModelAnimation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Things/Thing.h"

namespace vel
{

bool ModelAnimation::IsModelData(const AnimationData* data)
{
    return data != nullptr && (data->mDef.mType == AnimationType::Model || !data->mDef.mGrannyAnimation.empty());
}

void ModelAnimation::Defaults()
{
    Animation::Defaults();
    mAttachmentAnims.clear();
}

void ModelAnimation::OnAnimationSet()
{
    mAttachmentAnims.clear();
    if (pData == nullptr)
        return;
    for (const AttachmentData& attachment : pData->mDef.mAttachments)
    {
        if (!attachment.mDef.mActive)
            continue;
        const AnimationData* attached = GameDataManager::GetAnimationData(attachment.mDef.mName);
        if (attached == nullptr || attached->mDef.mGrannyModel.empty())
            continue;
        mAttachmentAnims.push_back({attached->mDef.mGrannyModel, attachment.mDef.mName});
        if (mOwner != nullptr)
        {
            Granny3D::LoadModelData(attached->mDef.mGrannyModel);
            mOwner->mGrannyModel.AddChildModel(attached->mDef.mGrannyModel, attached->mDef.mGrannyModel);
        }
    }
}

}  // namespace vel
