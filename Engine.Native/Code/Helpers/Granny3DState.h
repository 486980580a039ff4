#pragma once
// The model module's registries and per-process state, shared by Granny3D.cpp, Granny3DLoad.cpp
// and Granny3DMeshes.cpp; nothing outside those files includes it.
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/ReadWriteLock.h"
#include "Platform/Model/GrannyRuntime.h"

#include <unordered_map>

namespace vel
{

using GrannyFileMap = std::unordered_map<HashGuid, GrannyFileEntry, HashGuidHash>;

struct Granny3DState
{
    Granny3DState() { mModelDataLock.Init(); }
    ~Granny3DState() { mModelDataLock.Destroy(); }
    Granny3DState(const Granny3DState&) = delete;
    Granny3DState& operator=(const Granny3DState&) = delete;

    GrannyFileMap mAnimationFiles;
    GrannyFileMap mModelFiles;
    GrannyModelDataMap mModelData;
    ReadWriteLock mModelDataLock;
    GrannyCamera mCamera{};
    float mAllowedLODError = 0.0f;
};

Granny3DState& GetGranny3DState();

// The fallback model's name, interned at first need.
HashGuid GrannyBlankMeshName();

}  // namespace vel
