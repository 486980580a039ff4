// DataFileWriter --content DIR extents --kind obstacle|unit|projectile --organization ORG --name NAME
//                [--parent NAME] --tallness T --offset X,Y [--point X,Y]...
// DataFileWriter --content DIR add --source NAME --organization ORG (--inherit|--copy) --name NAME
//                --graphic TEXT
//
// Runs one of the data-file writers on the content root DIR (the obstacles folder is
// DIR/Game/Obstacles, the units folder DIR/Game/Units). `extents` is the extent editor's save: a
// record of that kind named NAME from "<ORG>.sjson", as the data loader makes it, with unsaved
// extents of that parent, tallness, offset and points. `add` is the asset swatch's "Add": the new
// obstacle record NAME with the graphic TEXT, inheriting from the record NAME of "<ORG>.sjson" or
// copying it. It prints, as they happen, "log error <text>" and "log info <text>" for the writers'
// log lines at those levels and "ASSERT <message>" for each reported assertion, then "result
// saved" when the data file was replaced and "result failed" otherwise, and for `extents` a last
// line "unsaved <0|1>" with the editor's flag. Status 0 for both results, 2 for a command line it
// cannot read.
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/DataFileRewrite.h"
#include "Code/Debug/ImExtentEditor.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include "../Common/AssertLines.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace vel;

int Usage()
{
    std::fprintf(stderr, "usage: DataFileWriter --content DIR extents --kind obstacle|unit|projectile --organization "
                         "ORG --name NAME [--parent NAME] --tallness T --offset X,Y [--point X,Y]...\n"
                         "       DataFileWriter --content DIR add --source NAME --organization ORG "
                         "(--inherit|--copy) --name NAME --graphic TEXT\n");
    return 2;
}

void PrintLogLine(void*, uint32_t level, const char* line, size_t length)
{
    if (level != kLogError && level != kLogInfo)
        return;
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    std::printf("log %s %.*s\n", level == kLogError ? "error" : "info", static_cast<int>(length), line);
}

// Copies `value` into a fixed field of the record; false when it does not fit.
bool CopyField(char (&field)[256], const std::string& value)
{
    if (value.size() >= sizeof(field))
        return false;
    std::memcpy(field, value.c_str(), value.size() + 1);
    return true;
}
// A number of the whole text; false when the text is not one.
bool ReadNumber(const std::string& text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return !text.empty() && end != nullptr && *end == '\0';
}

// "X,Y".
bool ReadPair(const std::string& text, Vector2& value)
{
    const size_t comma = text.find(',');
    return comma != std::string::npos && ReadNumber(text.substr(0, comma), value.x) &&
           ReadNumber(text.substr(comma + 1), value.y);
}

std::unique_ptr<GameData> MakeRecord(const std::string& kind, HashGuid organization)
{
    if (kind == "obstacle")
        return std::make_unique<ObstacleData>(organization);
    if (kind == "unit")
        return std::make_unique<UnitData>(organization);
    if (kind == "projectile")
        return std::make_unique<ProjectileData>(organization);
    return nullptr;
}
}  // namespace

int main(int argc, char** argv)
{
    std::string content;
    std::string command;
    std::string source;
    std::string organization;
    std::string name;
    std::string graphic;
    std::string kind;
    std::string parent;
    std::string tallness;
    std::string offset;
    std::vector<std::string> points;
    int mode = 0;  // 1 inherit, 2 copy
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--content" && hasValue)
            content = argv[++i];
        else if ((argument == "add" || argument == "extents") && command.empty())
            command = argument;
        else if (argument == "--source" && hasValue)
            source = argv[++i];
        else if (argument == "--organization" && hasValue)
            organization = argv[++i];
        else if (argument == "--name" && hasValue)
            name = argv[++i];
        else if (argument == "--graphic" && hasValue)
            graphic = argv[++i];
        else if (argument == "--kind" && hasValue)
            kind = argv[++i];
        else if (argument == "--parent" && hasValue)
            parent = argv[++i];
        else if (argument == "--tallness" && hasValue)
            tallness = argv[++i];
        else if (argument == "--offset" && hasValue)
            offset = argv[++i];
        else if (argument == "--point" && hasValue)
            points.push_back(argv[++i]);
        else if ((argument == "--inherit" || argument == "--copy") && mode == 0)
            mode = argument == "--inherit" ? 1 : 2;
        else
            return Usage();
    }
    if (content.empty() || organization.empty() || name.empty())
        return Usage();

    NewObstacleArgs args;
    // The editor holds its undo rings inline: too large for the stack.
    static ImExtentEditor editor;
    std::unique_ptr<GameData> record;
    if (command == "add")
    {
        if (mode == 0 || source.empty() || !CopyField(args.SourceName, source) ||
            !CopyField(args.SourceOrganization, organization) || !CopyField(args.Name, name) ||
            !CopyField(args.Graphic, graphic))
            return Usage();
        args.IsCopy = mode == 2;
    }
    else if (command == "extents")
    {
        record = MakeRecord(kind, HashGuid::Intern(organization.c_str()));
        if (record == nullptr || !ReadNumber(tallness, editor.mCurrent.mTallness) ||
            !ReadPair(offset, editor.mCurrent.mOffset) || points.size() > Extents::kMaxPoints)
            return Usage();
        for (const std::string& point : points)
            if (!ReadPair(point, editor.mCurrent.mPoints[editor.mCurrent.mNumPoints++]))
                return Usage();
        record->mName = HashGuid::Intern(name.c_str());
        if (!parent.empty())
            editor.mCurrent.mInheritFrom = HashGuid::Intern(parent.c_str());
        editor.mDataPtr = record.get();
        editor.mUnsavedChanges = true;
    }
    else
        return Usage();

    FileSystem::SetResourceDirectory(kResourceObstacles, FileSystem::JoinPath(content, "Game/Obstacles"));
    FileSystem::SetResourceDirectory(kResourceUnits, FileSystem::JoinPath(content, "Game/Units"));
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    const int sink = Log::AddSink(&PrintLogLine, nullptr);
    SetAssertHandler(&PrintAssertLine);
    bool saved = false;
    if (command == "add")
    {
        saved = AddObstacleRecordToFile(args);
    }
    else
    {
        editor.ApplyChanges();
        saved = !editor.mUnsavedChanges;
    }
    std::printf("result %s\n", saved ? "saved" : "failed");
    if (command == "extents")
        std::printf("unsaved %d\n", editor.mUnsavedChanges ? 1 : 0);
    SetAssertHandler(nullptr);
    Log::RemoveSink(sink);
    std::fflush(stdout);
    return 0;
}
