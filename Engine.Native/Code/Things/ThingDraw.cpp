/*
 * Draws a thing through its animations, gives them the sort key and sort box they are ordered by,
 * and adds the debugging overlays. A draw has two steps: PrepareDraw readies the animations and
 * raises mPrepped, then Draw lowers that count through FinishPrepare and draws. Both steps go
 * through the back attachments, the main animation and the front attachments in that order, so the
 * back ones are drawn first and end up underneath. DrawStandalone and DrawTinted run both steps in
 * one call. Finished attachments are skipped in each step.
 */
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/IsoBox.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Light.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vel
{

namespace
{

// Projectiles carry this type mask; the kind itself lives with combat.
constexpr uint32_t kProjectileRtti = 0x211;
constexpr float kNearlyZeroHeight = 0.0001f;
constexpr int32_t kUseDistanceSegments = 64;

constexpr Color kExtentsColor{0xFF008000u};
constexpr Color kPassableExtentsColor{0xFF20B2AAu};
constexpr Color kProjectileExtentsColor{0xFFFF0000u};
constexpr Color kHeightColor{0xFF00FFFFu};
constexpr Color kTallColor{0xFF0000FFu};
constexpr Color kNegativeTallColor{0xFFFFA500u};
constexpr Color kInteractColor{0xFF9370DBu};
constexpr uint8_t kLocationMarkerAlpha = 127;
constexpr Color kIdLabelColor{0xFF1E90FFu};
constexpr float kThumbnailShade = 0.8f;

void PrepareEach(const std::vector<Animation*>& animations)
{
    for (Animation* animation : animations)
    {
        if (!animation->IsFinished())
            animation->PrepareDraw();
    }
}

void DrawEach(const std::vector<Animation*>& animations, float depth)
{
    for (Animation* animation : animations)
    {
        if (!animation->IsFinished())
            animation->Draw(depth);
    }
}

void CopyRenderState(Animation* animation, uint64_t sortKey, const IsoBox& box)
{
    animation->mSortKey = sortKey;
    animation->mIsoBox = box;
}

}  // namespace

// The animations hold their own copies of the key and the box, so a change to either on the thing
// reaches them only when it is copied again. The light takes the key alone.
void Thing::SyncRenderState()
{
    if (mAnimation != nullptr)
        CopyRenderState(mAnimation, mSortKey, mIsoBox);
    for (Animation* animation : mAttachedAnimsBack)
        CopyRenderState(animation, mSortKey, mIsoBox);
    for (Animation* animation : mAttachedAnimsFront)
        CopyRenderState(animation, mSortKey, mIsoBox);
    if (mLight != nullptr)
        mLight->mSortKey = mSortKey;
}

// Without geometry the earlier box stays as it is. The new box is stored on the thing only;
// SyncRenderState passes it on.
void Thing::UpdateSortBounds()
{
    if (!mGeometry)
        return;
    const float z = GetZLocation();
    // A negative tallness reaches down from the thing's height, so the two ends swap to keep minZ
    // at or below maxZ: z 10 with tallness -4 gives 6 to 10, while tallness 4 gives 10 to 14.
    const float minZ = mTallness >= 0.0f ? z : z + mTallness;
    const float maxZ = mTallness >= 0.0f ? z + mTallness : z;
    const float boundsScale = mData != nullptr ? mData->mDef.mSortBoundsScale : 1.0f;
    const std::vector<Vector2>& points = mGeometry->mPoints;
    mIsoBox = IsoBox::FromScreenPoints(Span<const Vector2>(points.data(), points.size()), mGeometry->mCenter, minZ,
                                       maxZ, GetScale(), boundsScale);
}

void Thing::PrepareDraw()
{
    // The relaxed order keeps the count itself exact but orders no other memory around it.
    mPrepped.fetch_add(1, std::memory_order_relaxed);
    PrepareEach(mAttachedAnimsBack);
    if (mAnimation != nullptr)
    {
        // Only the main animation gets a fresh sort key here; the attachments keep the one
        // SyncRenderState gave them.
        mAnimation->mSortKey = mSortKey;
        mAnimation->PrepareDraw();
    }
    PrepareEach(mAttachedAnimsFront);
}

void Thing::FinishPrepare()
{
    VEL_ASSERT((*(&mPrepped)) > 0);
    // A draw without preparation leaves the count at 0, so the next preparation still counts.
    if (mPrepped.load(std::memory_order_relaxed) > 0)
        mPrepped.fetch_sub(1, std::memory_order_relaxed);
}

void Thing::Draw(float depth)
{
    FinishPrepare();
    DrawEach(mAttachedAnimsBack, depth);
    if (mAnimation != nullptr)
        mAnimation->Draw(depth);
    DrawEach(mAttachedAnimsFront, depth);
}

void Thing::DrawStandalone(float depth)
{
    PrepareDraw();
    Draw(depth);
    DrawIdLabel();
}

bool Thing::IsModel() const
{
    // The tests run from left to right, so an animation without data counts as no model instead of
    // being dereferenced.
    return mAnimation != nullptr && mAnimation->Data() != nullptr &&
           mAnimation->Data()->mDef.mType == AnimationType::Model;
}

// True means the thing will be drawn by some route. A thing placed in screen coordinates returns
// true without joining the sort score system; a hidden thing, or one that needs a world when there
// is none, returns false.
bool Thing::AddToDrawSystems()
{
    if (!IsVisible())
        return false;
    if (mUseScreenLocation)
        return true;
    World* world = World::Instance();
    if (world == nullptr)
        return false;
    world->AddToSortScoreSystem(this);
    return true;
}

void Thing::OnVisibilityChanged()
{
    AddToDrawSystems();
}

Animation* Thing::DrawHighlight(Color colour, float thickness, float threshold, bool asOverlay, bool withChain) const
{
    if (mAnimation == nullptr)
        return nullptr;
    // Without the chain only the main animation is outlined: the chain is unlinked for the call.
    Animation* const chain = withChain ? nullptr : mAnimation->DetachChild();
    // The outline is drawn while the chain is off, and the chain must be linked again before
    // returning, or the animation would lose its children for later draws. With the chain wanted,
    // nothing was detached and nothing is put back.
    Animation* const result = mAnimation->DrawOutline(colour, thickness, threshold, asOverlay ? 1 : 0);
    if (chain != nullptr)
        mAnimation->AppendChild(chain);
    return result;
}

void Thing::DrawThumbnail(Color colour)
{
    // The cast drops the fraction: a channel of 201 becomes 160.8 and then 160. Alpha is scaled as
    // well, so a thumbnail is also slightly more transparent than the colour passed in.
    auto dim = [](uint8_t channel) { return static_cast<uint8_t>(static_cast<float>(channel) * kThumbnailShade); };
    DrawTinted(Color(dim(colour.Red()), dim(colour.Green()), dim(colour.Blue()), dim(colour.Alpha())));
}

void Thing::DrawTinted(Color colour)
{
    VEL_CHECK(mAnimation != nullptr, "mAnimation", nullptr, "Drawing in one colour needs a main animation: %s",
              GetDebugName());
    // The check above reports the missing animation; this return keeps the reference to its body
    // from being taken if execution goes on.
    if (mAnimation == nullptr)
        return;
    // The main animation's body colour is the tint and its current (transitioned) colour opaque
    // white for the draw; both come back afterwards.
    BodyComponent& body = mAnimation->mBody;
    const Color savedColor = body.GetColor();
    const float savedChannels[4] = {body.mRed, body.mGreen, body.mBlue, body.mAlpha};
    // The channels are written after SetColor, here and when restoring, so the values given here
    // hold whatever SetColor does to them.
    body.SetColor(colour);
    body.mRed = body.mGreen = body.mBlue = body.mAlpha = 1.0f;
    PrepareDraw();
    Draw(0.0f);
    body.SetColor(savedColor);
    body.mRed = savedChannels[0];
    body.mGreen = savedChannels[1];
    body.mBlue = savedChannels[2];
    body.mAlpha = savedChannels[3];
}

void Thing::DrawIdLabel()
{
    if (!ConfigOptions::DrawIds)
        return;
    // The label font comes with text drawing; the debug font stands in, centred on the location.
    Vector2 size;
    DrawManager::DrawDebugString(size, std::to_string(mId), Camera::Instance().WorldToScreen(mLocation),
                                 kIdLabelColor, 2);
}

void Thing::DrawDebug()
{
    if (!ConfigOptions::DrawExtents || LiveEditor::sHideExtentThings)
        return;
    Color outline = kExtentsColor;
    // An obstacle that stops neither units nor projectiles counts as passable. It has its own
    // colour and is drawn only when its own option is on as well.
    if (mData != nullptr && is<Obstacle>() && !mData->mDef.mStopsUnits && !mData->mDef.mStopsProjectiles)
    {
        if (!ConfigOptions::DrawExtentsForPassable)
            return;
        outline = kPassableExtentsColor;
    }
    const Camera& camera = Camera::Instance();
    // A thing placed in screen coordinates is already where it should be drawn; projecting it
    // through the camera would shift it.
    auto toScreen = [&](Vector2 point) { return mUseScreenLocation ? point : camera.WorldToScreen(point); };

    const Vector2 location = toScreen(mLocation);
    // Starting one pixel up and left with a size of 3 centres the marker: x 100 covers 99 to 102.
    DrawManager::DrawRectangle(RectangleF(location.x - 1.0f, location.y - 1.0f, 3.0f, 3.0f),
                               Color::WithAlphaByte(Color(0xFFFF69B4u), kLocationMarkerAlpha));

    // Heights are drawn straight up on the screen.
    const float height = GetZLocation();
    // A height within 0.0001 of zero gives no lift, so no line of zero length is drawn. The lift
    // is subtracted from screen points, because screen y grows downwards.
    const Vector2 lift(0.0f, std::fabs(height) > kNearlyZeroHeight ? height * kIsoHeightScale : 0.0f);
    Vector2 anchor = location;
    if (lift.y != 0.0f)
        DrawManager::DrawLine(location, location - lift, 2.0f, kHeightColor, true, 1.0f, 0.0f);

    if (mGeometry && !mGeometry->mPoints.empty())
    {
        const Color colour = (GetType() & kProjectileRtti) == kProjectileRtti ? kProjectileExtentsColor : outline;
        const std::vector<Vector2>& points = mGeometry->mPoints;
        // The remainder closes the outline: with 4 points, the last pass joins point 3 to point 0.
        for (size_t i = 0; i < points.size(); ++i)
            DrawManager::DrawLine(toScreen(points[i]), toScreen(points[(i + 1) % points.size()]), 1.0f, colour, true,
                                  1.0f, 0.0f);
        // The tallness line stands on the leftmost point, which is found in the geometry's own
        // coordinates and only then projected. Without points it stands on the location.
        anchor = toScreen(*std::min_element(points.begin(), points.end(),
                                            [](const Vector2& a, const Vector2& b) { return a.x < b.x; }));
    }

    if (mTallness != 0.0f)
    {
        // The line starts at the thing's height, not on the ground. A negative tallness makes it
        // run down the screen, in the other colour.
        const Vector2 base = anchor - lift;
        const Vector2 top = base - Vector2(0.0f, mTallness * kIsoHeightScale);
        DrawManager::DrawLine(base, top, 2.0f, mTallness > 0.0f ? kTallColor : kNegativeTallColor,
                              true, 1.0f, 0.0f);
    }

    if (mInteract != nullptr && mInteract->IsUseable() && mInteract->mData != nullptr)
    {
        const Vector2 use = mInteract->GetUseLocation(false);
        const Vector2 useScreen = camera.WorldToScreen(use);
        DrawManager::DrawRectangle(RectangleF(useScreen.x, useScreen.y, 15.0f, 15.0f), kInteractColor);
        const float radius = mInteract->mData->mDistance;
        for (int32_t i = 0; i < kUseDistanceSegments; ++i)
        {
            // The circle is built in world coordinates and each end is projected, so it takes on
            // the camera's view of the ground. With 64 segments, each step is 5.625 degrees, and
            // the last segment ends at the full turn where the first began.
            const float a0 = 6.2831855f * static_cast<float>(i) / kUseDistanceSegments;
            const float a1 = 6.2831855f * static_cast<float>(i + 1) / kUseDistanceSegments;
            DrawManager::DrawLine(camera.WorldToScreen(use + Vector2(std::cos(a0), std::sin(a0)) * radius),
                                  camera.WorldToScreen(use + Vector2(std::cos(a1), std::sin(a1)) * radius), 1.0f,
                                  kInteractColor, true, 1.0f, 0.0f);
        }
    }
}

}  // namespace vel
