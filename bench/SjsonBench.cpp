// Parsing speed of the SJSON parser beside RapidJSON's and simdjson's DOM parsers, in one program on
// the same generated data: about 17 MB of SJSON records shaped like game data (names, numbers,
// colours, tag lists, nested effect lists, texts), and the same records written as strict JSON
// (about 20 MB). Items are records.
//   SjsonParse          our parser, game-data reader settings, on the SJSON text
//   SjsonParseJson      our parser, strict settings, on the JSON text
//   RapidJsonDomParse   rapidjson::Document::Parse (default flags) on the JSON text
//   SimdjsonDomParse    simdjson::dom::parser::parse on the JSON text (padded once, outside timing)
// Each iteration builds and frees a whole tree (created at the default size, as the game-data reader
// does) or document; simdjson's parser is kept across iterations, as its users keep it.
#include "ThirdParty/ConfigData.h"
#include "ThirdParty/JsonParser.h"

#include "Code/Helpers/Serialization/JsonGameDataReader.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <simdjson.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
using namespace vel;

// Sets how many records WriteRecords writes and is also the factor in the item counts, so the
// records per second hold only while both use it.
constexpr int kRecords = 28000;

// A linear congruential generator with a fixed seed: each new Rng repeats the same sequence.
// WriteRecords makes one per call, which is what gives the SJSON and the JSON text equal values.
struct Rng
{
    uint32_t mState = 12345;
    uint32_t Next()
    {
        // Unsigned arithmetic wraps at 2^32, which serves as the modulus. The low bits of such a
        // state have short periods (the lowest one just alternates, and Below(2) would with it),
        // so the shift drops eight of them.
        mState = mState * 1664525u + 1013904223u;
        return mState >> 8;
    }
    // The bound must be above zero, as it is the divisor; Below(3) answers 0, 1 or 2.
    int Below(int bound) { return static_cast<int>(Next() % uint32_t(bound)); }
};

// Writes the same records in either syntax.
class Writer
{
public:
    explicit Writer(bool json) : mJson(json) {}

    void Key(const char* key)
    {
        Separate();
        if (mJson)
            mText += std::string("\"") + key + "\": ";
        else
            mText += std::string(key) + " = ";
        mFirst = true;
    }
    void Number(const char* text) { Value(text); }
    // Nothing is escaped, so the text must hold no quote, backslash or control character.
    void String(const std::string& text) { Value("\"" + text + "\""); }
    void Bool(bool value) { Value(value ? "true" : "false"); }
    // The bracket is itself a value of the enclosing level and takes that level's separator unless
    // it follows a key. Only afterwards does mFirst turn true, so that the first entry inside gets
    // no separator.
    void Open(char bracket)
    {
        Value(std::string(1, bracket));
        mFirst = true;
        ++mDepth;
        mText += "\n";
    }
    // Steps out before indenting, so the bracket lines up with the level that opened it. Each
    // Close needs its Open: a negative mDepth would become a huge size_t. Clearing mFirst gives
    // the next sibling its separator.
    void Close(char bracket)
    {
        --mDepth;
        mText += "\n" + std::string(size_t(mDepth) * 2, ' ') + bracket;
        mFirst = false;
        mAfterKey = false;
    }
    std::string mText;

private:
    // At depth 2 a second entry starts with a comma, a line break and four spaces in JSON, and
    // with the line break and spaces alone in SJSON.
    void Separate()
    {
        if (!mFirst)
            mText += mJson ? ",\n" : "\n";
        mText += std::string(size_t(mDepth) * 2, ' ');
        mAfterKey = true;
    }
    void Value(const std::string& text)
    {
        if (!mAfterKey)
            Separate();
        mText += text;
        mFirst = false;
        mAfterKey = false;
    }

    bool mJson;
    bool mFirst = true;
    // True from Separate until the value is written. A value after a key finds it set and stays on
    // the key's line; a list entry finds it false and calls Separate itself.
    bool mAfterKey = false;
    int mDepth = 0;
};

