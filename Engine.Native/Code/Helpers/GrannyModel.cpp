#include "Code/Helpers/GrannyModel.h"

#include "Code/Debug/Assert.h"

#include <algorithm>

namespace vel
{

void GrannyModel::AdvancePhases(float dt)
{
    for (Phase& phase : mPhases)
    {
        phase.mValue += dt * phase.mSpeed * phase.mDirection;
        if (phase.mValue >= 1.0f)
            phase.mDirection = -1.0f;
        else if (phase.mValue <= 0.0f)
            phase.mDirection = 1.0f;
    }
}

void GrannyModel::Dispose()
{
    mModelName = HashGuid();
    mChildModels.clear();
}

const GrannyModel::ChildModel* GrannyModel::GetChildModel(HashGuid meshName) const
{
    const auto child = std::find_if(mChildModels.begin(), mChildModels.end(),
                                    [meshName](const ChildModel& model) { return model.mMeshName == meshName; });
    VEL_CHECK(child != mChildModels.end(), "attachmentModel", nullptr, "No child model %s", meshName.c_str());
    return child != mChildModels.end() ? &*child : nullptr;
}

GrannyModel::ChildModel* GrannyModel::GetChildModel(HashGuid meshName)
{
    return const_cast<ChildModel*>(static_cast<const GrannyModel&>(*this).GetChildModel(meshName));
}

GrannyModel::ChildModel& GrannyModel::AddChildModel(HashGuid meshName, HashGuid modelName)
{
    const auto child = std::find_if(mChildModels.begin(), mChildModels.end(),
                                    [meshName](const ChildModel& model) { return model.mMeshName == meshName; });
    if (child != mChildModels.end())
        return *child;
    return mChildModels.emplace_back(ChildModel{meshName, modelName, HashGuid()});
}

}  // namespace vel
