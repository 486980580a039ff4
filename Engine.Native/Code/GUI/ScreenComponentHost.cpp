/*
 * Keeps a screen's components in two places: a list that sets the order of Update and Draw, and a
 * registry that finds them by member name and owns them. Adding a component fills both, while a
 * registered format enters only the registry.
 */
#include "Code/GUI/ScreenComponentHost.h"

namespace vel
{

ScreenComponentHost::~ScreenComponentHost()
{
    // The list goes first, so it holds no pointers to components that the registry then deletes.
    mComponents.clear();
    mRegistry.Exit();
}

void ScreenComponentHost::RegisterFormat(const std::string& memberName)
{
    mRegistry.Reflect(TYPE_GUI_TEXT_BOX, memberName, nullptr);
}

void ScreenComponentHost::AddToList(GUIComponent* component)
{
    component->SetContainer(this);
    mComponents.push_back(component);
}

GUIComponent* ScreenComponentHost::FindComponentByDataName(const std::string& name)
{
    for (GUIComponent* component : mComponents)
    {
        // A record's name counts only once the component has data.
        if (component->mData.HasData && component->mData.Name == name)
            return component;
    }
    return nullptr;
}

void ScreenComponentHost::AddComponent(GUIComponent* component, const std::string& memberName)
{
    AddToList(component);
    mRegistry.Reflect(TYPE_GUI_TEXT_BOX, memberName, component);
}

void ScreenComponentHost::ApplyComponentData(ComponentData& record, const std::string& name)
{
    GUIComponent* registered = mRegistry.GetComponent(name);
    if (registered != nullptr)
        ComponentData::SetupComponent(registered, record);
    for (GUIComponent* component : mComponents)
    {
        // The registered component was set up above and is skipped here, but still gets
        // SetChildData.
        if (component != registered && component->mDataName == name)
            ComponentData::SetupComponent(component, record);
        component->SetChildData(name, record);
    }
}

GUIComponent* ScreenComponentHost::GetComponent(const std::string& name)
{
    if (GUIComponent* registered = mRegistry.GetComponent(name))
        return registered;
    return FindComponentByDataName(name);
}

void ScreenComponentHost::Update(float seconds)
{
    // A component's Update must not add to this list, since growing the vector would invalidate
    // the loop.
    for (GUIComponent* component : mComponents)
        component->Update(seconds);
}

void ScreenComponentHost::Draw()
{
    for (GUIComponent* component : mComponents)
        component->Draw();
}

}  // namespace vel
