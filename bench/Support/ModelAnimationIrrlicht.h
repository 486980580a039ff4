#pragma once
// Irrlicht's side of bench/ModelAnimationBench.cpp, behind a plain interface: its headers only build
// as C++17, so they stay in ModelAnimationIrrlicht.cpp.
#include "Platform/Model/ModelFileWriter.h"

#include <memory>
#include <string>

namespace vel::bench
{

// `nodes` IAnimatedMeshSceneNodes of one skinned mesh made in memory from the skeleton and the
// animation's keys (one box per bone, fully weighted to it), each with a cube node hanging from
// the joint `holdJoint`, on the null video driver.
class IrrlichtFigureScene
{
public:
    IrrlichtFigureScene(const ModelWriterSkeleton& skeleton, const ModelWriterAnimation& animation,
                        const std::string& holdJoint, int nodes);
    ~IrrlichtFigureScene();
    IrrlichtFigureScene(const IrrlichtFigureScene&) = delete;
    IrrlichtFigureScene& operator=(const IrrlichtFigureScene&) = delete;

    // The scene manager animates every node by `seconds`: frames advance, the joints are posed,
    // the mesh is skinned and the held nodes follow their joints.
    void Step(float seconds);
    // Where the last node's held node is, so the work is kept.
    float Probe() const;

private:
    struct State;
    std::unique_ptr<State> mState;
};

}  // namespace vel::bench
