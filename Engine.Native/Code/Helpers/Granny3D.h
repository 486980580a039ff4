#pragma once
// 3D models: the per-update level-of-detail error, the bone lookup in a model file's skeleton, the
// loading of model and animation files with their track masks, and the bracket of a batch of model
// loading. The models come with the model system; until then every operation is a stand-in
// (Granny3DLeastForm.cpp). Batches are loaded on one thread at a time.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>

namespace vel
{

struct MaskData;

class Granny3D
{
public:
    // The model data's start-up and teardown, run by the draw manager's Init and Exit.
    static void Initialize();
    static void Dispose();
    // Recomputes the allowed level-of-detail error from the camera zoom.
    static void UpdateLodError(float cameraZoom);

    // Opens a batch of model loading; a batch still open is reported first.
    static void PreLoad();
    // Closes the open batch.
    static void PostLoad();
    // The index of the last bone of that name in the model file's skeleton; -1 when absent.
    static int32_t FindBoneIndex(HashGuid modelName, HashGuid boneName);
    // Makes sure the model file is loaded and prepared; a loaded model is left as it is.
    static void LoadModelData(HashGuid modelName);
    // Makes sure the animation file is loaded; the empty name does nothing.
    static void LoadAnimation(HashGuid animationName);
    // Builds (or rebuilds) the model's track mask named by the mask, from its bone ranges.
    static void CreateMask(HashGuid modelName, const MaskData* mask);

    // The triangles and bones of a loaded model; false (and zeros) for a model not loaded. The
    // model system records them as it prepares a model (SetModelCounts).
    static bool GetModelCounts(HashGuid modelName, uint32_t& triangleCount, uint32_t& boneCount);
    static void SetModelCounts(HashGuid modelName, uint32_t triangleCount, uint32_t boneCount);

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
