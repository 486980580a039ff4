/*
 * Covers where a thing is and what shape it has there: geometry built from records, moves, turns,
 * attachment, height, drawing offsets and landing. A thing is spawned by Init and then
 * RefreshLocation, and the later calls must keep location, polygon and bounds in agreement. An
 * attached thing gets its location from its parent when asked, so it has values of its own that
 * can be out of date. Height changes reach further, to the draw grid, while a touchdown can
 * involve sound, animation and script triggers.
 */
#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/World/Camera.h"
#include "Support/AssertRecorder.h"
#include "Support/TriggerRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// A thing whose draw rectangle the test decides (the animation bounds are not built).
class DrawnThing : public Thing
{
public:
    // GetVisibleRect starts from this rectangle, so a test can set it and work out the result by
    // hand.
    Rectangle GetDrawRect() const override { return mDrawRect; }
    Rectangle mDrawRect;
};

class ThingLocationTest : public test::ThingFixture
{
protected:
    void TearDown() override
    {
        test::ThingFixture::TearDown();
    }

    void Spawn(Thing& thing, Vector2 location, ThingData* data, MapThing* mapThing)
    {
        // The negative angle is fixed here, so a spawned thing takes its angle from the records.
        // Either record may be null.
        thing.Init(location, -1.0f, data, mapThing);
        thing.RefreshLocation();
    }
};

