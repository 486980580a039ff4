#pragma once
// TextSegment: one piece of laid-out text in one format, as a text box's layout holds it in reading
// order. A segment whose mNewLine is set begins a visual line (the first segment begins the first
// line implicitly); every other one continues the line of the segment before it. Icons and control
// glyphs are segments of their own ("@path", "{UP}") with their picture's width. Plain values.
#include <string>

namespace vel
{

class GUIComponentTextBox;

struct TextSegment
{
    bool mNewLine = false;
    // Opened by a {#Name} switch: such a segment still empty when a line breaks is not kept.
    bool mAfterFormatChange = false;
    // Distance from the start of the previous segment to the start of this one (the previous
    // segment's width); 0 for a segment that begins a line.
    float mAdvance = 0.0f;
    // x at the end of this segment within its line.
    float mLineWidth = 0.0f;
    // The line's height when not 0 (\break N); else the fonts decide.
    float mFixedLineHeight = 0.0f;
    // Width of an icon or glyph segment; 0 for text.
    float mIconWidth = 0.0f;
    std::string mText;
    // Font, size, colours and scales come from the primary format; the box itself when no named
    // format is active. Neither is owned.
    GUIComponentTextBox* mFormat = nullptr;
    // A format laid over the primary one (a format whose record sets Graft), or null.
    GUIComponentTextBox* mGraftFormat = nullptr;
};

}  // namespace vel
