#pragma once
// The save files of a dropped zip archive, extracted for import. An entry counts as a save when
// the text after the last '.' of its name is exactly "sav" and the name does not contain ".v.sav"
// (a checkpoint-validity marker). Entry names come from outside and are never used as paths: '\'
// is read as '/', a name that is empty, absolute (a leading '/' or a drive letter), has a ".."
// segment, ends in a folder or holds a control character is refused with a warning, and of an
// accepted name only its last segment, the base name, is written, into the given folder. Entries
// with the same base name replace one another in archive order. Any thread, one archive at a time
// per folder.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

// The base name an entry may be written under, or false when the name is refused.
bool GetImportableEntryName(std::string_view entryName, std::string& baseName);

// Extracts each save entry of the archive file into `folder` (which must exist) and appends the
// written paths in archive order. False when the archive cannot be opened. An entry that cannot be
// read or written is logged ("Could not extract entry '%s' from '%s'") and skipped, leaving no
// partial file and leaving a file of the same name from an earlier entry as it was.
bool ExtractArchiveSaves(const std::string& archivePath, const std::string& folder,
                         std::vector<std::string>& extracted);
// The same for an archive held in memory; `archiveName` names it in the log.
bool ExtractArchiveSavesFromBytes(const void* data, size_t size, const std::string& archiveName,
                                  const std::string& folder, std::vector<std::string>& extracted);

}  // namespace vel
