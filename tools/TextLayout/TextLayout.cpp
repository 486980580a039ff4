// Lays one text out in one text box and prints its segments, for looking at markup and line breaks
// by hand:
//   TextLayout --font FILE [--size N] [--width W] [--language CODE] [--format NAME:KEY=VALUE,...]...
//              [--box KEY=VALUE,...] [--lua FILE] [--no-markup] [--typewriter] [--scroll DELTA]... TEXT
// FILE is a sprite font (.xnb), which the box takes as its font at size N (default 20). The
// controls are registered as the game registers them, so "{UP}" and the other glyph tokens exist.
// Each --format makes a format container of that name with the keys given set by name (Graft=True,
// FontSize=30, TextSymbolScale=0.5, Justification=LEFT, …); --box sets keys of the laid-out box
// itself the same way (the typewriter's intervals, LineSpacingLeft, …). --lua runs a file in the
// script host's Lua state, whose globals script values read. The output:
//   seg <i> nl <0|1> fc <0|1> adv <a> lw <w> fh <h> icon <w> fmt <name|-> graft <name|-> text «…»
//   lines <n> content <w> <h>
// then with --typewriter one "reveal <index> <seconds>" per character (the box updated at 1/60 s
// until every character shows), and one "scroll <offset> max <max>" after each --scroll delta.
// Reports print as "ASSERT <message>", log lines as "LOG <line>".
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"

#include "Code/Debug/Assert.h"
#include "Code/GUI/ComponentData.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/LuaStates.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace vel;

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: TextLayout --font FILE [--size N] [--width W] [--language CODE] "
                         "[--format NAME:KEY=VALUE,...]... [--box KEY=VALUE,...] [--lua FILE] [--no-markup] "
                         "[--typewriter] [--scroll DELTA]... TEXT\n");
    return 2;
}

// The renderer's start-up (its fallback model, which no text needs) is not the layout's.
bool IgnoreAssert(const char*, const char*, const char*, uint32_t, const char*)
{
    return true;
}

void PrintLogLine(void*, uint32_t, const char* line, size_t length)
{
    std::printf("LOG ");
    std::fwrite(line, 1, length, stdout);
    if (length == 0 || line[length - 1] != '\n')
        std::printf("\n");
}

// Sets the record's keys from "KEY=VALUE,KEY=VALUE"; false (with a line on stderr) for a key the
// record does not have or cannot take from text.
bool SetKeys(ComponentData& record, const std::string& keys)
{
    size_t start = 0;
    while (start < keys.size())
    {
        size_t end = keys.find(',', start);
        if (end == std::string::npos)
            end = keys.size();
        const std::string entry = keys.substr(start, end - start);
        start = end + 1;
        const size_t equals = entry.find('=');
        if (equals == std::string::npos)
        {
            std::fprintf(stderr, "no value in key \"%s\"\n", entry.c_str());
            return false;
        }
        const std::string name = entry.substr(0, equals);
        const std::string text = entry.substr(equals + 1);
        if (record.SetEnumFieldByName(name.c_str(), text.c_str()))
            continue;
        const PropertyInfo info = record.GetFieldByName(name.c_str());
        bool set = false;
        switch (info.mType)
        {
        case TypeId::Bool:
            set = ReflectionHelper::SetValue(info, Value(text == "True" || text == "true" || text == "1"));
            break;
        case TypeId::Int32:
            set = ReflectionHelper::SetValue(info, Value(static_cast<int32_t>(std::atoi(text.c_str()))));
            break;
        case TypeId::Float:
            set = ReflectionHelper::SetValue(info, Value(static_cast<float>(std::atof(text.c_str()))));
            break;
        case TypeId::StringId:
            set = ReflectionHelper::SetValue(info, Value(HashGuid::Intern(text.c_str())));
            break;
        default:
            break;
        }
        if (!set)
        {
            std::fprintf(stderr, "the key \"%s\" cannot be set here\n", name.c_str());
            return false;
        }
    }
    return true;
}

