// Runs a script over the text fixture world (three things, ids 1, 2 and 3) and prints what the
// text on those things does, step by step:
//
//   TextThings SCRIPT.lua [--content DIR] [--steps N] [--speed M] [--fraction ID F]...
//              [--explorer OUT.png] [--pin]
//
// The content folder (default the "Content" beside the program) gives the texts ("Game/Text").
// SCRIPT.lua runs in the script host, whose action globals are the real actions (CreateTextBox,
// ModifyTextBox, DestroyTextBox, CreateFormatContainer, ModifyFormatContainer, ...). Then the world
// steps N times (default 1) at 1/60 s, at world speed M (default 1), each thing at its
// time-modifier fraction F (default 1). Per step it prints
//   step <n>
//   thing <id> boxes <n> [«text» opacity <o> rate <fade speed> scale <s> limit <character limit>]...
//                                         for each thing with a text component (line feeds in the
//                                         texts as "\n")
//   pool created <c> deleted <d> active <a>
//   system <n> things                     the things the text system steps
//   dt <id> <seconds>                     the seconds the boxes of the thing stepped by
// and reports as "ASSERT <message>" as they come. --explorer then draws the text system's windows
// in a headless 1920 x 1080 ImGui frame ("Memory Info", "Textbox Leaks", the "Textbox Explorer")
// and a second one with the "Font Explorer" box checked (the "Font Viewer"), and prints the text
// each shows as "| " lines, then "highlight <r> <g> <b> <a>" for each box the explorer
// highlighted, in order; --pin pins every box of the things first. OUT.png gets those highlight
// rectangles at a quarter of the frame's size (the headless context draws no glyphs). Bad
// arguments exit with status 2, a script that cannot be read or does not run with 1, a picture
// that cannot be written with 1.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"

#include "Support/ImGuiCapture.h"
#include "Support/TextThings.h"

#include "../Common/AssertLines.h"

#include <imgui.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;

struct TextThingsOptions
{
    std::string mScript;
    std::string mContent;
    int32_t mSteps = 1;
    float mSpeed = 1.0f;
    std::map<int32_t, float> mFractions;
    std::string mExplorer;
    bool mPin = false;
};

int TextThingsUsage()
{
    fprintf(stderr, "usage: TextThings SCRIPT.lua [--content DIR] [--steps N] [--speed M] [--fraction ID F]...\n"
                    "                  [--explorer OUT.png] [--pin]\n");
    return 2;
}

bool ParseTextThingsOptions(int argc, char** argv, TextThingsOptions& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--content" && hasValue)
            options.mContent = argv[++i];
        else if (argument == "--steps" && hasValue)
            options.mSteps = std::atoi(argv[++i]);
        else if (argument == "--speed" && hasValue)
            options.mSpeed = static_cast<float>(std::atof(argv[++i]));
        else if (argument == "--fraction" && i + 2 < argc)
        {
            options.mFractions[std::atoi(argv[i + 1])] = static_cast<float>(std::atof(argv[i + 2]));
            i += 2;
        }
        else if (argument == "--explorer" && hasValue)
            options.mExplorer = argv[++i];
        else if (argument == "--pin")
            options.mPin = true;
        else if (argument.rfind("--", 0) == 0 || !options.mScript.empty())
            return false;
        else
            options.mScript = argument;
    }
    return !options.mScript.empty() && options.mSteps >= 0 && options.mSpeed > 0.0f;
}

std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text)
        escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    return escaped;
}

void PrintStep(test::TextThings& world, int32_t step, const std::map<int32_t, float>& stepped)
{
    printf("step %d\n", step);
    for (int32_t id = 1; id <= 3; ++id)
    {
        if (world.Get(id).mText == nullptr)
            continue;
        printf("thing %d boxes %zu", id, world.Boxes(id).size());
        for (GUIComponentTextBox* box : world.Boxes(id))
            printf(" [«%s» opacity %g rate %g scale %g limit %llu]", Escaped(box->GetText()).c_str(),
                   static_cast<double>(box->mOpacity), static_cast<double>(box->mData.FadeSpeed),
                   static_cast<double>(box->mScale), static_cast<unsigned long long>(box->mLastCharacterLimit));
        printf("\n");
    }
    printf("pool created %d deleted %d active %d\n", TextSystem::GetCreatedCount(), TextSystem::GetDeletedCount(),
           TextSystem::GetActiveCount());
    printf("system %zu things\n", world.TextSystemOfWorld().GetThings().size());
    for (const auto& [id, seconds] : stepped)
        printf("dt %d %g\n", id, static_cast<double>(seconds));
}

constexpr uint32_t kPictureShrink = 4;

// The text of one headless frame of the text system's windows, as "| " lines.
void PrintTextSystemWindows(test::ImGuiCapture& imgui)
{
    std::string scratch;
    const auto draw = [&] {
        ImGui::Begin("TextSystem");
        TextSystem::DrawDebugWindow(scratch);
        ImGui::End();
    };
    // The first frame places the windows; the second shows them settled.
    imgui.Frame(draw);
    std::istringstream lines(imgui.Frame(draw));
    for (std::string line; std::getline(lines, line);)
        printf("| %s\n", line.c_str());
}

