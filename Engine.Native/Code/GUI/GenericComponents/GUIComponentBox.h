#pragma once
// GUIComponentBox: a solid rectangle, a rectangle with a border, or a bare outline. Menu screens use
// boxes for backgrounds; the text box derives from it for its colours, border width and bounds.
// Main thread only.
#include "Code/GUI/GUIComponent.h"

namespace vel
{

class GUIComponentBox : public GUIComponent
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_BOX;

    GUIComponentBox() = default;
    explicit GUIComponentBox(Vector2 position) : GUIComponent(position) {}

    void Draw() override;
    // GetPosition truncated, Width and Height times the scale modifier truncated, CENTER
    // justification taking half the size off each axis.
    Rectangle GetBounds() override;
    // Left and top inclusive, right and bottom exclusive, on the truncated point.
    bool ContainsPoint(Vector2 point) override;
    // The border colour, then the fill colour.
    void SetColors(Color border, Color fill) override;
    uint32_t GetComponentType() override { return kComponentType; }

    void SetBorderWidth(int32_t width) { mBorderWidth = width; }
    void SetFilled(bool filled) { mFilled = filled; }

    Color mBorderColor{255, 255, 255, 255};
    Color mFillColor{0, 0, 0, 255};
    // True: solid with an optional border; false: an outline of mBorderWidth.
    bool mFilled = true;
    int32_t mBorderWidth = 0;
};

}  // namespace vel