const char* FormatName(const GUIComponentTextBox* format, const GUIComponentTextBox& box)
{
    return format == nullptr || format == &box ? "-" : format->mData.Name.c_str();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string fontPath;
    int32_t size = 20;
    float width = 0.0f;
    std::string language = "en";
    std::vector<std::pair<std::string, std::string>> formats;
    std::string boxKeys;
    const char* luaPath = nullptr;
    bool markup = true;
    bool typewriter = false;
    std::vector<float> scrolls;
    const char* text = nullptr;
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--font") == 0 && hasValue)
            fontPath = argv[++i];
        else if (std::strcmp(argv[i], "--size") == 0 && hasValue)
            size = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--width") == 0 && hasValue)
            width = static_cast<float>(std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--language") == 0 && hasValue)
            language = argv[++i];
        else if (std::strcmp(argv[i], "--format") == 0 && hasValue)
        {
            const std::string format = argv[++i];
            const size_t colon = format.find(':');
            if (colon == 0)
                return Usage();
            formats.emplace_back(format.substr(0, colon), colon == std::string::npos ? "" : format.substr(colon + 1));
        }
        else if (std::strcmp(argv[i], "--box") == 0 && hasValue)
            boxKeys = argv[++i];
        else if (std::strcmp(argv[i], "--lua") == 0 && hasValue)
            luaPath = argv[++i];
        else if (std::strcmp(argv[i], "--no-markup") == 0)
            markup = false;
        else if (std::strcmp(argv[i], "--typewriter") == 0)
            typewriter = true;
        else if (std::strcmp(argv[i], "--scroll") == 0 && hasValue)
            scrolls.push_back(static_cast<float>(std::atof(argv[++i])));
        else if (argv[i][0] == '-' && argv[i][1] == '-')
            return Usage();
        else if (text == nullptr)
            text = argv[i];
        else
            return Usage();
    }
    if (fontPath.empty() || text == nullptr || size <= 0)
        return Usage();
    const std::filesystem::path font = std::filesystem::absolute(fontPath);
    if (!std::filesystem::is_regular_file(font))
    {
        std::fprintf(stderr, "no font file %s\n", fontPath.c_str());
        return 1;
    }

    // The font declared as the debug font in a game folder of its own, and found in the fonts
    // folder of the language.
    std::error_code error;
    const std::filesystem::path game =
        std::filesystem::temp_directory_path(error) / ("TextLayout-" + std::to_string(::getpid()));
    std::filesystem::create_directories(game / "Fonts" / language, error);
    std::filesystem::create_symlink(font, game / "Fonts" / language / "Font.xnb", error);
    {
        std::ofstream fonts(game / "Fonts.sjson");
        fonts << "MonospaceTypewriterBold = {\n    FontSize = " << size << "\n    Font = { default = \"" << language
              << "/Font\" }\n}\n";
    }

    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    SetAssertHandler(&IgnoreAssert);
    int result = 0;
    int sink = -1;
    {
        HeadlessToolRenderer renderer;
        if (!renderer.OpenPixelDrawing("TextLayout", 640, 480, 64))
        {
            std::fprintf(stderr, "the headless renderer did not start\n");
            result = 1;
        }
        SetAssertHandler(&PrintAssertLine);
        sink = Log::AddSink(&PrintLogLine, nullptr);
        GameAssetManager assets;
        GameAssetManager::sInstance = &assets;
        FileSystem::SetResourceDirectory(kResourceGame, game.string());
        FileSystem::SetResourceDirectory(kResourceFonts, (game / "Fonts").string());
        Language::SetLanguage(language.c_str());
        if (result == 0)
        {
            Fonts::LoadForLanguage(Language::sCurrent.mCode);
            Controls::Initialize();
        }
        lua_State*& state = ScriptManager::LuaInterface.state;
        if (result == 0 && luaPath != nullptr)
        {
            state = luaL_newstate();
            LuaStates::Opened(state);
            luaL_openlibs(state);
            std::ifstream file(luaPath, std::ios::binary);
            const std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (!file || ScriptManager::LuaInterface.RunString(source.c_str(), luaPath) != 0)
            {
                std::fprintf(stderr, "the Lua file %s did not run\n", luaPath);
                result = 1;
            }
        }
        for (const auto& [name, keys] : formats)
        {
            if (result != 0)
                break;
            GUIComponentTextBox* format = TextSystem::CreateFormatContainer(name);
            if (format == nullptr)
            {
                result = 1;
                break;
            }
            format->mData.HasData = true;
            format->mData.Name = name;
            format->mDataName = name;
            if (!SetKeys(format->mData, keys))
                result = 2;
            format->SetFont(format->mData.Font);
        }
        if (result == 0)
        {
            GUIComponentTextBox box;
            box.Show();
            box.mData.HasData = true;
            box.mData.Name = "TextLayout";
            box.mData.FontSize = size;
            box.mData.Width = width;
            if (!SetKeys(box.mData, boxKeys))
                result = 2;
            box.SetFont(box.mData.Font);
            if (markup)
                box.SetText(text);
            else
                box.SetPlainText(text);
            const std::vector<TextSegment>& segments = box.RelayoutAndGetLines();
            for (size_t i = 0; i < segments.size(); ++i)
            {
                const TextSegment& segment = segments[i];
                std::printf("seg %zu nl %d fc %d adv %g lw %g fh %g icon %g fmt %s graft %s text «%s»\n", i,
                            segment.mNewLine ? 1 : 0, segment.mAfterFormatChange ? 1 : 0, segment.mAdvance,
                            segment.mLineWidth, segment.mFixedLineHeight, segment.mIconWidth,
                            FormatName(segment.mFormat, box), FormatName(segment.mGraftFormat, box),
                            segment.mText.c_str());
            }
            // Every segment that begins a line after the first.
            size_t lines = segments.empty() ? 0 : 1;
            for (const TextSegment& segment : segments)
                lines += segment.mNewLine ? 1 : 0;
            std::printf("lines %zu content %g %g\n", lines, box.mContentWidth, box.mContentHeight);
            if (typewriter)
            {
                constexpr float kStep = 1.0f / 60.0f;
                const int32_t characters = static_cast<int32_t>(box.mRevealTimes.size());
                for (int step = 0; step < 60 * 600 && box.mRevealedCount < characters; ++step)
                    box.Update(kStep);
                for (int32_t i = 0; i < box.mRevealedCount && i < static_cast<int32_t>(box.mRevealTimes.size()); ++i)
                    std::printf("reveal %d %.4f\n", i, box.mRevealTimes[i]);
            }
            for (const float delta : scrolls)
            {
                box.ScrollBy(delta);
                // (+ 0 shows an offset of -0 as 0)
                std::printf("scroll %g max %g\n", box.GetScrollOffset() + 0.0f, box.GetMaxScroll());
            }
        }
        TextSystem::Shutdown();
        GUIComponentTextBox::ReleaseMarkupStatics();
        if (state != nullptr)
        {
            LuaStates::Closing(state, "TextLayout's Lua state");
            lua_close(state);
            state = nullptr;
        }
        Fonts::CleanUp();
        GameAssetManager::sInstance = nullptr;
        std::fflush(stdout);
        Log::RemoveSink(sink);
        SetAssertHandler(&IgnoreAssert);
    }
    Language::Shutdown();
    SetAssertHandler(nullptr);
    std::filesystem::remove_all(game, error);
    return result;
}
