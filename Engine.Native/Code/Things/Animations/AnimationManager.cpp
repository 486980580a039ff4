#include "Code/Things/Animations/AnimationManager.h"

#include "Code/Things/Animations/Animation.h"
#include "Platform/Os/Memory.h"

#include <cstdio>
#include <string>

namespace vel
{

AnimationManager* AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Count)] = {};
LeastFormCallRecorder AnimationManager::sCallRecorder;
uint32_t AnimationManager::sActiveBoneCount = 0;

namespace
{

constexpr const char* kLayerNames[] = {"World", "GUI", "Launch", "Debug"};

std::string FormatFloat(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

}  // namespace

AnimationManager::AnimationManager(AnimationLayer layer) : mLayer(layer) {}

AnimationManager::~AnimationManager() = default;

void AnimationManager::Init()
{
    Exit();
    for (uint32_t i = 0; i < static_cast<uint32_t>(AnimationLayer::Count); ++i)
        sManagers[i] = VEL_NEW(AnimationManager, static_cast<AnimationLayer>(i));
}

void AnimationManager::Exit()
{
    for (AnimationManager*& manager : sManagers)
    {
        VEL_DELETE(manager);
        manager = nullptr;
    }
}

const char* AnimationManager::GetLayerName() const
{
    return kLayerNames[static_cast<uint32_t>(mLayer)];
}

Animation* AnimationManager::CreateAnimationAtLocation(HashGuid name, Vector2 location)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " CreateAnimationAtLocation " + name.c_str() + " " +
                            FormatFloat(location.x) + " " + FormatFloat(location.y));
    mAnimations.push_back(std::make_unique<Animation>(name, location));
    return mAnimations.back().get();
}

void AnimationManager::HotLoad(const char* path)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " HotLoad " + (path != nullptr ? path : ""));
}

}  // namespace vel
