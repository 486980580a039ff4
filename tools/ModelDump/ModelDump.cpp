// Prints the records of a model file, and on request a pose and the default camera's projection:
//   ModelDump FILE [--lz4] [--pose ANIMATION_FILE SECONDS] [--camera]
// (Platform/Model/ModelFileDump.h describes the lines). Ends with status 3 when the file gives no
// file info, 2 on bad arguments.
#include "Platform/Model/ModelFileDump.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string output;
    int status = vel::RunModelDump(arguments, output);
    fputs(output.c_str(), stdout);
    return status;
}
