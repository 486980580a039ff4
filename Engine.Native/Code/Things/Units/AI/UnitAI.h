#pragma once
// UnitAI: the holder of a unit's move AI, embedded in every unit; MoveAI: the base of move AIs,
// which walk a unit to its move target; TargetPoint: a move target, a location or a thing.
//
// A unit whose data has a move-AI record gets a path-following move AI at Init (MoveAIPathfind),
// with its own copy of that record (scripts may change its fields). Main thread only.
#include "Code/DataStructures/MoveAIData.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Units/AI/PathNode.h"

#include <cfloat>

#include <cstdint>
#include <vector>

namespace vel
{

class Thing;
class Unit;
class UnitData;

// Where to go: a thing while the thing exists, else the stored location. A location of (0, 0)
// without a thing is no target.
class TargetPoint
{
public:
    TargetPoint() = default;
    TargetPoint(Vector2 location, int32_t thingId) : mLocation(location), mThingId(thingId) {}

    // Stores the thing's id; the location stays. Nothing for null.
    void SetThing(const Thing* thing);
    // The world's thing of the id; null for an id below 1 or a thing that no longer exists.
    Thing* GetThing() const;
    Vector2 GetLocation() const;

    Vector2 mLocation;
    int32_t mThingId = 0;
};

class MoveAI
{
public:
    // What an update reports: a path is being followed; the target is ahead but no path leads
    // there; no target, arrived, turning or stopped.
    static constexpr int32_t kFollowing = 0;
    static constexpr int32_t kNoPathAhead = 1;
    static constexpr int32_t kNoPath = 2;
    // mTurning: waiting for a turn to finish, and the turn finished.
    static constexpr uint8_t kTurningWait = 1;
    static constexpr uint8_t kTurningDone = 2;

    MoveAI(const MoveAIData& data, Unit* unit) : mUnit(unit), mData(data) {}
    virtual ~MoveAI() = default;
    MoveAI(const MoveAI&) = delete;
    MoveAI& operator=(const MoveAI&) = delete;

    virtual void Tick(float dt) {}
    virtual bool HasPath() const { return false; }
    // Draws the current path (debug draw pass, option DebugDrawPathfinding).
    virtual void DrawDebug() {}
    // kFollowing, kNoPathAhead or kNoPath.
    virtual int32_t Update(Unit* unit, float dt) { return kNoPath; }
    // With a thing, follows that thing (the stored location stays); else goes to the location.
    virtual void SetTarget(Vector2 location, const Thing* thing);
    // A move was blocked: the path may be searched again.
    virtual void CheckRepath() {}
    // The target's location, moved ahead of a target thing by the data's TargetHeadingShift and
    // around the live-offset thing.
    Vector2 GetTargetLocation() const;
    // Turns the unit toward the average place of the followed things (plus mFollowOffset)
    // without moving it.
    void FaceFollowGroup(Unit* unit, float dt);
    // The stop order: no target, nothing followed, no offset, the data's success distance and the
    // full look-ahead.
    void ResetForStop();

    TargetPoint mTarget;
    int32_t mLiveOffsetFromId = 0;
    float mLiveOffsetDistance = 0.0f;
    float mLiveOffsetAngle = 0.0f;
    std::vector<int32_t> mFollowIds;
    Vector2 mFollowOffset;
    float mSuccessDistanceOverride = 0.0f;
    float mLookAheadScale = 1.0f;
    bool mTrackAtPathEnd = false;
    bool mStopOnBackwardsProgress = false;
    uint8_t mTurning = 0;
    Unit* mUnit = nullptr;
    MoveAIData mData;
};

// The move AI of every unit with move-AI data: searches a grid path to the target, follows it
// node by node (cutting corners, turning in place or slowing for sharp turns), searches again on
// a random timer and after moves stay blocked, and stops within the success distance.
class MoveAIPathfind : public MoveAI
{
public:
    MoveAIPathfind(const MoveAIData& data, Unit* unit) : MoveAI(data, unit) {}

    bool HasPath() const override { return !mPath.empty(); }
    void DrawDebug() override;
    int32_t Update(Unit* unit, float dt) override;
    void SetTarget(Vector2 location, const Thing* thing) override;
    // A blocked move: searches again once moves have stayed blocked for RepathTimeout seconds of
    // game time since the first one.
    void CheckRepath() override;
    // Walks toward the last node of the path, taking it off once reached.
    void FollowPath(float dt, Unit* unit, Vector2 goal);

    std::vector<PathNode> mPath;  // goal end first: the next node is the last
    Vector2 mLastGoal;
    float mRepathTimer = 0.0f;
    float mSmoothTimer = 0.0f;
    float mFirstBlockedTime = FLT_MAX;
    bool mRepathRequested = false;
};

class UnitAI
{
public:
    UnitAI() = default;
    ~UnitAI();
    UnitAI(const UnitAI&) = delete;
    UnitAI& operator=(const UnitAI&) = delete;

    // Binds the unit and, when the data has a move-AI record, makes its move AI (a previous one
    // is freed first).
    void Init(const UnitData& data, Unit* unit);
    // The move AI's step; nothing without one.
    void Update(Unit* unit, float dt);
    // A move was blocked: the move AI checks its path.
    void OnBlocked();

    MoveAI* mMoveAI = nullptr;  // owned; null for units without move-AI data
    Unit* mUnit = nullptr;
};

}  // namespace vel
