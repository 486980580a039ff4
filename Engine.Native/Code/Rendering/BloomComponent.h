#pragma once
// The full-screen bloom post effect. Present so far: its life and per-step entry points, which
// have nothing to act on until scene drawing draws the effect. Constructed with the application's
// render-target manager. Main thread only.
namespace vel
{

class RenderTargetManager;

class BloomComponent
{
public:
    explicit BloomComponent(RenderTargetManager* renderTargets) : mRenderTargets(renderTargets) {}

    void Init();
    void Update(float dt);
    void Reset();
    RenderTargetManager* GetRenderTargets() const { return mRenderTargets; }

private:
    RenderTargetManager* mRenderTargets = nullptr;
};

}  // namespace vel
