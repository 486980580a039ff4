// Reads GUI component records from a screen-like file, or drives one component from a script:
//
//   ComponentDump FILE.sjson [--entry NAME]... [--get KEY]... [--set-enum KEY=TEXT]... [--content DIR]
//   ComponentDump --run SCRIPT [--content DIR]
//
// The first form reads every top-level object of FILE, in file order, as a component entry into
// one screen definition (so InheritFrom sees the entries before it) and prints, for each --entry
// (every entry without one), "entry <Name>", one "<Key> = <value>" per field in the key table's
// order and "<getter> <r> <g> <b> <a>" for the five colour getters. --get prints "field <KEY> type
// <type> bytes <data reference> <data type>" of the lookup by name; --set-enum sets the field on a
// fresh record and prints "set <KEY> <true|false> [<value>]".
//
// Both start the audio manager on DIR's menu banks (default the Content beside the game program) without
// sound output, so that cue names are checked as the game checks them. The second form drives one
// bare component whose record has data. Script lines:
//   data KEY VALUE | fadein S | fadeout S | moveto X Y [jump] | select self|none | unselect | press
//   enable | disable | mouseover | mouseoff | flash restart|apply|stop | update S [N]
// (S may be written as a fraction, "1/60"). After each update it prints "t <seconds> opacity <o>
// target <t> pos <x> <y> scale <s> flash <value|off>"; "sound <cue>" for every channel the
// component starts and "callback <list>" as callbacks run.
//
// Every assertion prints as "ASSERT <message>" where it happens.
#include "../Common/AssertLines.h"
#include "../Common/MenuAudio.h"
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/FieldTable.h"
#include "Code/Debug/Assert.h"
#include "Code/GUI/ComponentData.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/ScreenData.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;

bool ReadFile(const char* path, std::string& text)
{
    return FileSystem::ReadWholeFile(path, text);
}

const char* EnumText(const FieldInfo& row, uint32_t value)
{
    return row.mEnum != nullptr && value < row.mEnum->mCount ? row.mEnum->mNames[value] : "?";
}

std::string FieldText(const FieldInfo& row, ComponentData& record)
{
    const void* field = row.mAddress(static_cast<ComponentDataBody*>(&record));
    char text[64];
    switch (row.mStorage)
    {
    case FieldStorage::Bool:
        return *static_cast<const bool*>(field) ? "true" : "false";
    case FieldStorage::Int32:
        std::snprintf(text, sizeof(text), "%d", *static_cast<const int32_t*>(field));
        return text;
    case FieldStorage::Float:
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(*static_cast<const float*>(field)));
        return text;
    case FieldStorage::Id:
        return static_cast<const HashGuid*>(field)->c_str();
    case FieldStorage::SoundCue:
        return static_cast<const SoundCue*>(field)->mName.c_str();
    case FieldStorage::Enum8:
        return EnumText(row, *static_cast<const uint8_t*>(field));
    case FieldStorage::String:
        return *static_cast<const std::string*>(field);
    default:
        return "?";
    }
}

void PrintColor(const char* getter, Color colour)
{
    std::printf("%s %u %u %u %u\n", getter, colour.Red(), colour.Green(), colour.Blue(), colour.Alpha());
}

void PrintRecord(ComponentData& record)
{
    std::printf("entry %s\n", record.Name.c_str());
    const FieldTable& table = ComponentData::GetFieldTable();
    for (uint32_t i = 0; i < table.mCount; ++i)
        std::printf("%s = %s\n", table.mRows[i].mName, FieldText(table.mRows[i], record).c_str());
    PrintColor("GetColor", record.GetColor());
    PrintColor("GetSelectedColor", record.GetSelectedColor());
    PrintColor("GetTargetColor", record.GetTargetColor());
    PrintColor("GetTextColor", record.GetTextColor());
    PrintColor("GetFlashColor", record.GetFlashColor());
}

