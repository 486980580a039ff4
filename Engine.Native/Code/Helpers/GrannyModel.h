#pragma once
// GrannyModel: the 3D model instance a thing embeds: which model it shows and two ping-pong phases
// (each a value in [0, 1] with a speed and a direction) that shading reads and the thing advances.
//
// Least form: models are not drawn yet. An instance keeps its model name, its phases and the mask
// shading values its thing copies in; Init and
// Dispose set and clear the name. A plain value; main thread only.
#include "Code/Helpers/HashGuid.h"

namespace vel
{

class GrannyModel
{
public:
    struct Phase
    {
        float mValue = 0.0f;
        float mSpeed = 0.0f;
        float mDirection = 1.0f;  // +1 rising, -1 falling
    };
    static constexpr int kPhaseCount = 2;

    void Init(HashGuid modelName) { mModelName = modelName; }
    void Dispose() { mModelName = HashGuid(); }
    // Moves every phase by dt * speed * direction, turning it back once it reaches 1 or 0.
    void AdvancePhases(float dt);

    HashGuid mModelName;
    Phase mPhases[kPhaseCount];
    // The mask shading values, copied from the thing's data.
    float mMaskAlpha = 0.0f;
    float mMaskPulseSpeed = 0.0f;
    float mMaskScrollSpeed = 0.0f;
    float mMaskScrollSize = 0.0f;
    float mMaskScrollAngle = 0.0f;
};

}  // namespace vel
