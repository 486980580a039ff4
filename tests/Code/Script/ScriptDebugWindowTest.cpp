/*
 * Checks what the script debug page shows: the watch list of Lua globals, the crash tab, the
 * threads window and the filter field's completion. A test fills Lua globals and filter options,
 * draws a frame, and compares the result as text. For the ImGui form a recorder collects texts
 * with their positions and ShownTexts joins them into rows; for the plain form a draw recorder
 * collects lines. World time is fixed at 10, so waiting times are exact.
 */
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/ImGuiShownText.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/ScriptDebugViews.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <lua.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Globals of the watch fixture: a table with every kind of row, neighbours whose names share its
// prefix, and waiting threads and listeners as the scripts file them.
constexpr const char* kWatchScript = R"(
BarWatch = { Alpha = 1.23456, Beta = true, Gamma = false, Empty = { }, Items = { 1, 2 },
             List = { { Name = 'First' }, { x = 1 } }, Text = 'words' }
Barely = 3
barLow = 4
function BarFunction() end
_threads = {
  { resumeTime = 12.5, unmodifiedTime = false, tag = 'BarTag 7',
    threadInfo = { name = 'BarTag 7', source = 'Scripts/RoomLogic.lua', currentline = 40 } },
  { resumeTime = 1.0, unmodifiedTime = false, tag = 'Past',
    threadInfo = { name = 'PastThread', source = '', currentline = 3 } },
  'not a table',
  { resumeTime = 2.0, tag = 'NoInfo' },
}
_eventListeners = { BarEvent = { { ThreadInfo = { name = 'BarEvent', source = 'Scripts/Main.lua', currentline = 9 } } } }
)";

// The rows a frame showed in one window: the texts at one height joined in their order across,
// cells of a table joined with `separator`.
struct ShownTexts
{
    std::vector<ImGuiShownText> mTexts;

    // Windows match by the start of their name. Texts are sorted down and then across, and two
    // texts whose heights differ by at most 3 share a row: at heights 100 and 102 the one with the
    // smaller x comes first.
    std::vector<std::string> Rows(const std::string& window, const char* separator = "") const
    {
        std::vector<ImGuiShownText> texts;
        for (const ImGuiShownText& text : mTexts)
            if (text.mWindow.rfind(window, 0) == 0)
                texts.push_back(text);
        std::stable_sort(texts.begin(), texts.end(), [](const ImGuiShownText& a, const ImGuiShownText& b) {
            return a.mY + 3.0f < b.mY || (std::abs(a.mY - b.mY) <= 3.0f && a.mX < b.mX);
        });
        std::vector<std::string> rows;
        float y = -1.0e9f;
        for (const ImGuiShownText& text : texts)
        {
            if (rows.empty() || std::abs(text.mY - y) > 3.0f)
                rows.emplace_back(text.mText);
            else
                rows.back() += separator + text.mText;
            y = text.mY;
        }
        return rows;
    }
    bool Shows(const std::string& window, const std::string& row, const char* separator = "") const
    {
        const std::vector<std::string> rows = Rows(window, separator);
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
};

class ScriptDebugWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The filters, flags and last error are static, so they are saved or set to a known state
        // here; a leftover error message alone would bring up the crash tab.
        mSavedFilter = ConfigOptions::ScriptDebugFilter;
        mSavedThreadsFilter = ConfigOptions::ScriptThreadsDebugFilter;
        mSavedNewDisplays = ConfigOptions::UseNewDebugDisplays;
        ConfigOptions::ScriptDebugFilter.clear();
        ConfigOptions::ScriptThreadsDebugFilter.clear();
        ConfigOptions::UseNewDebugDisplays = true;
        ScriptManager::sSortWatch = false;
        ScriptManager::sShowThreads = false;
        ScriptManager::LastErrorMessage.clear();
        mHost.GetWorld().mFrameCount = 1;
        // Waiting times are resumeTime minus this value: 12.5 - 10 = 2.5 and 1.0 - 10 = -9.
        mHost.GetWorld().mWorldTime = 10.0f;
        ASSERT_TRUE(mHost.Run(kWatchScript));
        sImGuiTextRecorder = [this](const ImGuiShownText& text) { mShown.mTexts.push_back(text); };
    }
    void TearDown() override
    {
        // The recorders hold references into the fixture or into a finished test's locals, so they
        // are removed before anything else can draw.
        sImGuiTextRecorder = nullptr;
        DrawManager::sRecorder = nullptr;
        ConfigOptions::ScriptDebugFilter = mSavedFilter;
        ConfigOptions::ScriptThreadsDebugFilter = mSavedThreadsFilter;
        ConfigOptions::UseNewDebugDisplays = mSavedNewDisplays;
        ScriptManager::LastErrorMessage.clear();
        ScriptManager::sShowThreads = false;
    }

    // What one frame of the Script page shows (an earlier frame lets ImGui place its windows); the
    // Lua stack is left as it was.
    const ShownTexts& Frame(int frames = 2)
    {
        lua_State* state = ScriptManager::LuaInterface.GetState();
        const int top = lua_gettop(state);
        for (int i = 0; i < frames; ++i)
        {
            // Clearing inside the loop keeps the texts of the last frame alone. The returned
            // reference is to mShown, so the next call replaces what it shows.
            mShown.mTexts.clear();
            DebugOverlayText text;
            mImGui.Frame([&] { ScriptManager::DrawDebugDisplay("Script Page", text); });
        }
        EXPECT_EQ(lua_gettop(state), top);
        return mShown;
    }

    // The watch rows below the tab bar's buttons.
    std::vector<std::string> WatchRows()
    {
        std::vector<std::string> rows = Frame().Rows("Script Page");
        // Rows up to and including the one starting with 'Status:' belong to the controls. Without
        // such a row all of them are returned, as list + 1 would go past the end.
        const auto list =
            std::find_if(rows.begin(), rows.end(), [](const std::string& row) { return row.rfind("Status:", 0) == 0; });
        EXPECT_NE(list, rows.end());
        return list == rows.end() ? rows : std::vector<std::string>(list + 1, rows.end());
    }

    test::ScriptTestHost mHost;
    test::ImGuiCapture mImGui;
    ShownTexts mShown;
    std::string mSavedFilter;
    std::string mSavedThreadsFilter;
    bool mSavedNewDisplays = true;
};

