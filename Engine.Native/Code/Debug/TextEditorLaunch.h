#pragma once
// The live editor's way to a record's definition in the developer's text editor.
#include <cstdint>
#include <string>

namespace vel
{
namespace LiveEditor
{

// The program OpenInTextEditor starts; it is given "path:line" as its one argument.
inline std::string sTextEditorCommand = "subl";

// Starts sTextEditorCommand on "path:line", detached, so the game never waits for it; an empty
// path or a line below 1 is reported and starts nothing.
void OpenInTextEditor(const std::string& path, int32_t line);

}  // namespace LiveEditor
}  // namespace vel
