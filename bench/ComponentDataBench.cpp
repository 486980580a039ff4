// The GUI component record's reader and its lookup by name, each beside a peer:
// - reading 2,000 component entries (every tenth inheriting from an earlier one) through
//   JsonGameDataReader and ComponentData::Read, beside RapidJSON's DOM parse of the same entries
//   written as JSON and a hand-written copy of each member into a record of the same fields;
// - 100,000 lookups of the record's keys by name through ComponentData::GetFieldByName, beside a
//   std::unordered_map from the same names to the same answers.
// Run in a Release build, pinned: taskset -c 0,1 build/release/bench/ComponentDataBench
#include "Code/DataStructures/FieldTable.h"
#include "Code/GUI/ComponentData.h"
#include "Code/GUI/ScreenData.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
using namespace vel;

// Both the text generator and the items-per-second figures use this count, so changing it keeps
// the two in step.
constexpr int kEntries = 2000;
constexpr int kLookups = 100000;

// The entries as SJSON (json false) or JSON text: twelve keys of five kinds each, every tenth entry
// inheriting from the entry five before it.
std::string MakeEntries(bool json)
{
    // The closing quote of a JSON key sits in this string and the opening one in quote, so
    // key("X") yields "X": with its quotes for JSON and X = for SJSON.
    const char* equals = json ? "\": " : " = ";
    const char* quote = json ? "\"" : "";
    const char* comma = json ? ", " : " ";
    std::string text = json ? "{\n" : "";
    for (int i = 0; i < kEntries; ++i)
    {
        const std::string n = std::to_string(i);
        auto key = [&](const char* name) { return std::string(quote) + name + equals; };
        text += std::string(quote) + "Entry" + n + (json ? "\": {" : " = {");
        // The first heir is Entry9, which names Entry4. A parent's number ends in 4 and an heir's
        // in 9, so a parent comes earlier in the text and inherits from nothing itself: chains are
        // one step deep.
        if (i % 10 == 9)
            text += key("InheritFrom") + "\"Entry" + std::to_string(i - 5) + "\"" + comma;
        text += key("X") + n + comma + key("Y") + std::to_string(i * 2) + comma;
        text += key("Width") + "200" + comma + key("Height") + "40" + comma;
        text += key("Font") + "\"Default\"" + comma + key("Justification") + "\"left\"" + comma;
        text += key("Graphic") + "\"GUI/Frames/Button" + std::to_string(i % 7) + "\"" + comma;
        text += key("Red") + "0.5" + comma + key("Alpha") + "0.75" + comma;
        text += key("FadeSpeed") + "2" + comma + key("SelectOnClick") + "true" + comma;
        text += key("SelectionFormat") + "\"Highlight\"" + comma + key("FontSize") + "22";
        text += "}";
        // JSON allows no comma after the last member, so Entry1999 gets only the newline. SJSON
        // entries are parted by newlines alone.
        text += json && i + 1 < kEntries ? ",\n" : "\n";
    }
    // Closes the brace that opened the JSON text; the SJSON form has its entries at the top level
    // without one.
    if (json)
        text += "}\n";
    return text;
}

