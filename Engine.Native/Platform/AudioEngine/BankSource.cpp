/*
 * Turns a text description of an audio project into bank files, voice banks, C headers and a list
 * of GUIDs. PackAudioSource loads the text, ReadAudioSource parses it into a tree and fills an
 * AudioSource through SourceReader, and WriteAudioSource runs only when reading succeeded. The
 * banks are read in two passes: the first collects the buses of all banks in SourceBuses, and the
 * second can then resolve parents and events that refer to a bus of another bank. Problems go to
 * one error list shared by all steps, and reading moves on to the next item after a bad one, so a
 * single run can report many.
 */
#include "Platform/AudioEngine/BankSource.h"

#include "Platform/AudioEngine/AudioStudio.h"
#include "Platform/AudioEngine/BankReader.h"
#include "Platform/AudioEngine/BankWriter.h"
#include "Platform/AudioEngine/VorbisCodec.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/MemoryStream.h"
#include "ThirdParty/ConfigData.h"
#include "ThirdParty/JsonParser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <xxhash.h>

namespace vel::AudioEngine
{
namespace
{
constexpr double kSourceTwoPi = 6.283185307179586;
// Full scale for a tone of amplitude 1. The sine then spans -32767 to 32767, so both peaks fit an
// int16_t.
constexpr double kPcmPeak = 32767.0;
// Tones and silences are at most ten minutes long.
constexpr double kMaxSynthMs = 600000.0;

// Allocator callback for the ConfigData tree. It covers allocation, growth and release in one
// function: a null block with a size allocates, as realloc does, and a size of 0 releases.
void* SourceTreeRealloc(void*, void* block, size_t, size_t newSize, const char*, int)
{
    // Handled apart because what realloc does with a size of 0 depends on the C library; here the
    // block is freed and null returned.
    if (newSize == 0)
    {
        free(block);
        return nullptr;
    }
    return realloc(block, newSize);
}

// A value of the source tree: its location, the line that names it and its key path for reports.
struct SourceNode
{
    // 0 stands for an absent value. Child returns such a node with its line and key still filled
    // in, so a missing key can be reported at a useful place.
    int32_t mLocation = 0;
    int32_t mLine = 0;
    // Built up step by step by Child and Items. The name of the third sample of the first bank
    // becomes Banks[0].Samples[2].Name; the root's own name is left out of the path.
    std::string mKey;

    bool IsPresent() const { return mLocation != 0; }
};

// Reads values out of the parsed source and collects its problems.
class SourceReader
{
public:
    // Keeps the pointer and both references without owning them. The tree, the file name and the
    // error list must outlive the reader, and no value may be read through it once the tree is
    // freed.
    SourceReader(const ConfigData* tree, const std::string& fileName, std::vector<std::string>& errors)
        : mTree(tree),
          mFileName(fileName),
          mErrors(errors)
    {
    }

    // Adds one line such as "audio.txt:12: Banks[0].Name: missing". The format attribute counts
    // the hidden object as argument 1, hence 3 and 4.
    void Report(const SourceNode& node, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        // Both buffers are fixed and vsnprintf and snprintf cut what does not fit, so a long path
        // or name shortens the message instead of overrunning it.
        char text[256];
        va_list arguments;
        va_start(arguments, format);
        vsnprintf(text, sizeof(text), format, arguments);
        va_end(arguments);
        char line[512];
        snprintf(line, sizeof(line), "%s:%d: %s: %s", mFileName.c_str(), node.mLine, node.mKey.c_str(), text);
        mErrors.emplace_back(line);
    }

    SourceNode Root() const { return SourceNode{ConfigData::Root(mTree), 1, "(root)"}; }
    ConfigDataType Type(const SourceNode& node) const { return ConfigData::Type(mTree, node.mLocation); }

    // Looks a key up by scanning the object's entries. When nothing matches, the result has
    // location 0 and the line of the object itself, which is where a "missing" report then points.
    SourceNode Child(const SourceNode& object, const char* key) const
    {
        SourceNode child{0, object.mLine, object.mKey == "(root)" ? key : object.mKey + "." + key};
        int size = ConfigData::ObjectSize(mTree, object.mLocation);
        // The scan does not stop at a match, so if a key is given twice the last one counts.
        for (int i = 0; i < size; ++i)
        {
            const char* name = ConfigData::ObjectKey(mTree, object.mLocation, i);
            if (name && strcmp(name, key) == 0)
            {
                child.mLocation = ConfigData::ObjectValue(mTree, object.mLocation, i);
                child.mLine = ConfigData::ObjectLine(mTree, object.mLocation, i);
            }
        }
        return child;
    }

    // The items of an array; an absent key gives none, any other value is reported.
    std::vector<SourceNode> Items(const SourceNode& array)
    {
        std::vector<SourceNode> items;
        if (!array.IsPresent())
            return items;
        if (Type(array) != ConfigDataType::Array)
        {
            Report(array, "expected a list");
            return items;
        }
        int size = ConfigData::ArraySize(mTree, array.mLocation);
        for (int i = 0; i < size; ++i)
        {
            // An array gives no line for its items, so an item starts with the line of the array.
            // An item that is an object with keys takes the line of its first key instead, which
            // is closer to the real place in a long list.
            SourceNode item{ConfigData::ArrayItem(mTree, array.mLocation, i), array.mLine,
                            array.mKey + "[" + std::to_string(i) + "]"};
            if (ConfigData::Type(mTree, item.mLocation) == ConfigDataType::Object &&
                ConfigData::ObjectSize(mTree, item.mLocation) > 0)
                item.mLine = ConfigData::ObjectLine(mTree, item.mLocation, 0);
            items.push_back(item);
        }
        return items;
    }

