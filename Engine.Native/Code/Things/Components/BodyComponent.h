#pragma once
// BodyComponent: the visual body of a drawable object: angle (radians, kept in [0, 2pi)), uniform
// and per-axis scale, skew, base colour, HSV adjustment, intensity, ambient value, mesh type and
// flips, with eleven eased transitions layered over them (angle, scale, scale X, scale Y, red,
// green, blue, alpha, hue, saturation, value). A thing's body has the thing as owner; animations
// and GUI components embed one without an owner, and then setters only store.
//
// Angle, scale and HSV transitions of a thing run in BodySystem, which steps the bodies whose
// active list is not empty. The four colour-channel transitions run in the entity runtime: each
// start adds a BodyModifierComponent holding this body's address to the given entity in one
// template change, and the channel values are written there. A transition of duration 0 finishes
// at once: its channel gets the target, it never enters the active list and the owner is not
// re-sorted. Copies start with an empty active list. Main thread only.
#include "Code/DataStructures/ThingEnums.h"
#include "Code/ECS/Entity.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Things/Components/BodyTransition.h"
#include "Code/Things/Components/ThingComponent.h"

#include <cstdint>
#include <vector>

namespace vel
{

class BodyComponent : public ThingComponent
{
public:
    static constexpr uint8_t kFlippedHorizontally = 1;
    static constexpr uint8_t kFlippedVertically = 2;

    BodyComponent();
    explicit BodyComponent(Thing* owner);
    BodyComponent(const BodyComponent& other);
    BodyComponent& operator=(const BodyComponent& other);

    ThingComponentType GetType() const override { return ThingComponentType::Body; }
    // Every default again; all transitions inactive and the active list empty.
    void Reset() override;

    // Steps the active transitions, dropping the finished ones; always true.
    bool Update(float dt);
    bool HasActiveTransitions() const { return !mActiveTransitions.empty(); }
    // Writes the progress into every active transition (animations drive bodies by their frame).
    void SetTransitionProgress(float progress);
    // With an owner, flags the owner's spawned animations' render parameters dirty.
    void MarkChanged();
    // Whether the body belongs to a thing.
    bool HasOwner() const { return mOwner != nullptr; }

    float GetAngle() const { return mAngle; }
    // Stores the wrapped angle; an invalid angle is reported ("IsValid( angle )").
    void SetAngle(float angle);
    void AddAngle(float delta);
    float GetScale() const { return mScale; }
    void SetScale(float scale);
    void MultiplyScale(float factor);
    Vector2 GetScaleXY() const { return mScaleXY; }
    void SetScaleXY(float x, float y);
    void SetScaleVector(Vector2 scaleVector);
    void SetScaleX(float x);
    void SetScaleY(float y);
    void MultiplyScaleXY(Vector2 factors);
    Color GetColor() const { return mColor; }
    void SetColor(Color color);
    void MultiplyColor(Color color);
    void SetAlpha(float alpha);
    float GetIntensity() const { return mIntensity; }
    void SetIntensity(float intensity);
    float GetSkewAngle() const { return mSkewAngle; }
    void SetSkewAngle(float radians);
    float GetSkewScale() const { return mSkewScale; }
    void SetSkewScale(float scale);
    MeshType GetMeshType() const { return mMeshType; }
    void SetMeshType(MeshType type);
    float GetAmbient() const { return mAmbient; }
    void SetAmbient(float ambient) { mAmbient = ambient; }
    Vector4 GetHsv() const { return mHsv; }
    // Red, green, blue and alpha added to the drawn texels; 0 each by default.
    Vector4 GetAddColor() const { return mAddColor; }
    void SetAddColor(Vector4 addColor) { mAddColor = addColor; }
    void SetHsv(Vector4 hsv);

    uint8_t GetFlipFlags() const { return mFlipFlags; }
    void SetFlipFlags(uint8_t flags);
    void FlipHorizontal();
    void FlipVertical();
    bool IsFlippedHorizontally() const { return (mFlipFlags & kFlippedHorizontally) != 0; }
    bool IsFlippedVertically() const { return (mFlipFlags & kFlippedVertically) != 0; }

    void StartAngleTransition(const BodyTransitionParams& params);
    void StartScaleTransition(const BodyTransitionParams& params);
    void StartScaleXTransition(const BodyTransitionParams& params);
    void StartScaleYTransition(const BodyTransitionParams& params);
    void StartRedTransition(Entity entity, const BodyTransitionParams& params);
    void StartGreenTransition(Entity entity, const BodyTransitionParams& params);
    void StartBlueTransition(Entity entity, const BodyTransitionParams& params);
    void StartAlphaTransition(Entity entity, const BodyTransitionParams& params);
    // Red, green and blue toward the colour's channels (alpha kept).
    void StartRGBTransition(Entity entity, Color color, const BodyTransitionParams& params);
    // All four channels toward the colour.
    void StartColorTransition(Entity entity, Color color, const BodyTransitionParams& params);
    void StartHSVTransition(Vector3 hsv, const BodyTransitionParams& params);

    // 0 for a transition never started.
    float GetAngleTransitionValue() const;
    // 1 for a transition never started.
    float GetScaleTransitionValue() const;
    float GetScaleXTransitionValue() const;
    float GetScaleYTransitionValue() const;
    // The four current channel values, each clamped to [0, 1].
    Color GetCurrentColor() const;
    // Hue, saturation and value transitions' values; 0 for one never started.
    Vector3 GetHSVTransitionValues() const;

    BodyTransition mAngleTransition;
    BodyTransition mScaleTransition;
    BodyTransition mScaleXTransition;
    BodyTransition mScaleYTransition;
    BodyTransition mRedTransition;
    BodyTransition mGreenTransition;
    BodyTransition mBlueTransition;
    BodyTransition mAlphaTransition;
    // The current colour-channel values, written by the entity runtime and by channel starts.
    float mRed = 1.0f;
    float mGreen = 1.0f;
    float mBlue = 1.0f;
    float mAlpha = 1.0f;
    BodyTransition mHueTransition;
    BodyTransition mSaturationTransition;
    BodyTransition mValueTransition;

private:
    void SetDefaults();
    void CopyScalars(const BodyComponent& other);
    // Starts or retargets the transition; `channelOut` receives the value the channel starts at.
    // False when a retarget to the current end value changed nothing.
    bool ApplyTransition(BodyTransition& transition, const BodyTransitionParams& params, float* channelOut);
    void TrackTransition(BodyTransition& transition);
    // ApplyTransition, then TrackTransition.
    void StartTracked(BodyTransition& transition, const BodyTransitionParams& params);
    void ApplyRGB(Color color, const BodyTransitionParams& params);
    // One template change: the entity gets this body as its BodyModifierComponent.
    void AddBodyModifier(Entity entity);
    void CheckHorizontalFlip();

    std::vector<BodyTransition*> mActiveTransitions;
    float mScale = 1.0f;
    float mSkewScale = 1.0f;
    float mSkewAngle = 0.0f;
    float mAngle = 0.0f;
    float mAmbient = -1.0f;  // below 0: not set
    Vector2 mScaleXY{1.0f, 1.0f};
    MeshType mMeshType = MeshType::Flat;
    uint8_t mFlipFlags = 0;
    Color mColor{0xFFFFFFFFu};
    Vector4 mHsv;
    float mIntensity = 1.0f;
    Vector4 mAddColor;
};

}  // namespace vel
