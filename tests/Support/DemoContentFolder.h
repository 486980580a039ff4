#pragma once
// A content folder for the GUI tools' tests: the demo's banks, fonts, packages, texts and menu
// defaults linked into a temporary folder, beside the screen files a test adds.
#include "Support/TempDir.h"

#include <filesystem>
#include <string>

namespace vel::test
{

inline void LinkDemoContent(const TempDir& folder)
{
    namespace fs = std::filesystem;
    const fs::path demo = fs::absolute(DataPath("../../Content"));
    const fs::path root = folder.Path();
    fs::create_directories(root / "Game/GUI");
    for (const char* name : {"Audio", "Fonts", "Packages"})
        fs::create_directory_symlink(demo / name, root / name);
    fs::create_directory_symlink(demo / "Game/Text", root / "Game/Text");
    fs::create_symlink(demo / "Game/Fonts.sjson", root / "Game/Fonts.sjson");
    fs::create_symlink(demo / "Game/GUI/MenuScreen.sjson", root / "Game/GUI/MenuScreen.sjson");
}

}  // namespace vel::test