TEST_F(ScriptDebugWindowTest, AFilterPathOpensItsTableAndShowsOnlyWhatItNames)
{
    // Lua gives no fixed order for table fields, so sorting is what makes exact row lists
    // comparable.
    ScriptManager::sSortWatch = true;
    struct Case
    {
        const char* mFilter;
        std::vector<std::string> mRows;
    };
    // A trailing dot lists all fields of the table, while text after the dot keeps the fields that
    // begin with it. Alpha = 1.23456 is shown with three decimals as 1.235.
    const Case cases[] = {
        {"BarWatch.",
         {"BarWatch = {", "Alpha = 1.235", "Beta = true", "Empty = { }", "Gamma = false", "Items = { ... }",
          "List = { ... }", "Text = words"}},
        {"BarWatch.Al", {"BarWatch = {", "Alpha = 1.235"}},
        // Entries under integer keys show their table's Name in the closed node.
        {"BarWatch.List.", {"BarWatch = {", "List = {", "1 = { First }", "2 = { ... }"}},
        // Without ".", a case-sensitive prefix of the globals' names; the shown table opens.
        {"Barel", {"Barely = 3.000"}},
        {"BarWatch.Nothing", {"BarWatch = {"}},
        {"Zz", {}},
    };
    for (const Case& c : cases)
    {
        ConfigOptions::ScriptDebugFilter = c.mFilter;
        EXPECT_EQ(WatchRows(), c.mRows) << c.mFilter;
    }

    // The prefix respects case and skips functions: barLow fails on its small b, BarFunction on
    // its type.
    ConfigOptions::ScriptDebugFilter = "Bar";
    const std::vector<std::string> rows = WatchRows();
    for (const char* shown : {"BarWatch = {", "Alpha = 1.235", "Barely = 3.000"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), shown), rows.end()) << shown;
    for (const char* hidden : {"barLow = 4.000", "BarFunction"})
        EXPECT_EQ(
            std::find_if(rows.begin(), rows.end(), [&](const std::string& row) { return row.rfind(hidden, 0) == 0; }),
            rows.end())
            << hidden;
}

TEST_F(ScriptDebugWindowTest, WithoutAFilterTablesStayClosedAndFunctionsAreLeftOut)
{
    const std::vector<std::string> rows = WatchRows();
    for (const char* shown : {"BarWatch = { ... }", "Barely = 3.000", "barLow = 4.000"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), shown), rows.end()) << shown;
    for (const std::string& row : rows)
    {
        EXPECT_EQ(row.rfind("BarFunction", 0), std::string::npos);
        EXPECT_EQ(row.rfind("Alpha", 0), std::string::npos);
    }
}

TEST_F(ScriptDebugWindowTest, ALongRowIsCutToOneHundredCharacters)
{
    ASSERT_TRUE(mHost.Run("LongText = string.rep( 'x', 200 )"));
    ConfigOptions::ScriptDebugFilter = "LongText";
    // 'LongText = ' takes 11 characters, so 89 of the 200 x remain: 11 + 89 = 100.
    EXPECT_EQ(WatchRows(), std::vector<std::string>{"LongText = " + std::string(89, 'x')});
}

