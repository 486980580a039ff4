#pragma once
// The numbers of the resource directories: every subsystem opens files by (number, relative
// path). The start-up binds each number to a folder of one of three mounts (ContentFolders.h):
// the content tree, the debug root beside the program, and the per-user folder (documents).
// Numbers not listed here are not bound by the shell.
#include <cstdint>

namespace vel
{

enum ResourceDirectory : uint32_t
{
    kResourceShaderBinaries = 0,   // content "Content/Shaders/D3D12/bin/"
    kResourceShaderSources = 1,    // content "Content/Shaders/D3D12/src/"
    kResourceLog = 9,              // documents root, bound before the log opens
    kResourceAudio = 12,           // content "Content/Audio/Desktop"
    kResourceGame = 13,            // content "Content/Game"
    kResourceScripts = 14,         // content "Content/Scripts"
    kResourceMaps = 15,            // content "Content/Maps"
    kResourceMapsBinary = 16,      // content "Content/Maps/bin"
    kResourceSubtitles = 17,       // content "Content/Subtitles"
    kResourceFonts = 18,           // content "Content/Fonts/bin"
    kResourceMovies1080 = 19,      // content "Content/Movies/1080p"
    kResourceMovies720 = 20,       // content "Content/Movies/720p"
    kResourcePackages1080 = 21,    // content "Content/Packages/1080p"
    kResourcePackages720 = 23,     // content "Content/Packages/720p"
    kResourceContent = 24,         // content "Content"
    kResourceDebug = 25,           // debug root
    kResourceSaveRoot = 26,        // documents root: profiles, settings, saves
    kResourceScreenshots = 27,     // documents "Screenshots"
    kResourceText = 28,            // content "Content/Game/Text"
    kResourceAnimations = 29,      // content "Content/Game/Animations"
    kResourceWeapons = 30,         // content "Content/Game/Weapons"
    kResourceObstacles = 31,       // content "Content/Game/Obstacles"
    kResourceUnits = 32,           // content "Content/Game/Units"
    kResourceProjectiles = 33,     // content "Content/Game/Projectiles"
    kResourceDataDumps = 35,       // documents "Data Dumps"
    kResourceTemp = 36,            // documents "Temp"
    kResourceAutoDownload = 37,    // debug: the download folder of AutoDownloadSavePath, when set
    kResourceEditorTools = 38,     // content "Builds/Tools/Editor"
    kResourceEngine = 39,          // content "Content/../Code/Engine"
    kResourceMapBackups = 41,      // documents "Map Backups"
    kResourceModelAnimations = 42, // content "Content/Game/Animations/Model"
    kResourceOptimisedModels = 43, // content "Content/GR2/_Optimized"
    kResourceModels = 44,          // content "Content/GR2"
    kResourceAssets = 46,          // content "Assets"
    kResourceSaveRootSecond = 47,  // documents root again
    // The "not chosen yet" value of a process-wide directory choice.
    kResourceDirectoryUnset = 211,
};

}  // namespace vel
