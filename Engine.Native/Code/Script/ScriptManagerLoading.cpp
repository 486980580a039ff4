// Loading the game's script files into the host's state, the scripts' Import, hot reload, the
// script position, developer loads and opening a script in the outside editor.
#include "Code/Script/ScriptManager.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Script/Script.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Process.h"

#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace vel
{

namespace
{

// The list files read by LoadScripts are small; longer ones are cut here.
constexpr uint32_t kScriptListBufferSize = 64 * 1024;
// StartEditor spawns this program with a single argument in the form path:line, such as
// /scripts/a.lua:12.
constexpr const char* kScriptEditorProgram = "subl";

// Queues the dialog of a script file that could not be loaded; without an application there is
// no screen to show it, and the log line is all.
void QueueScriptFileError(const char* code, const std::string& fileName)
{
    // App::Exists is asked first so that Instance is only reached with an application. The screen
    // manager can still be null after that, and this case falls back to the log line as well.
    ScreenManager* screens = App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
    if (screens != nullptr)
        screens->ReportError({code, "", fileName, "", "", nullptr});
    else
        VEL_LOG(kLogError, "Save/load error %s: (%s)", code, fileName.c_str());
}

// The canonical path of an existing file or folder; empty when it cannot be resolved.
std::string CanonicalScriptPath(const std::string& path)
{
    // realpath writes up to PATH_MAX bytes into a buffer the caller supplies, and it returns null
    // for a path that does not exist.
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

}  // namespace

// Runs one script file at most once per name. A name already in sLoadedScripts returns false
// without running, and a failed load leaves its name there, so another attempt needs
// HotReloadScript to erase it first.
bool ScriptManager::LoadScriptFile(const char* name)
{
    VEL_SINGLE_THREAD_GUARD(sThreadGuard);
    ProfileZone zone;
    ProfileZone::Begin(zone, "Load ScriptsFile", __FILE__, __LINE__);
    const std::string scriptName = name != nullptr ? name : "";
    // The name is recorded before the file runs, so scripts that import each other end here
    // instead of recursing without end.
    if (!sLoadedScripts.insert(scriptName).second)
        return false;
    VEL_LOG(kLogInfo, "Loading %s", scriptName.c_str());
    // Works as a stack: an Import made by the running script pushes its own file on top, so each
    // path out of this function after this push has to pop once.
    sLoadingFiles.push_back(scriptName);

    FileStream stream;
    if (!PlatformFile::OpenWithRetry(kResourceScripts, scriptName, PlatformFile::kModeReadBinary, stream))
    {
        VEL_LOG(kLogError, "Unable to open file for reading %s", scriptName.c_str());
        VEL_REPORT("false", nullptr, "Unable to open file for reading %s", scriptName.c_str());
        QueueScriptFileError("FileAccessErrorPC", scriptName);
        HasCrashed = true;
        sLoadingFiles.pop_back();
        return false;
    }
    const int64_t size = stream.GetSize();
    // One byte more than the reported size leaves room for the terminator, and a negative size
    // counts as zero. A 10-byte file gets 11 bytes, reads 10 and has its terminator at index 10.
    // Should the read fill all 11, the last byte gives way to the terminator and the length passed
    // on is 10.
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 0) + 1, '\0');
    const size_t read = stream.Read(buffer.data(), buffer.size());
    buffer[read < buffer.size() ? read : buffer.size() - 1] = '\0';
    stream.Close();

    const std::string chunkName = PlatformFile::GetFileName(scriptName);
    // The script runs under its bare file name without folders, and the dialog below shows that
    // same short name.
    if (LuaInterface.RunBytes(buffer.data(), read < buffer.size() ? read : buffer.size() - 1, chunkName.c_str()) == 6)
    {
        QueueScriptFileError("DataFileCorrupt", chunkName);
        HasCrashed = true;
    }
    sLoadingFiles.pop_back();
    // The answer follows the shared HasCrashed flag, so a flag still set from earlier also gives
    // false here.
    return !HasCrashed;
}

void ScriptManager::Import(const std::string& name)
{
    if (!PlatformFile::IsRelativePathInside(name))
    {
        VEL_LOG(kLogError, "Import of \"%s\" refused: scripts are named relative to the scripts folder, without \"..\"",
                name.c_str());
        return;
    }
    // Adding the extension makes "Foo" and "Foo.lua" the same entry in sLoadedScripts, so
    // importing both spellings runs the file once.
    std::string fileName = name;
    if (fileName.find(".lua") == std::string::npos)
        fileName += ".lua";
    LoadScriptFile(fileName.c_str());
}

