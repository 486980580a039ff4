#pragma once
// What the live editor draws into the world view each frame: the placement grid, outlines, labels
// and arrows (LiveEditorDraw.cpp), and the selection display built from them
// (LiveEditorSelectionDisplay.cpp): the selected, hovered and boxed things highlighted, the last
// property change of each selected thing, attachment links, measurements and cursor texts. Main
// thread only, while the draw manager records the frame.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

class Animation;
class Thing;
struct TextDrawable;

namespace LiveEditor
{

// The thing of the S-key vertex snap that the others snap to; -1 for none.
inline int32_t sReferenceThingId = -1;

// The grid's rows for a view rectangle (world units), the grid size g and the world-to-screen
// scale: the row starts from (mX0, mFirstY) while below mEndY, mStep apart, each row two lines
// of mLength.
struct GridLayout
{
    int32_t mX0 = 0;
    int32_t mFirstY = 0;
    int32_t mEndY = 0;
    int32_t mStep = 1;
    float mLength = 0.0f;
};
GridLayout GetGridLayout(const Rectangle& view, int32_t gridSize, float zs);

// The camera's factor from world units to screen pixels.
float GetWorldToScreenScale();
// The editor's overlay is off this frame: editing mode off, a menu open, Space held or a thumbnail
// or time-lapse delay running.
bool IsOverlayBlocked();

void DrawThingOutline(const Thing& thing, Color colour);
// The picking outline of the animation as a closed loop of screen lines; nothing for null.
void DrawAnimationOutline(const Animation* animation, Color colour, float parallax);
void DrawOutlineLoop(const std::vector<Vector2>& points, Color colour, float parallax, float thickness);
// A text centred above the thing; `offset` moves down by the text's height for the next label.
void DrawLabelAboveThing(const Thing& thing, const std::string& text, Vector2& offset);
// An arrow between two screen points, its head three quarters of the way.
void DrawLinkArrow(Vector2 from, Vector2 to, Color colour);
// White overlay text in the debug font at 20, outlined in black, at a screen position.
TextDrawable MakeOverlayText(const std::string& text, Vector2 position);
void DrawOverlayText(const std::string& text, Vector2 position);

struct SelectedThingDrawContext
{
    bool* mHoveredIsSelected = nullptr;
    std::vector<Vector2> mDragBox;
    float mOutlineThickness = 1.0f;
    float mOutlineThreshold = 0.5f;
};

struct DebugLabel
{
    std::string mText;
    Color mColor;
    Vector2 mPosition;
};
inline std::vector<DebugLabel> sDebugLabels;

// How a highlight was drawn, handed to sHighlightRecorder.
enum class HighlightKind : uint8_t
{
    Outline,
    Tint,
    Glow,
};
// Sees every HighlightThing (a test and tool seam); null for none.
inline std::function<void(const Thing&, Color, HighlightKind)> sHighlightRecorder;

void HighlightThing(const Thing& thing, Color colour, float thickness, float threshold);
void DrawSelectedThing(const SelectedThingDrawContext& context, Thing& thing);
void DrawAttachArrow(Thing& thing);
void DrawTallnessLine(Thing& thing);
// The whole overlay, once per frame, inside the caller's batch of shader effect `effect`.
void DrawSelectionProperties(uint8_t effect);
void ReleaseDebugLabels();

}  // namespace LiveEditor
}  // namespace vel
