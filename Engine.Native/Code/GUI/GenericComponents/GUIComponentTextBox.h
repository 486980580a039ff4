#pragma once
// A GUI text box: a box (its colours, border and bounds) that shows a text. Present so far: the raw
// UTF-8 text with its editing operations and the caret fields that the developer text entry
// drives. Layout, markup, fonts and drawing come with the text layout. Main thread only.
#include "Code/GUI/GenericComponents/GUIComponentBox.h"

#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace vel
{

// The glyph tokens of the rebindable controls ("{UP}" ...) that text boxes replace with the
// control's glyph. Filled as the controls register; inserting a token already held changes nothing.
extern std::unordered_set<std::string> sControlTokens;

// The key cap drawn for a key without a glyph of its own; the text box writes the key's name over
// it.
HashGuid GetBlankKeyGlyph();

class GUIComponentTextBox : public GUIComponentBox
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_TEXT_BOX;

    GUIComponentTextBox() = default;
    explicit GUIComponentTextBox(Vector2 position) : GUIComponentBox(position) {}

    uint32_t GetComponentType() override { return kComponentType; }
    bool HasText() override { return !mText.empty(); }

    void SetFont(HashGuid font) override { mFont = font; }
    void SetTextColor(Color colour) override { mTextColor = colour; }
    // Ignored when null, empty or equal to the current text.
    void SetText(const char* text) override;
    // Inserts the byte at `position`; a negative position (or one past the end) appends.
    void InsertCharacter(char character, int32_t position);
    // Removes the whole UTF-8 character that holds byte `index` (-1: the last byte), walking the
    // text from its start by lead-byte lengths; nothing for an empty text or an index past the end.
    void RemoveCharacterAt(int32_t index);
    const std::string& GetText() const { return mText; }

    // Byte position before which the caret is drawn; -1 for none.
    int32_t mCaretIndex = -1;
    // Frames the caret has been drawn since it last moved.
    int32_t mCaretBlink = 0;
    // The text changed since it was last laid out.
    bool mIsDirty = false;
    HashGuid mFont;
    Color mTextColor{255, 255, 255, 255};

private:
    std::string mText;
};

}  // namespace vel
