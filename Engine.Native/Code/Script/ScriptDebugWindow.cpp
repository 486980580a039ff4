// The Script page of the debug display: the Lua globals as a filterable tree, the latest script
// error and the waiting script threads, as Dear ImGui windows or, with UseNewDebugDisplays off, as
// overlay text lines. Every frame reads the globals and the option texts afresh; no Lua reference
// is kept between frames, and every function leaves the Lua stack as it found it.
#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFilterField.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/ScriptDebugViews.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Linux/Code/Clipboard.h"
#include "Platform/Os/FileSystem.h"

#include <imgui.h>
#include <lua.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{

// DrawDebugDisplay leads to DrawScriptDebugWindow, which checks that world and Lua state are ready
// and then picks one of the two forms. The ImGui form draws the variables through DrawWatchRow and
// the threads through DrawThreadsWindow; the text form uses DrawWatchTextRow and DrawThreadLines.
// Both forms share ReadWatchRow for looking up and filtering a value, and CollectThreadRows for
// copying the waiting threads out of Lua. Filter texts live in ConfigOptions, and the static
// buffers below are working copies for ImGui. Table walks depend on the last key staying on top of
// the stack, so most loops end by restoring exactly that height.
bool ScriptManager::sSortWatch = false;
// Refilled from ConfigOptions::ScriptDebugFilter by DrawFilterField before each edit, so a value
// written here from elsewhere is lost when the field is next drawn.
char ScriptManager::sWatchFilterText[ScriptManager::kDebugFilterSize] = {};
char ScriptManager::sThreadsFilterText[ScriptManager::kDebugFilterSize] = {};
// Shared by both forms: the text form toggles it with a click on its heading, while the ImGui form
// overwrites it with the result of Begin.
bool ScriptManager::sShowThreads = false;
// Grows by one for each text-form frame in which the thread list is open; DrawThreadLines compares
// it with kEditorOpenFrameMinimum.
int32_t ScriptManager::sEditorOpenFrames = 0;

namespace
{

// Counted in bytes. ImGui rows apply it to name, " = " and value; text rows apply it to the whole
// line with its indent.
constexpr size_t kMaxRowLength = 100;
constexpr float kScreenBottom = 1080.0f;
// Serves both as the left edge of the thread lines and as the width of a line's mouse area, so the
// area runs from x 960 up to 1920.
constexpr float kThreadsTextX = 960.0f;
constexpr int32_t kEditorOpenFrameMinimum = 15;
constexpr float kMinWindowSize = 100.0f;
// The distance in design pixels within which the mouse cursor is over a thing's screen point.
constexpr float kFocusRadius = 40.0f;

const Color kNumberColour(0xffdb7093u);
const Color kTrueColour(0xff00fa9au);
const Color kFalseColour(0xff20b2aau);
const Color kOtherColour(0xffdaa520u);
const Color kRunningColour(0xff00ff00u);
const Color kCrashedColour(0xffff0000u);
const Color kFilterEditColour(0xff00ff00u);
const Color kWhite(0xffffffffu);
const Color kTextHighlight(0x605a5affu);
// ImGui's packed form: red 255, green 90, blue 90, alpha 187.
constexpr ImU32 kFocusedRowColour = 0xbb5a5affu;

// Can be null, so the entry points test it before they make a StackGuard, which uses the state at
// once.
lua_State* State()
{
    return ScriptManager::LuaInterface.GetState();
}

// Restores the stack height it saw when it was made.
class StackGuard
{
public:
    explicit StackGuard(lua_State* state) : mState(state), mTop(lua_gettop(state)) {}
    // Drops whatever was pushed since construction, so functions can return early without counting
    // their pops. Values that were below the saved height must not be popped while the guard
    // lives, as lua_settop would fill the gap with nil.
    ~StackGuard() { lua_settop(mState, mTop); }
    // A copy would reset the stack a second time, at a later and possibly wrong moment.
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* mState;
    int mTop;
};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined
    // for negative values other than EOF.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A key as a row names it: the string, or "%d" of an integer. Numbers are never converted in place
// (that would break a table walk).
std::string KeyText(lua_State* state, int index)
{
    switch (lua_type(state, index))
    {
    case LUA_TSTRING:
    {
        // The length is taken along so that a key with embedded zero bytes is copied whole.
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return std::string(text, length);
    }
    case LUA_TNUMBER:
    {
        char text[64];
        const double number = lua_tonumber(state, index);
        // Below 9.0e15 a double holds whole numbers exactly and the cast to long long cannot
        // overflow. So 3.0 becomes "3", while 2.5, infinity and larger numbers go through "%g".
        if (std::floor(number) == number && std::fabs(number) < 9.0e15)
            snprintf(text, sizeof(text), "%lld", static_cast<long long>(number));
        else
            snprintf(text, sizeof(text), "%g", number);
        return text;
    }
    case LUA_TBOOLEAN:
        return lua_toboolean(state, index) ? "true" : "false";
    default:
    {
        // Tables, functions and the like are named by type and address, which keeps two such keys
        // apart.
        char text[64];
        snprintf(text, sizeof(text), "%s: %p", lua_typename(state, lua_type(state, index)),
                 lua_topointer(state, index));
        return text;
    }
    }
}

// A value's row text: a number rounded to three decimals, a boolean as a word, a string itself;
// anything else has no text.
std::string ValueText(lua_State* state, int index)
{
    switch (lua_type(state, index))
    {
    case LUA_TNUMBER:
    {
        char text[64];
        // For example 1.23456 is scaled to 1234.56, rounded to 1235 and printed as "1.235"; a
        // whole 5 prints as "5.000".
        snprintf(text, sizeof(text), "%.3f", std::round(lua_tonumber(state, index) * 1000.0) / 1000.0);
        return text;
    }
    case LUA_TBOOLEAN:
        return lua_toboolean(state, index) ? "true" : "false";
    case LUA_TSTRING:
    {
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return std::string(text, length);
    }
    default:
        return std::string();
    }
}

Color ValueColour(lua_State* state, int index)
{
    if (lua_type(state, index) == LUA_TNUMBER)
        return kNumberColour;
    if (lua_type(state, index) == LUA_TBOOLEAN)
        return lua_toboolean(state, index) ? kTrueColour : kFalseColour;
    return kOtherColour;
}

// The value shortened so that name, " = " and value stay within the row length.
void CutValue(const std::string& name, std::string& value)
{
    // The 3 is the length of " = ".
    const size_t fixed = name.size() + 3;
    // A 90-byte name makes fixed 93 and leaves 7 bytes for the value; from 97 bytes on the value
    // is dropped entirely, which also keeps the subtraction from wrapping around.
    if (fixed + value.size() > kMaxRowLength)
        value.resize(fixed >= kMaxRowLength ? 0 : kMaxRowLength - fixed);
}

// The index must be absolute, because the key pushed for the walk shifts relative ones. Reading is
// raw and the stack ends at its old height.
size_t CountEntries(lua_State* state, int table)
{
    size_t count = 0;
    lua_pushnil(state);
    while (lua_next(state, table) != 0)
    {
        ++count;
        lua_pop(state, 1);
    }
    return count;
}

// The keys of the table at `table` in the order a view draws them: table order, or ascending key
// text while sorting is on. The keys are kept in a table pushed on the stack (the caller's guard
// pops it); each entry holds its position there.
struct OrderedKey
{
    std::string mText;
    // Counted from 1 as in a Lua array; 0 means not yet placed.
    int mSlot = 0;
};

// Leaves the key table on the stack and reports its index in keyTable. The original keys are kept
// because the text cannot be turned back into them: the number 1 and the string "1" both read "1".
// Collecting first also means no table walk is open while rows are drawn.
std::vector<OrderedKey> CollectKeys(lua_State* state, int table, bool sorted, bool skipFunctions, int& keyTable)
{
    std::vector<OrderedKey> keys;
    // Must be pushed before the walk starts, since lua_next expects its key on top.
    lua_newtable(state);
    keyTable = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, table) != 0)
    {
        const bool function = lua_type(state, -1) == LUA_TFUNCTION;
        // The value goes now, after its type was read, so that the key is on top both for the
        // early continue and for the next lua_next.
        lua_pop(state, 1);
        if (skipFunctions && function)
            continue;
        OrderedKey key;
        key.mText = KeyText(state, -1);
        // Taken before the push_back, so the first kept key gets slot 1; skipped functions use up
        // no slot.
        key.mSlot = static_cast<int>(keys.size()) + 1;
        // lua_rawseti pops what it stores, so it gets a copy and the walk keeps its key.
        lua_pushvalue(state, -1);
        lua_rawseti(state, keyTable, key.mSlot);
        keys.push_back(std::move(key));
    }
    // The order is that of text, so "10" comes before "2". The stable sort keeps table order among
    // keys with equal text.
    if (sorted)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const OrderedKey& a, const OrderedKey& b) { return a.mText < b.mText; });
    return keys;
}

