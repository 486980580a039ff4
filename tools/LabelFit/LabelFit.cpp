// Lays out the labels of every button of a content folder's screen files in one language and
// tells whether each stays inside its button:
//
//   LabelFit CONTENT --language CODE [--text SCREEN.COMPONENT=TEXTID]...
//
// CONTENT is a content folder (its "Game/GUI", "Game/Fonts.sjson", "Fonts/bin", "Game/Text", and the
// menu banks of "Audio/Desktop" and the base packages of "Packages/1080p" when it has them, so that
// sound cues are checked and a button takes its frame picture's size). The tool starts the renderer headless (SDL's offscreen driver), the asset manager, the
// text data and the fonts of the language. A button is a record with a back graphic (the frame a
// label sits on) once "GUI/MenuScreen.sjson" and the screen file are read, as a screen reads them;
// its texts are the record's DisplayNameId and AlternateDisplayNameId and every TEXTID that a
// --text gives the component of that screen (a text a screen's code puts on it). For each screen
// file in name order and each of its buttons' texts in that order the tool makes the button from
// its record, shows the text on it and prints
//   label <screen> <component> <text id> «<text>» box <x> <y> <w> <h> text <x> <y> <w> <h> <fits|spills>
// (the button's own area, its bounds without the label's text, and its laid-out text's rectangle
// in design units: the lines' width, and
// their height where they are more than the label's own). A --text naming no button
// prints "unknown <screen>.<component>". Reports print as "ASSERT <message>". Status 0; 1 when the
// renderer does not start, a --text names no button or a label spills; 2 for a wrong command line.
#include "../Common/ScreenToolContent.h"
#include "Code/GUI/ComponentData.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenComponentHost.h"
#include "Code/GUI/ScreenData.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

constexpr uint32_t kWindowWidth = 1920;
constexpr uint32_t kWindowHeight = 1080;
// A button's fades and its label's are long over after this.
constexpr float kSettleSeconds = 10.0f;
constexpr const char* kSharedScreenFile = "MenuScreen";

int Usage()
{
    std::fprintf(stderr, "usage: LabelFit CONTENT --language CODE [--text SCREEN.COMPONENT=TEXTID]...\n");
    return 2;
}

// The texts a screen's code puts on its buttons, by screen and component.
using ExtraTexts = std::map<std::pair<std::string, std::string>, std::vector<std::string>>;

bool ParseExtraText(const char* argument, ExtraTexts& extra)
{
    const std::string text = argument;
    const size_t dot = text.find('.');
    const size_t equals = text.find('=');
    if (dot == std::string::npos || equals == std::string::npos || dot == 0 || equals < dot + 2 ||
        equals + 1 == text.size())
        return false;
    extra[{text.substr(0, dot), text.substr(dot + 1, equals - dot - 1)}].push_back(text.substr(equals + 1));
    return true;
}

// The screen files of the content's GUI folder by name, the shared defaults left out.
std::vector<std::string> ScreenNames()
{
    std::vector<std::string> names;
    const std::filesystem::path folder = FileSystem::ResolvePath(kResourceGame, "GUI");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".sjson" &&
            entry.path().stem().string() != kSharedScreenFile)
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void LoadScreen(ScreenComponentHost& host, const std::string& screen)
{
    host.mScreenData.Load(&host, std::string("GUI/") + kSharedScreenFile + ".sjson");
    host.mScreenData.Load(&host, "GUI/" + screen + ".sjson");
}

struct Button
{
    std::string mName;
    std::vector<std::string> mTexts;
    GUIComponentButton* mComponent = nullptr;
};