    // An object whose keys are all among `keys`; false (reported) otherwise.
    bool ObjectWith(const SourceNode& object, std::initializer_list<const char*> keys)
    {
        if (Type(object) != ConfigDataType::Object)
        {
            Report(object, "expected an object");
            return false;
        }
        // The loop goes on after an unknown key so that all of them are reported in one run, for
        // example several misspelt keys of one event.
        bool known = true;
        int size = ConfigData::ObjectSize(mTree, object.mLocation);
        for (int i = 0; i < size; ++i)
        {
            const char* name = ConfigData::ObjectKey(mTree, object.mLocation, i);
            bool found = false;
            for (const char* key : keys)
                found = found || (name && strcmp(name, key) == 0);
            if (!found)
            {
                Report(SourceNode{0, ConfigData::ObjectLine(mTree, object.mLocation, i), object.mKey + "." + name},
                       "unknown key");
                known = false;
            }
        }
        return known;
    }

    // A number of `object` inside [minimum, maximum]; an absent key keeps `value` unless required.
    bool Number(const SourceNode& object, const char* key, double& value, double minimum, double maximum,
                bool required = false)
    {
        // An absent optional key returns true and leaves the value alone, so callers set the
        // default before the call.
        SourceNode node = Child(object, key);
        if (!node.IsPresent())
        {
            if (required)
                Report(node, "missing");
            return !required;
        }
        if (Type(node) != ConfigDataType::Number)
        {
            Report(node, "expected a number");
            return false;
        }
        double read = ConfigData::ToNumber(mTree, node.mLocation);
        // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
        // is refused too. Both limits are accepted.
        if (!(read >= minimum && read <= maximum))
        {
            Report(node, "%g is outside %g to %g", read, minimum, maximum);
            return false;
        }
        value = read;
        return true;
    }

    // Runs the check in double and narrows afterwards. Number leaves `read` unchanged when the key
    // is absent or refused, and a float survives the trip through double exactly, so the old value
    // is kept in both cases.
    bool Float(const SourceNode& object, const char* key, float& value, double minimum, double maximum,
               bool required = false)
    {
        double read = value;
        bool ok = Number(object, key, read, minimum, maximum, required);
        value = static_cast<float>(read);
        return ok;
    }

    // Whole milliseconds.
    bool Milliseconds(const SourceNode& object, const char* key, uint32_t& value, bool required = false)
    {
        double read = value;
        if (!Number(object, key, read, 0.0, BankFormat::kMaxTimeMs, required))
            return false;
        // Number has already limited the range, so only a fraction is left to refuse: 250 passes,
        // 250.5 is reported. The cast below is then exact.
        if (read != std::floor(read))
        {
            Report(Child(object, key), "expected whole milliseconds");
            return false;
        }
        value = static_cast<uint32_t>(read);
        return true;
    }

    // A present but empty text is an error. After success, a string that was empty before the call
    // is therefore still empty only if the key is absent; Id, ParameterRef, ReadBusParents and
    // ReadInstrument rely on this.
    bool Text(const SourceNode& object, const char* key, std::string& value, bool required = false)
    {
        SourceNode node = Child(object, key);
        if (!node.IsPresent())
        {
            if (required)
                Report(node, "missing");
            return !required;
        }
        if (Type(node) != ConfigDataType::String)
        {
            Report(node, "expected a text");
            return false;
        }
        value = ConfigData::ToString(mTree, node.mLocation);
        // The length is counted in bytes, so a name with multi-byte characters reaches the limit
        // with fewer characters.
        if (value.empty() || value.size() > BankFormat::kMaxTextLength)
        {
            Report(node, "expected a text of 1 to %u characters", BankFormat::kMaxTextLength);
            return false;
        }
        return true;
    }

    // An item of a list that must be whole milliseconds.
    bool MillisecondsItem(const SourceNode& node, uint32_t& value)
    {
        // A value that is not a number becomes -1, which fails the range test below and so gets
        // the same message as a number out of range.
        double read = Type(node) == ConfigDataType::Number ? ConfigData::ToNumber(mTree, node.mLocation) : -1.0;
        if (!(read >= 0.0 && read <= BankFormat::kMaxTimeMs) || read != std::floor(read))
        {
            Report(node, "expected whole milliseconds from 0 to %u", BankFormat::kMaxTimeMs);
            return false;
        }
        value = static_cast<uint32_t>(read);
        return true;
    }

    // An absent key succeeds and keeps the caller's value, which serves as the default. Numbers
    // and texts are not taken as truth values.
    bool Flag(const SourceNode& object, const char* key, bool& value)
    {
        SourceNode node = Child(object, key);
        if (!node.IsPresent())
            return true;
        ConfigDataType type = Type(node);
        if (type != ConfigDataType::True && type != ConfigDataType::False)
        {
            Report(node, "expected true or false");
            return false;
        }
        value = type == ConfigDataType::True;
        return true;
    }

