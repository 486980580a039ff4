// Converts a map's text thing list into the binary one, and prints binary thing lists:
//
//   ThingBin [--compatible] IN.thing_text OUT.thing_bin
//   ThingBin --dump FILE.thing_bin
//
// The conversion reads IN with the game's own loader (the clean-up of text lists included, with its
// reports), so the binary file loads into the same map things, and writes the compact form, or with
// --compatible the "VKB1" form, which also carries the five override and kind fields; a text that
// does not open or parse writes nothing and exits with status 1. The dump prints each map thing's
// debug line, one per line; a file the reader refuses prints the reports and exits with status 1.
// The reader's reports (assertions and error lines) go to standard error.
#include "../../tests/Code/DataStructures/MapData/ThingBinWriter.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MapData/MapThingsList.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include "../Common/AssertLines.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace
{
using namespace vel;

bool PrintReport(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    fprintf(stderr, "ASSERT %s\n", AssertLineText(expression, message));
    return true;
}

void PrintLogLine(void*, uint32_t level, const char* line, size_t length)
{
    if ((level & (kLogWarning | kLogError)) != 0)
        fprintf(stderr, "LOG %.*s", static_cast<int>(length), line);
}

int Usage()
{
    fprintf(stderr, "usage: ThingBin [--compatible] IN.thing_text OUT.thing_bin\n"
                    "       ThingBin --dump FILE.thing_bin\n");
    return 2;
}

void FreeThings(std::vector<MapThing*>& things)
{
    for (MapThing* thing : things)
        DeleteMapThing(thing);
    things.clear();
}

int Convert(const std::string& input, const std::string& output, bool compatible)
{
    std::filesystem::path in(input);
    if (!PlatformFile::IsFileExtension(input, ".thing_text"))
    {
        fprintf(stderr, "ThingBin: %s is not a .thing_text file\n", input.c_str());
        return 2;
    }
    // Without the text file the loader would fall back to a binary list.
    if (!FileSystem::Exists(input))
    {
        fprintf(stderr, "ThingBin: cannot open %s\n", input.c_str());
        return 1;
    }
    FileSystem::SetResourceDirectory(kResourceMaps, std::filesystem::absolute(in).parent_path().string());
    std::vector<MapThing*> things;
    MapData::LoadMapThings(things, in.stem().string());
    if (ScriptManager::HasCrashed)
    {
        fprintf(stderr, "ThingBin: %s does not parse\n", input.c_str());
        FreeThings(things);
        return 1;
    }
    std::vector<uint8_t> bytes = test::MakeThingBin(things, compatible);
    FreeThings(things);
    FileStream file;
    if (!file.OpenPath(output, kFileWrite | kFileBinary) || file.Write(bytes.data(), bytes.size()) != bytes.size())
    {
        fprintf(stderr, "ThingBin: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}

int Dump(const std::string& path)
{
    FileStream file;
    if (!file.OpenPath(path, kFileRead | kFileBinary))
    {
        fprintf(stderr, "ThingBin: cannot open %s\n", path.c_str());
        return 1;
    }
    BinaryLoadData data(false);
    std::vector<MapThing*> things;
    bool read = data.Load(file) && MapThingsList::Load(data, things);
    for (const MapThing* thing : things)
        printf("%s\n", thing->GetDebugString().c_str());
    FreeThings(things);
    if (!read)
    {
        fprintf(stderr, "ThingBin: %s: Corrupted map file\n", path.c_str());
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    int sink = Log::AddSink(PrintLogLine, nullptr);
    SetAssertHandler(PrintReport);
    int status = 2;
    if (args.size() == 2 && args[0] == "--dump")
        status = Dump(std::string(args[1]));
    else if (args.size() == 3 && args[0] == "--compatible")
        status = Convert(std::string(args[1]), std::string(args[2]), true);
    else if (args.size() == 2)
        status = Convert(std::string(args[0]), std::string(args[1]), false);
    else
        status = Usage();
    Log::RemoveSink(sink);
    return status;
}