// The filter rule of both row forms: a path with "." names this row before its first "." and
// hands the rest to the children; a path without "." is a prefix of the row's name and leaves the
// children unfiltered.
bool PassesFilter(std::string_view name, std::string_view filterPath, std::string& childFilter)
{
    // Cleared first so that no return leaves a filter from an earlier row behind.
    childFilter.clear();
    if (filterPath.empty())
        return true;
    const size_t dot = filterPath.find('.');
    if (dot == std::string_view::npos)
        return StartsWith(name, filterPath);
    // The comparison is exact and minds case. With "Run.Hero.Na" only the row "Run" passes and
    // hands on "Hero.Na"; its child "Hero" then hands on "Na", which works as a prefix. "Run."
    // hands on an empty filter, which shows all children.
    if (filterPath.substr(0, dot) != name)
        return false;
    childFilter = std::string(filterPath.substr(dot + 1));
    return true;
}

// One watch row's value, pushed on the stack, and what its filter leaves to its children.
struct WatchRow
{
    // Absolute stack index of the caller's key; mValue below is that of the value. Both hold only
    // until the caller's StackGuard runs.
    int mKey = 0;
    int mValue = 0;
    std::string mName;
    // Points into the caller's filter text and owns nothing, so that text must outlive the row.
    std::string_view mFilter;
    std::string mChildFilter;
};

// Pushes parent[key] and applies the filter rule; false (the value may stay pushed: the caller's
// guard pops it) when there is no value or the filter hides the row.
bool ReadWatchRow(lua_State* state, const char* name, int parent, int key, const char* filterPath, WatchRow& row)
{
    // Both indices are made absolute before anything is pushed; the callers may pass relative
    // ones.
    parent = lua_absindex(state, parent);
    row.mKey = lua_absindex(state, key);
    // lua_rawget replaces this copy with the value, so the caller's key stays in place for its own
    // walk. The raw read also keeps __index metamethods from running.
    lua_pushvalue(state, row.mKey);
    lua_rawget(state, parent);
    row.mValue = lua_gettop(state);
    if (lua_type(state, row.mValue) == LUA_TNIL)
        return false;
    row.mName = name != nullptr ? name : "";
    row.mFilter = filterPath != nullptr ? filterPath : "";
    return PassesFilter(row.mName, row.mFilter, row.mChildFilter);
}

// Opens a script from a view: only a file that exists in the scripts folder, while the game's
// window is active, and (for thread rows) never a chunk without a file.
void OpenScriptFromView(const std::string& file, const std::string& line, bool refuseChunks)
{
    // The test ignores case, so it also catches "Chunk.lua", which ChunkFile makes of the
    // placeholder that ReadThreadInfo sets for threads without a file.
    if (file.empty() || (refuseChunks && Lower(file).find("chunk") != std::string::npos))
        return;
    const std::string path = FileSystem::ResolvePath(kResourceScripts, file);
    const App* app = App::Instance();
    if (!FileSystem::Exists(path) || app == nullptr || !app->mHasFocus)
        return;
    ScriptManager::OpenScriptInEditor(path.c_str(), line);
}