int DumpFile(const char* path, const std::vector<std::string>& entries, const std::vector<std::string>& gets,
             const std::vector<std::string>& enums)
{
    std::string text;
    if (!ReadFile(path, text))
    {
        std::fprintf(stderr, "ComponentDump: cannot read %s\n", path);
        return 1;
    }
    JsonGameDataReader reader(text.c_str());
    if (reader.HasError())
    {
        std::printf("parse error %s\n", reader.mError);
        return 1;
    }
    VBF_SetCurrentFile(path);
    ScreenData screen;
    screen.ReadComponentEntries(reader.mData, reader.GetRoot());
    for (ComponentData& record : screen.Components)
    {
        bool wanted = entries.empty();
        for (const std::string& entry : entries)
            wanted = wanted || entry == record.Name;
        if (wanted)
            PrintRecord(record);
    }
    for (const std::string& key : gets)
    {
        ComponentData record;
        const PropertyInfo info = record.GetFieldByName(key.c_str());
        std::printf("field %s type %s bytes %d %d\n", key.c_str(), GetTypeIdName(info.mType),
                    info.mIsDataReference ? 1 : 0, static_cast<int>(info.mDataType));
    }
    for (const std::string& assignment : enums)
    {
        const size_t equals = assignment.find('=');
        const std::string key = assignment.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : assignment.substr(equals + 1);
        ComponentData record;
        const bool set = record.SetEnumFieldByName(key.c_str(), value.c_str());
        std::printf("set %s %s", key.c_str(), set ? "true" : "false");
        if (set)
        {
            if (const FieldInfo* row = FindFieldByName(ComponentData::GetFieldTable(), key.c_str()))
                std::printf(" %s", FieldText(*row, record).c_str());
        }
        std::printf("\n");
    }
    return 0;
}

// --- The scripted component ---

std::set<int32_t> sKnownChannels;

void PrintNewSounds()
{
    for (const AudioChannel* channel : AudioManager::mChannels)
    {
        if (sKnownChannels.insert(channel->mId).second)
            std::printf("sound %s\n", channel->mCue.mName.c_str());
    }
}

float ParseSeconds(const std::string& text)
{
    const size_t slash = text.find('/');
    if (slash == std::string::npos)
        return std::strtof(text.c_str(), nullptr);
    const float denominator = std::strtof(text.c_str() + slash + 1, nullptr);
    return denominator != 0.0f ? std::strtof(text.c_str(), nullptr) / denominator : 0.0f;
}

Value ParseValue(const std::string& text)
{
    if (text == "true" || text == "false")
        return Value(text == "true");
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (!text.empty() && end != nullptr && *end == '\0')
        return Value(static_cast<float>(number));
    return Value(text);
}

void InstallCallbacks(GUIComponent& component)
{
    auto plain = [](const char* list) { return [list] { std::printf("callback %s\n", list); }; };
    auto withComponent = [](const char* list) { return [list](GUIComponent*) { std::printf("callback %s\n", list); }; };
    component.mMouseOverCallbacks.push_back(withComponent("MouseOver"));
    component.mMouseOffCallbacks.push_back(withComponent("MouseOff"));
    component.mSelectedCallbacks.push_back(plain("Selected"));
    component.mSelectedComponentCallbacks.push_back(withComponent("SelectedComponent"));
    component.mUnselectedCallbacks.push_back(plain("Unselected"));
    component.mPressAttemptCallbacks.push_back(plain("PressAttempt"));
    component.mPressedCallbacks.push_back(plain("Pressed"));
    component.mPressedComponentCallbacks.push_back(withComponent("PressedComponent"));
}

void PrintState(GUIComponent& component, double seconds)
{
    std::printf("t %g opacity %g target %g pos %g %g scale %g flash ", seconds, static_cast<double>(component.mOpacity),
                static_cast<double>(component.mTargetOpacity), static_cast<double>(component.mPosition.x),
                static_cast<double>(component.mPosition.y), static_cast<double>(component.GetEffectiveScale()));
    if (component.mFlash.mActive)
        std::printf("%.4g\n", static_cast<double>(component.mFlash.GetValue()));
    else
        std::printf("off\n");
}