// The screen's buttons in record order, with their texts: a first reading of the files finds
// which records are buttons.
std::vector<Button> FindButtons(const std::string& screen, const ExtraTexts& extra)
{
    ScreenComponentHost records;
    LoadScreen(records, screen);
    std::vector<Button> buttons;
    std::set<std::string> seen;
    for (const ComponentData& record : records.mScreenData.Components)
    {
        if (record.BackGraphic.empty() || !seen.insert(record.Name).second)
            continue;
        Button button{record.Name, {}, nullptr};
        for (const HashGuid& id : {record.DisplayNameId, record.AlternateDisplayNameId})
        {
            if (!id.empty())
                button.mTexts.push_back(id.c_str());
        }
        const auto more = extra.find({screen, record.Name});
        if (more != extra.end())
            button.mTexts.insert(button.mTexts.end(), more->second.begin(), more->second.end());
        if (!button.mTexts.empty())
            buttons.push_back(std::move(button));
    }
    return buttons;
}

// The label's laid-out text: its lines' width, and their height where they outgrow the label's own
// height (a text broken into more lines than the button holds).
Rectangle LaidOutText(GUIComponentTextBox& label)
{
    Rectangle text = label.GetTextRect();
    const auto height = static_cast<int32_t>(std::ceil(label.mContentHeight));
    if (height <= text.height)
        return text;
    if (label.mData.VerticalJustification != VerticalJustification::TOP)
        text.y += text.height / 2 - height / 2;
    text.height = height;
    return text;
}

// The button's own area, without the label's text that its bounds take in for the pointer.
Rectangle OwnArea(GUIComponentButton& button)
{
    const bool addTextArea = button.mData.AddTextArea;
    button.mData.AddTextArea = false;
    const Rectangle area = button.GetBounds();
    button.mData.AddTextArea = addTextArea;
    return area;
}

bool Inside(const Rectangle& inner, const Rectangle& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Prints every label of the screen's buttons; false when one spills.
bool CheckScreen(const std::string& screen, std::vector<Button>& buttons)
{
    ScreenComponentHost host;
    for (Button& button : buttons)
    {
        button.mComponent = new GUIComponentButton(nullptr);
        button.mComponent->mDataName = button.mName;
        host.Register("m" + button.mName, button.mComponent);
    }
    LoadScreen(host, screen);
    bool fits = true;
    for (const Button& button : buttons)
    {
        GUIComponentButton& component = *button.mComponent;
        component.ShowAndEnable();
        for (const std::string& id : button.mTexts)
        {
            component.SetLocalizedText(id.c_str());
            component.Update(kSettleSeconds);
            GUIComponentTextBox& label = *component.GetTextBox();
            label.GetLines();
            const Rectangle box = OwnArea(component);
            const Rectangle text = LaidOutText(label);
            const bool inside = Inside(text, box);
            fits = fits && inside;
            std::printf("label %s %s %s «%s» box %d %d %d %d text %d %d %d %d %s\n", screen.c_str(),
                        button.mName.c_str(), id.c_str(), label.GetText().c_str(), box.x, box.y, box.width,
                        box.height, text.x, text.y, text.width, text.height, inside ? "fits" : "spills");
        }
    }
    return fits;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return Usage();
    const std::string content = argv[1];
    std::string language;
    ExtraTexts extra;
    for (int i = 2; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc)
            language = argv[++i];
        else if (std::strcmp(argv[i], "--text") == 0 && i + 1 < argc && ParseExtraText(argv[i + 1], extra))
            ++i;
        else
            return Usage();
    }
    if (language.empty())
        return Usage();

    ScreenToolContent screens(content);
    if (!screens.OpenRenderer("LabelFit", kWindowWidth, kWindowHeight, 512))
        return 1;
    screens.StartAudio();
    screens.LoadScreens(language);

    int result = 0;
    std::set<std::pair<std::string, std::string>> named;
    for (const std::string& screen : ScreenNames())
    {
        std::vector<Button> buttons = FindButtons(screen, extra);
        for (const Button& button : buttons)
            named.insert({screen, button.mName});
        if (!CheckScreen(screen, buttons))
            result = 1;
    }
    for (const auto& [key, texts] : extra)
    {
        if (named.count(key) == 0)
        {
            std::printf("unknown %s.%s\n", key.first.c_str(), key.second.c_str());
            result = 1;
        }
    }
    std::fflush(stdout);
    return result;
}
