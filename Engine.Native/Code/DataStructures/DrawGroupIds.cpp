/*
 * Defines the shared draw group ids, each built once from its fixed text.
 */
#include "Code/DataStructures/DrawGroupIds.h"

namespace vel
{

const HashGuid kDefaultDrawGroup("Default");
const HashGuid kOverlayDrawGroup("Overlay");
const HashGuid kOwnerDrawGroup("OwnerDraw");
const HashGuid kScreenOverlayDrawGroup("ScreenOverlay");

}  // namespace vel
