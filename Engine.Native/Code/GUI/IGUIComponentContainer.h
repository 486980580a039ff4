#pragma once
// The interfaces through which GUI components reach what holds them: the container that owns named
// components (menu screens, through their component registry), the provider of the named text
// formats of the markup, and the query for the in-game interface screen. Main thread only.
#include <string>

namespace vel
{

class GUIComponent;
class GUIComponentTextBox;
class InGameUI;

class IGUIComponentContainer
{
public:
    // The component registered under `name`, or null.
    virtual GUIComponent* GetComponent(const std::string& name) = 0;
    virtual ~IGUIComponentContainer() = default;
};

// The named format containers of the text markup ({#Name}).
class IFormatContainerProvider
{
public:
    // The format container of that name, or null.
    virtual GUIComponentTextBox* FindFormatContainer(const std::string& name) = 0;
    virtual ~IFormatContainerProvider() = default;
};

// The in-game interface screen, where components read its label styles and tooltips.
class IInGameUIQuery
{
public:
    // The in-game interface on the screen stack, or null.
    virtual InGameUI* GetInGameUI() const = 0;
    virtual ~IInGameUIQuery() = default;
};

}  // namespace vel
