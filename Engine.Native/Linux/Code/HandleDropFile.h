#pragma once
// Files dropped on the game window. A save file (extension "sav"; a dropped backup such as
// Profile1.sav.bak3 stands for Profile1.sav beside it) is copied into the user-data folder under
// a time-stamped name while CopyDragAndDroppedSaves is on, and loaded at once; a zip archive has
// its save entries extracted into the import folder (SaveArchiveImport.h), one of them copied into
// the user-data folder under a name made from the save's and the archive's names, and loaded. A
// checkpoint-validity marker (".v.sav") is ignored, a PNG image goes to the live editor's windows,
// anything else is ignored. Main thread (the window procedure).
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

// The folder of the user-data folder that dropped archives are extracted into.
constexpr const char* kDroppedSaveImportFolder = "DroppedSaveImports";
// The longest dropped path that is looked at; longer paths are cut.
constexpr size_t kMaxDroppedPathLength = 511;

void HandleDropFile(const char* path);
// Leaves the live editor (it may ask about unsaved changes first) and dev-loads the save.
void DevLoadSave(const std::string& saveName);

// The copy's name of a dropped save: its name without folder and extension, "_", the local time
// as "%d_%m_%y_%H_%M", and ".sav" (Profile1_15_12_26_17_30.sav).
std::string MakeDroppedSaveName(std::string_view path, const std::tm& localTime);
// The imported name of save `savePath` from archive `archivePath`: with S and Z their names
// without folder and extension, S followed by the part of Z after "Orvane II" when Z holds it,
// else Z, "_" and S; then ".sav".
std::string MakeImportedSaveName(std::string_view savePath, std::string_view archivePath);
// Which extracted save is loaded: the first, unless the list names one file twice, then the first
// such file in text order. `extracted` must not be empty.
std::string ChooseExtractedSave(const std::vector<std::string>& extracted);

}  // namespace vel