TEST_F(ScriptDebugWindowTest, TheLatestCrashTabAppearsOnlyAfterAScriptError)
{
    EXPECT_FALSE(Frame().Shows("Script Page", "Lua VariablesLatest Crash"));
    {
        test::AssertRecorder asserts;
        ASSERT_FALSE(mHost.Run("local x = 1\nerror( 'boom' )"));
    }
    ASSERT_FALSE(ScriptManager::LastErrorMessage.empty());
    ASSERT_TRUE(Frame().Shows("Script Page", "Lua VariablesLatest Crash"));

    // A click on the tab shows the error's page.
    const auto tab = std::find_if(mShown.mTexts.begin(), mShown.mTexts.end(),
                                  [](const ImGuiShownText& text) { return text.mText == "Latest Crash"; });
    ASSERT_NE(tab, mShown.mTexts.end());
    ImGuiIO& io = ImGui::GetIO();
    // The middle of the label is read from tab before the next Frame, which clears mTexts and
    // would leave the iterator invalid.
    io.MousePos = ImVec2(tab->mX + tab->mWidth / 2.0f, tab->mY + tab->mHeight / 2.0f);
    io.MouseDown[0] = true;
    // One frame is drawn with the button held down, then it is released before the frames whose
    // rows are checked.
    Frame(1);
    io.MouseDown[0] = false;
    const std::vector<std::string> rows = Frame().Rows("Script Page");
    char where[128];
    snprintf(where, sizeof(where), "Error in %s, line %d", ScriptManager::LastErrorFile.c_str(),
             ScriptManager::LastErrorLine);
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(where) + "Jump To"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Message:"), rows.end());
    EXPECT_EQ(ScriptManager::LastErrorLine, 2);
    // This fixture's TearDown leaves HasCrashed alone, so the test that raises a script error
    // resets it itself.
    ScriptManager::HasCrashed = false;
}

TEST_F(ScriptDebugWindowTest, TheThreadsWindowListsWaitingThreadsAndListeners)
{
    struct Case
    {
        const char* mFilter;
        std::vector<std::string> mRows;
    };
    // 12.5 - 10 gives the 2.50, and the id cell holds the number found in 'BarTag 7'.
    const std::string waiting = "wait( 2.50 )|7|BarTag 7(): BarTag 7|RoomLogic.lua:40";
    // A thread whose time has passed shows no wait cell; a source-less thread names no file.
    const std::string past = "PastThread(): Past|Chunk.lua:3";
    const std::string listener = "waitUntil|BarEvent(): BarEvent|Main.lua:9";
    // Filter words are split at spaces, compared without case, and all have to occur in a row:
    // 'bartag past' matches none, as no row holds both. The entry that is no table and the one
    // without threadInfo give no row even with an empty filter.
    const Case cases[] = {
        {"", {waiting, past, listener}}, {"bartag 7", {waiting}}, {"BAREVENT", {listener}},
        {"past  thread", {past}},        {"bartag past", {}},
    };
    for (const Case& c : cases)
    {
        ConfigOptions::ScriptThreadsDebugFilter = c.mFilter;
        std::vector<std::string> rows = Frame().Rows("Threads", "|");
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(rows[2], "wait|id|thread info|source");
        EXPECT_EQ(std::vector<std::string>(rows.begin() + 3, rows.end()), c.mRows) << c.mFilter;
    }
    EXPECT_TRUE(ScriptManager::sShowThreads);
}

TEST_F(ScriptDebugWindowTest, NothingIsDrawnBeforeTheWorldsFirstFrame)
{
    mHost.GetWorld().mFrameCount = 0;
    EXPECT_TRUE(Frame().mTexts.empty());
}

