// The extent editor's save: the rewrite frame around the extents splice.
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/DataFileRewrite.h"
#include "Code/Debug/DataFileRewriteText.h"
#include "Code/Debug/ImExtentEditor.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <fstream>
#include <sstream>
#include <string>

namespace vel
{

// The steps run from least to most lasting: check out, read, splice in memory, test-parse, write.
// The editor's own state changes only after the write has succeeded, so any earlier return keeps
// the edit pending.
void ImExtentEditor::ApplyChanges()
{
    // With no record the kind becomes Unknown, so the test below also guards each later use of
    // mDataPtr.
    const GameDataType kind = mDataPtr != nullptr ? mDataPtr->GetType() : GameDataType::Unknown;
    if (kind != GameDataType::Obstacle && kind != GameDataType::Unit)
    {
        (void)AssertFailedMessage(__FILE__, __LINE__, "false",
                                  "Unable to save game data type: %d, not Obstacle or Unit", static_cast<int>(kind));
        return;
    }
    const uint32_t directory = kind == GameDataType::Obstacle ? kResourceObstacles : kResourceUnits;
    const char* key = kind == GameDataType::Obstacle ? "Obstacles" : "Units";
    // The record's mOrganization names its file: "Foo" gives "Foo.sjson" in the obstacle or unit
    // directory.
    const std::string fileName = std::string(mDataPtr->mOrganization.c_str()) + ".sjson";
    const std::string path =
        FileSystem::ToSystemPath(FileSystem::JoinPath(FileSystem::GetResourceDirectory(directory), fileName));
    // The assert is raised for each message, the log line only when asked for.
    auto report = [](const std::string& message, bool logged) {
        if (logged)
            VEL_LOG(kLogError, "%s", message.c_str());
        (void)AssertFailedMessage(__FILE__, __LINE__, "false", "%s", message.c_str());
    };
    // Closes the failures up to and including the splice with one general message; the two later
    // failures name the path themselves and skip it.
    auto finishWithoutSuccess = [&] {
        report(
            DataFileRewriteText::Format("Unable to save changes to %s, check log for additional errors", path.c_str()),
            true);
    };

    if (!CheckOutDataFile(path))
    {
        report(DataFileRewriteText::Format("Unable to save changes to %s, failed to open for edit in Perforce.",
                                           path.c_str()),
               true);
        finishWithoutSuccess();
        return;
    }
    // Binary mode keeps line endings as stored, so the splice works on the file's exact text.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        report(DataFileRewriteText::Format("ResourceDirector(%u): %s Create Read Stream Had Errors.", directory,
                                           fileName.c_str()),
               true);
        finishWithoutSuccess();
        return;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // The text is in memory by now, so the read handle is let go before the same path is written.
    file.close();

    std::string rewritten;
    SpliceFailure failure;
    if (!SpliceExtents(bytes.str(), key, mDataPtr->mName.c_str(), mCurrent, path, rewritten, failure))
    {
        // A splice may fail without a message of its own; the general one still follows.
        if (!failure.mMessage.empty())
            report(failure.mMessage, failure.mLogged);
        finishWithoutSuccess();
        return;
    }
    std::string parseError;
    // Parsing before writing means a bad splice leaves the file on disk untouched.
    if (!ParsesAsDataFile(rewritten, parseError))
    {
        report(DataFileRewriteText::Format("Unable to save changes to %s, the rewritten file does not parse: %s",
                                           path.c_str(), parseError.c_str()),
               true);
        return;
    }
    if (!WriteFileCrashSafe(path, rewritten))
    {
        report(DataFileRewriteText::Format("Unable to save changes to %s, failed to overwrite existing file",
                                           path.c_str()),
               true);
        return;
    }
    // mCurrent is now what the file holds, so it becomes the saved state.
    mSaved = mCurrent;
    mUnsavedChanges = false;
    VEL_LOG(kLogInfo, "Saved changes to %s", path.c_str());
}

}  // namespace vel
