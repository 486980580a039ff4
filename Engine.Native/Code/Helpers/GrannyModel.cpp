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

const GrannyModel* GrannyModel::GetChildModel(HashGuid name) const
{
    const auto child = std::find_if(mChildModels.begin(), mChildModels.end(),
                                    [name](const GrannyModel& model) { return model.mModelName == name; });
    VEL_CHECK(child != mChildModels.end(), "attachmentModel", nullptr, "No child model %s", name.c_str());
    return child != mChildModels.end() ? &*child : nullptr;
}

GrannyModel* GrannyModel::GetChildModel(HashGuid name)
{
    return const_cast<GrannyModel*>(static_cast<const GrannyModel&>(*this).GetChildModel(name));
}

GrannyModel& GrannyModel::AddChildModel(HashGuid name)
{
    const auto child = std::find_if(mChildModels.begin(), mChildModels.end(),
                                    [name](const GrannyModel& model) { return model.mModelName == name; });
    if (child != mChildModels.end())
        return *child;
    GrannyModel& added = mChildModels.emplace_back();
    added.Init(name);
    return added;
}

}  // namespace vel