    // A GUID text, or the GUID derived from `path`.
    bool Id(const SourceNode& object, const std::string& path, Guid& id)
    {
        std::string text;
        if (!Text(object, "GUID", text))
            return false;
        // Empty here means that no GUID was given. The path must have been read before, since the
        // derived GUID depends on it; the callers read Path first in the same chain of conditions.
        if (text.empty())
        {
            id = DeriveGuid(path);
            return true;
        }
        if (Studio::ParseID(text.c_str(), &id) != kOk)
        {
            Report(Child(object, "GUID"), "not a GUID in braces");
            return false;
        }
        return true;
    }

private:
    const ConfigData* mTree;
    const std::string& mFileName;
    std::vector<std::string>& mErrors;
};

// compare clips the range to the text's length, so a text shorter than the prefix gives false and
// does not throw.
bool SourceHasPrefix(const std::string& text, const char* prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

// The buses of every bank by path and by GUID text, so that references may cross banks.
struct SourceBuses
{
    // Filled by ReadBusDefinitions for all banks before anything is resolved. Paths are unique
    // over the whole source, not just within a bank.
    std::map<std::string, Guid> mByPath;
    std::vector<Guid> mIds;
};

// A bus path or GUID text naming a bus of the source.
bool ResolveBus(SourceReader& reader, const SourceBuses& buses, const SourceNode& node, const std::string& text,
                Guid& id)
{
    // The opening brace alone decides how the text is read: with it the text must be a GUID,
    // without it a path. A well-formed GUID is still refused unless a bus of this source has it.
    if (!text.empty() && text[0] == '{')
    {
        if (Studio::ParseID(text.c_str(), &id) == kOk &&
            std::find(buses.mIds.begin(), buses.mIds.end(), id) != buses.mIds.end())
            return true;
    }
    else
    {
        auto found = buses.mByPath.find(text);
        if (found != buses.mByPath.end())
        {
            id = found->second;
            return true;
        }
    }
    // `id` counts only when the result is true; on this path it need not name a bus.
    reader.Report(node, "no bus %s in the source", text.c_str());
    return false;
}

// Needs mFrames and mChannels set beforehand. Silence uses the same code with frequency and
// amplitude 0, which makes each value 0.
void SynthesiseTone(BankSample& sample, double frequency, double amplitude)
{
    sample.mPcm.resize(size_t(sample.mFrames) * sample.mChannels);
    for (uint32_t n = 0; n < sample.mFrames; ++n)
    {
        // Rounds to the nearest step rather than cutting towards zero. With amplitude 0.5 the peak
        // is 0.5 * 32767 = 16383.5, which lround takes to 16384. Amplitude is limited to 1 by
        // ReadSound, so the cast to int16_t cannot overflow.
        double value = std::lround(amplitude * kPcmPeak * std::sin(kSourceTwoPi * frequency * n / kMixRate));
        // Channels are interleaved and get the same value: with two channels, frame 3 fills
        // elements 6 and 7.
        for (uint32_t c = 0; c < sample.mChannels; ++c)
            sample.mPcm[size_t(n) * sample.mChannels + c] = static_cast<int16_t>(value);
    }
}

// Loads a WAV file whose path is relative to `folder`. The file is read into a separate sample, so
// a refused file leaves the caller's sample as it was.
bool ReadWavSample(SourceReader& reader, const SourceNode& node, const std::string& folder, const std::string& file,
                   BankSample& sample)
{
    FileStream stream;
    std::string path = FileSystem::JoinPath(folder, file);
    // Set in advance for the case where OpenPath fails and ReadWavFile, which would give its own
    // text, is not reached.
    std::string problem = "it cannot be opened";
    BankSample read;
    if (!stream.OpenPath(path, kFileRead | kFileBinary) || ReadWavFile(stream, read, problem) != kOk)
    {
        reader.Report(node, "%s: %s", path.c_str(), problem.c_str());
        return false;
    }
    // A WAV file supplies no name, so the one from the source is carried over before the whole
    // sample is replaced. Without this line the move would erase it.
    read.mName = sample.mName;
    sample = std::move(read);
    return true;
}

// The sound of a sample or voice line: Channels and one of Tone, Silence or Wav.
bool ReadSound(SourceReader& reader, const SourceNode& item, const std::string& folder, BankSample& sample)
{
    SourceNode tone = reader.Child(item, "Tone");
    SourceNode silence = reader.Child(item, "Silence");
    SourceNode wav = reader.Child(item, "Wav");
    // Counts the keys present: none gives 0 and Tone with Wav gives 2, and both are refused.
    if (int(tone.IsPresent()) + int(silence.IsPresent()) + int(wav.IsPresent()) != 1)
    {
        reader.Report(item, "give one of Tone, Silence or Wav");
        return false;
    }
    double channels = 1.0;
    if (!reader.Number(item, "Channels", channels, 1.0, BankFormat::kMaxChannels) || channels != std::floor(channels))
        return false;
    sample.mChannels = static_cast<uint32_t>(channels);
    if (wav.IsPresent())
    {
        std::string file;
        if (!reader.Text(item, "Wav", file) || !ReadWavSample(reader, wav, folder, file, sample))
            return false;
        // For a WAV file the channel count comes from the file, and Channels is only a check. The
        // presence test matters because the default of 1 would otherwise refuse a stereo file
        // whose entry does not mention Channels.
        if (reader.Child(item, "Channels").IsPresent() && sample.mChannels != uint32_t(channels))
        {
            reader.Report(wav, "the file has %u channels", sample.mChannels);
            return false;
        }
        return true;
    }
    const SourceNode& shape = tone.IsPresent() ? tone : silence;
    double milliseconds = 0.0;
    double frequency = 0.0;
    double amplitude = 0.0;
    // A tone must give Frequency and Amplitude, and its frequency may reach half the mix rate, the
    // highest that sampling at that rate can represent. Silence accepts Milliseconds alone, so a
    // stray Frequency there is reported as an unknown key.
    bool ok = tone.IsPresent() ? reader.ObjectWith(tone, {"Frequency", "Milliseconds", "Amplitude"}) &&
                                     reader.Number(tone, "Frequency", frequency, 1.0, kMixRate / 2.0, true) &&
                                     reader.Number(tone, "Amplitude", amplitude, 0.0, 1.0, true)
                               : reader.ObjectWith(silence, {"Milliseconds"});
    if (!ok || !reader.Number(shape, "Milliseconds", milliseconds, 0.0, kMaxSynthMs, true))
        return false;
    sample.mRate = kMixRate;
    // The length may have a fraction of a millisecond, as it is read with Number and not
    // Milliseconds; it is rounded to the nearest frame.
    sample.mFrames = static_cast<uint32_t>(std::lround(milliseconds * kFramesPerMillisecond));
    SynthesiseTone(sample, frequency, amplitude);
    return true;
}

// Codec = "PCM16" (the default) or "Vorbis" of `object`, applied to `sample`: a Vorbis sample
// carries its coded stream.
bool ReadCodec(SourceReader& reader, const SourceNode& object, uint32_t& codec)
{
    // Text leaves this default in place when the key is absent, so the comparison below needs no
    // case of its own for a missing Codec.
    std::string name = "PCM16";
    if (!reader.Text(object, "Codec", name))
        return false;
    if (name != "PCM16" && name != "Vorbis")
    {
        reader.Report(reader.Child(object, "Codec"), "expected \"PCM16\" or \"Vorbis\"");
        return false;
    }
    codec = name == "Vorbis" ? BankFormat::kCodecVorbis : BankFormat::kCodecPcm16;
    return true;
}

// Must run after ReadSound, because the encoder works on the sample's frames, rate and channels.
// PCM16 needs nothing beyond the codec field.
bool ApplyCodec(SourceReader& reader, const SourceNode& item, uint32_t codec, BankSample& sample)
{
    sample.mCodec = codec;
    if (codec != BankFormat::kCodecVorbis)
        return true;
    std::string problem;
    if (EncodeVorbis(sample, sample.mCoded, problem))
        return true;
    reader.Report(item, "%s", problem.c_str());
    return false;
}

// Must run before ReadEvents for the same bank, since instruments find their sample by name in
// bank.mSamples and store its index.
bool ReadSamples(SourceReader& reader, const SourceNode& bankNode, const std::string& folder, BankContent& bank)
{
    bool ok = true;
    for (const SourceNode& item : reader.Items(reader.Child(bankNode, "Samples")))
    {
        BankSample sample;
        uint32_t codec = BankFormat::kCodecPcm16;
        // The chain stops at the first problem of an item: the name comes first so that it is
        // known to later checks, and encoding comes last because it needs the sound.
        bool itemOk = reader.ObjectWith(item, {"Name", "Channels", "Tone", "Silence", "Wav", "Codec"}) &&
                      reader.Text(item, "Name", sample.mName, true) && ReadCodec(reader, item, codec) &&
                      ReadSound(reader, item, folder, sample) && ApplyCodec(reader, item, codec, sample);
        for (const BankSample& other : bank.mSamples)
        {
            if (itemOk && other.mName == sample.mName)
            {
                reader.Report(item, "sample %s appears twice", sample.mName.c_str());
                itemOk = false;
            }
        }
        ok = ok && itemOk;
        // A sample that failed is added as well. An instrument that names it can then still find
        // it, so one bad WAV file does not also cause "no sample" reports. The source as a whole
        // is refused anyway.
        bank.mSamples.push_back(std::move(sample));
    }
    return ok;
}

// First of the two bus steps. It records paths and GUIDs only; Parent is accepted as a key here
// but resolved later by ReadBusParents, when the buses of all banks are known.
bool ReadBusDefinitions(SourceReader& reader, const SourceNode& bankNode, BankContent& bank, SourceBuses& buses)
{
    bool ok = true;
    for (const SourceNode& item : reader.Items(reader.Child(bankNode, "Buses")))
    {
        BankBus bus;
        bool itemOk = reader.ObjectWith(item, {"Path", "GUID", "Parent", "Volume"}) &&
                      reader.Text(item, "Path", bus.mPath, true) && reader.Id(item, bus.mPath, bus.mId) &&
                      reader.Float(item, "Volume", bus.mVolume, 0.0, 1000.0);
        // `buses` is shared by all banks, so a path that an earlier bank has defined is refused
        // here too.
        if (itemOk && (!SourceHasPrefix(bus.mPath, "bus:/") || buses.mByPath.count(bus.mPath) != 0))
        {
            reader.Report(item, "%s is not a new bus:/ path", bus.mPath.c_str());
            itemOk = false;
        }
        if (itemOk)
        {
            buses.mByPath[bus.mPath] = bus.mId;
            buses.mIds.push_back(bus.mId);
        }
        ok = ok && itemOk;
        // Added even when the item failed. ReadBusParents pairs source items with bank.mBuses by
        // index, and leaving one out would give later buses the wrong parent.
        bank.mBuses.push_back(bus);
    }
    return ok;
}

bool ReadBusParents(SourceReader& reader, const SourceNode& bankNode, BankContent& bank, const SourceBuses& buses)
{
    bool ok = true;
    std::vector<SourceNode> items = reader.Items(reader.Child(bankNode, "Buses"));
    // The second bound covers a bank whose buses were not read at all because its Name or another
    // earlier key was refused; mBuses is then shorter than the list in the source.
    for (size_t i = 0; i < items.size() && i < bank.mBuses.size(); ++i)
    {
        std::string parent;
        // A bus without Parent keeps the mParent it was created with. A Parent that is not a valid
        // text has been reported by Text, and the error count in ReadAudioSource then refuses the
        // source.
        if (!reader.Text(items[i], "Parent", parent) || parent.empty())
            continue;
        Guid id;
        // The call stands before `&& ok` so that it still runs after an earlier failure; the other
        // way round, later buses would go unchecked.
        ok = ResolveBus(reader, buses, reader.Child(items[i], "Parent"), parent, id) && ok;
        if (id == bank.mBuses[i].mId)
        {
            reader.Report(items[i], "a bus cannot be its own parent");
            ok = false;
        }
        bank.mBuses[i].mParent = id;
    }
    return ok;
}

// The index of a parameter of `event` named by `key` of `object`; kNoIndex when the key is absent.
bool ParameterRef(SourceReader& reader, const SourceNode& object, const char* key, const BankEvent& event,
                  uint32_t& index, bool required = false)
{
    std::string name;
    if (!reader.Text(object, key, name, required))
        return false;
    // Set before the search so that an absent optional key and an unknown name both leave
    // kNoIndex. The result tells them apart: true for the first, false for the second.
    index = BankFormat::kNoIndex;
    if (name.empty())
        return true;
    for (uint32_t i = 0; i < event.mParameters.size(); ++i)
    {
        if (event.mParameters[i].mName == name)
            index = i;
    }
    if (index == BankFormat::kNoIndex)
        reader.Report(reader.Child(object, key), "the event has no parameter %s", name.c_str());
    return index != BankFormat::kNoIndex;
}

// Must run before the event's instruments and bus effects, which store indices into
// event.mParameters. Those indices follow source order.
bool ReadParameters(SourceReader& reader, const SourceNode& eventNode, BankEvent& event)
{
    bool ok = true;
    for (const SourceNode& item : reader.Items(reader.Child(eventNode, "Parameters")))
    {
        BankParameter parameter;
        bool itemOk = reader.ObjectWith(item, {"Name", "Min", "Max", "Default", "SeekSpeed"}) &&
                      reader.Text(item, "Name", parameter.mName, true) &&
                      reader.Float(item, "Min", parameter.mMinimum, -1e6, 1e6) &&
                      reader.Float(item, "Max", parameter.mMaximum, parameter.mMinimum, 1e6);
        // The default follows Min and must be set after it is read: with Min = -1 and Max = 1 and
        // no Default, the parameter starts at -1, not at 0.
        parameter.mDefault = parameter.mMinimum;
        itemOk = itemOk && reader.Float(item, "Default", parameter.mDefault, parameter.mMinimum, parameter.mMaximum) &&
                 reader.Float(item, "SeekSpeed", parameter.mSeekSpeed, 0.0, 1e6);
        for (const BankParameter& other : event.mParameters)
        {
            if (itemOk && other.mName == parameter.mName)
            {
                reader.Report(item, "parameter %s appears twice", parameter.mName.c_str());
                itemOk = false;
            }
        }
        ok = ok && itemOk;
        event.mParameters.push_back(parameter);
    }
    return ok;
}

// Expects a freshly made instrument, together with the bank's samples and the event's parameters
// already read. Samples and parameters named in the text become indices in the result.
bool ReadInstrument(SourceReader& reader, const SourceNode& item, const BankContent& bank, BankEvent& event,
                    BankInstrument& instrument)
{
    if (!reader.ObjectWith(
            item, {"Sample", "Programmer", "Start", "Length", "Loop", "Volume", "VolumeParameter", "Condition"}))
        return false;
    std::string sample;
    bool programmer = false;
    if (!reader.Text(item, "Sample", sample) || !reader.Flag(item, "Programmer", programmer))
        return false;
    // True in the two wrong cases: both given (true == true) and neither given (false == false).
    // Exactly one of them makes the sides differ.
    if (programmer == !sample.empty())
    {
        reader.Report(item, "give one of Sample or Programmer = true");
        return false;
    }
    instrument.mKind = programmer ? InstrumentKind::Programmer : InstrumentKind::Sample;
    // Skipped entirely for a programmer instrument, which names no sample and so keeps the mSample
    // it came with.
    for (uint32_t i = 0; i < bank.mSamples.size() && !programmer; ++i)
    {
        if (bank.mSamples[i].mName == sample)
            instrument.mSample = i;
    }
    // Relies on mSample holding kNoIndex until a name matches, so an instrument that is reused
    // from another entry would hide an unknown name.
    if (!programmer && instrument.mSample == BankFormat::kNoIndex)
    {
        reader.Report(reader.Child(item, "Sample"), "the bank has no sample %s", sample.c_str());
        return false;
    }
    bool ok = reader.Milliseconds(item, "Start", instrument.mStartMs) &&
              reader.Milliseconds(item, "Length", instrument.mLengthMs) &&
              reader.Flag(item, "Loop", instrument.mLoop) &&
              reader.Float(item, "Volume", instrument.mVolume, 0.0, 1000.0) &&
              ParameterRef(reader, item, "VolumeParameter", event, instrument.mVolumeParameter);
    SourceNode condition = reader.Child(item, "Condition");
    // Without a Condition the condition fields keep their initial values. With one, all three keys
    // are required.
    if (ok && condition.IsPresent())
    {
        double minimum = 0.0;
        double maximum = 0.0;
        ok = reader.ObjectWith(condition, {"Parameter", "Min", "Max"}) &&
             ParameterRef(reader, condition, "Parameter", event, instrument.mConditionParameter, true) &&
             reader.Number(condition, "Min", minimum, -1e6, 1e6, true) &&
             reader.Number(condition, "Max", maximum, minimum, 1e6, true);
        instrument.mConditionMinimum = static_cast<float>(minimum);
        instrument.mConditionMaximum = static_cast<float>(maximum);
    }
    return ok;
}

// Length is read first because the loop is checked against it.
bool ReadEventTimes(SourceReader& reader, const SourceNode& item, BankEvent& event)
{
    bool ok =
        reader.Milliseconds(item, "Length", event.mLengthMs) && reader.Milliseconds(item, "FadeOut", event.mFadeOutMs);
    SourceNode loop = reader.Child(item, "Loop");
    if (ok && loop.IsPresent())
    {
        std::vector<SourceNode> bounds = reader.Items(loop);
        // Exactly two items are needed. The size test comes first and guards the two accesses; a
        // Loop that is not a list gives no items and fails here as well.
        ok = bounds.size() == 2 && reader.MillisecondsItem(bounds[0], event.mLoopStartMs) &&
             reader.MillisecondsItem(bounds[1], event.mLoopEndMs);
        // A Length of 0 sets no upper limit. With Length 4000, [1000 4000] passes and [1000 4500]
        // is refused; with Length 0 both pass. An empty loop such as [1000 1000] is refused in
        // either case.
        bool inside =
            event.mLoopStartMs < event.mLoopEndMs && (event.mLengthMs == 0 || event.mLoopEndMs <= event.mLengthMs);
        if (!ok || !inside)
            reader.Report(loop, "expected [start end] with start < end <= Length");
        ok = ok && inside;
        event.mHasLoop = true;
    }
    for (const SourceNode& point : reader.Items(reader.Child(item, "Sustain")))
    {
        uint32_t position = 0;
        // Read before `&& ok`, so each point is checked even after a bad one. The positions are
        // kept in source order.
        ok = reader.MillisecondsItem(point, position) && ok;
        event.mSustainMs.push_back(position);
    }
    return ok;
}

bool ReadMarkers(SourceReader& reader, const SourceNode& item, BankEvent& event)
{
    bool ok = true;
    for (const SourceNode& entry : reader.Items(reader.Child(item, "Markers")))
    {
        BankMarker marker;
        // `ok` comes last, so an earlier bad marker does not stop the next one from being read,
        // while within one marker the first problem ends the chain.
        ok = reader.ObjectWith(entry, {"Name", "Position"}) && reader.Text(entry, "Name", marker.mName, true) &&
             reader.Milliseconds(entry, "Position", marker.mPositionMs, true) && ok;
        event.mMarkers.push_back(marker);
    }
    return ok;
}

bool ReadBusEffects(SourceReader& reader, const SourceNode& item, const SourceBuses& buses, BankEvent& event)
{
    // The index of a name is cast to BusProperty below, so the order must match that enum: "Pitch"
    // is found at 1 and becomes the property with value 1. A new name also needs the loop's limit
    // of 3 raised.
    static const char* const kPropertyNames[] = {"Volume", "Pitch", "LowPass"};
    bool ok = true;
    for (const SourceNode& entry : reader.Items(reader.Child(item, "BusEffects")))
    {
        BankBusEffect effect;
        std::string bus;
        std::string property;
        bool entryOk = reader.ObjectWith(entry, {"Parameter", "Bus", "Property", "From", "To"}) &&
                       ParameterRef(reader, entry, "Parameter", event, effect.mParameter, true) &&
                       reader.Text(entry, "Bus", bus, true) &&
                       ResolveBus(reader, buses, reader.Child(entry, "Bus"), bus, effect.mBus) &&
                       reader.Text(entry, "Property", property, true) &&
                       reader.Float(entry, "From", effect.mFrom, 0.0, 1e6, true) &&
                       reader.Float(entry, "To", effect.mTo, 0.0, 1e6, true);
        bool named = false;
        for (uint32_t i = 0; i < 3 && entryOk; ++i)
        {
            if (property == kPropertyNames[i])
            {
                effect.mProperty = static_cast<BusProperty>(i);
                named = true;
            }
        }
        // Reported only if the entry was fine so far; otherwise the property may not have been
        // read, and the message would add a second, false problem.
        if (entryOk && !named)
            reader.Report(reader.Child(entry, "Property"), "expected Volume, Pitch or LowPass");
        ok = ok && entryOk && named;
        event.mBusEffects.push_back(effect);
    }
    return ok;
}

bool ReadEventShape(SourceReader& reader, const SourceNode& item, const SourceBuses& buses, BankEvent& event)
{
    // Defaults for absent keys. The bus is looked up like any other, so an event without Bus needs
    // some bank of the source to define "bus:/".
    std::string bus = "bus:/";
    std::string rollOff = "Inverse";
    bool ok = reader.Text(item, "Path", event.mPath, true) && reader.Id(item, event.mPath, event.mId) &&
              reader.Text(item, "Bus", bus) && ResolveBus(reader, buses, reader.Child(item, "Bus"), bus, event.mBus) &&
              reader.Flag(item, "Is3D", event.mIs3D) &&
              reader.Float(item, "MinDistance", event.mMinDistance, 0.0, 1e9) &&
              reader.Float(item, "MaxDistance", event.mMaxDistance, event.mMinDistance, 1e9) &&
              reader.Text(item, "RollOff", rollOff) && reader.Float(item, "Volume", event.mVolume, 0.0, 1000.0) &&
              reader.Float(item, "Pitch", event.mPitch, 0.01, BankFormat::kMaxPitch);
    if (ok && !SourceHasPrefix(event.mPath, "event:/"))
    {
        reader.Report(reader.Child(item, "Path"), "expected an event:/ path");
        return false;
    }
    if (ok && rollOff != "Inverse" && rollOff != "Linear")
    {
        reader.Report(reader.Child(item, "RollOff"), "expected Inverse or Linear");
        return false;
    }
    event.mRollOff = rollOff == "Linear" ? RollOff::Linear : RollOff::Inverse;
    return ok;
}

// Reads each event in a fixed order: shape, times, parameters, then the instruments and effects
// that refer to parameters by index. It needs the buses of all banks and the samples of this one.
bool ReadEvents(SourceReader& reader, const SourceNode& bankNode, const SourceBuses& buses, BankContent& bank)
{
    bool ok = true;
    for (const SourceNode& item : reader.Items(reader.Child(bankNode, "Events")))
    {
        BankEvent event;
        bool itemOk = reader.ObjectWith(item, {"Path", "GUID", "Bus", "Is3D", "MinDistance", "MaxDistance", "RollOff",
                                               "Length", "Loop", "Sustain", "FadeOut", "Volume", "Pitch", "Parameters",
                                               "Instruments", "Markers", "BusEffects"}) &&
                      ReadEventShape(reader, item, buses, event);
        // From here on a failed event skips its remaining steps, so it reports its first problem
        // and few that merely follow from it. The next event starts afresh.
        itemOk = itemOk && ReadEventTimes(reader, item, event);
        itemOk = itemOk && ReadParameters(reader, item, event);
        for (const SourceNode& entry : reader.Items(reader.Child(item, "Instruments")))
        {
            BankInstrument instrument;
            itemOk = itemOk && ReadInstrument(reader, entry, bank, event, instrument);
            event.mInstruments.push_back(instrument);
        }
        itemOk = itemOk && ReadMarkers(reader, item, event) && ReadBusEffects(reader, item, buses, event);
        ok = ok && itemOk;
        bank.mEvents.push_back(std::move(event));
    }
    return ok;
}

// Voice banks stand apart from the other banks: they have no buses or events, and one Codec on the
// bank applies to all of its lines. A line's position in the list becomes its index in the header
// that VoiceHeaderText writes.
bool ReadVoiceBanks(SourceReader& reader, const SourceNode& root, const std::string& folder, AudioSource& source)
{
    bool ok = true;
    for (const SourceNode& item : reader.Items(reader.Child(root, "VoiceBanks")))
    {
        PackedVoiceBank bank;
        uint32_t codec = BankFormat::kCodecPcm16;
        // The codec is read before the lines because ApplyCodec needs it for each of them. A Codec
        // key on a single line is reported as unknown.
        bool itemOk = reader.ObjectWith(item, {"Actor", "Lines", "Codec"}) &&
                      reader.Text(item, "Actor", bank.mActor, true) && ReadCodec(reader, item, codec);
        for (const SourceNode& entry : reader.Items(reader.Child(item, "Lines")))
        {
            BankSample line;
            bool lineOk = reader.ObjectWith(entry, {"Name", "Channels", "Tone", "Silence", "Wav"}) &&
                          reader.Text(entry, "Name", line.mName, true) && ReadSound(reader, entry, folder, line) &&
                          ApplyCodec(reader, entry, codec, line);
            // A header line is "#define NAME INDEX": a name with a space would read as another line.
            if (lineOk && line.mName.find_first_of(" \t\r\n") != std::string::npos)
            {
                reader.Report(entry, "a line name holds no white space");
                lineOk = false;
            }
            itemOk = itemOk && lineOk;
            bank.mContent.mLines.push_back(std::move(line));
        }
        ok = ok && itemOk;
        source.mVoiceBanks.push_back(std::move(bank));
    }
    return ok;
}

// Every bank's path, buses and events, in source order; the strings banks list them all.
void ListPaths(AudioSource& source)
{
    for (PackedBank& bank : source.mBanks)
    {
        source.mPaths.push_back(BankPath{bank.mContent.mId, "bank:/" + bank.mName});
        for (const BankBus& bus : bank.mContent.mBuses)
            source.mPaths.push_back(BankPath{bus.mId, bus.mPath});
        for (const BankEvent& event : bank.mContent.mEvents)
            source.mPaths.push_back(BankPath{event.mId, event.mPath});
    }
    // A second pass is needed because a strings bank may stand before others in the source; filled
    // during the first pass, it would miss the paths of the banks after it.
    for (PackedBank& bank : source.mBanks)
    {
        if (bank.mContent.mIsStrings)
            bank.mContent.mPaths = source.mPaths;
    }
}

// The packer writes nothing the layer would refuse: each bank is read back before it is written.
bool CheckWritten(const PackedBank& bank, std::vector<std::string>& errors)
{
    std::vector<uint8_t> bytes = WriteBankFile(bank.mContent);
    MemoryStream stream;
    stream.Open(bytes.data(), bytes.size());
    BankContent content;
    BankSampleLayout layout;
    std::string problem;
    Result result = ReadBankMetadata(stream, content, layout, problem);
    // The sample data can only be read after the metadata, which fill `layout` and the list of
    // samples that receive the data.
    if (result == kOk)
        result = ReadBankSampleData(stream, layout, content, problem);
    if (result != kOk)
        errors.push_back("bank " + bank.mName + " would be refused: " + problem);
    return result == kOk;
}

bool WriteFileAtomically(const std::string& path, const std::string_view bytes, std::vector<std::string>& errors)
{
    if (WriteFileCrashSafe(path, bytes))
        return true;
    errors.push_back("cannot write " + path);
    return false;
}

// The view does not own the bytes. The vector must live until the write has returned, which is why
// callers hold it in a local variable and do not pass a temporary.
std::string_view AsText(const std::vector<uint8_t>& bytes)
{
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}
}  // namespace

// Hashes the path to 128 bits, so the same path gives the same GUID in every run and nothing has
// to be stored. Changing the hash, the byte order or the text passed in changes all derived GUIDs,
// and GUIDs kept elsewhere would no longer match.
Guid DeriveGuid(std::string_view path)
{
    XXH128_canonical_t canonical;
    // The canonical form has a fixed byte order, so the GUID does not depend on the machine's own.
    XXH128_canonicalFromHash(&canonical, XXH3_128bits(path.data(), path.size()));
    const uint8_t* bytes = canonical.digest;
    Guid id;
    // The fields are put together with the first byte highest: bytes 01 23 45 67 89 AB give mData1
    // = 0x01234567 and mData2 = 0x89AB. The last eight bytes are copied as they are.
    id.mData1 = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
    id.mData2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    id.mData3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    memcpy(id.mData4, bytes + 8, sizeof(id.mData4));
    return id;
}

// Fills `source`, which must arrive without banks, as the second pass pairs bankNodes[i] with
// source.mBanks[i]. On failure `source` may be partly filled and should not be used; the reasons
// are in `errors`.
bool ReadAudioSource(const char* text, const std::string& fileName, const std::string& folder, AudioSource& source,
                     std::vector<std::string>& errors)
{
    // The caller's list may already hold messages, so success is judged by whether it grew and not
    // by whether it is empty.
    size_t firstError = errors.size();
    ConfigData* tree = ConfigData::Create(SourceTreeRealloc, nullptr, 0, 0);
    char parseError[kJsonErrorBytes];
    if (!tree || !JsonParseWithError(text, &tree, kSjsonSettings, parseError, sizeof(parseError)))
    {
        errors.push_back(fileName + ":" + (tree ? parseError : " out of memory"));
        ConfigData::Free(tree);
        return false;
    }
    // Made only after parsing: the parser gets the tree by address and may replace it, while the
    // reader keeps the pointer it is given here.
    SourceReader reader(tree, fileName, errors);
    SourceNode root = reader.Root();
    bool ok = reader.ObjectWith(root, {"Banks", "VoiceBanks"});
    std::vector<SourceNode> bankNodes = reader.Items(reader.Child(root, "Banks"));
    SourceBuses buses;
    for (const SourceNode& node : bankNodes)
    {
        PackedBank bank;
        // One chain per bank, with `ok` last so that a bad bank does not stop the following ones
        // from being read. Their buses must still be collected for the second pass.
        ok = reader.ObjectWith(node, {"Name", "Strings", "Buses", "Samples", "Events"}) &&
             reader.Text(node, "Name", bank.mName, true) && reader.Flag(node, "Strings", bank.mContent.mIsStrings) &&
             ReadBusDefinitions(reader, node, bank.mContent, buses) && ok;
        for (const PackedBank& other : source.mBanks)
        {
            if (other.mName == bank.mName)
            {
                reader.Report(node, "bank %s appears twice", bank.mName.c_str());
                ok = false;
            }
        }
        // A bank has no GUID key, so its id depends on its name alone and renaming the bank
        // changes the id. ListPaths lists the same "bank:/" path next to it.
        bank.mContent.mId = DeriveGuid("bank:/" + bank.mName);
        // Added even if the bank failed, to keep the indices of source.mBanks and bankNodes equal.
        source.mBanks.push_back(std::move(bank));
    }
    // Second pass, with all buses known. Samples come before events because instruments look them
    // up by name.
    for (size_t i = 0; i < bankNodes.size(); ++i)
    {
        BankContent& bank = source.mBanks[i].mContent;
        ok = ReadBusParents(reader, bankNodes[i], bank, buses) && ok;
        ok = ReadSamples(reader, bankNodes[i], folder, bank) && ok;
        ok = ReadEvents(reader, bankNodes[i], buses, bank) && ok;
    }
    ok = ReadVoiceBanks(reader, root, folder, source) && ok;
    // All values have been copied into `source` by now; neither the reader nor the nodes may be
    // used after this.
    ConfigData::Free(tree);
    // Both tests are needed. Some steps report a problem without clearing `ok`, such as Items on a
    // value that is not a list, and only the error count shows those.
    if (!ok || errors.size() != firstError)
        return false;
    // Must come before CheckWritten, so that a strings bank is checked with the paths it will
    // really carry.
    ListPaths(source);
    for (const PackedBank& bank : source.mBanks)
        ok = CheckWritten(bank, errors) && ok;
    return ok;
}

// One line per path: the GUID, a space and the path, in the order ListPaths gave them. An
// AudioSource that has not been through ListPaths gives an empty text.
std::string GuidListText(const AudioSource& source)
{
    std::string text;
    for (const BankPath& path : source.mPaths)
    {
        char id[kGuidTextLength + 1];
        FormatGuid(path.mId, id);
        text += id;
        text += ' ';
        text += path.mPath;
        text += '\n';
    }
    return text;
}

// Builds a C header that maps line names to their index in the voice bank. Lines named Hello and
// Bye give "#define Hello 0" and "#define Bye 1". Inserting a line shifts all later indices, so
// the header and the bank must come from the same content.
std::string VoiceHeaderText(const PackedVoiceBank& bank)
{
    std::string guard = "VO_";
    for (char c : bank.mActor)
        guard += std::isalnum(static_cast<unsigned char>(c))
                     ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                     : '_';
    guard += "_TXT";
    std::string text = "#ifndef " + guard + "\n#define " + guard + "\n";
    for (size_t i = 0; i < bank.mContent.mLines.size(); ++i)
        text += "#define " + bank.mContent.mLines[i].mName + " " + std::to_string(i) + "\n";
    text += "#endif\n";
    return text;
}

// Puts banks into `outDir`, voice banks with their headers into its VO folder and GUIDs.txt into
// the folder above. Files are written one by one, so after a failure some may be new and others
// old.
bool WriteAudioSource(const AudioSource& source, const std::string& outDir, std::vector<std::string>& errors)
{
    std::string voiceDir = FileSystem::JoinPath(outDir, "VO");
    // The VO folder is made only if there are voice banks to put into it.
    if (!FileSystem::CreateDirectories(outDir) ||
        (!source.mVoiceBanks.empty() && !FileSystem::CreateDirectories(voiceDir)))
    {
        errors.push_back("cannot make " + outDir);
        return false;
    }
    bool ok = true;
    for (const PackedBank& bank : source.mBanks)
    {
        std::vector<uint8_t> bytes = WriteBankFile(bank.mContent);
        // The write stands before `&& ok`, here and below, so that one file that cannot be written
        // does not keep the others from being tried and reported.
        ok = WriteFileAtomically(FileSystem::JoinPath(outDir, bank.mName + ".bank"), AsText(bytes), errors) && ok;
    }
    ok = WriteFileAtomically(FileSystem::JoinPath(outDir, "../GUIDs.txt"), GuidListText(source), errors) && ok;
    for (const PackedVoiceBank& bank : source.mVoiceBanks)
    {
        std::vector<uint8_t> bytes = WriteVoiceBankFile(bank.mContent);
        ok = WriteFileAtomically(FileSystem::JoinPath(voiceDir, bank.mActor + ".fsb"), AsText(bytes), errors) && ok;
        ok = WriteFileAtomically(FileSystem::JoinPath(voiceDir, bank.mActor + ".txt"), VoiceHeaderText(bank), errors) &&
             ok;
    }
    return ok;
}

// Reads the source file and packs it. Nothing is written to `outDir` if the source has any
// problem, because WriteAudioSource runs only after ReadAudioSource returns true.
bool PackAudioSource(const std::string& sourcePath, const std::string& outDir, std::vector<std::string>& errors)
{
    FileStream file;
    std::string text;
    if (!file.OpenPath(sourcePath, kFileRead | kFileBinary))
    {
        errors.push_back("cannot read " + sourcePath);
        return false;
    }
    // A negative size would turn into a huge size_t, so it is raised to 0 first.
    text.resize(static_cast<size_t>(std::max<int64_t>(0, file.GetSize())));
    // Cut to the bytes really read, so that a short read leaves no trailing zeros in the text.
    text.resize(file.Read(text.data(), text.size()));
    std::string folder =
        sourcePath.substr(0, sourcePath.find_last_of('/') == std::string::npos ? 0 : sourcePath.find_last_of('/'));
    AudioSource source;
    return ReadAudioSource(text.c_str(), sourcePath, folder.empty() ? "." : folder, source, errors) &&
           WriteAudioSource(source, outDir, errors);
}

}  // namespace vel::AudioEngine