void CopyToClipboard(const std::string& text)
{
    CopyTextToClipboard(text.c_str());
}

// The row's context menu: "Copy Name", and "Copy Value" for value rows.
void RowContextMenu(const std::string& name, const std::string* value)
{
    // The popup belongs to the item submitted last, so this has to be called directly after the
    // row's own item. The fixed id is enough because the rows are told apart by their PushID.
    if (!ImGui::BeginPopupContextItem("watch_row_menu"))
        return;
    if (ImGui::MenuItem("Copy Name"))
        CopyToClipboard(name);
    if (value != nullptr && ImGui::MenuItem("Copy Value"))
        CopyToClipboard(*value);
    ImGui::EndPopup();
}

// --- Threads ---

// One waiting thread ("_threads") or event listener ("_eventListeners") as the views show it.
struct ThreadRow
{
    bool mListener = false;
    // A point in time, not a duration: WaitOf subtracts the current time from it. Listeners keep
    // 0.
    double mResumeTime = 0.0;
    // When set, the ImGui form measures the wait against World::mRealTime instead of mWorldTime.
    bool mUnmodifiedTime = false;
    std::string mName;
    std::string mSource;
    std::string mLine;
    // The source without its folders, or "Chunk" when there is no usable file name.
    std::string mChunk;
    // The thread's tag, or the listener's event name.
    std::string mTag;
};

// Takes strings and numbers, so a line number 12 comes back as "12"; a missing field or one of
// another type gives the fallback. The text is copied before the pop, after which Lua may free the
// string.
std::string FieldString(lua_State* state, int table, const char* field, const char* fallback)
{
    lua_getfield(state, table, field);
    std::string text = lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER ? KeyText(state, -1)
                                                                                                : std::string(fallback);
    lua_pop(state, 1);
    return text;
}

// The thread info table at `info`: name, source, line and the chunk its file button names.
void ReadThreadInfo(lua_State* state, int info, ThreadRow& row)
{
    row.mName = FieldString(state, info, "name", "null");
    row.mSource = FieldString(state, info, "source", "");
    row.mLine = FieldString(state, info, "currentline", "");
    row.mChunk = "Chunk";
    // "Rooms/Door.lua" becomes "Door.lua", and a source without a slash is taken whole. An empty
    // source or one containing lower-case "chunk" keeps the placeholder.
    if (!row.mSource.empty() && row.mSource.find("chunk") == std::string::npos)
    {
        const size_t slash = row.mSource.rfind('/');
        row.mChunk = slash == std::string::npos ? row.mSource : row.mSource.substr(slash + 1);
    }
}

// Copies everything into plain strings, threads first and then listeners, each in table order. The
// callers can thus draw, filter or stop early with nothing left on the Lua stack.
std::vector<ThreadRow> CollectThreadRows(lua_State* state)
{
    std::vector<ThreadRow> rows;
    const StackGuard guard(state);
    lua_getglobal(state, "_threads");
    const int threads = lua_gettop(state);
    // A global that is missing or not a table simply contributes no rows.
    if (lua_type(state, threads) == LUA_TTABLE)
    {
        lua_pushnil(state);
        while (lua_next(state, threads) != 0)
        {
            // The value's position marks the height to return to, however many fields are pushed
            // on top of it.
            const int entry = lua_gettop(state);
            if (lua_type(state, entry) == LUA_TTABLE)
            {
                lua_getfield(state, entry, "threadInfo");
                if (lua_type(state, -1) == LUA_TTABLE)
                {
                    ThreadRow row;
                    ReadThreadInfo(state, lua_gettop(state), row);
                    lua_getfield(state, entry, "resumeTime");
                    // A missing or non-numeric resumeTime reads as 0.
                    row.mResumeTime = lua_tonumber(state, -1);
                    lua_getfield(state, entry, "unmodifiedTime");
                    row.mUnmodifiedTime = lua_toboolean(state, -1) != 0;
                    lua_pop(state, 2);
                    row.mTag = FieldString(state, entry, "tag", "");
                    rows.push_back(std::move(row));
                }
            }
            // Drops the value and all fields above it, leaving the key that lua_next continues
            // from.
            lua_settop(state, entry - 1);
        }
    }
    lua_getglobal(state, "_eventListeners");
    const int listeners = lua_gettop(state);
    if (lua_type(state, listeners) == LUA_TTABLE)
    {
        lua_pushnil(state);
        while (lua_next(state, listeners) != 0)
        {
            const int list = lua_gettop(state);
            // The outer table is keyed by event, with the key directly below its list. KeyText
            // does not convert it in place, so the outer walk stays valid.
            const std::string eventName = KeyText(state, list - 1);
            if (lua_type(state, list) == LUA_TTABLE)
            {
                lua_pushnil(state);
                while (lua_next(state, list) != 0)
                {
                    const int entry = lua_gettop(state);
                    if (lua_type(state, entry) == LUA_TTABLE)
                    {
                        // Listener entries spell this key with a capital T, unlike the thread
                        // entries above; Lua keys mind case.
                        lua_getfield(state, entry, "ThreadInfo");
                        if (lua_type(state, -1) == LUA_TTABLE)
                        {
                            ThreadRow row;
                            row.mListener = true;
                            ReadThreadInfo(state, lua_gettop(state), row);
                            row.mTag = eventName;
                            rows.push_back(std::move(row));
                        }
                    }
                    // Returns to the inner walk's key; the matching call after the inner loop
                    // returns to the outer one.
                    lua_settop(state, entry - 1);
                }
            }
            lua_settop(state, list - 1);
        }
    }
    return rows;
}

