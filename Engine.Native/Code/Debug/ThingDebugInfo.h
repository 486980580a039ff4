#pragma once
// The thing debug-info panel: the ImGui window "Editor: Debug Info", a table of what the engine
// knows about one thing (name, id, draw group, sort mode, place, tallness, angle, flips; for an
// obstacle also where its data was defined and its parent) and, on request, the factors its drawn
// scale is made of. Main thread only, inside the debug GUI's ImGui frame.
#include "Code/DataStructures/ThingEnums.h"

namespace vel
{

class Thing;

// One record per panel, owned by its caller: every frame the panel writes whether its "Scale Info"
// section is open.
struct ThingDebugInfoState
{
    bool mScaleInfoOpen = true;
};

// "Isometric", "FromParent", "Id", "Secondary", or "UnkownMode" for any other value.
const char* GetSortModeName(SortMode mode);

void DrawThingDebugInfo(ThingDebugInfoState& state, const Thing& thing);

}  // namespace vel
