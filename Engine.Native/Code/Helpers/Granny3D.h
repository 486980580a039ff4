#pragma once
// 3D models. Present so far: the per-update level-of-detail entry point, the bone lookup, which has no model to act
// on until the model system exists, and the bracket of a batch of model loading, whose batch comes
// with the model system: PreLoad and PostLoad report through sCallRecorder (see Debug/LeastForm.h)
// and check only that each batch is closed before the next opens. Batches are loaded on one thread
// at a time.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>

namespace vel
{

class Granny3D
{
public:
    // Recomputes the allowed level-of-detail error from the camera zoom.
    static void UpdateLodError(float cameraZoom);

    // Opens a batch of model loading; a batch still open is reported first.
    static void PreLoad();
    // Closes the open batch.
    static void PostLoad();
    // The index of the last bone of that name in the model file's skeleton; -1 when absent. No
    // skeleton is loaded yet, so every bone is absent.
    static int32_t FindBoneIndex(HashGuid modelName, HashGuid boneName);

    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
