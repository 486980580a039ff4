#pragma once
// The three settings files that every full data load and hot load reads from the game folder. A
// test content tree that holds no settings of its own gets them empty, so the load reads no records
// instead of reporting missing files.
#include "Support/TempDir.h"

#include <string>

namespace vel::test
{

inline void WriteEmptySettingsFiles(const TempDir& tree, const std::string& gameFolder)
{
    for (const char* name : {"BloomSettings.sjson", "ColorGrading.sjson", "MapGroups.sjson"})
        tree.Write(gameFolder + "/" + name, "// no records\n");
}

}  // namespace vel::test
