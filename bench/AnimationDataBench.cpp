// Reading animation records beside a floor. One generated file of 2,000 records, written as strict
// JSON, whose records chain three levels deep through InheritFrom and give keys of every kind: flags,
// floats, degrees, integers, names, paths, a colour, a sound, modes, and frame, slide and attachment
// lists. Items are records.
//   AnimationRecordsRead   the animation file reader on the text in memory: the game-data parse,
//                          each record read, inherited and finalised (kind, frame names), all freed
//   RapidJsonStructFloor   RapidJSON's DOM parse of the same text and a hand-written key switch
//                          filling a plain struct per record (inheritance by copy), all freed
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/AnimationDataBench
#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Helpers/StringHash.h"
#include "Platform/Os/Memory.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using namespace vel;

// Both benchmarks use this count as the record total, the expected size after each parse and the
// items per iteration, so their item rates compare directly.
constexpr int kRecords = 2000;

// RecordText uses this for a record's own name and for each reference to another record, so an
// InheritFrom, ChainTo or attachment name matches some record's Name exactly.
std::string RecordName(int index)
{
    return "Bench" + std::to_string(index);
}

// One record object: every third record starts a chain that the next two continue.
std::string RecordText(int index)
{
    // Records come in threes: Bench3 stands alone, Bench4 inherits from it and Bench5 from Bench4.
    // A parent is thus written just before its child, and the floor's single pass relies on that
    // order.
    std::string name = RecordName(index);
    std::string text = "{\"Name\": \"" + name + "\"";
    if (index % 3 != 0)
        text += ", \"InheritFrom\": \"" + RecordName(index - 1) + "\"";
    // The middle record of each chain leaves these keys out, so its path, angles and frames can
    // come only from its parent. Bench4, for instance, ends up with the FilePath of Bench3.
    if (index % 3 != 1)
    {
        // The doubled escapes leave two backslashes in the JSON text, which a parser turns into
        // one, so the path of Bench0 decodes to Fx\Bench\Bench0. Both readers therefore have
        // escapes to decode.
        text += ", \"FilePath\": \"Fx\\\\Bench\\\\" + name + "\", \"NumAngles\": 2, \"StartFrame\": 1";
        // Of the records that get here, 0, 6, 12 and so on end by frame number, and the others (2,
        // 3, 5, 8) carry slides. Bench2 has slides of its own on top of the EndFrame 10 inherited
        // from Bench0.
        text += index % 6 == 0 ? ", \"EndFrame\": 10"
                               : ", \"Slides\": [{\"DurationFrames\": 2}, "
                                 "{\"FilePath\": \"Fx/Own\", \"Scale\": 0.5}, "
                                 "{\"Comment\": \"last\"}]";
    }
    // Every record writes these keys, children included, so most of an inherited record is
    // overwritten again. ChainTo and the attachment point at index / 2 and index / 3, which are
    // always existing records: 1999 gives Bench999 and Bench666.
    text += ", \"PlaySpeed\": 0.5, \"Loop\": true, \"Angle\": 45, \"Scale\": 1.5, \"VisualFxManagerCap\": 300"
            ", \"Color\": {\"Red\": 0.5, \"Green\": 0.25, \"Blue\": 1, \"Alpha\": 0.75}, \"Sound\": \"null\""
            ", \"ChainTo\": \"" +
            RecordName(index / 2) +
            "\", \"LocationFromOwner\": \"Take\", \"SortMode\": \"Isometric\", \"Light\": \"Lights/Glow\""
            ", \"OffsetX\": 12, \"OffsetY\": -4.5, \"DrawBehindOwner\": false"
            ", \"FrameData\": [{\"Frame\": 2, \"FrameSpeed\": 0.5, \"CreateAnimation\": \"Spark\"},"
            " {\"Frame\": 5, \"SoundPlayChance\": 0.25}]"
            ", \"Attachments\": [{\"Name\": \"" +
            RecordName(index / 3) + "\", \"ToBone\": \"Hand\", \"OffsetX\": 2, \"ScaleX\": 0.5}]}";
    return text;
}

