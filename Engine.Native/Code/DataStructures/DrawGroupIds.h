#pragma once
// The ids of the draw groups with a fixed role, interned before the program's main code runs and
// constant for the whole run (read them only once main has started):
//   "Default"        the group of animations and projectiles that name none
//   "Overlay"        drawn by the screens after the world, below "ScreenOverlay"
//   "OwnerDraw"      animations that a thing attaches to itself: their owner draws them
//   "ScreenOverlay"  drawn by the screens after the world, last
#include "Code/Helpers/HashGuid.h"

namespace vel
{

extern const HashGuid kDefaultDrawGroup;
extern const HashGuid kOverlayDrawGroup;
extern const HashGuid kOwnerDrawGroup;
extern const HashGuid kScreenOverlayDrawGroup;

}  // namespace vel
