#pragma once
// Frame-ring capacities for tests: a few records of every kind per slot, so that a test can fill a
// list and a fixture that records frames does not allocate the game's half gigabyte of Drawables.
#include "Code/Rendering/RenderCommands.h"

namespace vel::test
{

inline RenderCommandCapacities SmallRingCapacities()
{
    RenderCommandCapacities capacities;
    for (uint32_t& count : capacities.mCommands)
        count = 8;
    capacities.mOrder = 64;
    capacities.mRenderParams = 4;
    capacities.mDrawables = 16;
    capacities.mDrawableExts = 8;
    capacities.mBoneMatrices = 8;
    capacities.mMovieDisposals = 4;
    capacities.mValueDisposals = 4;
    capacities.mTextureDisposals = 4;
    capacities.mFinalMovies = 4;
    capacities.mFinalValues = 4;
    capacities.mFinalTextures = 4;
    capacities.mRenderMeshes = 32;
    capacities.mStaticMeshes = 8;
    capacities.mMeshBuildList = 16;
    capacities.mImGuiCommands = 4;
    capacities.mImGuiIndices = 64;
    capacities.mImGuiVertices = 64;
    return capacities;
}

}  // namespace vel::test
