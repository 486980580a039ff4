// The text system's developer windows: memory use of the text data, the pool's leak counters, a
// viewer of the loaded sprite fonts and an explorer of every text box, with links into the
// translation service and into the script that set a text. Drawn in the debug GUI pass; they only
// read the boxes, except the colour sliders, "Re-read Text", the pins and the log flag.
#include "Code/Things/Systems/TextSystem.h"

#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Linux/Code/Clipboard.h"
#include "Linux/Code/ShellOpen.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace vel
{
namespace
{

// The highlight colours of the explorer, cycled per highlighted box (0xAARRGGBB).
constexpr uint32_t kHighlightColours[] = {0xFFFFFF00u, 0xFFFF0000u, 0xFF00FFFFu, 0xFF9370DBu};
// Must equal the number of colours above, because it wraps the index used to read that array.
constexpr uint64_t kHighlightCount = 4;
// 64 of 255 is about a quarter opaque, so the text under a highlight stays readable.
constexpr uint8_t kHighlightFillAlpha = 64;
// The font texture memory the fonts may take, in megabytes.
constexpr uint64_t kFontBudgetMegabytes = 30;
// The share of a box's owner's height its text rises by (cos 30 degrees).
constexpr float kOwnerHeightShare = 0.8660254f;
// The label buffer is one byte larger for the terminator; snprintf cuts longer labels.
constexpr size_t kLabelLength = 127;
// Counted in bytes, as substr on a std::string does.
constexpr size_t kLineLabelLength = 63;
// The smallest size text can be read at, and the share of a font's size its glyphs fill.
constexpr float kMinimumReadablePixels = 13.0f;
constexpr float kGlyphShareOfSize = 0.6666667f;
constexpr float kExplorerFirstX = 440.0f;
constexpr float kExplorerFirstY = 60.0f;

// Replaces the alpha stored in the colour with the given one. For example, 0xFF9370DB with alpha
// 64 becomes red 147, green 112, blue 219 and alpha 64.
ImU32 ToImColour(uint32_t argb, uint8_t alpha)
{
    const uint32_t red = (argb >> 16) & 0xFFu;
    const uint32_t green = (argb >> 8) & 0xFFu;
    const uint32_t blue = argb & 0xFFu;
    return IM_COL32(red, green, blue, alpha);
}

// Scales each channel from 0-255 to 0-1, so 0x93 (147) becomes about 0.576. Alpha is fixed at 1
// because this form colours label text, which should stay opaque.
ImVec4 ToImVec4(uint32_t argb)
{
    return ImVec4(static_cast<float>((argb >> 16) & 0xFFu) / 255.0f, static_cast<float>((argb >> 8) & 0xFFu) / 255.0f,
                  static_cast<float>(argb & 0xFFu) / 255.0f, 1.0f);
}

const char* FontName(GUIComponentTextBox* box)
{
    SpriteFont* font = Fonts::IsInitialized() ? Fonts::GetSpriteFont(box->mFontHandle) : nullptr;
    return font != nullptr && !font->mName.empty() ? font->mName.c_str() : "???";
}

// The box's rectangle on the screen as the explorer highlights it.
Rectangle ExplorerRect(GUIComponentTextBox* box, Thing* thing)
{
    Rectangle rect = box->GetBounds();
    if (box->mIsInWorldSpace && thing != nullptr)
    {
        // The lift is applied in world units, before the camera converts the rectangle. A height
        // of 100 gives 86.6, cut to 86, so a rectangle at y 300 moves to 214. Boxes outside world
        // space, or without a thing, keep their bounds as they are.
        rect.y -= static_cast<int32_t>(thing->GetZLocation() * kOwnerHeightShare);
        rect = Camera::Instance().WorldToScreenRect(rect);
    }
    return rect;
}

void CopyButton(const char* id, const std::string& text)
{
    // Every one of these buttons is labelled "Copy", so the pushed id is what tells them apart
    // within a node. The closing SameLine puts the caller's next text beside the button.
    ImGui::PushID(id);
    if (ImGui::SmallButton("Copy"))
        CopyTextToClipboard(text.c_str());
    ImGui::PopID();
    ImGui::SameLine();
}

bool TranslationSearchConfigured()
{
    // Both settings are needed to build an address. The buttons and menu items use this test to
    // grey themselves out, and OpenTranslationSearch repeats it before it acts.
    return !ConfigOptions::TranslationSearchAddress.empty() && !ConfigOptions::TranslationProjectToken.empty();
}

// The boxes of a menu screen's components, by kind.
void CollectScreenBoxes(MenuScreen& screen, std::vector<GUIComponentTextBox*>& boxes)
{
    for (GUIComponent* component : screen.GetComponents())
    {
        // The type tag is checked first, which is what makes the static_cast valid. Only
        // components listed directly by the screen are looked at.
        if (component != nullptr && component->GetComponentType() == TYPE_GUI_TEXT_BOX)
            boxes.push_back(static_cast<GUIComponentTextBox*>(component));
    }
}

}  // namespace

std::set<GUIComponentTextBox*>& TextSystem::GetPinnedBoxes()
{
    // The set answers only whether an address is pinned. The explorer reaches boxes through
    // things, screens and containers, not by walking this set, so an address left in it is not
    // dereferenced.
    static std::set<GUIComponentTextBox*> sPinned;
    return sPinned;
}

std::string TextSystem::BuildTranslationSearchUrl(const std::string& base, const std::string& token,
                                                  const std::string& language, bool isDefaultLanguage,
                                                  const std::string& text)
{
    std::string code = "de";
    if (!isDefaultLanguage)
    {
        code = language;
        // Only the first dash goes: "zh-CN" becomes "zhcn" after lower-casing, while a code with
        // two dashes would keep its second.
        if (const size_t dash = code.find('-'); dash != std::string::npos)
            code.erase(dash, 1);
        std::transform(code.begin(), code.end(), code.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    std::string url = base + "/translate/" + token + "/all/en-" + code + "?filter=basic&value=0#q=";
    static const char kHex[] = "0123456789ABCDEF";
    // Works byte by byte, so a multi-byte UTF-8 character becomes several escapes: a space gives
    // %20 and "é" (C3 A9) gives %C3%A9. The bytes are read as unsigned because isalnum does not
    // accept negative values and the shift by 4 must yield an index from 0 to 15.
    for (const unsigned char c : text)
    {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
        {
            url += static_cast<char>(c);
            continue;
        }
        url += '%';
        url += kHex[c >> 4];
        url += kHex[c & 0xF];
    }
    return url;
}

void TextSystem::OpenTranslationSearch(const std::string& text)
{
    if (!TranslationSearchConfigured())
        return;
    const bool isDefault = Language::sCurrent.mCode == Language::sDefaultLanguage;
    OpenUrl(BuildTranslationSearchUrl(ConfigOptions::TranslationSearchAddress, ConfigOptions::TranslationProjectToken,
                                      Language::sCurrent.mCode.c_str(), isDefault, text));
}

bool TextSystem::ParseTextSource(const std::string& source, std::string& file, int32_t& line)
{
    // Parsing starts at the first bracket, so text in front of it is ignored.
    const size_t open = source.find('[');
    if (open == std::string::npos)
        return false;
    char name[128] = {};
    char word[16] = {};
    char digits[16] = {};
    // Each width is one less than its buffer, leaving room for the terminator. "[Room.lua, Ln 12]"
    // gives "Room.lua", "Ln" and "12". The middle word can be anything without spaces, and the
    // closing bracket is not checked because all three fields are already read by then.
    if (std::sscanf(source.c_str() + open, "[%127[^,], %15s %15[0-9]", name, word, digits) != 3)
        return false;
    // From here on a false result can leave the rejected name in `file`, while `line` is written
    // only on success. Callers should use both only after true.
    file = name;
    // The caller joins the name to the script folder, so separators and ".." are refused to keep
    // the result a direct entry of that folder.
    if (file.empty() || file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
        file.find("..") != std::string::npos)
        return false;
    if (file.find(".lua") == std::string::npos)
        file += ".lua";
    // "Room" has become "Room.lua" by now, but "Room.lua.bak" already contained ".lua", got
    // nothing added and is refused here. The size test comes first because the subtraction would
    // wrap around for a shorter name.
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".lua") != 0)
        return false;
    line = std::atoi(digits);
    return true;
}

void TextSystem::DrawFormatterNode(GUIComponentTextBox* box)
{
    if (box == nullptr)
        return;
    // The node id "formatter" is the same for every box, so the address is pushed to keep the open
    // state of each apart. A line's format may be the same box as its owner; it then sits under a
    // different parent id.
    ImGui::PushID(box);
    if (ImGui::TreeNode("formatter", "Formatter: %s", box->mData.Name.c_str()))
    {
        ImGui::Text("Font: %s", FontName(box));
        if (ImGui::TreeNode("Data"))
        {
            ImGui::Text("-- ComponentData Properties --");
            ImGui::Text("Graft: %d", box->mData.Graft ? 1 : 0);
            ImGui::Text("Font: %s", box->mData.Font.c_str());
            ImGui::Text("Font Size: %d", box->mData.FontSize);
            ImGui::Text("-- TextBox Properties --");
            ImGui::Text("Grafted: %d", box->mGraftFormatStack.empty() ? 0 : 1);
            ImGui::Text("TextScale: %.02f", static_cast<double>(box->GetTextScale()));
            ImGui::Text("Text Color:");
            // The sliders edit ints, so the channels are copied out first and written back as
            // bytes. The range of 0 to 255 matches what a byte can hold.
            int channels[] = {box->mTextColor.Red(), box->mTextColor.Green(), box->mTextColor.Blue(),
                              box->mTextColor.Alpha()};
            const char* names[] = {"Red", "Green", "Blue", "Alpha"};
            bool changed = false;
            // The slider call stands on the left of the || on purpose. With `changed` first, the
            // sliders after an edited one would be skipped for that frame by short-circuit
            // evaluation.
            for (int i = 0; i < 4; ++i)
                changed = ImGui::SliderInt(names[i], &channels[i], 0, 255) || changed;
            if (changed)
                box->mTextColor = Color(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                                        static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3]));
            ImGui::TreePop();
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

// Draws the highlight, the tree node and the context menu of one box. At most one of `thing` and
// `screen` is given by the callers here; both are null for a format container. `colourIndex` must
// be below kHighlightCount on entry, as it indexes the colour array directly.
void TextSystem::DrawTextBoxNode(uint64_t& colourIndex, std::set<GUIComponentTextBox*>& pinned,
                                 GUIComponentTextBox* box, std::string& scratch, Thing* thing, MenuScreen* screen,
                                 bool isContainer)
{
    if (box == nullptr)
        return;
    if (!box->IsVisible())
    {
        // A box that is hidden loses its pin, so it is not highlighted again when it reappears
        // unless it is pinned anew. The early return comes before PushID, so no PopID is owed.
        pinned.erase(box);
        return;
    }
    ImGui::PushID(box);
    const Rectangle rect = ExplorerRect(box, thing);
    const bool isPinned = pinned.count(box) != 0;
    const bool hovered = CursorManager::IsMouseCursorOverRect(rect, box->mData.MaxCursorRadius);
    if (hovered || isPinned || isContainer)
    {
        const uint32_t colour = kHighlightColours[colourIndex];
        // Advances only for boxes that are listed, so neighbours in the list differ in colour.
        // Index 3 is followed by (3 + 1) % 4 = 0.
        colourIndex = (colourIndex + 1) % kHighlightCount;
        // The background list is drawn behind all debug windows, so a highlight does not cover the
        // explorer itself.
        ImGui::GetBackgroundDrawList()->AddRectFilled(
            ImVec2(static_cast<float>(rect.x), static_cast<float>(rect.y)),
            ImVec2(static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y + rect.height)),
            ToImColour(colour, kHighlightFillAlpha));
        // The popup's id is hashed with the box's pushed address, so each box has its own menu
        // although the name is shared.
        if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Right))
            ImGui::OpenPopup("context-menu");

        char label[kLabelLength + 1];
        // The most specific owner wins: a thing's id first, then the screen with the box's name,
        // then the screen alone, then the container's name. A bare address remains when none is
        // known.
        if (thing != nullptr)
            std::snprintf(label, sizeof(label), "TextBox: %p (Id: %d)", static_cast<void*>(box), thing->mId);
        else if (screen != nullptr && !box->mData.Name.empty())
            std::snprintf(label, sizeof(label), "TextBox: %p (%s->%s)", static_cast<void*>(box), screen->GetName(),
                          box->mData.Name.c_str());
        else if (screen != nullptr)
            std::snprintf(label, sizeof(label), "TextBox: %p (%s)", static_cast<void*>(box), screen->GetName());
        else if (isContainer)
            std::snprintf(label, sizeof(label), "TextBox: %p (%s)", static_cast<void*>(box), box->mData.Name.c_str());
        else
            std::snprintf(label, sizeof(label), "TextBox: %p", static_cast<void*>(box));
        ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(colour));
        // The fixed id "box" keeps the node open even if the label's text changes between frames.
        // The colour is popped right after, so it tints the label and not the contents.
        const bool open = ImGui::TreeNode("box", "%s", label);
        ImGui::PopStyleColor();
        if (open)
        {
            const std::vector<TextSegment>& lines = box->GetLines();
            ImGui::Text("Name: %12s lines: %4zu", box->mData.Name.c_str(), lines.size());
            ImGui::Text("%s: %s", "Base Font", FontName(box));
            if (ImGui::Button("Re-read Text"))
                box->RelayoutAndGetLines();
            if (thing != nullptr)
            {
                scratch = std::to_string(thing->mId);
                CopyButton("thing", scratch);
                ImGui::Text("Thing Id: %d", thing->mId);
            }
            else if (screen != nullptr)
            {
                ImGui::Text("Screen: %s", screen->GetName());
            }
            const std::string& source = GetTextSource(box);
            if (source.find('[') != std::string::npos)
            {
                std::string file;
                int32_t line = 0;
                const std::filesystem::path folder = FileSystem::ResolvePath(kResourceScripts, "");
                // The button is enabled only if the source parses and the script is on disk. The
                // lookup is repeated each frame while the node is open, so a file that appears or
                // disappears is noticed.
                const bool opens = ParseTextSource(source, file, line) && std::filesystem::exists(folder / file);
                ImGui::BeginDisabled(!opens);
                // The button shows the source from its bracket on, dropping any text in front,
                // just as ParseTextSource does.
                if (ImGui::Button(source.c_str() + source.find('[')) && opens)
                    ScriptManager::OpenScriptInEditor((folder / file).string().c_str(), std::to_string(line));
                ImGui::EndDisabled();
            }
            if (!box->mTextId.empty())
            {
                CopyButton("last", box->mTextId);
                ImGui::Text("LastHelpTextId: %s", box->mTextId.c_str());
            }
            if (!box->mData.HelpTextId.empty())
            {
                CopyButton("help", box->mData.HelpTextId.c_str());
                ImGui::Text("HelpTextId: %s", box->mData.HelpTextId.c_str());
            }
            DrawFormatterNode(box);
            if (ImGui::TreeNode("Lines"))
            {
                for (size_t i = 0; i < lines.size(); ++i)
                {
                    const TextSegment& segment = lines[i];
                    const std::string shown = segment.mText.substr(0, kLineLabelLength);
                    // The id comes from the line's index, so two lines with equal text stay
                    // separate nodes, and adding 1 keeps the first id from being null. The text is
                    // passed as an argument to %s, so a percent sign in it is printed as it is. A
                    // closed node needs no TreePop, hence the plain continue.
                    if (!ImGui::TreeNode(reinterpret_cast<void*>(i + 1), "%d: %s", static_cast<int>(i), shown.c_str()))
                        continue;
                    if (ImGui::Button("Copy Text"))
                        CopyTextToClipboard(segment.mText.c_str());
                    ImGui::BeginDisabled(!TranslationSearchConfigured());
                    if (ImGui::Button("Search CrowdIn for Line Text"))
                        OpenTranslationSearch(segment.mText);
                    ImGui::EndDisabled();
                    ImGui::Text("Line Text: \"%s\"", segment.mText.c_str());
                    ImGui::Text("NewLine: %s", segment.mNewLine ? "true" : "false");
                    ImGui::Text("FormatBreak: %s", segment.mAfterFormatChange ? "true" : "false");
                    ImGui::Text("ColumnOffset: %f", static_cast<double>(segment.mAdvance));
                    ImGui::Text("ActualWidth: %f", static_cast<double>(segment.mLineWidth));
                    if (segment.mIconWidth != 0.0f)
                        ImGui::Text("ImageWidth: %f", static_cast<double>(segment.mIconWidth));
                    // A line can carry a format of its own; DrawFormatterNode draws nothing when
                    // this is null.
                    DrawFormatterNode(segment.mFormat);
                    ImGui::TreePop();
                }
                ImGui::TreePop();
            }
            ImGui::TreePop();
        }
    }
    // Stands outside the highlight block so that an opened menu is still drawn after the cursor
    // has left the box. Inside it, moving toward a menu item could end the hover and close the
    // menu.
    if (ImGui::BeginPopup("context-menu", ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize |
                                              ImGuiWindowFlags_NoSavedSettings))
    {
        // The pin takes effect at the next draw, since `isPinned` was read earlier in this one.
        // Inserting a pinned box again changes nothing.
        if (ImGui::MenuItem("Pin"))
            pinned.insert(box);
        if (ImGui::MenuItem("Find in CrowdIn (by id)", nullptr, false,
                            !box->mTextId.empty() && TranslationSearchConfigured()))
            OpenTranslationSearch(box->mTextId);
        if (ImGui::MenuItem("Find in CrowdIn (by text)", nullptr, false,
                            !box->GetText().empty() && TranslationSearchConfigured()))
            OpenTranslationSearch(box->GetText());
        ImGui::Separator();
        ImGui::Text("String length: %d (bytes)", static_cast<int>(box->GetText().size()));
        ImGui::Text("Visible Chars: %d", box->mActualCharCount);
        // Line breaks separate lines, so two breaks make three lines, and a text without any still
        // counts as one.
        ImGui::Text("Line Count: %d", box->CountNewLines() + 1);
        ImGui::Text("Width:  %g px", static_cast<double>(box->mContentWidth));
        ImGui::Text("Height: %g px", static_cast<double>(box->mContentHeight));
        ImGui::EndPopup();
    }
    ImGui::PopID();
}

