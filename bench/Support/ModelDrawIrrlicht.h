#pragma once
// Irrlicht's side of bench/ModelDrawBench.cpp, behind a plain interface: its headers only build as
// C++17, so they stay in ModelDrawIrrlicht.cpp.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vel::bench
{

// A skinned figure as plain data: joints in parent-first order with their rest translations, and
// meshes whose vertices (model space, rest pose) each follow one joint fully.
struct DrawFigureJoint
{
    std::string mName;
    int32_t mParent = -1;
    std::array<float, 3> mRestTranslation{};
};

struct DrawFigureVertex
{
    std::array<float, 3> mPosition{};
    std::array<float, 3> mNormal{};
    std::array<float, 2> mUv{};
    int32_t mJoint = 0;
};

struct DrawFigureMesh
{
    std::vector<DrawFigureVertex> mVertices;
    std::vector<uint16_t> mIndices;
};

struct DrawFigure
{
    std::vector<DrawFigureJoint> mJoints;
    std::vector<DrawFigureMesh> mMeshes;
};

// `nodes` IAnimatedMeshSceneNodes of one skinned mesh made from the figure, in a window of
// `side` x `side` pixels on Irrlicht's OpenGL driver, each node playing a two-key loop of the rest
// pose so that the mesh is skinned every frame. IsReady is false when no window could be opened
// (no display).
class IrrlichtFigureScene
{
public:
    IrrlichtFigureScene(const DrawFigure& figure, int nodes, int side);
    ~IrrlichtFigureScene();
    IrrlichtFigureScene(const IrrlichtFigureScene&) = delete;
    IrrlichtFigureScene& operator=(const IrrlichtFigureScene&) = delete;

    bool IsReady() const;
    // Animates, draws every node and presents one frame.
    void DrawFrame();

private:
    struct State;
    std::unique_ptr<State> mState;
};

}  // namespace vel::bench
