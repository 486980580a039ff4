#include "Code/DataStructures/MapData/MapThingsList.h"

#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Platform/Os/Log.h"

#include <string>

namespace vel
{
namespace
{
constexpr const char* kCorrupted = "Corrupted map file";
// Bytes every list element takes at least: the bound a count must fit before anything is reserved.
constexpr uint64_t kEntryMinBytes = 1;
constexpr uint64_t kIdBytes = 4;
constexpr uint64_t kGroupNameMinBytes = 1;
constexpr uint64_t kPointBytes = 8;

// Where and why a read failed; the first failure ends the file.
struct Fault
{
    std::string mExpression;
    const char* mField = nullptr;
};

class ThingReader
{
public:
    explicit ThingReader(BinaryLoadData& data) : mData(data) {}

    // A count of elements of at least `minBytes` bytes each, checked against the bytes left.
    bool ReadCount(const char* name, uint64_t minBytes, int32_t& count)
    {
        if (!Check(mData.ReadInt32(count), name))
            return false;
        if (count < 0)
            return Refuse(std::string(name) + " >= 0", name);
        if (static_cast<uint64_t>(count) * minBytes > mData.BytesLeft())
            return Refuse(std::string(name) + " fits the bytes left", name);
        return true;
    }

    bool ReadThing(MapThing& thing)
    {
        MapThingDef& def = thing.mDef;
        const bool compatible = mData.mCppCompatVersion;
        return Check(mData.ReadBool(def.mActive), "Active") &&
               Check(mData.ReadBool(def.mAllowMovementReaction), "AllowMovementReaction") &&
               Check(mData.ReadFloat(def.mAmbient), "Ambient") && Check(mData.ReadFloat(def.mAngle), "Angle") &&
               ReadAttachedIDs(def.mAttachedIDs) && Check(mData.ReadInt32(def.mAttachToID), "AttachToID") &&
               Check(mData.ReadBool(def.mCausesOcclusion), "CausesOcclusion") &&
               Check(mData.ReadBool(def.mClutter), "Clutter") && Check(mData.ReadBool(def.mCollision), "Collision") &&
               ReadColor(def.mColor) && Check(mData.ReadOptionalString(def.mComments), "Comments") &&
               (!compatible || ReadEnum("CreatesShadows", def.mCreatesShadows)) &&
               (!compatible || ReadEnum("DataType", def.mDataType)) &&
               (!compatible || ReadEnum("DrawVfxOnTop", def.mDrawVfxOnTop)) &&
               Check(mData.ReadBool(def.mFlipHorizontal), "FlipHorizontal") &&
               Check(mData.ReadBool(def.mFlipVertical), "FlipVertical") && ReadGroupNames(def.mGroupNames) &&
               ReadOptionalId("HelpTextId", def.mHelpTextId) && ReadHsv(def) && Check(mData.ReadInt32(def.mId), "Id") &&
               Check(mData.ReadBool(def.mIgnoreGridManager), "IgnoreGridManager") &&
               Check(mData.ReadBool(def.mInvert), "Invert") && Check(mData.ReadVector2(def.mLocation), "Location") &&
               ReadOptionalId("Name", def.mName) && Check(mData.ReadFloat(def.mOffsetZ), "OffsetZ") &&
               Check(mData.ReadFloat(def.mParallaxAmount), "ParallaxAmount") && ReadPoints(def.mPoints) &&
               Check(mData.ReadFloat(def.mScale), "Scale") && Check(mData.ReadFloat(def.mSkewAngle), "SkewAngle") &&
               Check(mData.ReadFloat(def.mSkewScale), "SkewScale") &&
               Check(mData.ReadInt32(def.mSortIndex), "SortIndex") &&
               (!compatible || ReadEnum("StopsLight", def.mStopsLight)) &&
               Check(mData.ReadFloat(def.mTallness), "Tallness") &&
               (!compatible || ReadEnum("UseBoundsForSortDrawArea", def.mUseBoundsForSortDrawArea));
    }

    bool Check(bool ok, const char* field)
    {
        return ok || Refuse(mData.mReadError ? mData.mReadError : "the data is whole", field);
    }

    Fault mFault;

private:
    bool Refuse(std::string expression, const char* field)
    {
        mFault.mExpression = std::move(expression);
        mFault.mField = field;
        return false;
    }