void TextSystem::DrawFontExplorer()
{
    ImGui::Checkbox("Font Explorer", &sFontExplorerOpen);
    ImGui::SetNextWindowSize(ImVec2(640.0f, 480.0f), ImGuiCond_FirstUseEver);
    if (!sFontExplorerOpen)
        return;
    // Passing the flag gives the window a close button that clears it, which also unticks the
    // check box at the next draw. ImGui wants End after every Begin, even one that returned false,
    // so End stands outside the block.
    if (ImGui::Begin("Font Viewer", &sFontExplorerOpen))
    {
        const ImGuiTabBarFlags flags =
            ImGuiTabBarFlags_Reorderable | ImGuiTabBarFlags_AutoSelectNewTabs | ImGuiTabBarFlags_TabListPopupButton |
            ImGuiTabBarFlags_NoCloseWithMiddleMouseButton | ImGuiTabBarFlags_NoTabListScrollingButtons |
            ImGuiTabBarFlags_NoTooltip | ImGuiTabBarFlags_FittingPolicyScroll;
        if (ImGui::BeginTabBar("###font_viewer", flags))
        {
            for (const FontData& font : GAME.mFonts)
            {
                // True only for the tab being shown, so the details of the other fonts are not
                // built. EndTabItem is owed only in that case.
                if (!ImGui::BeginTabItem(font.mName.c_str()))
                    continue;
                if (ImGui::BeginChild("###font_texture_region", ImVec2(0.0f, 0.0f), false,
                                      ImGuiWindowFlags_HorizontalScrollbar))
                {
                    const SpriteFont* sprite = font.mSpriteFont;
                    ImGui::Text("Asset Name: %s", font.mFontFile.c_str());
                    ImGui::Text("FontSize: %.1f", static_cast<double>(font.mFontSize));
                    // A font entry without a loaded sprite font still shows its file and size.
                    if (sprite != nullptr)
                    {
                        const float maxHeight = sprite->mMaxPixelHeight;
                        // Gives the scale at which the tallest glyph is still readable. A maximum
                        // height of 26 gives 13 / 26 / 0.667 = 0.75, so a font of size 20 needs at
                        // least 15. A height of 0 yields a factor of 0 instead of a division by
                        // zero.
                        const float factor =
                            maxHeight > 0.0f ? kMinimumReadablePixels / maxHeight / kGlyphShareOfSize : 0.0f;
                        ImGui::Text("SpriteFont->mFontSize: %d", sprite->mFontSize);
                        ImGui::Text("Max Pixel Height: %.3f", static_cast<double>(maxHeight));
                        ImGui::Text("Minimum FontSize scale factor: %.3f", static_cast<double>(factor));
                        ImGui::Text("Minimum FontSize: %.1f",
                                    static_cast<double>(std::ceil(factor * static_cast<float>(sprite->mFontSize))));
                        ImGui::Text("Line Spacing: %d", sprite->mLineSpacing);
                        // The debug GUI's pass binds only its own atlas: the texture's place is kept
                        // and its glyph rectangles are drawn over it.
                        const ForgeTexture* texture = sprite->GetTexture();
                        const ImVec2 size = texture != nullptr ? ImVec2(static_cast<float>(texture->mWidth),
                                                                        static_cast<float>(texture->mHeight))
                                                               : ImVec2(0.0f, 0.0f);
                        sprite->DrawGlyphBoxes();
                        // Takes up the texture's area in the layout, so the child window can
                        // scroll across all of it. Without a texture the size is 0 by 0.
                        ImGui::Dummy(size);
                    }
                }
                ImGui::EndChild();
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    ImGui::End();
}

// Drawn into whatever window the caller has begun, then opens windows of its own for the fonts and
// the explorer. `scratch` is a reusable buffer whose contents may be overwritten on the way.
void TextSystem::DrawDebugWindow(std::string& scratch)
{
    std::set<GUIComponentTextBox*>& pinned = GetPinnedBoxes();
    if (ImGui::CollapsingHeader("Memory Info"))
    {
        const uint64_t used = TextData::GetStringsBufferUsed();
        const uint64_t capacity = TextData::GetStringsBufferSize();
        ImGui::Text("Strings buffer usage: %llu kb / %llu kb", static_cast<unsigned long long>(used / 1024),
                    static_cast<unsigned long long>(capacity / 1024));
        ImGui::SameLine();
        // An empty buffer shows an empty bar instead of dividing by zero. The tiny negative width
        // makes the bar reach the right edge.
        ImGui::ProgressBar(capacity > 0 ? static_cast<float>(used) / static_cast<float>(capacity) : 0.0f,
                           ImVec2(-FLT_MIN, 0.0f), "");
        const uint64_t records = GameDataManager::sTextDataMap.size();
        // Dividing by 16 reckons 64 bytes per record: 32768 records are shown as 2048 kb.
        ImGui::Text("TextData overhead: %llu structs (est. %llu kb)", static_cast<unsigned long long>(records),
                    static_cast<unsigned long long>(records / 16));
        const GameAssetManager* assets = App::Exists() ? App::Instance()->GetAssetManager() : nullptr;
        const uint64_t fontMemory = assets != nullptr ? assets->GetFontTextureMemory() : 0;
        // The shift turns bytes into whole megabytes, rounded down. Without an app or asset
        // manager the figure is 0.
        ImGui::Text("Font texture memory: %llu mb / %llu mb", static_cast<unsigned long long>(fontMemory >> 20),
                    static_cast<unsigned long long>(kFontBudgetMegabytes));
    }
    if (ImGui::CollapsingHeader("Textbox Leaks"))
    {
        ImGui::Text("Textbox tracking: ");
        ImGui::Text("Created %ld", static_cast<long>(sCreatedCount));
        ImGui::Text("Deleted %ld", static_cast<long>(sDeletedCount));
        ImGui::Text("Active  %ld / %d", static_cast<long>(sActiveCount), static_cast<int>(kMaxTextBoxes));
        ImGui::Text("FormatContainers  %ld / %d", static_cast<long>(GetFormatContainerCount()), kMaxFormatContainers);
        // The flag lives from a press of the button until the next draw with this header open, so
        // the text steps in between write the boxes to the log. Clearing it before the button is
        // tested lets a new press set it again.
        sLogActiveTextBoxes = false;
        if (ImGui::Button("Log Active Textboxes"))
        {
            sLogActiveTextBoxes = true;
            VEL_LOG(kLogInfo, "========== Dumping active textboxes to log ==========");
        }
    }
    DrawFontExplorer();

    // Beside the debug window on first use, so neither hides the other.
    ImGui::SetNextWindowPos(ImVec2(kExplorerFirstX, kExplorerFirstY), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    if (ImGui::Begin("Textbox Explorer"))
    {
        ImGui::Text("=== Textbox Explorer === (right-click textbox to pin it)");
        if (ImGui::Button("Clear Pinned"))
            pinned.clear();
        // Taken after "Clear Pinned", so a cleared set starts at the first colour. With 5 pins the
        // list starts at index 1, and the remainder also keeps the index within the colour array.
        uint64_t colourIndex = pinned.size() % kHighlightCount;
        World* world = World::Instance();
        if (world != nullptr && world->mFrameCount > 0)
        {
            for (const auto& entry : world->mThings)
            {
                Thing* thing = entry.second;
                if (thing == nullptr || thing->mText == nullptr)
                    continue;
                for (GUIComponentTextBox* box : thing->mText->GetTextBoxes())
                    DrawTextBoxNode(colourIndex, pinned, box, scratch, thing, nullptr, false);
            }
        }
        PlayerCursor* cursor = CursorManager::GetMouseCursor();
        Thing* hovered = cursor != nullptr ? cursor->GetHoveredThing() : nullptr;
        // Stands apart from the world loop, so the boxes of a hovered thing are also reached when
        // the world's frame count is still 0.
        if (hovered != nullptr && hovered->mText != nullptr)
        {
            for (GUIComponentTextBox* box : hovered->mText->GetTextBoxes())
                DrawTextBoxNode(colourIndex, pinned, box, scratch, hovered, nullptr, false);
        }
        ScreenManager* screens = App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
        for (size_t i = 0; screens != nullptr && i < screens->GetScreenCount(); ++i)
        {
            // Screens of other types are skipped, as only a MenuScreen gives the component list
            // searched here.
            MenuScreen* menu = dynamic_cast<MenuScreen*>(screens->GetScreenAt(i));
            if (menu == nullptr)
                continue;
            std::vector<GUIComponentTextBox*> boxes;
            CollectScreenBoxes(*menu, boxes);
            // No thing is passed, so these bounds are taken as screen positions and are not sent
            // through the camera.
            for (GUIComponentTextBox* box : boxes)
                DrawTextBoxNode(colourIndex, pinned, box, scratch, nullptr, menu, false);
        }
        if (ImGui::CollapsingHeader("FormatContainers"))
        {
            // The last argument lists each visible container without a hover or a pin, so opening
            // this header highlights them all.
            for (GUIComponentTextBox* container : GetFormatContainers())
                DrawTextBoxNode(colourIndex, pinned, container, scratch, nullptr, nullptr, true);
        }
    }
    ImGui::End();
}

}  // namespace vel
