#pragma once
// Camera: the one view of the 2D world. It owns the world point at the centre of the screen
// (mLocation), the zoom and the viewport size in pixels, and everything that moves them from step
// to step: weighted following of things, linear, curve and timed pans, speed following, eased zoom
// with per-thing zoom weights, the aim tether, screen shake, clamping to a rectangle or polygon of
// things, the full-screen fade and the framing effect. Operations only set fields; the motion
// happens in Update, which the world runs once per step.
//
// Units: positions are world units (32-bit floats, y down), times seconds, the world time is the
// world's running time. The zero vector stands for "no target" throughout. Things are known by
// their ids; ids whose things no longer exist are skipped and stay listed.
//
// Invariant: after every update and every change of location, zoom or viewport, mTopLeft is
// mLocation minus half the view in world units and the view rectangles match it
// (UpdateViewRects). The mappings divide by mZoom * mDebugZoom, both positive.
//
// Main thread only; the object takes no lock.
#include "Code/Helpers/CameraTween.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/ShakeState.h"
#include "Code/Helpers/TransitionHelper.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Things/Polygon.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vel
{

class DebugOverlayText;
class Thing;

class Camera
{
public:
    static constexpr float kMinDebugZoom = 0.01f;
    static constexpr float kMaxDebugZoom = 99.0f;
    static Camera& Instance();

    Camera();

    // --- State and update ---
    // Back to the state of a fresh map. The wall obstacles stay in the world; only their ids are
    // forgotten.
    void Reset();
    void Update(float dt);
    // Empties the containers and releases their storage (application shut-down).
    void Shutdown();
    Vector2 GetFollowTarget();
    Vector2 GetAimInput() const;
    // Evaluating the zoom curve may end it.
    float GetTargetZoom();
    float GetZoomWeighting() const;
    // 1 when no timed pan is set.
    float GetPanProgress() const;
    void ApplyClamp();
    // The bounds of the existing clamp things' locations; empty without clamp ids.
    Rectangle GetClampRect() const;
    // The rectangle the camera keeps to: the bounds of its clamp things (empty without them).
    Rectangle GetBoundsRect() const { return GetClampRect(); }
    void UpdateCameraWalls();
    void UpdateViewMatrix();

    // --- Mappings and view queries ---
    // mLocation plus the running shake's offset.
    Vector2 GetLocation() const;
    // The drawing zoom: mZoom * mDebugZoom.
    float GetZoom() const { return mZoom * mDebugZoom; }
    Vector2 GetViewSize(float scale) const;
    Vector2 WorldToScreen(Vector2 point) const;
    Vector2 ScreenToWorld(Vector2 point) const;
    Rectangle WorldToScreenRect(const Rectangle& rect) const;
    RectangleF WorldToScreenRectAsFloat(const Rectangle& rect) const;
    RectangleF WorldToScreenRectF(const RectangleF& rect) const;
    // The world point at which a point of a layer with that parallax is shown; the argument is
    // updated in place and returned. Parallax 1 leaves it as it is.
    Vector2 ApplyParallax(Vector2& point, float parallax) const;
    RectangleF ApplyParallaxRect(const RectangleF& rect, float parallax) const;
    // Parallax must not be 0 (reported, then used). These use the shaken centre.
    Vector2 WorldToScreenParallax(Vector2 point, float parallax) const;
    Vector2 ScreenToWorldParallax(Vector2 point, float parallax) const;
    Vector2 WorldToScreenWithHeight(float x, float y, float unused, float height) const;
    bool IsInExtendedView(Vector2 point) const;
    bool IsOnScreen(Vector2 point) const;
    bool IntersectsView(const Rectangle& rect) const;
    const Rectangle& GetViewRect() const { return mViewRect; }
    // The isometric view-projection at the camera's location, zoom and viewport: what models are
    // placed and measured with.
    Matrix4 GetViewProjection() const;
    bool IntersectsExtendedView(const Rectangle& rect) const;
    bool IntersectsExtendedScreen(const Rectangle& rect) const;
    const int32_t (&GetBaseViewport() const)[2] { return mBaseViewport; }
    void UpdateViewRects();

    // --- Drawing (while a frame is recorded) ---
    void DrawFade() const;
    // The framing effect at the blend of its two colours and strengths.
    void DrawFrame(uint32_t effect) const;
    // A batch of the effect with the float "Radius" holding one rectangle over the viewport; nothing
    // for a colour of alpha 0.
    void DrawFrameEffect(uint32_t effect, float radius, Color colour) const;
    // The shroud vignette: the framing effect drawn with the shroud's effect.
    void DrawShroud(uint32_t effect) const { DrawFrame(effect); }
    void DrawClampOutline() const;
    // Draws the three curves, then the camera's state: as immediate-mode GUI text while the option
    // UseNewDebugDisplays is on, else through the overlay's text record.
    void WriteDebugText(DebugOverlayText& text);
    // The developer zoom: multiplies mDebugZoom by `factor`, keeping it within [kMinDebugZoom,
    // kMaxDebugZoom], and prints "Camera Zoom: %.2f" (the base zoom times the debug zoom).
    void MultiplyDebugZoom(float factor);
    void ResetDebugZoom() { mDebugZoom = 1.0f; }
    void SetDebugZoom(float zoom) { mDebugZoom = zoom; }

    // --- Control: following and panning ---
    void Pan(const std::vector<Thing*>& things, float duration, float easeIn, float easeOut, Vector2 offset,
             bool retarget, bool resetWeights, bool fromCurrentLocation);
    void Lock(const std::vector<Thing*>& things, float duration, float speed, float acceleration, float speedTarget,
              Vector2 offset, bool resetWeights, float easeIn, float easeOut);
    void FollowThing(Thing* thing, float duration, bool resetWeights, bool retarget, float easeIn, float easeOut);
    void BeginTimedPan(float duration);
    bool HasSameTargets(const std::vector<Thing*>& things) const;
    void ClearFollowTargets(bool resetWeights);
    void Halt();
    bool HasFollowTargets() const { return !mFollowIds.empty(); }
    bool IsFollowing(const Thing* thing) const;

    // --- Control: zoom ---
    void FocusZoom(float zoom, float duration, bool relative, const char* zoomType);
    void AdjustZoom(float zoom, float lerpTime);
    void SetZoom(float zoom);
    void ResetZoom();
    void ScaleZoom(float factor);
    // Stored clamped to [0.01, 99].
    void SetZoomMultiplier(float multiplier);
    void ScaleZoomMultiplier(float factor);
    void ResetZoomMultiplier();
    void SetViewportSize(int32_t width, int32_t height);

    // --- Control: position ---
    void SetLocation(Vector2 location);
    void Offset(Vector2 delta);

    // --- Control: clamping and walls ---
    void AddClampThing(const Thing* thing, float softness);
    void ClearClamp(float duration, float speed);
    // Needs the map group "Default"; without it no walls are made.
    void CreateWalls(float left, float right, float top, float bottom);
    void DestroyWalls();

    // --- Control: effects ---
    void Shake(float speed, float distance, float duration, float angle, float falloff);
    bool IsShaking() const { return mIsShaking; }
    void FadeOut(float duration, Color colour);
    void FadeIn(float duration);
    void AdjustFrame(float strength, float duration, Color colour);

    static constexpr float kMinZoomMultiplier = 0.01f;
    static constexpr float kMaxZoomMultiplier = 99.0f;

    bool mHasUpdated = false;
    bool mDrawClampOutline = false;
    bool mIsShaking = false;
    int32_t mViewportWidth = 1920;
    int32_t mViewportHeight = 1080;
    float mMinZoom = 0.2f;
    float mClampSoftness = 0.0f;  // 0: hard clamp; else the share of the way to the clamped point per update
    float mZoomSpeed = 1.0f;      // zoom units per second
    float mZoom = 1.0f;
    float mDebugZoom = 1.0f;
    float mBaseZoom = 1.0f;  // asked for by scripts, before weighting
    float mPanDuration = 0.0f;
    float mPanStartTime = 0.0f;
    float mFollowSpeed = 0.0f;
    float mFollowAcceleration = 0.0f;
    float mFollowTargetSpeed = 0.0f;
    float mFrameStrengthFrom = 0.0f;
    float mFrameStrengthTo = 0.0f;
    float mFadeRate = 0.0f;  // per second; 0: no fading
    float mPreviousFollowSpeed = 0.0f;
    Vector2 mFollowOffset;
    Vector2 mPreviousLocation;
    Vector2 mLocation;
    Vector2 mTopLeft;
    Vector2 mPanStartLocation;
    Vector2 mDefaultTarget;
    TransitionHelper mEaseX;
    TransitionHelper mEaseY;
    Vector2 mTetherOffset;
    int32_t mBaseViewport[2] = {1920, 1080};
    Vector4 mFadeTargetColor;  // red, green, blue, alpha in 0..1
    Vector4 mFadeColor;
    Color mFrameColorFrom = Color(0x00FFFFFFu);
    Color mFrameColorTo = Color(0x00FFFFFFu);
    Rectangle mViewRect;
    Rectangle mExtendedViewRect;  // mViewRect grown by an eighth on every side
    TransitionHelper mFrameTransition;
    Polygon mClampPolygon;
    CameraTween mCurves;
    ShakeState mShake;
    std::unordered_map<int32_t, float> mZoomWeights;
    std::unordered_map<int32_t, float> mFollowWeights;  // an id without an entry weighs 1
    std::vector<int32_t> mClampIds;
    std::vector<int32_t> mFollowIds;
    std::vector<int32_t> mWallIds;  // left, right, top, bottom
    Matrix4 mViewMatrix = Matrix4::Identity();

private:
    void ResetLocation();
    void ResetFrame();
    void StopCurves();
    void EndFollow();
    void UpdateFollow(Vector2 target, bool moved, float dt);
    void UpdateTether(Vector2 aim, float dt);
    // Runs the linear pan helpers from mLocation (or `start`) to the target over duration,
    // retargeting them while they still run.
    void StartLinearPan(Vector2 start, Vector2 target, float duration);
    bool IsLinearPanRunning() const;
    void SetFollowIds(const std::vector<Thing*>& things, Vector2 offset, bool resetWeights);
};

}  // namespace vel
