#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/utf8.h"

#include <algorithm>
#include <string>

namespace vel
{
namespace
{
// Bytes of the UTF-8 character that starts at byte `position`.
int32_t CharacterLength(const std::string& text, int32_t position)
{
    return static_cast<int32_t>(Utf8LeadByteLength(static_cast<unsigned char>(text[static_cast<size_t>(position)])));
}

// The start of the character that holds byte `position` (walking from the text's start, as the
// text box does when it removes a character); the length for a position at or past the end.
int32_t CharacterStart(const std::string& text, int32_t position)
{
    const int32_t length = static_cast<int32_t>(text.size());
    if (position >= length)
        return length;
    int32_t start = 0;
    while (start < length)
    {
        const int32_t next = start + CharacterLength(text, start);
        if (position < next)
            return start;
        start = next;
    }
    return length;
}

int32_t PreviousBoundary(const std::string& text, int32_t cursor)
{
    return cursor <= 0 ? 0 : CharacterStart(text, cursor - 1);
}

int32_t NextBoundary(const std::string& text, int32_t cursor)
{
    const int32_t length = static_cast<int32_t>(text.size());
    if (cursor >= length)
        return length;
    const int32_t next = cursor + CharacterLength(text, cursor);
    return std::min(next, length);
}

// Deletes one character for a word-wise Control+Back: the text's last character while the text is
// parsed as markup, else the character before the cursor. False when nothing was deleted.
bool DeleteWordStep(GUIComponentTextBox& textBox, int32_t& cursor)
{
    const std::string& text = textBox.GetText();
    const size_t lengthBefore = text.size();
    const int32_t previous = PreviousBoundary(text, cursor);
    if (ConfigOptions::ParseTextMarkup)
        textBox.RemoveCharacterAt(-1);
    else if (cursor > 0)
        textBox.RemoveCharacterAt(cursor - 1);
    cursor = std::min(previous, static_cast<int32_t>(textBox.GetText().size()));
    return textBox.GetText().size() != lengthBefore;
}

void DeleteWordBackwards(GUIComponentTextBox& textBox, int32_t& cursor)
{
    while (DeleteWordStep(textBox, cursor))
    {
        const std::string& text = textBox.GetText();
        if (text.empty() || text.back() == ' ')
            return;
    }
}

bool ContainsKey(const TypedCharacterList& keys, KeyCode key)
{
    for (uint32_t i = 0; i < keys.count; ++i)
    {
        if (static_cast<KeyCode>(keys.characters[i].code) == key)
            return true;
    }
    return false;
}
}  // namespace

bool Debug::HandleTextInput(InputHandler& input, float frameSeconds, GUIComponentTextBox& textBox, int32_t& cursor,
                            bool allowSpace)
{
    const TypedCharacterList keys = input.GetTypedCharacters();
    const bool control = input.IsCtrlDown();
    if (control && !ContainsKey(keys, KeyboardButtonId::Back))
        return false;

    // The cursor is the caller's: keep it inside the text and on a character's first byte.
    cursor = CharacterStart(textBox.GetText(), std::max(cursor, 0));

    bool result = false;
    for (uint32_t i = 0; i < keys.count; ++i)
    {
        const KeyCode key = static_cast<KeyCode>(keys.characters[i].code);
        if (!allowSpace && key == KeyboardButtonId::Space)
            return false;

        if (Debug::KeyActsWithRepeat(key, input, frameSeconds, true))
        {
            const std::string& text = textBox.GetText();
            const int32_t length = static_cast<int32_t>(text.size());
            if (key == KeyboardButtonId::Left)
            {
                cursor = PreviousBoundary(text, cursor);
            }
            else if (key == KeyboardButtonId::Right)
            {
                cursor = NextBoundary(text, cursor);
            }
            else if (key == KeyboardButtonId::Home)
            {
                cursor = 0;
            }
            else if (key == KeyboardButtonId::End)
            {
                cursor = length;
            }
            else if (key == KeyboardButtonId::Back && !text.empty() && control)
            {
                DeleteWordBackwards(textBox, cursor);
                result = true;
            }
            else if (key == KeyboardButtonId::Back && !text.empty())
            {
                if (cursor > 0)
                {
                    const int32_t previous = PreviousBoundary(text, cursor);
                    textBox.RemoveCharacterAt(cursor - 1);
                    cursor = previous;
                }
                result = true;
            }
            else if (key == KeyboardButtonId::Delete && cursor < length)
            {
                textBox.RemoveCharacterAt(cursor);
                result = true;
            }
            else if (const char character = KeyboardHandler::KeyToCharacter(key, input.IsShiftDown(), false, false))
            {
                textBox.InsertCharacter(character, cursor);
                cursor += 1;
                result = true;
            }
        }

        if (cursor != textBox.mCaretIndex)
            textBox.mCaretBlink = 0;
        textBox.mCaretIndex = cursor;
    }
    return result;
}

}  // namespace vel