TEST_F(ScriptDebugWindowTest, TheTextFormWritesLinesAndStopsAtTheBottomOfTheScreen)
{
    ConfigOptions::UseNewDebugDisplays = false;
    std::vector<std::string> lines;
    float lowest = 0.0f;
    // The lambda fills locals of this test, and the largest y it has seen is kept for the check
    // against the bottom of the screen.
    DrawManager::sRecorder = [&](const DrawRequest& request) {
        if (request.mKind != DrawRequest::Kind::DebugString)
            return;
        lines.push_back(request.mText);
        lowest = std::max(lowest, request.mStart.y);
    };
    const auto draw = [&] {
        lines.clear();
        DebugOverlayText text;
        ScriptManager::DrawDebugDisplay("Script Page", text);
    };
    ConfigOptions::ScriptDebugFilter = "BarWatch.Items";
    draw();
    const std::vector<std::string> variables = {"Lua Variables:", "Lua Variables:", "Lua Variables:", "BarWatch = {",
                                                "  Items = {",    "    1 = 1.000",  "    2 = 2.000",  "+ Threads:"};
    EXPECT_EQ(lines, variables);

    ScriptManager::sShowThreads = true;
    ConfigOptions::ScriptDebugFilter = "Barely";
    draw();
    // In this form a thread whose time has passed keeps its negative wait, 1.0 - 10 = -9.00, where
    // the window leaves the cell out.
    const std::vector<std::string> threads = {
        "Lua Variables:",
        "Lua Variables:",
        "Lua Variables:",
        "Barely = 3.000",
        "- Threads:",
        "BarTag 7(): wait( 2.50 ) tag = BarTag 7, [RoomLogic.lua, Ln 40]",
        "PastThread(): wait( -9.00 ) tag = Past, [Chunk, Ln 3]",
        "BarEvent(): waitUntil( BarEvent )  [Main.lua, Ln 9]",
    };
    EXPECT_EQ(lines, threads);

    // 300 entries are more than the screen holds; fewer than 100 lines and no y beyond 1080 show
    // that drawing stopped early.
    ASSERT_TRUE(mHost.Run("Many = { } for i = 1, 300 do Many[ i ] = i end"));
    ConfigOptions::ScriptDebugFilter = "Many.";
    ScriptManager::sShowThreads = false;
    draw();
    EXPECT_GT(lines.size(), 20u);
    EXPECT_LT(lines.size(), 100u);
    EXPECT_LE(lowest, 1080.0f);
}

// A completion on `text` with the cursor at its end, as the filter field's Tab hands it over.
std::string Complete(const std::string& text)
{
    char buffer[ScriptManager::kDebugFilterSize] = {};
    snprintf(buffer, sizeof(buffer), "%s", text.c_str());
    ImGuiInputTextCallbackData data;
    data.EventFlag = ImGuiInputTextFlags_CallbackCompletion;
    data.Buf = buffer;
    // The length is that of the input, so the text has to be shorter than kDebugFilterSize;
    // otherwise snprintf would cut it and the two would disagree.
    data.BufTextLen = static_cast<int>(text.size());
    data.BufSize = static_cast<int>(sizeof(buffer));
    data.CursorPos = data.BufTextLen;
    // Called directly, without an ImGui frame; the callback edits the buffer in place and updates
    // BufTextLen, which then gives the length of the result.
    EXPECT_EQ(TextEditCallback(&data), 0);
    return std::string(buffer, static_cast<size_t>(data.BufTextLen));
}

TEST_F(ScriptDebugWindowTest, TabCompletesTheWordAfterTheLastDot)
{
    ASSERT_TRUE(mHost.Run("PlayerA = 1 playerB = 2"));
    lua_State* state = ScriptManager::LuaInterface.GetState();
    const int top = lua_gettop(state);
    // A single candidate is completed and gets a dot, even when it is a number like Alpha. PlayerA
    // and playerB agree on 'Player' and differ after it, so the text stops there without a dot.
    const std::pair<const char*, const char*> cases[] = {
        {"BarW", "BarWatch."},
        {"BarWatch.Al", "BarWatch.Alpha."},
        {"BarWatch.Li", "BarWatch.List."},
        // Letters compared without case; the inserted ones are the candidates'.
        {"Pl", "Player"},
        {"barw", "BarWatch."},
        // Several candidates sharing no more than the word leave it as it is.
        {"Bar", "Bar"},
        // Functions are no candidates; an unknown word changes nothing.
        {"BarFunc", "BarFunc"},
        {"Zzq", "Zzq"},
        // A segment that names no table leaves the walk at the globals.
        {"Nope.BarW", "Nope.BarWatch."},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(Complete(input), expected) << input;
    EXPECT_EQ(lua_gettop(state), top);
}

TEST(ScriptDebugViewHelpersTest, StartsWithAndParseFirstInt)
{
    EXPECT_TRUE(StartsWith("BarWatch", "Bar"));
    EXPECT_TRUE(StartsWith("Bar", ""));
    EXPECT_FALSE(StartsWith("Bar", "BarWatch"));
    EXPECT_FALSE(StartsWith("barWatch", "Bar"));
    // The result is the first run of digits: 'x12y3' gives 12, and the minus of 'Tag -4' is not
    // read, so -1 is left to mean that there is no digit.
    const std::pair<const char*, int32_t> numbers[] = {
        {"", -1}, {"BarTag 7", 7}, {"x12y3", 12}, {"none", -1}, {"Tag -4", 4}, {"0", 0},
    };
    for (const auto& [text, expected] : numbers)
        EXPECT_EQ(ParseFirstInt(text), expected) << text;
}

}  // namespace
}  // namespace vel
