#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/utf8.h"

#include <algorithm>

namespace vel
{

std::unordered_set<std::string> sControlTokens;

void GUIComponentTextBox::SetText(const char* text)
{
    if (text == nullptr || text[0] == '\0' || mText == text)
        return;
    mText = text;
    mIsDirty = true;
}

void GUIComponentTextBox::InsertCharacter(char character, int32_t position)
{
    const size_t at = position < 0 ? mText.size() : std::min(static_cast<size_t>(position), mText.size());
    mText.insert(at, 1, character);
    mIsDirty = true;
}

void GUIComponentTextBox::RemoveCharacterAt(int32_t index)
{
    if (mText.empty())
        return;
    const size_t target = index < 0 ? mText.size() - 1 : static_cast<size_t>(index);
    if (target >= mText.size())
        return;
    size_t start = 0;
    while (start < mText.size())
    {
        const size_t length = Utf8LeadByteLength(static_cast<unsigned char>(mText[start]));
        if (target < start + length)
        {
            mText.erase(start, length);
            mIsDirty = true;
            return;
        }
        start += length;
    }
}

HashGuid GetBlankKeyGlyph()
{
    return HashGuid::Intern("Glyphs/KeyboardMouse/BlankKey");
}

}  // namespace vel
