// The registry's text lookups and the spell check of texts against the dictionary.
#include "Code/DataStructures/GameDataManager.h"

#include "Code/DataStructures/TextData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"

#include <cctype>
#include <cstring>
#include <string>

namespace vel
{
namespace
{
constexpr const char* kTestingText = "ZZZZZZ";
constexpr const char* kNoDescription =
    "Asset has no description.  Lorem ipsum dolor sit amet, consectetur adipisicing elit, sed do eiusmod tempor "
    "incididunt ut labore et dolore magna aliqua.";
constexpr const char* kNoShortDescription = "Asset has no ShortDescription.  Lorem ipsum dolor sit amet";
// The characters that split a text into words for the spell check.
constexpr const char* kWordDelimiters = "[ ,=]:;'().!?&-/%<>";
// The lead byte of UTF-8 punctuation (typographic quotes, dashes, ellipses).
constexpr char kPunctuationLeadByte = static_cast<char>(0xE2);

bool IsEmptyTextEntry(const char* text)
{
    return text == nullptr || text[0] == '\0';
}

// The text the two debugging options put in place of every display text; false when both are off.
bool DebugText(const char* id, const char*& text)
{
    if (ConfigOptions::ZTesting)
        text = kTestingText;
    else if (ConfigOptions::TextDebugShowIds)
        text = id;
    else
        return false;
    return true;
}

bool IsLookedUp(const std::string& word)
{
    char first = word[0];
    if (first == '\\' || first == '@' || first == '-' || first == '+' || (first >= '0' && first <= '9'))
        return false;
    return word.find(kPunctuationLeadByte) == std::string::npos;
}

void CheckWord(std::string word, const char* id)
{
    for (char& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (GameDataManager::sSpellCheckDictionary.count(word) == 0)
        VEL_ASSERT_FAIL_MSG("Word not in dictionary: %s (Id: %s)", word.c_str(), id != nullptr ? id : "");
}
}  // namespace

bool GameDataManager::HasTextData(const char* id)
{
    return GetTextData(id) != nullptr;
}

bool GameDataManager::HasDescription(const char* id)
{
    TextData* text = GetTextData(id);
    return text != nullptr && !IsEmptyTextEntry(text->Description);
}

const char* GameDataManager::GetDisplayName(const char* id)
{
    const char* debugText = nullptr;
    if (DebugText(id, debugText))
        return debugText;
    TextData* text = GetTextData(id);
    return text != nullptr ? text->DisplayName : id;
}

const char* GameDataManager::GetDescription(const char* id)
{
    const char* debugText = nullptr;
    if (DebugText(id, debugText))
        return debugText;
    const char* assetName = id;
    VEL_CHECK(!IsEmptyTextEntry(assetName), "!IsStrEmpty( assetName )", nullptr, "Looking up empty assetName");
    TextData* text = GetTextData(assetName);
    return text != nullptr ? text->Description : kNoDescription;
}

const char* GameDataManager::GetShortDescription(const char* id)
{
    const char* debugText = nullptr;
    if (DebugText(id, debugText))
        return debugText;
    TextData* text = GetTextData(id);
    return text != nullptr ? text->Description : kNoShortDescription;
}

const char* GameDataManager::GetDescriptionOrDisplayName(const char* id)
{
    const char* debugText = nullptr;
    if (DebugText(id, debugText))
        return debugText;
    TextData* text = GetTextData(id);
    if (text == nullptr)
        return id;
    return !IsEmptyTextEntry(text->Description) ? text->Description : text->DisplayName;
}

TextData* GameDataManager::CopyInheritedTextData(TextData& destination, const char* parentId)
{
    auto found = parentId != nullptr ? sTextDataMap.find(parentId) : sTextDataMap.end();
    if (found == sTextDataMap.end())
    {
        VEL_ASSERT_FAIL_MSG("Inheriting from missing TextData: %s", parentId != nullptr ? parentId : "");
        return nullptr;
    }
    const TextData& parent = *found->second;
    destination.OverwriteLocalization = parent.OverwriteLocalization;
    destination.DisplayName = parent.DisplayName;
    destination.Description = parent.Description;
    destination.DisplayNameMaxLength = parent.DisplayNameMaxLength;
    destination.DescriptionMaxLength = parent.DescriptionMaxLength;
    return found->second;
}

void GameDataManager::SpellCheck(const char* text, const char* id)
{
    if (IsEmptyTextEntry(text))
        return;
    // Markup in braces ("{Icon}", "{Color Red}") is no prose: its words are skipped.
    bool insideBraces = false;
    const char* position = text;
    while (*position != '\0')
    {
        size_t length = strcspn(position, kWordDelimiters);
        if (length == 0)
        {
            ++position;
            continue;
        }
        std::string word(position, length);
        position += length;
        if (word.find('{') != std::string::npos)
            insideBraces = true;
        else if (word.find('}') != std::string::npos)
            insideBraces = false;
        else if (!insideBraces && IsLookedUp(word))
            CheckWord(std::move(word), id);
    }
}

void GameDataManager::SpellCheckTexts(TextDataMap texts)
{
    for (const auto& [id, text] : texts)
    {
        SpellCheck(text->DisplayName != nullptr ? text->DisplayName : "", id.c_str());
        SpellCheck(text->Description != nullptr ? text->Description : "", id.c_str());
    }
}

}  // namespace vel
