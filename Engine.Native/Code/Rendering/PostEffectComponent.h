#pragma once
// A full-screen post effect (bloom, blur): its life and per-step entry points, constructed with the
// application's render-target manager, which the effect's passes render through. The passes come
// with scene drawing; until then the entry points are stand-ins (PostEffectComponentLeastForm.cpp).
// Main thread only.
namespace vel
{

class RenderTargetManager;

class PostEffectComponent
{
public:
    void Init();
    void Update(float dt);
    void Reset();
    RenderTargetManager* GetRenderTargets() const { return mRenderTargets; }

protected:
    // `name` is the effect's class name (a static text), which its calls are reported under.
    PostEffectComponent(const char* name, RenderTargetManager* renderTargets)
        : mName(name), mRenderTargets(renderTargets)
    {
    }

private:
    const char* mName;
    RenderTargetManager* mRenderTargets = nullptr;
};

}  // namespace vel
