// Runs Lua script files in one state opened as the engine opens it (its allocator, panic handler
// and libraries), with the engine's error report.
//   LuaRun [--verbose] [--scripts DIR] FILE...
// --verbose opens the state as VerboseScriptLogging does, with the Script category shown so that
// the call trace is printed; --scripts maps the scripts folder (which error positions name) to DIR,
// by default the first file's folder. Each file runs as the script loader runs it: its bytes under
// its name without folders and extension. Script output, log lines and assertions (which never
// break here) go to standard output. The exit code is 0 when every
// file ran, 6 when one failed (or could not be read), 2 for a wrong command line.
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/LuaInterface.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr int kExitFailed = 6;
constexpr int kExitUsage = 2;

void PrintLogLine(void*, uint32_t, const char* line, size_t length)
{
    fwrite(line, 1, length, stdout);
    fflush(stdout);
}

bool PrintAssertion(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    printf("Assertion \"%s\" at %s:%u%s%s\n", expression ? expression : "", file ? file : "", line,
           message && *message ? ": " : "", message ? message : "");
    fflush(stdout);
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<char>& bytes)
{
    FileStream stream;
    if (!stream.OpenPath(path, kFileRead | kFileBinary))
        return false;
    bytes.clear();
    char buffer[4096];
    for (size_t count; (count = stream.Read(buffer, sizeof(buffer))) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + count);
    return true;
}

int Usage()
{
    fprintf(stderr, "usage: LuaRun [--verbose] [--scripts DIR] FILE...\n");
    return kExitUsage;
}
}  // namespace

int main(int argc, char** argv)
{
    bool verbose = false;
    std::string scriptsFolder;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else if (strcmp(argv[i], "--scripts") == 0 && i + 1 < argc)
            scriptsFolder = argv[++i];
        else if (argv[i][0] == '-' && argv[i][1] == '-')
            return Usage();
        else
            files.push_back(argv[i]);
    }
    if (files.empty())
        return Usage();
    if (scriptsFolder.empty())
        scriptsFolder = std::filesystem::path(files.front()).parent_path().string();

    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(kLogPrefixLevel);
    const int sink = Log::AddSink(&PrintLogLine, nullptr);
    SetAssertHandler(&PrintAssertion);
    ConfigOptions::VerboseScriptLogging = verbose;
    // The trace reaches the log, and so this output, while the Script category is the one shown.
    if (verbose)
        ConfigOptions::DebugDisplay = DebugDisplayCategory::Script;
    FileSystem::SetResourceDirectory(kResourceScripts, scriptsFolder);

    int result = 0;
    LuaInterface lua;
    if (!lua.IsValid())
        result = kExitFailed;
    else if (verbose)
    {
        // As the script host opens its state under VerboseScriptLogging: scripts see
        // "verboseLogging" and can trace their calls through "newFunctionCall".
        lua.GetGlobals().SetBool("verboseLogging", true);
        lua.EnableCallTracking();
    }
    for (const std::string& file : files)
    {
        if (!lua.IsValid())
            break;
        std::vector<char> bytes;
        if (!ReadWholeFile(file, bytes))
        {
            printf("Cannot read %s\n", file.c_str());
            result = kExitFailed;
            continue;
        }
        const std::string chunkName = std::filesystem::path(file).stem().string();
        if (lua.RunBytes(bytes.data(), bytes.size(), chunkName.c_str()) != 0)
            result = kExitFailed;
    }
    lua.Close();
    Log::RemoveSink(sink);
    return result;
}
