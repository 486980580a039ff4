#pragma once
// TextComponent: the text boxes a thing shows above itself, in the order they were added. The
// boxes come from the text system's pool (TextSystem::AllocateTextBox) and go back to it
// (TextSystem::FreeTextBox); the component never deletes one. A thing whose component holds boxes
// joins the text system, which steps them; the world's draw pass draws them for each thing on its
// text draw list, in list order. Scripts drive the component through the actions CreateTextBox,
// ModifyTextBox and DestroyTextBox. Main thread only.
#include "Code/Things/Components/ThingComponent.h"

#include <string>
#include <vector>

namespace vel
{

class GUIComponentTextBox;
class ScriptActionArgs;
struct Rectangle;

// A laid-out text box's measurements: its widest line and the height of all its lines.
struct TextBoxMeasure
{
    float mWidestLineWidth = 0.0f;
    float mTotalHeight = 0.0f;
};

class TextComponent : public ThingComponent
{
public:
    explicit TextComponent(Thing* owner) : ThingComponent(owner) {}
    // Boxes still listed are not freed: the owner's teardown resets the component first.
    ~TextComponent() override = default;

    // Every box back to the pool, in list order; the list empties. The owner stays in the text
    // system until the system's next step finds the list empty.
    void Reset() override;
    ThingComponentType GetType() const override { return ThingComponentType::Text; }

    // A new box from the pool, checked for hard-coded numbers, attached to the owner and appended;
    // the owner is marked for the world's re-sort into its systems. Null (nothing appended) when
    // the pool is exhausted (the pool reports it).
    GUIComponentTextBox* AddTextBox();
    // The first box whose record is named exactly `name`; null when none.
    GUIComponentTextBox* FindTextBox(const std::string& name) const;
    // Frees the boxes whose last text id equals `affectText` (every box when it is empty), only the
    // first of them with `firstOnly`; with `removeTooltips` their tooltips leave the in-game UI
    // first. The others keep their order; the owner is marked changed even when nothing matched.
    void DestroyTextBoxes(const std::string& affectText, bool firstOnly, bool removeTooltips);
    // Changes every box that passes the call's "AffectText" and "ExcludeText" filters by the
    // call's keys (text, colours, fades, scales, data properties, font, ...); `text` is the call's
    // "Text".
    void ModifyTextBox(const std::string& text, ScriptActionArgs& args);

    // Shows each box's localised display name or description again (a text file changed).
    void ShowDataTexts();
    // The screen rectangles (design space) of the boxes shown now.
    std::vector<Rectangle> GetTextBoxScreenRects() const;
    // The measurements of the boxes shown now (animations fit their scale to them).
    std::vector<TextBoxMeasure> GetTextBoxMeasures() const;
    // Every box fades toward the opacity `target`; a rate above 0 also becomes each box's fade
    // rate (opacity per second).
    void SetFadeTarget(float target, float rate);

    const std::vector<GUIComponentTextBox*>& GetTextBoxes() const { return mTextBoxes; }

private:
    std::vector<GUIComponentTextBox*> mTextBoxes;
};

}  // namespace vel
