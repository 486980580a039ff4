// Fuzzes the text layout: the input is a text laid out in a text box with markup on and off, at
// wrap widths 0, 37 and the largest float, in English and in Japanese, with three named formats
// (Red, and the grafts G1 and G2), a control glyph token and a Lua state whose globals hold nested
// tables and texts that are markup themselves. Each layout is then checked for sound segments.
//
// The markup's reports are the expected answer to bad text; an assertion from anywhere else, a
// sanitizer report or a broken invariant is a finding. The name table returns to its state before
// each input.
#include "FuzzSupport.h"

#include "Code/Debug/Assert.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/LuaStates.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Platform/Os/Log.h"

#include <cfloat>
#include <cstring>
#include <string>

#include <lauxlib.h>
#include <lualib.h>

namespace
{
using namespace vel;
using fuzz::Check;

HashGuid::InternMark sNamesBeforeInput;

bool OnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return fuzz::AcceptReportsFrom(
        {"Code/GUI/", "Code/DataStructures/", "Code/Helpers/LuaTable", "Code/Things/Systems"}, expression, message,
        file, line);
}

void Format(const char* name, bool graft)
{
    GUIComponentTextBox* format = TextSystem::CreateFormatContainer(name);
    format->mData.HasData = true;
    format->mData.Name = name;
    format->mData.Graft = graft;
}

void LayOut(const std::string& text, bool markup, float width)
{
    GUIComponentTextBox box;
    box.mData.HasData = true;
    box.mData.Name = "Box";
    box.mData.Width = width;
    if (markup)
        box.SetText(text.c_str());
    else
        box.SetPlainText(text.c_str());
    const std::vector<TextSegment>& segments = box.GetLines();
    for (const TextSegment& segment : segments)
        Check(segment.mFormat != nullptr, "every segment has a format");
    bool isIcon = false;
    box.GetCharacterAt(0, isIcon);
    box.GetCharacterAt(static_cast<int32_t>(text.size()), isIcon);
    box.Update(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(OnAssert);
    Log::SetConsoleLevels(0);
    DebugFontId();
    Format("Red", false);
    Format("G1", true);
    Format("G2", true);
    sControlTokens.insert("{UP}");
    lua_State* state = luaL_newstate();
    LuaStates::Opened(state);
    luaL_openlibs(state);
    ScriptManager::LuaInterface.state = state;
    ScriptManager::LuaInterface.RunString(
        "T = { Value = 5, Neg = -2.5, Inner = { Deep = { Name = 'x' } }, [3] = 'three' } "
        "Self = '{$Self}' Item = 'Sword' Icon = 'GUI\\\\Icons\\\\Sword' Markup = '{#Red}r{#Prev}'",
        "TextMarkupFuzz");
    sNamesBeforeInput = HashGuid::MarkInternTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    for (const char* language : {"en", "ja"})
    {
        Language::SetLanguage(language);
        for (const float width : {0.0f, 37.0f, FLT_MAX})
        {
            LayOut(text, true, width);
            LayOut(text, false, width);
        }
    }
    HashGuid::RollBackInternTable(sNamesBeforeInput);
    return 0;
}
