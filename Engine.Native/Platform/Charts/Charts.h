#pragma once
// The chart layer of the debug windows, drawn on Dear ImGui's draw lists. Its context lives beside
// ImGui's for as long as the debug GUI does.
namespace vel
{
namespace Charts
{

struct Context;

// Makes a context and makes it current.
Context* CreateContext();
// Destroys the context (the current one when null); no context is current afterwards when it was.
void DestroyContext(Context* context = nullptr);
Context* GetCurrentContext();

}  // namespace Charts
}  // namespace vel
