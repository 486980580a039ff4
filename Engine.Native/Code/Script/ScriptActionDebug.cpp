// Script actions that print debug text, write a text file beside the save data and raise script
// assertions. Texts from scripts are printed, logged and asserted as they are, never as formats.
#include "Code/Script/ScriptAction.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/LuaTableExtentions.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <string>

namespace vel
{

namespace
{

// Returns empty text both for a call without a table and for a null lookup result, so the callers
// need only test empty() and can pass c_str() to "%s" without a null check.
std::string GetPlainText(const ScriptActionArgs& args, const char* key)
{
    const char* text = args.IsValid() ? LuaTableExtentions::GetString(args.mTable, key, "") : "";
    return text != nullptr ? text : "";
}

}  // namespace

void ScriptAction::DebugMessage(ScriptActionArgs& args)
{
    // Tested before any argument is read, so with the option off the call does no text work at
    // all.
    if (!ConfigOptions::VerboseScriptLogging)
        return;
    const std::string text = GetPlainText(args, "Text");
    if (text.empty())
        return;
    const std::string fileName = args.GetString("FileName", "");
    std::string location;
    // The name "chunk" leaves the location empty, and so does a missing name; the print below then
    // shows "Chunk" instead.
    if (fileName != "chunk")
    {
        // Keeps the part after the last slash, so "Scripts/Rooms/Intro.lua" prints as "Intro.lua";
        // a name without a slash is kept whole.
        const size_t slash = fileName.rfind('/');
        location = slash != std::string::npos ? fileName.substr(slash + 1) : fileName;
    }
    const std::string line = args.GetString("LineNum", "");
    DebugPrintf(kDebugPrintCategoryScript, "%s [%s, Ln %s]", text.c_str(),
                location.empty() ? "Chunk" : location.c_str(), line.c_str());
}

void ScriptAction::DebugPrint(ScriptActionArgs& args)
{
    const std::string text = GetPlainText(args, "Text");
    if (text.empty())
        return;
    // LogOnly wins over File: with both given, the text goes to the log and no file is written.
    if (args.GetBool("LogOnly", false))
    {
        VEL_LOG(kLogInfo, "%s", text.c_str());
        return;
    }
    const std::string file = GetPlainText(args, "File");
    if (file.empty())
    {
        DebugPrintf(kDebugPrintCategoryDefault, "%s", text.c_str());
        return;
    }
    // The file lies beside the save data: a name that could leave that folder is refused.
    if (!IsSafeSaveFileName(file))
    {
        VEL_LOG(kLogError, "DebugPrint refused a file name that leaves the save folder: %s", file.c_str());
        return;
    }
    // Without a current save path there is no folder to write beside, so the call ends silently.
    if (ProfileManager::sCurrentSavePath.empty())
        return;
    const std::string folder = PlatformFile::NormalizePath(ProfileManager::sCurrentSavePath);
    if (folder.empty())
        return;
    const std::string path = PlatformFile::JoinPath(folder, file);
    const std::string systemPath = FileSystem::ResolvePath(kResourceDataDumps, path);
    // Everything before the last slash is the parent folder, which has to exist before the write.
    const size_t slash = systemPath.rfind('/');
    if (slash != std::string::npos)
        FileSystem::CreateDirectories(systemPath.substr(0, slash));
    if (!WriteFileCrashSafe(systemPath, std::string_view(text)))
        VEL_LOG(kLogError, "DebugPrint could not write %s", systemPath.c_str());
}

void ScriptAction::DebugAssert(ScriptActionArgs& args)
{
    // A missing Condition reads as false, the same as a failed one. The temporary string lives
    // until the whole call ends, so its c_str() stays valid inside LuaAssert.
    LuaAssert(args, args.GetBool("Condition", false), "%s", GetPlainText(args, "Text").c_str());
}

// Makes the same call as DebugAssert, with the same keys and defaults; a change to one probably
// belongs in both.
void ScriptAction::DebugException(ScriptActionArgs& args)
{
    LuaAssert(args, args.GetBool("Condition", false), "%s", GetPlainText(args, "Text").c_str());
}

}  // namespace vel
