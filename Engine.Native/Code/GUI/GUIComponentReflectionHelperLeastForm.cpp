// Stand-in of the component registry until the GUI components' own registry lands: it registers,
// finds and deletes as the real one does, but there is no text box component yet, so a text-format
// member registered without a component stays without one and its lookup answers null (reported
// through the recorder as "GetComponent <name>").
#include "Code/GUI/GUIComponentReflectionHelper.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/GUIComponent.h"

#include <unordered_set>

namespace vel
{

GUIComponentReflectionHelper::GUIComponentReflectionHelper()
{
    mComponents.reserve(kExpectedCount);
}

void GUIComponentReflectionHelper::Reflect(const std::string& name, uint32_t kind, GUIComponent* component)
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
    if (found->second.mComp == nullptr)
        ReportLeastFormCall(LeastFormCallRecorder(), "The component registry", "GetComponent " + name);
    return found->second.mComp;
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
