// Stand-in of the text components' per-thing step until text on things is built: the shared
// stand-in step of the thing systems, which keeps the thing and reports "UpdateThing <thing id>".
#include "Code/Things/Systems/TextSystem.h"

namespace vel
{

bool TextSystem::UpdateThing(Thing* thing, float dt)
{
    return LeastFormStep(thing);
}

}  // namespace vel
