#pragma once
// World debug output shared by the sort debugger, scene drawing and the draw grid's budgets.
namespace vel
{

class IRenderComponent;

// The display name of a render component: an animation's data name (a dataless animation's own
// name), a light's animation's, a thing's name. Any other kind is reported ("No name conversion
// defined for component") and named "". The text is interned and lives as long as the process.
const char* GetRenderComponentName(const IRenderComponent* component);

}  // namespace vel
