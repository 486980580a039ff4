#pragma once
// ModelAnimation: an animation played by its owner thing's 3D model (type 0x80021, pool type 8).
// The model instance is the owner's GrannyModel, not the animation's: a model animation always
// plays on a thing, and changing a thing's model animation only changes what that one instance
// plays. The data's attachments become child models of the owner's model, listed in
// mAttachmentAnims in data order, so that whoever weighs the owner's model (the unit manager's
// encounter budgets) finds them.
//
// Life: Init binds the animation to its owner's model and builds the first pose (SetupInitPose); a
// failed set-up (no owner, an owner without model) leaves it alive but never prepared, and it still
// updates and finishes. Update runs on a worker, one animation per job; UpdateChain on the main
// thread handles the model's triggered events newest first and counts the step's active bones
// against Granny3D::kMaxBoneCount (reported, never enforced). PrepareDraw builds the world pose and
// the Drawables once per frame (mWorldPoseBuilt) on the world's preparation jobs.
//
// The model's own draw, shadows and bone debug view are not built yet: Draw submits the prepared
// record and DrawBoneDebug reports (ModelAnimationLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Things/Animations/Animation.h"

#include <vector>

namespace vel
{

class AnimationManager;
class AttachmentData;
class GrannyModel;
struct BlendData;
struct FrameData;
struct GrannyModelData;

// An axis-aligned box of a bone or of the model.
struct GrannyBoundingBox
{
    Vector4 mMin;
    Vector4 mMax;
};

class ModelAnimation : public Animation
{
public:
    static constexpr uint32_t kType = Animation::kModelType;
    static constexpr uint8_t kPoolType = 8;

    // One child model attached by the data's Attachments.
    struct AttachmentAnim
    {
        HashGuid mChildModelName;  // the key of the child in the owner model's children
        HashGuid mBaseAnimation;   // the attachment's own animation data
        HashGuid mPlayedAnimation;  // the compatible animation chosen for a swapped model, else the base
        const GrannyModelData* mModelData = nullptr;  // not owned
    };

    ModelAnimation() : Animation(kType) {}
    // Copies copy the attachment list; a move takes it over and leaves the source's empty.
    ModelAnimation(const ModelAnimation& other) = default;
    ModelAnimation(ModelAnimation&& other) = default;
    ModelAnimation& operator=(const ModelAnimation& other) = default;
    ModelAnimation& operator=(ModelAnimation&& other) = default;
    ~ModelAnimation() override = default;

    // --- Overrides, in the order of the base's table ---
    // Builds the world pose and the Drawables of the model and its attachments, once per frame;
    // nothing before a set-up, or at alpha 0. Several jobs prepare different animations at once.
    void PrepareDraw() override;
    void Draw(float depth) override;
    // Defaults, the record, location, mute flag, group and origin, the owner (whose body must not be
    // flipped), then SetupInitPose. The record's set-up (InitFromData) waits until the animation
    // becomes its thing's main animation. A spawner is reported and ignored.
    void Init(AnimationData* data, HashGuid group, Vector2 location, Thing* owner, bool muted,
              Animation* spawner) override;
    // Sets the record up again (InitFromData) and creates the attachments' own animations.
    void OnAnimationSet() override;
    // The child first; the owner's end; then the model's clocks at the record's speed times the
    // entity's PlaySpeedMultiplier.
    void Update(float dt) override;
    // The child's end of step, the model's triggered events (newest first) and the bone budget;
    // kChainFinished once the animation no longer plays.
    int32_t UpdateChain(float dt) override;
    // Stopped; else not while the record holds its last frame; else when the time is out, there is
    // no owner or the owner's model finished what it plays.
    bool IsFinished() const override;
    void SubmitDrawable(uint32_t index) override;
    // The base's restart; with the record's AllowRestart the model and its attachments start over.
    void Restart() override;
    // The playback speed of the model; the entity's PlaySpeedMultiplier still scales it.
    void SetModelSpeed(float speed) override;
    // Stores the colour for the model's draw; draws nothing.
    Animation* DrawOutline(Color colour, float thickness, float value, int32_t noDepth) override;
    // Lets the next PrepareDraw of this frame build again.
    void ResetModelState() override;
    // The tall measured rectangle once the model was prepared, else twice the model file's box
    // around the draw location (its anchor seven tenths down); the third value is the parallax.
    Rectangle GetLocalBounds(Vector2 location, float zLocation, float parallax) const override;
    // The measured rectangle (tall or plain) placed at its anchor fractions, clamped to 0..1;
    // floored, where the file's box truncates.
    Rectangle GetModelBoundsRect(Vector2 location, float height, float parallax, bool tall) const;
    // Whether the marker (on the main model, else on the earliest attachment that has it) lies
    // deeper than the reference bone of the main model; false when neither has it. A reference the
    // model lacks is reported.
    bool IsMarkerBehindBone(HashGuid marker, HashGuid reference) const;
    // The named marker's world location: a bone of the main model, else of the earliest attachment
    // that has it. `behind` stays false: the draw order asks IsMarkerBehindBone.
    bool GetMarkerLocation(HashGuid name, Vector2& location, bool& behind) const override;
    // Whether the main model or any child model of the owner's model has a bone of that name.
    bool HasMarker(HashGuid name) const override;
    // A named point of a model is its marker (GetMarkerLocation).
    Vector2 GetPointLocation(HashGuid pointName) const override;
    // Stops what the owner's model and its attachments play before the base's release.
    void Cleanup(bool disposing) override;
    float GetTimeRemaining() const override;
    // The base's, and the outline colour opaque black.
    void Defaults() override;
    // Binds the record to the owner's model: plays it, hangs and places the attachments, copies the
    // model's bounds and builds the first pose without triggering events. Again on a data hot load,
    // stopping what the last set-up played.
    virtual void SetupInitPose(AnimationData* data);

