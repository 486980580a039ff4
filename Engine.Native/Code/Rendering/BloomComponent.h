#pragma once
// The full-screen bloom post effect.
#include "Code/Rendering/PostEffectComponent.h"

namespace vel
{

class BloomComponent : public PostEffectComponent
{
public:
    explicit BloomComponent(RenderTargetManager* renderTargets) : PostEffectComponent("BloomComponent", renderTargets)
    {
    }
};

}  // namespace vel
