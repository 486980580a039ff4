#pragma once
// The resource folders of the text and GUI tools: a content folder's game data, fonts and texts,
// and the build's own models, from which the draw manager's start loads its fallback model.
// Header only: tools/Common holds no program of its own.
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/ProgramPath.h"

#include <filesystem>
#include <string>

namespace vel
{

inline void SetTextContentFolders(const std::string& content)
{
    FileSystem::SetResourceDirectory(kResourceContent, content);
    FileSystem::SetResourceDirectory(kResourceGame, FileSystem::JoinPath(content, "Game"));
    FileSystem::SetResourceDirectory(kResourceFonts, FileSystem::JoinPath(content, "Fonts/bin"));
    FileSystem::SetResourceDirectory(kResourceText, FileSystem::JoinPath(content, "Game/Text"));
    const std::filesystem::path models =
        std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content" / "GR2";
    FileSystem::SetResourceDirectory(kResourceModels, models.string());
    FileSystem::SetResourceDirectory(kResourceOptimisedModels, (models / "_Optimized").string());
}

}  // namespace vel