    // Whether the record makes a model animation: a Model record, or one that names a model
    // animation before finalisation inferred its type. False for null.
    static bool IsModelData(const AnimationData* data);

    // Marks the bones of the owner's model and of its attached models for the debug view.
    void DrawBoneDebug();

    // One event the model's frames triggered: the sound and footsteps (together, at the event's
    // chance, while the animation is heard and seen), the created animation and the rumble.
    void HandleTriggeredEvent(const FrameData& event);
    // The death effect's texture of the name, cached once it loaded; a failed one is asked again.
    static TextureHandle LoadDeathFxTexture(HashGuid name);

    // The marker's world location: the main model's bone first, then the attachments' in order.
    // False when none has it; `foundElsewhere` then tells whether a child model outside the
    // attachments has it.
    bool TryGetMarkerLocation(HashGuid name, Vector2& location, bool& foundElsewhere) const;
    // The marker's location; a missing one is reported and gives the animation's location.
    Vector2 GetMarkerLocation(HashGuid name) const;
    using Animation::GetMarkerLocation;
    // The model's drawing point (its location lifted by its height and moved by its parallax) and
    // the camera's view-projection times the model's placement there at the angle.
    Vector2 GetModelAnchor() const;
    Matrix4 GetModelTransform(Vector2 anchor, float angle) const;

    // The death effect's clock runs while the record gives it a duration.
    void AdvanceDeathFx(float dt);
    // The speed of the owner's model and of every attachment's.
    void ApplyPlaySpeed(float speed);
    // The placement of an attachment relative to its bone: translation x rotations about x, y, z
    // (degrees, widened to double for the conversion) x scale.
    static Matrix4 MakeAttachOffset(const AttachmentData& attachment);
    // The cubic ease of the death effect at t in [0, 1], from 0 to 1 through the two ease values.
    static float DeathFxProgress(float t, float easeIn, float easeOut, bool reverse);
    // The facing of the model, in radians, handed to its Drawable.
    float GetModelAngle() const;
    // Bounds of the prepared model in the owner model's rectangles; the view-projection matrix.
    void ObbBounds(float angle);

    // --- Members, in their layout order ---
    std::vector<AttachmentAnim> mAttachmentAnims;
    bool mPoseSetUp = false;      // bound to the owner's model with a first pose
    bool mWorldPoseBuilt = false;  // PrepareDraw ran since the last draw
    Vector4 mModelBoundsMin;
    Vector4 mModelBoundsMax;
    Matrix4 mModelViewProjection = Matrix4::Identity();
    float mDeathFxTime = 0.0f;  // seconds the death effect has played
    Color mOutlineColor;
    const GrannyModelData* mModelData = nullptr;  // the owner's main model file; not owned
    float mAnimationSpeed = 1.0f;

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

private:
    // Creates the named animation for the owner at this animation's location and keeps it among
    // the created animations; the empty name creates nothing.
    void CreateEffect(AnimationManager& manager, HashGuid name, Thing* owner);
    // The Drawables of the attachments, copies of the main one placed on their bones.
    void PrepareAttachments(uint32_t mainIndex, uint32_t mainExtIndex);
    // The six texture slots of a model's ordinary meshes: the override when it is valid, else the
    // mesh's texture, and the mask list's textures.
    void FillTextures(DrawableExt& ext, const GrannyModelData& modelData, HashGuid textureOverride,
                      const std::vector<HashGuid>& maskTextures) const;
};

// The world point shown at a fraction of the viewport (0..1 across and down).
Vector2 ScreenFractionToWorld(float fx, float fy);
// The box around `box` carried by the 3x3 part of `m`, placed at `translation`.
void TransformBoundingBox(const Matrix4& m, const Vector4& translation, const GrannyBoundingBox& box,
                          GrannyBoundingBox& out);

// Starts the record's animation on a model: blended from the previous model animation when the
// blend list names it (the first matching entry wins), else plainly; a main model also takes the
// record's locomotion. A null model, or one without file, is reported and plays nothing.
void PlayModelAnimation(GrannyModel* model, const AnimationData* data, const Animation* previous,
                        const std::vector<BlendData>& blends, bool isAttachment);

}  // namespace vel
