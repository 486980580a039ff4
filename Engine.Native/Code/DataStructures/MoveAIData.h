#pragma once
// MoveAIData: the tuning of a unit's path-following movement: node spacing and success distances,
// look-ahead and look-behind, repath delays and time-outs, line-of-sight needs, node limits and
// what to do when path-finding fails. A unit record owns one. It is a GameData record only in
// form: the reader never sets its base fields, it has no registry entry, and copying it copies
// the base fields and the block. Numbers are kept as the data gives them.
#include "Code/DataStructures/EnumInfo.h"
#include "Code/DataStructures/FieldTableMembers.h"
#include "Code/DataStructures/GameData.h"

#include <cstdint>
#include <limits>

namespace vel
{

struct FieldTable;
struct VBF_ReadContext;

// What the move AI does when path-finding fails: go to the node nearest to the goal, or to the
// last node the search filled.
enum class MoveAIFailBehavior : uint8_t
{
    GOTO_NEAREST_TO_GOAL = 0,
    GOTO_LAST_NODE_FILLED = 1,
};

template <>
struct EnumNames<MoveAIFailBehavior>
{
    static const EnumInfo kInfo;  // owner "MoveAIData"
};

// Every field's data key is its name (see FieldTable.h for the columns).
#define VEL_MOVE_AI_DATA_FIELDS(X)                                                                           \
    X(StopToRotate, "StopToRotate", bool, false, Bool, Bool, Count)                                          \
    X(SlowToRotate, "SlowToRotate", bool, true, Bool, Bool, Count)                                           \
    X(MoveWithoutPath, "MoveWithoutPath", bool, false, Bool, Bool, Count)                                    \
    X(StayOnCamera, "StayOnCamera", bool, false, Bool, Bool, Count)                                          \
    X(RequiresLoS, "RequiresLoS", bool, false, Bool, Bool, Count)                                            \
    X(IgnoreTargetForLoS, "IgnoreTargetForLoS", bool, true, Bool, Bool, Count)                               \
    X(NodeDistance, "NodeDistance", float, 32.0f, Float, Float, Count)                                       \
    X(AlternateNodeDistance, "AlternateNodeDistance", float, 0.0f, Float, Float, Count)                      \
    X(NodeSuccessDistance, "NodeSuccessDistance", float, 16.0f, Float, Float, Count)                         \
    X(NodeSuccessDistanceRequiresLoS, "NodeSuccessDistanceRequiresLoS", float, 0.0f, Float, Float, Count)    \
    X(LookAheadDistance, "LookAheadDistance", float, 256.0f, Float, Float, Count)                            \
    X(LookBehindDistance, "LookBehindDistance", float, 128.0f, Float, Float, Count)                          \
    X(FailedPathfindTimeout, "FailedPathfindTimeout", float, 1.0f, Float, Float, Count)                      \
    X(RepathDelayMin, "RepathDelayMin", float, 0.1f, Float, Float, Count)                                    \
    X(RepathDelayMax, "RepathDelayMax", float, 0.3f, Float, Float, Count)                                     \
    X(PathSmoothDelay, "PathSmoothDelay", float, 0.2f, Float, Float, Count)                                  \
    X(RepathTargetMoveDistance, "RepathTargetMoveDistance", float, 200.0f, Float, Float, Count)              \
    X(RepathTimeout, "RepathTimeout", float, 2.0f, Float, Float, Count)                                      \
    X(AvoidLocationDistance, "AvoidLocationDistance", float, 0.0f, Float, Float, Count)                      \
    X(SuccessDistance, "SuccessDistance", float, 100.0f, Float, Float, Count)                                \
    X(LookAheadMultiplier, "LookAheadMultiplier", float, 1.0f, Float, Float, Count)                          \
    X(TargetHeadingShift, "TargetHeadingShift", float, 0.0f, Float, Float, Count)                            \
    X(NodeCountLimit, "NodeCountLimit", int32_t, std::numeric_limits<int32_t>::max(), Int32, Int32, Count)   \
    X(SkippedNodeLimit, "SkippedNodeLimit", int32_t, 4, Int32, Int32, Count)                                 \
    X(OnFailBehavior, "OnFailBehavior", MoveAIFailBehavior, MoveAIFailBehavior::GOTO_LAST_NODE_FILLED, Enum, \
      Enum8, Count)

class MoveAIData : public GameData
{
public:
    struct Def
    {
        VEL_MOVE_AI_DATA_FIELDS(VEL_FIELD_MEMBER)
    };

    // "Name" answers the record's name; every field answers by its key. Nothing else, not even
    // "Organization" or "InheritFrom".
    PropertyInfo GetFieldByName(const char* name);
    // "OnFailBehavior" is set from the text (an unknown text stores GOTO_NEAREST_TO_GOAL after its
    // report) and answers true; any other name answers false and changes nothing.
    bool SetEnumByName(const char* name, const char* text);

    static const FieldTable& GetFieldTable();

    Def mDef;
};

// Reads one move-AI object into the record over what it holds. Keys are compared as exact text;
// a key that names no field is skipped without a report.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MoveAIData& data);

}  // namespace vel