// The text is built on the first call and then shared. Both benchmarks call this before their
// timed loop, so generating the text is not part of either figure, and both parse identical bytes.
const std::string& FileText()
{
    static const std::string sText = [] {
        std::string text = "{\"Animations\": [\n";
        // The comma goes before each record but the first, since strict JSON allows none after the
        // last.
        for (int i = 0; i < kRecords; ++i)
            text += (i > 0 ? ",\n" : "") + RecordText(i);
        return text + "\n]}\n";
    }();
    return sText;
}

void AnimationRecordsRead(benchmark::State& state)
{
    const std::string& text = FileText();
    // This is a program-wide option that is not put back, so it stays off for whatever runs later
    // in the process.
    ConfigOptions::CheckNonExistingTextures = false;
    for (auto _ : state)
    {
        GameDataMap<AnimationData> map;
        JsonGameDataReader reader(text.c_str());
        if (reader.HasError())
            state.SkipWithError(reader.mError);
        // The reader owns the parsed data that this call walks, so it has to stay alive until the
        // call returns. The map is filled with pointers to newly read records.
        VBF_Deserialize(VBF_ReadContext{reader.mData}, reader.GetRoot(), map);
        if (map.size() != kRecords)
            state.SkipWithError("a record is missing");
        // The records are deleted one by one inside the loop, so freeing them is timed. The floor
        // pays the same cost when its document and vectors go out of scope at the end of each
        // iteration.
        for (auto& entry : map)
            TaggedDelete(entry.second, __FILE__, __LINE__, "bench");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

// The floor's record: the keys of the generated file, each in a plain member.
struct FloorFrame
{
    int32_t mFrame = 0;
    float mFrameSpeed = 1.0f;
    float mSoundPlayChance = 1.0f;
    std::string mCreateAnimation;
};

// The defaults hold for any key a slide leaves out: the first generated slide gives only
// DurationFrames, so its scale stays 1 and its path empty.
struct FloorSlide
{
    int32_t mDurationFrames = 1;
    float mScale = 1.0f;
    std::string mFilePath;
    std::string mComment;
};

struct FloorAttachment
{
    std::string mName;
    std::string mToBone;
    float mOffsetX = 0.0f;
    float mScaleX = 1.0f;
};

// A record without a parent starts from these defaults, while one with a parent starts from a copy
// of it. Since reading touches only the keys present, these members need no flag to tell set from
// unset.
struct FloorRecord
{
    std::string mName;
    std::string mInheritFrom;
    std::string mFilePath;
    std::string mChainTo;
    std::string mLight;
    std::string mSound;
    std::string mLocationFromOwner;
    std::string mSortMode;
    int32_t mNumAngles = 1;
    int32_t mStartFrame = 1;
    int32_t mEndFrame = 0;
    int32_t mVisualFxManagerCap = 500;
    float mPlaySpeed = 0.0f;
    float mAngle = 0.0f;
    float mScale = 1.0f;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
    float mColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool mLoop = false;
    bool mDrawBehindOwner = false;
    std::vector<FloorFrame> mFrames;
    std::vector<FloorSlide> mSlides;
    std::vector<FloorAttachment> mAttachments;
};

using JsonValue = rapidjson::Value;

// A value that is not a number gives 0, not the member's default, so a Scale written as a string
// would replace 1 with 0. Integers pass through float too, which is exact up to 16,777,216.
float Number(const JsonValue& value)
{
    return value.IsNumber() ? static_cast<float>(value.GetDouble()) : 0.0f;
}

// The stored length is used, so a string with an embedded null character is kept whole. The Sound
// value "null" is an ordinary string here and arrives as those four letters.
std::string Text(const JsonValue& value)
{
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

FloorFrame ReadFloorFrame(const JsonValue& object)
{
    FloorFrame frame;
    for (const auto& member : object.GetObject())
    {
        // The labels are hashed at compile time and the key at run time, so choosing a member
        // costs one hash and a switch. Two labels in one switch with equal hashes would not
        // compile.
        switch (HashStringFnv1a(member.name.GetString()))
        {
        case HashStringFnv1a("Frame"):
            frame.mFrame = static_cast<int32_t>(Number(member.value));
            break;
        case HashStringFnv1a("FrameSpeed"):
            frame.mFrameSpeed = Number(member.value);
            break;
        case HashStringFnv1a("SoundPlayChance"):
            frame.mSoundPlayChance = Number(member.value);
            break;
        case HashStringFnv1a("CreateAnimation"):
            frame.mCreateAnimation = Text(member.value);
            break;
        default:
            break;
        }
    }
    return frame;
}

FloorSlide ReadFloorSlide(const JsonValue& object)
{
    FloorSlide slide;
    for (const auto& member : object.GetObject())
    {
        switch (HashStringFnv1a(member.name.GetString()))
        {
        case HashStringFnv1a("DurationFrames"):
            slide.mDurationFrames = static_cast<int32_t>(Number(member.value));
            break;
        case HashStringFnv1a("Scale"):
            slide.mScale = Number(member.value);
            break;
        case HashStringFnv1a("FilePath"):
            slide.mFilePath = Text(member.value);
            break;
        case HashStringFnv1a("Comment"):
            slide.mComment = Text(member.value);
            break;
        default:
            break;
        }
    }
    return slide;
}

FloorAttachment ReadFloorAttachment(const JsonValue& object)
{
    FloorAttachment attachment;
    for (const auto& member : object.GetObject())
    {
        switch (HashStringFnv1a(member.name.GetString()))
        {
        case HashStringFnv1a("Name"):
            attachment.mName = Text(member.value);
            break;
        case HashStringFnv1a("ToBone"):
            attachment.mToBone = Text(member.value);
            break;
        case HashStringFnv1a("OffsetX"):
            attachment.mOffsetX = Number(member.value);
            break;
        case HashStringFnv1a("ScaleX"):
            attachment.mScaleX = Number(member.value);
            break;
        default:
            break;
        }
    }
    return attachment;
}

// An item always starts from its struct's defaults, never from the parent's item at the same
// position. The value must be an array.
template <typename T, typename Read>
void ReadFloorList(const JsonValue& value, std::vector<T>& list, Read&& read)
{
    // A child begins with a copy of its parent's list, and its own list replaces that one. Without
    // the clear, the two FrameData entries per record would grow to four in Bench1 and six in
    // Bench2.
    list.clear();
    for (const auto& item : value.GetArray())
        list.push_back(read(item));
}

// The record must already hold its parent's values, because a key missing from the object leaves
// its member alone. InheritFrom has no case here: the caller resolves it first, and it falls
// through to the default.
void ReadFloorRecord(const JsonValue& object, FloorRecord& record)
{
    for (const auto& member : object.GetObject())
    {
        const JsonValue& value = member.value;
        switch (HashStringFnv1a(member.name.GetString()))
        {
        case HashStringFnv1a("Name"):
            record.mName = Text(value);
            break;
        case HashStringFnv1a("FilePath"):
            record.mFilePath = Text(value);
            break;
        case HashStringFnv1a("ChainTo"):
            record.mChainTo = Text(value);
            break;
        case HashStringFnv1a("Light"):
            record.mLight = Text(value);
            break;
        case HashStringFnv1a("Sound"):
            record.mSound = Text(value);
            break;
        case HashStringFnv1a("LocationFromOwner"):
            record.mLocationFromOwner = Text(value);
            break;
        case HashStringFnv1a("SortMode"):
            record.mSortMode = Text(value);
            break;
        case HashStringFnv1a("NumAngles"):
            record.mNumAngles = static_cast<int32_t>(Number(value));
            break;
        case HashStringFnv1a("StartFrame"):
            record.mStartFrame = static_cast<int32_t>(Number(value));
            break;
        case HashStringFnv1a("EndFrame"):
            record.mEndFrame = static_cast<int32_t>(Number(value));
            break;
        case HashStringFnv1a("VisualFxManagerCap"):
            record.mVisualFxManagerCap = static_cast<int32_t>(Number(value));
            break;
        case HashStringFnv1a("PlaySpeed"):
            record.mPlaySpeed = Number(value);
            break;
        case HashStringFnv1a("Angle"):
            // Degrees become radians: the generated 45 is stored as about 0.785.
            record.mAngle = Number(value) * 0.017453292f;
            break;
        case HashStringFnv1a("Scale"):
            record.mScale = Number(value);
            break;
        case HashStringFnv1a("OffsetX"):
            record.mOffsetX = Number(value);
            break;
        case HashStringFnv1a("OffsetY"):
            record.mOffsetY = Number(value);
            break;
        case HashStringFnv1a("Loop"):
            // Only a literal true sets the flag; a number such as 1 reads as false.
            record.mLoop = value.IsTrue();
            break;
        case HashStringFnv1a("DrawBehindOwner"):
            record.mDrawBehindOwner = value.IsTrue();
            break;
        case HashStringFnv1a("Color"):
        {
            const char* channels[] = {"Red", "Green", "Blue", "Alpha"};
            for (int i = 0; i < 4; ++i)
            {
                auto channel = value.FindMember(channels[i]);
                if (channel != value.MemberEnd())
                    record.mColor[i] = Number(channel->value);
            }
            break;
        }
        case HashStringFnv1a("FrameData"):
            ReadFloorList(value, record.mFrames, ReadFloorFrame);
            break;
        case HashStringFnv1a("Slides"):
            ReadFloorList(value, record.mSlides, ReadFloorSlide);
            break;
        case HashStringFnv1a("Attachments"):
            ReadFloorList(value, record.mAttachments, ReadFloorAttachment);
            break;
        default:
            break;
        }
    }
}

void RapidJsonStructFloor(benchmark::State& state)
{
    const std::string& text = FileText();
    for (auto _ : state)
    {
        rapidjson::Document document;
        document.Parse(text.c_str());
        if (document.HasParseError())
            state.SkipWithError("RapidJSON parse error");
        std::vector<FloorRecord> records;
        // Names map to positions, not pointers, because the vector moves its records whenever it
        // grows.
        std::unordered_map<std::string, size_t> byName;
        for (const auto& object : document["Animations"].GetArray())
        {
            FloorRecord record;
            auto parent = object.FindMember("InheritFrom");
            if (parent != object.MemberEnd())
            {
                auto found = byName.find(Text(parent->value));
                // The parent was itself completed when it was read, so one copy covers a chain of
                // any depth. A parent that has not been read yet is passed over, and the record
                // keeps its defaults.
                if (found != byName.end())
                    record = records[found->second];
                // This follows the copy, which brings the parent's own InheritFrom along: Bench2
                // would otherwise keep "Bench0" in place of "Bench1".
                record.mInheritFrom = Text(parent->value);
            }
            ReadFloorRecord(object, record);
            // The size before the push is the position the record is about to take. The name has
            // to be read before the move, which may leave the string empty. If a name repeats,
            // later children inherit from the newer record.
            byName[record.mName] = records.size();
            records.push_back(std::move(record));
        }
        if (records.size() != kRecords)
            state.SkipWithError("a record is missing");
        // The records are otherwise unused, so this keeps the compiler from dropping the work that
        // fills them.
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
}  // namespace

BENCHMARK(AnimationRecordsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidJsonStructFloor)->Unit(benchmark::kMillisecond);