std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    // Runs of spaces yield no empty words: "a  b" gives "a" from 0 to 1, nothing at 2, and "b"
    // from 3 to 4. An empty text takes one pass and gives no words.
    while (start <= text.size())
    {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Each word has to occur in the tag or in the name, and different words may match different ones.
// The words must already be lower case, as DrawThreadsWindow passes them; an empty list matches
// every row.
bool MatchesThreadFilter(const ThreadRow& row, const std::vector<std::string>& words)
{
    const std::string tag = Lower(row.mTag);
    const std::string name = Lower(row.mName);
    for (const std::string& word : words)
    {
        if (tag.find(word) == std::string::npos && name.find(word) == std::string::npos)
            return false;
    }
    return true;
}

// A resume time of 12.5 at time 10 gives 2.5, and an overdue thread gives a negative number.
// Without a world the resume time itself is returned. The text form passes false and so always
// measures against mWorldTime.
double WaitOf(const ThreadRow& row, bool allowUnmodified)
{
    const World* world = World::Instance();
    if (world == nullptr)
        return row.mResumeTime;
    const bool unmodified = allowUnmodified && row.mUnmodifiedTime;
    return row.mResumeTime - (unmodified ? world->mRealTime : world->mWorldTime);
}

std::string FormatWait(double wait)
{
    char text[64];
    snprintf(text, sizeof(text), "%.2f", wait);
    return text;
}

// The file a thread row's button opens: the chunk with its extension made ".lua".
std::string ChunkFile(const std::string& chunk)
{
    // "Door" and "Door.lua" both give "Door.lua".
    return std::filesystem::path(chunk).replace_extension(".lua").string();
}

// --- The ImGui form ---

// The filter field: the option's text in the buffer, "Filter: ", the input with completion and
// "Clear" on one line, the buffer back in the option.
void DrawFilterField(const char* id, char* buffer, std::string& option, Color labelColour)
{
    // The option is the lasting copy. A text longer than the buffer is cut to its size less one,
    // and the cut text is what goes back into the option below.
    snprintf(buffer, ScriptManager::kDebugFilterSize, "%s", option.c_str());
    ImGui::PushStyleColor(ImGuiCol_Text, ColorToImVec4(labelColour));
    ImGui::TextUnformatted("Filter: ");
    // Popped before the input so that the colour applies to the label alone.
    ImGui::PopStyleColor();
    ImGui::SameLine();
    ImGui::InputText(id, buffer, ScriptManager::kDebugFilterSize, ImGuiInputTextFlags_CallbackCompletion,
                     &TextEditCallback);
    ImGui::SameLine();
    // Has to come before the buffer is written back, or the option would keep the old text and
    // restore it next frame.
    if (ImGui::SmallButton("Clear"))
        buffer[0] = '\0';
    option = buffer;
}

// The screen size the options X and Y hold; the display's size before they are set.
ImVec2 ScreenSize()
{
    const ImVec2 display = ImGui::GetMainViewport()->Size;
    // Width and height fall back separately, so one option can be set without the other.
    return ImVec2(ConfigOptions::X > 0 ? static_cast<float>(ConfigOptions::X) : display.x,
                  ConfigOptions::Y > 0 ? static_cast<float>(ConfigOptions::Y) : display.y);
}

void DrawStatus()
{
    ImGui::TextUnformatted("Status:");
    ImGui::SameLine();
    // Read once, so that colour and word agree even if the flag changes in between.
    const bool crashed = ScriptManager::HasCrashed.load();
    ImGui::PushStyleColor(ImGuiCol_Text, ColorToImVec4(crashed ? kCrashedColour : kRunningColour));
    ImGui::TextUnformatted(crashed ? "Crashed!" : "Running");
    ImGui::PopStyleColor();
}

void DrawVariablesTab(lua_State* state)
{
    DrawStatus();
    ImGui::SameLine();
    // Holds for this frame only: DrawWatchRow passes it down and closes each tree node it reaches,
    // after which the nodes can be opened again.
    bool collapseAll = false;
    if (ImGui::SmallButton("Collapse All"))
        collapseAll = true;
    ImGui::SameLine();
    if (ImGui::SmallButton("Toggle Sorting"))
        ScriptManager::sSortWatch = !ScriptManager::sSortWatch;
    ImGui::Separator();
    // The negative minimum size makes the child fill the remaining space. EndChild is called
    // whatever BeginChild returns, as Dear ImGui requires.
    if (ImGui::BeginChild("list", ImVec2(-FLT_MIN, -FLT_MIN), false, ImGuiWindowFlags_HorizontalScrollbar))
    {
        const StackGuard guard(state);
        lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        const int globals = lua_gettop(state);
        int keyTable = 0;
        // Functions are left out at this top level only; inside tables DrawWatchRow asks for them
        // too. The guard above removes the key table this pushes.
        const std::vector<OrderedKey> keys = CollectKeys(state, globals, ScriptManager::sSortWatch, true, keyTable);
        std::string buffer;
        for (const OrderedKey& key : keys)
        {
            // Puts the original key back on the stack, because DrawWatchRow looks the value up by
            // key and not by its text.
            lua_rawgeti(state, keyTable, key.mSlot);
            ScriptManager::DrawWatchRow(buffer, key.mText.c_str(), globals, lua_gettop(state),
                                        ScriptManager::sWatchFilterText, collapseAll);
            lua_pop(state, 1);
        }
    }
    ImGui::EndChild();
}

void DrawCrashTab()
{
    DrawStatus();
    ImGui::Separator();
    char text[64];
    // The buffer is used twice: here for the text that is copied into the heading, and later for
    // the bare number handed to the editor.
    snprintf(text, sizeof(text), ", line %d", ScriptManager::LastErrorLine);
    const std::string where = "Error in " + ScriptManager::LastErrorFile + text;
    ImGui::TextUnformatted(where.c_str());
    ImGui::SameLine();
    if (ImGui::SmallButton("Jump To"))
    {
        snprintf(text, sizeof(text), "%d", ScriptManager::LastErrorLine);
        // Passes false because the chunk test is meant for thread rows; the file must still exist
        // in the scripts folder.
        OpenScriptFromView(ScriptManager::LastErrorFile, text, false);
    }
    ImGui::Separator();
    ImGui::TextUnformatted("Message:");
    // A wrap position of 0 wraps long messages at the right edge of the window.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(ScriptManager::LastErrorMessage.c_str());
    ImGui::PopTextWrapPos();
}

void DrawWatchWindow(lua_State* state, const std::string& title)
{
    const ImVec2 size = ScreenSize();
    const float width = size.x;
    const float height = size.y;
    // The SetNext calls apply to the following Begin. The position is forced each frame, but the
    // size only on first use, so a resize by the user is kept within the constraints.
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->Pos, ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    ImGui::SetNextWindowSizeConstraints(ImVec2(kMinWindowSize, kMinWindowSize), ImVec2(width, height));
    ImGui::SetNextWindowSize(ImVec2(width / 2.0f, height), ImGuiCond_FirstUseEver);
    if (ImGui::Begin(title.c_str(), nullptr,
                     sDebugWindowFlags | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse))
    {
        // The title bar is switched off, so the title is drawn as text; Begin still uses it to
        // identify the window.
        ImGui::TextUnformatted(title.c_str());
        ImGui::NewLine();
        // F6 gives the filter the keyboard (the field below is the next item) or takes it back.
        HandleDebugFilterFocusKey();
        DrawFilterField("###lua_watch_filter", ScriptManager::sWatchFilterText, ConfigOptions::ScriptDebugFilter,
                        ConfigOptions::DebugOverlayFilterEdit ? kFilterEditColour : kWhite);
        if (ImGui::BeginTabBar("scripts_overlay_tabs"))
        {
            if (ImGui::BeginTabItem("Lua Variables"))
            {
                DrawVariablesTab(state);
                ImGui::EndTabItem();
            }
            // The message is tested first, so the tab is not submitted until an error has been
            // recorded.
            if (!ScriptManager::LastErrorMessage.empty() && ImGui::BeginTabItem("Latest Crash"))
            {
                DrawCrashTab();
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    ImGui::End();
}

void DrawThreadTableRow(const ThreadRow& row)
{
    const double wait = WaitOf(row, true);
    std::string scope = row.mName + "(): wait( " + FormatWait(wait) + " )";
    if (row.mUnmodifiedTime && !row.mListener)
        scope += " (unmodified),";
    if (!row.mTag.empty())
        scope += " tag = " + row.mTag + ",";
    ImGui::PushID(scope.c_str());
    ImGui::TableNextRow();
    // The id is the first number in the tag: "Door40012" gives 40012. A tag without digits gives
    // -1, and then neither the id cell nor the highlight is drawn.
    const int32_t id = ParseFirstInt(row.mTag);
    // The colour applies to the current row, so it has to follow TableNextRow.
    if (id > 0 && IsFocusedThing(id))
        ImGui::TableSetBgColor(ImGuiTableBgTarget_RowBg0, kFocusedRowColour);
    ImGui::TableSetColumnIndex(0);
    if (row.mListener)
        ImGui::TextUnformatted("waitUntil");
    else if (wait >= 0.0)
        ImGui::TextUnformatted(("wait( " + FormatWait(wait) + " )").c_str());
    ImGui::TableSetColumnIndex(1);
    if (id > 0)
        ImGui::TextUnformatted(std::to_string(id).c_str());
    ImGui::TableSetColumnIndex(2);
    ImGui::TextUnformatted((row.mName + "(): " + row.mTag).c_str());
    ImGui::TableSetColumnIndex(3);
    const std::string file = ChunkFile(row.mChunk);
    if (ImGui::SmallButton((file + ":" + row.mLine).c_str()))
        OpenScriptFromView(file, row.mLine, true);
    ImGui::PopID();
}

void DrawThreadsWindow(lua_State* state)
{
    const ImVec2 size = ScreenSize();
    const float width = size.x;
    const float height = size.y;
    const ImVec2 origin = ImGui::GetMainViewport()->Pos;
    ImGui::SetNextWindowPos(ImVec2(origin.x + width / 2.0f, origin.y), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    // Minimum and maximum width are equal, which fixes the window to the right half of the screen
    // and lets only its height change.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width / 2.0f, kMinWindowSize), ImVec2(width / 2.0f, height));
    ImGui::SetNextWindowSize(ImVec2(width / 2.0f, height), ImGuiCond_FirstUseEver);
    // Begin returns false while the window is collapsed, and then no rows are collected. End below
    // is called either way.
    ScriptManager::sShowThreads = ImGui::Begin("Threads", nullptr, sDebugWindowFlags);
    if (ScriptManager::sShowThreads)
    {
        DrawFilterField("###lua_threads_filter", ScriptManager::sThreadsFilterText,
                        ConfigOptions::ScriptThreadsDebugFilter, kWhite);
        // Lowered here because MatchesThreadFilter lowers only the row's side.
        const std::vector<std::string> words = SplitWords(Lower(ScriptManager::sThreadsFilterText));
        if (ImGui::BeginChild("threads_panel", ImVec2(-FLT_MIN, -FLT_MIN)))
        {
            // Unlike EndChild, EndTable may be called only when its Begin returned true.
            if (ImGui::BeginTable("threads_table", 4,
                                  ImGuiTableFlags_Resizable | ImGuiTableFlags_BordersInner |
                                      ImGuiTableFlags_BordersOuter))
            {
                ImGui::TableSetupColumn("wait", ImGuiTableColumnFlags_WidthFixed, 20.0f);
                ImGui::TableSetupColumn("id", ImGuiTableColumnFlags_WidthFixed, 20.0f);
                ImGui::TableSetupColumn("thread info", ImGuiTableColumnFlags_WidthFixed, 100.0f);
                ImGui::TableSetupColumn("source", ImGuiTableColumnFlags_WidthFixed, 50.0f);
                ImGui::TableHeadersRow();
                for (const ThreadRow& row : CollectThreadRows(state))
                {
                    if (MatchesThreadFilter(row, words))
                        DrawThreadTableRow(row);
                }
                ImGui::EndTable();
            }
        }
        ImGui::EndChild();
    }
    ImGui::End();
}

// --- The text form ---

bool IsPastBottom(const DebugOverlayText& text)
{
    // Tests where the next line would start, so a line beginning exactly at 1080 still counts as
    // on the screen.
    return text.mPosition.y > kScreenBottom;
}

// The mouse cursor and the Select control of the first player's input.
struct TextPointer
{
    // Without an input this point stays outside the lines, as they start at x 960.
    Vector2 mPosition{-1.0f, -1.0f};
    bool mSelectPressed = false;
    bool mSelectDown = false;
};

TextPointer ReadPointer()
{
    TextPointer pointer;
    const InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
    if (input != nullptr)
    {
        pointer.mPosition = input->GetCursorPosition();
        pointer.mSelectPressed = input->IsSelectPressed();
        pointer.mSelectDown = input->IsSelectDown();
    }
    return pointer;
}

bool IsOverLine(const TextPointer& pointer, const DebugOverlayText& text)
{
    const float height = GetDebugOverlayLineHeight();
    // The upper bounds are exclusive, so on the border between two lines the cursor hits just the
    // lower one.
    return pointer.mPosition.x >= text.mPosition.x && pointer.mPosition.x < text.mPosition.x + kThreadsTextX &&
           pointer.mPosition.y >= text.mPosition.y && pointer.mPosition.y < text.mPosition.y + height;
}

void DrawThreadLines(lua_State* state, DebugOverlayText& text)
{
    const float height = GetDebugOverlayLineHeight();
    // Moves the shared text position to the right half, two lines below the overlay's origin, away
    // from the variables already written.
    text.mPosition = Vector2{kThreadsTextX, sDebugOverlayOrigin.y + 2.0f * height};
    const TextPointer pointer = ReadPointer();
    // Tested before the heading is written, while the position is still that of the heading; the
    // sign drawn next then shows the new state.
    if (IsOverLine(pointer, text) && pointer.mSelectPressed)
        ScriptManager::sShowThreads = !ScriptManager::sShowThreads;
    text.WriteLine(ScriptManager::sShowThreads ? "- Threads:" : "+ Threads:");
    if (!ScriptManager::sShowThreads)
        return;
    ++ScriptManager::sEditorOpenFrames;
    for (const ThreadRow& row : CollectThreadRows(state))
    {
        // Stops when the whole next line no longer fits: with a height of 20, the last one may
        // start at 1060.
        if (text.mPosition.y + height > kScreenBottom)
            return;
        std::string line;
        if (row.mListener)
            line = row.mName + "(): waitUntil( " + row.mTag + " ) ";
        else
        {
            line = row.mName + "(): wait( " + FormatWait(WaitOf(row, false)) + " )";
            if (!row.mTag.empty())
                line += " tag = " + row.mTag + ",";
        }
        line += " [" + row.mChunk + ", Ln " + row.mLine + "]";
        if (IsOverLine(pointer, text))
        {
            DrawManager::DrawRectangle(RectangleF(text.mPosition.x, text.mPosition.y, kThreadsTextX, height),
                                       kTextHighlight);
            const App* app = App::Instance();
            // Reads whether Select is held, not newly pressed. The counter must have reached 15,
            // so a click that has only just opened the list does not at once open a script under
            // the cursor.
            if (pointer.mSelectDown && ScriptManager::sEditorOpenFrames >= kEditorOpenFrameMinimum && app != nullptr &&
                app->mHasFocus)
                OpenScriptFromView(ChunkFile(row.mChunk), row.mLine, true);
        }
        text.WriteLine(line);
    }
}

void DrawTextForm(lua_State* state, DebugOverlayText& text)
{
    for (int i = 0; i < 3; ++i)
        text.WriteLine("Lua Variables:");
    {
        // The block ends the guard before the threads are drawn, so the globals and a
        // half-finished walk are gone by then.
        const StackGuard guard(state);
        lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        const int globals = lua_gettop(state);
        int32_t number = 0;
        lua_pushnil(state);
        // lua_next runs before the position test, so stopping at the bottom leaves a key and a
        // value behind for the guard to drop.
        while (lua_next(state, globals) != 0 && !IsPastBottom(text))
        {
            const int key = lua_gettop(state) - 1;
            // The scroll offset counts rows that are not functions: with an offset of 5 the first
            // five are passed over. It counts globals before filtering, so rows hidden by the
            // filter use it up too.
            if (lua_type(state, -1) != LUA_TFUNCTION && ++number > sDebugOverlayScroll)
            {
                const std::string name = KeyText(state, key);
                ScriptManager::DrawWatchTextRow(text, name.c_str(), globals, key, std::string(),
                                                ConfigOptions::ScriptDebugFilter.c_str());
            }
            // Removes the value and leaves the key for the next step.
            lua_settop(state, key);
        }
    }
    DrawThreadLines(state, text);
}

}  // namespace

// An empty prefix fits any text, so completing an empty word offers all keys of the table that do
// not hold functions.
bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

int32_t ParseFirstInt(std::string_view text)
{
    if (text.empty())
        return -1;
    const auto digit = std::find_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digit == text.end())
        return -1;
    // A string_view need not end in a zero byte, which sscanf needs, hence the copy. It starts at
    // the digit, so a minus sign before it is ignored: "a-12b" gives 12.
    const std::string rest(digit, text.end());
    int value = -1;
    if (sscanf(rest.c_str(), "%d", &value) != 1)
        return -1;
    return value;
}

bool IsFocusedThing(int32_t thingId)
{
    const World* world = World::Instance();
    // The cast yields null both for a missing unit and for one of another type.
    const auto* unit = dynamic_cast<const PlayerUnit*>(PlayerManager::Instance().GetFirstPlayerUnit());
    if (unit == nullptr || world == nullptr || !world->mIsRunning)
        return false;
    // An input focus decides alone; the cursor is considered only when there is none.
    if (const Thing* focus = unit->GetInputFocusThing(); focus != nullptr)
        return focus->mId == thingId;
    const Thing* thing = World::FindThing(thingId);
    const InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
    if (thing == nullptr || input == nullptr)
        return false;
    const Vector2 point = Camera::Instance().WorldToScreen(thing->GetLocation());
    const Vector2 cursor = input->GetCursorPosition();
    const float dx = point.x - cursor.x;
    const float dy = point.y - cursor.y;
    // Compares squares and so needs no root: offsets of 24 and 32 give 576 + 1024 = 1600, which is
    // exactly 40 squared and still counts.
    return dx * dx + dy * dy <= kFocusRadius * kFocusRadius;
}

int TextEditCallback(ImGuiInputTextCallbackData* data)
{
    lua_State* state = State();
    if (data == nullptr || data->EventFlag != ImGuiInputTextFlags_CallbackCompletion || state == nullptr)
        return 0;
    const std::string text(data->Buf, static_cast<size_t>(data->BufTextLen));
    const size_t lastDot = text.rfind('.');
    // In "Run.Hero.Na" the last dot is at 8, so the word starts at 9; without a dot it starts at
    // 0.
    const size_t wordStart = lastDot == std::string::npos ? 0 : lastDot + 1;
    // A cursor before the last dot is moved to the start of the word, which keeps the subtraction
    // below from wrapping. Text after the cursor is not part of the word and stays as it is.
    const size_t cursor = std::clamp(static_cast<size_t>(std::max(data->CursorPos, 0)), wordStart, text.size());
    const std::string word = text.substr(wordStart, cursor - wordStart);

    const StackGuard guard(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    // Down the segments before the word: a segment naming a table entry moves into it; any other
    // segment stays where the walk is.
    size_t segmentStart = 0;
    // The npos test is needed because any position is less than npos. The table the walk has
    // reached is always on top of the stack.
    while (lastDot != std::string::npos && segmentStart <= lastDot)
    {
        const size_t dot = text.find('.', segmentStart);
        const std::string segment = text.substr(segmentStart, dot - segmentStart);
        segmentStart = dot + 1;
        const int table = lua_gettop(state);
        bool entered = false;
        lua_pushnil(state);
        while (!entered && lua_next(state, table) != 0)
        {
            // Comparing key texts lets a segment name a number key: "Rooms.3." enters Rooms[3].
            // Only tables can be entered.
            if (lua_type(state, -1) == LUA_TTABLE && KeyText(state, -2) == segment)
            {
                entered = true;
                break;
            }
            lua_pop(state, 1);
        }
        // The break left key and table on the stack. If nothing was found, lua_next has popped its
        // key and the previous table is on top again.
        if (entered)
            lua_remove(state, -2);  // keeps the entry's table, drops the key
    }

    const std::string lowerWord = Lower(word);
    std::vector<std::string> candidates;
    const int table = lua_gettop(state);
    lua_pushnil(state);
    while (lua_next(state, table) != 0)
    {
        if (lua_type(state, -1) != LUA_TFUNCTION)
        {
            std::string key = KeyText(state, -2);
            if (StartsWith(Lower(key), lowerWord))
                candidates.push_back(std::move(key));
        }
        lua_pop(state, 1);
    }
    if (candidates.empty())
        return 0;
    std::string completed;
    if (candidates.size() == 1)
    {
        completed = candidates[0] + ".";
    }
    else
    {
        // Starts with the whole first candidate and shrinks. For "HeroData", "HeroName" and "herd"
        // it goes from 8 to 4 to 3, so the typed "h" becomes "her".
        size_t shared = candidates[0].size();
        for (const std::string& candidate : candidates)
        {
            size_t i = 0;
            while (i < shared && i < candidate.size() &&
                   std::tolower(static_cast<unsigned char>(candidate[i])) ==
                       std::tolower(static_cast<unsigned char>(candidates[0][i])))
                ++i;
            shared = i;
        }
        // The candidates part right after what was typed, so there is nothing to add and the text
        // is left alone.
        if (shared <= word.size())
            return 0;
        // The typed letters keep their case; only the added ones come from the first candidate.
        completed = word + candidates[0].substr(word.size(), shared - word.size());
    }
    // The edit goes through ImGui's own calls because they keep its text length, cursor and
    // changed flag in step with the buffer.
    data->DeleteChars(static_cast<int>(wordStart), static_cast<int>(cursor - wordStart));
    data->InsertChars(static_cast<int>(wordStart), completed.c_str());
    return 0;
}

// Returns false for a row without a value or hidden by the filter. It calls itself for the entries
// of open tables, all sharing one buffer, so a row must finish with its label before it draws
// children.
bool ScriptManager::DrawWatchRow(std::string& buffer, const char* name, int parent, int key, const char* filterPath,
                                 bool collapseAll)
{
    lua_State* state = State();
    if (state == nullptr)
        return false;
    // Leaves the stack as the caller had it on each return, which keeps the caller's key table and
    // indices valid across the recursion.
    const StackGuard guard(state);
    WatchRow row;
    if (!ReadWatchRow(state, name, parent, key, filterPath, row))
        return false;
    const int value = row.mValue;
    key = row.mKey;
    const std::string& rowName = row.mName;
    const std::string_view filter = row.mFilter;
    const std::string& childFilter = row.mChildFilter;

    // Keeps the fixed "node" and menu ids of different rows apart. From here on there is no early
    // return, so PopID is always reached.
    ImGui::PushID(rowName.c_str());
    const bool stringKey = lua_type(state, key) == LUA_TSTRING;
    buffer = rowName;
    if (lua_type(state, value) == LUA_TTABLE)
    {
        buffer += " = {";
        if (CountEntries(state, value) > 0)
        {
            // With a filter the node is opened once to bring the match into view; after that the
            // user can close it and it stays closed.
            if (!filter.empty())
                ImGui::SetNextItemOpen(true, ImGuiCond_Once);
            else
            {
                lua_getfield(state, value, "Name");
                // Entries with other than string keys, such as array elements, show their Name
                // field: "1 = { Door }". A Name without a text form, such as a table, shows as
                // "...".
                const bool named = !stringKey && lua_type(state, -1) != LUA_TNIL;
                if (named)
                {
                    const std::string label = ValueText(state, -1);
                    buffer += " " + (label.empty() ? std::string("...") : label) + " }";
                }
                else
                    buffer += " ... }";
                lua_pop(state, 1);
            }
            // Comes after the filter's request, so that collapsing wins when both apply.
            if (collapseAll)
                ImGui::SetNextItemOpen(false, ImGuiCond_Always);
            // The id is separate from the label, so the open state survives a change of label.
            // Passing the label as an argument keeps a "%" in a name from being read as a format.
            const bool open = ImGui::TreeNodeEx("node", ImGuiTreeNodeFlags_NoAutoOpenOnLog, "%s", buffer.c_str());
            // Has to stand before the children, which would otherwise be the last item the menu
            // attaches to.
            if (stringKey)
                RowContextMenu(rowName, nullptr);
            if (open)
            {
                int keyTable = 0;
                // Collected for open nodes only, so closed tables cost no key list. Functions are
                // included here and appear with an empty value.
                const std::vector<OrderedKey> keys = CollectKeys(state, value, sSortWatch, false, keyTable);
                for (const OrderedKey& entry : keys)
                {
                    lua_rawgeti(state, keyTable, entry.mSlot);
                    DrawWatchRow(buffer, entry.mText.c_str(), value, lua_gettop(state), childFilter.c_str(),
                                 collapseAll);
                    lua_pop(state, 1);
                }
                // Matches an open node only; a closed one has pushed nothing.
                ImGui::TreePop();
            }
        }
        else
        {
            buffer += " }";
            ImGui::Selectable(buffer.c_str());
            if (stringKey)
                RowContextMenu(rowName, nullptr);
        }
    }
    else
    {
        std::string text = ValueText(state, value);
        CutValue(rowName, text);
        // The group turns name, " = " and value into one item, so a right click on any part opens
        // the row's menu.
        ImGui::BeginGroup();
        // Sized to the text, as a Selectable would otherwise take the full width and leave no room
        // for the value beside it.
        ImGui::Selectable(rowName.c_str(), false, ImGuiSelectableFlags_None, ImGui::CalcTextSize(rowName.c_str()));
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::TextUnformatted(" = ");
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::PushStyleColor(ImGuiCol_Text, ColorToImVec4(ValueColour(state, value)));
        ImGui::TextUnformatted(text.c_str());
        ImGui::PopStyleColor();
        ImGui::EndGroup();
        if (stringKey)
            RowContextMenu(rowName, &text);
    }
    ImGui::PopID();
    return true;
}

// Returns false when nothing was written: the row is below the screen, has no value or is hidden
// by the filter.
bool ScriptManager::DrawWatchTextRow(DebugOverlayText& text, const char* name, int parent, int key,
                                     const std::string& indent, const char* filterPath)
{
    lua_State* state = State();
    if (state == nullptr || IsPastBottom(text))
        return false;
    const StackGuard guard(state);
    WatchRow row;
    if (!ReadWatchRow(state, name, parent, key, filterPath, row))
        return false;
    const int value = row.mValue;
    const std::string& rowName = row.mName;
    const std::string_view filter = row.mFilter;
    const std::string& childFilter = row.mChildFilter;

    std::string line = indent + rowName + " = ";
    if (lua_type(state, value) == LUA_TTABLE)
    {
        if (CountEntries(state, value) == 0)
        {
            text.WriteLine(line + "{ }");
            return true;
        }
        // Text lines cannot be clicked open, so the filter decides the depth. With "Run.Hero", Run
        // and Hero are written out, but tables inside Hero get an empty filter and stay "{ ... }".
        if (filter.empty())
        {
            text.WriteLine(line + "{ ... }");
            return true;
        }
        text.WriteLine(line + "{");
        const std::string childIndent = indent + "  ";
        lua_pushnil(state);
        // A stop at the bottom of the screen leaves key and value on the stack; the guard removes
        // them.
        while (lua_next(state, value) != 0 && !IsPastBottom(text))
        {
            const int entryKey = lua_gettop(state) - 1;
            const std::string entryName = KeyText(state, entryKey);
            DrawWatchTextRow(text, entryName.c_str(), value, entryKey, childIndent, childFilter.c_str());
            lua_settop(state, entryKey);
        }
        return true;
    }
    line += ValueText(state, value);
    // Indent and name count here too, so deeply nested values are cut shorter.
    if (line.size() > kMaxRowLength)
        line.resize(kMaxRowLength);
    text.WriteLine(line);
    return true;
}

void ScriptManager::DrawScriptDebugWindow(const std::string& title, DebugOverlayText& text)
{
    const World* world = World::Instance();
    lua_State* state = State();
    // Nothing is drawn before the first frame has been counted or while the Lua side is not valid.
    if (world == nullptr || world->mFrameCount < 1 || state == nullptr || !LuaInterface.IsValid())
        return;
    // Decided before the ImGui context is looked at, so the text form also works without one.
    if (!ConfigOptions::UseNewDebugDisplays)
    {
        DrawTextForm(state, text);
        return;
    }
    if (ImGui::GetCurrentContext() == nullptr)
        return;
    DrawWatchWindow(state, title);
    DrawThreadsWindow(state);
}

void ScriptManager::DrawDebugDisplay(const std::string& title, DebugOverlayText& text)
{
    DrawScriptDebugWindow(title, text);
}

}  // namespace vel
