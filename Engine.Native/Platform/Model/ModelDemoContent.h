#pragma once
// The demo models of Content/GR2, described once so that the writer tool and the test that keeps
// the committed files current build the same bytes:
// - "Prop/Blank/Blank_Mesh.gr2": one bone and one untextured quad, the fallback model;
// - "Demo/DemoFigure.gr2": bones Root, Body, Head and the marker Hand (LOD errors 8, 4, 2, 1),
//   the textured mesh "DemoFigure_Body", "DemoFigure_Outline" (grown and turned inside out) and
//   "DemoFigure_ShadowMesh";
// - "Demo/DemoLantern.gr2": bones LanternRoot and the marker LanternTip, one textured mesh;
// - the figure's animations, one per file, keys every 1/30 s in a track group "DemoFigure":
//   Idle, Walk, the eight Walk<Direction>, Standing, LeanLeft and LeanRight;
// - with the chain, "Test/Chain.gr2" (Root and Tip, Tip resting at (0, 10, 0)) and
//   "Test/Chain_Turn.gr2" (Root turning 90 degrees about z over 1 s, keys at 0 and 1 s).
// Y is up; the figure faces +z.
#include "Platform/Model/ModelFileWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct ModelDemoFile
{
    std::string mPath;  // relative to the content's GR2 folder
    std::vector<uint8_t> mBytes;
};

// The files' contents before they are written, for those that build the same skeletons and keys
// elsewhere.
struct ModelDemoContent
{
    std::string mPath;
    ModelFileContent mContent;
};

std::vector<ModelDemoContent> BuildDemoModelContents(bool withChain);
std::vector<ModelDemoFile> BuildDemoModelFiles(bool withChain);
// Where the optimized copy of a file goes: "_Optimized/<file name without folders>.lz4".
std::string OptimizedModelPath(const std::string& path);

}  // namespace vel
