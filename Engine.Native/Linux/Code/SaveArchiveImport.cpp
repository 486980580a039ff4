/*
 * Copies the save entries of a zip archive, opened from a path or from memory through libzip, into
 * one flat folder. Both openers hand the archive to the same loop, which filters by name, reduces
 * an accepted name to its last segment and streams the entry's bytes to disk. A failed entry is
 * logged and the loop goes on, so a true result means that the archive opened, not that a save was
 * written; the appended paths tell that.
 */
#include "Linux/Code/SaveArchiveImport.h"

#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cstdio>
#include <zip.h>

namespace vel
{
namespace
{
constexpr size_t kCopyChunkBytes = 65536;
constexpr std::string_view kSaveExtension = "sav";
constexpr std::string_view kCheckpointSuffix = ".v.sav";
// An entry being written; no save's name ends with it.

bool IsSaveEntry(const std::string& name)
{
    // The whole entry path is tested, so a marker in a folder name excludes the entry too:
    // "a.v.sav.d/b.sav" ends in "sav" but is skipped. Letter case counts, so "B.SAV" is no save.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    return std::string_view(name).substr(dot + 1) == kSaveExtension &&
           name.find(kCheckpointSuffix) == std::string::npos;
}

// The name as a log line may show it: control characters become '?'.
std::string Printable(std::string_view text)
{
    std::string printable(text);
    // The cast keeps bytes from 0x80 up, which a signed char would make negative, so UTF-8 names
    // stay readable.
    std::replace_if(
        printable.begin(), printable.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; },
        '?');
    return printable;
}

// Writes the entry through the crash-safe writer, so an entry that fails never damages a file of the
// same name extracted before it.
bool ExtractEntry(zip_t* archive, zip_uint64_t index, const std::string& path)
{
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (entry == nullptr)
        return false;
    const bool ok = WriteFileCrashSafe(path, [entry](FileStream& file) {
        char buffer[kCopyChunkBytes];
        for (;;)
        {
            const zip_int64_t read = zip_fread(entry, buffer, sizeof(buffer));
            // zip_fread gives 0 at the end of the entry and a negative value on a read error. The
            // error fails the callback, so a damaged entry is not taken for a short one.
            if (read <= 0)
                return read == 0;
            if (file.Write(buffer, static_cast<size_t>(read)) != static_cast<size_t>(read))
                return false;
        }
    });
    zip_fclose(entry);
    return ok;
}

void ExtractSaves(zip_t* archive, const std::string& archiveName, const std::string& folder,
                  std::vector<std::string>& extracted)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
    {
        zip_stat_t info;
        zip_stat_init(&info);
        const zip_uint64_t index = static_cast<zip_uint64_t>(i);
        // A field of info holds a value only when its bit in valid is set, so the name is tested
        // before use.
        if (zip_stat_index(archive, index, 0, &info) != 0 || (info.valid & ZIP_STAT_NAME) == 0 || info.name == nullptr)
            continue;
        std::string name = info.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        if (!IsSaveEntry(name))
            continue;
        std::string baseName;
        if (!GetImportableEntryName(name, baseName))
        {
            VEL_LOG(kLogWarning, "Refused entry '%s' from '%s': its name is not a plain file name",
                    Printable(name).c_str(), archiveName.c_str());
            continue;
        }
        const std::string path = FileSystem::JoinPath(folder, baseName);
        if (ExtractEntry(archive, index, path))
            extracted.push_back(path);
        else
            VEL_LOG(kLogInfo, "Could not extract entry '%s' from '%s'", Printable(name).c_str(), archiveName.c_str());
    }
}
}  // namespace

bool GetImportableEntryName(std::string_view entryName, std::string& baseName)
{
    std::string name(entryName);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    const bool driveLetter = name.size() >= 2 && name[1] == ':' &&
                             ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (driveLetter)
        return false;
    for (char c : name)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    // Whole segments are compared: "a..b.sav" passes, while "a/../b.sav" gives "a", then ".." from
    // position 2, and is refused. After the last segment start becomes size + 1, which ends the
    // loop.
    size_t start = 0;
    while (start <= name.size())
    {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (std::string_view(name).substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    // Without a '/' rfind gives npos, and npos + 1 wraps to 0, so the whole name becomes the base
    // name.
    baseName = name.substr(name.rfind('/') + 1);
    return !baseName.empty() && baseName != "." && baseName != "..";
}

bool ExtractArchiveSaves(const std::string& archivePath, const std::string& folder, std::vector<std::string>& extracted)
{
    int error = 0;
    zip_t* archive = zip_open(FileSystem::ToSystemPath(archivePath).c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return false;
    ExtractSaves(archive, archivePath, folder, extracted);
    zip_discard(archive);
    return true;
}

bool ExtractArchiveSavesFromBytes(const void* data, size_t size, const std::string& archiveName,
                                  const std::string& folder, std::vector<std::string>& extracted)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller. libzip reads from it until the archive is
    // discarded, so it must stay valid for the whole call.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_error_fini(&error);
    if (source == nullptr)
        return false;
    zip_error_init(&error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (archive == nullptr)
    {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and zip_discard releases it.
        zip_source_free(source);
        return false;
    }
    ExtractSaves(archive, archiveName, folder, extracted);
    zip_discard(archive);
    return true;
}

}  // namespace vel
