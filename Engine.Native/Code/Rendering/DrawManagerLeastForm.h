#pragma once
// Scene drawing's share of the draw manager's Draw executor. The executor draws every drawable as
// the plain mode; the draw modes with effects of their own are not built, so for those this only
// reports the call (DrawManagerLeastForm.cpp). Render thread.
#include <cstdint>

namespace vel
{
namespace DrawManagerLeastForm
{
// A drawable of `drawMode` (not 0) is about to be drawn as mode 0.
void ExecuteDrawMode(uint8_t drawMode);
}  // namespace DrawManagerLeastForm
}  // namespace vel
