// Writes the demo models below a folder (the content's GR2 folder; scripts/demo-models):
//   ModelWriter OUT_DIR [--lz4] [--chain]
// --lz4 adds the optimized copy of each file, "_Optimized/<name>.gr2.lz4"; --chain adds the
// two-bone test chain "Test/Chain.gr2" and its turn "Test/Chain_Turn.gr2". The files are
// described in Platform/Model/ModelDemoContent.h.
#include "Platform/Model/ModelDemoContent.h"
#include "Platform/Model/ModelFileWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
bool WriteModelFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
    {
        fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    const char* folder = nullptr;
    bool optimized = false;
    bool chain = false;
    bool understood = true;
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--lz4") == 0)
            optimized = true;
        else if (strcmp(argv[i], "--chain") == 0)
            chain = true;
        else if (folder == nullptr && argv[i][0] != '-')
            folder = argv[i];
        else
            understood = false;
    }
    if (folder == nullptr || !understood)
    {
        fprintf(stderr, "usage: ModelWriter OUT_DIR [--lz4] [--chain]\n");
        return 2;
    }
    std::filesystem::path root(folder);
    for (const vel::ModelDemoFile& file : vel::BuildDemoModelFiles(chain))
    {
        if (!WriteModelFile(root / file.mPath, file.mBytes))
            return 1;
        if (optimized &&
            !WriteModelFile(root / vel::OptimizedModelPath(file.mPath), vel::ModelFileWriter::Compress(file.mBytes)))
            return 1;
    }
    return 0;
}
