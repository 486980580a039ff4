#pragma once
// The full-screen blur post effect.
#include "Code/Rendering/PostEffectComponent.h"

namespace vel
{

class BlurComponent : public PostEffectComponent
{
public:
    explicit BlurComponent(RenderTargetManager* renderTargets) : PostEffectComponent("BlurComponent", renderTargets) {}
};

}  // namespace vel
