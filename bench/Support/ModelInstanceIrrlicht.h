#pragma once
// Irrlicht's side of bench/ModelInstanceBench.cpp, behind a plain interface: its headers only build
// as C++17, so they stay in ModelInstanceIrrlicht.cpp.
#include <memory>

namespace vel::bench
{

// `nodes` IAnimatedMeshSceneNodes of one skinned mesh holding both animations (frames 0-60 and
// 61-121) on the null video driver, each blending its joints over `transitionSeconds` whenever it
// switches animation.
class IrrlichtBlendScene
{
public:
    IrrlichtBlendScene(int nodes, float transitionSeconds);
    ~IrrlichtBlendScene();
    IrrlichtBlendScene(const IrrlichtBlendScene&) = delete;
    IrrlichtBlendScene& operator=(const IrrlichtBlendScene&) = delete;

    // Moves every node by `seconds`, switches a node to its other animation when `switchNode` is
    // its index, and animates its joints (the transition blend included).
    void Step(float seconds, int switchNode);
    // A joint value, so the work is kept.
    float Probe() const;

private:
    struct State;
    std::unique_ptr<State> mState;
};

}  // namespace vel::bench
