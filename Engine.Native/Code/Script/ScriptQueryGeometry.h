#pragma once
// The geometry the script queries and waits share: where a thing counts as standing (optionally
// lowered by its height to the point it is drawn at), the mean location of a group of things, the
// distance ellipse and the ids a script gave as plain numbers. Things that no longer exist are
// left out of every mean; a group with none has no centre.
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace vel
{

class ScriptActionArgs;
class Thing;

// cos 30 degrees: a raised thing is drawn this much of its height higher on the screen.
constexpr float kScriptHeightToScreen = 0.8660254f;

// `location` with its y lowered by the thing's height when `useLocationZ` is set.
Vector2 ScriptQueryPoint(const Thing& thing, Vector2 location, bool useLocationZ);
// The mean location of the things of the ids that exist (an obstacle at its move target when
// `useMoveTarget` is set); false, with `centre` untouched, when none does. `first`, when given,
// receives the first thing found.
bool ScriptQueryCentreOfIds(const std::vector<int32_t>& ids, bool useLocationZ, bool useMoveTarget, Vector2& centre,
                            Thing** first = nullptr);
// The mean location of the things of the set; false when it is empty.
bool ScriptQueryCentreOfSet(const std::unordered_set<Thing*>& things, Vector2& centre);
// Inside the ellipse around `centre` with radii `distance` and `distance` x `scaleY`; the
// boundary counts as inside.
bool IsInScriptQueryEllipse(Vector2 point, Vector2 centre, float distance, float scaleY);
// "Id" when it holds a number, else the numbers of "Ids" from the first entry up to the first
// that is not one.
std::vector<int32_t> ReadScriptQueryRawIds(const ScriptActionArgs& args);

}  // namespace vel