bool RunCommand(GUIComponent& component, const std::vector<std::string>& words, double& clock)
{
    const std::string& verb = words[0];
    const size_t count = words.size();
    if (verb == "data" && count >= 3)
    {
        std::string value = words[2];
        for (size_t i = 3; i < count; ++i)
            value += " " + words[i];
        ReflectionHelper::SetPropertyByName(&component.mData, words[1].c_str(), ParseValue(value),
                                            ValueChangeType::Absolute, true);
        // The fade delay is the component's own, taken from the record when it is set up.
        if (words[1] == "FadeDelay")
            component.mFadeDelay = component.mData.FadeDelay;
    }
    else if (verb == "fadein" && count == 2)
        component.FadeIn(ParseSeconds(words[1]));
    else if (verb == "fadeout" && count == 2)
        component.FadeOut(ParseSeconds(words[1]));
    else if (verb == "moveto" && (count == 3 || count == 4))
        component.MoveTo(Vector2(ParseSeconds(words[1]), ParseSeconds(words[2])), count == 4 && words[3] == "jump");
    else if (verb == "select" && count == 2)
        component.OnSelected(words[1] == "self" ? &component : nullptr);
    else if (verb == "unselect")
        component.OnUnselected();
    else if (verb == "press")
        std::printf("press %s\n", component.Press(component.GetPosition()) ? "true" : "false");
    else if (verb == "enable")
        component.Enable();
    else if (verb == "disable")
        component.Disable();
    else if (verb == "mouseover")
        component.OnMouseOver();
    else if (verb == "mouseoff")
        component.OnMouseOff();
    else if (verb == "flash" && count == 2 && words[1] == "restart")
        component.RestartDataFlash();
    else if (verb == "flash" && count == 2 && words[1] == "apply")
        component.ApplyDataFlash();
    else if (verb == "flash" && count == 2 && words[1] == "stop")
        component.StopFlash();
    else if (verb == "update" && (count == 2 || count == 3))
    {
        const float seconds = ParseSeconds(words[1]);
        const int updates = count == 3 ? std::atoi(words[2].c_str()) : 1;
        for (int i = 0; i < updates; ++i)
        {
            component.Update(seconds);
            clock += seconds;
            PrintNewSounds();
            PrintState(component, clock);
        }
        return true;
    }
    else
        return false;
    PrintNewSounds();
    return true;
}

int RunScript(const char* scriptPath)
{
    std::ifstream script(scriptPath);
    if (!script)
    {
        std::fprintf(stderr, "ComponentDump: cannot read %s\n", scriptPath);
        return 1;
    }

    // The audio manager's own channels are not the component's.
    for (const AudioChannel* channel : AudioManager::mChannels)
        sKnownChannels.insert(channel->mId);
    GUIComponent component;
    component.mData.HasData = true;
    InstallCallbacks(component);
    double clock = 0.0;
    int exitCode = 0;
    std::string line;
    while (std::getline(script, line))
    {
        std::istringstream stream(line);
        std::vector<std::string> words;
        for (std::string word; stream >> word;)
            words.push_back(word);
        if (words.empty() || words[0][0] == '#')
            continue;
        if (!RunCommand(component, words, clock))
        {
            std::fprintf(stderr, "ComponentDump: bad command: %s\n", line.c_str());
            exitCode = 2;
        }
    }
    return exitCode;
}

void Usage()
{
    std::fprintf(
        stderr,
        "usage: ComponentDump FILE.sjson [--entry NAME]... [--get KEY]... [--set-enum KEY=TEXT]... [--content DIR]\n"
        "       ComponentDump --run SCRIPT [--content DIR]\n");
}

}  // namespace

int main(int argc, char** argv)
{
    SetAssertHandler(&PrintAssertLine);
    Log::SetConsoleLevels(0);
    std::vector<std::string> entries;
    std::vector<std::string> gets;
    std::vector<std::string> enums;
    const char* file = nullptr;
    const char* script = nullptr;
    std::string content;
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--entry") == 0 && hasValue)
            entries.emplace_back(argv[++i]);
        else if (std::strcmp(argv[i], "--get") == 0 && hasValue)
            gets.emplace_back(argv[++i]);
        else if (std::strcmp(argv[i], "--set-enum") == 0 && hasValue)
            enums.emplace_back(argv[++i]);
        else if (std::strcmp(argv[i], "--run") == 0 && hasValue)
            script = argv[++i];
        else if (std::strcmp(argv[i], "--content") == 0 && hasValue)
            content = argv[++i];
        else if (argv[i][0] != '-' && file == nullptr)
            file = argv[i];
        else
        {
            Usage();
            return 2;
        }
    }
    if (script == nullptr && file == nullptr)
    {
        Usage();
        return 2;
    }
    if (content.empty())
        content = FileSystem::JoinPath(ProgramPath::GetProgramFolder(), "../Content");
    StartMenuAudio(content);
    const int result = script != nullptr ? RunScript(script) : DumpFile(file, entries, gets, enums);
    std::fflush(stdout);
    StopMenuAudio();
    SetAssertHandler(nullptr);
    return result;
}