// The explorer's highlights: the quads of the background list, each four vertices of one colour.
bool PrintHighlights(const std::string& picture)
{
    const ImDrawList* background = ImGui::GetDrawData()->CmdLists[0];
    const uint32_t width = 1920 / kPictureShrink;
    const uint32_t height = 1080 / kPictureShrink;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    for (int v = 0; v + 3 < background->VtxBuffer.Size; v += 4)
    {
        const ImU32 colour = background->VtxBuffer[v].col;
        const uint8_t channel[] = {
            static_cast<uint8_t>(colour >> IM_COL32_R_SHIFT), static_cast<uint8_t>(colour >> IM_COL32_G_SHIFT),
            static_cast<uint8_t>(colour >> IM_COL32_B_SHIFT), static_cast<uint8_t>(colour >> IM_COL32_A_SHIFT)};
        printf("highlight %u %u %u %u\n", channel[0], channel[1], channel[2], channel[3]);
        ImVec2 low = background->VtxBuffer[v].pos;
        ImVec2 high = low;
        for (int k = 1; k < 4; ++k)
        {
            low = ImVec2(std::min(low.x, background->VtxBuffer[v + k].pos.x),
                         std::min(low.y, background->VtxBuffer[v + k].pos.y));
            high = ImVec2(std::max(high.x, background->VtxBuffer[v + k].pos.x),
                          std::max(high.y, background->VtxBuffer[v + k].pos.y));
        }
        for (int y = std::max(0, static_cast<int>(low.y) / static_cast<int>(kPictureShrink));
             y < std::min(static_cast<int>(height), static_cast<int>(high.y) / static_cast<int>(kPictureShrink)); ++y)
        {
            for (int x = std::max(0, static_cast<int>(low.x) / static_cast<int>(kPictureShrink));
                 x < std::min(static_cast<int>(width), static_cast<int>(high.x) / static_cast<int>(kPictureShrink));
                 ++x)
            {
                uint8_t* pixel = &pixels[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 4];
                for (int c = 0; c < 3; ++c)
                    pixel[c] = static_cast<uint8_t>((channel[c] * channel[3] + pixel[c] * (255 - channel[3])) / 255);
            }
        }
    }
    return stbi_write_png(picture.c_str(), static_cast<int>(width), static_cast<int>(height), 4, pixels.data(),
                          static_cast<int>(width * 4)) != 0;
}

bool DrawExplorer(test::TextThings& world, const TextThingsOptions& options)
{
    if (options.mPin)
    {
        for (int32_t id = 1; id <= 3; ++id)
            for (GUIComponentTextBox* box : world.Boxes(id))
                TextSystem::GetPinnedBoxes().insert(box);
    }
    test::ImGuiCapture imgui;
    TextSystem::sFontExplorerOpen = false;
    PrintTextSystemWindows(imgui);
    const bool written = PrintHighlights(options.mExplorer);
    TextSystem::sFontExplorerOpen = true;
    PrintTextSystemWindows(imgui);
    TextSystem::GetPinnedBoxes().clear();
    if (!written)
        fprintf(stderr, "cannot write %s\n", options.mExplorer.c_str());
    return written;
}

int RunTextThings(const TextThingsOptions& options)
{
    std::ifstream file(options.mScript);
    if (!file)
    {
        fprintf(stderr, "cannot read %s\n", options.mScript.c_str());
        return 1;
    }
    std::stringstream script;
    script << file.rdbuf();

    std::string content = options.mContent;
    if (content.empty())
        content = (std::filesystem::path(ProgramPath::GetProgramFolder()) / ".." / ".." / ".." / "Content").string();
    const std::string savedText = FileSystem::GetResourceDirectory(kResourceText);
    FileSystem::SetResourceDirectory(kResourceText, (std::filesystem::path(content) / "Game" / "Text").string());
    GameDataManager::ReadTextData();

    int status = 0;
    {
        test::TextThings world;
        for (const auto& [id, fraction] : options.mFractions)
        {
            if (id >= 1 && id <= 3)
                world.Get(id).mTimeModifierFraction = fraction;
        }
        World& state = world.GetWorld();
        if (!world.Run(script.str()))
        {
            fprintf(stderr, "the script %s did not run\n", options.mScript.c_str());
            status = 1;
        }
        for (int32_t step = 1; status == 0 && step <= options.mSteps; ++step)
        {
            state.mSpeedModifier = options.mSpeed;
            state.mSpeedModifierTarget = options.mSpeed;
            state.mSpeedModifierDuration = 1.0f;
            std::map<int32_t, float> before;
            for (int32_t id = 1; id <= 3; ++id)
            {
                if (!world.Boxes(id).empty())
                    before[id] = world.Boxes(id).front()->mTimeSinceDrawn;
            }
            world.Step();
            std::map<int32_t, float> stepped;
            for (const auto& [id, seconds] : before)
            {
                if (!world.Boxes(id).empty())
                    stepped[id] = world.Boxes(id).front()->mTimeSinceDrawn - seconds;
            }
            PrintStep(world, step, stepped);
        }
        if (status == 0 && !options.mExplorer.empty() && !DrawExplorer(world, options))
            status = 1;
    }
    GameDataManager::Release();
    FileSystem::SetResourceDirectory(kResourceText, savedText);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    TextThingsOptions options;
    if (!ParseTextThingsOptions(argc, argv, options))
        return TextThingsUsage();
    SetAssertHandler(PrintAssertLine);
    vel::Log::SetConsoleLevels(vel::kLogError);
    return RunTextThings(options);
}
