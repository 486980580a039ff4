#pragma once
// The render targets by type, owned by the application. Present so far: releasing them all;
// creating, acquiring and the preprocess targets come with the renderer, so there is none to
// release yet. Main thread only.
namespace vel
{

class RenderTargetManager
{
public:
    // Destroys every target and clears its handle and lock.
    void ReleaseAll();
};

}  // namespace vel
