#include "Code/GUI/GUIComponentReflectionHelper.h"

#include "Code/Debug/Assert.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

#include <unordered_set>

namespace vel
{

GUIComponentReflectionHelper::GUIComponentReflectionHelper()
{
    mComponents.reserve(kExpectedCount);
}

void GUIComponentReflectionHelper::Reflect(uint32_t kind, const std::string& name, GUIComponent* component)
{
    const uint64_t id = ++mNextId;
    if (component != nullptr)
    {
        component->mDataName = !name.empty() && name[0] == 'm' ? name.substr(1) : name;
        component->mReflectionId = id;
        mTypeMask |= kind;
    }
    const bool inserted = mComponents.emplace(name, Entry{kind, component, id}).second;
    if (!inserted)
    {
        VEL_ASSERT_FAIL_MSG("Member Variable already reflected!");
        if (component != nullptr)
            mRefused.emplace(component, id);
    }
}

GUIComponent* GUIComponentReflectionHelper::GetComponent(const std::string& name)
{
    if (name.empty())
        return nullptr;
    const auto found = mComponents.find("m" + name);
    if (found == mComponents.end())
        return nullptr;
    Entry& entry = found->second;
    if (entry.mComp == nullptr)
    {
        // A member declared without a component: a text format, made on its first lookup.
        if (entry.mType != TYPE_GUI_TEXT_BOX)
            return nullptr;
        entry.mComp = new GUIComponentTextBox();
        entry.mComp->mDataName = name;
        entry.mComp->mReflectionId = entry.mId;
        mTypeMask |= entry.mType;
    }
    VEL_ASSERT_MSG(entry.mComp->GetComponentType() == entry.mType,
                   "Component Reflected as different from it's type defined, will result in undefined behaviour");
    return entry.mComp;
}

void GUIComponentReflectionHelper::Exit()
{
    std::unordered_set<GUIComponent*> deleted;
    for (auto& [name, entry] : mComponents)
    {
        if (entry.mComp != nullptr && deleted.insert(entry.mComp).second)
            delete entry.mComp;
        entry.mComp = nullptr;
    }
    for (auto& [component, id] : mRefused)
        if (deleted.insert(component).second)
            delete component;
    mComponents.clear();
    mRefused.clear();
}

}  // namespace vel
