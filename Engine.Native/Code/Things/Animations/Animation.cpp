#include "Code/Things/Animations/Animation.h"

namespace vel
{

void Animation::SetColor(Color colour, HashGuid nameFilter, bool keepAlpha, bool includeChildren)
{
    (void)includeChildren;  // no child chain in this form
    if (!nameFilter.empty() && !(nameFilter == mName))
        return;
    mColor = keepAlpha ? Color::WithAlphaByte(colour, mColor.Alpha()) : colour;
}

}  // namespace vel
