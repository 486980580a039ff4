#pragma once
// ScreenComponentHost: the components of a screen as its file reader sees them: the component list
// in the order the components were added, and the registry of named members that owns them. It
// answers the reader (IScreenComponentHost) and the components' container questions
// (IGUIComponentContainer: the registry first, then the list by record name). Menu screens build
// on it; tools and tests use it as a screen without one. Main thread only.
#include "Code/GUI/GUIComponentReflectionHelper.h"
#include "Code/GUI/IGUIComponentContainer.h"
#include "Code/GUI/ScreenData.h"

#include <string>
#include <vector>

namespace vel
{

class ScreenComponentHost : public IScreenComponentHost, public IGUIComponentContainer
{
public:
    ScreenComponentHost() = default;
    // Exit of the registry: every registered component is deleted.
    ~ScreenComponentHost() override;
    ScreenComponentHost(const ScreenComponentHost&) = delete;
    ScreenComponentHost& operator=(const ScreenComponentHost&) = delete;

    // Takes a member component the screen made: its container, the list, and the registry under
    // `memberName` as the component's own kind.
    template <typename T>
    T* Register(const std::string& memberName, T* component)
    {
        AddToList(component);
        mRegistry.Reflect(memberName, component);
        return component;
    }
    // The same under the kind the component answers itself (tools that make components by name).
    GUIComponent* RegisterAsOwnKind(const std::string& memberName, GUIComponent* component)
    {
        AddToList(component);
        mRegistry.Reflect(component->GetComponentType(), memberName, component);
        return component;
    }
    // Registers a text-format member whose text box is made on its first lookup.
    void RegisterFormat(const std::string& memberName);

    GUIComponent* FindComponentByDataName(const std::string& name) override;
    void AddComponent(GUIComponent* component, const std::string& memberName) override;
    // The registered component of the name, then every other listed component whose data name is
    // the name (each set up once), then SetChildData on every listed component.
    void ApplyComponentData(ComponentData& record, const std::string& name) override;

    // The registered component, else the first listed component whose record is named `name`.
    GUIComponent* GetComponent(const std::string& name) override;

    // Update, then Draw, of every listed component in list order.
    void Update(float seconds);
    void Draw();

    GUIComponentReflectionHelper mRegistry;
    std::vector<GUIComponent*> mComponents;  // not owned: the registry deletes them
    ScreenData mScreenData;

private:
    void AddToList(GUIComponent* component);
};

}  // namespace vel
