#pragma once
// Reading a whole file and a sprite font file (a content file of its own) for the tools that draw
// text. Header only: tools/Common holds no program of its own.
#include "Code/Rendering/ContentAssetReader.h"
#include "Code/Rendering/SpriteFont.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/MemoryStream.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{

// The file's bytes; empty when it cannot be opened.
inline std::vector<uint8_t> ReadWholeToolFile(const char* path)
{
    FileStream file;
    std::vector<uint8_t> bytes;
    if (file.OpenPath(path, kFileRead | kFileBinary))
    {
        bytes.resize(static_cast<size_t>(file.GetSize()));
        bytes.resize(file.Read(bytes.data(), bytes.size()));
    }
    return bytes;
}

// The font, named by the file's stem; null (reported by the reader) when the file is not one.
inline SpriteFont* ReadSpriteFontFile(const char* path)
{
    const std::vector<uint8_t> bytes = ReadWholeToolFile(path);
    MemoryStream stream;
    stream.Open(bytes.data(), bytes.size());
    const std::string name = std::filesystem::path(path).stem().string();
    int32_t version = 0;
    if (!ReadContentFileHeader(stream, name.c_str(), version))
        return nullptr;
    return ReadSpriteFontContent(stream, name.c_str(), version);
}

}  // namespace vel