TEST_F(ThingLocationTest, GeometryFollowsItsSourceAndTheScales)
{
    // Each case fills a fresh pair of records. The map thing is passed every time, while the data
    // is held back when mWithData is false.
    struct Case
    {
        const char* mName;
        std::function<void(ThingData&, MapThing&)> mSetUp;
        bool mWithData;
        Rectangle mBounds;
    };
    const Case cases[] = {
        {"no data: a 2 by 2 square", [](ThingData&, MapThing&) {}, false, Rectangle(99, 199, 2, 2)},
        {"data size", [](ThingData& d, MapThing&) { d.mDef.mSize = Vector2(20, 10); }, true,
         Rectangle(90, 195, 20, 10)},
        {"data points", [](ThingData& d, MapThing&) { d.mDef.mPoints = {{-4, 3}, {6, 3}, {6, -5}, {-4, -5}}; },
         true, Rectangle(96, 195, 10, 8)},
        {"map points win over data points",
         [](ThingData& d, MapThing& m) {
             // Both records have points. The data's would give 10 by 8, so the 2 by 2 result shows
             // that the map thing's are used.
             d.mDef.mPoints = {{-4, 3}, {6, 3}, {6, -5}, {-4, -5}};
             m.mDef.mPoints = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
         },
         true, Rectangle(99, 199, 2, 2)},
        {"scale 2 with extent scale 0.5",
         [](ThingData& d, MapThing& m) {
             // The extent scale multiplies the scale: 2 times 0.5 is 1, and the size stays 20 by
             // 10.
             d.mDef.mSize = Vector2(20, 10);
             d.mDef.mExtentScale = 0.5f;
             m.mDef.mScale = 2.0f;
         },
         true, Rectangle(90, 195, 20, 10)},
        {"scale 2 with relative extent scale 0.5: by 2, then by 0.75",
         [](ThingData& d, MapThing& m) {
             // 20 by 10 doubles to 40 by 20, and the factor 0.75 makes that 30 by 15. The top edge
             // falls at 192.5, which becomes 193 in whole units.
             d.mDef.mSize = Vector2(20, 10);
             d.mDef.mRelativeExtentScale = 0.5f;
             m.mDef.mScale = 2.0f;
         },
         true, Rectangle(85, 193, 30, 15)},
        {"horizontal flip mirrors about the location",
         [](ThingData& d, MapThing& m) {
             // The points reach from 0 to 10 in x; mirrored they reach from -10 to 0, so the left
             // edge lands at 90. The y range does not change.
             d.mDef.mPoints = {{0, 4}, {10, 4}, {10, 0}, {0, 0}};
             m.mDef.mFlipHorizontal = true;
         },
         true, Rectangle(90, 200, 10, 4)},
        {"rotated geometry turns by minus the angle",
         [](ThingData& d, MapThing& m) {
             // A turn by minus 90 degrees takes (x, y) to (y, -x). The corner (10, 4) goes to (4,
             // -10), which makes the shape 4 wide and 10 high above the location.
             d.mDef.mPoints = {{0, 4}, {10, 4}, {10, 0}, {0, 0}};
             d.mDef.mRotateGeometry = true;
             m.mDef.mAngle = 90.0f;
         },
         true, Rectangle(100, 190, 4, 10)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        ThingData data;
        MapThing mapThing;
        c.mSetUp(data, mapThing);
        Thing thing;
        Spawn(thing, Vector2(100, 200), c.mWithData ? &data : nullptr, &mapThing);
        ASSERT_TRUE(thing.mGeometry.has_value());
        EXPECT_EQ(thing.mBounds, c.mBounds);
        // Mirroring reverses the order of the points, so the flipped case holds only if the
        // winding is put right afterwards.
        EXPECT_TRUE(thing.mGeometry->IsCounterClockwise());
    }
}

TEST_F(ThingLocationTest, ConcaveExtentsAreReportedAndKept)
{
    test::AssertRecorder recorder;
    ThingData data;
    // The point (5, 6) dips below the edge between (0, 10) and (10, 10), which makes the shape
    // concave. It is reported, but all four points are kept.
    data.mDef.mPoints = {{0, 10}, {5, 6}, {10, 10}, {5, 0}};
    Thing thing;
    Spawn(thing, Vector2(50, 50), &data, nullptr);
    EXPECT_TRUE(recorder.Saw("has concave extents"));
    EXPECT_EQ(thing.mGeometry->mPoints.size(), 4u);
}

TEST_F(ThingLocationTest, SetLocationMovesTheGeometryAndKeepsTheBoundsInStep)
{
    ThingData pointed;
    pointed.mDef.mPoints = {{-4, 3}, {6, 3}, {6, -5}, {-4, -5}};
    Thing fromPolygon;
    Spawn(fromPolygon, Vector2(100, 200), &pointed, nullptr);
    fromPolygon.MoveBy(Vector2(10.5f, -20));
    EXPECT_EQ(fromPolygon.mLocation, Vector2(110.5f, 180));
    // The centre of the points lies at (1, -1) from the location, and the move must keep that
    // distance: (110.5, 180) gives (111.5, 179).
    EXPECT_EQ(fromPolygon.mGeometry->mCenter, Vector2(111.5f, 179));
    // Compared with bounds computed afresh, so a fractional move cannot leave the stored ones
    // behind the polygon.
    EXPECT_EQ(fromPolygon.mBounds, Polygon::CalcBounds(fromPolygon.mGeometry->mPoints));

    // Sized things move their bounds by whole units so the centre follows the location.
    ThingData sized;
    sized.mDef.mSize = Vector2(20, 10);
    Thing fromSize;
    Spawn(fromSize, Vector2(100, 200), &sized, nullptr);
    fromSize.SetLocation(Vector2(130.7f, 190));
    // The move of 30.7 counts as 30 whole units, so 90 becomes 120. The width stays 20 and does
    // not grow through rounding.
    EXPECT_EQ(fromSize.mBounds, Rectangle(120, 185, 20, 10));
}

TEST_F(ThingLocationTest, SetAngleWrapsAndTurnsOrMirrorsTheGeometry)
{
    ThingData rotating;
    rotating.mDef.mPoints = {{0, 4}, {10, 4}, {10, 0}, {0, 0}};
    rotating.mDef.mRotateGeometry = true;
    Thing turned;
    Spawn(turned, Vector2(100, 200), &rotating, nullptr);
    // More than a full turn, so about 0.717 is stored. The geometry must still end where a turn by
    // the full 7 would put it.
    turned.SetAngle(7.0f);
    EXPECT_NEAR(turned.GetAngle(), 7.0f - kTwoPi, 1e-5f);
    Polygon expected = Polygon::FromPoints(Vector2(100, 200), rotating.mDef.mPoints, 0.0f);
    expected.Rotate(Vector2(100, 200), -7.0f);
    for (size_t i = 0; i < expected.mPoints.size(); ++i)
    {
        EXPECT_NEAR(turned.mGeometry->mPoints[i].x, expected.mPoints[i].x, 1e-3f);
        EXPECT_NEAR(turned.mGeometry->mPoints[i].y, expected.mPoints[i].y, 1e-3f);
    }

    ThingData mirroring;
    mirroring.mDef.mPoints = {{0, 4}, {10, 4}, {10, 0}, {0, 0}};
    mirroring.mDef.mMirrorGeometry = true;
    Thing facing;
    Spawn(facing, Vector2(100, 200), &mirroring, nullptr);
    facing.SetAngle(0.1f);
    // Both angles face right, so the second call must not mirror anything. A flip on each call
    // would put the shape on the left here.
    facing.SetAngle(1.0f);
    EXPECT_EQ(facing.mBounds, Rectangle(100, 200, 10, 4));
    // The cosine of 2 is negative, so the thing now faces left and the shape is mirrored about x =
    // 100.
    facing.SetAngle(2.0f);
    EXPECT_EQ(facing.mBounds, Rectangle(90, 200, 10, 4));
    EXPECT_NEAR(facing.mDirection.x, std::cos(2.0f), 1e-6f);
    EXPECT_NEAR(facing.mDirection.y, -std::sin(2.0f), 1e-6f);
}

TEST_F(ThingLocationTest, AttachmentFollowsTheParentWhileItsEntityLives)
{
    Thing parent;
    Thing first;
    Thing second;
    MakeLive(parent, 1);
    MakeLive(first, 2);
    MakeLive(second, 3);
    parent.mLocation = Vector2(100, 100);
    parent.mZLocation = 5.0f;

    first.AttachTo(&parent, Vector2(10, 0));
    second.AttachTo(&parent, Vector2(-10, 0));
    EXPECT_EQ(parent.mChildIds, (std::vector<int32_t>{2, 3}));
    EXPECT_TRUE(first.IsAttached());
    // Only the parent's field is written. The child's answer follows at once, because it is worked
    // out from the parent and the offset: 200 + 10.
    parent.mLocation = Vector2(200, 50);
    EXPECT_EQ(first.GetLocation(), Vector2(210, 50));

    // Attaching to another parent leaves the first one's children.
    Thing other;
    MakeLive(other, 4);
    // Attaching elsewhere takes the id 3 out of the old parent's list before the new one holds it,
    // so a child is not listed under two parents.
    second.AttachTo(&other, Vector2());
    EXPECT_EQ(parent.mChildIds, (std::vector<int32_t>{2}));
    EXPECT_EQ(other.mChildIds, (std::vector<int32_t>{3}));

    // The thing stays where it was drawn when it leaves.
    parent.mLocation = Vector2(100, 100);
    first.mAttachOffsetZ = 2.0f;
    // Detaching has to write the combined position into the thing's own fields: 100 + 10 in x, and
    // 5 + 2 for the height. Without that it would jump back to its stale location.
    first.Detach();
    EXPECT_FALSE(first.IsAttached());
    EXPECT_EQ(first.mLocation, Vector2(110, 100));
    EXPECT_EQ(first.mZLocation, 7.0f);
    EXPECT_TRUE(parent.mChildIds.empty());

    // A parent whose entity died detaches implicitly: the child's own stale values answer.
    second.mLocation = Vector2(1, 2);
    // The parent object still exists here. The death of its entity is enough to end the
    // attachment.
    mEntities->Manager().DestroyEntity(other.mEntity);
    EXPECT_EQ(second.GetLocation(), Vector2(1, 2));
}

TEST_F(ThingLocationTest, HeightChangesRefileTheDrawGridAndReportInvalidHeights)
{
    Obstacle thing;
    MakeLive(thing, 5);
    // A zero offset changes nothing, so no re-file is queued.
    thing.OffsetZLocation(0.0f, true);
    EXPECT_FALSE(DrawGridManager::IsRefilePending(ThingHandle(&thing)));
    thing.OffsetZLocation(3.0f, true);
    EXPECT_EQ(thing.mZLocation, 3.0f);
    EXPECT_TRUE(DrawGridManager::IsRefilePending(ThingHandle(&thing)));

    test::AssertRecorder recorder;
    // The height is now 3 above the maximum, but the false argument leaves it unreported. The next
    // call passes true and is reported.
    thing.OffsetZLocation(PhysicsComponent::MAX_Z_LOCATION, false);
    EXPECT_EQ(recorder.Count(), 0u);
    thing.OffsetZLocation(1.0f, true);
    EXPECT_TRUE(recorder.Saw("High z-location Detected"));

    // Projectiles are never in the draw grid.
    Thing projectile(0x211);
    MakeLive(projectile, 6);
    projectile.OffsetZLocation(1.0f, false);
    EXPECT_FALSE(DrawGridManager::IsRefilePending(ThingHandle(&projectile)));
}

TEST_F(ThingLocationTest, VisibleRectGrowsOnlyForThingsDrawnLarger)
{
    DrawnThing thing;
    thing.mDrawRect = Rectangle(0, 0, 100, 50);
    EXPECT_EQ(thing.GetVisibleRect(true), thing.mDrawRect);

    // Scale 2 at the most zoomed-out zoom 0.2 over a 1920 by 1080 view.
    Camera& camera = Camera::Instance();
    // The camera is shared by the whole program, so its view size is put back at the end.
    const int32_t width = camera.mViewportWidth;
    const int32_t height = camera.mViewportHeight;
    camera.mViewportWidth = 1920;
    camera.mViewportHeight = 1080;
    thing.mParallax = 2.0f;
    // The rectangle doubles to 200 by 100 and gains the view at that zoom, 9600 by 5400 (1920 /
    // 0.2 and 1080 / 0.2). Around the centre (50, 25) this starts at (-4850, -2725), and each side
    // is one unit longer than the sum.
    EXPECT_EQ(thing.GetVisibleRect(true), Rectangle(-4850, -2725, 9801, 5501));
    camera.mViewportWidth = width;
    camera.mViewportHeight = height;
}

TEST_F(ThingLocationTest, OffsetLocationAddsTheScaledDrawOffset)
{
    ThingData data;
    data.mDef.mOffset = Vector2(4, -6);
    data.mDef.mScale = 2.0f;
    data.mDef.mMeshType = MeshType::Flat;
    Thing flat;
    Spawn(flat, Vector2(10, 10), &data, nullptr);
    // The offset (4, -6) times the scale 2 is (8, -12). A flat mesh also takes the factor 0.5,
    // which leaves (4, -6) to add.
    EXPECT_EQ(flat.GetOffsetLocation(Vector2(10, 10), 0.5f), Vector2(14, 4));
    EXPECT_EQ(flat.GetDrawOffsetY(), 12.0f);

    // The record is read on each call, so the change counts without another spawn. A vertical mesh
    // ignores the factor and adds the full (8, -12).
    data.mDef.mMeshType = MeshType::Vertical;
    EXPECT_EQ(flat.GetOffsetLocation(Vector2(10, 10), 0.5f), Vector2(18, -2));

    // A thing placed in screen coordinates gets no offset at all.
    flat.mUseScreenLocation = true;
    EXPECT_EQ(flat.GetOffsetLocation(Vector2(10, 10), 0.5f), Vector2(10, 10));
}

TEST_F(ThingLocationTest, TouchdownRestsTheThingAndShowsOnlyALandingFromAbove)
{
    std::vector<std::string> calls;
    Thing::sCallRecorder = RecordInto(calls);
    const test::TriggerRecorder scripts({Trigger::OnTouchdown});
    test::AudioSession audio;
    audio.StartReady();
    ThingData data;
    data.mDef.mOffsetZ = 2.0f;
    data.mDef.mTouchdownGraphic = HashGuid::Intern("CrateLand");
    data.mDef.mTouchdownSound = SoundCue(nullptr, HashGuid::Intern("/SFX/Door/Open"));
    Thing thing;
    thing.Init(Vector2(10, 10), -1.0f, &data, nullptr);
    // Lifted well off the ground, so the height shows that the touchdown set it.
    thing.mZLocation = 40.0f;

    // Drops whatever the initialisation recorded, so the later checks see the touchdowns alone.
    calls.clear();
    // A positive second value is not a landing from above: the thing comes to rest at 0 plus its
    // offset of 2, but without graphic or sound.
    thing.OnTouchdown(0.0f, 5.0f);
    EXPECT_EQ(thing.mZLocation, 2.0f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(AudioManager::GetChannelCount(), 1) << "the mixing control alone";
    EXPECT_FALSE(thing.mDead);

    thing.OnTouchdown(0.0f, -5.0f);
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(AudioManager::GetChannelCount(), 2) << "the landing sound plays on the thing";
    // The first channel is the mixing control, so the landing sound is the second one.
    EXPECT_EQ(static_cast<const AudioChannel3D*>(AudioManager::mChannels[1])->mSource, &thing);
    ASSERT_NE(thing.mAnimation, nullptr);
    EXPECT_EQ(thing.mAnimation->mName, HashGuid("CrateLand"));

    data.mDef.mDieOnTouchdown = true;
    // The record is read at the touchdown, and the thing dies although this is not a landing from
    // above.
    thing.OnTouchdown(0.0f, 5.0f);
    EXPECT_TRUE(thing.mDead);
    // One trigger for each of the three touchdowns, whichever way the thing was moving. The id is
    // -1 because the thing was set up without a map thing.
    EXPECT_EQ(scripts.Texts(), (std::vector<std::string>{"OnTouchdown triggeredById=-1", "OnTouchdown triggeredById=-1",
                                                       "OnTouchdown triggeredById=-1"}));
}

}  // namespace
}  // namespace vel
