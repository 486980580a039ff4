#pragma once
// The frame that number boxes and dropdowns share: a background animation that takes the normal or
// the selected colour, a label (the option's name), a value text and the arrow animations of the
// kind, which follow the component through their attachment and take their records by data name
// (SetChildData). The owner writes the label with SetLabel. Main thread only, like every component.
#include "Code/GUI/GUIComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace vel
{

class GUIComponentAnimation;
class GUIComponentTextBox;
class MenuScreen;

class GUIComponentOptionFrame : public GUIComponent
{
public:
    // `owner` is kept for the screen's own use; the frame never reads it.
    GUIComponentOptionFrame(MenuScreen* owner, const char* valueTextDataName);
    GUIComponentOptionFrame(const GUIComponentOptionFrame&) = delete;
    GUIComponentOptionFrame& operator=(const GUIComponentOptionFrame&) = delete;
    ~GUIComponentOptionFrame() override;

    // The label shows the display text of `textId`.
    void SetLabel(const char* textId);

    // --- The base's slots ---

    void Draw() override;
    void OnUnselected() override;
    // The label's text rectangle with UseTextArea; else the fixed size (or the background's) times
    // the scale, placed by the justification (BOTTOM as CENTER) plus the area offsets, joined with
    // the label's text (AddTextArea) and the arrows.
    Rectangle GetBounds() override;
    // Also the fixed size, from the record's Width and Height where either is above 0.
    void SetData(const ComponentData& record) override;
    void OnSelected(GUIComponent* previous) override;
    void Update(float seconds) override;
    // The value text and every arrow whose data name is `recordName` take the record.
    void SetChildData(const std::string& recordName, const ComponentData& record) override;
    bool IsActivated() override;

    GUIComponentAnimation* GetBackground() const { return mBackground.get(); }
    GUIComponentTextBox* GetLabel() const { return mLabel.get(); }
    GUIComponentTextBox* GetValueText() const { return mValueText.get(); }

    MenuScreen* mOwner = nullptr;

protected:
    // An arrow of the kind, at the component's position, with its data name; drawn, updated and
    // bounded in the order made.
    GUIComponentAnimation* AddArrow(const char* dataName);

    std::unique_ptr<GUIComponentTextBox> mLabel;
    std::unique_ptr<GUIComponentTextBox> mValueText;
    std::unique_ptr<GUIComponentAnimation> mBackground;
    std::vector<std::unique_ptr<GUIComponentAnimation>> mArrows;
};

}  // namespace vel
