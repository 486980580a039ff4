/*
 * Keeps GUI components in a map keyed by full member name and hands them out by the shorter name.
 * Reflect fills the map, FindEntry puts the "m" back to search it, and GetComponent builds on
 * FindEntry by creating missing text boxes and checking the kind. Exit empties both the map and
 * the refused list, so it has to run before destruction for the components to be freed.
 */
#include "Code/GUI/GUIComponentReflectionHelper.h"

#include "Code/Debug/Assert.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

#include <unordered_set>

namespace vel
{

// For "a", the start value times the prime gives 0x050C5D1F, and the exclusive-or with 0x61 gives
// 0x050C5D7E.
uint32_t HashStringFnv1(std::string_view text)
{
    if (text.empty())
        return 0;
    uint32_t hash = 0x811C9DC5u;
    for (const char c : text)
    {
        hash *= 16777619u;
        // The cast keeps bytes above 0x7F from being sign-extended where char is signed, which
        // would flip the upper 24 bits of the hash.
        hash ^= static_cast<uint8_t>(c);
    }
    return hash;
}

GUIComponentReflectionHelper::GUIComponentReflectionHelper()
{
    mComponents.reserve(kInitialSize);
}

GUIComponentReflectionHelper::~GUIComponentReflectionHelper() = default;

void GUIComponentReflectionHelper::Reflect(uint32_t type, const std::string& memberName, GUIComponent* component)
{
    // The id is taken before the duplicate check, so a refused registration uses one up and the
    // entries' ids can have gaps.
    const uint64_t id = ++mNextId;
    if (component != nullptr)
    {
        component->mDataName = !memberName.empty() && memberName[0] == 'm' ? memberName.substr(1) : memberName;
        component->mReflectionId = id;
    }
    VEL_ASSERT_MSG(component != nullptr || type == TYPE_GUI_TEXT_BOX, "Only text boxes register without a component");
    auto [entry, added] = mComponents.try_emplace(memberName, Entry{type, component, id});
    if (!added)
    {
        VEL_REPORT("false", nullptr, "Member Variable already reflected!");
        // The entry's own component registered again under the same name is not kept, since the
        // map already owns it.
        if (component != nullptr && component != entry->second.mComp)
            mRefused.push_back(component);
    }
}

const GUIComponentReflectionHelper::Entry* GUIComponentReflectionHelper::FindEntry(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    auto found = mComponents.find("m" + name);
    return found != mComponents.end() ? &found->second : nullptr;
}

GUIComponent* GUIComponentReflectionHelper::GetComponent(const std::string& name)
{
    Entry* entry = const_cast<Entry*>(FindEntry(name));
    if (entry == nullptr)
        return nullptr;
    if (entry->mComp == nullptr)
    {
        if (entry->mType != TYPE_GUI_TEXT_BOX)
            return nullptr;
        auto* textBox = new GUIComponentTextBox();
        textBox->mDataName = name;
        textBox->mReflectionId = entry->mId;
        // Storing the text box in the entry makes later lookups return the same one and lets Exit
        // delete it.
        entry->mComp = textBox;
    }
    if (entry->mComp->GetComponentType() != entry->mType)
    {
        VEL_REPORT("false", nullptr,
                   "Component Reflected as different from it's type defined, will result in undefined behaviour");
        return nullptr;
    }
    return entry->mComp;
}

void GUIComponentReflectionHelper::Exit()
{
    // A component may stand in more than one place (a refused duplicate of an entry's own
    // component is never kept, but two names may share one): each is deleted once.
    std::unordered_set<GUIComponent*> deleted;
    // The pointer is taken by reference so that the owner's slot is nulled even when the component
    // was already deleted through another slot.
    auto destroy = [&deleted](GUIComponent*& component) {
        if (component != nullptr && deleted.insert(component).second)
            delete component;
        component = nullptr;
    };
    for (auto& [name, entry] : mComponents)
        destroy(entry.mComp);
    for (GUIComponent*& component : mRefused)
        destroy(component);
    mComponents = {};
    mRefused.clear();
}

}  // namespace vel
