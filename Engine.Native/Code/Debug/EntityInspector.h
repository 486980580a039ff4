#pragma once
// The entity inspector: three developer windows that look into the entity-component runtime while
// the game runs. "Entity Inspector" shows one entity (its record, its components with their values
// and the systems that processed it this step), "Entity Templates" which component types each
// template of a manager holds, and "Chunks" how the manager's chunks are used. It only reads the
// runtime, without its locks. Main thread only, inside the debug GUI's frame; the gameplay screen
// calls it once per frame after its other debug drawing.
#include "Code/ECS/Entity.h"

namespace vel
{

namespace EntityInspector
{
// The entity shown (Null: nothing), the two other windows' open flags and the "Anim Name" text.
extern Entity sInspectedEntity;
extern bool sShowEntityTemplates;
extern bool sShowChunks;
inline constexpr int32_t kAnimNameCapacity = 128;
extern char sAnimName[kAnimNameCapacity];

// The entity word the "Inspect" button composes from the three fields.
Entity ComposeEntity(int32_t managerIndex, int32_t generation, int32_t index);
// The first live animation of the World manager whose data name equals `name` ignoring case;
// Null when the text is no interned name, names no animation data or matches no animation.
Entity FindAnimationEntity(const char* name);
}  // namespace EntityInspector

// Draws the three windows while the option EntityInspector is on (the first window's close box
// clears it); nothing outside the debug GUI's frame.
void DrawEntityInspector();

}  // namespace vel