    // An i32 of which the low byte is stored.
    template <typename Enum>
    bool ReadEnum(const char* field, Enum& value)
    {
        int32_t raw = 0;
        if (!Check(mData.ReadInt32(raw), field))
            return false;
        value = static_cast<Enum>(static_cast<uint8_t>(raw));
        return true;
    }

    bool ReadColor(Color& color)
    {
        uint32_t argb = 0;
        if (!Check(mData.ReadUInt32(argb), "Color"))
            return false;
        color = Color(argb);
        return true;
    }

    bool ReadOptionalId(const char* field, HashGuid& id)
    {
        bool present = false;
        if (!Check(mData.ReadBool(present), field))
            return false;
        if (!present)
        {
            id = HashGuid();
            return true;
        }
        return Check(mData.ReadHashGuid(id), field);
    }

    bool ReadHsv(MapThingDef& def)
    {
        return Check(mData.ReadFloat(def.mHue), "Hsv") && Check(mData.ReadFloat(def.mSaturation), "Hsv") &&
               Check(mData.ReadFloat(def.mValue), "Hsv");
    }

    bool ReadAttachedIDs(std::vector<int32_t>& ids)
    {
        int32_t count = 0;
        if (!ReadCount("countAttachedIDs", kIdBytes, count))
            return false;
        ids.clear();
        ids.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            int32_t id = 0;
            if (!Check(mData.ReadInt32(id), "AttachedIDs"))
                return false;
            ids.push_back(id);
        }
        return true;
    }

    bool ReadGroupNames(std::vector<HashGuid>& names)
    {
        int32_t count = 0;
        if (!ReadCount("groupNameCount", kGroupNameMinBytes, count))
            return false;
        names.clear();
        names.reserve(static_cast<size_t>(count));
        std::string text;
        for (int32_t i = 0; i < count; ++i)
        {
            if (!Check(mData.ReadOptionalString(text), "GroupNames"))
                return false;
            names.push_back(HashGuid::InternString(text));
        }
        return true;
    }

    bool ReadPoints(std::vector<Vector2>& points)
    {
        int32_t count = 0;
        if (!ReadCount("pointsCount", kPointBytes, count))
            return false;
        points.clear();
        points.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
        {
            Vector2 point;
            if (!Check(mData.ReadVector2(point), "Points"))
                return false;
            points.push_back(point);
        }
        return true;
    }

    BinaryLoadData& mData;
};

bool ReportCorrupted(const BinaryLoadData& data, const Fault& fault, int32_t entry, std::vector<MapThing*>& things)
{
    VEL_LOG(kLogError, "%s: %s (field %s of entry %d, %llu bytes before the end)", kCorrupted,
            fault.mExpression.c_str(), fault.mField ? fault.mField : "-", static_cast<int>(entry),
            static_cast<unsigned long long>(data.BytesLeft()));
    VEL_REPORT(fault.mExpression.c_str(), nullptr, "%s", kCorrupted);
    DeleteMapThings(things);
    return false;
}
}  // namespace

bool MapThingsList::Load(BinaryLoadData& data, std::vector<MapThing*>& things)
{
    ThingReader reader(data);
    int32_t version = 0;
    if (!reader.Check(data.ReadInt32(version), "version"))
        return ReportCorrupted(data, reader.mFault, -1, things);
    if (version != kVersion)
    {
        VEL_ASSERT_FAIL_MSG("Version %d Not Implemented!", static_cast<int>(version));
        return false;
    }
    return LoadVersion12(data, things);
}

bool MapThingsList::LoadVersion12(BinaryLoadData& data, std::vector<MapThing*>& things)
{
    ThingReader reader(data);
    int32_t count = 0;
    if (!reader.ReadCount("mapThingCount", kEntryMinBytes, count))
        return ReportCorrupted(data, reader.mFault, -1, things);
    things.reserve(things.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        bool present = false;
        if (!reader.Check(data.ReadBool(present), "presence"))
            return ReportCorrupted(data, reader.mFault, i, things);
        if (!present)
            continue;
        MapThing* thing = NewMapThing(__FILE__, __LINE__, "vel::MapThingsList::LoadVersion12");
        if (thing == nullptr)
        {
            VEL_LOG(kLogError, "Map things: no memory for entry %d of %d", static_cast<int>(i),
                    static_cast<int>(count));
            DeleteMapThings(things);
            return false;
        }
        things.push_back(thing);
        if (!reader.ReadThing(*thing))
            return ReportCorrupted(data, reader.mFault, i, things);
    }
    return true;
}

}  // namespace vel
