#pragma once
// World debug output shared by the sort debugger, scene drawing and the draw grid's budgets, and
// the two developer panels that help to find wrong draw order: "Debug Sort" (one map group's
// scene-graph figures and the sort debugger's settings) and "Debug Draw Bounds" (the bounds of
// that group's things, lights and animations). Both work on the group DebugSortGroupName names.
// Main thread only, inside the frame's draw (ApplyGroupVisibilityRequests: the gameplay update).
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <vector>

namespace vel
{

class IRenderComponent;

// The display name of a render component: an animation's data name (a dataless animation's own
// name), a light's animation's, a thing's name. Any other kind is reported ("No name conversion
// defined for component") and named "". The text is interned and lives as long as the process.
const char* GetRenderComponentName(const IRenderComponent* component);

// The "Debug Sort" panel is shown; the command "ToogleDrawSortingIssues" flips it and the panel's
// close button clears it.
inline bool sShowDebugSort = false;

struct DebugSortSettings
{
    bool mIsoOnly = true;
    bool mMouseOver = false;
    bool mDrawArea = false;
    bool mIsoBounds = false;
    bool mBounds3D = false;
    bool mLabel = false;
    bool mFullGraph = false;
    bool mHideOthersRequested = false;
    bool mShowOthersRequested = false;
    int32_t mSpacing = 0;
};

struct DebugBoundsSettings
{
    bool mMouseOver = true;
    bool mShowLabels = true;
    bool mFill = false;
    bool mShowThings = true;
    bool mShowLights = false;
    bool mShowAnims = false;
};

namespace WorldDebug
{
inline DebugSortSettings sDebugSortSettings;
inline DebugBoundsSettings sDebugBoundsSettings;

// The render components of the chosen group's visible map groups; false when DebugSortGroupName
// names no group.
bool CollectDebugGroupComponents(std::vector<IRenderComponent*>& out);
// The sort debugger and the "Debug Sort" panel at the game-screen position; the caller's batch of
// `effect` is ended at entry and open again at return. The text position below the panel (the
// position itself in the ImGui form).
Vector2 DrawDebugSortPanel(uint8_t effect, Vector2 position);
// Carries out the panel's "Hide Others" and "Show Others".
void ApplyGroupVisibilityRequests();
// The bounds of the chosen group's drawables and the "Debug Draw Bounds" window; nothing when the
// group does not exist. The caller has no batch open.
void DrawDebugBoundsPanel(uint8_t effect, Vector2 position);
// The figures the "Debug Sort" panel shows: the scene graph's density and its sorts per 100 node
// updates (0 before the first update).
float GetSortPercentage(uint64_t sorts, uint64_t updates);
}  // namespace WorldDebug

}  // namespace vel