void WriteRecords(Writer& w)
{
    static const char* const kTypes[] = {"Homing", "Arc", "Beam", "Instant", "Lob"};
    static const char* const kTags[] = {"Fire", "Ice", "Magic", "AreaDamage", "Piercing", "Explosive"};
    static const char* const kEffects[] = {"Burn", "Freeze", "Stun", "Knockback", "Slow"};
    Rng rng;
    char number[32];
    // Pads the fraction to two digits: (7, 5) gives 7.05. Every call returns the same buffer, so
    // its text must be used before the next call; Number copies it at once.
    auto decimal = [&](int whole, int hundredths) {
        snprintf(number, sizeof(number), "%d.%02d", whole, hundredths);
        return number;
    };
    w.Key("Projectiles");
    w.Open('[');
    for (int i = 0; i < kRecords; ++i)
    {
        w.Open('{');
        w.Key("Name");
        w.String("Projectile_" + std::to_string(i));
        w.Key("InheritFrom");
        w.String("BaseProjectile" + std::to_string(i % 40));
        w.Key("Type");
        w.String(kTypes[rng.Below(5)]);
        w.Key("Damage");
        w.Number(decimal(rng.Below(200), rng.Below(100)));
        w.Key("Speed");
        w.Number(std::to_string(200 + rng.Below(3000)).c_str());
        w.Key("Range");
        w.Number(decimal(100 + rng.Below(1500), rng.Below(100)));
        w.Key("Lifetime");
        w.Number(decimal(rng.Below(10), rng.Below(100)));
        w.Key("CanCrit");
        w.Bool(rng.Below(2) == 0);
        w.Key("Homing");
        w.Bool(rng.Below(3) == 0);
        w.Key("Sound");
        w.String("/SFX/Weapons/Shot_" + std::to_string(rng.Below(60)));
        w.Key("Graphic");
        w.String("Projectiles/Bolt_" + std::to_string(rng.Below(120)));
        w.Key("Color");
        w.Open('{');
        for (const char* channel : {"Red", "Green", "Blue", "Alpha"})
        {
            w.Key(channel);
            w.Number(std::to_string(rng.Below(256)).c_str());
        }
        w.Close('}');
        w.Key("Offset");
        w.Open('{');
        w.Key("X");
        w.Number(decimal(rng.Below(40), rng.Below(100)));
        w.Key("Y");
        w.Number(std::to_string(-rng.Below(20)).c_str());
        w.Close('}');
        w.Key("Tags");
        w.Open('[');
        // The count is drawn once, from one to three. Each tag is drawn on its own, so a record
        // can hold the same tag twice.
        for (int t = 0, n = 1 + rng.Below(3); t < n; ++t)
            w.String(kTags[rng.Below(6)]);
        w.Close(']');
        w.Key("Effects");
        w.Open('[');
        for (int e = 0, n = rng.Below(3); e < n; ++e)
        {
            w.Open('{');
            w.Key("Name");
            w.String(kEffects[rng.Below(5)]);
            w.Key("Duration");
            w.Number(decimal(rng.Below(8), rng.Below(100)));
            w.Key("Amount");
            w.Number(std::to_string(1 + rng.Below(20)).c_str());
            w.Close('}');
        }
        w.Close(']');
        w.Key("Description");
        w.String("Fires a bolt that deals damage to the first enemy it meets, record " + std::to_string(i));
        w.Close('}');
    }
    w.Close(']');
}

const std::string& SjsonText()
{
    static const std::string text = [] {
        Writer w(false);
        WriteRecords(w);
        return w.mText + "\n";
    }();
    return text;
}

const std::string& JsonText()
{
    static const std::string text = [] {
        Writer w(true);
        // The strict text needs a root object, put around the Writer's output by hand. mFirst is
        // still true and mDepth still 0, so the first key gets no comma and no indent.
        w.mText = "{\n";
        WriteRecords(w);
        return w.mText + "\n}\n";
    }();
    return text;
}

void ParseWithTree(benchmark::State& state, const std::string& text, const JsonParserSettings& settings)
{
    for (auto _ : state)
    {
        ConfigData* tree = ConfigData::Create(ConfigDataRealloc, nullptr, 0, 0);
        // The parser gets the address of the pointer, so the code below must use tree as it stands
        // after the call. A null answer means success.
        const char* error = JsonParse(text.c_str(), &tree, settings);
        if (error)
            state.SkipWithError(error);
        benchmark::DoNotOptimize(tree);
        // Reached after an error too, since SkipWithError does not leave the loop's body.
        ConfigData::Free(tree);
    }
    // Records per second compare across the two syntaxes; bytes per second do not, as JSON spends
    // more bytes on the same records.
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

void SjsonParse(benchmark::State& state)
{
    ParseWithTree(state, SjsonText(), kSjsonSettings);
}

void SjsonParseJson(benchmark::State& state)
{
    ParseWithTree(state, JsonText(), kStrictJsonSettings);
}

void RapidJsonDomParse(benchmark::State& state)
{
    const std::string& text = JsonText();
    for (auto _ : state)
    {
        rapidjson::Document document;
        document.Parse(text.c_str());
        if (document.HasParseError())
            state.SkipWithError("RapidJSON parse error");
        benchmark::DoNotOptimize(document);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

void SimdjsonDomParse(benchmark::State& state)
{
    const std::string& text = JsonText();
    const simdjson::padded_string padded(text);
    // Owns the memory behind the parsed document and reuses it, so an element is valid only until
    // the next parse.
    simdjson::dom::parser parser;
    for (auto _ : state)
    {
        simdjson::dom::element document;
        if (parser.parse(padded).get(document) != simdjson::SUCCESS)
            state.SkipWithError("simdjson parse error");
        benchmark::DoNotOptimize(document);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
}  // namespace

BENCHMARK(SjsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(SjsonParseJson)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidJsonDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(SimdjsonDomParse)->Unit(benchmark::kMillisecond);