void ReadComponentData(benchmark::State& state)
{
    const std::string text = MakeEntries(false);
    for (auto _ : state)
    {
        // The reader and the screen are built and destroyed inside the loop, so their setup and
        // teardown are part of the measured time, as the document and its records are in the peer.
        JsonGameDataReader reader(text.c_str());
        ScreenData screen;
        screen.ReadComponentEntries(reader.mData, reader.GetRoot());
        benchmark::DoNotOptimize(screen.Components.back().Width);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(ReadComponentData)->Unit(benchmark::kMillisecond);

struct PeerRecord
{
    // The name is kept apart from the body so that inheriting can copy the whole body without
    // overwriting the heir's own name.
    std::string mName;
    ComponentDataBody mBody;
};

// A linear scan that returns the first match or null. Its cost falls within the timed loop:
// Entry1999 passes 1,994 records before it reaches Entry1994.
PeerRecord* FindPeer(std::deque<PeerRecord>& records, const char* name)
{
    for (PeerRecord& record : records)
    {
        if (record.mName == name)
            return &record;
    }
    return nullptr;
}

// The key is compared with one name after another, so later names cost more. InheritFrom matches
// none and is passed over, as the caller deals with it. Whole numbers such as X are accepted by
// GetFloat, which converts them.
void CopyMember(ComponentDataBody& body, const char* key, const rapidjson::Value& value)
{
    if (std::strcmp(key, "X") == 0)
        body.X = value.GetFloat();
    else if (std::strcmp(key, "Y") == 0)
        body.Y = value.GetFloat();
    else if (std::strcmp(key, "Width") == 0)
        body.Width = value.GetFloat();
    else if (std::strcmp(key, "Height") == 0)
        body.Height = value.GetFloat();
    else if (std::strcmp(key, "Font") == 0)
        body.Font = HashGuid::Intern(value.GetString());
    else if (std::strcmp(key, "Justification") == 0)
        body.Justification = ParseJustification(value.GetString());
    else if (std::strcmp(key, "Graphic") == 0)
        body.Graphic = HashGuid::Intern(value.GetString());
    else if (std::strcmp(key, "Red") == 0)
        body.Red = value.GetFloat();
    else if (std::strcmp(key, "Alpha") == 0)
        body.Alpha = value.GetFloat();
    else if (std::strcmp(key, "FadeSpeed") == 0)
        body.FadeSpeed = value.GetFloat();
    else if (std::strcmp(key, "SelectOnClick") == 0)
        body.SelectOnClick = value.GetBool();
    else if (std::strcmp(key, "SelectionFormat") == 0)
        body.SelectionFormat = value.GetString();
    else if (std::strcmp(key, "FontSize") == 0)
        body.FontSize = value.GetInt();
}

void ReadRapidJsonPeer(benchmark::State& state)
{
    const std::string text = MakeEntries(true);
    for (auto _ : state)
    {
        rapidjson::Document document;
        document.Parse(text.c_str());
        // The member walk below needs an object at the root, so a failed parse must stop here.
        // SkipWithError does not leave the loop by itself, hence the break.
        if (document.HasParseError())
        {
            state.SkipWithError("RapidJSON parse error");
            break;
        }
        // Growing a deque at its end leaves references to its elements valid, and no second
        // container is needed to hold the records in order.
        std::deque<PeerRecord> records;
        for (auto entry = document.MemberBegin(); entry != document.MemberEnd(); ++entry)
        {
            PeerRecord& record = records.emplace_back();
            record.mName = entry->name.GetString();
            // The parent's body is copied before the entry's own members, so that the entry's
            // values win. Entry9 first takes X 4 and Button4 from Entry4, then its own members set
            // X 9 and Button2. A name that isn't found leaves the default body.
            if (auto parent = entry->value.FindMember("InheritFrom"); parent != entry->value.MemberEnd())
            {
                if (const PeerRecord* found = FindPeer(records, parent->value.GetString()))
                    record.mBody = found->mBody;
            }
            for (auto member = entry->value.MemberBegin(); member != entry->value.MemberEnd(); ++member)
                CopyMember(record.mBody, member->name.GetString(), member->value);
        }
        benchmark::DoNotOptimize(records.back().mBody.Width);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(ReadRapidJsonPeer)->Unit(benchmark::kMillisecond);

// Every key of the record, repeated to kLookups names.
std::vector<std::string> LookupNames()
{
    std::vector<std::string> names;
    const FieldTable& table = ComponentData::GetFieldTable();
    // Goes through the table again and again, and the inner test stops it partway through a pass:
    // a table of 30 rows would give 3,333 full passes and 10 names more. The table needs at least
    // one row for the loop to end.
    while (names.size() < kLookups)
    {
        for (uint32_t i = 0; i < table.mCount && names.size() < kLookups; ++i)
            names.emplace_back(table.mRows[i].mName);
    }
    return names;
}

void LookUpComponentFields(benchmark::State& state)
{
    const std::vector<std::string> names = LookupNames();
    ComponentData record;
    for (auto _ : state)
    {
        // Taking the address from each answer gives the compiler a result it must produce, so the
        // lookup can't be dropped.
        for (const std::string& name : names)
            benchmark::DoNotOptimize(record.GetFieldByName(name.c_str()).mAddress);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(LookUpComponentFields)->Unit(benchmark::kMicrosecond);

void LookUpUnorderedMapPeer(benchmark::State& state)
{
    const std::vector<std::string> names = LookupNames();
    ComponentData record;
    std::unordered_map<std::string, PropertyInfo> map;
    const FieldTable& table = ComponentData::GetFieldTable();
    // The map is filled before the timed loop with the answers GetFieldByName gives for the same
    // record, so only finding is measured.
    for (uint32_t i = 0; i < table.mCount; ++i)
        map.emplace(table.mRows[i].mName, record.GetFieldByName(table.mRows[i].mName));
    for (auto _ : state)
    {
        for (const std::string& name : names)
        {
            // The names are already std::string, so find hashes and compares them without building
            // a temporary key. They come from the same table as the map's keys, so the lookups
            // hit.
            const auto found = map.find(name);
            benchmark::DoNotOptimize(found != map.end() ? found->second.mAddress : nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
// One iteration covers the whole list of names: 1,000 microseconds shown would mean 10 nanoseconds
// a lookup.
BENCHMARK(LookUpUnorderedMapPeer)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace. The BENCHMARK lines above
// register their functions during static initialization, before main runs them.
BENCHMARK_MAIN();
