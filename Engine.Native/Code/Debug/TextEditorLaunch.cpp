// The live editor's way to a record's definition: the developer's text editor started on the file
// and line, detached, so the game never waits for it.
#include "Code/Debug/TextEditorLaunch.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Process.h"

#include <string>

namespace vel
{
namespace LiveEditor
{

void OpenInTextEditor(const std::string& path, int32_t line)
{
    if (path.empty() || line < 1)
    {
        VEL_ASSERT_FAIL_MSG("Debug data definition information is invalid or missing. Please file a bug!");
        return;
    }
    // One argument, never split by a shell.
    const std::string location = path + ":" + std::to_string(line);
    const char* const arguments[] = {location.c_str()};
    if (!Process::SpawnDetached(sTextEditorCommand.c_str(), arguments, 1))
        VEL_ASSERT_FAIL_MSG("Could not start the text editor %s", sTextEditorCommand.c_str());
}

}  // namespace LiveEditor
}  // namespace vel
