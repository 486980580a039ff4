#pragma once
// ModelAnimation: an animation played by its owner thing's 3D model (type 0x80021, pool type 8).
// When it becomes its thing's main animation it hangs the child models of its data's active
// attachments on the owner's model (GrannyModel::AddChildModel) and lists them in mAttachmentAnims, so that
// whoever weighs the owner's model (the unit manager's encounter budgets) finds them.
//
// Posing, drawing and the bone debug view come with the model runtime; until then DrawBoneDebug is
// a stand-in and the model draws and times itself as every kind does for now
// (ModelAnimationLeastForm.cpp, AnimationLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Things/Animations/Animation.h"

#include <vector>

namespace vel
{

class ModelAnimation : public Animation
{
public:
    static constexpr uint32_t kType = Animation::kModelType;
    static constexpr uint8_t kPoolType = 8;

    // One child model attached by the data's Attachments: the name it hangs under in the owner
    // model's children and the name of the attachment's own animation data.
    struct AttachmentAnim
    {
        HashGuid mChildModelName;
        HashGuid mBaseAnimation;
    };

    ModelAnimation() : Animation(kType) {}
    // Copies copy the attachment list; a move takes it over and leaves the source's empty.
    ModelAnimation(const ModelAnimation& other) = default;
    ModelAnimation(ModelAnimation&& other) = default;
    ModelAnimation& operator=(const ModelAnimation& other) = default;
    ModelAnimation& operator=(ModelAnimation&& other) = default;
    ~ModelAnimation() override = default;

    void PrepareDraw() override;
    void Draw(float depth) override;
    void Update(float dt) override;
    int32_t UpdateChain(float dt) override;
    void SubmitDrawable(uint32_t index) override;
    Rectangle GetLocalBounds(Vector2 location, float zLocation, float scale) const override;
    // Also forgets the attachments of the last life.
    void Defaults() override;

    // Whether the record makes a model animation: a Model record, or one that names a model
    // animation before finalisation inferred its type. False for null.
    static bool IsModelData(const AnimationData* data);

    // Hangs the attachments' child models on the owner's model.
    void OnAnimationSet() override;
    // Marks the bones of the owner's model and of its attached models for the debug view.
    void DrawBoneDebug();

    std::vector<AttachmentAnim> mAttachmentAnims;

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