// Only fills names with the lines of the list file, replacing what the vector held. No script is
// run here; that is left to the caller.
void ScriptManager::LoadScripts(std::vector<std::string>& names, const char* listFile)
{
    std::vector<char> buffer(kScriptListBufferSize);
    names = PlatformFile::ReadLines(kResourceScripts, listFile != nullptr ? listFile : "", buffer.data(),
                                    static_cast<uint32_t>(buffer.size()));
}

// Swaps a file's handlers for fresh ones. The old scripts are removed before the file runs again,
// so that old and new handlers do not answer the same trigger together.
void ScriptManager::HotReloadScript(const char* name)
{
    const std::string scriptName = name != nullptr ? name : "";
    for (const std::shared_ptr<Script>& script : GetAllScripts())
    {
        if (script != nullptr && script->mFile == scriptName)
            sPendingRemovals.push_back(script);
    }
    // Without this erase LoadScriptFile would take the file as already loaded and return false
    // without running it.
    sLoadedScripts.erase(scriptName);
    RemovePendingScripts();
    if (LoadScriptFile(scriptName.c_str()))
        DebugPrintf(kDebugPrintCategoryDefault, "%s reloaded.", scriptName.c_str());
}

void ScriptManager::GetCurrentLine(const char*& fileName, int32_t& line, int32_t& stackLevel)
{
    // The outputs get their defaults first, so a caller reads an empty name and zeros when there
    // is no valid Lua state.
    fileName = "";
    line = 0;
    stackLevel = 0;
    if (!LuaInterface.IsValid())
        return;
    const int top = LuaInterface.Top();
    // The chunk leaves its answer in three globals, which are read back right after the call. The
    // check at the end confirms that the Lua stack is as high as before.
    LuaInterface.Call(sSetCurrentLineChunk);
    line = sGlobals.GetInt("_currentLine", 0);
    stackLevel = sGlobals.GetInt("_currentStackLevel", 0);
    fileName = sGlobals.GetString("_currentFileName", "");
    VEL_CHECK(top == LuaInterface.Top(), "top == LuaInterface.Top()", nullptr);
}

// Records the save name for a developer load and, if the option is on, starts the log afresh. The
// load itself is not performed here.
void ScriptManager::StartDevLoad(const std::string& saveName)
{
    if (ConfigOptions::ClearDebugLogOnDevLoad)
    {
        // Frames still to replay and work still running on the loaders would write into the log
        // being replaced.
        RenderCommands::WaitUntilDrained(RenderCommands::kWaitForever);
        LoadTaskScheduler.WaitIdle();
        BinkPreloadTaskScheduler.WaitIdle();
        // Path and flags are taken before Shutdown, so that Init can reopen the log at the same
        // place with the same prefixes.
        const std::string logPath = Log::GetFilePath();
        const uint32_t prefixFlags = Log::GetPrefixFlags();
        Log::Shutdown();
        Log::Init(logPath.empty() ? nullptr : logPath.c_str(), prefixFlags);
        VEL_LOG(kLogInfo, "This log was truncated because ClearDebugLogOnDevLoad is enabled!");
        VEL_LOG(kLogInfo, "=====");
    }
    VEL_LOG(kLogInfo, "StartDevLoad: %s", saveName.c_str());
    sDevLoadName = saveName;
}

namespace
{
void StartEditor(const std::string& argument)
{
    const char* arguments[] = {argument.c_str()};
    if (!Process::SpawnDetached(kScriptEditorProgram, arguments, 1))
        VEL_LOG(kLogWarning, "Could not start the script editor \"%s\"", kScriptEditorProgram);
}
}  // namespace

// Opens a file only if its canonical path lies below the canonical scripts folder. Resolving both
// sides first settles links and ".." before the comparison; a file that does not exist resolves to
// an empty path and is refused.
void ScriptManager::OpenScriptInEditor(const char* fullPath, const std::string& line)
{
    const std::string file = CanonicalScriptPath(fullPath != nullptr ? fullPath : "");
    const std::string folder = CanonicalScriptPath(FileSystem::ResolvePath(kResourceScripts, ""));
    // An equal prefix is not enough: with the folder /game/Scripts, the path
    // /game/ScriptsOld/a.lua shares the prefix but has 'O' where '/' must stand. The length test
    // comes before the index, so that character exists.
    if (file.empty() || folder.empty() || file.compare(0, folder.size(), folder) != 0 || file.size() <= folder.size() ||
        file[folder.size()] != '/')
    {
        VEL_LOG(kLogError, "Not opening \"%s\" in the editor: only files in the scripts folder open there",
                fullPath != nullptr ? fullPath : "");
        return;
    }
    StartEditor(file + ":" + line);
}

void ScriptManager::OpenInEditor(const std::string& path, int32_t line)
{
    if (path.empty())
        return;
    StartEditor(path + ":" + std::to_string(line));
}

}  // namespace vel
