#pragma once
// The writer of ".thing_bin" files for the map data's tests, the fuzz seeds (tools/FuzzSeeds) and
// tools/ThingBin, which makes the binary fixtures from text ones. It encodes the format on its own
// (field order and codings written out here, not taken from the reader), so that a fault in the
// reader cannot hide behind the same fault in the writer.
#include "../../Helpers/Serialization/ContentFixtures.h"
#include "Code/DataStructures/MapData/MapThing.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel::test
{

constexpr int32_t kThingBinVersion = 12;

// Strings: a u32 length in the compatible form, a 7-bit one in the compact form, then the bytes.
class ThingBinBytes : public ContentBytes
{
public:
    explicit ThingBinBytes(bool compatible) : mCompatible(compatible) {}

    bool IsCompatible() const { return mCompatible; }

    ThingBinBytes& Header(int32_t count, int32_t version = kThingBinVersion)
    {
        if (mCompatible)
            Raw("VKB1");
        I32(version).I32(count);
        return *this;
    }
    ThingBinBytes& Length(uint32_t length)
    {
        if (mCompatible)
            I32(static_cast<int32_t>(length));
        else
            SevenBit(length);
        return *this;
    }
    ThingBinBytes& String(const std::string& text)
    {
        Length(static_cast<uint32_t>(text.size()));
        Raw(text);
        return *this;
    }
    ThingBinBytes& OptionalString(const std::string& text, bool present = true)
    {
        U8(present ? 1 : 0);
        if (present)
            String(text);
        return *this;
    }
    // A presence byte and an id string; the empty id is written as absent.
    ThingBinBytes& Id(HashGuid id)
    {
        return OptionalString(id.c_str(), !id.empty());
    }
    ThingBinBytes& Enum(uint8_t value)
    {
        if (mCompatible)
            I32(value);
        return *this;
    }

    // `groupNames`, when given, are written in place of the thing's groups (texts the name table
    // may not hold yet).
    ThingBinBytes& Thing(const MapThing& thing, const std::vector<std::string>* groupNames = nullptr)
    {
        const MapThingDef& d = thing.mDef;
        U8(1);
        U8(d.mActive).U8(d.mAllowMovementReaction).F32(d.mAmbient).F32(d.mAngle);
        I32(static_cast<int32_t>(d.mAttachedIDs.size()));
        for (int32_t id : d.mAttachedIDs)
            I32(id);
        I32(d.mAttachToID).U8(d.mCausesOcclusion).U8(d.mClutter).U8(d.mCollision);
        I32(static_cast<int32_t>(d.mColor.ToArgb()));
        OptionalString(d.mComments, !d.mComments.empty());
        Enum(static_cast<uint8_t>(d.mCreatesShadows)).Enum(static_cast<uint8_t>(d.mDataType));
        Enum(static_cast<uint8_t>(d.mDrawVfxOnTop));
        U8(d.mFlipHorizontal).U8(d.mFlipVertical);
        if (groupNames != nullptr)
        {
            I32(static_cast<int32_t>(groupNames->size()));
            for (const std::string& group : *groupNames)
                OptionalString(group);
        }
        else
        {
            I32(static_cast<int32_t>(d.mGroupNames.size()));
            for (HashGuid group : d.mGroupNames)
                OptionalString(group.c_str(), !group.empty());
        }
        Id(d.mHelpTextId);
        F32(d.mHue).F32(d.mSaturation).F32(d.mValue).I32(d.mId).U8(d.mIgnoreGridManager).U8(d.mInvert);
        F32(d.mLocation.x).F32(d.mLocation.y);
        Id(d.mName);
        F32(d.mOffsetZ).F32(d.mParallaxAmount);
        I32(static_cast<int32_t>(d.mPoints.size()));
        for (Vector2 point : d.mPoints)
            F32(point.x).F32(point.y);
        F32(d.mScale).F32(d.mSkewAngle).F32(d.mSkewScale).I32(d.mSortIndex);
        Enum(static_cast<uint8_t>(d.mStopsLight));
        F32(d.mTallness);
        Enum(static_cast<uint8_t>(d.mUseBoundsForSortDrawArea));
        return *this;
    }

private:
    bool mCompatible;
};

// A whole file of `things` in the compatible ("VKB1") or the compact form.
inline std::vector<uint8_t> MakeThingBin(const std::vector<MapThing*>& things, bool compatible)
{
    ThingBinBytes bytes(compatible);
    bytes.Header(static_cast<int32_t>(things.size()));
    for (const MapThing* thing : things)
        bytes.Thing(*thing);
    return bytes.Get();
}

}  // namespace vel::test
