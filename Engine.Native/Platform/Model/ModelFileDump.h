#pragma once
// What the ModelDump tool prints about a model file, one line per record:
//   model <name> skeleton <name> bones <n>
//   bone <i> <name> parent <p> lod <e>                       (the bones of each model's skeleton)
//   mesh <name> vertices <n> indices <n> triangles <t> components <c> bindings <b> texture <file or ->
//   texture <source file> <w>x<h> encoding <e> subformat <s> alpha <0|1> images <n> levels <n>
//   animation <name> duration <d> step <s> groups <name,...>
// Arguments: FILE [--lz4] [--pose ANIMATION_FILE SECONDS] [--camera]. --lz4 reads both files as
// their optimized form; --pose plays the animation file's first animation on the first model at
// that time and prints "world <i> <name> <x> <y> <z>" per bone; --camera prints "projection" and
// the sixteen elements of the default camera's projection set up as the model module sets it up.
// A file that gives no file info prints the runtime's log lines and "no file info".
#include <string>
#include <vector>

namespace vel
{

constexpr int kModelDumpBadArguments = 2;
constexpr int kModelDumpNoFileInfo = 3;

// The exit status: 0, or one of the two above.
int RunModelDump(const std::vector<std::string>& arguments, std::string& output);

}  // namespace vel
