#pragma once
// GrannyModel: the 3D model instance a thing embeds: which model it shows and two ping-pong phases
// (each a value in [0, 1] with a speed and a direction) that shading reads and the thing advances.
//
// Least form: models are not drawn yet. An instance keeps its model name, its phases, the mask
// shading values its thing copies in, the two facings it is drawn at (the cosmetic angle it shows
// and the goal angle it turns to), and the texture and attachment choices scripts make: a texture
// in place of the model's own, child models by mesh name each with its own texture, and the
// alternate-attachment map (replaced model -> model shown instead). Child models are hung by the
// model animations that attach them. Init and Dispose set and clear the name (Dispose drops the
// children too). A plain value; main thread only.
#include "Code/Helpers/HashGuid.h"

#include <vector>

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
    // A model attached to the instance under a mesh name.
    struct ChildModel
    {
        HashGuid mMeshName;
        HashGuid mModelName;
        HashGuid mTextureOverride;  // empty: the model's own texture
    };
    struct AlternateAttachment
    {
        HashGuid mReplacedModel;
        HashGuid mModel;
    };

    void Init(HashGuid modelName) { mModelName = modelName; }
    void Dispose();
    // Moves every phase by dt * speed * direction, turning it back once it reaches 1 or 0.
    void AdvancePhases(float dt);

    // The child model hung under that mesh name; a missing one is reported and gives null.
    ChildModel* GetChildModel(HashGuid meshName);
    const ChildModel* GetChildModel(HashGuid meshName) const;
    // Hangs a child model of that model under the mesh name once; a second call finds the first.
    ChildModel& AddChildModel(HashGuid meshName, HashGuid modelName);
    // The facings, radians, the instance is drawn at.
    void SetAngles(float cosmeticAngle, float goalAngle)
    {
        mCosmeticAngle = cosmeticAngle;
        mGoalAngle = goalAngle;
    }

    HashGuid mModelName;
    Phase mPhases[kPhaseCount];
    // The mask shading values, copied from the thing's data.
    float mMaskAlpha = 0.0f;
    float mMaskPulseSpeed = 0.0f;
    float mMaskScrollSpeed = 0.0f;
    float mMaskScrollSize = 0.0f;
    float mMaskScrollAngle = 0.0f;
    float mCosmeticAngle = 0.0f;
    float mGoalAngle = 0.0f;
    HashGuid mTextureOverride;  // empty: the model's own texture
    // Few entries each, one per mesh name and per replaced model.
    std::vector<ChildModel> mChildModels;
    std::vector<AlternateAttachment> mAlternateAttachments;
};

}  // namespace vel
